// The desk's inspector: F2 or the bar's Inspect button, and the object under the pointer is
// shown with its name, class, rect in twips, parent, item code and the image code it draws.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { DeskPage, formPlaces, launchBrowser, startDesk } from './desk.mjs';

const template = formPlaces('ovx_Base');
const title = template.title;
let desk;
let browser;
let page;

before(async () => {
  desk = await startDesk();
  browser = await launchBrowser();
  page = await DeskPage.open(browser, desk);
  await page.waitForWindow(title);
  await page.settle(title);
});

after(async () => {
  await browser?.close();
  assert.equal(await desk?.stop(), 0, desk?.errors());
});

async function pointAt(point) {
  const at = await page.screenPoint(title, point);
  await page.page.mouse.move(at.x, at.y);
}

async function inspected(name) {
  return page.waitUntil((wanted) => {
    const found = window.olvaDesk.inspection();
    return found && found.name === wanted && found;
  }, name);
}

test('F2 shows what lies under the pointer, and the panel says it', async () => {
  await page.page.keyboard.press('F2');
  assert.equal(await page.page.getAttribute('#inspect', 'aria-pressed'), 'true');

  // A side tab's label lies on top of the tab: the topmost object is the label.
  await pointAt({ x: template.centre('#ovx502_03').x, y: template.rect('#ovx502_03').y + 5 });
  const tab = await inspected('#ovx502_03');
  assert.deepEqual(tab, {
    window: tab.window, name: '#ovx502_03', class: 'Bitmap', rect: [0, 480, 1245, 240], parent: '#ovxTabs_02',
    itemCode: 502, imageCode: '1502',
  });

  await pointAt(template.centre('#ovx001'));
  const button = await inspected('#ovx001');
  assert.equal(button.itemCode, 1);
  assert.equal(button.imageCode, '7001', 'the default Ok button shows its on look');
  assert.equal(button.parent, '#btnBox_01');
  const panel = await page.page.textContent('#inspection');
  assert.match(panel, /name #ovx001/);
  assert.match(panel, /draws 7001/);
});

test('the bar button turns it off, and a box of the form is shown without an item code', async () => {
  await pointAt({ x: template.rect('#btnBox_01').x + 5, y: template.rect('#btnBox_01').y + 5 });
  const box = await inspected('#btnBox_01');
  assert.equal(box.class, 'Box');
  assert.equal(box.itemCode, null);
  assert.equal(box.imageCode, null);

  await page.page.click('#inspect');
  assert.equal(await page.page.getAttribute('#inspect', 'aria-pressed'), 'false');
  assert.equal(await page.page.isHidden('#inspection'), true);
});
