// The keyboard between the windows: the page starts on the form list, F6 goes from the list to
// the window and back, Ctrl+F6 and Ctrl+Shift+F6 go round every window and the list, Ctrl+F4
// closes the active window and leaves the one below it active. Keys the forms use stay theirs,
// and only the active window draws the host's focus.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { DeskPage, formPlaces, launchBrowser, startDesk } from './desk.mjs';

const allForms = ['ovx_Base', 'Demo #1', 'Demo #2', 'Demo #3', 'Demo #4'];
let browser;

before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

// A desk of its own with the template open and a page on it; more forms opened from the list.
// The desk stops with the test, whatever its end.
async function deskWith(t, forms) {
  const desk = await startDesk();
  t.after(desk.stop);
  const page = await DeskPage.open(browser, desk);
  await page.waitForWindow('ovx_Base');
  await page.settle('ovx_Base');
  for (const title of forms.filter((form) => form !== 'ovx_Base')) await page.openForm(title);
  return {
    page,
    async end() {
      await page.close();
      assert.equal(await desk.stop(), 0, desk.errors());
    },
  };
}

async function focusedListButton(page) {
  return page.page.evaluate(() => document.activeElement?.dataset?.form ?? null);
}

test('the page starts on the form list with a visible focus ring; F6 goes to the window and back', async (t) => {
  const { page, end } = await deskWith(t, []);
  assert.equal(await page.keysGoTo(), 'list');
  assert.equal(await page.active(), null, 'no window is active while the list has the keys');
  const ring = await page.page.evaluate(() => getComputedStyle(document.activeElement).outlineStyle);
  assert.notEqual(ring, 'none', 'the focused list button shows its focus');

  await page.press('ovx_Base', 'F6');
  assert.equal(await page.keysGoTo(), 'ovx_Base');
  assert.equal(await page.active(), 'ovx_Base');
  await page.press('ovx_Base', 'F6');
  assert.equal(await page.keysGoTo(), 'list');
  assert.equal(await focusedListButton(page), 'ovx_Base', 'back on the button of the form it came from');
  await page.press('ovx_Base', 'Shift+F6');
  assert.equal(await page.keysGoTo(), 'ovx_Base', 'Shift+F6 goes the same way');
  await end();
});

test('Tab, the arrows, Enter and Esc in a window stay with its form; F6 still leaves it', async (t) => {
  const { page, end } = await deskWith(t, []);
  const template = formPlaces('ovx_Base');
  await page.click('ovx_Base', template.centre('#ovx501_01'));
  for (const key of ['Tab', 'Tab', 'Shift+Tab', 'ArrowRight', 'Escape', 'Enter', 'Tab']) {
    const before = await page.frame('ovx_Base');
    await page.press('ovx_Base', key);
    assert.equal(await page.keysGoTo(), 'ovx_Base', `${key} stays in the window`);
    if (key !== 'Escape') assert.ok(await page.frame('ovx_Base') > before, `${key} reached the form`);
  }
  await page.press('ovx_Base', 'F6');
  assert.equal(await page.keysGoTo(), 'list');
  // Tab off the end of the list goes on to the window.
  await page.press('ovx_Base', 'End');
  await page.press('ovx_Base', 'Tab');
  assert.equal(await page.keysGoTo(), 'ovx_Base');
  await end();
});

test('Ctrl+F6 goes to every window in turn and to the list, Ctrl+Shift+F6 the other way', async (t) => {
  const { page, end } = await deskWith(t, allForms);
  await page.press('Demo #4', 'F6');
  assert.equal(await page.keysGoTo(), 'list');

  const forwards = [...allForms, 'list'];
  for (const stop of forwards) {
    await page.page.keyboard.press('Control+F6');
    assert.equal(await page.keysGoTo(), stop, 'Ctrl+F6');
    if (stop === 'list') continue;
    assert.equal(await page.active(), stop);
    assert.equal((await page.titleBarOf(stop)).onTop, stop, `${stop} came to the front`);
  }
  const backwards = [...allForms].reverse();
  for (const stop of [...backwards, 'list']) {
    await page.page.keyboard.press('Control+Shift+F6');
    assert.equal(await page.keysGoTo(), stop, 'Ctrl+Shift+F6');
  }
  await end();
});

test('Ctrl+F4 closes the active window and the one below becomes active', async (t) => {
  const { page, end } = await deskWith(t, ['ovx_Base', 'Demo #3', 'Demo #4']);
  assert.equal(await page.active(), 'Demo #4');
  await page.page.keyboard.press('Control+F4');
  await page.waitForNoWindow('Demo #4');
  assert.equal(await page.active(), 'Demo #3', 'the window below');
  assert.equal(await page.keysGoTo(), 'Demo #3');

  // Chosen from the list, the template comes to the front; closed, Demo #3 is active again.
  await page.page.keyboard.press('F6');
  await page.page.keyboard.press('Home');
  await page.page.keyboard.press('Enter');
  assert.equal(await page.active(), 'ovx_Base');
  await page.page.keyboard.press('Control+F4');
  await page.waitForNoWindow('ovx_Base');
  assert.equal(await page.active(), 'Demo #3');

  await page.page.keyboard.press('Control+F4');
  await page.waitForNoWindow('Demo #3');
  assert.equal(await page.keysGoTo(), 'list', 'the last window gone, the keys are on the list');
  await end();
});

test('only the active window draws the focus and the selection of its form', async (t) => {
  const { page, end } = await deskWith(t, ['ovx_Base', 'Demo #1']);
  const chooser = formPlaces('sample_1');
  const list = chooser.rect('#fileList');
  await page.click('Demo #1', chooser.centre('fileRow'));
  const active = await page.pixels('Demo #1', list);

  await page.page.keyboard.press('Control+Shift+F6');  // to the template
  assert.equal(await page.active(), 'ovx_Base');
  await page.settle('Demo #1');
  const inactive = await page.pixels('Demo #1', list);
  assert.notEqual(inactive, active, 'the current row of an inactive window is not on the selection colour');

  await page.page.keyboard.press('Control+F6');
  assert.equal(await page.active(), 'Demo #1');
  await page.settle('Demo #1');
  assert.equal(await page.pixels('Demo #1', list), active, 'active again, the row is as it was');
  await end();
});
