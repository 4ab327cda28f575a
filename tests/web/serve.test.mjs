// The local server of the site (tools/serve-web.mjs): it answers with what
// lies inside the site and nothing else, survives a malformed request, and
// sends the precompressed copy a browser takes.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { connect } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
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
function get(path, headers = {}) {
  return new Promise((done, fail) => {
    request({host: '127.0.0.1', port, path, headers}, (res) => {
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
