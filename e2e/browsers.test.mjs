// SPDX-License-Identifier: GPL-3.0-or-later
// The page API (browsers.mjs) behaves alike in every browser: the popup tests rely on each of these.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { browsersRequired, chosenBrowsers, openBrowser } from './browsers.mjs';
import { TestServer } from './helpers.mjs';

const testTimeout = { timeout: 30_000 };
const strictPolicy = "default-src 'none'; script-src 'self'; style-src 'unsafe-inline'; img-src 'self'";

let server;
const browsers = chosenBrowsers();

test('under ctest every browser is there', { skip: !browsersRequired() && 'only under ctest' }, () => {
  assert.deepEqual(
    browsers.filter((entry) => entry.problem),
    [],
  );
});

// A page of fixed parts: a button at a known place, a text field, a script of the page's own.
const fixture = `<!DOCTYPE html><html lang="en"><head><title>Fixture</title>
<style>body { margin: 0 } #button { position: absolute; left: 100px; top: 50px; width: 80px; height: 40px }</style>
</head><body><button id="button">Press</button><input id="field"><a id="link" href="#here">Link</a>
<script src="/fixture.js"></script></body></html>`;

const fixtureScript = `window.seenAtStart = window.early;
window.events = [];
for (const type of ['click', 'touchstart', 'keydown']) {
  document.addEventListener(type, (event) => {
    const point = event.touches?.[0] ?? event;
    window.events.push({ type, target: event.target.id, key: event.key, shift: event.shiftKey,
      x: Math.round(point.clientX), y: Math.round(point.clientY) });
  });
}
setTimeout(() => { window.later = 'arrived'; }, 300);`;

before(async () => {
  server = await new TestServer().start();
  server.addPage('/fixture.html', fixture);
  server.addPage('/strict.html', fixture, { 'Content-Security-Policy': strictPolicy });
  server.addPage('/noisy.html', '<!DOCTYPE html><title>Noisy</title><script src="/noisy.js"></script>');
  const script = { 'Content-Type': 'text/javascript' };
  server.addPage('/fixture.js', fixtureScript, script);
  server.addPage(
    '/noisy.js',
    "console.error('broken', 42); setTimeout(() => { throw new Error('late failure'); });",
    script,
  );
});

after(async () => {
  await server?.stop();
});

function pngSize(png) {
  assert.equal(png.subarray(1, 4).toString('latin1'), 'PNG');
  return { width: png.readUInt32BE(16), height: png.readUInt32BE(20) };
}

