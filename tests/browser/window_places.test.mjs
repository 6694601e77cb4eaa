// Where the windows go: new ones where they cover no earlier title bar, dragged ones with
// their title bar kept on the desk and under the pointer however far the desk has scrolled,
// and one chosen in the list brought into view and to the front.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { DeskPage, launchBrowser, startDesk } from './desk.mjs';

const allForms = ['ovx_Base', 'Demo #1', 'Demo #2', 'Demo #3', 'Demo #4'];
const smallScreen = { width: 900, height: 560 };  // the windows fit, in a cascade
const tinyScreen = { width: 620, height: 360 };   // they do not: the desk scrolls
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

// A page with every form open; the desk keeps the forms from one test to the next.
async function pageWithAllForms(viewport, on = desk) {
  const page = await DeskPage.open(browser, on, { viewport });
  await page.waitForWindow('ovx_Base');
  for (const title of allForms) {
    if (await page.frame(title) === 0) await page.openForm(title);
    else await page.waitForWindow(title);
  }
  return page;
}

async function drag(page, from, by) {
  await page.page.mouse.move(from.x, from.y);
  await page.page.mouse.down();
  await page.page.mouse.move(from.x + by.x, from.y + by.y, { steps: 5 });
  await page.page.mouse.up();
}

async function scrollDesk(page, to) {
  return page.page.evaluate(([left, top]) => {
    const area = document.getElementById('desk');
    area.scrollTo({ left, top, behavior: 'instant' });
    return { left: area.scrollLeft, top: area.scrollTop };
  }, [to.left, to.top]);
}

test('windows open where they cover no title bar of an earlier window', async () => {
  for (const viewport of [{ width: 1400, height: 900 }, smallScreen, tinyScreen]) {
    // A desk of its own for each screen: a desk gives a page the places its windows had.
    const fresh = await startDesk();
    const page = await pageWithAllForms(viewport, fresh);
    for (const title of allForms) {
      assert.equal((await page.titleBarOf(title)).onTop, title, `${viewport.width}x${viewport.height}: ${title}'s title bar`);
    }
    await page.close();
    assert.equal(await fresh.stop(), 0, fresh.errors());
  }
});

test('a window dragged past any edge keeps its title bar on the desk, and comes back', async () => {
  const page = await pageWithAllForms({ width: 1400, height: 900 });
  const title = 'Demo #3';
  const pulls = [{ x: -3000, y: 0 }, { x: 3000, y: 0 }, { x: 0, y: -3000 }, { x: 0, y: 3000 }, { x: 3000, y: 3000 }];
  for (const pull of pulls) {
    await drag(page, await page.titleBarOf(title), pull);
    const place = await page.placeOf(title);
    const bar = await page.titleBarOf(title);
    const seen = `pulled by ${pull.x}, ${pull.y}`;
    assert.ok(place.top >= place.desk.top, `${seen}: the title bar is not above the desk`);
    assert.ok(Math.min(place.right, place.desk.right) - Math.max(place.left, place.desk.left) >= 90,
      `${seen}: a strip of the title bar is on the desk`);
    assert.ok(bar.y < place.desk.bottom, `${seen}: the title bar is above the bottom`);
    // What is left in sight is enough to take it back (past the window menu's button).
    const grip = { x: Math.max(place.left, place.desk.left) + 40, y: bar.y };
    await drag(page, grip, { x: 400 - grip.x + place.desk.left, y: 200 - grip.y + place.desk.top });
    const back = await page.placeOf(title);
    assert.ok(back.left >= back.desk.left && back.right <= back.desk.right, `${seen}: dragged back into sight`);
  }
  await page.close();
});

test('a dragged window follows the pointer after the desk has scrolled, and while it scrolls', async () => {
  const page = await pageWithAllForms(tinyScreen);
  const scrolled = await scrollDesk(page, { left: 120, top: 90 });
  assert.ok(scrolled.left > 0 && scrolled.top > 0, 'the small desk scrolls');
  const title = await page.page.evaluate(() => {
    // The window most in sight after the scroll.
    const area = document.getElementById('desk').getBoundingClientRect();
    let best = null;
    for (const section of document.querySelectorAll('section.window')) {
      const box = section.getBoundingClientRect();
      const seen = Math.max(0, Math.min(box.right, area.right) - Math.max(box.left, area.left)) *
        Math.max(0, Math.min(box.bottom, area.bottom) - Math.max(box.top, area.top));
      if (!best || seen > best.seen) best = { seen, title: section.dataset.title };
    }
    return best.title;
  });
  const before = await page.placeOf(title);
  const grip = await page.titleBarOf(title);
  await drag(page, grip, { x: 60, y: 40 });
  const after = await page.placeOf(title);
  assert.deepEqual([after.left - before.left, after.top - before.top], [60, 40], 'the window moved as the pointer did');

  // The desk scrolls under the held pointer: the window stays under it.
  const held = await page.titleBarOf(title);
  await page.page.mouse.move(held.x, held.y);
  await page.page.mouse.down();
  await scrollDesk(page, { left: scrolled.left - 50, top: scrolled.top - 30 });
  await page.page.mouse.move(held.x + 10, held.y + 10);
  await page.page.mouse.up();
  const carried = await page.placeOf(title);
  assert.deepEqual([carried.left - after.left, carried.top - after.top], [10, 10], 'the title bar stayed under the pointer');
  await page.close();
});

test('choosing an open form in the list brings its window into view and to the front', async () => {
  const page = await pageWithAllForms(tinyScreen);
  // The title bar's top left corner and its height in sight.
  const inSight = (place) => place.left >= place.desk.left - 0.5 && place.top >= place.desk.top - 0.5 &&
    place.left < place.desk.right && place.top + 24 <= place.desk.bottom;
  // The windows spread over a desk far larger than the screen, as a person may leave them.
  await page.page.evaluate((titles) => titles.forEach((title, index) => {
    const section = document.querySelector(`section.window[data-title="${title}"]`);
    section.style.left = `${[20, 1500, 700, 1400, 30][index]}px`;
    section.style.top = `${[20, 40, 600, 1200, 1300][index]}px`;
  }), allForms);
  for (const title of allForms) {
    // Scrolled to the far corner of the desk from the window.
    await scrollDesk(page, { left: 0, top: 0 });
    const place = await page.placeOf(title);
    const farRight = place.left - place.desk.left < 700;
    const farDown = place.top - place.desk.top < 600;
    await scrollDesk(page, { left: farRight ? 10_000 : 0, top: farDown ? 10_000 : 0 });
    assert.ok(!inSight(await page.placeOf(title)), `${title} is out of sight`);

    await page.page.locator(`#forms button[data-form="${title}"]`).click();
    assert.ok(inSight(await page.placeOf(title)), `${title} is in sight`);
    assert.equal((await page.titleBarOf(title)).onTop, title, `${title} is in front`);
    assert.equal(await page.keysGoTo(), title, `${title} has the keys`);
  }
  await page.close();
});
