// The accessible copy of the notebook's memo follows the field: the element's text is the
// note's exactly (blanks at the end too), and its selection is the field's cursor and
// selection after a click and after keys, backwards too.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { DeskPage, formPlaces, freshDataDirectory, launchBrowser, startDesk, twipsPerPixel } from './desk.mjs';

const notebook = formPlaces('sample_2');
const title = notebook.title;
const noteFont = `${8 * 20 / twipsPerPixel}px "Liberation Sans"`;
const linePitch = 12;
let browser;

before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

// A point of the memo's text box (pixels from its corner) in twips.
function inBox(x, y) {
  const field = notebook.rect('#notes');
  return { x: field.x + (3 + x) * twipsPerPixel, y: field.y + (2 + y) * twipsPerPixel };
}

// The focused element: its value and selection.
async function focusedElement(page) {
  return page.page.evaluate(() => {
    const element = document.activeElement;
    return {
      tag: element.tagName, value: element.value, start: element.selectionStart, end: element.selectionEnd,
      direction: element.selectionDirection,
    };
  });
}

test('the accessible textbox has the note\'s text, cursor and selection after a click and after keys', async (t) => {
  const desk = await startDesk({ directory: await freshDataDirectory(), forms: [title] });
  t.after(desk.stop);
  const page = await DeskPage.open(browser, desk);
  await page.waitForWindow(title);
  await page.settle(title);

  // Note 11: "Push buttons: Colours" then "Every look of a button is". A click into the "b".
  const before = await page.page.evaluate((font) => {
    const context = document.createElement('canvas').getContext('2d');
    context.font = font;
    return context.measureText('Every look of a ').width;
  }, noteFont);
  await page.click(title, inBox(before + 1.5, linePitch * 1.5));
  const atB = 'Push buttons: Colours\nEvery look of a '.length;
  let element = await focusedElement(page);
  assert.equal(element.tag, 'TEXTAREA');
  assert.match(element.value, /^Push buttons: Colours\nEvery look of a button is\n/);
  assert.deepEqual([element.start, element.end], [atB, atB], 'after a click');

  const cases = [
    { keys: ['ArrowRight', 'ArrowRight', 'ArrowRight'], start: atB + 3, end: atB + 3, direction: 'forward', selected: '' },
    { keys: ['Shift+ArrowRight', 'Shift+ArrowRight'], start: atB + 3, end: atB + 5, direction: 'forward', selected: 'to' },
    { keys: ['Shift+ArrowLeft', 'Shift+ArrowLeft', 'Shift+ArrowLeft', 'Shift+ArrowLeft'], start: atB + 1, end: atB + 3,
      direction: 'backward', selected: 'ut' },
    { keys: ['Control+Home'], start: 0, end: 0, direction: 'forward', selected: '' },
    { keys: ['Shift+End'], start: 0, end: 'Push buttons: Colours'.length, direction: 'forward', selected: 'Push buttons: Colours' },
  ];
  for (const { keys, start, end, direction, selected } of cases) {
    for (const key of keys) await page.page.keyboard.press(key);
    await page.settle(title);
    element = await focusedElement(page);
    const what = `after ${keys.join(' ')}`;
    assert.deepEqual([element.start, element.end], [start, end], what);
    if (start !== end) assert.equal(element.direction, direction, what);
    assert.equal(element.value.slice(element.start, element.end), selected, what);
    assert.equal(await page.page.evaluate((name) => window.olvaDesk.selection(name), title), selected, what);
  }

  // Blanks typed at the end of a line are in the value, the cursor after them.
  await page.press(title, 'End');
  await page.page.keyboard.type('  ');
  await page.settle(title);
  element = await focusedElement(page);
  assert.ok(element.value.startsWith('Push buttons: Colours  \nEvery'), JSON.stringify(element.value.slice(0, 30)));
  assert.deepEqual([element.start, element.end], ['Push buttons: Colours  '.length, 'Push buttons: Colours  '.length]);
  await page.close();
});