for (const { kind, problem } of browsers) {
  describe(`page API in ${kind}`, { concurrency: 2, skip: problem }, () => {
    let browser;
    before(async () => {
      browser = await openBrowser(kind);
    });
    after(async () => {
      await browser?.close();
    });

    async function withPage(options, body) {
      const page = await browser.newPage(options);
      try {
        return await body(page);
      } finally {
        await page.close();
      }
    }

    const viewports = [
      { width: 1280, height: 900, scale: 1 },
      { width: 390, height: 844, scale: 1 },
      { width: 390, height: 844, scale: 2 },
    ];
    for (const { width, height, scale } of viewports) {
      test(`a ${width} x ${height} page at scale ${scale} has that viewport and screenshot`, testTimeout, async () => {
        await withPage({ width, height, scale }, async (page) => {
          await page.goto(`${server.origin}/fixture.html`);
          assert.equal(await page.evaluate(() => document.readyState), 'complete');
          assert.deepEqual(await page.evaluate(() => [innerWidth, innerHeight, devicePixelRatio]), [
            width,
            height,
            scale,
          ]);
          assert.deepEqual(pngSize(await page.screenshot()), { width: width * scale, height: height * scale });
        });
      });
    }

    test('evaluate returns JSON values and passes its argument', testTimeout, async () => {
      await withPage({ width: 800, height: 600 }, async (page) => {
        await page.goto(`${server.origin}/fixture.html`);
        assert.deepEqual(await page.evaluate((arg) => ({ ...arg, title: document.title }), { n: 1, s: 'é"<' }), {
          n: 1,
          s: 'é"<',
          title: 'Fixture',
        });
        assert.equal(await page.evaluate('document.querySelectorAll("button").length'), 1);
        assert.equal(await page.evaluate(() => undefined), undefined);
        assert.equal(await page.evaluate(() => new Promise((resolve) => setTimeout(() => resolve(7), 10))), 7);
        await assert.rejects(page.evaluate(() => missingName.property));
        assert.equal(await page.url(), `${server.origin}/fixture.html`);
      });
    });

    test('waitFor waits for a later value and gives up after its timeout', testTimeout, async () => {
      await withPage({ width: 800, height: 600 }, async (page) => {
        await page.goto(`${server.origin}/fixture.html`);
        assert.equal(await page.waitFor(() => window.later), 'arrived');
        await assert.rejects(
          page.waitFor(() => window.never, undefined, { timeout: 300 }),
          /timed out/,
        );
      });
    });

    for (const path of ['/fixture.html', '/strict.html']) {
      test(`an init script runs before the page's scripts of ${path}, on reload too`, testTimeout, async () => {
        await withPage({ width: 800, height: 600 }, async (page) => {
          await page.addInitScript((value) => {
            window.early = value;
          }, 'set early');
          await page.goto(`${server.origin}${path}`);
          assert.equal(await page.evaluate(() => window.seenAtStart), 'set early');
          await page.evaluate(() => {
            window.seenAtStart = 'overwritten';
          });
          await page.reload();
          assert.equal(await page.evaluate(() => window.seenAtStart), 'set early');
          assert.deepEqual(await page.problems(), []);
        });
      });
    }

    for (const touch of [false, true]) {
      test(`a ${touch ? 'tap' : 'click'} lands on the element at its point`, testTimeout, async () => {
        await withPage({ width: 800, height: 600, touch }, async (page) => {
          await page.goto(`${server.origin}/fixture.html`);
          await page.click(140, 70);
          const events = await page.waitFor(() => window.events.some((e) => e.type === 'click') && window.events);
          const click = events.find((event) => event.type === 'click');
          assert.deepEqual(click, { type: 'click', target: 'button', x: 140, y: 70, shift: false });
          // WebKitGTK has no touch input without a touch screen: its taps are clicks.
          const asTouch = touch && kind !== 'webkit';
          assert.equal(events[0].type, asTouch ? 'touchstart' : 'click');
          const pointer = await page.evaluate(() => [
            ...['(hover: hover)', '(pointer: fine)'].map((q) => matchMedia(q).matches),
            'ontouchstart' in window,
            navigator.maxTouchPoints > 0,
          ]);
          assert.deepEqual(pointer, asTouch ? [false, false, true, true] : [true, true, false, false]);
        });
      });
    }

    test('keys move the focus forward and back and type characters', testTimeout, async () => {
      await withPage({ width: 800, height: 600 }, async (page) => {
        await page.goto(`${server.origin}/fixture.html`);
        await page.evaluate(() => document.querySelector('#button').focus());
        await page.press('Tab');
        await page.press('a');
        await page.press('B');
        assert.deepEqual(await page.evaluate(() => [document.activeElement.id, document.activeElement.value]), [
          'field',
          'aB',
        ]);
        await page.press('Tab', { shift: true });
        assert.equal(await page.evaluate(() => document.activeElement.id), 'button');
        await page.press('Escape');
        const keys = await page.evaluate(() => window.events.filter((e) => e.type === 'keydown').map((e) => e.key));
        // WebKitWebDriver sends Shift+Tab as a key WebKitGTK cannot name; the focus still moves back.
        const shiftTab = kind === 'webkit' ? 'Unidentified' : 'Tab';
        assert.deepEqual(keys, ['Tab', 'a', 'B', 'Shift', shiftTab, 'Escape']);
      });
    });

    for (const reducedMotion of [false, true]) {
      test(`reducedMotion ${reducedMotion} is what the page's media query sees`, testTimeout, async () => {
        await withPage({ width: 800, height: 600, reducedMotion }, async (page) => {
          await page.goto(`${server.origin}/fixture.html`);
          assert.equal(
            await page.evaluate(() => matchMedia('(prefers-reduced-motion: reduce)').matches),
            reducedMotion,
          );
        });
      });
    }

    test('console errors and uncaught errors are recorded', testTimeout, async () => {
      await withPage({ width: 800, height: 600 }, async (page) => {
        await page.goto(`${server.origin}/noisy.html`);
        await page.waitFor(() => new Promise((resolve) => setTimeout(() => resolve(true), 50)));
        const problems = await page.problems();
        assert.equal(problems.length, 2, problems.join('\n'));
        assert.match(problems[0], /^console error: broken 42/);
        assert.match(problems[1], /^page error: .*late failure/);
      });
    });

    test('pages share no cookies', testTimeout, async () => {
      await withPage({ width: 800, height: 600 }, async (first) => {
        await first.goto(`${server.origin}/fixture.html`);
        await first.evaluate(() => {
          document.cookie = 'seen=1; path=/';
        });
        await withPage({ width: 800, height: 600 }, async (second) => {
          await second.goto(`${server.origin}/fixture.html`);
          assert.equal(await second.evaluate(() => document.cookie), '');
        });
        assert.equal(await first.evaluate(() => document.cookie), 'seen=1');
      });
    });
  });
}
