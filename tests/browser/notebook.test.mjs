// The notebook on the desk: a note typed into the page is in the person's data directory and
// on the page again after the desk has been stopped and started anew.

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
    { encoding: 'utf8' }).trimEnd();
}

test('a typed note survives switching tabs and a restart of the desk', async () => {
  const directory = await freshDataDirectory();
  const typed = 'Typed on the desk 42';

  let desk = await startDesk({ directory, forms: [title] });
  let page = await DeskPage.open(browser, desk);
  await page.waitForWindow(title);
  await page.settle(title);
  const untouched = await page.pixels(title, notebook.rect('#notes'));
  const storedBefore = storedNote(directory, 11);

  await page.click(title, notebook.centre('#notes'));
  await page.page.keyboard.type(typed);
  await page.settle(title);
  const withTyping = await page.pixels(title, notebook.rect('#notes'));
  assert.notEqual(withTyping, untouched, 'the typing shows in the note');

  // Away to another note and back: the typed text is still there.
  await page.click(title, notebook.centre('#ovx501_02'));
  assert.notEqual(await page.pixels(title, notebook.rect('#notes')), withTyping, 'another note shows');
  await page.click(title, notebook.centre('#ovx501_01'));
  assert.notEqual(await page.pixels(title, notebook.rect('#notes')), untouched, 'the typed note is back');
  await page.close();
  assert.equal(await desk.stop(), 0, desk.errors());

  const storedAfter = storedNote(directory, 11);
  assert.notEqual(storedAfter, storedBefore);
  assert.ok(storedAfter.includes(typed), `note 11 holds the typing: ${storedAfter}`);

  desk = await startDesk({ directory, forms: [title] });
  page = await DeskPage.open(browser, desk);
  await page.waitForWindow(title);
  await page.settle(title);
  assert.notEqual(await page.pixels(title, notebook.rect('#notes')), untouched, 'the note shows as typed');
  await page.close();
  assert.equal(await desk.stop(), 0, desk.errors());
});
