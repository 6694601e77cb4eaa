// The forms as a screen reader and a person on the keyboard meet them: the accessibility
// tree the browser builds of the page (read through the DevTools protocol) holds every item
// of the five forms with its role, name and state; the focus follows the form's own keys;
// an axe-core audit finds no WCAG 2.1 A or AA fault; and every control is reached and
// operated with the keyboard alone.

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { after, before, test } from 'node:test';

import { DeskPage, launchBrowser, startDesk } from './desk.mjs';

const forms = ['ovx_Base', 'Demo #1', 'Demo #2', 'Demo #3', 'Demo #4'];
const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
let desk;
let browser;
let page;

before(async () => {
  desk = await startDesk({ forms });
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  assert.equal(await desk?.stop(), 0, desk?.errors());
});

async function freshPage(options) {
  await page?.close();
  page = await DeskPage.open(browser, desk, Object.assign({ viewport: { width: 1800, height: 1100 } }, options));
  for (const title of forms) await page.waitForWindow(title);
  await page.waitUntil((titles) => titles.every((title) =>
    document.querySelector(`section.window[data-title="${title}"] .mirror [data-object]`)), forms);
  for (const title of forms) await page.settle(title);
  return page;
}

// The accessibility tree of the page, each node with its role, name, value, properties and
// the title of the window it is in.
async function accessibilityTree() {
  const session = await page.page.context().newCDPSession(page.page);
  const { nodes } = await session.send('Accessibility.getFullAXTree');
  await session.detach();
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  const read = (node) => ({
    role: node.role?.value,
    name: node.name?.value ?? '',
    value: node.value?.value,
    properties: Object.fromEntries((node.properties ?? []).map((property) => [property.name, property.value.value])),
  });
  const windowOf = (node) => {
    for (let at = node; at; at = byId.get(at.parentId)) {
      if (at.role?.value === 'region') return at.name?.value;
    }
    return null;
  };
  return nodes.filter((node) => !node.ignored).map((node) => Object.assign(read(node), { window: windowOf(node) }));
}

async function nodesOf(title) {
  return (await accessibilityTree()).filter((node) => node.window === title);
}

function find(nodes, role, name) {
  const found = nodes.find((node) => node.role === role && node.name === name);
  assert.ok(found, `a ${role} named "${name}" in ${JSON.stringify(nodes.map((node) => `${node.role} ${node.name}`))}`);
  return found;
}

// What the page's focus is on, as the accessibility tree says.
async function focusedNode() {
  return (await accessibilityTree()).find((node) => node.properties.focused && node.role !== 'RootWebArea');
}

async function press(title, key) {
  await page.page.keyboard.press(key);
  await page.settle(title);
}

// Gives the window the keys from the form list, with F6 and Ctrl+F6 alone.
async function keysTo(title) {
  for (let step = 0; step < forms.length + 2 && await page.keysGoTo() !== title; ++step) {
    await page.page.keyboard.press('Control+F6');
  }
  assert.equal(await page.keysGoTo(), title);
}

const expected = {
  ovx_Base: [
    ['tab', '1 Tab #1', { selected: true }], ['tab', '2 Tab #2', { selected: false }],
    ['tab', '3 Tab #3', { selected: false }], ['tab', '4 Tab #4', { selected: false }],
    ['tab', 'sideTab #1', { selected: true }], ['tab', 'sideTab #2', { selected: false }],
    ['tab', 'sideTab #3', { selected: false }],
    ['tabpanel', '1 Tab #1', {}],
    ['button', 'Ok', {}], ['button', 'Cancel', {}], ['button', 'Open', {}], ['button', 'Help', {}],
  ],
  'Demo #1': [
    ['listbox', 'Files', {}],
    ['option', 'CUSTOMER.FSL', { selected: true }], ['option', 'INVOICE.FSL', { selected: false }],
    ['option', 'ORDERS.FSL', { selected: false }],
    ['tab', 'Forms', { selected: true }], ['tab', 'Libraries', { selected: false }], ['tab', 'Tables', { selected: false }],
    ['button', 'Ok', {}], ['button', 'Cancel', {}], ['button', 'Help', {}],
  ],
  'Demo #2': [
    ['textbox', 'Note', { multiline: true }],
    ['tab', '1 Push Btns', { selected: true }], ['tab', '2 Tabs', { selected: false }], ['tab', '3 Misc', { selected: false }],
    ['tab', 'Colours', { selected: true }], ['tab', 'Values', { selected: false }], ['tab', 'Uses', { selected: false }],
    ['tabpanel', '1 Push Btns', {}],
  ],
  'Demo #3': [
    ['button', 'previous month', {}], ['button', 'next month', {}],
    ['textbox', 'action:', { multiline: false }], ['textbox', 'dec', { multiline: false }], ['textbox', 'hex', { multiline: false }],
    ['button', 'dec to hex', {}], ['button', 'hex to dec', {}], ['button', 'Send values to library', {}],
  ],
  'Demo #4': [
    ['textbox', 'dec', {}], ['textbox', 'hex', {}], ['button', 'Get values from library', {}],
    ['button', 'camera', {}], ['button', 'previous month', {}], ['button', 'next month', {}],
  ],
};

