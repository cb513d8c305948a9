// SPDX-License-Identifier: GPL-3.0-or-later
// The popup script as a visitor's browser runs it: designs are written by the program's own output
// code (quillory_write_design) and their pages loaded from a local server in Chromium, Firefox ESR and
// WebKitGTK through one page API (browsers.mjs). The few tests that need what only Playwright offers
// (a fake clock, new tabs, cookie lifetimes, a resized window) run in Chromium alone.
import assert from 'node:assert/strict';
import { rm } from 'node:fs/promises';
import { availableParallelism } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { browsersRequired, chosenBrowsers, openBrowser } from './browsers.mjs';
import { TestServer, designWriterProblems, popupParts } from './helpers.mjs';

const desktop = { width: 1024, height: 768 };
const phone = { width: 375, height: 667 };
const testTimeout = { timeout: 30_000 };
// Pages run side by side, each in a context of its own; most of a test's time is a browser starting a page.
const concurrency = Math.max(1, Math.min(4, availableParallelism()));

let server;

const missing = designWriterProblems();
const browsers = chosenBrowsers();
test('the design writer is there, and under ctest every browser', () => {
  const problems = [...missing];
  if (browsersRequired()) {
    problems.push(...browsers.filter((entry) => entry.problem).map((entry) => `${entry.kind}: ${entry.problem}`));
  }
  if (problems.length > 0) {
    throw new Error(problems.join('\n'));
  }
});

before(async () => {
  if (missing.length === 0) {
    server = await new TestServer().start();
  }
});

after(async () => {
  await server?.stop();
});

async function writeDesign({ width = 400, height = 300, format = 'png', areas = [], texts = [], options = {} }) {
  const files = await server.writeDesign({ picture: { width, height, format }, areas, texts, options });
  return { ...files, width, height };
}

// Shown as Playwright means it: in the document, with a box, not hidden by style.
function shown(selector) {
  const element = document.querySelector(selector);
  if (!element) {
    return false;
  }
  const rect = element.getBoundingClientRect();
  return rect.width > 0 && rect.height > 0 && getComputedStyle(element).visibility !== 'hidden';
}

async function showPopup(page, design, url = design.pageUrl) {
  await page.goto(url);
  await page.waitFor(shown, design.popupSelector);
}

function waitGone(page, selector) {
  return page.waitFor((wanted) => !document.querySelector(wanted), selector);
}

function count(page, selector) {
  return page.evaluate((wanted) => document.querySelectorAll(wanted).length, selector);
}

async function box(page, selector) {
  const rect = await page.evaluate((wanted) => {
    const found = document.querySelector(wanted)?.getBoundingClientRect();
    return found && { x: found.x, y: found.y, width: found.width, height: found.height };
  }, selector);
  assert.ok(rect, 'the element has a box');
  return rect;
}

// Clicks the point of the picture at (x, y) in picture pixels, scaled as the popup is shown.
async function clickPicture(page, design, x, y) {
  const rect = await box(page, design.popupSelector);
  const scale = rect.width / design.width;
  await page.click(rect.x + x * scale, rect.y + y * scale);
}

const nextFrames = () =>
  new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve, 250))));

// The popup's absence can only be seen after the script had its chance: the page and its pictures
// have loaded and a few frames have passed.
async function assertNoPopup(page, design) {
  await page.evaluate(nextFrames);
  assert.equal(await count(page, design.popupSelector), 0, 'no popup is shown');
}

// A script element added by the test, resolved once it ran.
function addScript(page, url) {
  return page.evaluate(
    (source) =>
      new Promise((resolve, reject) => {
        const script = document.createElement('script');
        script.src = source;
        script.onload = resolve;
        script.onerror = reject;
        document.head.append(script);
      }),
    url,
  );
}

for (const { kind, problem } of browsers) {
  describe(
    `popup script in ${kind}`,
    { concurrency, skip: (missing.length > 0 || problem) && (problem || 'the design writer is missing') },
    () => {
      let browser;
      before(async () => {
        browser = await openBrowser(kind);
      });
      after(async () => {
        await browser?.close();
      });

      // A fresh page per test: no cookies, no cache, no pages shared with another test.
      async function withPage(viewport, body) {
        const page = await browser.newPage(viewport);
        try {
          return await body(page);
        } finally {
          await page.close();
        }
      }

      popupTests(withPage, kind);
    },
  );
}

