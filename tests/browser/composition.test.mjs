// An input method's composition in the notebook's memo: the text being composed shows in the
// field at the cursor, underlined, before it is committed, the rest of the line moved on; Esc
// in the input method drops it and the field shows and holds what it did before; a commit
// puts the text in the note once.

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

// The composition's own picture: a row near its bottom dark all along the composed text.
async function compositionIsUnderlined(page) {
  return page.page.evaluate(() => {
    const overlay = document.querySelector('section.window canvas.composition');
    if (!overlay || overlay.hidden) return false;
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

for (const scale of [1, 2]) {
  test(`a composition shows at the cursor before it is committed, and Esc drops it (scale ${scale})`, async (t) => {
    const desk = await startDesk({ directory: await freshDataDirectory(), forms: [title] });
    t.after(desk.stop);
    const page = await DeskPage.open(browser, desk, { deviceScaleFactor: scale });
    await page.waitForWindow(title);
    await page.settle(title);
    // Note 11 begins "Push buttons: Colours": the cursor after "Push ".
    const field = notebook.rect('#notes');
    await page.click(title, { x: field.x + 4 * twipsPerPixel, y: field.y + (2 + linePitch / 2) * twipsPerPixel });
    await page.press(title, 'Home');
    for (let step = 0; step < 'Push '.length; ++step) await page.press(title, 'ArrowRight');
    const noteBefore = await noteValue(page);
    const firstLine = await lineOnScreen(page, 0);
    // The next line but for its edge rows, where a window at a fraction of a device pixel
    // blends its neighbour's.
    const secondLine = Object.assign(await lineOnScreen(page, 1), {});
    secondLine.y += 1;
    secondLine.height -= 2;
    const firstBefore = await shown(page, firstLine);
    const secondBefore = await shown(page, secondLine);
    const leftOfCursor = Object.assign({}, firstLine, { width: 20 });
    const leftBefore = await shown(page, leftOfCursor);

    const devtools = await page.page.context().newCDPSession(page.page);
    await devtools.send('Input.imeSetComposition', { text: 'wxyz', selectionStart: 4, selectionEnd: 4 });
    const composing = await shown(page, firstLine);
    assert.notDeepEqual(composing, firstBefore, 'the composition does not show on the cursor\'s line');
    assert.deepEqual(await shown(page, secondLine), secondBefore, 'the composition showed off the cursor\'s line');
    // Drawn where the cursor is: left of it ("Push ") the line is as it was.
    assert.deepEqual(await shown(page, leftOfCursor), leftBefore, 'the composition covered what comes before the cursor');
    // Underlined: the composition's band holds a dark row below its letters that the line had not.
    assert.ok(await compositionIsUnderlined(page), 'the composition is not underlined');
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
      [title, noteBefore.replace('Push ', 'Push wx')]);
    assert.notDeepEqual(await shown(page, firstLine), firstBefore);
    await devtools.detach();
    await page.close();
  });
}
