// An input method's composition in the notebook's memo: the text being composed shows in the
// field at the cursor, underlined, before it is committed, the rest of the line moved on; the
// page's input element has its cursor where the field draws its own, where the browser opens
// the input method's candidate window; Esc in the input method drops the composition and the
// field shows and holds what it did before; a commit puts the text in the note once.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { DeskPage, formPlaces, freshDataDirectory, launchBrowser, startDesk, twipsPerPixel } from './desk.mjs';

const notebook = formPlaces('sample_2');
const title = notebook.title;
const linePitch = 12;  // pixels from one line of the note to the next
let browser;

before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

// A band of the memo's text box on the screen: the line (from 0) of the text, the whole width.
async function lineOnScreen(page, line) {
  const canvas = await page.canvasOf(title).boundingBox();
  const field = notebook.rect('#notes');
  return {
    x: canvas.x + field.x / twipsPerPixel + 3,
    y: canvas.y + field.y / twipsPerPixel + 2 + line * linePitch,
    width: field.width / twipsPerPixel - 6 - 16,
    height: linePitch,
  };
}

// What the person sees of a band: the page's pixels there, the picture and all drawn over it.
async function shown(page, clip) {
  await page.page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  return page.page.screenshot({ clip });
}

// The note as the desk has it.
async function noteValue(page) {
  return page.page.evaluate((name) => window.olvaDesk.focusField(name).value, title);
}

// The composition's own picture while it shows: whether a row near its bottom is dark all
// along the first letters; null while it does not show.
async function compositionUnderlined(page) {
  return page.page.evaluate(() => {
    const overlay = document.querySelector('section.window canvas.composition');
    if (!overlay || overlay.hidden) return null;
    const context = overlay.getContext('2d');
    const scale = overlay.width / parseFloat(overlay.style.width);
    const textWidth = Math.floor(10 * scale);
    for (let y = overlay.height - Math.ceil(3 * scale); y < overlay.height; ++y) {
      const row = context.getImageData(0, y, textWidth, 1).data;
      let dark = true;
      for (let index = 0; index < row.length; index += 4) dark = dark && row[index] + row[index + 1] + row[index + 2] < 200;
      if (dark) return true;
    }
    return false;
  });
}

// The composition once it shows (the desk first says where the cursor is): underlined or not;
// null when it does not show within a few seconds.
async function whenShown(page) {
  for (let tries = 0; tries < 300; ++tries) {
    const underlined = await compositionUnderlined(page);
    if (underlined !== null) return underlined;
    await new Promise((resolve) => setTimeout(resolve, 10));
  }
  return null;
}

// Whether the focused element's own cursor (where its text, drawn at no size, begins) stands
// on the window's picture where the field draws its cursor: a dark column there over the
// cursor's line, blank a few pixels to the left (the cursor follows blanks).
async function elementCursorOnTheFieldsCursor(page) {
  return page.page.evaluate((name) => {
    const element = document.activeElement;
    const canvas = document.querySelector(`section.window[data-title="${name}"] canvas`);
    const onCanvas = canvas.getBoundingClientRect();
    const box = element.getBoundingClientRect();
    const style = getComputedStyle(element);
    const x = box.left + parseFloat(style.paddingLeft) - onCanvas.left;
    const bottom = box.top + parseFloat(style.paddingTop) - onCanvas.top;
    const scale = canvas.width / onCanvas.width;
    const context = canvas.getContext('2d');
    const darkest = (atX) => {
      const data = context.getImageData(Math.round(atX * scale), Math.round((bottom - 8) * scale), 1, Math.round(6 * scale)).data;
      return Math.min(...[...data].filter((_, index) => index % 4 === 0));
    };
    return Math.min(darkest(x - 1), darkest(x), darkest(x + 1)) < 100 && darkest(x - 3) > 200;
  }, title);
}

for (const scale of [1, 2]) {
  test(`a composition shows at the cursor before it is committed, and Esc drops it (scale ${scale})`, async (t) => {
    const desk = await startDesk({ directory: await freshDataDirectory(), forms: [title] });
    t.after(desk.stop);
    const page = await DeskPage.open(browser, desk, { deviceScaleFactor: scale });
    await page.waitForWindow(title);
    await page.settle(title);
    // Note 11 begins "Push buttons: Colours": the cursor after it and two blanks.
    const field = notebook.rect('#notes');
    await page.click(title, { x: field.x + 4 * twipsPerPixel, y: field.y + (2 + linePitch / 2) * twipsPerPixel });
    await page.press(title, 'End');
    await page.page.keyboard.type('  ');
    await page.settle(title);
    const noteBefore = await noteValue(page);
    assert.ok(noteBefore.startsWith('Push buttons: Colours  \n'), noteBefore);
    const firstLine = await lineOnScreen(page, 0);
    // The next line but for its edge rows, where a window at a fraction of a device pixel
    // blends its neighbour's.
    const secondLine = await lineOnScreen(page, 1);
    secondLine.y += 1;
    secondLine.height -= 2;
    const leftOfCursor = Object.assign({}, firstLine, { width: 60 });
    const firstBefore = await shown(page, firstLine);
    const secondBefore = await shown(page, secondLine);
    const leftBefore = await shown(page, leftOfCursor);

    const devtools = await page.page.context().newCDPSession(page.page);
    await devtools.send('Input.imeSetComposition', { text: 'wxyz', selectionStart: 4, selectionEnd: 4 });
    assert.equal(await whenShown(page), true, 'the composition does not show, underlined');
    assert.notDeepEqual(await shown(page, firstLine), firstBefore, 'the composition does not show on the cursor\'s line');
    assert.deepEqual(await shown(page, secondLine), secondBefore, 'the composition showed off the cursor\'s line');
    assert.deepEqual(await shown(page, leftOfCursor), leftBefore, 'the composition covered what comes before the cursor');
    assert.ok(await elementCursorOnTheFieldsCursor(page), 'the input element\'s cursor is not at the field\'s');
    assert.equal(await noteValue(page), noteBefore, 'the composition reached the note before it was committed');

    // Esc in the input method: the composition ends with nothing, and the field is as it was.
    await devtools.send('Input.imeSetComposition', { text: '', selectionStart: 0, selectionEnd: 0 });
    await page.settle(title);
    assert.deepEqual(await shown(page, firstLine), firstBefore, 'the dropped composition still shows');
    assert.equal(await noteValue(page), noteBefore, 'the dropped composition reached the note');

    // A commit: the text goes into the note once, at the cursor, and the desk draws it.
    await devtools.send('Input.imeSetComposition', { text: 'wx', selectionStart: 2, selectionEnd: 2 });
    await devtools.send('Input.insertText', { text: 'wx' });
    await page.settle(title);
    await page.waitUntil(([name, expected]) => window.olvaDesk.focusField(name).value === expected,
      [title, noteBefore.replace('Colours  ', 'Colours  wx')]);
    assert.notDeepEqual(await shown(page, firstLine), firstBefore);
    await devtools.detach();
    await page.close();
  });
}
