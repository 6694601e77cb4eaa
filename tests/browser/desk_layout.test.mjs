// The desk comes back as the person left it: the windows' places, their stacking and the
// active window are kept in the data directory, so a reload of the page and a restart of
// the desk show them again; a form that no longer opens is reported and left out, and a
// place the page no longer shows is moved into view.

import assert from 'node:assert/strict';
import { mkdir, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { DeskPage, freshDataDirectory, launchBrowser, reconnectErrors, startDesk } from './desk.mjs';

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

async function dragTitleBar(page, title, by) {
  const bar = await page.titleBarOf(title);
  await page.page.mouse.move(bar.x, bar.y);
  await page.page.mouse.down();
  await page.page.mouse.move(bar.x + by.x, bar.y + by.y, { steps: 4 });
  await page.page.mouse.up();
}

async function layoutOf(page) { return page.page.evaluate(() => window.olvaDesk.layout()); }

async function waitForLayout(page, wanted) {
  await page.waitUntil((text) => JSON.stringify(window.olvaDesk.layout()) === text, JSON.stringify(wanted));
}

async function waitForConnection(page, state) {
  await page.waitUntil((wanted) => window.olvaDesk.connection() === wanted, state, { timeout: 15_000 });
}

test('windows arranged come back in place and in order after a reload and after a restart', async (t) => {
  const directory = await freshDataDirectory();
  let desk = await startDesk({ directory });
  t.after(() => desk.stop());
  const page = await DeskPage.open(browser, desk, { expectedConsoleErrors: reconnectErrors });
  await page.waitForWindow('ovx_Base');
  await page.openForm('Demo #1');
  await page.openForm('Demo #2');
  await dragTitleBar(page, 'Demo #1', { x: 180, y: 120 });
  await dragTitleBar(page, 'ovx_Base', { x: 420, y: 30 });
  // Demo #2 to the front and Demo #1 made active again from the form list: the stacking is
  // ovx_Base, Demo #2, Demo #1.
  await page.page.locator('#forms button[data-form="Demo #2"]').click();
  await page.page.locator('#forms button[data-form="Demo #1"]').click();
  await page.waitUntil(() => window.olvaDesk.idle());
  const arranged = await layoutOf(page);
  assert.deepEqual(arranged.windows.map((window) => window.title), ['ovx_Base', 'Demo #2', 'Demo #1']);
  assert.equal(arranged.active, 'Demo #1');

  await page.page.reload();
  await page.waitUntil(() => window.olvaDesk !== undefined);
  await waitForLayout(page, arranged);
  assert.equal(await page.keysGoTo(), 'Demo #1', 'the keys go to the active window again');

  assert.equal(await desk.stop(), 0, desk.errors());
  await waitForConnection(page, 'lost');
  desk = await startDesk({ directory, port: desk.port });
  await waitForConnection(page, 'open');
  await waitForLayout(page, arranged);
  assert.equal(await page.notice(), '');

  // A page opened anew on the restarted desk shows the same.
  const fresh = await DeskPage.open(browser, desk);
  await waitForLayout(fresh, arranged);
  await fresh.close();
  await page.close();
  assert.equal(await desk.stop(), 0, desk.errors());
});

test('a kept form that no longer opens is reported and left out; a place out of view comes into view', async (t) => {
  const directory = await freshDataDirectory();
  await mkdir(directory, { recursive: true });
  await writeFile(join(directory, '.desk-windows'), JSON.stringify({
    windows: [{ title: 'Demo #3', left: 40, top: 30 }, { title: 'No such form', left: 10, top: 10 },
      { title: 'Demo #1', left: 9000, top: 7000 }],
    active: 'No such form',
  }), { mode: 0o600 });
  const desk = await startDesk({ directory });
  t.after(() => desk.stop());
  const page = await DeskPage.open(browser, desk);
  await page.waitForWindow('Demo #1');
  await page.waitForWindow('Demo #3');
  await page.waitUntil(() => window.olvaDesk.notice().includes('No such form'));
  await page.waitUntil(() => window.olvaDesk.layout().windows[1]?.left < 9000);
  const titles = (await page.page.evaluate(() => window.olvaDesk.windows())).map((view) => view.title).sort();
  assert.deepEqual(titles, ['Demo #1', 'Demo #3']);
  const layout = await layoutOf(page);
  assert.deepEqual(layout.windows[0], { title: 'Demo #3', left: 40, top: 30 });
  const place = await page.placeOf('Demo #1');
  assert.ok(place.left >= place.desk.left && place.right <= place.desk.right &&
    place.top >= place.desk.top && place.bottom <= place.desk.bottom, `Demo #1 wholly in view: ${JSON.stringify(place)}`);
  assert.equal(layout.active, null, 'the active window was the one left out: the page stays on the form list');
  assert.equal(await page.keysGoTo(), 'list');
  await page.close();
  assert.equal(await desk.stop(), 0, desk.errors());
});
