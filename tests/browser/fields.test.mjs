// Writing in the notebook's memo on the desk: a long note stays in sight as it is typed, a
// click puts the cursor at the word clicked, Shift with the arrows selects and the page's
// clipboard copies text from one note to another, and the wheel scrolls a long note.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { DeskPage, formPlaces, freshDataDirectory, launchBrowser, startDesk, twipsPerPixel } from './desk.mjs';

const notebook = formPlaces('sample_2');
const title = notebook.title;
// The memo's font, as the form gives it: 8 points at 20 twips to the point.
const noteFont = `${8 * 20 / twipsPerPixel}px "Liberation Sans"`;
const linePitch = 12;  // pixels from one line of the note to the next
let browser;

before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

function storedNote(directory, number) {
  return execFileSync('sqlite3', [join(directory, 'NOTEBOOK.DB'), `SELECT Note FROM notebook WHERE NoteNumber = ${number}`],
    { encoding: 'utf8' }).replace(/\n$/, '');
}

// Where the note's text stands, in twips: inside the sunken edge (2 pixels) of the field and a
// pixel's margin from its left.
function textBox() {
  const field = notebook.rect('#notes');
  const left = Math.round(field.x / twipsPerPixel) + 3;
  const top = Math.round(field.y / twipsPerPixel) + 2;
  const width = Math.round((field.x + field.width) / twipsPerPixel) - 3 - left;
  const height = Math.round((field.y + field.height) / twipsPerPixel) - 2 - top;
  return { left, top, width, height };
}

// A band of the text box (pixels from its corner) as a rect of the form in twips.
function band(x, y, width, height) {
  const box = textBox();
  return { x: (box.left + x) * twipsPerPixel, y: (box.top + y) * twipsPerPixel,
    width: width * twipsPerPixel, height: height * twipsPerPixel };
}

// A point of the text box (pixels from its corner) in twips.
function inBox(x, y) {
  const box = textBox();
  return { x: (box.left + x) * twipsPerPixel, y: (box.top + y) * twipsPerPixel };
}

async function openNotebook(scale = 1) {
  const directory = await freshDataDirectory();
  const desk = await startDesk({ directory, forms: [title] });
  const page = await DeskPage.open(browser, desk, { deviceScaleFactor: scale });
  await page.waitForWindow(title);
  await page.settle(title);
  return { desk, page, directory };
}

async function closeNotebook({ desk, page }) {
  await page.close();
  assert.equal(await desk.stop(), 0, desk.errors());
}

const longNote = ' Then a much longer sentence runs past the right edge of the field and wraps onto the lines ' +
  'below, on and on, until the first lines have scrolled out of view and the last words stand at the bottom';

for (const scale of [1, 2]) {
  test(`a long note typed stays in sight to its last words (scale ${scale})`, async () => {
    const opened = await openNotebook(scale);
    const { page } = opened;
    const box = textBox();
    const lastVisibleLine = Math.floor(box.height / linePitch) - 1;
    const bottomLine = band(0, lastVisibleLine * linePitch, box.width - 20, linePitch);
    const blankBottom = await page.pixels(title, bottomLine);
    const field = notebook.rect('#notes');
    const rightOfField = { x: field.x + field.width, y: field.y, width: 120, height: field.height };
    const besideBefore = await page.pixels(title, rightOfField);

    await page.click(title, notebook.centre('#notes'));
    await page.press(title, 'Control+End');
    await page.page.keyboard.type(longNote);
    await page.settle(title);
    const typed = await page.pixels(title, bottomLine);
    assert.notEqual(typed, blankBottom, 'the line with the cursor, at the bottom, shows text');

    // The last words are those on the bottom line: taking them away changes it.
    for (let key = 0; key < 6; ++key) await page.page.keyboard.press('Backspace');
    await page.settle(title);
    assert.notEqual(await page.pixels(title, bottomLine), typed, 'the last words stood there');

    assert.equal(await page.pixels(title, rightOfField), besideBefore, 'nothing of the text runs out to the right');
    await closeNotebook(opened);
  });
}

