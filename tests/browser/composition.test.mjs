// An input method's composition in the notebook's memo: the text being composed shows in the
// window's own picture (the desk draws it in the field) at the cursor, underlined, before it
// is committed, the rest of the line moved on; the page's input element has its cursor where
// the field draws its own, where the browser opens the input method's candidate window; Esc in
// the input method drops the composition and the field shows and holds what it did before; a
// commit puts the text in the note once.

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

// A band of the window's own picture (the frames the desk sent), in canvas pixels: the band
// of lineOnScreen, as the canvas holds it.
async function pictureOf(page, band) {
  const canvas = await page.canvasOf(title).boundingBox();
  return page.page.evaluate(([name, x, y, width, height]) => {
    const picture = document.querySelector(`section.window[data-title="${name}"] canvas`);
    const scale = picture.width / picture.getBoundingClientRect().width;
    const data = picture.getContext('2d').getImageData(Math.round(x * scale), Math.round(y * scale),
      Math.round(width * scale), Math.round(height * scale));
    return { width: data.width, height: data.height, scale, pixels: [...data.data] };
  }, [title, band.x - canvas.x, band.y - canvas.y, band.width, band.height]);
}

// The longest run of dark pixels along a row of the picture's lower half, in page pixels: the
// composition's underline makes one as long as the composition, which no letter makes.
function longestDarkRun(picture) {
  let longest = 0;
  for (let y = Math.floor(picture.height / 2); y < picture.height; ++y) {
    let run = 0;
    for (let x = 0; x < picture.width; ++x) {
      const at = (y * picture.width + x) * 4;
      const dark = picture.pixels[at] + picture.pixels[at + 1] + picture.pixels[at + 2] < 200;
      run = dark ? run + 1 : 0;
      longest = Math.max(longest, run);
    }
  }
  return longest / picture.scale;
}

// The line's picture once the desk has drawn what satisfies wanted; null when it never does.
async function whenDrawn(page, band, wanted) {
  for (let tries = 0; tries < 300; ++tries) {
    const picture = await pictureOf(page, band);
    if (wanted(picture)) return picture;
    await new Promise((resolve) => setTimeout(resolve, 10));
  }
  return null;
}

// "wxyz" in the note's font is about 24 pixels wide; its underline runs as far.
const underlined = (picture) => longestDarkRun(picture) >= 15;

