// The desk as a program a person starts and stops: a start form that fails does not keep it
// from starting or from stopping, a port in use is refused, and a desk started again on the
// same data directory takes the address of the page that was open.

import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { cpSync, readFileSync, rmSync, statSync } from 'node:fs';
import { request } from 'node:http';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { DeskPage, freshDataDirectory, launchBrowser } from './desk.mjs';

const olvaProgram = process.env.OLVA_BIN ?? join(process.env.OLVA_HOME, 'bin', 'olva');
const addressLine = /^http:\/\/127\.0\.0\.1:(\d+)\/\?token=([0-9a-f]{32})$/;
const patience = 10_000;

// `olva desk` with the given arguments, its output kept as it comes.
class RunningDesk {
  constructor(args) {
    this.child = spawn(olvaProgram, ['desk', ...args],
      { stdio: ['ignore', 'pipe', 'pipe'], env: { ...process.env, OLVA_DESK_TEST_HOOKS: '1' } });
    this.output = '';
    this.errors = '';
    this.child.stdout.on('data', (chunk) => { this.output += chunk; });
    this.child.stderr.on('data', (chunk) => { this.errors += chunk; });
    this.exited = once(this.child, 'exit').then(([code, signal]) => ({ code, signal }));
  }

  // The address it printed, once it has.
  async address() {
    const giveUp = Date.now() + patience;
    for (;;) {
      const line = this.output.split('\n').find((candidate) => addressLine.test(candidate));
      if (line) {
        const [, port, token] = addressLine.exec(line);
        return { line, port: Number(port), token, origin: `http://127.0.0.1:${port}` };
      }
      if (this.child.exitCode !== null) throw new Error(`olva desk ended (${this.child.exitCode}): ${this.errors}`);
      if (Date.now() > giveUp) throw new Error(`olva desk printed no address: ${this.output} ${this.errors}`);
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
  }

  // How it ended, or nothing when it has not within the time.
  async ending(milliseconds = patience) {
    let timer;
    const late = new Promise((resolve) => { timer = setTimeout(() => resolve(null), milliseconds); });
    const ended = await Promise.race([this.exited, late]);
    clearTimeout(timer);
    return ended;
  }

  async stop(signal = 'SIGTERM', milliseconds = patience) {
    if (this.child.exitCode === null) this.child.kill(signal);
    const ended = await this.ending(milliseconds);
    if (!ended) this.child.kill('SIGKILL');
    return ended;
  }
}

async function waitFor(condition) {
  const giveUp = Date.now() + patience;
  while (!condition()) {
    if (Date.now() > giveUp) throw new Error(`timed out waiting for ${condition}`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

const running = [];
function startDesk(args) {
  const desk = new RunningDesk(args);
  running.push(desk);
  return desk;
}

function get(port, path, headers = {}) {
  return new Promise((resolve, reject) => {
    const outgoing = request({ host: '127.0.0.1', port, path, headers }, (response) => {
      let text = '';
      response.on('data', (chunk) => { text += chunk; });
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, text }));
    });
    outgoing.on('error', reject);
    outgoing.end();
  });
}

// The first events of the desk's event stream, up to and with the first frame.
function firstEvents(port, token) {
  return new Promise((resolve, reject) => {
    const outgoing = request({ host: '127.0.0.1', port, path: `/events?token=${token}` }, (response) => {
      let text = '';
      response.on('data', (chunk) => {
        text += chunk;
        if (!text.includes('event: frame')) return;
        outgoing.destroy();
        const events = text.split('\n\n').filter((block) => block.startsWith('event: ') || block.includes('\nevent: '))
          .map((block) => {
            const fields = Object.fromEntries(block.split('\n').map((line) => [line.slice(0, line.indexOf(':')),
              line.slice(line.indexOf(':') + 2)]));
            return { name: fields.event, data: JSON.parse(fields.data), retry: fields.retry };
          });
        resolve(events);
      });
    });
    outgoing.on('error', reject);
    outgoing.end();
  });
}

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => {
  for (const desk of running) await desk.stop('SIGKILL');
  await browser?.close();
});

// A copy of the demonstration data without the image table: the template form's library
// cannot read its pictures and says so in an information box while the form opens.
async function dataWithoutImageTable() {
  const directory = await freshDataDirectory();
  cpSync(join(process.env.OLVA_HOME, 'share', 'olva', 'demo'), directory, { recursive: true });
  rmSync(join(directory, 'ovxIcons.db'));
  return directory;
}

