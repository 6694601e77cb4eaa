// Recording on the desk: a person's session recorded through the page's record button, and
// one recorded from the start with --record, each replayed by `olva play` to exactly the
// transcript the desk wrote beside it. A recording never holds the token.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { DeskPage, formPlaces, freshDataDirectory, launchBrowser, startDesk } from './desk.mjs';

const template = formPlaces('ovx_Base');
const chooser = formPlaces('sample_1');
const notebook = formPlaces('sample_2');
const clock = formPlaces('sample_3');
let browser;

before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

function replayed(script) {
  return execFileSync(process.env.OLVA_BIN ?? join(process.env.OLVA_HOME, 'bin', 'olva'), ['play', script],
    { encoding: 'utf8' });
}

async function recordingFile(page) { return page.page.evaluate(() => window.olvaDesk.recording()); }

test('a session recorded through the page replays to the transcript the desk wrote', async () => {
  const desk = await startDesk({ forms: [template.title] });
  const page = await DeskPage.open(browser, desk);
  try {
    await page.waitForWindow(template.title);
    await page.settle(template.title);
    // The person works in the template before recording.
    await page.click(template.title, template.centre('#ovx501_02'));
    await page.page.locator('#record').click();
    const file = await page.waitUntil(() => window.olvaDesk.recording());
    assert.ok(file.startsWith(join(desk.directory, 'recordings')), `${file} is in the data directory`);
    assert.equal(await page.page.locator('#recording').textContent(), `Recording into ${file.split('/').pop()}`);
    assert.equal(await page.page.locator('#recording').getAttribute('title'), file);
    assert.equal(await page.page.locator('#record').getAttribute('aria-pressed'), 'true');
    // The forms open again for the recording: its replay starts from forms just opened. The
    // click left the keys with the window.
    await page.waitForWindow(template.title);
    await page.settle(template.title);
    assert.equal(await page.page.evaluate(() => window.olvaDesk.keysGoTo()), template.title);

    // Tabs of the template, and keys.
    await page.click(template.title, template.centre('#ovx501_03'));
    await page.click(template.title, template.centre('#ovx502_04'));
    await page.press(template.title, 'Tab');
    await page.press(template.title, 'ArrowRight');

    // A note typed in the notebook, and one of its tabs.
    await page.openForm(notebook.title);
    await page.click(notebook.title, notebook.centre('#ovx502_03'));
    await page.click(notebook.title, notebook.centre('#notes'));
    await page.page.keyboard.type('Milk and eggs');
    await page.settle(notebook.title);
    // A word chosen by a double click, and the note turned by the wheel.
    const notes = await page.screenPoint(notebook.title, notebook.centre('#notes'));
    await page.page.mouse.dblclick(notes.x, notes.y);
    await page.page.mouse.wheel(0, 100);
    await page.settle(notebook.title);
    await page.click(notebook.title, notebook.centre('#ovx501_02'));

    // The file chooser's help, answered by the person.
    await page.openForm(chooser.title);
    await page.click(chooser.title, chooser.centre('#ovx004'));
    await page.waitUntil(() => window.olvaDesk.dialog() !== null);
    await page.page.locator('#dialog-ok').click();
    await page.waitUntil(() => window.olvaDesk.dialog() === null);

    // A few seconds of the clock.
    await page.openForm(clock.title);
    await new Promise((resolve) => setTimeout(resolve, 3000));
    await page.click(clock.title, clock.centre('nextMonth'));

    // Stopped by its key, from the window the person works in.
    await page.page.keyboard.press('F9');
    await page.waitUntil(() => window.olvaDesk.recording() === null);
    assert.equal(await page.page.locator('#recording').textContent(), '');
    assert.equal(await page.page.locator('#record').getAttribute('aria-pressed'), 'false');

    const script = readFileSync(file, 'utf8');
    const transcript = readFileSync(`${file}.transcript`, 'utf8');
    assert.ok(!script.includes(desk.token) && !transcript.includes(desk.token), 'no token in the recording');
    assert.match(script, /^#! now \d{4}-\d\d-\d\dT\d\d:\d\d:\d\d$/m);
    assert.match(script, /^#! data demo$/m);
    for (const line of ['open ovx_Base', 'click #ovx501_03', 'key Tab', 'key Right', 'open Demo #2',
      'type Milk and eggs', 'dblclick @\\d+,\\d+', 'wheel @\\d+,\\d+ 1', 'open Demo #1', 'click #ovx004', 'open Demo #3']) {
      assert.match(script, new RegExp(`^${line}$`, 'm'), `the script says ${line}`);
    }
    assert.match(transcript, /^info Help \| Not available$/m);
    assert.equal(replayed(file), transcript);
    assert.equal(replayed(file), transcript, 'the second replay');
  } finally {
    await page.close();
    assert.equal(await desk.stop(), 0, desk.errors());
  }
});

test('olva desk --record FILE records from the start, and its transcript is written as the desk stops', async () => {
  const folder = await freshDataDirectory();
  const file = join(folder, '..', 'session.play');
  const desk = await startDesk({ forms: [template.title], options: ['--record', file] });
  const page = await DeskPage.open(browser, desk);
  try {
    await page.waitForWindow(template.title);
    assert.equal(await recordingFile(page), file);
    await page.click(template.title, template.centre('#ovx501_02'));
    await page.click(template.title, template.centre('#ovx002'));
    await page.click(template.title, template.centre('#ovx502_05'), { button: 'right' });
  } finally {
    await page.close();
    assert.equal(await desk.stop(), 0, desk.errors());
  }
  assert.ok(existsSync(`${file}.transcript`));
  const script = readFileSync(file, 'utf8');
  assert.match(script, /^open ovx_Base\n(wait \d+\n)?click #ovx501_02\n/m);
  assert.match(script, /^rclick #ovx502_05$/m);
  assert.equal(replayed(file), readFileSync(`${file}.transcript`, 'utf8'));
});

test('the record button is a toggle that keeps its name, and the keys alone reach and use it', async () => {
  const desk = await startDesk({ forms: [template.title] });
  const page = await DeskPage.open(browser, desk);
  const focused = () => page.page.evaluate(() => document.activeElement.id || document.activeElement.tagName);
  const button = page.page.getByRole('button', { name: 'Record', exact: true });
  try {
    await page.waitForWindow(template.title);
    await page.settle(template.title);
    assert.equal(await button.getAttribute('aria-pressed'), 'false');
    assert.equal(await button.getAttribute('aria-keyshortcuts'), 'F9');

    // The page starts on the form list; the button is the stop before it.
    await page.page.keyboard.press('Shift+Tab');
    assert.equal(await focused(), 'record');
    await page.page.keyboard.press('Enter');
    await page.waitUntil(() => window.olvaDesk.recording());
    await page.waitForWindow(template.title);
    await page.settle(template.title);
    // The form opened again for the recording, and the keys stayed on the button.
    assert.equal(await focused(), 'record', 'the keys stay where the person left them');
    assert.equal(await button.getAttribute('aria-pressed'), 'true', 'the same name, pressed');
    assert.equal(await page.page.evaluate(() => window.olvaDesk.active()), template.title);

    await page.page.keyboard.press('Space');
    await page.waitUntil(() => window.olvaDesk.recording() === null);
    assert.equal(await button.getAttribute('aria-pressed'), 'false');
    await page.page.keyboard.press('Tab');
    assert.equal(await page.page.evaluate(() => document.activeElement.dataset.form), template.title,
      'Tab goes on from the button to the form list');

    // F9 in the window records and leaves the keys with the window.
    await page.page.keyboard.press('F6');
    await page.page.keyboard.press('F9');
    const file = await page.waitUntil(() => window.olvaDesk.recording());
    await page.waitForWindow(template.title);
    await page.settle(template.title);
    assert.equal(await page.page.evaluate(() => window.olvaDesk.keysGoTo()), template.title);
    await page.press(template.title, 'Tab');
    await page.page.keyboard.press('F9');
    await page.waitUntil(() => window.olvaDesk.recording() === null);
    assert.match(readFileSync(file, 'utf8'), /^open ovx_Base\n(wait \d+\n)?key Tab\n/m, 'the Tab went to the form');
  } finally {
    await page.close();
    assert.equal(await desk.stop(), 0, desk.errors());
  }
});
