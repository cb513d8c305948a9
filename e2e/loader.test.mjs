// SPDX-License-Identifier: GPL-3.0-or-later
// The small script a page loads for a .js design, which asks for the popup's own script: when it asks,
// that a click or Hide() before the popup's script came is not lost, and that the popup works pasted
// twice, from another folder and under Trusted Types, in every browser the suite drives.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { browsersRequired, chosenBrowsers, openBrowser } from './browsers.mjs';
import { browserTestSetup } from './helpers.mjs';

const testTimeout = { timeout: 60_000 };
const desktop = { width: 1280, height: 900 };
const picture = { width: 400, height: 300 };
const areas = [{ rect: [10, 250, 120, 40], kind: 'close', linkText: 'No, thanks' }];

const browsers = chosenBrowsers();
const setup = browserTestSetup();

function writeDesign(options = {}) {
  return setup.server.writeDesign({ picture, areas, texts: [], options });
}

// A shop's page with the script line in its head and whatever else the test gives.
function hostPage(urlPath, { head = '', body = '', headers = {} } = {}) {
  setup.server.addPage(
    urlPath,
    `<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>Garden shop</title>${head}</head>` +
      `<body><header><h1>Garden shop</h1></header><main><p>Seeds, tools and pots.</p>${body}</main></body></html>`,
    headers,
  );
  return setup.server.origin + urlPath;
}

// Page functions.
function shownPopup(id) {
  const dialog = document.getElementById(id);
  const image = dialog?.firstElementChild.shadowRoot.querySelector('img');
  return Boolean(dialog && image.complete && image.naturalWidth > 0 && dialog.getBoundingClientRect().width > 0);
}

function popupCount(id) {
  return document.querySelectorAll(`[id="${id}"]`).length;
}

function timing(scriptUrl) {
  const entry = performance.getEntriesByName(scriptUrl)[0];
  const navigation = performance.getEntriesByType('navigation')[0];
  return { asked: entry ? entry.startTime : null, loaded: navigation.loadEventStart };
}

function classicScripts(name) {
  return document.querySelectorAll(`script[src$="${name}_popup.js"]`).length;
}

