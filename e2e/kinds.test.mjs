// SPDX-License-Identifier: GPL-3.0-or-later
// The kinds of popup (centred, slide-in, bar, full screen) on host pages that look like real sites, in
// every browser the suite drives: where each lands at a desktop and a phone size, how it closes, whether
// it holds the page back, its entrance, and the focus ring of a circle and a polygon area.
import assert from 'node:assert/strict';
import { copyFile, readFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, test } from 'node:test';

import { browsersRequired, chosenBrowsers } from './browsers.mjs';
import { browserForSuite, browserTestSetup } from './helpers.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const testTimeout = { timeout: 90_000 };

const desktop = { width: 1280, height: 900 };
const phone = { width: 390, height: 844, touch: true };

// An 800 x 600 picture shown 400 x 300 on the page: every area coordinate is halved on a desktop.
const picture = { width: 800, height: 600 };
const pageWidth = 400;
const areas = [
  { rect: [40, 40, 200, 60], kind: 'close', linkText: 'No, thanks' },
  // Centre 400, 300 and radius 99 in the picture.
  { rect: [300, 200, 200, 200], kind: 'web', address: '/landing?from=circle', shape: 'circle', linkText: 'Round' },
  {
    rect: [0, 0, 0, 0],
    kind: 'web',
    address: '/landing?from=triangle',
    shape: 'poly',
    points: [
      [560, 400],
      [760, 400],
      [660, 560],
    ],
    linkText: 'Triangle',
  },
];

// The rings by the popup's width on the page: the circle's centre and radius and the triangle's
// points, scaled like the areas (0.5 at 400 wide, 374 / 800 and so on on a phone).
const rings = {
  400: { circle: [200, 150, 50], triangle: '280,200 380,200 330,280' },
  374: { circle: [187, 140, 46], triangle: '262,187 355,187 309,262' },
  362: { circle: [181, 136, 45], triangle: '253,181 344,181 299,253' },
  390: { circle: [195, 146, 48], triangle: '273,195 371,195 322,273' },
  378: { circle: [189, 142, 47], triangle: '265,189 359,189 312,265' },
};

// The phone's size on a viewport 390 wide, and 378 wide where Firefox keeps its 12 px scroll bar: a
// popup that does not lock the page's scrolling leaves the bar in place.
const phoneFit = { 390: { width: 374, height: 281 }, 378: { width: 362, height: 272 } };
const barFit = { 390: { width: 390, height: 293 }, 378: { width: 378, height: 284 } };

// Where each kind lands, as its distances from the viewport's edges (left, top, right, bottom of the
// viewport less any scroll bar) and its size; centredX: as far from the left as from the right.
const kinds = [
  {
    name: 'centred',
    options: {},
    desktop: { centredX: true, top: 300, width: 400, height: 300 },
    phone: { left: 8, right: 8, fit: { 390: { top: 282, ...phoneFit[390] }, 378: { top: 286, ...phoneFit[378] } } },
  },
  {
    name: 'slide-in bottom-right',
    options: { kind: 'slide-in', slideCorner: 'bottom-right', backdrop: true },
    desktop: { right: 16, bottom: 16, width: 400, height: 300 },
    phone: { left: 8, right: 8, bottom: 8, fit: phoneFit },
  },
  {
    name: 'slide-in bottom-left',
    options: { kind: 'slide-in', slideCorner: 'bottom-left', backdrop: true },
    desktop: { left: 16, bottom: 16, width: 400, height: 300 },
    phone: { left: 8, right: 8, bottom: 8, fit: phoneFit },
  },
  {
    name: 'slide-in top-right',
    options: { kind: 'slide-in', slideCorner: 'top-right' },
    desktop: { right: 16, top: 16, width: 400, height: 300 },
    phone: { left: 8, right: 8, top: 8, fit: phoneFit },
  },
  {
    name: 'slide-in top-left',
    options: { kind: 'slide-in', slideCorner: 'top-left' },
    desktop: { left: 16, top: 16, width: 400, height: 300 },
    phone: { left: 8, right: 8, top: 8, fit: phoneFit },
  },
  {
    name: 'bar top',
    options: { kind: 'bar', barEdge: 'top', backdrop: true },
    desktop: { centredX: true, top: 0, width: 400, height: 300 },
    phone: { left: 0, right: 0, top: 0, fit: barFit },
  },
  {
    name: 'bar bottom',
    options: { kind: 'bar', barEdge: 'bottom' },
    desktop: { centredX: true, bottom: 0, width: 400, height: 300 },
    phone: { left: 0, right: 0, bottom: 0, fit: barFit },
  },
  {
    // The scroll lock takes the scroll bar away first, in every browser.
    name: 'full screen',
    options: { kind: 'full-screen', backdrop: false },
    desktop: { left: 440, right: 440, top: 300, bottom: 300, width: 400, height: 300 },
    phone: { left: 8, right: 8, top: 282, bottom: 281, width: 374, height: 281 },
  },
];

