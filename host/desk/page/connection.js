// The page's connection to the desk: the requests it posts and the stream of what the desk
// shows. Requests leave one at a time, in order. Pointer moves go apart from them, at once,
// one at a time and only the latest while one is on its way: a press never waits for a move.
// (The desk drops a move that arrives after a later input; a press carries its own position.)
//
// When the desk goes away (stopped, restarted) the page tries again, less often the longer
// it waits, and opens a new stream once the desk answers: the first events of a stream are
// the whole state, so the page shows the forms as the desk has them. A desk that refuses the
// token (started with a new one) is not tried again: the page says what to do.

import { inputGoesUnanswered } from './answers.js';
import { showNotice, clearNotice } from './notices.js';

const token = new URLSearchParams(location.search).get('token') || '';

const firstRetryMilliseconds = 250;
const longestRetryMilliseconds = 4000;

export const connection = {
  state: 'connecting',  // connecting | open | lost | refused
  stream: null,
  retryIn: firstRetryMilliseconds,
  retryTimer: 0,
  events: {},       // name -> handle(data, firstOfStream), given to connect
  onOpen: () => {},
};

export const outbox = [];
export let sending = false;
export let moveOnItsWay = false;
let nextMove = null;

export function isConnected() { return connection.state === 'open' || connection.state === 'connecting'; }

// Nothing is sent into nothing: while the desk cannot be reached a request is dropped (the
// page tells a desk it reaches again what it needs to know: the scale, the active window,
// the places of the windows).
export function send(path, body) {
  if (!isConnected()) return;
  outbox.push({ path, body });
  if (!sending) pump();
}

async function pump() {
  sending = true;
  while (outbox.length > 0) {
    const request = outbox.shift();
    await post(request.path, request.body);
  }
  sending = false;
}

export async function sendMove(body) {
  if (moveOnItsWay) {
    nextMove = body;
    return;
  }
  moveOnItsWay = true;
  await post('/api/input', body);
  moveOnItsWay = false;
  if (nextMove) {
    const latest = nextMove;
    nextMove = null;
    sendMove(latest);
  }
}

export async function post(path, body) {
  if (connection.state === 'refused') return;
  let response;
  try {
    response = await fetch(path, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', 'X-Olva-Token': token },
      body: JSON.stringify(body),
    });
  } catch (failure) {
    inputGoesUnanswered(body);
    connectionLost();
    return;
  }
  if (!response.ok) inputGoesUnanswered(body);
  noteAnswer(response.status);
}

// A 400 answers a request the page made in a race (input for a window that has just closed),
// and a 409 one sent as an information box opened (the desk takes no input until it is
// answered): the desk works, and the page hears of the change on the stream.
function noteAnswer(status) {
  if (status === 403) {
    tokenRefused();
  } else if (status < 300 || status === 400 || status === 409) {
    clearNotice('request');
  } else {
    showNotice('request', `the desk answered ${status}`);
  }
}

// The stream.

export function connect(events, onOpen) {
  connection.events = events;
  connection.onOpen = onOpen;
  openStream();
}

function openStream() {
  const stream = new EventSource(`/events?token=${encodeURIComponent(token)}`);
  connection.stream = stream;
  const seen = new Set();
  for (const [name, handle] of Object.entries(connection.events)) {
    stream.addEventListener(name, (event) => {
      const first = !seen.has(name);
      seen.add(name);
      handle(JSON.parse(event.data), first);
    });
  }
  stream.addEventListener('open', streamOpened);
  // The page keeps the retrying in its own hands: EventSource gives up on an answer it does
  // not take and never says why.
  stream.addEventListener('error', connectionLost);
}

function streamOpened() {
  connection.state = 'open';
  connection.retryIn = firstRetryMilliseconds;
  document.body.classList.remove('offline');
  clearNotice('connection');
  clearNotice('request');
  connection.onOpen();
}

function closeStream() {
  if (!connection.stream) return;
  connection.stream.close();
  connection.stream = null;
}

function connectionLost() {
  if (connection.state === 'refused' || connection.retryTimer) return;
  closeStream();
  connection.state = 'lost';
  document.body.classList.add('offline');
  showNotice('connection', 'the desk cannot be reached; reconnecting\u2026');
  retryLater();
}

function retryLater() {
  connection.retryTimer = setTimeout(tryAgain, connection.retryIn);
  connection.retryIn = Math.min(2 * connection.retryIn, longestRetryMilliseconds);
}

// Asks for the script, a request that changes nothing, to learn whether the desk is back and
// takes the token; the body is not read.
async function tryAgain() {
  connection.retryTimer = 0;
  const asking = new AbortController();
  let status;
  try {
    const response = await fetch('/desk.js', { headers: { 'X-Olva-Token': token }, cache: 'no-store', signal: asking.signal });
    status = response.status;
    asking.abort();
  } catch (failure) {
    retryLater();
    return;
  }
  if (status === 403) tokenRefused();
  else if (status === 200) openStream();
  else retryLater();
}

function tokenRefused() {
  closeStream();
  clearTimeout(connection.retryTimer);
  connection.retryTimer = 0;
  connection.state = 'refused';
  document.body.classList.add('offline');
  clearNotice('request');
  showNotice('connection', 'the desk no longer takes this page\u2019s token (it was started with a new one): ' +
    'open the address that olva desk printed');
}