test('a start form whose opening shows a box: the desk prints its address, and a signal still ends it', async () => {
  const desks = [];
  for (let index = 0; index < 2; ++index) desks.push(startDesk(['--dir', await dataWithoutImageTable(), '--port', '0']));
  for (const desk of desks) {
    const page = await DeskPage.open(browser, { address: (await desk.address()).line });
    await page.waitUntil(() => window.olvaDesk.dialog() !== null);
    await page.close();
  }
  const [waits, hurries] = desks;
  hurries.child.kill('SIGINT');
  // Its library pauses at each picture it cannot find before the step ends.
  const ended = waits.stop('SIGTERM', 30_000);
  await waitFor(() => hurries.errors.includes('stopping'));
  hurries.child.kill('SIGINT');
  assert.deepEqual(await hurries.ending(2_000), { code: null, signal: 'SIGINT' }, 'a second signal stops it at once');
  assert.deepEqual(await ended, { code: 0, signal: null }, 'one signal stops it once its step is done');
});

test('a start form that cannot open is reported and the desk starts without it', async () => {
  const desk = startDesk(['--dir', await freshDataDirectory(), '--port', '0', 'no_such_form', 'Demo #3']);
  const address = await desk.address();
  const page = await DeskPage.open(browser, { address: address.line });
  await page.waitForWindow('Demo #3');
  assert.match(await page.page.evaluate(() => window.olvaDesk.notice()), /cannot open no_such_form/);
  assert.match(desk.errors, /olva desk: cannot open no_such_form: /);
  await page.close();
  assert.deepEqual(await desk.stop('SIGINT'), { code: 0, signal: null }, desk.errors);
});

test('a port in use is refused with a message, and the desk that holds it goes on', async () => {
  const first = startDesk(['--dir', await freshDataDirectory(), '--port', '0']);
  const { port, token } = await first.address();
  const second = startDesk(['--dir', await freshDataDirectory(), '--port', String(port)]);
  const ended = await second.ending();
  assert.ok(ended, 'the second desk did not end');
  assert.notEqual(ended.code, 0);
  assert.match(second.errors, new RegExp(`port ${port} .*in use`));
  assert.equal(second.output, '', 'the second desk printed an address');
  for (let index = 0; index < 10; ++index) assert.equal((await get(port, `/?token=${token}`)).status, 200);
  assert.deepEqual(await first.stop(), { code: 0, signal: null }, first.errors);
});

test('the token is kept in the data directory for the owner alone, and --new-token replaces it', async () => {
  const directory = await freshDataDirectory();
  let desk = startDesk(['--dir', directory, '--port', '0']);
  const first = await desk.address();
  await desk.stop();
  const file = join(directory, '.desk-token');
  assert.equal(statSync(file).mode & 0o777, 0o600);
  assert.equal(readFileSync(file, 'utf8').trim(), first.token);
  // Printed in the address and nowhere else.
  assert.equal(desk.output.split(first.token).length - 1, 1, desk.output);
  assert.ok(!desk.errors.includes(first.token), desk.errors);

  desk = startDesk(['--dir', directory]);
  const again = await desk.address();
  assert.equal(again.token, first.token, 'a desk started again takes the same token');
  assert.equal(again.port, first.port, 'and, given no port, the port it had');
  await desk.stop();

  desk = startDesk(['--dir', directory, '--port', '0', '--new-token']);
  const renewed = await desk.address();
  assert.notEqual(renewed.token, first.token);
  const refused = await get(renewed.port, `/?token=${first.token}`, { Accept: 'text/html' });
  assert.equal(refused.status, 403);
  assert.match(refused.text, /olva desk/);
  assert.equal((await get(renewed.port, `/?token=${renewed.token}`)).status, 200);
  await desk.stop();
});

test('a wrong token gets a page that says what to do', async () => {
  const desk = startDesk(['--dir', await freshDataDirectory(), '--port', '0']);
  const { origin } = await desk.address();
  const page = await browser.newPage();
  const answer = await page.goto(`${origin}/?token=00000000000000000000000000000000`);
  assert.equal(answer.status(), 403);
  assert.match(await page.locator('body').innerText(), /open the address that olva desk printed/i);
  await page.close();
  await desk.stop();
});

// The page's side of a restart (it reconnects by itself and shows the forms again) is in
// restart.test.mjs; here is what the desk tells it.
test('a desk started again on the same data directory takes the same address and sends the whole state anew', async () => {
  const directory = await freshDataDirectory();
  let desk = startDesk(['--dir', directory, '--port', '0']);
  const address = await desk.address();
  const before = await firstEvents(address.port, address.token);
  assert.equal(before[0].name, 'desk', 'the stream begins by naming this start of the desk');
  assert.equal(before[0].retry, '1000', 'and has the page try again within a second');
  await desk.stop();

  desk = startDesk(['--dir', directory, '--port', String(address.port)]);
  assert.equal((await desk.address()).line, address.line);
  const after = await firstEvents(address.port, address.token);
  const names = after.map((event) => event.name);
  assert.deepEqual(names.slice(0, 3), ['desk', 'forms', 'windows']);
  assert.ok(names.includes('frame'), names.join(' '));
  assert.notEqual(after[0].data.start, before[0].data.start, 'a new start has a new name');
  assert.deepEqual(await desk.stop(), { code: 0, signal: null }, desk.errors);
});
