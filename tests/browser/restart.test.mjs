// A page left open while the desk stops and starts again: it says that the desk cannot be
// reached, reconnects by itself once the desk is back on the same data directory (which keeps
// the token), shows the forms again with what was typed before, and drops its notice. A desk
// started with a new token refuses the page, and the page says what to do.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { DeskPage, deskOptions, formPlaces, freshDataDirectory, launchBrowser, reconnectErrors, startDesk } from './desk.mjs';

const notebook = formPlaces('sample_2');
const title = notebook.title;
// A desk that keeps its token in the data directory offers --new-token to make another; one
// that does not makes a new token at every start.
const offersNewToken = deskOptions().includes('--new-token');
const keepsItsToken = offersNewToken ? {} : { skip: 'this desk makes a new token at every start (no --new-token)' };
let browser;

before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

async function framesDrawn(page) {
  return (await page.page.evaluate(() => window.olvaDesk.windows())).find((view) => view.title === title).framesDrawn;
}

async function waitForConnection(page, state) {
  await page.waitUntil((wanted) => window.olvaDesk.connection() === wanted, state, { timeout: 15_000 });
}

test('after a restart on the same data directory the page reconnects by itself and shows the typed note', keepsItsToken, async (t) => {
  const directory = await freshDataDirectory();
  let desk = await startDesk({ directory, forms: [title] });
  t.after(desk.stop);
  const page = await DeskPage.open(browser, desk, { expectedConsoleErrors: reconnectErrors });
  await page.waitForWindow(title);
  await page.settle(title);
  const untouched = await page.pixels(title, notebook.rect('#notes'));

  await page.click(title, notebook.centre('#notes'));
  await page.page.keyboard.type('Written before the restart');
  await page.settle(title);
  const drawnBefore = await framesDrawn(page);
  assert.equal(await desk.stop(), 0, desk.errors());
  await waitForConnection(page, 'lost');
  assert.match(await page.notice(), /cannot be reached/);

  const port = desk.port;
  desk = await startDesk({ directory, forms: [title], port });
  t.after(desk.stop);
  assert.equal(desk.token, new URL(page.page.url()).searchParams.get('token'), 'the desk kept its token');
  await waitForConnection(page, 'open');
  assert.equal(await page.notice(), '', 'the notice went with the condition');
  await page.waitUntil(([name, drawn]) =>
    window.olvaDesk.windows().find((view) => view.title === name)?.framesDrawn > drawn, [title, drawnBefore]);
  await page.settle(title);
  assert.notEqual(await page.pixels(title, notebook.rect('#notes')), untouched, 'the note shows as typed');

  // The page works with the new desk: a key reaches the form.
  await page.click(title, notebook.centre('#notes'));
  const frame = await page.frame(title);
  await page.page.keyboard.type('!');
  await page.waitUntil(([name, seen]) => window.olvaDesk.frame(name) > seen, [title, frame]);
  await page.close();
  assert.equal(await desk.stop(), 0, desk.errors());
});

test('a desk started with a new token refuses the open page, which says what to do', async (t) => {
  const directory = await freshDataDirectory();
  let desk = await startDesk({ directory });
  t.after(desk.stop);
  // The refused requests are logged.
  const page = await DeskPage.open(browser, desk, { expectedConsoleErrors: [/\b403\b/, ...reconnectErrors] });
  await page.waitForWindow('ovx_Base');
  assert.equal(await desk.stop(), 0, desk.errors());
  await waitForConnection(page, 'lost');

  desk = await startDesk({ directory, port: desk.port, options: offersNewToken ? ['--new-token'] : [] });
  t.after(desk.stop);
  await waitForConnection(page, 'refused');
  assert.match(await page.notice(), /new one.*open the address that olva desk printed/);
  assert.doesNotMatch(await page.notice(), /cannot be reached/, 'the page no longer says it is reconnecting');
  await page.close();
  assert.equal(await desk.stop(), 0, desk.errors());
});
