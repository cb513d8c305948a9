// SPDX-License-Identifier: GPL-3.0-or-later
// Firefox ESR driven over WebDriver BiDi: a small client over the browser's own WebSocket.
import { spawn } from 'node:child_process';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';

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
const closeTimeoutMs = 5_000;

// Keeps the browser off the network and quiet; the remote agent adds its own recommended settings.
const basePreferences = {
  'app.update.disabledForTesting': true,
  'browser.shell.checkDefaultBrowser': false,
  // The browser's own request for a site icon would show up among the page's problems.
  'browser.chrome.site_icons': false,
  'browser.startup.page': 0,
  'browser.startup.homepage_override.mstone': 'ignore',
  'browser.aboutwelcome.enabled': false,
  'browser.newtabpage.enabled': false,
  'browser.safebrowsing.malware.enabled': false,
  'browser.safebrowsing.phishing.enabled': false,
  'browser.region.network.url': '',
  'browser.search.update': false,
  'datareporting.policy.dataSubmissionEnabled': false,
  'extensions.update.enabled': false,
  'network.captive-portal-service.enabled': false,
  'network.connectivity-service.enabled': false,
  'services.settings.server': 'data:,',
  'toolkit.telemetry.reportingpolicy.firstRun': false,
  // Pages of one browser run side by side in windows of their own; none may be throttled as hidden.
  'dom.min_background_timeout_value': 0,
  'dom.timeout.enable_budget_timer_throttling': false,
  'widget.windows.window_occlusion_tracking.enabled': false,
};

// Bits of Firefox's pointer capabilities; headless it would report no pointer at all.
const coarsePointer = 1;
const finePointer = 2;
const hoveringPointer = 4;
const touchPoints = 5;

// What a phone's screen, a desktop's mouse and a visitor's settings change, which Firefox reads at start.
function preferencesFor({ touch, reducedMotion }) {
  const pointer = touch ? coarsePointer : finePointer | hoveringPointer;
  return {
    ...basePreferences,
    'dom.w3c_touch_events.enabled': touch ? 1 : 0,
    // What a phone's page sees of its touch screen: touch events and navigator.maxTouchPoints.
    'dom.maxtouchpoints.testing.value': touch ? touchPoints : 0,
    'dom.w3c_touch_events.legacy_apis.enabled': touch,
    'ui.primaryPointerCapabilities': pointer,
    'ui.allPointerCapabilities': pointer,
    'ui.prefersReducedMotion': reducedMotion ? 1 : 0,
  };
}

export function findFirefox(onPath) {
  const configured = process.env.QUILLORY_FIREFOX;
  if (configured) {
    return configured;
  }
  const found = onPath('firefox-esr') || onPath('firefox');
  if (!found) {
    throw new Error('Firefox is not installed: apt-get install firefox-esr, or set QUILLORY_FIREFOX to its path.');
  }
  return found;
}

class BidiConnection {
  #socket;
  #nextId = 1;
  #pending = new Map();
  #listeners = new Set();
  #closed = null;

  static async open(url, WebSocket) {
    const socket = new WebSocket(url, { perMessageDeflate: false });
    await new Promise((resolve, reject) => {
      socket.once('open', resolve);
      socket.once('error', reject);
    });
    return new BidiConnection(socket);
  }

