// SPDX-License-Identifier: GPL-3.0-or-later
// The popup on host pages that look like real sites, in every browser the suite drives: each page at a
// desktop and a phone size, served the way a typical server serves files (its content types and nosniff).
import assert from 'node:assert/strict';
import { copyFile, readFile, rm } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, test } from 'node:test';

import { browsersRequired, chosenBrowsers } from './browsers.mjs';
import { browserForSuite, browserTestSetup, popupScriptRan } from './helpers.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const testTimeout = { timeout: 60_000 };

const desktop = { width: 1280, height: 900 };
// A phone whose visitor asked for reduced motion.
const phone = { width: 390, height: 844, touch: true, reducedMotion: true };

const picture = { width: 400, height: 300 };
const areas = [
  { rect: [10, 250, 120, 40], kind: 'close', linkText: 'No, thanks' },
  { rect: [150, 250, 230, 40], kind: 'web', address: '/landing?from=popup', linkText: 'See the sale' },
  { rect: [20, 20, 360, 40], kind: 'mail', address: 'sales@example.com?subject=Spring' },
];
const texts = [{ rect: [20, 100, 360, 40], text: 'Spring sale' }];
const areaNames = ['No, thanks', 'See the sale', 'E-mail sales@example.com'];

// Where the 400 x 300 popup lands, centred, and the close area's ring on it, in CSS pixels of the viewport.
const expected = {
  desktop: { popup: { x: 440, y: 300, width: 400, height: 300 }, ring: { x: 450, y: 550, width: 120, height: 40 } },
  // 374 wide with 8 px either side: scaled by 0.935, the area from (9, 234) to (122, 271).
  phone: { popup: { x: 8, y: 282, width: 374, height: 281 }, ring: { x: 17, y: 516, width: 113, height: 37 } },
};

const trustedTypesPolicy = "require-trusted-types-for 'script'; trusted-types 'none'; default-src 'self'";

// The pages, each with the script line pasted its own way.
const hosts = [
  { name: 'plain', line: 'defer', close: 'area' },
  { name: 'bootstrap', line: 'plain', close: 'button' },
  { name: 'tailwind', line: 'async', close: 'escape' },
  { name: 'theme', line: 'plain', close: 'backdrop' },
  { name: 'styled-dialog', line: 'defer', close: 'area' },
  { name: 'rtl', line: 'async', close: 'button' },
  { name: 'trusted-types', line: 'defer', close: 'escape', headers: { 'Content-Security-Policy': trustedTypesPolicy } },
];

const browsers = chosenBrowsers();
const setup = browserTestSetup();

// The script under the name the completion dialog gives for new designs.
async function publishedScript(design) {
  if (design.script.endsWith('.js')) {
    return design.script;
  }
  const script = design.script.replace(/\.dat$/, '.js');
  await copyFile(path.join(design.folder, design.script), path.join(design.folder, script));
  return script;
}

function scriptLine(script, how) {
  const attribute = how === 'plain' ? '' : ` ${how}`;
  return `<script src="${script}"${attribute}></script>`;
}

async function hostPage(host, designs, how = host.line, file = host.name) {
  const page = await readFile(path.join(here, 'hosts', `${file}.html`), 'utf8');
  const lines = [];
  for (const design of designs) {
    lines.push(scriptLine(design.base + (await publishedScript(design)), how));
  }
  const url = `${designs[0].base}${host.name}-${how}.html`;
  setup.server.addPage(new URL(url).pathname, page.replace('<!-- popup -->', lines.join('\n')), host.headers);
  return url;
}

async function writeDesign(options = {}, copies = []) {
  return setup.server.writeDesign({ picture, areas, texts, options, copies });
}

// Page functions: they run in the browser and see only what they are given.
function popupState(id) {
  const dialog = document.getElementById(id);
  if (!dialog) {
    return null;
  }
  const box = dialog.getBoundingClientRect();
  const shadow = dialog.firstElementChild.shadowRoot;
  const image = shadow.querySelector('img');
  return {
    open: dialog.open || dialog.matches(':popover-open'),
    loaded: image.complete && image.naturalWidth > 0,
    box: { x: box.x, y: box.y, width: box.width, height: box.height },
    // The page's own CSS animations and transitions; the popup's entrance is a script animation.
    animations: dialog
      .getAnimations()
      .filter((animation) => 'animationName' in animation || 'transitionProperty' in animation).length,
    overflow: getComputedStyle(document.documentElement).overflow,
  };
}

