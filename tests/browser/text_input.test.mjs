// Characters that the browser delivers as text input rather than as key presses (inserted
// text, an input method's composition) reach the focused field whole, and nothing is typed
// twice: the note holds exactly what was typed.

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

// The note with one run of typed taken out, or null when it does not hold typed exactly once.
function withoutTyped(note, typed) {
  const first = note.indexOf(typed);
  if (first < 0 || note.indexOf(typed, first + 1) >= 0) return null;
  return note.slice(0, first) + note.slice(first + typed.length);
}

test('"café ü €" typed as text input and through a composition arrives whole, once, in a note', async (t) => {
  const directory = await freshDataDirectory();
  const desk = await startDesk({ directory, forms: [title] });
  t.after(desk.stop);
  const page = await DeskPage.open(browser, desk);
  await page.waitForWindow(title);
  await page.settle(title);
  const storedBefore = storedNote(directory, 11);

  await page.click(title, notebook.centre('#notes'));
  await page.page.keyboard.insertText('caf\u00e9 ');
  // An input method composes the ü: "u", then "ü", then commits it.
  const devtools = await page.page.context().newCDPSession(page.page);
  await devtools.send('Input.imeSetComposition', { text: 'u', selectionStart: 1, selectionEnd: 1 });
  await devtools.send('Input.imeSetComposition', { text: '\u00fc', selectionStart: 1, selectionEnd: 1 });
  await devtools.send('Input.insertText', { text: '\u00fc' });
  await page.page.keyboard.insertText(' \u20ac');
  // Keys pressed as keys, after the text, come once too.
  await page.page.keyboard.type('!?');
  await page.settle(title);
  await page.close();
  assert.equal(await desk.stop(), 0, desk.errors());

  const stored = storedNote(directory, 11);
  assert.equal(withoutTyped(stored, 'caf\u00e9 \u00fc \u20ac!?'), storedBefore, `note 11 holds the typing once: ${stored}`);
});
