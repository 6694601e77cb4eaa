// The file chooser on the desk: Ok names the file in the status line, Help shows its box (which
// holds the host until it is closed), Cancel closes the form and clears the line it wrote.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { DeskPage, formPlaces, launchBrowser, startDesk } from './desk.mjs';

const chooser = formPlaces('sample_1');
const title = chooser.title;
let desk;
let browser;
let page;

before(async () => {
  desk = await startDesk();
  browser = await launchBrowser();
  page = await DeskPage.open(browser, desk);
  await page.waitForWindow('ovx_Base');
});

after(async () => {
  await browser?.close();
  assert.equal(await desk?.stop(), 0, desk?.errors());
});

test('Ok shows "open up " and the current file in the status line', async () => {
  await page.openForm(title);
  await page.click(title, chooser.centre('#ovx001'));
  assert.match(await page.status(), /^open up \S+\.FSL$/);

  // Another kind lists other files: Ok then names one of those.
  await page.click(title, chooser.centre('#ovx502_06'));
  await page.click(title, chooser.centre('#ovx001'));
  assert.match(await page.status(), /^open up \S+\.DB$/);
});

test('Help shows the "Help" box, which holds the host until the page closes it', async () => {
  await page.openForm(title);
  await page.click(title, chooser.centre('#ovx004'), { button: 'right' });
  assert.equal(await page.status(), 'mouseRightClick on #ovx004');
  await page.click(title, chooser.centre('#ovx004'));
  const chooserWindow = (await page.page.evaluate(() => window.olvaDesk.windows())).find((view) => view.title === title);
  assert.deepEqual(await page.dialog(), { title: 'Help', text: 'Not available', window: chooserWindow.window });

  // While the box is open the desk refuses input, as the page does: a click on Ok sent all
  // the same is answered 409 and never runs, not even once the box is closed.
  const ok = chooser.centre('#ovx001');
  // (Sent from outside the page, whose console stays free of the refusals.)
  const answers = [];
  for (const type of ['press', 'release']) {
    const answer = await page.page.request.post(`${desk.origin}/api/input`, {
      headers: { 'Content-Type': 'application/json', 'X-Olva-Token': desk.token },
      data: JSON.stringify({ window: chooserWindow.window, type, button: 'left', x: ok.x / 15, y: ok.y / 15 }),
    });
    answers.push(answer.status());
  }
  assert.deepEqual(answers, [409, 409]);

  await page.page.locator('#dialog-ok').click();
  await page.waitUntil(() => window.olvaDesk.dialog() === null);
  await page.settle(title);
  assert.equal(await page.status(), 'mouseRightClick on #ovx004', 'the click sent during the box never ran');
  await page.click(title, ok);
  await page.waitUntil(() => window.olvaDesk.status().startsWith('open up '));
});

test('Cancel closes the form and its window, and the status line it wrote goes with it', async () => {
  await page.openForm(title);
  await page.click(title, chooser.centre('#ovx001'));
  assert.match(await page.status(), /^open up /);
  await page.click(title, chooser.centre('#ovx002'));
  await page.waitForNoWindow(title);
  await page.waitUntil(() => window.olvaDesk.status() === '');
  // The form can be opened again.
  await page.openForm(title);
});