test('every item of the five forms is in the accessibility tree with its role, name and state', async () => {
  await freshPage();
  for (const title of forms) {
    const nodes = await nodesOf(title);
    for (const [role, name, state] of expected[title]) {
      const node = find(nodes, role, name);
      for (const [property, value] of Object.entries(state)) {
        assert.equal(node.properties[property] ?? false, value, `${title}: ${role} "${name}" ${property}`);
      }
    }
    // Nothing a person can use goes without a name.
    for (const node of nodes.filter((candidate) => candidate.properties.focusable)) {
      assert.notEqual(node.name, '', `${title}: a ${node.role} without a name`);
    }
  }
  // The calendars are text to read: the month and the days.
  for (const title of ['Demo #3', 'Demo #4']) {
    const texts = (await nodesOf(title)).filter((node) => node.role === 'StaticText').map((node) => node.name);
    assert.ok(texts.some((text) => /Mo Tu We Th Fr Sa Su/.test(text) && /\b\d{4}\b/.test(text)), `${title}: ${texts}`);
  }
});

// What a screen reader would read as noise: plumbing, blank tabs, names read twice.
test('the tree of the five forms has named tab lists, no plumbing text box, no blank tabs, no names read twice, a clock with its time and today marked', async () => {
  await freshPage();
  const fields = { ovx_Base: [], 'Demo #1': [], 'Demo #2': ['Note'], 'Demo #3': ['action:', 'dec', 'hex'], 'Demo #4': ['dec', 'hex'] };
  const tabLists = {
    ovx_Base: ['ovx_Base top tabs', 'ovx_Base side tabs'], 'Demo #1': ['Demo #1 side tabs'],
    'Demo #2': ['Demo #2 top tabs', 'Demo #2 side tabs'], 'Demo #3': [], 'Demo #4': [],
  };
  for (const title of forms) {
    const nodes = await nodesOf(title);
    const named = (role) => nodes.filter((node) => node.role === role).map((node) => node.name);
    assert.deepEqual(named('tablist').sort(), tabLists[title].slice().sort(), `${title}: tab lists`);
    assert.deepEqual(named('textbox').sort(), fields[title].slice().sort(), `${title}: the text boxes are the fields`);
    for (const name of named('tab')) assert.doesNotMatch(name, /^(tab \d+)?$/, `${title}: a blank tab`);
    const controls = new Set([...named('button'), ...named('tab')].map((name) => name.toLowerCase()));
    for (const text of named('StaticText')) {
      assert.ok(!controls.has(text.replace(/\s+/g, ' ').trim().toLowerCase()), `${title}: "${text}" is read twice`);
    }
  }
  // A window given the keys while its form's focus is on nothing the copy shows holds them
  // itself: the hidden text sink takes no focus of its own.
  for (const title of forms) {
    await keysTo(title);
    const holder = await page.page.evaluate(() => ({
      sink: document.activeElement.classList.contains('sink'),
      role: document.activeElement.getAttribute('role') ?? document.activeElement.tagName.toLowerCase(),
    }));
    assert.equal(holder.sink, false, `${title}: the keys went to the sink`);
  }
  const clock = (await nodesOf('Demo #3')).find((node) => node.role === 'image');
  assert.match(clock.name, /^clock ([1-9]|1[0-2]):[0-5]\d$/);
  const today = String(new Date().getDate());
  for (const title of ['Demo #3', 'Demo #4']) {
    const marked = await page.page.evaluate((name) => [...document.querySelectorAll(
      `section.window[data-title="${name}"] .mirror [aria-current="date"]`)].map((element) => element.textContent.trim()), title);
    assert.deepEqual(marked, [today], `${title}: today is the current date`);
  }
});

