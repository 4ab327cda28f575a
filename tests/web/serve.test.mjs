// The local server of the site (tools/serve-web.mjs): it answers with what
// lies inside the site and nothing else, survives a malformed request, and
// sends the precompressed copy a browser takes; clients that hold
// connections open without asking do not keep the others out.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { connect } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serveSite } from '../../tools/serve-web.mjs';

let dir, server, port;
before(async () => {
  dir = mkdtempSync(join(tmpdir(), 'sugarplum-serve-'));
  mkdirSync(join(dir, 'site'));
  // A sibling whose name starts with the site's.
  mkdirSync(join(dir, 'site-private'));
  writeFileSync(join(dir, 'site/index.html'), 'hello');
  writeFileSync(join(dir, 'site/index.html.br'), 'brotli hello');
  writeFileSync(join(dir, 'site-private/secret.txt'), 'secret');
  server = await serveSite(join(dir, 'site'), 0);
  port = server.address().port;
});
after(() => {
  server?.close();
  rmSync(dir, {recursive: true, force: true});
});

// The raw path goes out as written, dots and escapes included.
function get(path, headers = {}, to = port) {
  return new Promise((done, fail) => {
    request({host: '127.0.0.1', port: to, path, headers}, (res) => {
      let body = '';
      res.on('data', (c) => (body += c));
      res.on('end', () => done({status: res.statusCode, body, encoding: res.headers['content-encoding']}));
    }).on('error', fail).end();
  });
}

test('only what lies inside the site is served', async () => {
  const cases = [
    ['/', 200],
    ['/index.html', 200],
    ['/..%2fsite-private/secret.txt', 403],
    // The URL parser drops these dots itself.
    ['/%2e%2e/site-private/secret.txt', 404],
    ['/../site-private/secret.txt', 404],
    ['/nothing-here', 404],
  ];
  for (const [path, status] of cases) {
    const r = await get(path);
    assert.equal(r.status, status, path);
    assert.notEqual(r.body, 'secret', path);
  }
});

// A request line as written, past any client's own checks: the status line
// of the answer.
function raw(line) {
  return new Promise((done, fail) => {
    const s = connect(port, '127.0.0.1', () => s.write(`${line}\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n`));
    let text = '';
    s.on('data', (c) => (text += c));
    s.on('end', () => done(text.split('\r\n')[0]));
    s.on('error', fail);
    s.setTimeout(10000, () => {
      s.destroy();
      fail(new Error(`no answer to ${line}`));
    });
  });
}

test('a malformed request is refused and the server answers on', async () => {
  const lines = [
    'GET /%E0%A4%A HTTP/1.1',  // a broken escape
    'GET http://[ HTTP/1.1',
    'GET //[ HTTP/1.1',
    'GET http://a:99999/ HTTP/1.1',
    'GET http://%zz/ HTTP/1.1',
  ];
  for (const line of lines) {
    assert.equal(await raw(line), 'HTTP/1.1 400 Bad Request', line);
    assert.equal((await get('/')).body, 'hello', `after ${line}`);
  }
});

test('the precompressed copy goes to a browser that takes it', async () => {
  const r = await get('/', {'Accept-Encoding': 'gzip, br'});
  assert.deepEqual([r.body, r.encoding], ['brotli hello', 'br']);
  assert.equal((await get('/')).encoding, undefined);
});

// Connections that never finish a request: every other one sends the start
// of one and stops. What the server says to them is read and dropped.
function hold(to, n) {
  return Promise.all(Array.from({length: n}, (_, i) => new Promise((done) => {
    const s = connect(to, '127.0.0.1', () => {
      s.resume();
      if (i % 2) s.write('GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n');
      done(s);
    });
    s.on('error', () => done(s));
  })));
}

// The server as started by hand, in a process allowed fewer open files than
// the connections held: they must not use up its files.
test('idle connections beyond the limit of open files leave the site reachable', {timeout: 60000}, async () => {
  const script = join(dirname(fileURLToPath(import.meta.url)), '../../tools/serve-web.mjs');
  const child = spawn('bash', ['-c', 'ulimit -n 400 && exec node "$0" "$1" 0', script, join(dir, 'site')],
                      {stdio: ['ignore', 'pipe', 'inherit']});
  try {
    const address = await new Promise((done) => child.stdout.once('data', (d) => done(new URL(String(d).trim()))));
    const held = await hold(address.port, 600);
    const answers = await Promise.all(Array.from({length: 10}, () => get('/', {}, address.port)));
    assert.deepEqual(answers.map((r) => r.body), Array(10).fill('hello'));
    // Answered at once, not once the held connections had timed out.
    assert.ok(held.some((s) => !s.destroyed && s.readyState === 'open'), 'the held connections are still open');
    held.forEach((s) => s.destroy());
  } finally {
    child.kill();
  }
});

test('a connection that sends nothing, or a byte at a time, is closed in time', {timeout: 30000}, async () => {
  const quick = await serveSite(join(dir, 'site'), 0, {timeout: 2000});
  const to = quick.address().port;
  try {
    const [silent, trickle] = await hold(to, 2);
    const drip = setInterval(() => trickle.write('a'), 100);
    const closed = (s) => new Promise((done) => s.on('close', done));
    assert.equal((await get('/', {}, to)).body, 'hello');
    await Promise.all([closed(silent), closed(trickle)]);
    clearInterval(drip);
  } finally {
    quick.close();
  }
});
