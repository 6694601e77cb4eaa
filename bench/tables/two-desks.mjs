// Two people at two desks on one table server, typing into the notebook for a while: each into
// notes of their own (Ann on the first top tab, Bob on the second) and, turn by turn, both into
// the same note (the first side tab of the third top tab). Reports the figures and fails when a
// word is lost, a held note is not refused with the locked message, or a lock outlives its
// holder's move (or its holder's desk, killed at the end) by a second or more.
//
//   node bench/tables/two-desks.mjs [--seconds 20] [--state FILE]
//
// --state names a server started by tests/tables/postgres-server.sh; without it a private one
// is started and stopped. The desks run OLVA_BIN, or OLVA_HOME/bin/olva (the build tree).

import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { Desk, until } from '../../tests/tables/desk-client.mjs';

const lockedMessage = 'Record is locked by another user';
const releaseLimit = 1000;  // milliseconds
const sharedNote = { top: 3, side: 1 };
const source = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const serverScript = join(source, 'tests', 'tables', 'postgres-server.sh');

function option(name, fallback) {
  const at = process.argv.indexOf(`--${name}`);
  return at >= 0 ? process.argv[at + 1] : fallback;
}

const seconds = Number(option('seconds', '20'));
const olvaHome = process.env.OLVA_HOME;
const olva = process.env.OLVA_BIN ?? (olvaHome && join(olvaHome, 'bin', 'olva'));
if (!olva || !(seconds > 0)) {
  console.error('usage: OLVA_HOME=build node bench/tables/two-desks.mjs [--seconds 20] [--state FILE]');
  process.exit(2);
}

const scratch = mkdtempSync(join(tmpdir(), 'olva-two-desks-'));
const givenState = option('state');
const state = givenState ?? join(scratch, 'postgres.state');
if (!givenState) execFileSync(serverScript, ['start', state], { stdio: 'inherit' });
const serverFolder = readFileSync(state, 'utf8').trim();
const database = `olva_two_desks_${process.pid}`;
const uri = `postgresql:///${database}?host=${serverFolder}&user=olva`;

function sql(query, on = database) {
  return execFileSync('psql', ['-X', '-q', '-A', '-t', '-v', 'ON_ERROR_STOP=1', '-h', serverFolder, '-U', 'olva',
    '-d', on, '-c', query], { encoding: 'utf8', cwd: '/tmp' });
}

// The text of each stored note, by number.
function storedNotes() {
  const notes = new Map();
  const rows = sql('SELECT "NoteNumber", encode(convert_to("Note", \'UTF8\'), \'hex\') FROM notebook ORDER BY rowid');
  for (const row of rows.split('\n').filter(Boolean)) {
    const [number, hex] = row.split('|');
    notes.set(Number(number), Buffer.from(hex, 'hex').toString('utf8'));
  }
  return notes;
}

const sameText = (text) => text.replace(/\r\n?|\n/g, '\n');
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const noteNumber = ({ top, side }) => top + 10 * side;

// A person at a desk: where their notebook is, and every word the desk took into a note.
class Person {
  constructor(desk, initial, top) {
    this.desk = desk;
    this.initial = initial;
    this.top = top;
    this.at = { top: 1, side: 1 };
    this.words = 0;
    this.typed = [];  // {note, word}
  }

  async goTo(place) {
    const { desk } = this;
    if (place.top !== this.at.top) await desk.click(`#ovx501_0${place.top}`);
    if (desk.object(`#ovx502_0${place.side}`).selected !== true || place.top !== this.at.top)
      await desk.click(`#ovx502_0${place.side}`);
    await until(() => desk.object(`#ovx501_0${place.top}`).selected && desk.object(`#ovx502_0${place.side}`).selected,
      `${desk.name} on note ${noteNumber(place)}`);
    this.at = place;
  }

  nextWord() { return `${this.initial}${++this.words}`; }

  // Types a word at the end of the note; the text the note shows once it is in.
  async typeWord(word = this.nextWord()) {
    const { desk } = this;
    const before = desk.value('#notes');
    await desk.key('End', { ctrl: true });
    await desk.type(` ${word}`);
    await until(() => desk.value('#notes') === `${before} ${word}`, `${desk.name}'s "${word}" in note ${noteNumber(this.at)}`);
    this.typed.push({ note: noteNumber(this.at), word });
  }

  // Tries a word in a note another person holds, again and again until the note takes it;
  // the milliseconds from since until it did.
  async typeOnceFree(since) {
    const { desk } = this;
    for (;;) {
      const before = desk.value('#notes');
      const word = this.nextWord();
      await desk.key('End', { ctrl: true });
      await desk.type(` ${word}`);
      await desk.settle();
      if (desk.value('#notes') === before) {
        if (Date.now() - since > 5 * releaseLimit) throw new Error(`${desk.name}: the note is still held`);
        continue;
      }
      // The note shows what its holder left in it, and the word where the cursor was.
      await until(() => desk.value('#notes').includes(` ${word}`), `${desk.name}'s "${word}" whole`);
      this.typed.push({ note: noteNumber(this.at), word });
      return Date.now() - since;
    }
  }
}