test('a click puts the cursor at the word clicked', async () => {
  const opened = await openNotebook();
  const { page, directory } = opened;
  // The second line of note 11 reads "Every look of a button is": click into the "b".
  const before = await page.page.evaluate((font) => {
    const context = document.createElement('canvas').getContext('2d');
    context.font = font;
    return context.measureText('Every look of a ').width;
  }, noteFont);
  await page.click(title, inBox(before + 1.5, linePitch + linePitch / 2));
  await page.page.keyboard.type('X');
  // Past the end of the third line, "a 16-colour picture: a".
  await page.click(title, inBox(textBox().width - 10, 2 * linePitch + linePitch / 2));
  await page.page.keyboard.type('Y');
  await page.settle(title);
  await page.click(title, notebook.centre('#ovx502_02'));  // another note: the edit is written

  const note = storedNote(directory, 11).split('\r');
  assert.equal(note[1], 'Every look of a Xbutton is');
  assert.equal(note[2], 'a 16-colour picture: aY');
  await closeNotebook(opened);
});

test('Shift with the arrows selects, and the page copies and pastes it into another note', async () => {
  const opened = await openNotebook();
  const { page, directory } = opened;
  // The end of the first line of note 11, "Push buttons: Colours", then its last word selected.
  await page.click(title, inBox(textBox().width - 10, linePitch / 2));
  for (let key = 0; key < 'Colours'.length; ++key) await page.page.keyboard.press('Shift+ArrowLeft');
  await page.settle(title);
  assert.equal(await page.page.evaluate(() => window.olvaDesk.selection('Demo #2')), 'Colours');
  await page.press(title, 'Control+c');

  await page.click(title, notebook.centre('#ovx502_02'));  // note 21; the cursor stays in the memo
  await page.press(title, 'Control+End');
  await page.page.keyboard.type(' in ');
  await page.press(title, 'Control+v');
  // At once, without waiting for the desk: Shift+Home and a copy, pasted at the start.
  await page.page.keyboard.press('Shift+Home');
  await page.page.keyboard.press('Control+c');
  await page.page.keyboard.press('Control+Home');
  await page.page.keyboard.press('Control+v');
  await page.settle(title);
  await page.click(title, notebook.centre('#ovx502_01'));

  const note = storedNote(directory, 21).split('\r');
  assert.equal(note.at(-1), 'pressed. in Colours');
  assert.equal(note[0], 'pressed. in ColoursPush buttons: Values');
  assert.equal(storedNote(directory, 11).split('\r')[0], 'Push buttons: Colours', 'a copy leaves the note');
  await closeNotebook(opened);
});

test('the wheel scrolls a long note back to its first lines and down again', async () => {
  const opened = await openNotebook();
  const { page } = opened;
  const firstLine = band(0, 0, 100, linePitch);
  const untouchedFirstLine = await page.pixels(title, firstLine);

  await page.click(title, notebook.centre('#notes'));
  await page.press(title, 'Control+End');
  await page.page.keyboard.type(longNote);
  await page.settle(title);
  const scrolledDown = await page.pixels(title, firstLine);
  assert.notEqual(scrolledDown, untouchedFirstLine, 'the first line has scrolled out of view');

  const over = await page.screenPoint(title, notebook.centre('#notes'));
  await page.page.mouse.move(over.x, over.y);
  await page.page.mouse.wheel(0, -500);
  await page.settle(title);
  assert.equal(await page.pixels(title, firstLine), untouchedFirstLine, 'the note scrolled to its start');

  await page.page.mouse.wheel(0, 500);
  await page.settle(title);
  assert.equal(await page.pixels(title, firstLine), scrolledDown, 'and down to its end again');
  await closeNotebook(opened);
});
