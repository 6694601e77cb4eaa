// Text that comes as text rather than as keys, inserted (an input method, a program typing for
// the person) or dropped onto the window, reaches a one-line field on one line: its tabs and
// line breaks become spaces, where as keys they would move the focus on.

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { DeskPage, formPlaces, launchBrowser, startDesk } from './desk.mjs';

const converter = formPlaces('sample_3');
const title = converter.title;
// The middle of the edit part of the converter's decimal field, right of its label.
const decimalField = (() => {
  const field = converter.rect('#decValue');
  const description = JSON.parse(readFileSync(join(process.env.OLVA_HOME, 'share', 'olva', 'forms', 'sample_3.json'), 'utf8'));
  const [x, y, width, height] = description.objects.find((object) => object.name === '#decValue').editRect;
  return { x: field.x + x + width / 2, y: field.y + y + height / 2 };
})();
let desk;
let browser;
let page;

before(async () => {
  desk = await startDesk({ forms: [title] });
  browser = await launchBrowser();
  page = await DeskPage.open(browser, desk);
  await page.waitForWindow(title);
  await page.settle(title);
});

after(async () => {
  await browser?.close();
  assert.equal(await desk?.stop(), 0, desk?.errors());
});

// Drops text onto the window's sink as the browser hands a drop to the page.
async function drop(text) {
  await page.page.evaluate(([name, dropped]) => {
    const sink = document.querySelector(`section.window[data-title="${name}"] textarea.sink`);
    const data = new DataTransfer();
    data.setData('text/plain', dropped);
    sink.dispatchEvent(new InputEvent('beforeinput', {
      inputType: 'insertFromDrop', dataTransfer: data, bubbles: true, cancelable: true,
    }));
  }, [title, text]);
}

const arrivals = [
  { how: 'inserted', text: 'x\ty\nz', give: (text) => page.page.keyboard.insertText(text), field: 'x y z' },
  { how: 'inserted with a Windows line break', text: 'a\r\nb\rc', give: (text) => page.page.keyboard.insertText(text),
    field: 'a b c' },
  { how: 'dropped', text: 'p\tq\r\nr\n', give: drop, field: 'p q r ' },
];

for (const { how, text, give, field } of arrivals) {
  test(`tabs and line breaks in text ${how} become spaces in a one-line field`, async () => {
    await page.click(title, decimalField);
    await page.press(title, 'Control+a');
    await give(text);
    await page.settle(title);
    await page.press(title, 'Control+a');
    assert.equal(await page.page.evaluate((name) => window.olvaDesk.selection(name), title), field);
    assert.equal(await page.keysGoTo(), title);
    // The focus stayed in the field: a key typed now lands at its end.
    await page.press(title, 'End');
    await page.page.keyboard.type('!');
    await page.settle(title);
    await page.press(title, 'Control+a');
    assert.equal(await page.page.evaluate((name) => window.olvaDesk.selection(name), title), `${field}!`);
  });
}
