// The template form on the desk: tabs that latch and switch the linked side tabs, and the keys
// on the items, all seen on the page's pixels.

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
});

after(async () => {
  await browser?.close();
  assert.equal(await desk?.stop(), 0, desk?.errors());
});

async function freshPage() {
  await page?.close();
  page = await DeskPage.open(browser, desk);
  await page.waitForWindow(title);
  await page.settle(title);
  return page;
}

// The looks of the items named, read from the page.
async function looks(names) {
  const seen = {};
  for (const name of names) seen[name] = await page.pixels(title, template.rect(name));
  return seen;
}

test('clicking the third top tab turns it on and brings back the side tab remembered for it', async () => {
  await freshPage();
  // The desk starts with the template open: it may carry what an earlier test did, so start
  // from a window of its own.
  await page.click(title, template.centre('#ovx501_01'));
  await page.click(title, template.centre('#ovx502_01'));
  const start = await looks(['#ovx501_03', '#ovx502_01', '#ovx502_03']);

  await page.click(title, template.centre('#ovx502_03'));
  const sideTabChosen = await looks(['#ovx501_03', '#ovx502_01', '#ovx502_03']);
  assert.notEqual(sideTabChosen['#ovx502_03'], start['#ovx502_03'], 'the third side tab turned on');
  assert.notEqual(sideTabChosen['#ovx502_01'], start['#ovx502_01'], 'the first side tab turned off');

  await page.click(title, template.centre('#ovx501_03'));
  const topTabChosen = await looks(['#ovx501_03', '#ovx502_01', '#ovx502_03']);
  assert.notEqual(topTabChosen['#ovx501_03'], start['#ovx501_03'], 'the third top tab turned on');
  // The third top tab has no side tab of its own yet: the first comes back, the third goes off.
  assert.notEqual(topTabChosen['#ovx502_03'], sideTabChosen['#ovx502_03'], 'the third side tab went off');
  assert.notEqual(topTabChosen['#ovx502_01'], sideTabChosen['#ovx502_01'], 'the first side tab came back');

  // Back on the first top tab, its side tab, the third, is on again.
  await page.click(title, template.centre('#ovx501_01'));
  const back = await looks(['#ovx502_01', '#ovx502_03']);
  assert.notEqual(back['#ovx502_03'], topTabChosen['#ovx502_03'], 'the third side tab is on again');
  assert.notEqual(back['#ovx502_01'], topTabChosen['#ovx502_01'], 'the first side tab is off again');
});

test('a press shows the pressed look while the button is held, and a release elsewhere restores the tab', async () => {
  await freshPage();
  await page.click(title, template.centre('#ovx501_01'));
  const before = await looks(['#ovx501_02']);
  const tab = await page.screenPoint(title, template.centre('#ovx501_02'));
  await page.page.mouse.move(tab.x, tab.y);
  await page.page.mouse.down();
  await page.settle(title);
  const held = await looks(['#ovx501_02']);
  assert.notEqual(held['#ovx501_02'], before['#ovx501_02'], 'the tab shows its pressed look');

  const away = await page.screenPoint(title, { x: 60, y: 3700 });
  await page.page.mouse.move(away.x, away.y, { steps: 4 });
  await page.page.mouse.up();
  await page.settle(title);
  const released = await looks(['#ovx501_02']);
  assert.notEqual(released['#ovx501_02'], held['#ovx501_02'], 'the pressed look is gone');
});

test('Enter, Space, Tab and the arrows move the focus along the items and operate them', async () => {
  await freshPage();
  const tops = ['#ovx501_01', '#ovx501_02', '#ovx501_03', '#ovx501_04'];
  // A click on the first top tab gives it the focus (and keeps it on).
  await page.click(title, template.centre('#ovx501_01'));
  const focusOnFirst = await looks(tops);

  const steps = [
    { key: 'ArrowRight', changes: ['#ovx501_01', '#ovx501_02'], why: 'the focus moves to the second top tab' },
    { key: 'Space', changes: ['#ovx501_01', '#ovx501_02'], why: 'Space turns the second top tab on, the first off' },
    { key: 'Tab', changes: ['#ovx501_02', '#ovx501_03'], why: 'Tab moves the focus on to the third top tab' },
    { key: 'Enter', changes: ['#ovx501_02', '#ovx501_03', '#ovx501_04'],
      why: 'Enter turns the third top tab on and moves the focus on to the fourth' },
    { key: 'ArrowLeft', changes: ['#ovx501_03', '#ovx501_04'], why: 'the focus moves back to the third top tab' },
    { key: 'Shift+Tab', changes: ['#ovx501_02', '#ovx501_03'], why: 'Shift+Tab moves the focus back to the second' },
  ];
  let previous = focusOnFirst;
  for (const step of steps) {
    await page.press(title, step.key);
    const now = await looks(tops);
    for (const name of step.changes) assert.notEqual(now[name], previous[name], `${step.key}: ${step.why} (${name})`);
    for (const name of tops.filter((top) => !step.changes.includes(top)))
      assert.equal(now[name], previous[name], `${step.key}: ${name} stays as it was`);
    previous = now;
  }
});

test('a right click on an item names it in the status line', async () => {
  await freshPage();
  await page.click(title, template.centre('#ovx502_03'), { button: 'right' });
  assert.equal(await page.status(), 'mouseRightClick on #ovx502_03');
});
