// SPDX-License-Identifier: GPL-3.0-or-later
// What the WebDriver-driven pages share: page functions as source text, keys as WebDriver codes, and
// the browser processes a test run must not leave behind.

// How long a navigation or a wait may take before the page API gives up.
export const navigationTimeoutMs = 15_000;
export const waitTimeoutMs = 5_000;

// A function and its argument as one expression; a string already is one.
export function callExpression(fnOrString, arg) {
  if (typeof fnOrString === 'string') {
    return `(${fnOrString})`;
  }
  return `(${fnOrString.toString()})(${arg === undefined ? '' : JSON.stringify(arg)})`;
}

// The body of an init script: a string is a script of its own, a function is called with its argument.
export function initScriptBody(fnOrString, arg) {
  return typeof fnOrString === 'string' ? fnOrString : `${callExpression(fnOrString, arg)};`;
}

// A page function whose value travels back as JSON text, so that every engine returns the same value.
export function jsonCallSource(fnOrString, arg) {
  return (
    `async function () { const value = await ${callExpression(fnOrString, arg)};` +
    ' return value === undefined ? undefined : JSON.stringify(value); }'
  );
}

export function parseJsonResult(text) {
  return text === undefined || text === null ? undefined : JSON.parse(text);
}

const keyCodes = { Tab: '\uE004', Enter: '\uE007', Escape: '\uE00C', Shift: '\uE008' };

export function keyCode(key) {
  if (key.length === 1) {
    return key;
  }
  const code = keyCodes[key];
  if (!code) {
    throw new Error(`press: unknown key ${key} (Tab, Escape, Enter or one character)`);
  }
  return code;
}

// Key actions for one press, with Shift held around it when asked.
export function keyActions(key, shift) {
  const code = keyCode(key);
  const press = [
    { type: 'keyDown', value: code },
    { type: 'keyUp', value: code },
  ];
  if (!shift) {
    return press;
  }
  return [{ type: 'keyDown', value: keyCodes.Shift }, ...press, { type: 'keyUp', value: keyCodes.Shift }];
}

// Pointer actions for a click (or a tap) at a point of the viewport.
export function clickActions(x, y) {
  return [
    { type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport', duration: 0 },
    { type: 'pointerDown', button: 0 },
    { type: 'pointerUp', button: 0 },
  ];
}

export function moveActions(x, y) {
  return [{ type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport', duration: 0 }];
}

// A page function that checks fnOrString(arg) on every frame until it is truthy or the time is up.
export function waitCallSource(fnOrString, arg, timeout) {
  return (
    'async function () { const deadline = performance.now() + ' +
    String(timeout) +
    '; for (;;) {' +
    ` const value = await ${callExpression(fnOrString, arg)};` +
    ' if (value) { return JSON.stringify(value); }' +
    ' if (performance.now() > deadline) { return undefined; }' +
    ' await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))); } }'
  );
}

const retryDelayMs = 20;

// Runs a waiting page call again when a navigation cut it off, until the time is up.
export async function waitAcrossNavigations(runWait, timeout, what) {
  const deadline = Date.now() + timeout;
  let lastError = null;
  for (;;) {
    const left = deadline - Date.now();
    if (left <= 0) {
      throw new Error(`waitFor timed out after ${timeout} ms: ${what}${lastError ? ` (${lastError.message})` : ''}`);
    }
    try {
      const text = await runWait(left);
      if (text === undefined || text === null) {
        throw new Error(`waitFor timed out after ${timeout} ms: ${what}`);
      }
      return JSON.parse(text);
    } catch (error) {
      if (error.message.startsWith('waitFor timed out')) {
        throw error;
      }
      lastError = error;
      await new Promise((resolve) => setTimeout(resolve, retryDelayMs));
    }
  }
}

const children = new Set();
// A test run that ends abruptly must not leave displays and browsers behind.
process.once('exit', () => {
  for (const child of children) {
    child.kill('SIGKILL');
  }
});

export function killOnExit(child) {
  children.add(child);
  child.once('exit', () => children.delete(child));
  return child;
}