test("a note's text is the value of its textbox", async () => {
  await freshPage();
  const note = find(await nodesOf('Demo #2'), 'textbox', 'Note');
  assert.match(String(note.value), /^Push buttons: Colours\nEvery look of a button is/);
});

test('a tab switch is seen as aria-selected moving, and the linked side tabs as the panel of the tab that is on', async () => {
  await freshPage();
  const title = 'ovx_Base';
  await keysTo(title);
  // From the first top tab, the arrow moves to the next and Space turns it on.
  for (let step = 0; step < 12 && (await focusedNode())?.name !== '1 Tab #1'; ++step) await press(title, 'Tab');
  assert.equal((await focusedNode()).name, '1 Tab #1');
  await press(title, 'ArrowRight');
  assert.equal((await focusedNode()).name, '2 Tab #2', 'the focus followed the arrow key');
  await press(title, ' ');
  const nodes = await nodesOf(title);
  assert.equal(find(nodes, 'tab', '2 Tab #2').properties.selected, true);
  assert.equal(find(nodes, 'tab', '1 Tab #1').properties.selected, false);
  find(nodes, 'tabpanel', '2 Tab #2');
  await press(title, 'ArrowLeft');
  await press(title, ' ');
  assert.equal(find(await nodesOf(title), 'tab', '1 Tab #1').properties.selected, true);
});

test('the focus follows Tab and Shift+Tab through the form, and the page focus is where the host draws it', async () => {
  await freshPage();
  const title = 'Demo #3';
  await keysTo(title);
  const seen = [];
  for (let step = 0; step < 6; ++step) {
    await press(title, 'Tab');
    seen.push((await focusedNode()).name);
  }
  // The form's own order: the fields, then its buttons.
  assert.deepEqual(seen.slice(0, 3), ['action:', 'dec', 'hex'], seen.join(', '));
  assert.ok(seen.includes('dec to hex') && seen.includes('hex to dec'), seen.join(', '));
  const last = seen[seen.length - 1];
  await press(title, 'Shift+Tab');
  assert.equal((await focusedNode()).name, seen[seen.length - 2], `Shift+Tab went back from ${last}`);
  assert.equal(await page.keysGoTo(), title);
});

test('an axe-core audit of the desk with all five forms open finds no WCAG 2.1 A or AA violation', async () => {
  await freshPage();
  await page.page.evaluate(axeSource);
  const results = await page.page.evaluate(() => window.axe.run(document, {
    runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] },
  }));
  const heading = await page.page.evaluate(() => window.axe.run(document, {
    runOnly: { type: 'rule', values: ['page-has-heading-one'] },
  }));
  assert.deepEqual(heading.violations.map((violation) => violation.id), []);
  const violations = results.violations.map((violation) =>
    `${violation.id}: ${violation.help} (${violation.nodes.map((node) => node.target.join(' ')).join('; ')})`);
  assert.deepEqual(violations, []);
  assert.ok(results.passes.length > 10, 'the audit ran its rules');
});

// The page's mirror of one window: the names of what the keyboard reaches with the form's
// Tab, and of what only F8 reaches.
async function reachable(title) {
  return page.page.evaluate((name) => {
    const layer = document.querySelector(`section.window[data-title="${name}"] .mirror`);
    const named = (selector) => [...layer.querySelectorAll(selector)].map((element) => element.getAttribute('aria-label'));
    return {
      tabStops: named('[tabindex="-1"][data-pointer-only="false"]:not([role="option"])'),
      pointerOnly: named('[data-pointer-only="true"]'),
    };
  }, title);
}

async function walkWithTab(title) {
  const reached = new Set();
  let same = 0;
  for (let step = 0; step < 40 && same < 3; ++step) {
    await press(title, 'Tab');
    const name = (await focusedNode())?.name ?? '';
    if (reached.has(name)) ++same;
    reached.add(name);
  }
  return reached;
}

