// The accessible mirror kept by patches: a page that follows a session of clicks and keys
// receives the form's accessible objects as patches of what changed, and ends with exactly the
// mirror that a page opened afterwards builds from the whole description.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { DeskPage, formPlaces, freshDataDirectory, launchBrowser, startDesk } from './desk.mjs';

const template = formPlaces('ovx_Base');
const notebook = formPlaces('sample_2');
const forms = [template.title, notebook.title];
let desk;
let browser;

before(async () => {
  desk = await startDesk({ directory: await freshDataDirectory(), forms });
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  assert.equal(await desk?.stop(), 0, desk?.errors());
});

// Before the page's own script runs: counts the access events that come as patches, and gives
// the page the reader of its mirrors below.
function instrument() {
  window.readMirrors = mirrors;
  window.accessPatches = 0;
  const listen = EventSource.prototype.addEventListener;
  EventSource.prototype.addEventListener = function (type, listener, options) {
    if (type !== 'access') return listen.call(this, type, listener, options);
    return listen.call(this, type, (event) => {
      if (JSON.parse(event.data).patch) window.accessPatches += 1;
      listener(event);
    }, options);
  };
}

async function openPage() {
  const context = await browser.newContext({ viewport: { width: 1600, height: 1000 } });
  await context.addInitScript(`${mirrors.toString()}\n(${instrument.toString()})();`);
  const page = await context.newPage();
  await page.goto(desk.address);
  const opened = new DeskPage(page);
  await opened.waitUntil(() => window.olvaDesk !== undefined);
  for (const title of forms) {
    await opened.waitForWindow(title);
    await opened.waitUntil((name) =>
      document.querySelector(`section.window[data-title="${name}"] .mirror [data-object]`), title);
    await opened.settle(title);
  }
  return opened;
}

// The mirror of each window as a screen reader meets it: every element with what it says and
// where it is, nested as on the page; references between elements by the objects they stand for,
// since element ids are the page's own.
function mirrors(titles) {
  const objectOf = (id) => (id ? document.getElementById(id)?.dataset.object ?? `missing ${id}` : null);
  const read = (element) => ({
    tag: element.tagName,
    object: element.dataset.object,
    role: element.getAttribute('role'),
    label: element.getAttribute('aria-label'),
    selected: element.getAttribute('aria-selected'),
    orientation: element.getAttribute('aria-orientation'),
    shortcuts: element.getAttribute('aria-keyshortcuts'),
    description: element.getAttribute('aria-description'),
    labelledBy: objectOf(element.getAttribute('aria-labelledby')),
    controls: objectOf(element.getAttribute('aria-controls')),
    pointerOnly: element.dataset.pointerOnly,
    spaceClicks: element.dataset.spaceClicks,
    place: [element.style.left, element.style.top, element.style.width, element.style.height],
    value: element.value ?? null,
    selection: 'selectionStart' in element ? [element.selectionStart, element.selectionEnd, element.selectionDirection] : null,
    text: element.tagName === 'DIV' && element.dataset.role === 'text' ? element.textContent : null,
    current: element.querySelector(':scope > [aria-current]')?.textContent ?? null,
    children: [...element.children].map(read),
  });
  return titles.map((title) => {
    const layer = document.querySelector(`section.window[data-title="${title}"] .mirror`);
    return { title, elements: [...layer.children].map(read) };
  });
}

test('a mirror kept by patches through a session is the mirror built from the whole', async () => {
  const following = await openPage();
  const click = (form, name) => following.click(form.title, form.centre(name));
  await click(template, '#ovx501_03');
  await click(template, '#ovx502_02');
  await following.press(template.title, 'ArrowRight');
  await following.press(template.title, 'Tab');
  await click(template, '#ovx501_01');
  await click(notebook, '#ovx501_02');
  await click(notebook, '#ovx502_04');
  await click(notebook, '#notes');
  await following.page.keyboard.type('more words');
  // A letter taken back: the note's value comes as the splice of the one before, as typing does.
  await following.press(notebook.title, 'Backspace');
  await following.settle(notebook.title);
  await click(notebook, '#ovx501_03');
  await click(notebook, '#ovx501_02');
  // The field's cursor moved, then a selection made backwards: patches of the textbox alone.
  await click(notebook, '#notes');
  await following.press(notebook.title, 'Shift+ArrowLeft');
  await following.press(notebook.title, 'Shift+ArrowLeft');
  for (const title of forms) await following.settle(title);
  const patches = await following.page.evaluate(() => window.accessPatches);
  assert.ok(patches >= 8, `the session's changes came as patches (${patches})`);

  const fresh = await openPage();
  assert.equal(await fresh.page.evaluate(() => window.accessPatches), 0, 'a new page is sent the whole');
  const expected = await fresh.page.evaluate((titles) => window.readMirrors(titles), forms);
  assert.ok(expected.every((window) => window.elements.length > 0));
  const read = (titles) => window.readMirrors(titles);
  const kept = await following.waitUntil(([titles, wanted]) => {
    const seen = window.readMirrors(titles);
    return JSON.stringify(seen) === wanted ? seen : null;
  }, [forms, JSON.stringify(expected)], { timeout: 5_000 }).catch(() => following.page.evaluate(read, forms));
  assert.deepEqual(kept, expected);
});
