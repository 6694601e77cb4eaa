// The page of a desk started for people, not for tests: its script modules load under the
// desk's policy and show the forms, and it has none of the hooks the other tests wait on.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { DeskPage, formPlaces, launchBrowser, startDesk } from './desk.mjs';

const title = formPlaces('ovx_Base').title;
let desk;
let browser;

before(async () => {
  desk = await startDesk({ testHooks: false });
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  assert.equal(await desk?.stop(), 0, desk?.errors());
});

test('the product page shows the forms and their windows with no test hooks', async () => {
  const page = await browser.newPage({ viewport: { width: 1400, height: 900 } });
  // The ask for the hooks is refused, as it should be, and the browser logs that.
  const opened = new DeskPage(page, [/status of 404 .*\/test-hooks\.js\)$/]);
  const policy = (await page.goto(desk.address)).headers()['content-security-policy'];
  assert.match(policy, /(^|; )script-src 'self'(;|$)/, 'no inline script, no eval');
  // The form opened at start gets its window and a drawn frame: the modules loaded and run.
  await opened.waitUntil((name) => {
    const canvas = document.querySelector(`section.window[data-title="${name}"] canvas`);
    if (!canvas) return false;
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    return pixels.some((value, index) => index % 4 === 3 && value !== 0);
  }, title);
  assert.ok(await page.locator(`#forms button[data-form="${title}"]`).count() > 0, 'the form list lists the template');
  assert.equal(await page.evaluate(() => typeof window.olvaDesk), 'undefined');
  assert.equal(await page.locator('script[src*="test-hooks"]').count(), 0);
  const hooks = await page.evaluate(async (token) =>
    (await fetch('/test-hooks.js', { headers: { 'X-Olva-Token': token } })).status, desk.token);
  assert.equal(hooks, 404, 'the desk does not serve the hooks');
  await opened.close();
});

// The modules as the desk serves them, from desk.js along their imports: each one is script,
// and no module reaches itself again (an import cycle makes the order modules run in depend
// on which one a page loads first).
test('the page modules form no import cycle and each is served as script', async () => {
  const sources = new Map();
  const importsOf = async (path) => {
    const answer = await fetch(`${desk.origin}${path}?token=${desk.token}`);
    assert.equal(answer.status, 200, path);
    assert.match(answer.headers.get('content-type'), /^text\/javascript/, path);
    const source = await answer.text();
    return [...source.matchAll(/^import \{[^}]*\} from '\.(\/[a-z-]+\.js)\?token=([0-9a-f]+)';$/gm)].map(([, imported, token]) => {
      assert.equal(token, desk.token, `${path} imports ${imported} with the desk's token`);
      return imported;
    });
  };
  const cycles = [];
  const done = new Set();
  const walk = async (path, trail) => {
    if (trail.includes(path)) {
      cycles.push([...trail.slice(trail.indexOf(path)), path].join(' -> '));
      return;
    }
    if (done.has(path)) return;
    if (!sources.has(path)) sources.set(path, await importsOf(path));
    for (const imported of sources.get(path)) await walk(imported, [...trail, path]);
    done.add(path);
  };
  await walk('/desk.js', []);
  assert.deepEqual(cycles, []);
  assert.ok(sources.has('/windows.js') && sources.has('/form-keys.js'), [...sources.keys()].join(' '));
});