// Whether the focused element's own cursor (where its text, drawn at no size, begins) stands
// on the window's picture where the field draws its cursor: a column dark all along the
// cursor's line there (no letter of the composition makes one).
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
    const lightest = (atX) => {
      const data = context.getImageData(Math.round(atX * scale), Math.round((bottom - 8) * scale), 1, Math.round(6 * scale)).data;
      return Math.max(...[...data].filter((_, index) => index % 4 === 0));
    };
    return Math.min(lightest(x - 1), lightest(x), lightest(x + 1)) < 100;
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

    const fieldBefore = await pictureOf(page, firstLine);
    assert.ok(!underlined(fieldBefore), 'a line underlined before anything is composed');

    const devtools = await page.page.context().newCDPSession(page.page);
    await devtools.send('Input.imeSetComposition', { text: 'wxyz', selectionStart: 4, selectionEnd: 4 });
    const composing = await whenDrawn(page, firstLine, underlined);
    assert.ok(composing, 'the window\'s picture does not show the composition underlined');
    assert.notDeepEqual(await shown(page, firstLine), firstBefore, 'the composition does not show on the cursor\'s line');
    assert.deepEqual(await shown(page, secondLine), secondBefore, 'the composition showed off the cursor\'s line');
    assert.deepEqual(await shown(page, leftOfCursor), leftBefore, 'the composition covered what comes before the cursor');
    assert.ok(await page.page.evaluate(() => !document.querySelector('canvas.composition')),
      'the page drew the composition itself');
    await page.waitUntil(() => {
      const element = document.activeElement;
      return element && element.style.paddingLeft !== '';
    }, null);
    assert.ok(await elementCursorOnTheFieldsCursor(page), 'the input element\'s cursor is not at the field\'s');
    assert.equal(await noteValue(page), noteBefore, 'the composition reached the note before it was committed');

    // The input method's cursor moves inside the composition: the field's moves with it.
    await devtools.send('Input.imeSetComposition', { text: 'wxyz', selectionStart: 1, selectionEnd: 1 });
    const movedCursor = await whenDrawn(page, firstLine, (picture) => JSON.stringify(picture.pixels) !== JSON.stringify(composing.pixels));
    assert.ok(movedCursor && underlined(movedCursor), 'the field\'s cursor does not follow the input method\'s');

    // Esc in the input method: the composition ends with nothing, and the field is as it was.
    await devtools.send('Input.imeSetComposition', { text: '', selectionStart: 0, selectionEnd: 0 });
    const dropped = await whenDrawn(page, firstLine, (picture) => !underlined(picture));
    assert.ok(dropped, 'the dropped composition still shows');
    await page.settle(title);
    assert.deepEqual((await pictureOf(page, firstLine)).pixels, fieldBefore.pixels, 'the window\'s picture is not as it was');
    assert.deepEqual(await shown(page, firstLine), firstBefore, 'the dropped composition still shows');
    assert.equal(await noteValue(page), noteBefore, 'the dropped composition reached the note');

    // A commit: the text goes into the note once, at the cursor, and the desk draws it, no
    // longer underlined.
    await devtools.send('Input.imeSetComposition', { text: 'wx', selectionStart: 2, selectionEnd: 2 });
    await devtools.send('Input.insertText', { text: 'wx' });
    await page.settle(title);
    await page.waitUntil(([name, expected]) => window.olvaDesk.focusField(name).value === expected,
      [title, noteBefore.replace('Colours  ', 'Colours  wx')]);
    await page.settle(title);
    assert.notDeepEqual(await shown(page, firstLine), firstBefore);
    assert.ok(!underlined(await pictureOf(page, firstLine)), 'the committed text is still underlined');
    await devtools.detach();
    await page.close();
  });
}

// In a one-line field the composition scrolls as typed text does: with the input method's
// cursor inside a composition longer than the field, the field shows what it shows when the
// same text is typed and the cursor moved there with the keys.
const converter = formPlaces('sample_3');

for (const scale of [1, 2]) {
  test(`a one-line field scrolls a composition as it scrolls typed text (scale ${scale})`, async (t) => {
    const desk = await startDesk({ directory: await freshDataDirectory(), forms: [converter.title] });
    t.after(desk.stop);
    const page = await DeskPage.open(browser, desk, { deviceScaleFactor: scale });
    await page.waitForWindow(converter.title);
    await page.settle(converter.title);
    const field = converter.rect('#decValue');
    await page.click(converter.title, { x: field.x + field.width / 2, y: field.y + field.height / 2 });
    await page.settle(converter.title);
    // The field's upper half, above the composition's underline.
    const canvas = await page.canvasOf(converter.title).boundingBox();
    const upperHalf = {
      x: canvas.x + field.x / twipsPerPixel + 2, y: canvas.y + field.y / twipsPerPixel + 2,
      width: field.width / twipsPerPixel - 4, height: field.height / twipsPerPixel / 2 - 2,
    };
    const digits = '012345678901234567890123456789012345';
    const cursor = 30;

    const devtools = await page.page.context().newCDPSession(page.page);
    await devtools.send('Input.imeSetComposition', { text: digits, selectionStart: cursor, selectionEnd: cursor });
    await page.settle(converter.title);
    const composing = await shown(page, upperHalf);
    await devtools.send('Input.imeSetComposition', { text: '', selectionStart: 0, selectionEnd: 0 });
    await page.settle(converter.title);

    await devtools.send('Input.insertText', { text: digits });
    await page.press(converter.title, 'Home');
    for (let step = 0; step < cursor; ++step) await page.press(converter.title, 'ArrowRight');
    await page.settle(converter.title);
    assert.deepEqual(await shown(page, upperHalf), composing, 'the composition scrolled the field elsewhere');
    await devtools.detach();
    await page.close();
  });
}
