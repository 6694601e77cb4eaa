// A desk driven over its HTTP API as its page drives it (for the table tests and the two desks
// of bench/tables): started with `olva desk`, its event stream read for the windows, the status
// line, the notice and the accessible objects of each window, and its inputs posted. Nothing
// here sleeps for a set time: every wait polls the desk's state.

import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { createInterface } from 'node:readline';

const pollMilliseconds = 2;

export async function until(condition, what, timeout = 10_000) {
  const giveUp = Date.now() + timeout;
  for (;;) {
    const value = condition();
    if (value) return value;
    if (Date.now() > giveUp) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, pollMilliseconds));
  }
}

export class Desk {
  // Starts a desk on tables (a connection URI) in directory; resolves once it has printed its
  // address and its event stream has begun.
  static async start({ olva, directory, tables, name }) {
    const child = spawn(olva, ['desk', '--dir', directory, '--port', '0', '--tables', tables],
      { stdio: ['ignore', 'pipe', 'pipe'] });
    const desk = new Desk(child, name);
    child.stderr.on('data', (chunk) => { desk.errors += chunk; });
    const address = await new Promise((resolve, reject) => {
      createInterface({ input: child.stdout }).on('line', (line) => {
        if (/^http:\/\/127\.0\.0\.1:\d+\/\?token=[0-9a-f]{32}$/.test(line)) resolve(line);
      });
      child.on('exit', (code) => reject(new Error(`${name}'s desk ended (${code}) before it printed its address: ${desk.errors}`)));
    });
    const url = new URL(address);
    desk.origin = url.origin;
    desk.token = url.searchParams.get('token');
    desk.readEvents();
    await until(() => desk.started, `${name}'s event stream`);
    return desk;
  }

  constructor(child, name) {
    this.child = child;
    this.name = name;
    this.exited = once(child, 'exit');
    this.errors = '';
    this.started = false;
    this.windows = [];
    this.access = new Map();     // window -> {focus, objects}
    this.statuses = [];          // every status line the desk showed, in order
    this.dialog = null;
    this.notice = '';
    this.sequence = 0;   // of the last input posted
    this.answered = 0;   // of the last input the desk has carried out
    this.controller = new AbortController();
  }

  async readEvents() {
    try {
      const response = await fetch(`${this.origin}/events`, {
        headers: { 'X-Olva-Token': this.token }, signal: this.controller.signal,
      });
      const decoder = new TextDecoder();
      let pending = '';
      for await (const chunk of response.body) {
        pending += decoder.decode(chunk, { stream: true });
        let end;
        while ((end = pending.indexOf('\n\n')) >= 0) {
          this.takeEvent(pending.slice(0, end));
          pending = pending.slice(end + 2);
        }
      }
    } catch {
      // the desk ended or the stream was closed
    }
  }

  takeEvent(text) {
    let kind = 'message';
    let data = '';
    for (const line of text.split('\n')) {
      if (line.startsWith('event: ')) kind = line.slice(7);
      else if (line.startsWith('data: ')) data += line.slice(6);
    }
    if (kind === 'desk') this.started = true;
    if (!data) return;
    const body = JSON.parse(data);
    if (kind === 'windows') this.windows = body.windows;
    else if (kind === 'access') this.access.set(body.window, this.accessibleAfter(body));
    else if (kind === 'status') this.statuses.push(body.text);
    else if (kind === 'dialog') this.dialog = body.dialog;
    else if (kind === 'notice') this.notice = body.text;
    // Every input but a pointer move is answered with the window's selection.
    else if (kind === 'selection' && body.page === this.name) this.answered = Math.max(this.answered, body.input);
  }

  async post(path, body) {
    const response = await fetch(`${this.origin}${path}`, {
      method: 'POST',
      headers: { 'X-Olva-Token': this.token, 'Content-Type': 'application/json' },
      body: JSON.stringify(body),
    });
    const answer = await response.text();
    if (!response.ok) throw new Error(`${this.name}: ${path} ${JSON.stringify(body)}: ${response.status} ${answer}`);
    return answer;
  }

  async openForm(title) {
    await this.post('/api/open', { form: title });
    const view = await until(() => this.windows.find((window) => window.title === title), `${this.name}'s ${title}`);
    this.window = view.window;
    await until(() => this.access.has(this.window), `${this.name}'s ${title} objects`);
  }

  // The whole description a window's accessible news brings: a patch goes over the objects of
  // the description before it, as the page puts it.
  accessibleAfter(news) {
    if (!news.patch) return news;
    const held = this.access.get(news.window)?.objects ?? [];
    const objects = held.slice(0, news.size);
    for (const { at, edit, ...object } of news.objects) {
      // A textbox's value as the splice of the one before: [from, removed, inserted].
      if (edit) {
        const [from, removed, inserted] = edit;
        const value = held[at]?.value ?? '';
        object.value = value.slice(0, from) + inserted + value.slice(from + removed);
      }
      objects[at] = object;
    }
    return { window: news.window, focus: news.focus, objects };
  }

  object(name) {
    const objects = this.access.get(this.window)?.objects ?? [];
    const found = objects.find((object) => object.id === name || object.id.endsWith(`.${name}`));
    if (!found) throw new Error(`${this.name}: no object ${name} on the form`);
    return found;
  }

  value(name) { return this.object(name).value; }

  async input(fields) {
    await this.post('/api/input', { window: this.window, page: this.name, seq: ++this.sequence, ...fields });
  }

  // A click at the middle of an object, as the page sends one.
  async click(name) {
    const { x, y, width, height } = this.object(name);
    const at = { x: x + width / 2, y: y + height / 2 };
    await this.input({ type: 'press', button: 'left', ...at });
    await this.input({ type: 'release', button: 'left', ...at });
  }

  // Until the desk has carried out every input posted (the last one not a pointer move).
  async settle() { await until(() => this.answered >= this.sequence, `${this.name}'s input ${this.sequence}`); }

  async key(key, modifiers = {}) { await this.input({ type: 'key', key, ...modifiers }); }
  async type(text) { await this.input({ type: 'text', text }); }

  async closeForm() {
    const window = this.window;
    await this.post('/api/close', { window });
    await until(() => !this.windows.some((view) => view.window === window), `${this.name}'s form to close`);
  }

  // Stops the desk as a person does, or kills it as a crash does.
  async stop() {
    this.controller.abort();
    if (this.child.exitCode === null && this.child.signalCode === null) this.child.kill('SIGTERM');
    const [code] = await this.exited;
    return code;
  }

  async kill() {
    this.controller.abort();
    this.child.kill('SIGKILL');
    await this.exited;
  }
}
