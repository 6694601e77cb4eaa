// What every browser test needs: a desk started on a free port with a data directory of its
// own, Debian's chromium driven by playwright-core, and the page's windows seen through their
// pixels. Places on a form are taken from its description, in twips, as the host has them.

import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { createHash } from 'node:crypto';
import { once } from 'node:events';
import { accessSync, constants, readFileSync, rmSync } from 'node:fs';
import { mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';
import { createInterface } from 'node:readline';
import { after } from 'node:test';

import { chromium } from 'playwright-core';

export const twipsPerPixel = 15;

const olvaHome = process.env.OLVA_HOME;
const olvaProgram = process.env.OLVA_BIN ?? (olvaHome && join(olvaHome, 'bin', 'olva'));

// Desks and browsers still running when a file's tests are done (a test failed before it
// stopped its desk) are stopped then, as a person stops one: a running desk or browser would
// keep the file from ending, and a failure would show as the whole file's timeout. A desk that
// does not end on SIGTERM in a while (a slow build on a busy machine takes seconds) is killed. Everything is stopped before the console is judged: once
// a hook fails, node runs none of the file's own hooks after it, and their browser would run on.
const desksRunning = new Set();
const browsersRunning = new Set();
after(async () => {
  // What pages still open logged before their desks stop (a page whose desk goes away
  // reports that it cannot reach it, as it should).
  const errors = [...pagesWatched].flatMap((page) => page.unexpectedConsoleErrors());
  await Promise.all([...desksRunning].map(async (child) => {
    const exited = once(child, 'exit');
    child.kill('SIGTERM');
    const killer = setTimeout(() => child.kill('SIGKILL'), 30_000);
    await exited;
    clearTimeout(killer);
  }));
  if (errors.length > 0) await Promise.all([...browsersRunning].map((browser) => browser.close()));
  assert.deepEqual(errors, [], 'errors on the console of a page never closed');
});

// The chromium on PATH; the tests never download a browser of their own.
function chromiumOnPath() {
  for (const folder of (process.env.PATH ?? '').split(delimiter)) {
    const candidate = join(folder, 'chromium');
    try {
      accessSync(candidate, constants.X_OK);
      return candidate;
    } catch {
      // not in this folder
    }
  }
  return '/usr/bin/chromium';
}

export async function launchBrowser() {
  const browser = await chromium.launch({
    executablePath: chromiumOnPath(),
    headless: true,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
  browsersRunning.add(browser);
  browser.on('disconnected', () => browsersRunning.delete(browser));
  return browser;
}

// The options `olva desk --help` lists, for tests of what a desk of this build offers.
export function deskOptions() {
  if (!olvaProgram) throw new Error('set OLVA_HOME (the build tree) or OLVA_BIN (the olva program)');
  return execFileSync(olvaProgram, ['desk', '--help'], { encoding: 'utf8' });
}

// Each in a temporary folder of its own, which goes when the test file's process ends, after
// every hook has run.
const temporaryFolders = new Set();
process.on('exit', () => {
  for (const folder of temporaryFolders) rmSync(folder, { recursive: true, force: true });
});

export async function freshDataDirectory() {
  const folder = await mkdtemp(join(tmpdir(), 'olva-desk-test-'));
  temporaryFolders.add(folder);
  return join(folder, 'data');
}

// Starts `olva desk` and resolves once it has printed its address. A port of 0 lets the desk
// pick a free one; a desk restarted for an open page takes the port it had. The desk's page
// has the hooks the tests wait on (window.olvaDesk) unless testHooks is false.
export async function startDesk({ directory, forms = [], port = 0, options = [], testHooks = true } = {}) {
  if (!olvaProgram) throw new Error('set OLVA_HOME (the build tree) or OLVA_BIN (the olva program)');
  const dataDirectory = directory ?? await freshDataDirectory();
  const child = spawn(olvaProgram, ['desk', '--dir', dataDirectory, '--port', String(port), ...options, ...forms],
    { stdio: ['ignore', 'pipe', 'pipe'], env: { ...process.env, OLVA_DESK_TEST_HOOKS: testHooks ? '1' : '0' } });
  let errors = '';
  child.stderr.on('data', (chunk) => { errors += chunk; });
  const exited = once(child, 'exit');
  desksRunning.add(child);
  child.on('exit', () => desksRunning.delete(child));

  const address = await new Promise((resolve, reject) => {
    const lines = createInterface({ input: child.stdout });
    lines.on('line', (line) => {
      if (/^http:\/\/127\.0\.0\.1:\d+\/\?token=[0-9a-f]{32}$/.test(line)) resolve(line);
    });
    child.on('exit', (code) => reject(new Error(`olva desk ended (${code}) before it printed its address: ${errors}`)));
  });
  const url = new URL(address);
  return {
    address,
    origin: url.origin,
    port: Number(url.port),
    token: url.searchParams.get('token'),
    directory: dataDirectory,
    errors: () => errors,
    // Ends the desk as a crash or a power cut does: at once, with nothing written.
    async kill() {
      if (child.exitCode !== null || child.signalCode !== null) return;
      child.kill('SIGKILL');
      await exited;
    },
    // Stops the desk as a person does (SIGTERM) and gives its exit code.
    async stop() {
      if (child.exitCode !== null) return child.exitCode;
      child.kill('SIGTERM');
      const [code] = await exited;
      return code;
    },
  };
}

// The place of each object of a form's description on the page, in twips: rects are relative
// to the parent, which is named by its name or its id.
export function formPlaces(fileName) {
  const description = JSON.parse(readFileSync(join(olvaHome, 'share', 'olva', 'forms', `${fileName}.json`), 'utf8'));
  const places = new Map();
  for (const object of description.objects) {
    const [x, y, width, height] = object.rect;
    const parent = object.parent ? places.get(object.parent.toLowerCase()) : { x: 0, y: 0 };
    const place = { x: parent.x + x, y: parent.y + y, width, height };
    for (const key of [object.name, object.id]) if (key) places.set(key.toLowerCase(), place);
  }
  return {
    title: description.title,
    rect(key) {
      const place = places.get(key.toLowerCase());
      if (!place) throw new Error(`${fileName} has no object ${key}`);
      return place;
    },
    centre(key) {
      const place = this.rect(key);
      return { x: place.x + place.width / 2, y: place.y + place.height / 2 };
    },
  };
}

export function sortedPercentile(sorted, fraction) {
  return sorted[Math.min(sorted.length - 1, Math.ceil(fraction * sorted.length) - 1)];
}

// Every page a test opens is watched for errors on its console: the desk's page logs none in
// normal use, so any one fails the test that saw it (when the page closes) or else its file
// (once its desks have stopped).
const pagesWatched = new Set();

// While its desk is away a page asks now and then whether it is back; the browser logs each
// refused ask, which is no fault of the page. A layout the page tells as its desk goes away
// meets the same refusal, and nothing is lost by it: a desk reached again gives its layout
// first, and the page tells its own again where they differ.
export const reconnectErrors = [/net::ERR_CONNECTION_REFUSED \(http:\/\/127\.0\.0\.1:\d+\/(desk\.js|api\/layout)\)$/];

// The desk's page in one browser tab.
export class DeskPage {
  constructor(page, expectedConsoleErrors = []) {
    this.page = page;
    this.consoleErrors = [];
    this.expectedConsoleErrors = expectedConsoleErrors;
    page.on('console', (message) => {
      if (message.type() === 'error') this.consoleErrors.push(`${message.text()} (${message.location().url})`);
    });
    page.on('pageerror', (error) => this.consoleErrors.push(`uncaught: ${error.message}`));
    pagesWatched.add(this);
  }

  // expectedConsoleErrors: patterns of the errors a test brings about on purpose (a refused
  // request logs one).
  static async open(browser, desk, { deviceScaleFactor = 1, viewport = { width: 1400, height: 900 },
    expectedConsoleErrors = [] } = {}) {
    const page = await browser.newPage({ viewport, deviceScaleFactor });
    const opened = new DeskPage(page, expectedConsoleErrors);
    await page.goto(desk.address);
    await opened.waitUntil(() => window.olvaDesk !== undefined);
    return opened;
  }

  unexpectedConsoleErrors() {
    return this.consoleErrors.filter((text) => !this.expectedConsoleErrors.some((pattern) => pattern.test(text)));
  }

  // Polls a condition in the page. (The page's content security policy forbids the eval
  // behind Playwright's waitForFunction, and the tests keep that policy in force.)
  async waitUntil(condition, argument, { timeout = 10_000 } = {}) {
    const giveUp = Date.now() + timeout;
    for (;;) {
      const value = await this.page.evaluate(condition, argument);
      if (value) return value;
      if (Date.now() > giveUp) throw new Error(`timed out waiting for ${condition}`);
      await new Promise((resolve) => setTimeout(resolve, 10));
    }
  }

  async close() {
    pagesWatched.delete(this);
    await this.page.close();
    assert.deepEqual(this.unexpectedConsoleErrors(), [], 'errors on the page\'s console');
  }

  // The window's picture (the text an input method composes lies on a canvas of its own over it).
  canvasOf(title) { return this.page.locator(`section.window[data-title="${title}"] canvas`).first(); }

  async frame(title) { return this.page.evaluate((name) => window.olvaDesk.frame(name), title); }

  async waitForWindow(title) {
    await this.waitUntil((name) => window.olvaDesk.frame(name) > 0, title);
  }

  async waitForNoWindow(title) {
    await this.waitUntil((name) => !window.olvaDesk.windows().some((view) => view.title === name), title);
  }

  async openForm(title) {
    await this.page.locator(`#forms button[data-form="${title}"]`).click();
    await this.waitForWindow(title);
    await this.settle(title);
  }

  // Waits until every input has been sent and the window has shown no new frame for a while.
  async settle(title, quietMilliseconds = 150) {
    let last = -1;
    let quietSince = Date.now();
    for (;;) {
      const [frame, idle] = await this.page.evaluate(
        (name) => [window.olvaDesk.frame(name), window.olvaDesk.idle()], title);
      if (frame !== last || !idle) {
        last = frame;
        quietSince = Date.now();
      } else if (Date.now() - quietSince >= quietMilliseconds) {
        return frame;
      }
      await new Promise((resolve) => setTimeout(resolve, 10));
    }
  }

  // Where a point of the form (twips) is on the screen.
  // A window the desk is reopening (a new build of its module) is waited for.
  async screenPoint(title, point) {
    let box = await this.canvasOf(title).boundingBox();
    for (let tries = 0; box === null && tries < 20; tries += 1) {
      await this.waitForWindow(title);
      box = await this.canvasOf(title).boundingBox();
    }
    if (box === null) throw new Error(`the window ${title} is not on the page`);
    return { x: box.x + point.x / twipsPerPixel, y: box.y + point.y / twipsPerPixel };
  }

  async click(title, point, { button = 'left' } = {}) {
    const at = await this.screenPoint(title, point);
    await this.page.mouse.click(at.x, at.y, { button });
    await this.settle(title);
  }

  async press(title, key) {
    await this.page.keyboard.press(key);
    await this.settle(title);
  }

  // The window's pixels inside a rect of the form (twips), as a digest to compare.
  async pixels(title, rect) {
    const pixels = await this.page.evaluate(([name, area, perPixel]) => {
      const canvas = document.querySelector(`section.window[data-title="${name}"] canvas`);
      const scale = canvas.width / parseFloat(canvas.style.width);
      const x = Math.floor(area.x / perPixel * scale);
      const y = Math.floor(area.y / perPixel * scale);
      const width = Math.max(1, Math.floor(area.width / perPixel * scale));
      const height = Math.max(1, Math.floor(area.height / perPixel * scale));
      const data = canvas.getContext('2d').getImageData(x, y, width, height).data;
      let text = '';
      for (let index = 0; index < data.length; index += 4) {
        text += ((data[index] << 16) | (data[index + 1] << 8) | data[index + 2]).toString(16).padStart(6, '0');
      }
      return text;
    }, [title, rect, twipsPerPixel]);
    return createHash('sha256').update(pixels).digest('hex').slice(0, 16);
  }

  async status() { return this.page.evaluate(() => window.olvaDesk.status()); }
  async dialog() { return this.page.evaluate(() => window.olvaDesk.dialog()); }
  async notice() { return this.page.evaluate(() => window.olvaDesk.notice()); }
  // Where the keys go: "dialog", "list", the title of a window, or "none".
  async keysGoTo() { return this.page.evaluate(() => window.olvaDesk.keysGoTo()); }
  async active() { return this.page.evaluate(() => window.olvaDesk.active()); }

  // The title of the window whose title bar is on top at the middle of that window's title
  // bar (null when none is), and where that middle is on the screen.
  async titleBarOf(title) {
    return this.page.evaluate((name) => {
      const bar = document.querySelector(`section.window[data-title="${name}"] .title`).getBoundingClientRect();
      const x = bar.left + Math.min(40, bar.width / 2);
      const y = bar.top + bar.height / 2;
      const hit = document.elementFromPoint(x, y)?.closest('section.window');
      return { x, y, onTop: hit ? hit.dataset.title : null };
    }, title);
  }

  // The window's place on the screen, and the desk's visible area.
  async placeOf(title) {
    return this.page.evaluate((name) => {
      const box = document.querySelector(`section.window[data-title="${name}"]`).getBoundingClientRect();
      const desk = document.getElementById('desk');
      const area = desk.getBoundingClientRect();
      return {
        left: box.left, top: box.top, right: box.right, bottom: box.bottom,
        desk: { left: area.left + desk.clientLeft, top: area.top + desk.clientTop,
          right: area.left + desk.clientLeft + desk.clientWidth, bottom: area.top + desk.clientTop + desk.clientHeight },
      };
    }, title);
  }
}
