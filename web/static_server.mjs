// A small static file server for build-web/, on the loopback address only. It sends the
// compressed copies build-web made (.br, .gz) to browsers that accept them.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, sep } from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// Files build-web compressed ahead, best first: sent as they are to a browser that takes them.
const encodings = [['br', '.br'], ['gzip', '.gz']];

// Serves `folder` on 127.0.0.1:`port` (0: any free port). Resolves to { server, url }.
export function serveFolder(folder, port = 0) {
  const root = normalize(folder);
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = normalize(join(root, path === '/' ? 'index.html' : path));
    if (file !== root && !file.startsWith(root + sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const accepted = String(request.headers['accept-encoding'] ?? '');
      const headers = {
        'Content-Type': types[extname(file)] ?? 'application/octet-stream',
        'Cache-Control': 'no-cache',
        Vary: 'Accept-Encoding',
      };
      let body = null;
      for (const [encoding, suffix] of encodings) {
        if (!accepted.includes(encoding)) continue;
        body = await readFile(file + suffix).catch(() => null);
        if (body) {
          headers['Content-Encoding'] = encoding;
          break;
        }
      }
      body ??= await readFile(file);
      response.writeHead(200, headers);
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      resolve({ server, url: `http://127.0.0.1:${server.address().port}/` });
    });
  });
}

// node static_server.mjs FOLDER [PORT]: serves until stopped.
if (import.meta.url === `file://${process.argv[1]}`) {
  const [folder = '.', port = '8080'] = process.argv.slice(2);
  const { url } = await serveFolder(folder, Number(port));
  console.log(`serving ${folder} at ${url} (Ctrl-C stops)`);
}