// A row's expected place on the viewport the page leaves.
function expectedPlace(expected, viewportWidth) {
  const { fit, ...place } = expected;
  if (fit && !fit[viewportWidth]) {
    throw new Error(`no expected size for a viewport ${viewportWidth} wide`);
  }
  return fit ? { ...place, ...fit[viewportWidth] } : place;
}

const modal = (kind) => kind.options.kind === 'full-screen';
const leavesPageUsable = (kind) => kind.options.kind === 'slide-in' || kind.options.kind === 'bar';

const browsers = chosenBrowsers();
const setup = browserTestSetup();

// A host page with the script line the completion dialog gives.
async function hostPage(host, design, headers = {}) {
  const script = design.script.replace(/\.dat$/, '.js');
  if (script !== design.script) {
    await copyFile(path.join(design.folder, design.script), path.join(design.folder, script));
  }
  const page = await readFile(path.join(here, 'hosts', `${host}.html`), 'utf8');
  const url = `${design.base}${host}.html`;
  setup.server.addPage(new URL(url).pathname, page.replace('<!-- popup -->', `<script src="${script}" defer></script>`), headers);
  return url;
}

// Page functions: they run in the browser and see only what they are given.

// Before the page's scripts: what animations the dialog has the moment it shows.
function watchEntrance() {
  document.addEventListener('quillory:show', (event) => {
    const dialog = document.getElementById(`${event.detail.popup}-popup`);
    window.entrance = dialog
      .getAnimations()
      .map((animation) => ({ state: animation.playState, duration: animation.effect.getTiming().duration }));
  });
}

// Shown, its picture loaded and its entrance over.
function settled(id) {
  const dialog = document.getElementById(id);
  const image = dialog?.firstElementChild.shadowRoot.querySelector('img');
  return Boolean(image && image.complete && image.naturalWidth > 0 && dialog.getAnimations().length === 0);
}

function popupState(id) {
  const dialog = document.getElementById(id);
  const box = dialog.getBoundingClientRect();
  const root = document.documentElement;
  return {
    gaps: {
      left: box.left,
      top: box.top,
      right: root.clientWidth - box.right,
      bottom: root.clientHeight - box.bottom,
      width: box.width,
      height: box.height,
    },
    modal: dialog.getAttribute('aria-modal'),
    overflow: getComputedStyle(root).overflow,
    viewportWidth: root.clientWidth,
  };
}

// The distances a row names, and whether a centred box has equal side gaps.
function placed(gaps, expected) {
  const seen = {};
  for (const key of Object.keys(expected)) {
    seen[key] = key === 'centredX' ? Math.abs(gaps.left - gaps.right) <= 1 : gaps[key];
  }
  return seen;
}

function focusState(id) {
  let active = document.activeElement;
  while (active && active.shadowRoot && active.shadowRoot.activeElement) {
    active = active.shadowRoot.activeElement;
  }
  const dialog = document.getElementById(id);
  const shadow = dialog.firstElementChild.shadowRoot;
  const box = shadow.querySelector('div');
  const outline = shadow.querySelector('svg');
  return {
    inside: dialog.contains(document.activeElement),
    page: !dialog.contains(document.activeElement) && document.activeElement !== document.body,
    name: active.getAttribute('alt') || active.getAttribute('aria-label') || active.tagName,
    box: getComputedStyle(box).display,
    outline:
      getComputedStyle(outline).display === 'none'
        ? null
        : Array.from(outline.children, (line) => ({
            shape: line.localName,
            geometry:
              line.localName === 'circle'
                ? ['cx', 'cy', 'r'].map((name) => Number(line.getAttribute(name)))
                : line.getAttribute('points'),
            stroke: [line.getAttribute('stroke'), line.getAttribute('stroke-width')],
          })),
  };
}

