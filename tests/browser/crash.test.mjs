// Words typed into the notebook survive a desk killed before the note was saved: the desk
// keeps the unsaved edit on disk within a second of the typing, and when it starts again on the
// same data the note shows the words, unsaved, and the status line says so. A close then writes
// them to the notebook's table.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readdir, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { DeskPage, formPlaces, freshDataDirectory, launchBrowser, startDesk } from './desk.mjs';

const notebook = formPlaces('sample_2');
const title = notebook.title;
const olvaProgram = process.env.OLVA_BIN ?? join(process.env.OLVA_HOME ?? '', 'bin', 'olva');
let browser;

before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

async function keptEdits(directory) {
  try {
    return (await readdir(join(directory, '.edits'))).filter((name) => name.endsWith('.edit'));
  } catch {
    return [];
  }
}

// Waits for a condition of the file system the desk changes on its own time.
async function until(condition, what, timeout = 10_000) {
  const end = Date.now() + timeout;
  while (!(await condition())) {
    if (Date.now() > end) throw new Error(`timed out waiting until ${what}`);
    await new Promise((resolve) => { setTimeout(resolve, 50); });
  }
}

// What a session on that data prints of the note #notes shows when the notebook opens.
async function storedNote(directory) {
  const script = join(directory, '..', 'show-note.play');
  await writeFile(script, `#! data ${directory}\nopen ${title}\nshow text #notes\n`);
  return execFileSync(olvaProgram, ['play', script], { encoding: 'utf8' });
}

test('words typed before a kill -9 are back in the note after a restart', async (t) => {
  const directory = await freshDataDirectory();
  let desk = await startDesk({ directory, forms: [title] });
  t.after(desk.stop);
  // The killed desk breaks off the page's event stream: the browser logs that, on purpose here.
  let page = await DeskPage.open(browser, desk, { expectedConsoleErrors: [/ERR_INCOMPLETE_CHUNKED_ENCODING|ERR_CONNECTION_REFUSED/] });
  await page.waitForWindow(title);
  await page.settle(title);
  await page.click(title, notebook.centre('#notes'));
  await page.page.keyboard.type(' Milk and eggs');
  await page.settle(title);
  await until(async () => (await keptEdits(directory)).length === 1, 'the edit is kept');
  await desk.kill();
  await page.close();

  desk = await startDesk({ directory, forms: [title] });
  t.after(desk.stop);
  page = await DeskPage.open(browser, desk);
  await page.waitForWindow(title);
  await page.settle(title);
  assert.match(await page.status(), /#notes: the unsaved words kept for it are back, not yet saved/);
  await page.close();
  assert.equal(await desk.stop(), 0, desk.errors());

  assert.deepEqual(await keptEdits(directory), [], 'nothing is kept once it is in the table');
  const note = await storedNote(directory);
  assert.match(note, /Milk and eggs/, 'the close wrote the words to the table');
  assert.doesNotMatch(note, /are back/, 'the words came from the table');
});
