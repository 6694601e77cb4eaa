// The information box is modal: above every window however they are stacked, centred over
// the form that raised it, the keys kept inside it, the windows refusing the pointer, and
// answered by OK, Enter or Esc.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { DeskPage, formPlaces, launchBrowser, startDesk } from './desk.mjs';

const chooser = formPlaces('sample_1');
const title = chooser.title;
const allForms = ['ovx_Base', 'Demo #1', 'Demo #2', 'Demo #3', 'Demo #4'];
let desk;
let browser;
let page;

before(async () => {
  desk = await startDesk();
  browser = await launchBrowser();
  page = await DeskPage.open(browser, desk);
  await page.waitForWindow('ovx_Base');
  for (const form of allForms.slice(1)) await page.openForm(form);
});

after(async () => {
  await browser?.close();
  assert.equal(await desk?.stop(), 0, desk?.errors());
});

async function openHelpBox() {
  await page.click(title, chooser.centre('#ovx004'));
  await page.waitUntil(() => window.olvaDesk.dialog() !== null);
}

// What is on top at points spread over the box: the box itself everywhere, or what else.
async function whatCoversTheBox() {
  return page.page.evaluate(() => {
    const box = document.getElementById('dialog').getBoundingClientRect();
    const seen = new Set();
    for (const [fx, fy] of [[0.1, 0.1], [0.9, 0.1], [0.5, 0.5], [0.1, 0.9], [0.9, 0.9]]) {
      const hit = document.elementFromPoint(box.left + fx * box.width, box.top + fy * box.height);
      seen.add(hit?.closest('dialog') ? 'box' : (hit?.closest('section.window')?.dataset.title ?? hit?.id ?? 'nothing'));
    }
    return [...seen];
  });
}

test('the box is above all five windows, centred over its form, and the keys stay in it', async () => {
  await openHelpBox();
  const [box, form] = await page.page.evaluate(() => [
    document.getElementById('dialog').getBoundingClientRect().toJSON(),
    document.querySelector('section.window[data-title="Demo #1"]').getBoundingClientRect().toJSON(),
  ]);
  assert.ok(Math.abs((box.left + box.width / 2) - (form.left + form.width / 2)) <= 1, 'centred across the form');
  assert.ok(Math.abs((box.top + box.height / 2) - (form.top + form.height / 2)) <= 1, 'centred down the form');

  // Every other window piled over the box, each on a layer above the one before.
  await page.page.evaluate((names) => {
    const box = document.getElementById('dialog').getBoundingClientRect();
    const desk = document.getElementById('desk').getBoundingClientRect();
    names.forEach((name, index) => {
      const other = document.querySelector(`section.window[data-title="${name}"]`);
      other.style.left = `${box.left - desk.left - 20 + 5 * index}px`;
      other.style.top = `${box.top - desk.top - 20 + 5 * index}px`;
      other.style.zIndex = String(1000000 + index);
    });
  }, allForms);
  assert.deepEqual(await whatCoversTheBox(), ['box']);
  assert.equal(await page.keysGoTo(), 'dialog');

  for (const key of ['Tab', 'Tab', 'Shift+Tab', 'Tab']) {
    await page.page.keyboard.press(key);
    assert.ok(await page.page.evaluate(() => document.activeElement.closest('dialog') !== null), `${key} stays in the box`);
  }
  assert.ok(await page.page.evaluate(() => getComputedStyle(document.getElementById('dialog-ok')).outlineStyle !== 'none'),
    'OK shows its focus');
  await page.page.keyboard.press('Enter');
  await page.waitUntil(() => window.olvaDesk.dialog() === null);
  assert.equal(await page.keysGoTo(), title, 'the keys are back with the form');
});

test('Esc answers the box, and the windows take no pointer while it is open', async () => {
  // A page of its own, where the windows lie as the page placed them.
  await page.close();
  page = await DeskPage.open(browser, desk);
  await page.waitForWindow(title);
  await page.click(title, chooser.centre('#ovx502_01'));
  const statusBefore = await page.status();
  await openHelpBox();

  // Ok of the file chooser and a tab of the template, pressed while the box is open.
  for (const [form, place] of [[title, chooser.centre('#ovx001')], ['ovx_Base', formPlaces('ovx_Base').centre('#ovx501_02')]]) {
    const at = await page.screenPoint(form, place);
    await page.page.mouse.click(at.x, at.y);
  }
  const bar = await page.titleBarOf('Demo #3');
  const place = await page.placeOf('Demo #3');
  await page.page.mouse.move(bar.x, bar.y);
  await page.page.mouse.down();
  await page.page.mouse.move(bar.x + 200, bar.y + 100, { steps: 4 });
  await page.page.mouse.up();
  assert.deepEqual(await page.dialog(), { title: 'Help', text: 'Not available', window: (await windowOf(title)) });

  await page.page.keyboard.press('Escape');
  await page.waitUntil(() => window.olvaDesk.dialog() === null);
  await page.settle(title);
  assert.equal(await page.status(), statusBefore, 'the press on Ok never reached the form');
  assert.deepEqual(await page.placeOf('Demo #3'), place, 'the window was not dragged');
  assert.equal(await page.keysGoTo(), title);
});

async function windowOf(name) {
  return (await page.page.evaluate(() => window.olvaDesk.windows())).find((view) => view.title === name).window;
}

test('a box opened with the mouse shows the focus ring on OK, which keeps the focus through a click outside', async () => {
  await page.close();
  page = await DeskPage.open(browser, desk);
  await page.waitForWindow(title);
  await openHelpBox();
  const okFocus = () => page.page.evaluate(() => {
    const ok = document.getElementById('dialog-ok');
    return { focused: document.activeElement === ok, ring: getComputedStyle(ok).outlineStyle };
  });
  assert.deepEqual(await okFocus(), { focused: true, ring: 'solid' }, 'no key was pressed, and the ring shows');
  // On the box's own text, and on the page behind it.
  const box = await page.page.evaluate(() => document.getElementById('dialog-text').getBoundingClientRect().toJSON());
  await page.page.mouse.click(box.left + 5, box.top + 5);
  assert.deepEqual(await okFocus(), { focused: true, ring: 'solid' }, 'a click on the box');
  await page.page.mouse.click(5, 300);
  assert.deepEqual(await okFocus(), { focused: true, ring: 'solid' }, 'a click outside the box');
  await page.page.locator('#dialog-ok').click();
  await page.waitUntil(() => window.olvaDesk.dialog() === null);
  // The pointer that left the form for the box raised no refused request (the page's
  // console is checked as it closes).
  await page.close();
  page = null;
});