function shownPopup(id) {
  const dialog = document.getElementById(id);
  const image = dialog?.firstElementChild.shadowRoot.querySelector('img');
  return Boolean(dialog && image.complete && image.naturalWidth > 0 && dialog.getBoundingClientRect().width > 0);
}

function focusState(id) {
  let active = document.activeElement;
  while (active && active.shadowRoot && active.shadowRoot.activeElement) {
    active = active.shadowRoot.activeElement;
  }
  const dialog = document.getElementById(id);
  const shadow = dialog.firstElementChild.shadowRoot;
  const ring = shadow.querySelector('div');
  const ringStyle = getComputedStyle(ring);
  const box = ring.getBoundingClientRect();
  const button = shadow.querySelector('button');
  return {
    inside: dialog.contains(document.activeElement),
    name: active.getAttribute('alt') || active.getAttribute('aria-label') || active.tagName,
    ring:
      ringStyle.display === 'none'
        ? null
        : {
            box: { x: box.x, y: box.y, width: box.width, height: box.height },
            light: [ringStyle.borderTopWidth, ringStyle.borderTopColor],
            dark: [ringStyle.outlineWidth, ringStyle.outlineColor, ringStyle.outlineStyle],
          },
    buttonShadow: getComputedStyle(button).boxShadow,
  };
}

// The middle of the close button or of the first area, where a visitor would click it.
function controlCentre({ popup, which }) {
  const dialog = document.getElementById(popup);
  if (which === 'button') {
    const box = dialog.firstElementChild.shadowRoot.querySelector('button').getBoundingClientRect();
    return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  }
  const [left, top, right, bottom] = dialog.querySelector('area').coords.split(',').map(Number);
  const box = dialog.getBoundingClientRect();
  return { x: box.x + (left + right) / 2, y: box.y + (top + bottom) / 2 };
}

// Run once the script has run: on a second visit it registers nothing but returns at once.
function scriptRan() {
  return document.readyState === 'complete' && typeof window.Hide === 'function';
}

async function runAxe(page) {
  await page.evaluate(`(function () { ${setup.axeSource}\n; window.axe = axe; return true; })()`);
  return page.evaluate(async () => {
    const results = await window.axe.run(document, {
      runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa'] },
    });
    return results.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  });
}

async function close(page, design, how) {
  const id = `${design.name}-popup`;
  if (how === 'escape') {
    await page.press('Escape');
  } else if (how === 'backdrop') {
    await page.click(4, 4);
  } else {
    const centre = await page.evaluate(controlCentre, { popup: id, which: how });
    await page.click(Math.round(centre.x), Math.round(centre.y));
  }
  await page.waitFor((popup) => !document.getElementById(popup), id);
}

