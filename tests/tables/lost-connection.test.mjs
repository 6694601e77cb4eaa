// A desk whose table server goes away while the notebook is edited, and comes back: the page
// is told on its status line and in its notice, the words stay in the note, and they are
// written once the server is back; words whose form closed meanwhile outlive the desk and come
// back at the next opening. The server is this test's own (postgres-server.sh), paused and
// resumed.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { Desk, until } from './desk-client.mjs';

const olvaHome = process.env.OLVA_HOME;
const olva = process.env.OLVA_BIN ?? join(olvaHome, 'bin', 'olva');
const serverScript = join(dirname(fileURLToPath(import.meta.url)), 'postgres-server.sh');
const scratch = mkdtempSync(join(tmpdir(), 'olva-lost-connection-'));
const state = join(scratch, 'postgres.state');
const server = (action) => execFileSync(serverScript, [action, state], { stdio: 'inherit' });
server('start');
after(() => {
  server('stop');
  rmSync(scratch, { recursive: true, force: true });
});
const folder = readFileSync(state, 'utf8').trim();

function makeDatabase(name) {
  execFileSync('psql', ['-X', '-q', '-h', folder, '-U', 'olva', '-d', 'postgres', '-c', `CREATE DATABASE ${name}`],
    { cwd: '/tmp' });
  return `postgresql:///${name}?host=${folder}&user=olva`;
}

function storedNote(number, database = 'team') {
  const hex = execFileSync('psql', ['-X', '-q', '-A', '-t', '-h', folder, '-U', 'olva', '-d', database, '-c',
    `SELECT encode(convert_to("Note", 'UTF8'), 'hex') FROM notebook WHERE "NoteNumber" = ${number}`],
  { encoding: 'utf8', cwd: '/tmp' }).trim();
  return lines(Buffer.from(hex, 'hex').toString('utf8'));
}
const lines = (text) => text.replace(/\r\n?/g, '\n');

test('a server lost while a note is edited is on the page, and the words are written when it is back', async () => {
  const tables = makeDatabase('team');
  const directory = join(scratch, 'data');
  cpSync(join(olvaHome, 'share', 'olva', 'demo'), directory, { recursive: true });
  const desk = await Desk.start({ olva, directory, tables, name: 'ann' });
  try {
    await desk.openForm('Demo #2');
    await desk.click('#notes');
    await desk.key('End', { ctrl: true });
    await desk.type(' Typed as the server went.');
    await desk.settle();
    const typed = desk.value('#notes');

    server('pause');
    await desk.click('#ovx502_02');  // the switch cannot write note 11
    await desk.settle();
    const status = await until(() => desk.statuses.find((text) => text.includes('table server')), 'the status line');
    assert.match(status, /the connection to the table server postgresql:\/\/\/team\?host=.* is lost/);
    assert.match(status, /edits are kept and written when it is back/);
    await until(() => desk.notice.includes('table server'), 'the notice');
    assert.match(desk.notice, /the connection to the table server postgresql:\/\/\/team\?host=.* is lost/);
    assert.equal(desk.object('#ovx502_01').selected, true, 'the notebook stays on the note it could not write');
    assert.equal(desk.value('#notes'), typed, 'and the words stay in it');

    server('resume');
    // The kept edit is tried again every two seconds as the desk goes on: the person's keys
    // move the desk on until the status line says it is saved.
    const seen = desk.statuses.length;
    const saved = 'The edits kept while the tables could not be written are saved';
    const giveUp = Date.now() + 15_000;
    while (!desk.statuses.slice(seen).includes(saved)) {
      assert.ok(Date.now() < giveUp, `never saved:\n${desk.statuses.join('\n')}`);
      await desk.key('End');
      await desk.settle();
      await new Promise((resolve) => setTimeout(resolve, 20));  // the next look at the status line
    }
    await until(() => desk.notice === '', 'the notice to go once the connection is back');
    assert.equal(storedNote(11), lines(typed), 'note 11 holds the words typed before the loss');
  } finally {
    await desk.stop();
  }
});

test('words of a form closed while the server is away outlive the desk and are written at the next opening', async () => {
  const tables = makeDatabase('closed_away');
  const directory = join(scratch, 'closed-away');
  cpSync(join(olvaHome, 'share', 'olva', 'demo'), directory, { recursive: true });
  let desk = await Desk.start({ olva, directory, tables, name: 'ann' });
  let typed;
  try {
    await desk.openForm('Demo #2');
    await desk.click('#notes');
    await desk.key('End', { ctrl: true });
    await desk.type(' Typed before the close.');
    await desk.settle();
    typed = desk.value('#notes');

    server('pause');
    const window = desk.window;
    await desk.post('/api/close', { window });
    const box = await until(() => desk.dialog, 'the box of the close');
    assert.equal(box.title, 'edits not saved');
    assert.match(box.text, /edits are kept/);
    await desk.post('/api/dialog', { id: box.id });
    await until(() => !desk.windows.some((view) => view.window === window), 'the form to close');
  } finally {
    assert.equal(await desk.stop(), 0, desk.errors);
  }

  server('resume');
  desk = await Desk.start({ olva, directory, tables, name: 'ann' });
  try {
    const seen = desk.statuses.length;
    await desk.openForm('Demo #2');
    await until(() => desk.value('#notes') === typed, 'the words back in the note');
    await until(() => desk.statuses.slice(seen).includes('#notes: the unsaved words kept for it are back, not yet saved'),
      'the status line of the words given back');
    await desk.closeForm();
    assert.equal(desk.dialog, null, 'the close writes them');
    assert.equal(storedNote(11, 'closed_away'), lines(typed));
  } finally {
    assert.equal(await desk.stop(), 0, desk.errors);
  }
});