// Goes to the note the holder has, and is refused: the status line says it is locked, and a
// word typed into it goes nowhere. Returns whether it was.
async function isRefused(person) {
  const { desk } = person;
  const seen = desk.statuses.length;
  await person.goTo(sharedNote);
  await until(() => desk.statuses.slice(seen).includes(lockedMessage), `${desk.name}'s status line: ${lockedMessage}`);
  const before = desk.value('#notes');
  const triedAt = desk.statuses.length;
  await desk.key('End', { ctrl: true });
  await desk.type(' refused');
  await desk.settle();
  // The refused keys say so again on the status line.
  await until(() => desk.statuses.slice(triedAt).includes(lockedMessage), `${desk.name}'s refused typing`);
  return desk.value('#notes') === before;
}

const figures = { ownWords: 0, contests: 0, refused: 0, releaseAfterMove: [], releaseAfterKill: null };
let ann;
let bob;
let failure = null;
try {
  sql(`CREATE DATABASE ${database}`, 'postgres');
  const directories = ['ann', 'bob'].map((name) => {
    const directory = join(scratch, name);
    cpSync(join(olvaHome ?? join(dirname(olva), '..'), 'share', 'olva', 'demo'), directory, { recursive: true });
    return directory;
  });
  const [annDesk, bobDesk] = [await Desk.start({ olva, directory: directories[0], tables: uri, name: 'ann' }),
    await Desk.start({ olva, directory: directories[1], tables: uri, name: 'bob' })];
  ann = new Person(annDesk, 'a', 1);
  bob = new Person(bobDesk, 'b', 2);
  await ann.desk.openForm('Demo #2');
  await ann.desk.click('#notes');
  await bob.desk.openForm('Demo #2');
  await bob.goTo({ top: 2, side: 1 });
  await bob.desk.click('#notes');

  const started = Date.now();
  let holder = ann;
  let other = bob;
  while (Date.now() - started < seconds * 1000) {
    // Both type into notes of their own, side by side: three words a note, three notes.
    await Promise.all([ann, bob].map(async (person) => {
      for (let side = 1; side <= 3; ++side) {
        await person.goTo({ top: person.top, side });
        for (let word = 0; word < 3; ++word) await person.typeWord();
      }
    }));
    // Both try the same note: the first to come holds it, the other is refused until it moves on.
    await holder.goTo(sharedNote);
    await holder.typeWord();
    ++figures.contests;
    if (await isRefused(other)) ++figures.refused;
    await holder.goTo({ top: holder.top, side: 1 });
    figures.releaseAfterMove.push(await other.typeOnceFree(Date.now()));
    await other.goTo({ top: other.top, side: 1 });
    [holder, other] = [other, holder];
  }
  figures.seconds = (Date.now() - started) / 1000;

  // The holder's desk is killed while it holds the note: the server ends its connection.
  await ann.goTo(sharedNote);
  ++figures.contests;
  if (await isRefused(bob)) ++figures.refused;
  const killed = Date.now();
  await ann.desk.kill();
  figures.releaseAfterKill = await bob.typeOnceFree(killed);
  await bob.goTo({ top: bob.top, side: 1 });
  await bob.desk.closeForm();
  if (await bob.desk.stop() !== 0) throw new Error(`bob's desk: ${bob.desk.errors}`);
} catch (error) {
  failure = error;
}

// Every word a desk took is in its note on the server.
let lost = [];
let typed = 0;
if (!failure) {
  const stored = storedNotes();
  for (const person of [ann, bob]) {
    typed += person.typed.length;
    figures.ownWords += person.typed.filter(({ note }) => note !== noteNumber(sharedNote)).length;
    lost = lost.concat(person.typed.filter(({ note, word }) =>
      !sameText(stored.get(note) ?? '').split(/\s+/).includes(word)).map(({ note, word }) => `${word} in ${note}`));
  }
  if (sameText(stored.get(noteNumber(sharedNote))).includes('refused')) lost.push('a refused word was written');
}

await Promise.all([ann, bob].filter(Boolean).map((person) => person.desk.kill().catch(() => {})));
try { sql(`DROP DATABASE IF EXISTS ${database} WITH (FORCE)`, 'postgres'); } catch { /* the server is going */ }
if (!givenState) execFileSync(serverScript, ['stop', state], { stdio: 'inherit' });
rmSync(scratch, { recursive: true, force: true });

if (failure) {
  console.error(`two desks: ${failure.message}`);
  process.exit(1);
}
const moves = figures.releaseAfterMove;
console.log(`two desks on one server for ${figures.seconds.toFixed(1)} s:`);
console.log(`  words taken into notes: ${typed} (Ann ${ann.typed.length}, Bob ${bob.typed.length}; ${figures.ownWords} into their own notes), lost: ${lost.length}`);
console.log(`  tries at a held note: ${figures.contests}, refused with "${lockedMessage}": ${figures.refused}`);
console.log(`  lock free after its holder moved on: median ${median(moves)} ms, worst ${Math.max(...moves)} ms (${moves.length} times)`);
console.log(`  lock free after its holder's desk was killed: ${figures.releaseAfterKill} ms`);
const faults = [];
if (lost.length) faults.push(`words lost: ${lost.join(', ')}`);
if (figures.refused !== figures.contests) faults.push('a held note took another person\'s typing');
if (Math.max(...moves, figures.releaseAfterKill) >= releaseLimit) faults.push(`a lock outlived its holder by ${releaseLimit} ms or more`);
if (faults.length) {
  console.error(`two desks: ${faults.join('; ')}`);
  process.exit(1);
}