for (const { kind, problem } of browsers) {
  const skip = setup.writerMissing
    ? 'the design writer is missing'
    : problem && !browsersRequired() && `${kind} cannot run here: ${problem}`;
  describe(`host pages in ${kind}`, { skip }, () => {
    const withPage = browserForSuite(kind);

    for (const host of hosts) {
      for (const [device, size] of Object.entries({ desktop, phone })) {
        test(`${host.name} at ${size.width} x ${size.height}: placed, ringed, trapped, closed by ${host.close}, not repeated`, testTimeout, async () => {
          const design = await writeDesign({ backdrop: true, repeatEnabled: true, repeatIntervalMs: 60_000 });
          const id = `${design.name}-popup`;
          const url = await hostPage(host, [design]);
          await withPage(size, async (page) => {
            await page.goto(url);
            await page.waitFor(shownPopup, id);
            const shown = await page.evaluate(popupState, id);
            assert.deepEqual(shown.box, expected[device].popup);
            assert.equal(shown.overflow, 'hidden', 'the page does not scroll behind the popup');
            assert.equal(shown.animations, 0, "the page's dialog animation does not play on the popup");

            // The first Shift+Tab stays inside, then the controls take turns.
            await page.press('Tab', { shift: true });
            assert.equal((await page.evaluate(focusState, id)).name, 'Close');
            await page.press('Tab');
            const focused = await page.evaluate(focusState, id);
            assert.equal(focused.name, 'No, thanks');
            assert.deepEqual(focused.ring.box, expected[device].ring);
            assert.deepEqual(focused.ring.light, ['2px', 'rgb(255, 255, 255)']);
            assert.deepEqual(focused.ring.dark, ['2px', 'rgb(26, 26, 26)', 'solid']);
            await page.press('Tab', { shift: true });
            const onButton = await page.evaluate(focusState, id);
            assert.equal(onButton.name, 'Close');
            assert.equal(onButton.ring, null, 'the area ring goes with the focus');
            assert.match(onButton.buttonShadow, /rgb\(255, 255, 255\) 0px 0px 0px 4px/);

            const names = await page.evaluate(
              (popup) => Array.from(document.getElementById(popup).querySelectorAll('area'), (area) => area.alt),
              id,
            );
            assert.deepEqual(names, areaNames);
            assert.deepEqual(await runAxe(page), []);

            await close(page, design, host.close);
            const closed = await page.evaluate(() => ({
              overflow: getComputedStyle(document.documentElement).overflow,
              scrolls: document.documentElement.scrollHeight > document.documentElement.clientHeight,
            }));
            assert.deepEqual(closed, { overflow: 'visible', scrolls: true });

            await page.reload();
            await page.waitFor(scriptRan);
            assert.equal(await page.evaluate((popup) => document.getElementById(popup), id), null);
            // A page that allows no Trusted Types policy at all has the browser report the loader's
            // attempt at one before it imports the popup's script.
            const problems = await page.problems();
            if (host.headers) {
              assert.ok(problems.every((problem) => /trusted/i.test(problem)), problems.join('\n'));
            } else {
              assert.deepEqual(problems, []);
            }
          });
        });
      }
    }

    test('a web area leads to its address', testTimeout, async () => {
      const design = await writeDesign();
      const url = await hostPage(hosts[0], [design]);
      await withPage(desktop, async (page) => {
        await page.goto(url);
        const id = `${design.name}-popup`;
        await page.waitFor(shownPopup, id);
        // The web area lies from 150 to 380 across and 250 to 290 down the popup.
        const box = (await page.evaluate(popupState, id)).box;
        await page.click(box.x + 265, box.y + 270);
        // Asked from outside: a page function could be caught in the navigation itself.
        const landing = `${setup.server.origin}/landing?from=popup`;
        for (let tries = 0; (await page.url()) !== landing; ++tries) {
          assert.ok(tries < 100, `the page went to ${landing}, not ${await page.url()}`);
          await new Promise((resolve) => setTimeout(resolve, 50));
        }
      });
    });

    test('a transformed body: the popup without backdrop sits in the viewport and the page keeps its place', testTimeout, async () => {
      const design = await writeDesign({ showTrigger: 'after-delay', showDelaySeconds: 1 });
      const id = `${design.name}-popup`;
      const url = await hostPage({ name: 'transformed-body' }, [design], 'defer');
      await withPage(desktop, async (page) => {
        await page.goto(url);
        await page.evaluate(() => window.scrollTo(0, 300));
        await page.waitFor(shownPopup, id);
        const state = await page.evaluate(
          (popup) => {
            const box = document.getElementById(popup).getBoundingClientRect();
            const root = document.documentElement;
            return {
              scrollY: window.scrollY,
              left: box.left,
              right: root.clientWidth - box.right,
              top: box.top,
              bottom: root.clientHeight - box.bottom,
            };
          },
          id,
        );
        assert.equal(state.scrollY, 300);
        assert.ok(Math.abs(state.left - state.right) <= 1, `centred across: ${state.left} and ${state.right}`);
        assert.ok(Math.abs(state.top - state.bottom) <= 1, `centred down: ${state.top} and ${state.bottom}`);
        await page.press('Escape');
        await page.waitFor((popup) => !document.getElementById(popup), id);
        assert.equal(await page.evaluate(() => window.scrollY), 300);
      });
    });

    // The lower popup shows first; the other one comes on top of it a moment later.
    const twoPopups = [
      { label: 'the top one first, by Escape', lowerCloseAfterMs: 0 },
      { label: 'the lower one first, by its own time', lowerCloseAfterMs: 1500 },
    ];
    for (const row of twoPopups) {
      test(`two popups with backdrop: Escape closes the topmost only; closing ${row.label}`, testTimeout, async () => {
        const lower = await writeDesign({
          backdrop: true,
          closeAfterEnabled: row.lowerCloseAfterMs > 0,
          closeAfterMs: row.lowerCloseAfterMs,
        });
        const upper = await writeDesign({ backdrop: true, showTrigger: 'after-delay', showDelaySeconds: 1 });
        const url = await hostPage({ name: 'two-popups' }, [lower, upper], 'defer');
        const ids = [lower, upper].map((design) => `${design.name}-popup`);
        const openPopups = (popups) => popups.filter((popup) => document.getElementById(popup)).length;
        const overflow = () => getComputedStyle(document.documentElement).overflow;
        await withPage(desktop, async (page) => {
          await page.goto(url);
          await page.waitFor(shownPopup, ids[0]);
          await page.waitFor(shownPopup, ids[1]);
          if (row.lowerCloseAfterMs > 0) {
            await page.waitFor((popup) => !document.getElementById(popup), ids[0]);
            assert.equal(await page.evaluate(overflow), 'hidden', 'still locked while the upper one shows');
            await page.press('Escape');
            await page.waitFor((popup) => !document.getElementById(popup), ids[1]);
          } else {
            await page.press('Escape');
            await page.waitFor((popup) => !document.getElementById(popup), ids[1]);
            assert.equal(await page.evaluate(openPopups, ids), 1, 'the lower one stays');
            assert.equal(await page.evaluate(overflow), 'hidden');
            await page.press('Escape');
            await page.waitFor((popup) => !document.getElementById(popup), ids[0]);
          }
          assert.equal(await page.evaluate(overflow), 'visible');
        });
      });
    }

    // A picture wider than the default page size is shown 800 pixels wide; its areas keep the picture's
    // coordinates and are scaled with it, on a desktop and on a phone.
    for (const [device, size] of Object.entries({ desktop, phone })) {
      test(`a 1600-pixel picture's areas hit where the design put them on a ${device}`, testTimeout, async () => {
        const design = await setup.server.writeDesign({
          picture: { width: 1600, height: 1200 },
          areas: [
            { rect: [0, 0, 800, 1200], kind: 'web', address: '/landing?half=left' },
            { rect: [800, 0, 800, 1200], kind: 'web', address: '/landing?half=right' },
          ],
          // With the scroll lock the page's scroll bar is gone and the phone's whole width is there.
          options: { backdrop: true },
        });
        const id = `${design.name}-popup`;
        const url = await hostPage(hosts[0], [design]);
        await withPage(size, async (page) => {
          await page.goto(url);
          await page.waitFor(shownPopup, id);
          const box = (await page.evaluate(popupState, id)).box;
          assert.equal(box.width, device === 'desktop' ? 800 : 374);
          // 55 % across the popup lies in the right half of the picture, 45 % in the left.
          await page.click(Math.round(box.x + 0.55 * box.width), Math.round(box.y + box.height / 2));
          const landing = `${setup.server.origin}/landing?half=right`;
          for (let tries = 0; (await page.url()) !== landing; ++tries) {
            assert.ok(tries < 100, `the page went to ${landing}, not ${await page.url()}`);
            await new Promise((resolve) => setTimeout(resolve, 50));
          }
        });
      });
    }

    // The browser chooses among the copies that were written; the popup's size stays the page size.
    const pictureRows = [
      { copies: [], scale: 1, taken: 'picture' },
      { copies: ['2x'], scale: 1, taken: 'picture' },
      { copies: ['2x'], scale: 2, taken: 'picture2x' },
      { copies: ['webp', 'webp2x'], scale: 1, taken: 'webp' },
      { copies: ['2x', 'webp', 'webp2x'], scale: 2, taken: 'webp2x' },
      // A WebP copy the server does not deliver gives way to the picture in its own format.
      { copies: ['webp'], scale: 1, missing: 'webp', taken: 'picture' },
    ];
    for (const row of pictureRows) {
      const label = `${row.copies.join(', ') || 'no copies'}${row.missing ? `, ${row.missing} missing` : ''}`;
      test(`with ${label} a screen of scale ${row.scale} shows the ${row.taken}`, testTimeout, async () => {
        const design = await writeDesign({}, row.copies);
        if (row.missing) {
          await rm(path.join(design.folder, design[row.missing]));
        }
        const id = `${design.name}-popup`;
        const url = await hostPage(hosts[0], [design]);
        await withPage({ ...desktop, scale: row.scale }, async (page) => {
          await page.goto(url);
          await page.waitFor(shownPopup, id);
          const shown = await page.evaluate((popup) => {
            const dialog = document.getElementById(popup);
            const image = dialog.firstElementChild.shadowRoot.querySelector('img');
            const box = dialog.getBoundingClientRect();
            return { file: new URL(image.currentSrc).pathname.split('/').pop(), size: [box.width, box.height] };
          }, id);
          assert.deepEqual(shown, { file: design[row.taken], size: [400, 300] });
        });
      });
    }

    // Put in once by hand, each of these faults went unnoticed before.
    const cookieRows = [
      { label: 'a longer name with the same start', cookie: (name) => `${name}0=1` },
      { label: 'the same name inside another', cookie: (name) => `x${name}=1` },
    ];
    for (const row of cookieRows) {
      test(`the repeat cookie is matched by its whole name: ${row.label} does not hold the popup back`, testTimeout, async () => {
        const design = await writeDesign({ repeatEnabled: true, repeatIntervalMs: 60_000 });
        const url = await hostPage(hosts[0], [design]);
        await withPage(desktop, async (page) => {
          await page.addInitScript((cookie) => {
            document.cookie = `${cookie}; path=/`;
          }, row.cookie(design.name));
          await page.goto(url);
          await page.waitFor(shownPopup, `${design.name}-popup`);
        });
      });
    }

    const depthRows = [
      { percent: 100, share: 1, shows: true },
      { percent: 50, share: 0.5, shows: true },
      { percent: 50, share: 0.49, shows: false },
    ];
    for (const row of depthRows) {
      test(`a ${row.percent} % scroll trigger ${row.shows ? 'fires' : 'waits'} at ${row.share * 100} % of the page`, testTimeout, async () => {
        const design = await writeDesign({ showTrigger: 'scroll-depth', showScrollPercent: row.percent });
        const id = `${design.name}-popup`;
        const url = await hostPage(hosts[0], [design]);
        await withPage(desktop, async (page) => {
          await page.goto(url);
          await page.evaluate((share) => {
            const root = document.scrollingElement;
            window.scrollTo(0, Math.round(share * (root.scrollHeight - root.clientHeight)));
          }, row.share);
          if (row.shows) {
            await page.waitFor(shownPopup, id);
          } else {
            // A scroll event reaches the script and its own listener too; after it, nothing shows.
            await page.evaluate(
              () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))),
            );
            assert.equal(await page.evaluate((popup) => document.getElementById(popup), id), null);
          }
        });
      });
    }

    const exitRows = [
      { clientY: 0, shows: true },
      { clientY: -3, shows: true },
      { clientY: 4, shows: false },
    ];
    for (const row of exitRows) {
      test(`leaving the window at clientY ${row.clientY} ${row.shows ? 'shows' : 'does not show'} the exit popup`, testTimeout, async (t) => {
        const design = await writeDesign({ showTrigger: 'exit-intent' });
        const id = `${design.name}-popup`;
        const url = await hostPage(hosts[0], [design]);
        await withPage(desktop, async (page) => {
          await page.goto(url);
          // A headless browser may report a pointer that cannot hover, for which the popup never waits.
          if (!(await page.evaluate(() => matchMedia('(hover: hover)').matches))) {
            t.skip(`${kind} reports no pointer that hovers`);
            return;
          }
          await page.waitFor(popupScriptRan, design.name);
          // What the browser sends as the pointer leaves the window: a mouseout with nowhere to go.
          await page.evaluate((clientY) => {
            document.documentElement.dispatchEvent(
              new MouseEvent('mouseout', { bubbles: true, clientX: 600, clientY, relatedTarget: null }),
            );
          }, row.clientY);
          if (row.shows) {
            await page.waitFor(shownPopup, id);
          } else {
            await page.evaluate(
              () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))),
            );
            assert.equal(await page.evaluate((popup) => document.getElementById(popup), id), null);
          }
        });
      });
    }
  });
}
