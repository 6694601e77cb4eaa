// What a key typed into a note sends: only the rows it changed, each as its pixels or as a PNG
// where that is smaller, and the picture the page builds from them is the desk's: a page that
// opens afterwards, and gets the window's picture whole, shows the very same pixels.

import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { after, before, test } from 'node:test';

import { DeskPage, formPlaces, freshDataDirectory, launchBrowser, startDesk } from './desk.mjs';

const notebook = formPlaces('sample_2');
const title = notebook.title;
let browser;

before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

async function wholePicture(page) {
  const pixels = await page.page.evaluate((name) => {
    const canvas = document.querySelector(`section.window[data-title="${name}"] canvas`);
    return [...canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data].join(',');
  }, title);
  return createHash('sha256').update(pixels).digest('hex');
}

async function patchesDrawn(page) {
  return page.page.evaluate((name) => window.olvaDesk.windows().find((view) => view.title === name).patchesDrawn, title);
}

for (const scale of [1, 2]) {
  test(`typed rows travel alone and build the desk's picture (scale ${scale})`, async (t) => {
    const desk = await startDesk({ directory: await freshDataDirectory(), forms: [title] });
    t.after(desk.stop);
    const page = await DeskPage.open(browser, desk, { deviceScaleFactor: scale });
    await page.waitForWindow(title);
    await page.settle(title);
    await page.click(title, notebook.centre('#notes'));
    // At the start of the note, where a key moves the rest of its paragraph on, and at its end.
    await page.press(title, 'Control+Home');
    await page.page.keyboard.type('Some words at the start ');
    await page.press(title, 'Control+End');
    await page.page.keyboard.type(' and at the end');
    await page.page.keyboard.press('Backspace');
    await page.settle(title);
    const drawn = await patchesDrawn(page);
    assert.ok(drawn.rgba > 0 && drawn.png > 0, `patches of both kinds: ${JSON.stringify(drawn)}`);

    const fresh = await DeskPage.open(browser, desk, { deviceScaleFactor: scale });
    await fresh.waitForWindow(title);
    await fresh.settle(title);
    // The fresh page has no focus in the window: give the first one its own again.
    await page.page.bringToFront();
    await page.settle(title);
    assert.equal(await wholePicture(page), await wholePicture(fresh), 'the patches built another picture');
    await fresh.close();
    await page.close();
  });
}
