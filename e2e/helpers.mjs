// SPDX-License-Identifier: GPL-3.0-or-later
// Shared parts of the browser tests: the design writer, a local web server and the browser.
import { execFile } from 'node:child_process';
import { existsSync } from 'node:fs';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import http from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));

import { chromiumArguments, findChromium, openBrowser } from './browsers.mjs';

export { findChromium };

const playwrightMissing =
  `playwright-core is not installed in ${path.join(here, 'node_modules')}: run "npm ci --prefix e2e" ` +
  'in the repository (the test command does this before ctest).';

// playwright-core is loaded here rather than imported at the top of the test file, so that a
// missing install says what to do instead of failing on a module name.
export async function loadPlaywright() {
  if (!existsSync(path.join(here, 'node_modules', 'playwright-core'))) {
    throw new Error(playwrightMissing);
  }
  return import('playwright-core');
}

// What keeps the design writer from running, each with what to do about it.
export function designWriterProblems() {
  const problems = [];
  if (Number(process.versions.node.split('.')[0]) < 20) {
    problems.push(`Node.js ${process.versions.node} is too old: the tests need Node.js 20 or later.`);
  }
  try {
    driverPath();
  } catch (error) {
    problems.push(error.message);
  }
  return problems;
}

// What keeps the Chromium-only tests from running at all.
export function missingPrerequisites() {
  const problems = designWriterProblems();
  if (!existsSync(path.join(here, 'node_modules', 'playwright-core'))) {
    problems.push(playwrightMissing);
  }
  try {
    findChromium();
  } catch (error) {
    problems.push(error.message);
  }
  return problems;
}

// Chromium through Playwright itself, for the tests that need what only it offers.
export async function launchBrowser() {
  const { chromium } = await loadPlaywright();
  return chromium.launch({
    executablePath: findChromium(),
    headless: true,
    timeout: 30_000,
    args: chromiumArguments,
  });
}

function driverPath() {
  const driver = process.env.QUILLORY_WRITE_DESIGN;
  if (!driver) {
    throw new Error(
      'QUILLORY_WRITE_DESIGN is not set: run these tests through ctest, or point it at the built ' +
        'quillory_write_design (with QUILLORY_TEMPLATE naming resources/file.dat).',
    );
  }
  if (!existsSync(driver)) {
    throw new Error(`QUILLORY_WRITE_DESIGN names ${driver}, which does not exist: build the project first.`);
  }
  return driver;
}

// The template beside this folder when nothing else is named, so a run by hand needs only the driver.
function driverEnvironment() {
  const environment = { ...process.env, QT_QPA_PLATFORM: process.env.QT_QPA_PLATFORM || 'offscreen' };
  if (!environment.QUILLORY_TEMPLATE) {
    environment.QUILLORY_TEMPLATE = path.join(here, '..', 'resources', 'file.dat');
  }
  return environment;
}

// Runs the driver with the design on its standard input; resolves to the names of the files it wrote.
function runDriver(folder, design) {
  return new Promise((resolve, reject) => {
    const child = execFile(
      driverPath(),
      [folder],
      { env: driverEnvironment(), timeout: 30_000, maxBuffer: 1 << 20 },
      (error, stdout, stderr) => {
        if (error) {
          reject(new Error(`quillory_write_design failed (${error.code ?? error.signal}): ${stderr.trim()}`));
          return;
        }
        try {
          resolve(JSON.parse(stdout));
        } catch {
          reject(new Error(`quillory_write_design printed no file names: ${stdout}`));
        }
      },
    );
    child.stdin.end(JSON.stringify(design));
  });
}

// What a typical web server sends for each extension.
const contentTypes = {
  '.html': 'text/html',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.webp': 'image/webp',
  '.png': 'image/png',
  '.gif': 'image/gif',
  '.jpg': 'image/jpeg',
  '.jpeg': 'image/jpeg',
  '.bmp': 'image/bmp',
  // What an ordinary web server sends for an extension it does not know; the script must run anyway.
  '.dat': 'application/octet-stream',
};

// Serves the folders the designs are written into, plus pages that a test adds, on 127.0.0.1.
// Cookies need a real origin: a file: page has none.
export class TestServer {
  #nosniff;
  #server = null;
  #root = null;
  #pages = new Map();
  #headers = new Map();
  #holds = new Map();
  #delays = new Map();
  requests = [];

  // With nosniff the server sends the hardening header that makes browsers refuse a script of any
  // other type than JavaScript.
  constructor({ nosniff = false } = {}) {
    this.#nosniff = nosniff;
  }