function popupTests(withPage, kind) {
  // The 400 x 300 popup in the 1024 x 768 viewport.
  const placements = [
    { align: 'left', dx: 30, vertical: 'top', dy: 40, format: 'png', left: 30, top: 40 },
    { align: 'center', dx: -50, vertical: 'middle', dy: 10, format: 'jpg', left: 262, top: 244 },
    { align: 'right', dx: 25, vertical: 'bottom', dy: 60, format: 'GIF', left: 599, top: 408 },
    // A new design: centred both ways.
    { align: 'center', dx: 0, vertical: undefined, dy: 0, format: 'bmp', left: 312, top: 234 },
    // No alignment chosen: the template centres the popup.
    { align: '', dx: 12, vertical: 'top', dy: 5, format: 'png', left: 324, top: 5 },
    { align: 'left', dx: 0, vertical: 'bottom', dy: -20, format: 'png', left: 0, top: 488 },
  ];
  for (const row of placements) {
    test(
      `aligned "${row.align}" ${row.dx}px and ${row.vertical ?? 'by default'} ${row.dy}px, with a ${row.format} picture`,
      testTimeout,
      async () => {
        const design = await writeDesign({
          format: row.format,
          areas: [{ rect: [10, 10, 50, 50], kind: 'close' }],
          texts: [{ rect: [80, 80, 200, 40], text: 'Spring sale' }],
          options: {
            horizontalAlign: row.align,
            horizontalOffset: row.dx,
            topOffset: row.dy,
            ...(row.vertical && { verticalAlign: row.vertical }),
          },
        });
        await withPage(desktop, async (page) => {
          await showPopup(page, design);
          assert.deepEqual(await box(page, design.popupSelector), { x: row.left, y: row.top, width: 400, height: 300 });

          const pictures = await page.evaluate(
            popupParts(design.popupSelector, 'img', (image) => ({
              file: new URL(image.src).pathname.split('/').pop(),
              natural: [image.naturalWidth, image.naturalHeight],
              shown: [image.width, image.height],
            })),
          );
          assert.deepEqual(pictures, [
            { file: design.picture, natural: [400, 300], shown: [400, 300] },
            { file: design.transparent, natural: [1, 1], shown: [400, 300] },
          ]);
          assert.deepEqual(await page.problems(), []);
        });
      },
    );
  }

  // A circle centred at 120,150 with radius 99 and a triangle; each "outside" point lies inside the
  // shape's bounding box, where a rectangle would have been hit.
  const shapedAreas = [
    { rect: [20, 50, 200, 200], kind: 'web', address: '/circle', shape: 'circle' },
    {
      rect: [0, 0, 0, 0],
      kind: 'web',
      address: '/triangle',
      shape: 'poly',
      points: [
        [240, 40],
        [390, 40],
        [315, 280],
      ],
    },
  ];
  const shapeClicks = [
    { at: [120, 150], hit: 'circle' },
    { at: [200, 150], hit: 'circle' },
    { at: [35, 65], hit: null },
    { at: [205, 235], hit: null },
    { at: [315, 100], hit: 'poly' },
    { at: [250, 270], hit: null },
    { at: [385, 200], hit: null },
  ];
  for (const [size, viewport] of [
    ['desktop', desktop],
    ['phone', phone],
  ]) {
    test(`circle and polygon areas hit only inside their outlines on a ${size}`, testTimeout, async () => {
      const design = await writeDesign({
        areas: shapedAreas.map((area) => ({ ...area, address: `${server.origin}${area.address}` })),
        options: { closeButton: false },
      });
      await withPage(viewport, async (page) => {
        await showPopup(page, design);
        const areas = await page.evaluate(
          popupParts(design.popupSelector, 'area', (area) => ({ shape: area.shape, coords: area.coords })),
        );
        const scale = (await box(page, design.popupSelector)).width / design.width;
        if (scale === 1) {
          assert.deepEqual(areas, [
            { shape: 'circle', coords: '120,150,99' },
            { shape: 'poly', coords: '240,40,390,40,315,280' },
          ]);
        } else {
          assert.deepEqual(
            areas.map((area) => area.shape),
            ['circle', 'poly'],
          );
          assert.equal(areas[0].coords, [120, 150, 99].map((value) => Math.round(value * scale)).join(','));
        }
        // Every click is seen on its way down and goes no further: no link is followed, so one page takes them all.
        await page.evaluate(
          popupParts(design.popupSelector, 'map', (map) => {
            window.shapeHits = [];
            map.getRootNode().addEventListener(
              'click',
              (event) => {
                window.shapeHits.push(event.target.tagName === 'AREA' ? event.target.shape : null);
                event.preventDefault();
                event.stopPropagation();
              },
              true,
            );
          }),
        );
        for (const [index, { at, hit }] of shapeClicks.entries()) {
          await clickPicture(page, design, ...at);
          await page.waitFor((length) => window.shapeHits.length === length, index + 1);
          const seen = await page.evaluate((which) => window.shapeHits[which], index);
          assert.equal(seen, hit, `the click at ${at} on a ${size}`);
        }
        assert.equal(await page.url(), design.pageUrl);
      });
    });
  }

  test('a close area hides the popup and leaves the page where it is', testTimeout, async () => {
    const design = await writeDesign({
      areas: [
        { rect: [340, 10, 50, 40], kind: 'close' },
        { rect: [0, 100, 400, 200], kind: 'web', address: `${server.origin}/landing?wrong=1` },
      ],
      // The drawn area, not the script's own button, which would lie over it.
      options: { closeButton: false },
    });
    await withPage(desktop, async (page) => {
      await showPopup(page, design);
      await clickPicture(page, design, 365, 30);
      await waitGone(page, design.popupSelector);
      assert.equal(await page.url(), design.pageUrl);
      assert.deepEqual(await page.problems(), []);
    });
  });

  test('Hide(), which every area calls, hides the popup', testTimeout, async () => {
    const design = await writeDesign({ areas: [{ rect: [0, 0, 50, 50], kind: 'close' }] });
    await withPage(desktop, async (page) => {
      await showPopup(page, design);
      await page.evaluate(() => window.Hide());
      await waitGone(page, design.popupSelector);
    });
  });

  test('a web area without a target opens its address in place', testTimeout, async () => {
    const address = `${server.origin}/landing?from=popup`;
    const design = await writeDesign({
      areas: [
        { rect: [0, 0, 200, 300], kind: 'close' },
        { rect: [200, 0, 200, 300], kind: 'web', address, target: '' },
      ],
    });
    await withPage(desktop, async (page) => {
      await showPopup(page, design);
      await clickPicture(page, design, 300, 150);
      await page.waitFor((wanted) => location.href === wanted && document.readyState === 'complete', address);
    });
  });

  test('a mail area links to its address and hides the popup', testTimeout, async () => {
    const address = 'sales@example.com?subject=Spring & summer';
    const design = await writeDesign({
      areas: [{ rect: [0, 0, 400, 300], kind: 'mail', address }],
    });
    await withPage(desktop, async (page) => {
      await showPopup(page, design);
      const [href] = await page.evaluate(popupParts(design.popupSelector, 'area', (area) => area.getAttribute('href')));
      assert.equal(href, `mailto:${address}`);
      // MiniBrowser, with no mail program to hand the address to, leaves the page for an empty one.
      if (kind === 'webkit') {
        return;
      }
      // A headless browser has no mail program; the click must still close the popup.
      await clickPicture(page, design, 200, 150);
      await waitGone(page, design.popupSelector);
      assert.equal(await page.url(), design.pageUrl);
    });
  });

  test('without the repeat option the popup shows on every visit and sets no cookie', testTimeout, async () => {
    const design = await writeDesign({ options: { repeatEnabled: false, repeatIntervalMs: 0 } });
    await withPage(desktop, async (page) => {
      await showPopup(page, design);
      await page.reload();
      await page.waitFor(shown, design.popupSelector);
      assert.equal(await page.evaluate(() => document.cookie), '');
    });
  });

  test('Escape hides the popup', testTimeout, async () => {
    const design = await writeDesign({ areas: [{ rect: [0, 0, 50, 50], kind: 'close' }] });
    await withPage(desktop, async (page) => {
      await showPopup(page, design);
      await page.press('Escape');
      await waitGone(page, design.popupSelector);
    });
  });

  // Left half and right half link to different pages: unscaled, x = 250 on the phone would lie in
  // the left half, scaled to 359 / 600 and 8 pixels in it lies in the right one; y = 300 is inside the
  // popup centred from 214 to 453.
  test('a 375-pixel viewport scales the popup and its areas at load', testTimeout, async () => {
    const design = await writeDesign({ width: 600, height: 400, areas: halves(server.origin) });
    await withPage(phone, async (page) => {
      await showPopup(page, design);
      // Not flush with the edges: 8 pixels either side, centred in the height.
      assert.deepEqual(await box(page, design.popupSelector), { x: 8, y: 214, width: 359, height: 239 });
      await page.click(250, 300);
      await page.waitFor(() => location.search === '?half=right');
    });
  });

  // Host pages that forbid inline script and handlers.
  for (const policy of ["script-src 'self'", "default-src 'self'"]) {
    test(`under "${policy}" the close area works and nothing is refused`, testTimeout, async () => {
      const design = await writeDesign({
        areas: [
          { rect: [0, 0, 200, 300], kind: 'close' },
          { rect: [200, 0, 200, 300], kind: 'web', address: `${server.origin}/landing`, target: '_blank' },
        ],
      });
      server.setHeaders(design.basePath + design.page, { 'Content-Security-Policy': policy });
      await withPage(desktop, async (page) => {
        await page.addInitScript(() => {
          document.addEventListener('securitypolicyviolation', (event) => {
            console.error(`violation of ${event.effectiveDirective}: ${event.blockedURI}`);
          });
        });
        await showPopup(page, design);
        await clickPicture(page, design, 100, 150);
        await waitGone(page, design.popupSelector);
        await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 100)));
        assert.equal(await page.url(), design.pageUrl);
        assert.deepEqual(await page.problems(), []);
      });
    });
  }

  test('two script elements show one popup', testTimeout, async () => {
    const design = await writeDesign({ areas: [{ rect: [0, 0, 50, 50], kind: 'close' }] });
    const url = `${design.base}twice.html`;
    server.addPage(
      new URL(url).pathname,
      `<!DOCTYPE html><html><body><script src="${design.script}"></script><script src="${design.script}"></script></body></html>`,
    );
    await withPage(desktop, async (page) => {
      await showPopup(page, design, url);
      await page.evaluate(nextFrames);
      assert.equal(await count(page, design.popupSelector), 1);
      const pictures = await page.evaluate(popupParts('html', `img[src$="/${design.picture}"]`, () => 1));
      assert.equal(pictures.length, 1);
      assert.deepEqual(await page.problems(), []);
    });
  });

  test('a copy loaded while the popup shows adds none, nor one loaded after it closed', testTimeout, async () => {
    const design = await writeDesign({ areas: [{ rect: [0, 0, 50, 50], kind: 'close' }] });
    await withPage(desktop, async (page) => {
      await showPopup(page, design);
      await addScript(page, design.scriptUrl);
      await page.evaluate(nextFrames);
      assert.equal(await count(page, design.popupSelector), 1);
      await page.press('Escape');
      await waitGone(page, design.popupSelector);
      await addScript(page, design.scriptUrl);
      await page.evaluate(nextFrames);
      assert.equal(await count(page, design.popupSelector), 0);
    });
  });

  test('Hide is the only global the script adds', testTimeout, async () => {
    const design = await writeDesign({ areas: [{ rect: [0, 0, 50, 50], kind: 'close' }] });
    const blank = `${design.base}blank.html`;
    // The demonstration page without its script element.
    server.addPage(
      new URL(blank).pathname,
      '<HTML>\r\n<HEAD>\r\n<TITLE>Demo Page</TITLE>\r\n</HEAD>\r\n<BODY>\r\n</BODY>\r\n</HTML>\r\n',
    );
    const globals = () => Object.getOwnPropertyNames(window).sort();
    await withPage(desktop, async (page) => {
      await page.goto(blank);
      const before = await page.evaluate(globals);
      await showPopup(page, design);
      const added = (await page.evaluate(globals)).filter((name) => !before.includes(name));
      assert.deepEqual(added, ['Hide']);
      assert.equal(await page.evaluate(() => typeof window.Hide), 'function');
    });
  });

  test('a page in another folder gets the pictures from beside the script', testTimeout, async () => {
    const design = await writeDesign({ areas: [{ rect: [0, 0, 50, 50], kind: 'close' }] });
    const host = `${server.origin}/elsewhere/deeper/${kind}.html`;
    server.addPage(
      new URL(host).pathname,
      `<!DOCTYPE html><html><body><script src="${design.scriptUrl}"></script></body></html>`,
    );
    await withPage(desktop, async (page) => {
      await showPopup(page, design, host);
      const sources = await page.evaluate(popupParts(design.popupSelector, 'img', (image) => image.src));
      assert.deepEqual(sources, [design.base + design.picture, design.base + design.transparent]);
    });
  });

  test('a popup picture that does not load leaves the page alone', testTimeout, async () => {
    const design = await writeDesign({ areas: [{ rect: [0, 0, 50, 50], kind: 'close' }] });
    await rm(path.join(design.folder, design.picture));
    await withPage(desktop, async (page) => {
      await page.goto(design.pageUrl);
      await assertNoPopup(page, design);
      // The browser reports the missing file itself; the script adds nothing to that.
      assert.deepEqual(
        (await page.problems()).filter((problem) => !problem.includes('404')),
        [],
      );
    });
  });

  if (kind === 'chromium') {
    chromiumOnlyTests(withPage);
  }
}

