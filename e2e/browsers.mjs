// SPDX-License-Identifier: GPL-3.0-or-later
// One small page API over the three browser engines the popup is tested in: Chromium (through
// playwright-core), Firefox ESR (WebDriver BiDi) and WebKitGTK (WebKitWebDriver, classic WebDriver).
//
//   availableBrowsers()     -> [{ kind: 'chromium' | 'firefox' | 'webkit', problem?: why it cannot run here }]
//   openBrowser(kind)       -> { kind, newPage({ width, height, touch, reducedMotion, scale }), close() }
//                              (scale: device pixels per CSS pixel, 1 unless given)
//   page.goto(url)          navigates and waits for the load event; page.reload() likewise
//   page.url()              the address the page shows (a promise, as every call here)
//   page.evaluate(f, arg)   runs f(arg) in the page (a string is an expression) and returns its JSON value
//   page.waitFor(f, arg, { timeout })  polls f(arg) until it is truthy and returns that value
//   page.addInitScript(f, arg)         runs f(arg) before the page's own scripts on every navigation
//   page.click(x, y)        a mouse click, or a tap on a touch page; page.mouseMove(x, y)
//   page.press(key, { shift })  'Tab', 'Escape', 'Enter' or a character
//   page.screenshot()       a PNG Buffer of the viewport
//   page.problems()         what the page's console would show as errors and warnings, and uncaught errors
//   page.close()
import { existsSync, statSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { findFirefox, openFirefox } from './firefox.mjs';
import { findMiniBrowser, findWebKitDriver, findXvfb, openWebKit } from './webkit.mjs';
import { navigationTimeoutMs, waitTimeoutMs } from './pagecalls.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));

export const browserKinds = ['chromium', 'firefox', 'webkit'];

export function onPath(name) {
  for (const folder of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(folder || '.', name);
    try {
      if (statSync(candidate).isFile()) {
        return candidate;
      }
    } catch {
      // not in this folder
    }
  }
  return null;
}

function moduleInstalled(name) {
  return existsSync(path.join(here, 'node_modules', name));
}

export function findChromium() {
  const configured = process.env.QUILLORY_CHROMIUM;
  if (configured) {
    if (!existsSync(configured)) {
      throw new Error(`QUILLORY_CHROMIUM names ${configured}, which does not exist.`);
    }
    return configured;
  }
  const found = onPath('chromium') || onPath('chromium-browser');
  if (!found) {
    throw new Error('Chromium is not installed: apt-get install chromium, or set QUILLORY_CHROMIUM to its path.');
  }
  return found;
}

export const chromiumArguments = [
  '--disable-background-networking',
  '--disable-component-update',
  '--no-first-run',
  '--disable-sync',
];

function chromiumProblem() {
  if (!moduleInstalled('playwright-core')) {
    return `playwright-core is not installed in ${path.join(here, 'node_modules')}: run "npm ci --prefix e2e".`;
  }
  try {
    findChromium();
  } catch (error) {
    return error.message;
  }
  return undefined;
}

function firefoxProblem() {
  if (!moduleInstalled('ws')) {
    return `ws is not installed in ${path.join(here, 'node_modules')}: run "npm ci --prefix e2e".`;
  }
  try {
    const binary = findFirefox(onPath);
    if (!existsSync(binary)) {
      return `QUILLORY_FIREFOX names ${binary}, which does not exist.`;
    }
  } catch (error) {
    return error.message;
  }
  return undefined;
}

function webkitTools() {
  return { driver: findWebKitDriver(onPath), miniBrowser: findMiniBrowser(), xvfb: findXvfb(onPath) };
}

function webkitProblem() {
  try {
    const tools = webkitTools();
    const gone = Object.values(tools).find((file) => !existsSync(file));
    return gone ? `${gone} does not exist.` : undefined;
  } catch (error) {
    return error.message;
  }
}

const problemOf = {
  chromium: chromiumProblem,
  firefox: firefoxProblem,
  webkit: webkitProblem,
};

// Every kind with what keeps it from running here, if anything.
export function availableBrowsers() {
  return browserKinds.map((kind) => {
    const check = problemOf[kind];
    const problem = check();
    return problem ? { kind, problem } : { kind };
  });
}

// The kinds a test suite should run in: all of them, or the ones QUILLORY_BROWSERS names (comma-separated).
export function chosenBrowsers() {
  const named = (process.env.QUILLORY_BROWSERS || '')
    .split(',')
    .map((name) => name.trim())
    .filter(Boolean);
  const unknown = named.filter((name) => !browserKinds.includes(name));
  if (unknown.length > 0) {
    throw new Error(`QUILLORY_BROWSERS names unknown browsers: ${unknown.join(', ')}`);
  }
  return availableBrowsers().filter(({ kind }) => named.length === 0 || named.includes(kind));
}

// Under ctest every browser must be there; by hand a missing one only skips its tests.
export function browsersRequired() {
  return process.env.QUILLORY_REQUIRE_BROWSERS === '1';
}

export async function openBrowser(kind) {
  const problem = availableBrowsers().find((entry) => entry.kind === kind)?.problem;
  if (problem) {
    throw new Error(`${kind} cannot run here: ${problem}`);
  }
  if (kind === 'chromium') {
    return openChromium();
  }
  if (kind === 'firefox') {
    return openFirefox(findFirefox(onPath));
  }
  if (kind === 'webkit') {
    return openWebKit(webkitTools());
  }
  throw new Error(`unknown browser ${kind}`);
}

// ---------------------------------------------------------------------------------------------------
// Chromium

async function openChromium() {
  const { chromium } = await import('playwright-core');
  const browser = await chromium.launch({
    executablePath: findChromium(),
    headless: true,
    timeout: 30_000,
    args: chromiumArguments,
  });
  return {
    kind: 'chromium',
    async newPage({ width, height, touch = false, reducedMotion = false, scale = 1 } = {}) {
      const context = await browser.newContext({
        viewport: { width, height },
        deviceScaleFactor: scale,
        hasTouch: touch,
        reducedMotion: reducedMotion ? 'reduce' : 'no-preference',
      });
      context.setDefaultTimeout(waitTimeoutMs);
      context.setDefaultNavigationTimeout(navigationTimeoutMs);
      return new ChromiumPage(context, await context.newPage(), touch);
    },
    close: () => browser.close(),
  };
}

// The value as the other engines give it, which send it as JSON text: no undefined members.
function asJson(value) {
  return value === undefined ? undefined : JSON.parse(JSON.stringify(value));
}

class ChromiumPage {
  #context;
  #page;
  #touch;
  #problems = [];

  constructor(context, page, touch) {
    this.#context = context;
    this.#page = page;
    this.#touch = touch;
    page.on('console', (message) => {
      if (message.type() === 'error' || message.type() === 'warning') {
        this.#problems.push(`console ${message.type()}: ${message.text()}`);
      }
    });
    page.on('pageerror', (error) => this.#problems.push(`page error: ${error.message}`));
  }

  // The Playwright page, for the tests that need what only Chromium offers (a fake clock, new tabs).
  get playwright() {
    return this.#page;
  }

  async goto(url) {
    await this.#page.goto(url, { waitUntil: 'load' });
  }

  async reload() {
    await this.#page.reload({ waitUntil: 'load' });
  }

  async url() {
    return this.#page.url();
  }

  async problems() {
    return [...this.#problems];
  }

  async evaluate(fnOrString, arg) {
    const value = await (typeof fnOrString === 'string'
      ? this.#page.evaluate(fnOrString)
      : this.#page.evaluate(fnOrString, arg));
    return asJson(value);
  }

  async waitFor(fnOrString, arg, { timeout = waitTimeoutMs } = {}) {
    let handle;
    try {
      handle = await this.#page.waitForFunction(fnOrString, arg, { timeout });
    } catch (error) {
      throw new Error(`waitFor timed out after ${timeout} ms: ${fnOrString}`, { cause: error });
    }
    try {
      return asJson(await handle.jsonValue());
    } finally {
      await handle.dispose();
    }
  }

  addInitScript(fnOrString, arg) {
    return typeof fnOrString === 'string'
      ? this.#page.addInitScript({ content: fnOrString })
      : this.#page.addInitScript(fnOrString, arg);
  }

  click(x, y) {
    return this.#touch ? this.#page.touchscreen.tap(x, y) : this.#page.mouse.click(x, y);
  }

  mouseMove(x, y) {
    return this.#page.mouse.move(x, y);
  }

  press(key, { shift = false } = {}) {
    return this.#page.keyboard.press(shift ? `Shift+${key}` : key);
  }

  screenshot() {
    return this.#page.screenshot();
  }

  close() {
    return this.#context.close();
  }
}
