// The desk answers only requests that carry its token and name it in their Host header, reads
// no large bodies, and refuses what it does not know without changing anything.

import assert from 'node:assert/strict';
import { request } from 'node:http';
import { after, before, test } from 'node:test';

import { startDesk } from './desk.mjs';

let desk;

before(async () => { desk = await startDesk(); });
after(async () => { assert.equal(await desk?.stop(), 0, desk?.errors()); });

// One request without the browser's help, so that any header can be set.
// A body goes with its length unless chunked is asked for.
function send({ method = 'GET', path = '/', headers = {}, body, chunked = false }) {
  if (body !== undefined && !chunked) headers = Object.assign({ 'Content-Length': String(Buffer.byteLength(body)) }, headers);
  return new Promise((resolve, reject) => {
    const outgoing = request({ host: '127.0.0.1', port: desk.port, method, path, headers }, (response) => {
      let text = '';
      response.on('data', (chunk) => { text += chunk; });
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, text }));
    });
    outgoing.on('error', reject);
    if (body !== undefined) outgoing.write(body);
    outgoing.end();
  });
}

const bigBody = JSON.stringify({ window: 1, type: 'key', key: 'a'.repeat(20_000) });
const withToken = (path) => `${path}${path.includes('?') ? '&' : '?'}token=${desk.token}`;

test('requests are refused or served by their token, Host, path and body', async () => {
  const cases = [
    { why: 'the page without the token', path: '/', status: 403 },
    { why: 'the page with a wrong token', path: '/?token=00000000000000000000000000000000', status: 403 },
    { why: 'the page with the token', path: () => withToken('/'), status: 200 },
    { why: 'the token as a header', path: '/desk.js', headers: () => ({ 'X-Olva-Token': desk.token }), status: 200 },
    { why: 'the event stream without the token', path: '/events', status: 403 },
    { why: 'a foreign Host header', path: () => withToken('/'), headers: () => ({ Host: `example.com:${desk.port}` }),
      status: 403 },
    { why: 'a Host header on another port', path: () => withToken('/'), headers: () => ({ Host: '127.0.0.1:1' }),
      status: 403 },
    { why: 'localhost as Host', path: () => withToken('/'), headers: () => ({ Host: `localhost:${desk.port}` }),
      status: 200 },
    { why: 'a path the desk does not serve', path: () => withToken('/etc/passwd'), status: 400 },
    { why: 'a file beside the page', path: () => withToken('/desk.html'), status: 400 },
    { why: 'a post without the token', method: 'POST', path: '/api/open', body: '{"form":"Demo #1"}', status: 403 },
    { why: 'a malformed body', method: 'POST', path: () => withToken('/api/input'), body: '{"window":', status: 400 },
    { why: 'a form the desk does not offer', method: 'POST', path: () => withToken('/api/open'),
      body: '{"form":"../../etc/passwd"}', status: 400 },
    { why: 'input for a window that is not open', method: 'POST', path: () => withToken('/api/input'),
      body: '{"window":1,"type":"key","key":"Enter"}', status: 400 },
    { why: 'a body beyond 16 KiB', method: 'POST', path: () => withToken('/api/input'), body: bigBody, status: 413 },
    { why: 'a body of unstated length', method: 'POST', path: () => withToken('/api/input'), body: '{}',
      chunked: true, status: 411 },
    { why: 'a dialog that is not open', method: 'POST', path: () => withToken('/api/dialog'), body: '{"id":5}',
      status: 400 },
  ];
  for (const entry of cases) {
    const path = typeof entry.path === 'function' ? entry.path() : entry.path;
    const headers = Object.assign({ 'Content-Type': 'application/json' }, entry.headers ? entry.headers() : {});
    const answer = await send({ method: entry.method, path, headers, body: entry.body, chunked: entry.chunked });
    assert.equal(answer.status, entry.status, `${entry.why}: ${answer.text}`);
  }
});

test('the page is served with a policy that lets it load only its own script', async () => {
  const answer = await send({ path: withToken('/') });
  assert.match(answer.headers['content-security-policy'], /script-src 'self'/);
  assert.equal(answer.headers['referrer-policy'], 'no-referrer');
  assert.ok(answer.text.includes(`/desk.js?token=${desk.token}`));
});
