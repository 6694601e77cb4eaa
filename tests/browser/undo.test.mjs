// Undo in the notebook's memo on the desk goes back to the note as it was when the memo took
// the focus, however many steps that takes: a thousand words typed, each a step of its own,
// and a thousand Ctrl+Z later the note is its old self, not one step short.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { DeskPage, formPlaces, freshDataDirectory, launchBrowser, startDesk } from './desk.mjs';

const notebook = formPlaces('sample_2');
const title = notebook.title;
const edits = 1000;
let browser;

before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

async function note(page) {
  return page.page.evaluate((name) => window.olvaDesk.focusField(name).value, title);
}

test(`Ctrl+Z takes back ${edits} edits to the note as it took the focus`, async (t) => {
  const desk = await startDesk({ directory: await freshDataDirectory(), forms: [title] });
  t.after(desk.stop);
  const page = await DeskPage.open(browser, desk);
  await page.waitForWindow(title);
  await page.settle(title);
  await page.click(title, notebook.centre('#notes'));
  await page.press(title, 'Control+End');
  const start = await note(page);

  // Each word begins a step of its own; the blank after it joins it.
  for (let edit = 0; edit < edits; ++edit) await page.page.keyboard.insertText(`w${edit % 10} `);
  await page.settle(title);
  assert.equal((await note(page)).length, start.length + 3 * edits);

  for (let undo = 0; undo < edits - 1; ++undo) await page.page.keyboard.press('Control+z');
  await page.settle(title);
  assert.equal(await note(page), `${start}w0 `, 'one step short of the start');
  await page.press(title, 'Control+z');
  assert.equal(await note(page), start);
  await page.press(title, 'Control+z');
  assert.equal(await note(page), start, 'an undo past the start changes the note');
  await page.close();
});
