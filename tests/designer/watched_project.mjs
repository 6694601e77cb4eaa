// A form project under `olva desk --watch`, as a designer works on it: the module's code is
// edited and saved, the desk builds the project and reopens the form, and the new code runs;
// a module copied over in place while clicks arrive leaves the desk running. Run by
// WatchedProject.cmake against an installed olva (OLVA_HOME, OLVA_BIN) and a project made
// there with `olva new` and built once (PROJECT, FORM_SOURCE).

import assert from 'node:assert/strict';
import { copyFileSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { DeskPage, formPlaces, launchBrowser, startDesk } from '../browser/desk.mjs';

const project = process.env.PROJECT;
const source = process.env.FORM_SOURCE;
const module = join(project, 'build', 'forms', 'tabs_form.so');
const title = 'Tabs form';
const places = formPlaces('ovx_Base');  // the project's form is the template's, under its own title
const original = readFileSync(source, 'utf8');
const operate = 'void ovxOperate(olva::OvxRecord& /*ovxData*/) override {}';
assert.ok(original.includes(operate), `${source} has the template's ovxOperate`);

// The module's answer to a click, saved as an editor saves.
function answerWith(message) {
  writeFileSync(source, original.replace(operate,
    `void ovxOperate(olva::OvxRecord& /*ovxData*/) override { hostServices.message("${message}"); }`));
}

let desk;
let browser;
let page;

before(async () => {
  desk = await startDesk({ options: ['--watch', '--forms', join(project, 'build', 'forms')], forms: [title] });
  browser = await launchBrowser();
  page = await DeskPage.open(browser, desk);
  await page.waitForWindow(title);
  await page.settle(title);
});

after(async () => {
  writeFileSync(source, original);
  await browser?.close();
  assert.equal(await desk?.stop(), 0, desk?.errors());
});

const windowOf = () => page.page.evaluate((name) => {
  const element = document.querySelector(`section.window[data-title="${name}"]`);
  return element && { window: element.dataset.window, build: element.dataset.build };
}, title);

async function waitForNewBuild(old) {
  await page.waitUntil(([name, build]) => {
    const element = document.querySelector(`section.window[data-title="${name}"]`);
    return element && element.dataset.build && element.dataset.build !== build;
  }, [title, old], { timeout: 120_000 });
  await page.waitForWindow(title);
  await page.settle(title);
  return windowOf();
}

// Clicks one top tab after the other, so that every click operates an item.
let nextTab = 2;
async function clickATab() {
  await page.click(title, places.centre(`#ovx501_0${nextTab}`));
  nextTab = nextTab === 2 ? 3 : 2;
}

let firstBuild;
test('a saved edit of the module is built and the new code runs', async () => {
  const opened = await windowOf();
  assert.match(opened.build ?? '', /^tabs_form\.so [0-9a-f]{12}$/, 'the page says which build the form runs');
  await clickATab();
  assert.equal(await page.page.evaluate(() => window.olvaDesk.status()), '', 'the template answers nothing');

  answerWith('build one');
  const rebuilt = await waitForNewBuild(opened.build);
  await clickATab();
  assert.equal(await page.page.evaluate(() => window.olvaDesk.status()), 'build one');
  assert.match(await page.page.evaluate(() => window.olvaDesk.notice()), /^Tabs form now runs tabs_form\.so [0-9a-f]{12}$/);
  firstBuild = { label: rebuilt.build, file: `${module}.one` };
  copyFileSync(module, firstBuild.file);

  answerWith('build two');
  await waitForNewBuild(rebuilt.build);
  await clickATab();
  assert.equal(await page.page.evaluate(() => window.olvaDesk.status()), 'build two', 'the message changed');
});

test('a module copied over in place while clicks arrive leaves the desk running', async () => {
  const before = await windowOf();
  const secondBuild = `${module}.two`;
  copyFileSync(module, secondBuild);
  // Written into the same file, as cp and install steps write: the running code must not be
  // touched. The last copy is the first build.
  const clicks = (async () => { for (let count = 0; count < 12; count += 1) await clickATab(); })();
  for (let count = 0; count < 6; count += 1) {
    copyFileSync(secondBuild, module);
    await new Promise((resolve) => { setTimeout(resolve, 20); });
    copyFileSync(firstBuild.file, module);
    await new Promise((resolve) => { setTimeout(resolve, 20); });
  }
  await clicks;
  const now = await waitForNewBuild(before.build);
  assert.equal(now.build, firstBuild.label, 'the build copied in is the one that runs');
  await clickATab();
  assert.equal(await page.page.evaluate(() => window.olvaDesk.status()), 'build one');
});
