// Demo #3 sends its converter's values to the library and Demo #4 fetches them; the camera of
// Demo #4 flashes frame by frame.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { DeskPage, formPlaces, launchBrowser, startDesk } from './desk.mjs';

const sender = formPlaces('sample_3');
const fetcher = formPlaces('sample_4');
// The send and fetch buttons have neither name nor id: their places are those of the forms.
const sendButton = { x: 5267 + 150, y: 1065 + 165 };
const fetchButton = { x: 2100 + 157, y: 2085 + 135 };
let desk;
let browser;
let page;

before(async () => {
  desk = await startDesk({ forms: [sender.title] });
  browser = await launchBrowser();
  page = await DeskPage.open(browser, desk);
  await page.waitForWindow(sender.title);
});

after(async () => {
  await browser?.close();
  assert.equal(await desk?.stop(), 0, desk?.errors());
});

async function fields() {
  return {
    hex: await page.pixels(fetcher.title, fetcher.rect('#hexValue')),
    dec: await page.pixels(fetcher.title, fetcher.rect('#decValue')),
  };
}

test('Demo #4 fetches nothing before Demo #3 has sent, then the values Demo #3 sent', async () => {
  await page.openForm(fetcher.title);
  const empty = await fields();
  await page.click(fetcher.title, fetchButton);
  assert.deepEqual(await fields(), empty, 'nothing was stored: the fields stay empty');

  const decimal = sender.rect('#decValue');
  await page.click(sender.title, { x: decimal.x + 900, y: decimal.y + 200 });
  await page.page.keyboard.type('255');
  await page.click(sender.title, sender.centre('decToHex'));
  await page.click(sender.title, sendButton);

  await page.click(fetcher.title, fetchButton);
  const fetched = await fields();
  assert.notEqual(fetched.hex, empty.hex, 'hex is filled');
  assert.notEqual(fetched.dec, empty.dec, 'dec is filled');
});

test('a click on the camera shows the frames of its flash', async () => {
  await page.openForm(fetcher.title);
  const before = await page.frame(fetcher.title);
  await page.click(fetcher.title, fetcher.centre('testBit1'));
  // Press, four steps of the strip, the way back, release: frames while the host pauses.
  assert.ok(await page.frame(fetcher.title) - before >= 4, 'the flash showed frame by frame');
});