for (const { kind, problem } of browsers) {
  const skip = setup.writerMissing
    ? 'the design writer is missing'
    : problem && !browsersRequired() && `${kind} cannot run here: ${problem}`;
  describe(`the loader in ${kind}`, { skip }, () => {
    let browser;
    before(async () => {
      browser = await openBrowser(kind);
    });
    after(async () => {
      await browser?.close();
    });

    async function withPage(body) {
      const page = await browser.newPage(desktop);
      try {
        return await body(page);
      } finally {
        await page.close();
      }
    }

    test('an at-once popup shows while a slow picture still holds back the load event', testTimeout, async () => {
      const design = await writeDesign();
      const slow = `${design.basePath}slow.png`;
      setup.server.hold(slow);
      // The page lets its picture come once the popup has shown.
      const url = hostPage(`${design.basePath}at-once.html`, {
        head:
          `<script>document.addEventListener('quillory:show', () => {` +
          `window.shownWhileLoading = document.readyState !== 'complete';` +
          `fetch('/release?path=' + encodeURIComponent(${JSON.stringify(slow)}));});</script>` +
          `<script src="${design.script}" defer></script>`,
        body: '<img src="slow.png" alt="Spring seeds">',
      });
      await withPage(async (page) => {
        await page.goto(url);
        await page.waitFor(shownPopup, `${design.name}-popup`);
        assert.equal(await page.evaluate(() => window.shownWhileLoading), true);
      });
    });

    test("a delayed popup's script is asked for only after the load event", testTimeout, async () => {
      const design = await writeDesign({ showTrigger: 'after-delay', showDelaySeconds: 1 });
      const slowMs = 1500;
      setup.server.delay(`${design.basePath}slow.png`, slowMs);
      const url = hostPage(`${design.basePath}delayed.html`, {
        head: `<script src="${design.script}" defer></script>`,
        body: '<img src="slow.png" alt="Spring seeds">',
      });
      await withPage(async (page) => {
        await page.goto(url);
        await page.waitFor(shownPopup, `${design.name}-popup`);
        const { asked, loaded } = await page.evaluate(timing, design.base + design.popupScript);
        assert.ok(asked !== null, 'the popup script was fetched');
        assert.ok(loaded >= slowMs, `load event at ${loaded} ms`);
        assert.ok(asked >= loaded, `asked at ${asked} ms, the load event at ${loaded} ms`);
      });
    });

    test('a click on the opener and Hide() before the popup script came are not lost', testTimeout, async () => {
      const design = await writeDesign({ showTrigger: 'on-click' });
      const popupPath = design.basePath + design.popupScript;
      setup.server.hold(popupPath);
      // Once the loader has run, the page calls Hide, clicks its opener and only then lets the popup
      // script come.
      const url = hostPage(`${design.basePath}on-click.html`, {
        head:
          `<script src="${design.script}" defer></script>` +
          `<script>document.addEventListener('DOMContentLoaded', () => {` +
          `try { Hide(); window.hidden = 'ok'; } catch (error) { window.hidden = String(error); }` +
          `document.getElementById('offer').click();` +
          `fetch('/release?path=' + encodeURIComponent(${JSON.stringify(popupPath)}));});</script>`,
        body: `<p><a id="offer" href="#${design.name}">See the offer</a></p>`,
      });
      await withPage(async (page) => {
        await page.goto(url);
        await page.waitFor(shownPopup, `${design.name}-popup`);
        assert.equal(await page.evaluate(() => window.hidden), 'ok');
        assert.equal(await page.evaluate(() => location.hash), '');
      });
    });

    const twice = [
      { name: 'in the head and at the end of the body', first: '', second: ' defer', secondInBody: true },
      { name: 'async twice', first: ' async', second: ' async', secondInBody: false },
    ];
    for (const row of twice) {
      test(`pasted twice (${row.name}): one popup, its script fetched once`, testTimeout, async () => {
        const design = await writeDesign();
        const line = (how) => `<script src="${design.script}"${how}></script>`;
        const url = hostPage(`${design.basePath}twice-${row.first.trim() || 'plain'}.html`, {
          head: line(row.first) + (row.secondInBody ? '' : line(row.second)),
          body: row.secondInBody ? line(row.second) : '',
        });
        await withPage(async (page) => {
          await page.goto(url);
          await page.waitFor(shownPopup, `${design.name}-popup`);
          assert.equal(await page.evaluate(popupCount, `${design.name}-popup`), 1);
          const popupPath = design.basePath + design.popupScript;
          assert.equal(setup.server.requests.filter((request) => request === popupPath).length, 1);
        });
      });
    }

    // The page in a folder of its own; under Trusted Types the loader adds a script through a policy
    // of its name where the page allows it, and imports the popup's script where it allows none.
    const elsewhere = [
      { name: 'no policy', policy: null, classic: 1 },
      { name: 'a Trusted Types policy of its name', policy: (name) => `quillory-${name}`, classic: 1 },
      { name: 'Trusted Types without any policy', policy: () => "'none'", classic: 0 },
    ];
    for (const row of elsewhere) {
      test(`hosted in another folder than the page, ${row.name}`, testTimeout, async () => {
        const design = await writeDesign();
        const headers = row.policy
          ? {
              'Content-Security-Policy': `require-trusted-types-for 'script'; trusted-types ${row.policy(design.name)}; default-src 'self'`,
            }
          : {};
        const url = hostPage(`/shop/pages/${design.name}.html`, {
          head: `<script src="${design.base}${design.script}" defer></script>`,
          headers,
        });
        await withPage(async (page) => {
          await page.goto(url);
          await page.waitFor(shownPopup, `${design.name}-popup`);
          assert.equal(await page.evaluate(classicScripts, design.name), row.classic);
          // A page that allows no policy at all has the browser report the loader's attempts.
          const problems = await page.problems();
          if (row.classic) {
            assert.deepEqual(problems, []);
          } else {
            assert.ok(problems.every((problem) => /trusted/i.test(problem)), problems.join('\n'));
          }
        });
      });
    }
  });
}
