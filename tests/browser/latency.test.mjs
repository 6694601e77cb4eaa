// From the press of the pointer on a tab to the new frame drawn in the page: 200 presses on
// the template's top tabs. The targets, which a quiet machine meets: the page's press to frame
// at most 12 ms at the 95th percentile, and the desk's own share of it (from its receiving the
// press to the frame's event written) at most 0.5 ms at the median; the rest is the browser's
// (its input, its requests and its stream). A machine busy with other work (a CI runner
// building in parallel) adds its own delays, so by default the test holds the page to three
// frames at 60 Hz and the desk to three times its target, which still catches a desk that
// polls or re-encodes whole frames. OLVA_LATENCY_STRICT=1 holds both to the targets.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { DeskPage, formPlaces, launchBrowser, sortedPercentile, startDesk } from './desk.mjs';

const template = formPlaces('ovx_Base');
const title = template.title;
const presses = 200;
const strict = process.env.OLVA_LATENCY_STRICT === '1';
const longestAtTheNinetyFifth = strict ? 12 : 3 * 16;
const deskShareTarget = 0.5;
const longestDeskShareMedian = strict ? deskShareTarget : 3 * deskShareTarget;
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

test(`${presses} presses on tabs show their frame within ${longestAtTheNinetyFifth} ms (95th percentile), the desk's share within ${longestDeskShareMedian} ms (median)`, async () => {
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
  const shares = (await page.page.evaluate(() => window.olvaDesk.pressDeskShares())).sort((a, b) => a - b);
  assert.equal(shares.length, presses, 'every press answered by a frame that says the desk\'s share');
  const share = { median: sortedPercentile(shares, 0.5), p95: sortedPercentile(shares, 0.95) };
  console.log(`the desk's share (press received to frame written): median ${share.median.toFixed(3)} ms, ` +
    `95th percentile ${share.p95.toFixed(3)} ms`);
  assert.ok(figures.p95 <= longestAtTheNinetyFifth, `95th percentile ${figures.p95.toFixed(2)} ms, more than ${longestAtTheNinetyFifth} ms`);
  assert.ok(share.median <= longestDeskShareMedian,
    `the desk's share ${share.median.toFixed(3)} ms at the median, more than ${longestDeskShareMedian} ms`);
});
