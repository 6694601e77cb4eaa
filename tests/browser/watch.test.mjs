// olva desk --watch: a form whose description changes on disk is reopened in the page as it
// now is, without reloading the page; a description the loader refuses is reported in the page
// and the form open stays usable.

import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, renameSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { DeskPage, formPlaces, launchBrowser, startDesk } from './desk.mjs';

// A form of one's own: the template's description under another title, in a folder of forms
// given with --forms, using the template's module.
const template = formPlaces('ovx_Base');
const title = 'Watched';
const folder = mkdtempSync(join(tmpdir(), 'olva-watch-test-'));
const installedForms = join(process.env.OLVA_HOME, 'share', 'olva', 'forms');
const original = readFileSync(join(installedForms, 'ovx_Base.json'), 'utf8').replace('"title": "ovx_Base"', `"title": "${title}"`);
const description = join(folder, 'watched.json');
cpSync(join(installedForms, 'pictures'), join(folder, 'pictures'), { recursive: true });

// Written as an editor saves: a new file put in the place of the old one.
function save(text) {
  writeFileSync(`${description}.saving`, text);
  renameSync(`${description}.saving`, description);
}

let desk;
let browser;
let page;

before(async () => {
  save(original);
  desk = await startDesk({ options: ['--watch', '--forms', folder], forms: [title] });
  browser = await launchBrowser();
  page = await DeskPage.open(browser, desk);
  await page.waitForWindow(title);
  await page.settle(title);
  // Gone if the page were loaded again.
  await page.page.evaluate(() => { window.stillTheSamePage = true; });
});

after(async () => {
  await browser?.close();
  assert.equal(await desk?.stop(), 0, desk?.errors());
});

const firstTopTab = template.rect('#ovx501_01');
const windowOnPage = () => page.page.evaluate((name) => {
  const element = document.querySelector(`section.window[data-title="${name}"]`);
  return element && { window: element.dataset.window, left: element.style.left, top: element.style.top };
}, title);

test('a description changed on disk is shown in the page without a reload, in the same place', async () => {
  const before = { window: await windowOnPage(), label: await page.pixels(title, firstTopTab) };
  save(original.replace('"text": "1 Tab #1"', '"text": "1 Changed"'));

  await page.waitUntil(([name, handle]) => {
    const element = document.querySelector(`section.window[data-title="${name}"]`);
    return element && element.dataset.window !== handle;
  }, [title, before.window.window]);
  await page.waitForWindow(title);
  await page.settle(title);

  const reopened = await windowOnPage();
  assert.notEqual(reopened.window, before.window.window, 'the form was closed and opened again');
  assert.deepEqual([reopened.left, reopened.top], [before.window.left, before.window.top], 'in the same place');
  assert.notEqual(await page.pixels(title, firstTopTab), before.label, 'the new label shows');
  assert.equal(await page.page.evaluate(() => window.stillTheSamePage), true, 'the page was not loaded again');
  assert.equal(await page.page.evaluate(() => window.olvaDesk.notice()), '');
});

test('a broken description is reported in the page and the form open stays usable', async () => {
  const handle = (await windowOnPage()).window;
  save(original.replace('{"class": "Box", "name": "#btnBox_01"', '{"class": "Blob", "name": "#btnBox_01"'));

  const notice = await page.waitUntil(() => window.olvaDesk.notice());
  assert.match(notice, /^Watched not reopened, its new description is refused: .*watched\.json: .*unknown class "Blob"/);
  assert.equal((await windowOnPage()).window, handle, 'the form open is the one from before');

  // The form still answers: its second top tab turns on.
  const secondTopTab = template.rect('#ovx501_02');
  const off = await page.pixels(title, secondTopTab);
  await page.click(title, template.centre('#ovx501_02'));
  assert.notEqual(await page.pixels(title, secondTopTab), off, 'the second top tab turned on');

  // Mended, the description is shown again, and the notice goes.
  save(original);
  await page.waitUntil(([name, old]) => {
    const element = document.querySelector(`section.window[data-title="${name}"]`);
    return element && element.dataset.window !== old;
  }, [title, handle]);
  await page.waitUntil(() => window.olvaDesk.notice() === '');
});
