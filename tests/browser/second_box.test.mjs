// A form that raises a second information box as soon as the first is answered: the page shows
// the second box with its own title and text, and Enter answers it too. Whether the page hears
// of the first box closing before the second opens, in the same breath, or not at all (the desk
// sends a page only the latest state) depends on timing; the test holds the desk's news of the
// box back and hands it on in each of those orders.

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { DeskPage, launchBrowser, startDesk } from './desk.mjs';

const title = 'Two boxes';
const testForms = process.env.OLVA_TEST_FORMS ?? join(process.env.OLVA_HOME, 'tests', 'browser', 'forms');
// The middle of the form's one box, which asks for the boxes.
const askBox = (() => {
  const description = JSON.parse(readFileSync(join(testForms, 'two_boxes.json'), 'utf8'));
  const [x, y, width, height] = description.objects.find((object) => object.name === 'ask').rect;
  return { x: x + width / 2, y: y + height / 2 };
})();
let browser;

before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

// Before the page's script runs: the stream's "dialog" events pass through window.boxNews,
// which can keep them from the page (holding) and hand the page the news of a box, or of no
// box, as the stream would (tell).
function holdBoxNews() {
  const news = { holding: false, seen: [], handle: null };
  news.tell = (dialog) => news.handle({ data: JSON.stringify({ dialog }) });
  window.boxNews = news;
  const NativeEventSource = window.EventSource;
  window.EventSource = class extends NativeEventSource {
    addEventListener(name, handle, options) {
      if (name !== 'dialog') return super.addEventListener(name, handle, options);
      news.handle = handle;
      return super.addEventListener(name, (event) => {
        news.seen.push(JSON.parse(event.data).dialog);
        if (!news.holding) handle(event);
      }, options);
    }
  };
}

async function openPage(desk) {
  const tab = await browser.newPage({ viewport: { width: 1400, height: 900 } });
  await tab.addInitScript(holdBoxNews);
  await tab.goto(desk.address);
  const page = new DeskPage(tab);
  await page.waitUntil(() => window.olvaDesk !== undefined);
  await page.waitForWindow(title);
  await page.settle(title);
  return page;
}

// The box as the person sees it.
function boxShown(page) {
  return page.page.evaluate(() => {
    const box = document.getElementById('dialog');
    return box.open ? { title: document.getElementById('dialog-title').textContent,
      text: document.getElementById('dialog-text').textContent } : null;
  });
}

// second: the second box as the desk sent it.
const orders = [
  {
    how: 'the close of the first, then the second on its own',
    async handOn(page) {
      await page.page.evaluate(() => window.boxNews.tell(null));
      await page.waitUntil(() => !document.getElementById('dialog').open);
      await page.page.evaluate(() => window.boxNews.tell(window.boxNews.seen.at(-1)));
    },
  },
  {
    how: 'the close of the first and the second together',
    async handOn(page) {
      await page.page.evaluate(() => {
        window.boxNews.tell(null);
        window.boxNews.tell(window.boxNews.seen.at(-1));
      });
    },
  },
  {
    how: 'the second alone, straight after the first',
    async handOn(page) {
      await page.page.evaluate(() => window.boxNews.tell(window.boxNews.seen.at(-1)));
    },
  },
];

for (const { how, handOn } of orders) {
  test(`a second box shows its own text and Enter answers it: ${how}`, async (t) => {
    const desk = await startDesk({ options: ['--forms', testForms], forms: [title] });
    t.after(desk.stop);
    const page = await openPage(desk);
    const answered = [];  // the boxes the page answered, by title
    await page.page.route('**/api/dialog', async (route) => {
      const { id } = route.request().postDataJSON();
      answered.push(await page.page.evaluate((box) => window.boxNews.seen.find((seen) => seen?.id === box)?.title, id));
      await route.continue();
    });
    await page.click(title, askBox);
    await page.waitUntil(() => document.getElementById('dialog').open);
    assert.deepEqual(await boxShown(page), { title: 'First', text: 'The first box' });

    await page.page.evaluate(() => { window.boxNews.holding = true; });
    await page.page.keyboard.press('Enter');
    // The desk has closed the first box and opened the second: the news of both is held.
    await page.waitUntil(() => window.boxNews.seen.at(-1)?.text === 'The second box');
    await handOn(page);
    await page.page.evaluate(() => { window.boxNews.holding = false; });

    await page.waitUntil(() => window.olvaDesk.dialog()?.text === 'The second box');
    // Whatever the page had queued when the news came has run by the next frame.
    await page.page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))));
    assert.deepEqual(await boxShown(page), { title: 'Second', text: 'The second box' });
    assert.equal(await page.keysGoTo(), 'dialog');
    assert.deepEqual(answered, ['First'], 'the second box waits for the person');
    await page.page.keyboard.press('Enter');
    await page.waitUntil(() => window.olvaDesk.dialog() === null);
    await page.waitUntil(() => window.olvaDesk.status() === 'both boxes answered');
    assert.equal(await boxShown(page), null);
    assert.deepEqual(answered, ['First', 'Second']);
    assert.equal(await page.keysGoTo(), title, 'the keys are back with the form');
    await page.close();
    assert.equal(await desk.stop(), 0, desk.errors());
  });
}