async function calendarText(title) {
  return (await nodesOf(title)).filter((node) => node.role === 'StaticText' && /Mo Tu/.test(node.name))
    .map((node) => node.name).join('');
}

test('a walk with the keyboard alone reaches and operates every item, field and the calendar paging', async () => {
  await freshPage();
  // No pointer event reaches the page from here on.
  await page.page.evaluate(() => {
    window.pointerEventsSeen = 0;
    for (const type of ['pointerdown', 'pointerup', 'mousedown', 'click']) {
      document.addEventListener(type, (event) => { if (event.isTrusted && event.detail > 0) window.pointerEventsSeen += 1; }, true);
    }
  });

  for (const title of forms) {
    await keysTo(title);
    const { tabStops, pointerOnly } = await reachable(title);
    const reached = await walkWithTab(title);
    for (const name of tabStops) {
      // A table frame's rows are reached through the frame: its current row stands for it.
      if (name === 'Files') continue;
      assert.ok(reached.has(name), `${title}: Tab reaches ${name} (reached ${[...reached].join(', ')})`);
    }
    const reachedByF8 = [];
    for (let step = 0; step < pointerOnly.length; ++step) {
      await page.page.keyboard.press('F8');
      reachedByF8.push((await focusedNode()).name);
    }
    assert.deepEqual(reachedByF8, pointerOnly, `${title}: F8 reaches the controls only a click reaches`);
    await page.page.keyboard.press('Escape');
  }

  // The file list: its current row holds the focus, and the arrow keys move it.
  await keysTo('Demo #1');
  for (let step = 0; step < 20 && (await focusedNode())?.role !== 'option'; ++step) await press('Demo #1', 'Tab');
  const row = await focusedNode();
  assert.equal(row.role, 'option');
  assert.equal(row.properties.selected, true);
  await press('Demo #1', row.name === 'ORDERS.FSL' ? 'ArrowUp' : 'ArrowDown');
  const nextRow = await focusedNode();
  assert.equal(nextRow.role, 'option');
  assert.notEqual(nextRow.name, row.name);
  assert.equal(nextRow.properties.selected, true);
  assert.equal(find(await nodesOf('Demo #1'), 'option', row.name).properties.selected, false);

  // Tabs: Space turns the focused one on.
  await keysTo('Demo #1');
  for (let step = 0; step < 20 && (await focusedNode())?.name !== 'Libraries'; ++step) await press('Demo #1', 'Tab');
  await press('Demo #1', ' ');
  assert.equal(find(await nodesOf('Demo #1'), 'tab', 'Libraries').properties.selected, true);

  // Fields: typed text reaches the field the focus is on.
  await keysTo('Demo #3');
  for (let step = 0; step < 20 && (await focusedNode())?.name !== 'dec'; ++step) await press('Demo #3', 'Tab');
  await page.page.keyboard.type('255');
  await page.settle('Demo #3');
  assert.match(String(find(await nodesOf('Demo #3'), 'textbox', 'dec').value), /255/);
  // A push button: Space on it pushes it, as on the canvas.
  for (let step = 0; step < 20 && (await focusedNode())?.name !== 'dec to hex'; ++step) await press('Demo #3', 'Tab');
  await press('Demo #3', ' ');
  assert.match(String(find(await nodesOf('Demo #3'), 'textbox', 'hex').value), /FF/i);

  // The calendar pages on with F8 and Enter, and back again.
  for (const title of ['Demo #3', 'Demo #4']) {
    await keysTo(title);
    const shown = await calendarText(title);
    const { pointerOnly } = await reachable(title);
    for (let step = 0; step <= pointerOnly.indexOf('next month'); ++step) await page.page.keyboard.press('F8');
    assert.equal((await focusedNode()).name, 'next month');
    await press(title, 'Enter');
    const paged = await calendarText(title);
    assert.notEqual(paged, shown, `${title}: the calendar paged on`);
    await page.page.keyboard.press('Shift+F8');
    await page.page.keyboard.press('Shift+F8');
    for (let step = 0; step < 4 && (await focusedNode()).name !== 'previous month'; ++step) await page.page.keyboard.press('F8');
    assert.equal((await focusedNode()).name, 'previous month');
    await press(title, ' ');
    assert.equal(await calendarText(title), shown, `${title}: the calendar paged back`);
    await page.page.keyboard.press('Escape');
  }

  // Demo #4's camera: Enter clicks it, and the form answers as it does to a click.
  await keysTo('Demo #4');
  const framesBefore = await page.frame('Demo #4');
  for (let step = 0; step < 4 && (await focusedNode())?.name !== 'camera'; ++step) await page.page.keyboard.press('F8');
  assert.equal((await focusedNode()).name, 'camera');
  await press('Demo #4', 'Enter');
  assert.ok(await page.frame('Demo #4') > framesBefore, 'the camera answered');

  assert.equal(await page.page.evaluate(() => window.pointerEventsSeen), 0);
});