const halves = (origin) => [
  { rect: [0, 0, 300, 400], kind: 'web', address: `${origin}/landing?half=left` },
  { rect: [300, 0, 300, 400], kind: 'web', address: `${origin}/landing?half=right` },
];

// What needs Playwright's own page: new tabs, a fake clock, cookie lifetimes and a resized viewport.
function chromiumOnlyTests(withPage) {
  const webCases = [
    { target: '_blank', newPage: true },
    // An old browser side bar; a new page is the nearest thing.
    { target: '_media', newPage: true },
  ];
  for (const { target } of webCases) {
    test(`a web area with target "${target}" opens its address in a new page`, testTimeout, async () => {
      const address = `${server.origin}/landing?from=popup`;
      const design = await writeDesign({
        areas: [
          { rect: [0, 0, 200, 300], kind: 'close' },
          { rect: [200, 0, 200, 300], kind: 'web', address, target },
        ],
      });
      await withPage(desktop, async (page) => {
        const context = page.playwright.context();
        await showPopup(page, design);
        const [opened] = await Promise.all([context.waitForEvent('page'), clickPicture(page, design, 300, 150)]);
        await opened.waitForLoadState('load');
        assert.equal(opened.url(), address);
        assert.equal(await page.url(), design.pageUrl);
        await waitGone(page, design.popupSelector);
      });
    });
  }

  // Markup characters are escaped in the image map and must come back as typed; a character
  // outside ASCII must go out in UTF-8 even from a page without a declared character set.
  const query = { q: '"quoted"', a: "it's", b: '1<2>0', c: 'café', d: 'back\\slash' };
  for (const host of ['the demonstration page', 'a UTF-8 page']) {
    test(
      `an address with quotes, ampersands and markup characters arrives unchanged from ${host}`,
      testTimeout,
      async () => {
        const address = `${server.origin}/landing?${Object.entries(query)
          .map(([key, value]) => `${key}=${value}`)
          .join('&')}#top`;
        const design = await writeDesign({
          areas: [{ rect: [0, 0, 400, 300], kind: 'web', address, target: '_blank' }],
        });
        let url = design.pageUrl;
        if (host !== 'the demonstration page') {
          url = `${design.base}utf8.html`;
          server.addPage(
            new URL(url).pathname,
            `<!DOCTYPE html><meta charset="utf-8"><script src="${design.script}"></script>`,
          );
        }
        await withPage(desktop, async (page) => {
          await showPopup(page, design, url);
          const [opened] = await Promise.all([
            page.playwright.context().waitForEvent('page'),
            clickPicture(page, design, 200, 150),
          ]);
          await opened.waitForLoadState('load');
          const reached = new URL(opened.url());
          assert.equal(reached.pathname, '/landing');
          assert.deepEqual(Object.fromEntries(reached.searchParams), query);
          assert.equal(reached.hash, '#top');
          assert.deepEqual(await page.problems(), []);
        });
      },
    );
  }

  // Nothing of the popup is fetched before its moment: on a delay it can be no part of the page's loading.
  test('a delayed popup asks for its pictures only when its moment has come', testTimeout, async () => {
    const design = await writeDesign({ options: { showTrigger: 'after-delay', showDelaySeconds: 3 } });
    await withPage(desktop, async (page) => {
      const { clock } = page.playwright;
      const start = Date.parse('2030-01-01T12:00:00Z');
      await clock.install({ time: start });
      await clock.pauseAt(start + 1000);
      const pictures = [design.picture, design.transparent].map((file) => design.basePath + file).sort();
      const asked = () => server.requests.filter((request) => pictures.includes(request)).sort();
      await page.goto(design.pageUrl);
      await clock.runFor(2900);
      assert.deepEqual(asked(), []);
      await clock.runFor(200);
      await page.waitFor(shown, design.popupSelector);
      assert.deepEqual(asked(), pictures);
    });
  });

  const closeAfter = [
    { enabled: true, ms: 3000, closes: true },
    { enabled: false, ms: 0, closes: false },
    // A design file may keep the time of an option switched off; off is off.
    { enabled: false, ms: 3000, closes: false },
  ];
  for (const { enabled, ms, closes } of closeAfter) {
    test(
      `with "Close after" ${enabled ? 'on' : 'off'} and ${ms} ms the popup ${closes ? 'closes after 3 s' : 'stays'}`,
      testTimeout,
      async () => {
        const design = await writeDesign({ options: { closeAfterEnabled: enabled, closeAfterMs: ms } });
        await withPage(desktop, async (page) => {
          const { clock } = page.playwright;
          const popup = page.playwright.locator(design.popupSelector);
          // Time stands still from before the page loads, so the timer starts when the popup shows.
          const start = Date.parse('2030-01-01T12:00:00Z');
          await clock.install({ time: start });
          await clock.pauseAt(start + 60_000);
          await showPopup(page, design);
          await clock.runFor(2990);
          assert.ok(await popup.isVisible(), 'still shown just before the time');
          await clock.runFor(20);
          if (closes) {
            assert.ok(await popup.isHidden(), 'hidden at the time');
          } else {
            await clock.runFor(60_000);
            assert.ok(await popup.isVisible(), 'still shown a minute later');
          }
        });
      },
    );
  }

  test(
    'the cookie keeps a second visit within the interval free of the popup, and not after it',
    testTimeout,
    async () => {
      const intervalMs = 3000; // room for the second visit on a busy machine
      const design = await writeDesign({ options: { repeatEnabled: true, repeatIntervalMs: intervalMs } });
      await withPage(desktop, async (page) => {
        const requested = Date.now();
        await showPopup(page, design);
        const shownAt = Date.now();
        const [cookie] = await page.playwright.context().cookies();
        assert.equal(cookie?.name, design.name);
        assert.equal(cookie.path, '/');
        const expires = cookie.expires * 1000;
        assert.ok(
          expires >= requested + intervalMs - 1000 && expires <= shownAt + intervalMs + 1000,
          `the cookie lasts the interval (expires ${expires - shownAt} ms after the popup showed)`,
        );

        const secondVisit = Date.now();
        await page.reload();
        await assertNoPopup(page, design);
        assert.ok(secondVisit < expires - 500, 'the second visit came well within the interval');

        // Cookie lifetimes run on the real clock.
        await page.playwright.waitForTimeout(Math.max(0, expires + 200 - Date.now()));
        await showPopup(page, design);
      });
    },
  );

  test('a 375-pixel viewport scales the popup and its areas after a resize', testTimeout, async () => {
    const design = await writeDesign({ width: 600, height: 400, areas: halves(server.origin) });
    await withPage(desktop, async (page) => {
      await showPopup(page, design);
      await page.playwright.setViewportSize(phone);
      await page.waitFor(
        ([selector, width]) => document.querySelector(selector)?.getBoundingClientRect().width === width,
        [design.popupSelector, phone.width - 16],
      );
      assert.deepEqual(await box(page, design.popupSelector), { x: 8, y: 214, width: 359, height: 239 });
      await page.click(250, 300);
      await page.waitFor(() => location.search === '?half=right');
    });
  });
}
