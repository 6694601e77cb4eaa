// Ctrl+A then Ctrl+X in a note: the note is left empty and the clipboard holds its text, both
// when the desk has answered the Ctrl+A by the time of the cut (the page cuts at once) and when
// it has not (the page waits for the answer). The answer is held back on its way to the desk
// to make the second case happen.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { DeskPage, formPlaces, freshDataDirectory, launchBrowser, startDesk } from './desk.mjs';

const notebook = formPlaces('sample_2');
const title = notebook.title;
let browser;

before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

function storedNote(directory, number) {
  return execFileSync('sqlite3', [join(directory, 'NOTEBOOK.DB'), `SELECT Note FROM notebook WHERE NoteNumber = ${number}`],
    { encoding: 'utf8' }).replace(/\n$/, '');
}

// Holds the page's Ctrl+A on its way to the desk until release() is called. The route is in
// place before this returns, so the key pressed next cannot pass it; held fails, rather than
// waits for ever, when the Ctrl+A does not come.
async function holdSelectAll(page) {
  let release = null;
  let arrived;
  const held = new Promise((resolve, reject) => {
    arrived = resolve;
    setTimeout(() => reject(new Error('the page sent no Ctrl+A to the desk')), 30_000).unref();
  });
  await page.route('**/api/input', async (route) => {
    const body = route.request().postDataJSON();
    if (release === null && body.type === 'key' && body.key === 'a' && body.ctrl) {
      release = () => route.continue();
      arrived();
      return;
    }
    await route.continue();
  });
  return { held, release: () => release() };
}

const cuts = [
  {
    when: 'the desk has answered the Ctrl+A',
    async selectAllAndCut(page) {
      await page.press(title, 'Control+a');
      await page.press(title, 'Control+x');
    },
  },
  {
    when: 'the desk has not yet answered the Ctrl+A',
    async selectAllAndCut(page) {
      const selectAll = await holdSelectAll(page.page);
      await page.page.keyboard.press('Control+a');
      await selectAll.held;
      await page.page.keyboard.press('Control+x');
      selectAll.release();
      await page.settle(title);
    },
  },
];

for (const { when, selectAllAndCut } of cuts) {
  test(`a cut of the whole note empties it and puts its text on the clipboard when ${when}`, async () => {
    const directory = await freshDataDirectory();
    const desk = await startDesk({ directory, forms: [title] });
    const page = await DeskPage.open(browser, desk);
    await page.page.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin: desk.origin });
    await page.waitForWindow(title);
    await page.settle(title);
    const note11 = storedNote(directory, 11);
    const note21 = storedNote(directory, 21);

    await page.click(title, notebook.centre('#notes'));
    await selectAllAndCut(page);
    assert.equal(await page.page.evaluate(() => window.olvaDesk.selection('Demo #2')), '', 'nothing is left to select');
    // The clipboard's text, pasted at the end of another note.
    await page.click(title, notebook.centre('#ovx502_02'));
    await page.press(title, 'Control+End');
    await page.press(title, 'Control+v');
    await page.click(title, notebook.centre('#ovx502_01'));
    await page.close();
    assert.equal(await desk.stop(), 0, desk.errors());

    assert.equal(storedNote(directory, 11), '', 'the note is empty');
    assert.equal(storedNote(directory, 21), note21 + note11, 'the clipboard held the note');
  });
}