test('a press from the assistive side moves the host focus and operates the item as a click does', async () => {
  await freshPage();
  const title = 'ovx_Base';
  await keysTo(title);
  // What a screen reader does to "press" an element: a click with no pointer behind it.
  await page.page.evaluate(() => {
    const tab = [...document.querySelectorAll('section.window[data-title="ovx_Base"] .mirror [role="tab"]')]
      .find((element) => element.getAttribute('aria-label') === '3 Tab #3');
    tab.click();
  });
  await page.settle(title);
  const nodes = await nodesOf(title);
  assert.equal(find(nodes, 'tab', '3 Tab #3').properties.selected, true);
  assert.equal((await focusedNode()).name, '3 Tab #3');
  // Focusing a tab selects it, as a click on it does.
  await page.page.evaluate(() => {
    const tab = [...document.querySelectorAll('section.window[data-title="ovx_Base"] .mirror [role="tab"]')]
      .find((element) => element.getAttribute('aria-label') === '2 Tab #2');
    tab.focus();
  });
  await page.settle(title);
  await page.waitUntil(() => [...document.querySelectorAll('section.window[data-title="ovx_Base"] .mirror [role="tab"]')]
    .find((element) => element.getAttribute('aria-label') === '2 Tab #2').getAttribute('aria-selected') === 'true');
  assert.equal((await focusedNode()).name, '2 Tab #2');
  // Focusing a button moves the host's focus there, without operating it.
  await page.page.evaluate(() => {
    const button = [...document.querySelectorAll('section.window[data-title="ovx_Base"] .mirror [role="button"]')]
      .find((element) => element.getAttribute('aria-label') === 'Help');
    button.focus();
  });
  await page.settle(title);
  await page.waitUntil(() => document.activeElement.getAttribute('aria-label') === 'Help');
  assert.equal(await page.dialog(), null, 'focusing Help did not press it');
  // The host's focus is on Help now: its Shift+Tab goes on from there, to Open.
  await press(title, 'Shift+Tab');
  assert.equal((await focusedNode()).name, 'Open');
  // The information box is announced as an alert dialog.
  assert.equal(await page.page.evaluate(() => document.getElementById('dialog').getAttribute('role')), 'alertdialog');
});

test("the page's chrome follows a dark or high-contrast preference; forms stay as drawn and sharp at twice the pixels", async () => {
  const canvasPixels = async () => page.page.evaluate(() => {
    const canvas = document.querySelector('section.window[data-title="ovx_Base"] canvas');
    return { width: canvas.width, cssWidth: canvas.getBoundingClientRect().width };
  });
  await freshPage();
  const light = await page.page.evaluate(() => getComputedStyle(document.getElementById('forms')).backgroundColor);
  await page.page.emulateMedia({ colorScheme: 'dark' });
  const dark = await page.page.evaluate(() => getComputedStyle(document.getElementById('forms')).backgroundColor);
  assert.notEqual(dark, light, 'the form list turned dark');
  await page.page.emulateMedia({ colorScheme: 'light', forcedColors: 'active' });
  const adjust = await page.page.evaluate(() => getComputedStyle(document.querySelector('section.window canvas')).forcedColorAdjust);
  assert.equal(adjust, 'none', 'the forms are drawn as they are');
  const plain = await canvasPixels();
  assert.equal(plain.width, plain.cssWidth);

  // A screen at twice the pixels (a page zoomed to 200% is one): frames at scale 2.
  await freshPage({ deviceScaleFactor: 2 });
  await page.waitUntil(() => {
    const canvas = document.querySelector('section.window[data-title="ovx_Base"] canvas');
    return canvas.width === 2 * canvas.getBoundingClientRect().width;
  });
});
