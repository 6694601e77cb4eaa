// Only the window the person works in shows its form's focus: a window behind it draws its
// focus item as that item looks without the focus (the focus rectangle of an item is part of
// its picture), and shows it again once it is the active one.

import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { after, before, test } from 'node:test';

import { DeskPage, launchBrowser, startDesk } from './desk.mjs';

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

// The pixels of the canvas over an element of the window's mirror (page pixels at scale 1).
async function pixelsOver(page, title, objectId) {
  const pixels = await page.page.evaluate(([name, id]) => {
    const canvas = document.querySelector(`section.window[data-title="${name}"] canvas`);
    const element = document.querySelector(`section.window[data-title="${name}"] .mirror [data-object="${CSS.escape(id)}"]`);
    const box = element.getBoundingClientRect();
    const origin = canvas.getBoundingClientRect();
    const scale = canvas.width / origin.width;
    const data = canvas.getContext('2d').getImageData(Math.round((box.left - origin.left) * scale),
      Math.round((box.top - origin.top) * scale), Math.round(box.width * scale), Math.round(box.height * scale)).data;
    return Array.from(data).join(',');
  }, [title, objectId]);
  return createHash('sha256').update(pixels).digest('hex').slice(0, 16);
}

async function focusedObject(page) {
  return page.page.evaluate(() => document.activeElement?.dataset.object ?? null);
}

for (const deviceScaleFactor of [1, 2]) {
  test(`a window behind the active one draws its focus item without the focus (scale ${deviceScaleFactor})`, async () => {
    const desk = await startDesk();
    const page = await DeskPage.open(browser, desk, { deviceScaleFactor });
    await page.waitForWindow('ovx_Base');
    await page.page.locator('#forms button[data-form="ovx_Base"]').click();
    await page.settle('ovx_Base');
    // The second side tab, which is off: its look with the focus, then without.
    await page.press('ovx_Base', 'Tab');
    await page.press('ovx_Base', 'Tab');
    const item = await focusedObject(page);
    assert.match(item ?? '', /#ovx\d{3}/, 'the focus is on an item');
    const withFocus = await pixelsOver(page, 'ovx_Base', item);
    await page.press('ovx_Base', 'Tab');
    assert.notEqual(await focusedObject(page), item);
    const withoutFocus = await pixelsOver(page, 'ovx_Base', item);
    assert.notEqual(withFocus, withoutFocus, 'the item shows the focus in its picture');
    await page.press('ovx_Base', 'Shift+Tab');
    assert.equal(await pixelsOver(page, 'ovx_Base', item), withFocus);

    // Another window comes to the front: ovx_Base keeps its focus on the item, but does not draw it.
    await page.openForm('Demo #1');
    await page.waitUntil(() => window.olvaDesk.active() === 'Demo #1');
    await page.settle('ovx_Base');
    assert.equal(await pixelsOver(page, 'ovx_Base', item), withoutFocus, 'the inactive window shows no focus');

    await page.page.locator('#forms button[data-form="ovx_Base"]').click();
    await page.settle('ovx_Base');
    assert.equal(await pixelsOver(page, 'ovx_Base', item), withFocus, 'the active window shows its focus again');
    await page.close();
    assert.equal(await desk.stop(), 0, desk.errors());
  });
}
