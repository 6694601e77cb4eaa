// From the press of the pointer on a tab to the new frame drawn in the page: 200 presses on
// the template's top tabs. The target is one frame at 60 Hz (95th percentile at most 16 ms),
// which a quiet machine meets; a machine busy with other work (a CI runner building in
// parallel) adds its own delays to the browser's, so by default the test holds the desk to
// three frames, which still catches a desk that polls or re-encodes whole frames.
// OLVA_LATENCY_STRICT=1 holds it to the target itself.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { DeskPage, formPlaces, launchBrowser, sortedPercentile, startDesk } from './desk.mjs';

const template = formPlaces('ovx_Base');
const title = template.title;
const presses = 200;
const targetAtTheNinetyFifth = 16;
const longestAtTheNinetyFifth = process.env.OLVA_LATENCY_STRICT === '1' ? targetAtTheNinetyFifth : 3 * targetAtTheNinetyFifth;
let desk;
let browser;

before(async () => {
  desk = await startDesk();
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  assert.equal(await desk?.stop(), 0, desk?.errors());
});

test(`${presses} presses on tabs show their frame within ${longestAtTheNinetyFifth} ms (95th percentile)`, async () => {
  const page = await DeskPage.open(browser, desk);
  await page.waitForWindow(title);
  await page.settle(title);
  const tabs = [await page.screenPoint(title, template.centre('#ovx501_01')),
    await page.screenPoint(title, template.centre('#ovx501_02'))];

  for (let press = 0; press < presses; ++press) {
    const tab = tabs[press % tabs.length];
    await page.page.mouse.move(tab.x, tab.y);
    await page.page.mouse.down();
    await page.waitUntil((count) => window.olvaDesk.pressLatencies().length > count, press);
    await page.page.mouse.up();
  }
  await page.settle(title);

  const latencies = (await page.page.evaluate(() => window.olvaDesk.pressLatencies())).sort((a, b) => a - b);
  assert.equal(latencies.length, presses);
  const figures = {
    median: sortedPercentile(latencies, 0.5),
    p95: sortedPercentile(latencies, 0.95),
    max: latencies[latencies.length - 1],
  };
  console.log(`press to frame over ${presses} presses: median ${figures.median.toFixed(2)} ms, ` +
    `95th percentile ${figures.p95.toFixed(2)} ms, longest ${figures.max.toFixed(2)} ms`);
  assert.ok(figures.p95 <= longestAtTheNinetyFifth, `95th percentile ${figures.p95.toFixed(2)} ms, more than ${longestAtTheNinetyFifth} ms`);
});