  async start() {
    this.#root = await mkdtemp(path.join(tmpdir(), 'quillory-e2e-'));
    this.#server = http.createServer((request, response) => {
      this.#handle(request, response).catch((error) => {
        response.writeHead(500, { 'Content-Type': 'text/plain' });
        response.end(String(error));
      });
    });
    await new Promise((resolve, reject) => {
      this.#server.once('error', reject);
      this.#server.listen(0, '127.0.0.1', resolve);
    });
    this.origin = `http://127.0.0.1:${this.#server.address().port}`;
    return this;
  }

  async stop() {
    if (this.#server) {
      this.#server.closeAllConnections();
      await new Promise((resolve) => this.#server.close(resolve));
    }
    if (this.#root) {
      await rm(this.#root, { recursive: true, force: true });
    }
  }

  // A page of the test's own at urlPath (starting with "/").
  addPage(urlPath, html, headers = {}) {
    this.#pages.set(urlPath, { body: html, headers });
  }

  // Holds back the answer to urlPath until release() is called or a page asks for
  // /release?path=<urlPath>.
  hold(urlPath) {
    let release;
    const held = new Promise((resolve) => {
      release = resolve;
    });
    this.#holds.set(urlPath, { held, release });
    return release;
  }

  // Answers urlPath only after ms milliseconds, as a slow server would.
  delay(urlPath, ms) {
    this.#delays.set(urlPath, ms);
  }

  // Extra response headers for a served file.
  setHeaders(urlPath, headers) {
    this.#headers.set(urlPath, headers);
  }

  // Writes a design into a folder of its own and returns its file names and addresses.
  async writeDesign(design) {
    const folder = await mkdtemp(path.join(this.#root, 'design-'));
    const files = await runDriver(folder, design);
    const base = `${this.origin}/${path.basename(folder)}/`;
    return {
      ...files,
      folder,
      base,
      basePath: new URL(base).pathname,
      pageUrl: base + files.page,
      scriptUrl: base + files.script,
      popupSelector: `[id="${files.name}-popup"]`,
    };
  }

  async #handle(request, response) {
    const url = new URL(request.url, this.origin);
    this.requests.push(url.pathname + url.search);
    if (this.#nosniff) {
      response.setHeader('X-Content-Type-Options', 'nosniff');
    }
    if (url.pathname === '/release') {
      this.#holds.get(url.searchParams.get('path'))?.release();
      response.writeHead(204).end();
      return;
    }
    await this.#holds.get(url.pathname)?.held;
    const delay = this.#delays.get(url.pathname);
    if (delay) {
      await new Promise((resolve) => setTimeout(resolve, delay));
    }
    const page = this.#pages.get(url.pathname);
    if (page) {
      response.writeHead(200, { 'Content-Type': 'text/html', ...page.headers });
      response.end(page.body);
      return;
    }
    // Asked for by the browser on its own; a 404 would show up as a console error.
    if (url.pathname === '/favicon.ico') {
      response.writeHead(204).end();
      return;
    }
    // Where a popup's link leads: a page that shows the address it was reached by.
    if (url.pathname === '/landing') {
      response.writeHead(200, { 'Content-Type': 'text/html' });
      response.end(`<!DOCTYPE html><title>Landing</title><p>${url.search.replace(/[<>&]/g, '')}</p>`);
      return;
    }
    const file = path.normalize(path.join(this.#root, decodeURIComponent(url.pathname)));
    if (!file.startsWith(this.#root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    let body;
    try {
      body = await readFile(file);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
      return;
    }
    response.writeHead(200, {
      'Content-Type': contentTypes[path.extname(file).toLowerCase()] || 'application/octet-stream',
      'Cache-Control': 'no-store',
      ...this.#headers.get(url.pathname),
    });
    response.end(body);
  }
}

// Everything a page reports that a visitor's console would show as a problem.
export function watchProblems(page) {
  const problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warning') {
      problems.push(`console ${message.type()}: ${message.text()}`);
    }
  });
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  return problems;
}

// A page function: whether the popup's own script, which the loader asks for, has run for the design
// named name. A trigger that waits for the page's load event is only listened for from then on.
export function popupScriptRan(name) {
  const shared = window[Symbol.for('quillory.popups')];
  return Boolean(shared && shared.popups.has(name));
}

// A page expression: the elements matching `inner` inside the popup, its open shadow roots included,
// each mapped by `map` (a function of one element) to a JSON value.
export function popupParts(selector, inner, map) {
  return `(() => {
    const found = [];
    const visit = (root) => {
      for (const element of root.querySelectorAll('*')) {
        if (element.matches(${JSON.stringify(inner)})) found.push(element);
        if (element.shadowRoot) visit(element.shadowRoot);
      }
    };
    const popup = document.querySelector(${JSON.stringify(selector)});
    if (popup) visit(popup);
    return found.map(${map.toString()});
  })()`;
}

// What a file of popup tests needs: a server for its designs and pages, and axe-core to inject into
// them. A missing design writer fails one test that says so, rather than every test on it.
export function browserTestSetup(serverOptions = { nosniff: true }) {
  const writer = process.env.QUILLORY_WRITE_DESIGN;
  const setup = { server: undefined, axeSource: '', writerMissing: !writer || !existsSync(writer) };
  test('the design writer is there', () => {
    if (setup.writerMissing) {
      throw new Error('QUILLORY_WRITE_DESIGN does not name the built quillory_write_design: run these tests through ctest.');
    }
  });
  before(async () => {
    if (setup.writerMissing) {
      return;
    }
    setup.server = await new TestServer(serverOptions).start();
    setup.axeSource = await readFile(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
  });
  after(async () => {
    await setup.server?.stop();
  });
  return setup;
}

// Inside a describe: one browser of the kind for its tests, opened before them and closed after, and a
// page of its own for each test, closed whatever the test did.
export function browserForSuite(kind) {
  let browser;
  before(async () => {
    browser = await openBrowser(kind);
  });
  after(async () => {
    await browser?.close();
  });
  return async function withPage(device, body) {
    const page = await browser.newPage(device);
    try {
      return await body(page);
    } finally {
      await page.close();
    }
  };
}
