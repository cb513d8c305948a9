// SPDX-License-Identifier: GPL-3.0-or-later
// WebKitGTK driven through WebKitWebDriver (classic WebDriver over HTTP). The driver holds one session
// at a time, so every page gets a driver and a MiniBrowser of its own, all on one Xvfb display.
import { spawn } from 'node:child_process';
import { existsSync, readdirSync } from 'node:fs';
import { mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import net from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';

import { InitScriptProxy } from './initproxy.mjs';
import {
  clickActions,
  initScriptBody,
  jsonCallSource,
  killOnExit,
  keyActions,
  moveActions,
  navigationTimeoutMs,
  parseJsonResult,
  waitAcrossNavigations,
  waitCallSource,
  waitTimeoutMs,
} from './pagecalls.mjs';

const startTimeoutMs = 30_000;
const driverPollMs = 25;
const screen = '1920x1200x24';

export function findWebKitDriver(onPath) {
  const driver = process.env.QUILLORY_WEBKIT_DRIVER || onPath('WebKitWebDriver');
  if (!driver) {
    throw new Error('WebKitWebDriver is not installed: apt-get install webkit2gtk-driver.');
  }
  return driver;
}

export function findMiniBrowser() {
  if (process.env.QUILLORY_MINIBROWSER) {
    return process.env.QUILLORY_MINIBROWSER;
  }
  for (const lib of ['/usr/lib', '/usr/lib64', ...libFolders()]) {
    for (const api of ['webkit2gtk-4.1', 'webkit2gtk-4.0', 'webkitgtk-6.0']) {
      const candidate = path.join(lib, api, 'MiniBrowser');
      if (existsSync(candidate)) {
        return candidate;
      }
    }
  }
  throw new Error('MiniBrowser of WebKitGTK is missing: apt-get install webkit2gtk-driver (libwebkit2gtk-4.1-0).');
}

function libFolders() {
  try {
    return readdirSync('/usr/lib', { withFileTypes: true })
      .filter((entry) => entry.isDirectory() && entry.name.endsWith('-linux-gnu'))
      .map((entry) => path.join('/usr/lib', entry.name));
  } catch {
    return [];
  }
}

export function findXvfb(onPath) {
  const found = onPath('Xvfb');
  if (!found) {
    throw new Error('Xvfb is not installed: apt-get install xvfb (WebKitGTK needs a display).');
  }
  return found;
}

function stopChild(child) {
  if (child.exitCode !== null || child.signalCode !== null) {
    return Promise.resolve();
  }
  const exited = new Promise((resolve) => child.once('exit', resolve));
  child.kill('SIGTERM');
  return exited;
}

// Xvfb picks a free display itself and writes its number to the descriptor it is given.
function startXvfb(binary) {
  return new Promise((resolve, reject) => {
    const child = killOnExit(
      spawn(binary, ['-displayfd', '3', '-screen', '0', screen, '-nolisten', 'tcp'], {
        stdio: ['ignore', 'ignore', 'pipe', 'pipe'],
      }),
    );
    let errors = '';
    let number = '';
    child.stderr.on('data', (chunk) => (errors += chunk));
    child.stdio[3].on('data', (chunk) => {
      number += chunk;
      if (number.includes('\n')) {
        resolve({ child, display: `:${number.trim()}` });
      }
    });
    child.once('exit', (code) => reject(new Error(`Xvfb exited (${code}):\n${errors}`)));
  });
}

// How often a driver that ended before it listened is started again on another port.
const driverStartAttempts = 3;

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

class WebDriverClient {
  constructor(base) {
    this.base = base;
  }

  async request(method, route, body) {
    const reply = await fetch(this.base + route, {
      method,
      headers: body === undefined ? {} : { 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await reply.json();
    if (!reply.ok || answer.value?.error) {
      throw new Error(`${method} ${route}: ${answer.value?.error}: ${answer.value?.message}`);
    }
    return answer.value;
  }
}

// A driver answers /status once it listens; until then the connection is refused.
async function waitForDriver(client, child) {
  const deadline = Date.now() + startTimeoutMs;
  while (Date.now() < deadline) {
    if (child.exitCode !== null) {
      throw new Error(`WebKitWebDriver exited (${child.exitCode})`);
    }
    try {
      await client.request('GET', '/status');
      return;
    } catch {
      await new Promise((resolve) => setTimeout(resolve, driverPollMs));
    }
  }
  throw new Error('WebKitWebDriver did not start in time');
}

// The visitor's setting for motion, which WebKitGTK takes from GTK's settings.
async function gtkConfig(folder, reducedMotion) {
  const config = path.join(folder, 'config');
  await mkdir(path.join(config, 'gtk-3.0'), { recursive: true });
  await writeFile(
    path.join(config, 'gtk-3.0', 'settings.ini'),
    `[Settings]\ngtk-enable-animations=${reducedMotion ? 0 : 1}\n`,
  );
  return config;
}

export async function openWebKit({ driver, miniBrowser, xvfb }) {
  const { child: display, display: displayName } = await startXvfb(xvfb);
  const pages = new Set();
  return {
    kind: 'webkit',
    async newPage(options = {}) {
      const page = await WebKitPage.open({ driver, miniBrowser, display: displayName, ...options });
      pages.add(page);
      page.onClose = () => pages.delete(page);
      return page;
    },
    async close() {
      await Promise.allSettled([...pages].map((page) => page.close()));
      await stopChild(display);
    },
  };
}

class WebKitPage {
  #client;
  #driver;
  #proxy;
  #folder;
  #session = null;
  #problems = [];
  onClose = () => {};

  static async open({ driver, miniBrowser, display, width, height, reducedMotion = false, scale = 1 }) {
    const page = new WebKitPage();
    try {
      await page.#start(driver, miniBrowser, display, { reducedMotion, scale });
      await page.#client.request('POST', `${page.#path}/window/rect`, { x: 0, y: 0, width, height });
    } catch (error) {
      // A page that never opened must not leave its driver or proxy behind to keep the test run alive.
      await page.close();
      throw error;
    }
    return page;
  }

  get #path() {
    return `/session/${this.#session}`;
  }

  async #start(driver, miniBrowser, display, { reducedMotion, scale }) {
    this.#folder = await mkdtemp(path.join(tmpdir(), 'quillory-webkit-'));
    const environment = {
      ...process.env,
      DISPLAY: display,
      HOME: this.#folder,
      XDG_CONFIG_HOME: await gtkConfig(this.#folder, reducedMotion),
      XDG_CACHE_HOME: path.join(this.#folder, 'cache'),
      XDG_DATA_HOME: path.join(this.#folder, 'data'),
      NO_AT_BRIDGE: '1',
      // GTK scales whole device pixels only.
      GDK_SCALE: String(Math.round(scale)),
    };
    // The free port is only known free until it is closed again: another process may take it before
    // the driver listens, and the driver then ends at once. A new port is tried then.
    for (let attempt = 1; ; ++attempt) {
      const port = await freePort();
      this.#driver = killOnExit(spawn(driver, [`--port=${port}`], { env: environment, stdio: 'ignore' }));
      this.#client = new WebDriverClient(`http://127.0.0.1:${port}`);
      try {
        await waitForDriver(this.#client, this.#driver);
        break;
      } catch (error) {
        if (attempt >= driverStartAttempts || this.#driver.exitCode === null) {
          throw error;
        }
      }
    }
    this.#proxy = await new InitScriptProxy().start();
    const capabilities = {
      'webkitgtk:browserOptions': { binary: miniBrowser, args: ['--automation', '--full-screen'] },
      proxy: { proxyType: 'manual', httpProxy: this.#proxy.address },
      pageLoadStrategy: 'normal',
      timeouts: { pageLoad: navigationTimeoutMs, script: navigationTimeoutMs },
    };
    const session = await this.#client.request('POST', '/session', { capabilities: { alwaysMatch: capabilities } });
    this.#session = session.sessionId;
  }

  async #collectProblems() {
    try {
      const seen = await this.#execute('return window.__quilloryProblems ? window.__quilloryProblems.splice(0) : [];');
      this.#problems.push(...seen);
    } catch {
      // the page is between documents
    }
  }

  #execute(script, args = []) {
    return this.#client.request('POST', `${this.#path}/execute/sync`, { script, args });
  }

  async goto(url) {
    await this.#collectProblems();
    await this.#client.request('POST', `${this.#path}/url`, { url });
  }

  async reload() {
    await this.#collectProblems();
    await this.#client.request('POST', `${this.#path}/refresh`, {});
  }

  // The document's own address: the driver's would name a mailto: link the page never left for.
  url() {
    return this.evaluate(() => location.href);
  }

  async problems() {
    await this.#collectProblems();
    return [...this.#problems];
  }

  async evaluate(fnOrString, arg) {
    return parseJsonResult(await this.#executeAsync(jsonCallSource(fnOrString, arg)));
  }

  waitFor(fnOrString, arg, { timeout = waitTimeoutMs } = {}) {
    const what = typeof fnOrString === 'string' ? fnOrString : fnOrString.toString();
    return waitAcrossNavigations((left) => this.#executeAsync(waitCallSource(fnOrString, arg, left)), timeout, what);
  }

  // Runs an async page function; what it throws comes back as a value, as the driver passes no errors on.
  async #executeAsync(functionSource) {
    const value = await this.#client.request('POST', `${this.#path}/execute/async`, {
      script: `const done = arguments[arguments.length - 1]; (${functionSource})().then(done,
        (error) => done({ quilloryError: String((error && error.stack) || error) }));`,
      args: [],
    });
    if (value && typeof value === 'object' && value.quilloryError) {
      throw new Error(`evaluate: ${value.quilloryError}`);
    }
    return value;
  }

  async addInitScript(fnOrString, arg) {
    this.#proxy.scripts.push(initScriptBody(fnOrString, arg));
  }

  async #actions(source) {
    await this.#client.request('POST', `${this.#path}/actions`, { actions: [source] });
  }

  // WebKitGTK has no touch input here: a tap arrives as a click, and the page keeps a hovering pointer.
  click(x, y) {
    return this.#actions({
      type: 'pointer',
      id: 'mouse',
      parameters: { pointerType: 'mouse' },
      actions: clickActions(x, y),
    });
  }

  mouseMove(x, y) {
    return this.#actions({
      type: 'pointer',
      id: 'mouse',
      parameters: { pointerType: 'mouse' },
      actions: moveActions(x, y),
    });
  }

  press(key, { shift = false } = {}) {
    return this.#actions({ type: 'key', id: 'keyboard', actions: keyActions(key, shift) });
  }

  async screenshot() {
    return Buffer.from(await this.#client.request('GET', `${this.#path}/screenshot`), 'base64');
  }

  async close() {
    this.onClose();
    if (this.#session) {
      try {
        await this.#client.request('DELETE', this.#path);
      } catch {
        // the browser is gone already
      }
      this.#session = null;
    }
    if (this.#driver) {
      await stopChild(this.#driver);
    }
    await this.#proxy?.stop();
    // The browser's last processes may still be writing their caches.
    if (this.#folder) {
      await rm(this.#folder, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
    }
  }
}