  constructor(socket) {
    this.#socket = socket;
    socket.on('message', (data) => this.#receive(JSON.parse(data.toString())));
    socket.on('close', () => {
      this.#closed = new Error('the connection to Firefox closed');
      for (const { reject } of this.#pending.values()) {
        reject(this.#closed);
      }
      this.#pending.clear();
    });
  }

  #receive(message) {
    if (message.type === 'event') {
      for (const listener of this.#listeners) {
        listener(message.method, message.params);
      }
      return;
    }
    const waiting = this.#pending.get(message.id);
    if (!waiting) {
      return;
    }
    this.#pending.delete(message.id);
    if (message.type === 'error') {
      waiting.reject(new Error(`${waiting.method}: ${message.error}: ${message.message}`));
    } else {
      waiting.resolve(message.result);
    }
  }

  send(method, params = {}) {
    if (this.#closed) {
      return Promise.reject(this.#closed);
    }
    const id = this.#nextId++;
    return new Promise((resolve, reject) => {
      this.#pending.set(id, { resolve, reject, method });
      this.#socket.send(JSON.stringify({ id, method, params }));
    });
  }

  onEvent(listener) {
    this.#listeners.add(listener);
  }

  close() {
    this.#socket.close();
  }
}

// One Firefox process with its own profile, for one combination of start-up settings.
class FirefoxInstance {
  #process;
  #profile;
  #exited;
  connection;
  pages = new Map();

  static async launch(binary, settings, WebSocket) {
    const instance = new FirefoxInstance();
    await instance.#start(binary, settings, WebSocket);
    return instance;
  }

  async #start(binary, settings, WebSocket) {
    this.#profile = await mkdtemp(path.join(tmpdir(), 'quillory-firefox-'));
    const lines = Object.entries(preferencesFor(settings)).map(
      ([name, value]) => `user_pref(${JSON.stringify(name)}, ${JSON.stringify(value)});`,
    );
    await writeFile(path.join(this.#profile, 'user.js'), lines.join('\n') + '\n');
    const child = killOnExit(
      spawn(
        binary,
        ['--headless', '--no-remote', '--profile', this.#profile, '--remote-debugging-port', '0', 'about:blank'],
        { env: { ...process.env, MOZ_HEADLESS: '1', HOME: this.#profile }, stdio: ['ignore', 'ignore', 'pipe'] },
      ),
    );
    this.#process = child;
    this.#exited = new Promise((resolve) => child.once('exit', resolve));
    const address = await listeningAddress(child);
    this.connection = await BidiConnection.open(`${address}/session`, WebSocket);
    await this.connection.send('session.new', { capabilities: { alwaysMatch: { acceptInsecureCerts: true } } });
    this.connection.onEvent((method, params) => this.#route(method, params));
    await this.connection.send('session.subscribe', { events: ['log.entryAdded'] });
  }

  #route(method, params) {
    if (method !== 'log.entryAdded') {
      return;
    }
    const page = this.pages.get(params.source?.context);
    if (!page) {
      return;
    }
    if (params.type === 'javascript') {
      page.recordProblem(`page error: ${params.text}`);
    } else if (params.level === 'error' || params.level === 'warn') {
      page.recordProblem(`console ${params.level === 'warn' ? 'warning' : 'error'}: ${params.text}`);
    }
  }

  async close() {
    try {
      await Promise.race([
        this.connection?.send('browser.close'),
        new Promise((resolve) => setTimeout(resolve, closeTimeoutMs)),
      ]);
    } catch {
      // the browser went away while closing
    }
    this.connection?.close();
    const stopped = await Promise.race([
      this.#exited.then(() => true),
      new Promise((resolve) => setTimeout(() => resolve(false), closeTimeoutMs)),
    ]);
    if (!stopped) {
      this.#process.kill('SIGKILL');
      await this.#exited;
    }
    await rm(this.#profile, { recursive: true, force: true });
  }
}

// Firefox prints the address of its WebDriver BiDi server once it is ready.
function listeningAddress(child) {
  return new Promise((resolve, reject) => {
    let output = '';
    const timer = setTimeout(() => fail(new Error(`Firefox did not start in time:\n${output}`)), startTimeoutMs);
    function fail(error) {
      clearTimeout(timer);
      child.kill('SIGKILL');
      reject(error);
    }
    child.stderr.on('data', (chunk) => {
      output += chunk;
      const match = /WebDriver BiDi listening on (ws:\/\/\S+)/.exec(output);
      if (match) {
        clearTimeout(timer);
        resolve(match[1]);
      }
    });
    child.once('exit', (code) => fail(new Error(`Firefox exited (${code}) before it was ready:\n${output}`)));
  });
}

export async function openFirefox(binary) {
  const { WebSocket } = await import('ws');
  const instances = new Map();
  function instanceFor(settings) {
    const key = JSON.stringify(settings);
    if (!instances.has(key)) {
      instances.set(key, FirefoxInstance.launch(binary, settings, WebSocket));
    }
    return instances.get(key);
  }
  return {
    kind: 'firefox',
    async newPage({ width, height, touch = false, reducedMotion = false, scale = 1 } = {}) {
      const instance = await instanceFor({ touch: Boolean(touch), reducedMotion: Boolean(reducedMotion) });
      const bidi = instance.connection;
      const { userContext } = await bidi.send('browser.createUserContext');
      const { context } = await bidi.send('browsingContext.create', { type: 'window', userContext });
      await bidi.send('browsingContext.setViewport', { context, viewport: { width, height }, devicePixelRatio: scale });
      const page = new BidiPage(bidi, context, touch, async () => {
        instance.pages.delete(context);
        await bidi.send('browsingContext.close', { context });
        await bidi.send('browser.removeUserContext', { userContext });
      });
      instance.pages.set(context, page);
      return page;
    },
    async close() {
      const started = await Promise.allSettled(instances.values());
      await Promise.all(started.filter((s) => s.status === 'fulfilled').map((s) => s.value.close()));
    },
  };
}

// A value or a thrown error of script.callFunction as the page API gives it.
function scriptResult(reply) {
  if (reply.type === 'exception') {
    throw new Error(`evaluate: ${reply.exceptionDetails?.text ?? 'the page threw'}`);
  }
  return reply.result?.type === 'string' ? reply.result.value : undefined;
}

function withTimeout(promise, timeout, what) {
  let timer;
  return Promise.race([
    promise,
    new Promise((resolve, reject) => {
      timer = setTimeout(() => reject(new Error(`${what} took longer than ${timeout} ms`)), timeout);
    }),
  ]).finally(() => clearTimeout(timer));
}

class BidiPage {
  #bidi;
  #context;
  #touch;
  #close;
  #problems = [];

  constructor(bidi, context, touch, close) {
    this.#bidi = bidi;
    this.#context = context;
    this.#touch = touch;
    this.#close = close;
  }

  // Filled from the browser's log events.
  recordProblem(problem) {
    this.#problems.push(problem);
  }

  async problems() {
    return [...this.#problems];
  }

  async goto(url) {
    const navigation = this.#bidi.send('browsingContext.navigate', { context: this.#context, url, wait: 'complete' });
    await withTimeout(navigation, navigationTimeoutMs, `loading ${url}`);
  }

  async reload() {
    await withTimeout(
      this.#bidi.send('browsingContext.reload', { context: this.#context, wait: 'complete' }),
      navigationTimeoutMs,
      'reloading',
    );
  }

  async url() {
    return this.evaluate(() => location.href);
  }

  #call(functionDeclaration) {
    return this.#bidi.send('script.callFunction', {
      functionDeclaration,
      target: { context: this.#context },
      awaitPromise: true,
      resultOwnership: 'none',
      userActivation: false,
    });
  }

  async evaluate(fnOrString, arg) {
    return parseJsonResult(scriptResult(await this.#call(jsonCallSource(fnOrString, arg))));
  }

  waitFor(fnOrString, arg, { timeout = waitTimeoutMs } = {}) {
    const what = typeof fnOrString === 'string' ? fnOrString : fnOrString.toString();
    return waitAcrossNavigations(
      async (left) => scriptResult(await this.#call(waitCallSource(fnOrString, arg, left))),
      timeout,
      what,
    );
  }

  async addInitScript(fnOrString, arg) {
    await this.#bidi.send('script.addPreloadScript', {
      functionDeclaration: `() => { ${initScriptBody(fnOrString, arg)} }`,
      contexts: [this.#context],
    });
  }

  #pointer(actions) {
    const source = this.#touch
      ? { type: 'pointer', id: 'finger', parameters: { pointerType: 'touch' }, actions }
      : { type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions };
    return this.#bidi.send('input.performActions', { context: this.#context, actions: [source] });
  }

  async click(x, y) {
    await this.#pointer(clickActions(x, y));
  }

  async mouseMove(x, y) {
    await this.#pointer(moveActions(x, y));
  }

  async press(key, { shift = false } = {}) {
    const actions = [{ type: 'key', id: 'keyboard', actions: keyActions(key, shift) }];
    await this.#bidi.send('input.performActions', { context: this.#context, actions });
  }

  async screenshot() {
    const { data } = await this.#bidi.send('browsingContext.captureScreenshot', { context: this.#context });
    return Buffer.from(data, 'base64');
  }

  close() {
    return this.#close();
  }
}
