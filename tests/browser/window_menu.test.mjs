// A window arranged without a mouse: the window menu (Alt+Space, or the title bar's button)
// with Move, Bring to front and Close, and Move by the arrow keys; and with a finger, which
// drags a window by its title bar as a mouse does and operates items by a tap.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { DeskPage, formPlaces, launchBrowser, startDesk } from './desk.mjs';

const template = formPlaces('ovx_Base');
let browser;
let desk;

before(async () => {
  browser = await launchBrowser();
  desk = await startDesk();
});
after(async () => {
  await desk?.stop();
  await browser?.close();
});

async function openPage() {
  const page = await DeskPage.open(browser, desk);
  await page.waitForWindow('ovx_Base');
  await page.settle('ovx_Base');
  return page;
}

async function placeOf(page, title) {
  const place = await page.placeOf(title);
  return { left: place.left, top: place.top };
}

async function menuItems(page) {
  return page.page.evaluate(() => [...document.querySelectorAll('#window-menu:not([hidden]) [role="menuitem"]')]
    .map((item) => ({ name: item.textContent, focused: item === document.activeElement })));
}

test('Alt+Space opens the window menu; Move takes the arrows, Shift for larger steps, Enter keeps the place, Esc puts it back', async () => {
  const page = await openPage();
  await page.page.locator('section.window[data-title="ovx_Base"] canvas').click({ position: { x: 5, y: 5 } });
  await page.settle('ovx_Base');
  const start = await placeOf(page, 'ovx_Base');

  await page.page.keyboard.press('Alt+Space');
  assert.deepEqual((await menuItems(page)).map((item) => item.focused), [true, false, false]);
  assert.deepEqual((await menuItems(page)).map((item) => item.name), ['Move', 'Bring to front', 'CloseCtrl+F4']);
  await page.page.keyboard.press('Enter');  // Move
  const frame = await page.frame('ovx_Base');
  for (const key of ['ArrowRight', 'ArrowRight', 'ArrowDown', 'Shift+ArrowRight', 'Shift+ArrowDown', 'ArrowUp']) {
    await page.page.keyboard.press(key);
  }
  const moved = await placeOf(page, 'ovx_Base');
  assert.deepEqual({ x: moved.left - start.left, y: moved.top - start.top }, { x: 8 + 8 + 48, y: 8 + 48 - 8 });
  await page.page.keyboard.press('Escape');
  assert.deepEqual(await placeOf(page, 'ovx_Base'), start, 'Esc puts the window back');
  assert.equal(await page.frame('ovx_Base'), frame, 'no key of the move reached the form');
  assert.equal(await page.keysGoTo(), 'ovx_Base');

  await page.page.keyboard.press('Alt+Space');
  await page.page.keyboard.press('Enter');
  await page.page.keyboard.press('ArrowLeft');
  await page.page.keyboard.press('Enter');
  const kept = await placeOf(page, 'ovx_Base');
  assert.deepEqual({ x: kept.left - start.left, y: kept.top - start.top }, { x: -8, y: 0 }, 'Enter keeps the place');

  // Esc on the menu closes it and the keys go back to the window.
  await page.page.keyboard.press('Alt+Space');
  await page.page.keyboard.press('ArrowUp');
  assert.equal((await menuItems(page)).findIndex((item) => item.focused), 2, 'the arrows go round');
  await page.page.keyboard.press('Escape');
  assert.deepEqual(await menuItems(page), []);
  assert.equal(await page.keysGoTo(), 'ovx_Base');
  await page.close();
});

test('the title bar button opens the same menu: Bring to front raises the window, Close closes it', async () => {
  const page = await openPage();
  await page.openForm('Demo #1');
  await page.page.locator('section.window[data-title="ovx_Base"] button.menu').click();
  assert.equal(await page.page.locator('section.window[data-title="ovx_Base"] button.menu').getAttribute('aria-expanded'), 'true');
  await page.page.locator('#window-menu [data-item="front"]').click();
  assert.equal(await page.active(), 'ovx_Base');
  const layout = await page.page.evaluate(() => window.olvaDesk.layout());
  assert.equal(layout.windows.at(-1).title, 'ovx_Base');

  await page.page.locator('section.window[data-title="Demo #1"] button.menu').click();
  await page.page.locator('#window-menu [data-item="close"]').click();
  await page.waitForNoWindow('Demo #1');
  await page.close();
});

test('a finger drags a window by its title bar as far as it went, and a tap operates a tab', async () => {
  const page = await openPage();
  // A finger on the screen, through the browser's own touch input.
  const session = await page.page.context().newCDPSession(page.page);
  const touch = (_, type, points) =>
    session.send('Input.dispatchTouchEvent', { type, touchPoints: points.map(({ x, y }) => ({ x, y })) });
  const start = await placeOf(page, 'ovx_Base');
  const bar = await page.titleBarOf('ovx_Base');
  await touch(page, 'touchStart', [bar]);
  for (let step = 1; step <= 10; ++step) await touch(page, 'touchMove', [{ x: bar.x + 23 * step, y: bar.y + 17 * step }]);
  await touch(page, 'touchEnd', []);
  const moved = await placeOf(page, 'ovx_Base');
  assert.deepEqual({ x: moved.left - start.left, y: moved.top - start.top }, { x: 230, y: 170 });

  // A tap on the third side tab selects it, as a click does.
  const tab = await page.screenPoint('ovx_Base', template.centre('#ovx502_03'));
  const selected = () => page.page.evaluate(() =>
    document.querySelector('section.window[data-title="ovx_Base"] [data-object$="ovx502_03"]')?.getAttribute('aria-selected'));
  assert.equal(await selected(), 'false');
  await touch(page, 'touchStart', [tab]);
  await touch(page, 'touchEnd', []);
  await page.settle('ovx_Base');
  await page.waitUntil(() => document.querySelector(
    'section.window[data-title="ovx_Base"] [data-object$="ovx502_03"]')?.getAttribute('aria-selected') === 'true');
  await page.close();
});

test("the page's title names the active form, and a tooltip names the item under the pointer with its key", async () => {
  const page = await openPage();
  const template = formPlaces('ovx_Base');
  // The desk gives the page back the window that was active.
  if (await page.active() !== null) await page.page.keyboard.press('F6');
  assert.equal(await page.page.title(), 'olva desk', 'on the form list');
  await page.click('ovx_Base', template.centre('#ovx502_02'));
  assert.equal(await page.page.title(), 'ovx_Base \u2013 olva desk');
  const tooltip = async (key) => {
    const at = await page.screenPoint('ovx_Base', template.centre(key));
    await page.page.mouse.move(at.x, at.y);
    return page.page.locator('section.window[data-title="ovx_Base"] canvas').getAttribute('title');
  };
  assert.equal(await tooltip('#ovx502_02'), 'sideTab #2');
  assert.equal(await tooltip('#ovx004'), 'Help');
  await page.page.keyboard.press('F6');
  assert.equal(await page.page.title(), 'olva desk');
  await page.close();
});