// A button of the page's own in the middle of the viewport, where no slide-in or bar lies.
function addPageButton() {
  const button = document.createElement('button');
  button.type = 'button';
  button.textContent = 'Page button';
  Object.assign(button.style, { position: 'fixed', left: '50%', top: '50%', width: '120px', height: '40px' });
  button.style.transform = 'translate(-50%, -50%)';
  window.pageClicks = 0;
  button.addEventListener('click', () => {
    window.pageClicks += 1;
  });
  document.body.append(button);
}

function buttonCentre(id) {
  const box = document.getElementById(id).firstElementChild.shadowRoot.querySelector('button').getBoundingClientRect();
  return { x: Math.round(box.x + box.width / 2), y: Math.round(box.y + box.height / 2) };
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

for (const { kind: browserKind, problem } of browsers) {
  const skip = setup.writerMissing
    ? 'the design writer is missing'
    : problem && !browsersRequired() && `${browserKind} cannot run here: ${problem}`;
  describe(`kinds of popup in ${browserKind}`, { skip }, () => {
    const withPage = browserForSuite(browserKind);

    async function showPopup(page, url, id) {
      await page.goto(url);
      await page.waitFor(settled, id);
    }

    async function closeBy(page, id, how) {
      if (how === 'escape') {
        await page.press('Escape');
      } else if (how === 'backdrop') {
        await page.click(4, 4);
      } else {
        const centre = await page.evaluate(buttonCentre, id);
        await page.click(centre.x, centre.y);
      }
      await page.waitFor((popup) => !document.getElementById(popup), id);
    }

    for (const kind of kinds) {
      for (const [device, size] of Object.entries({ desktop, phone })) {
        test(`${kind.name} at ${size.width} x ${size.height}: placed, entering, ringed, closed`, testTimeout, async () => {
          const design = await setup.server.writeDesign({ picture, areas, options: { pageWidth, ...kind.options } });
          const id = `${design.name}-popup`;
          const url = await hostPage('theme', design);
          await withPage(size, async (page) => {
            await page.addInitScript(watchEntrance);
            await showPopup(page, url, id);
            const entrance = await page.evaluate(() => window.entrance);
            assert.equal(entrance.length, 1, 'one entrance animation');
            assert.equal(entrance[0].state, 'running');
            assert.ok(entrance[0].duration > 0 && entrance[0].duration <= 300, `${entrance[0].duration} ms`);

            const shown = await page.evaluate(popupState, id);
            const place = expectedPlace(kind[device], shown.viewportWidth);
            assert.deepEqual(placed(shown.gaps, place), place);
            assert.equal(shown.modal, String(modal(kind)));
            assert.equal(shown.overflow, modal(kind) ? 'hidden' : 'visible');

            // The rings of the round and the triangular area follow their shapes.
            const ring = rings[place.width];
            await page.press('Tab');
            await page.press('Tab');
            const round = await page.evaluate(focusState, id);
            assert.equal(round.name, 'Round');
            assert.equal(round.box, 'none', 'no box over a round area');
            assert.deepEqual(round.outline, [
              { shape: 'circle', geometry: ring.circle, stroke: ['#1a1a1a', '4'] },
              { shape: 'circle', geometry: [ring.circle[0], ring.circle[1], ring.circle[2] - 1], stroke: ['#ffffff', '2'] },
            ]);
            await page.press('Tab');
            const triangle = await page.evaluate(focusState, id);
            assert.equal(triangle.name, 'Triangle');
            assert.deepEqual(
              triangle.outline.map((line) => [line.shape, line.stroke]),
              [
                ['polygon', ['#1a1a1a', '4']],
                ['polygon', ['#ffffff', '2']],
              ],
            );
            assert.equal(triangle.outline[0].geometry, ring.triangle);
            assert.notEqual(triangle.outline[1].geometry, ring.triangle, 'the light line lies just inside');
            assert.deepEqual(await runAxe(page), []);

            if (modal(kind)) {
              // Round and round inside: the close button, then the first area again.
              await page.press('Tab');
              await page.press('Tab');
              const trapped = await page.evaluate(focusState, id);
              assert.deepEqual([trapped.inside, trapped.name], [true, 'No, thanks']);
            }
            if (leavesPageUsable(kind)) {
              await page.evaluate(addPageButton);
              await page.click(size.width / 2, size.height / 2);
              await page.waitFor(() => window.pageClicks === 1);
              assert.ok(await page.evaluate((popup) => Boolean(document.getElementById(popup)), id), 'still shown');
              await page.evaluate((popup) => document.getElementById(popup).focus(), id);
              await page.press('Tab', { shift: true });
              assert.equal((await page.evaluate(focusState, id)).page, true, 'the focus goes on to the page');
              const scrolled = await page.evaluate(() => {
                window.scrollTo(0, 200);
                return window.scrollY;
              });
              assert.equal(scrolled, 200);
            }

            await closeBy(page, id, 'button');
            assert.equal(await page.evaluate(() => getComputedStyle(document.documentElement).overflow), 'visible');
            for (const how of modal(kind) ? ['escape', 'backdrop'] : ['escape']) {
              await page.reload();
              await page.waitFor(settled, id);
              await closeBy(page, id, how);
            }
            assert.deepEqual(await page.problems(), []);
          });
        });
      }
    }

    for (const kind of [kinds[0], kinds[1], kinds[6], kinds[7]]) {
      test(`${kind.name} without motion for a visitor who asked for less`, testTimeout, async () => {
        const design = await setup.server.writeDesign({ picture, areas, options: { pageWidth, ...kind.options } });
        const id = `${design.name}-popup`;
        const url = await hostPage('theme', design);
        await withPage({ ...desktop, reducedMotion: true }, async (page) => {
          await page.addInitScript(watchEntrance);
          await showPopup(page, url, id);
          assert.deepEqual(await page.evaluate(() => window.entrance), []);
          assert.deepEqual(placed((await page.evaluate(popupState, id)).gaps, kind.desktop), kind.desktop);
        });
      });
    }

    // A framework's resets, a page's own dialog styles, Trusted Types, a transformed body and a page
    // written right to left move no kind, nor keep it from drawing its rings.
    const trustedTypes = "require-trusted-types-for 'script'; trusted-types 'none'; default-src 'self'";
    const hosts = [
      { name: 'bootstrap' },
      { name: 'styled-dialog' },
      { name: 'trusted-types', headers: { 'Content-Security-Policy': trustedTypes } },
      { name: 'transformed-body' },
      { name: 'rtl' },
    ];
    const someKinds = [kinds[0], kinds[1], kinds[6], kinds[7]];
    for (const host of hosts) {
      for (const kind of someKinds) {
        test(`${kind.name} on the ${host.name} page`, testTimeout, async () => {
          const design = await setup.server.writeDesign({ picture, areas, options: { pageWidth, ...kind.options } });
          const id = `${design.name}-popup`;
          const url = await hostPage(host.name, design, host.headers);
          await withPage(desktop, async (page) => {
            await page.addInitScript(watchEntrance);
            await showPopup(page, url, id);
            const entrance = await page.evaluate(() => window.entrance);
            assert.deepEqual(
              entrance.map((animation) => animation.duration),
              [300],
              "only the popup's own entrance, not the page's dialog animation",
            );
            assert.deepEqual(placed((await page.evaluate(popupState, id)).gaps, kind.desktop), kind.desktop);
            await page.press('Tab');
            await page.press('Tab');
            const round = await page.evaluate(focusState, id);
            assert.deepEqual(round.outline[0].geometry, rings[400].circle);
            assert.deepEqual(await runAxe(page), []);
            await closeBy(page, id, 'escape');
            // A page that allows no Trusted Types policy at all has the browser report the loader's attempt.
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

    // "Close after" and the events are every kind's.
    for (const kind of someKinds) {
      test(`${kind.name} closes after its time and tells the page`, testTimeout, async () => {
        const design = await setup.server.writeDesign({
          picture,
          areas,
          options: { pageWidth, closeAfterEnabled: true, closeAfterMs: 1000, ...kind.options },
        });
        const id = `${design.name}-popup`;
        const url = await hostPage('plain', design);
        await withPage(desktop, async (page) => {
          await page.addInitScript(() => {
            window.told = [];
            for (const what of ['show', 'close']) {
              document.addEventListener(`quillory:${what}`, (event) => window.told.push([what, event.detail.how || '']));
            }
          });
          await page.goto(url);
          await page.waitFor(() => window.told.length === 2);
          assert.deepEqual(await page.evaluate(() => window.told), [
            ['show', ''],
            ['close', 'timeout'],
          ]);
          assert.equal(await page.evaluate((popup) => document.getElementById(popup), id), null);
        });
      });
    }
  });
}
