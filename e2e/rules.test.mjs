// SPDX-License-Identifier: GPL-3.0-or-later
// How often the popup shows to one visitor across visits, and what it tells the page: its events and the
// page's analytics. Every visit sets the visitor's clock through the address (?now=<ms>), read by a fake
// Date.now installed before the page's scripts, so periods of days and weeks pass without waiting.
import assert from 'node:assert/strict';
import { availableParallelism } from 'node:os';
import { after, before, describe, test } from 'node:test';

import { chosenBrowsers, openBrowser } from './browsers.mjs';
import { TestServer, designWriterProblems, popupScriptRan } from './helpers.mjs';

const desktop = { width: 1280, height: 900 };
const testTimeout = { timeout: 60_000 };
const concurrency = Math.max(1, Math.min(4, availableParallelism()));
const minute = 60 * 1000;
const hour = 60 * minute;
const day = 24 * hour;
// Any fixed moment: the visitor's first visit.
const start = Date.UTC(2026, 2, 1, 9, 0, 0);

let server;
const missing = designWriterProblems();
const browsers = chosenBrowsers();

before(async () => {
  if (missing.length === 0) {
    server = await new TestServer().start();
  }
});

after(async () => {
  await server?.stop();
});

// A close area on the left, a web link to the page's own #offer on the right.
const areas = [
  { rect: [10, 250, 120, 40], kind: 'close' },
  { rect: [150, 250, 230, 40], kind: 'web', address: '#offer' },
];

async function writeDesign(options) {
  const files = await server.writeDesign({ picture: { width: 400, height: 300 }, areas, options });
  const url = `${files.base}shop.html`;
  server.addPage(
    new URL(url).pathname,
    `<!DOCTYPE html><html lang="en"><head><title>Shop</title></head><body><h1 id="offer">Shop</h1>` +
      `<script src="${files.script}"></script></body></html>`,
  );
  return { ...files, url };
}

// Before the page's own scripts: the clock from ?now=, cookies refused with ?nocookies, the popup's
// events kept in order, and with ?analytics= stubs of the analytics named there recording their calls.
function visitorWorld() {
  const query = new URLSearchParams(location.search);
  const local = /^(\d{4})-(\d\d)-(\d\d)T(\d\d):(\d\d)$/.exec(query.get('local') || '');
  if (local) {
    window.fakeNow = new Date(+local[1], +local[2] - 1, +local[3], +local[4], +local[5]).getTime();
    Date.now = () => window.fakeNow;
  }
  if (query.has('now')) {
    window.fakeNow = Number(query.get('now'));
    Date.now = () => window.fakeNow;
  }
  if (query.has('nocookies')) {
    Object.defineProperty(Document.prototype, 'cookie', {
      get() {
        throw new DOMException('refused', 'SecurityError');
      },
      set() {
        throw new DOMException('refused', 'SecurityError');
      },
    });
  }
  window.seen = [];
  document.addEventListener('quillory:show', () => {
    window.shownAt = performance.now();
  });
  window.activities = [];
  let pointer = '';
  for (const kind of ['pointermove', 'pointerdown', 'keydown', 'scroll', 'wheel', 'touchstart']) {
    window.addEventListener(
      kind,
      (event) => {
        // A move to where the pointer was is the browser's, not the visitor's.
        if (event.type === 'pointermove') {
          const at = `${event.screenX},${event.screenY}`;
          if (at === pointer) {
            return;
          }
          pointer = at;
        }
        // A pointer the popup appears under may get a move of its own as it appears (WebKit sends one
        // before the popup tells it is shown) or afterwards.
        if (window.shownAt === undefined && !document.querySelector('dialog')) {
          window.activities.push(performance.now());
        }
      },
      true,
    );
  }
  for (const name of ['show', 'close', 'click']) {
    document.addEventListener('quillory:' + name, (event) => window.seen.push({ type: event.type, ...event.detail }));
  }
  window.calls = [];
  const record = (name) => (...args) => window.calls.push([name, ...args]);
  for (const name of (query.get('analytics') || '').split(',')) {
    if (name === 'gtag') {
      window.gtag = record('gtag');
    } else if (name === 'dataLayer') {
      window.dataLayer = [];
      window.dataLayer.push = record('dataLayer');
    } else if (name === '_paq') {
      window._paq = { push: record('_paq') };
    } else if (name === 'plausible') {
      window.plausible = record('plausible');
    }
  }
}

function shown(selector) {
  const element = document.querySelector(selector);
  const rect = element?.getBoundingClientRect();
  return Boolean(rect && rect.width > 0 && rect.height > 0);
}

// One visit at the given time; whether the popup showed. The decision is taken while the script first
// runs: a popup refused is never registered, so the load event settles it.
async function visit(page, design, time, extra = '') {
  await page.goto(`${design.url}?now=${time}${extra}`);
  const registered = await page.evaluate(
    (name) => window[Symbol.for('quillory.popups')]?.popups.has(name) ?? false,
    design.name,
  );
  if (registered) {
    await page.waitFor(shown, design.popupSelector);
  }
  return registered;
}

// A point of the popup given in picture pixels.
async function clickPicture(page, design, x, y) {
  const box = await page.evaluate((selector) => {
    const rect = document.querySelector(selector).getBoundingClientRect();
    return { x: rect.x, y: rect.y, scale: rect.width / 400 };
  }, design.popupSelector);
  await page.click(box.x + x * box.scale, box.y + y * box.scale);
}

const closeHow = {
  button: async (page, design) => clickPicture(page, design, 400 - 26, 26),
  area: async (page, design) => clickPicture(page, design, 70, 270),
  escape: async (page) => page.press('Escape'),
};

async function closedBy(page, design, how) {
  await closeHow[how](page, design);
  await page.waitFor((selector) => !document.querySelector(selector), design.popupSelector);
}

// Each row: the options, then visits in order, each at a time after the first visit, what the visitor
// does when the popup shows ("button", "area", "escape", "link" or nothing) and whether it shows.
const howOftenRows = [
  {
    name: 'Show every 30 days, longer than 32-bit milliseconds reach',
    options: { repeatEnabled: true, repeatSeconds: 30 * 24 * 3600 },
    visits: [
      { at: 0, shows: true },
      { at: 29 * day, shows: false },
      { at: 30 * day + minute, shows: true },
      { at: 31 * day, shows: false },
    ],
  },
  {
    name: 'Show every 365 days',
    options: { repeatEnabled: true, repeatSeconds: 365 * 24 * 3600 },
    visits: [
      { at: 0, shows: true },
      { at: 364 * day, shows: false },
      { at: 365 * day + minute, shows: true },
    ],
  },
  {
    name: 'a closed popup stays away for the period, counted from the close',
    options: { repeatEnabled: true, repeatSeconds: 3600, stopAfterClose: 'period' },
    visits: [
      // Left open for 50 minutes, then closed: the period runs from the close, not from the show.
      { at: 0, shows: true, wait: 50 * minute, then: 'button' },
      { at: 80 * minute, shows: false },
      { at: 111 * minute, shows: true },
    ],
  },
  {
    name: 'a popup closed with Esc stays away for ever; one only seen comes back',
    options: { stopAfterClose: 'forever' },
    visits: [
      { at: 0, shows: true },
      { at: minute, shows: true, then: 'escape' },
      { at: 300 * day, shows: false },
    ],
  },
  {
    name: 'a close area counts as closing',
    options: { stopAfterClose: 'forever' },
    visits: [
      { at: 0, shows: true, then: 'area' },
      { at: day, shows: false },
    ],
  },
  {
    name: 'a followed link stops it for ever, closing does not',
    options: { stopAfterClick: 'forever' },
    visits: [
      { at: 0, shows: true, then: 'button' },
      { at: minute, shows: true, then: 'link' },
      { at: 200 * day, shows: false },
    ],
  },
  {
    name: 'following a link is not closing',
    options: { stopAfterClose: 'forever' },
    visits: [
      { at: 0, shows: true, then: 'link' },
      { at: minute, shows: true },
    ],
  },
  {
    name: 'a followed link stops it for the period',
    options: { repeatEnabled: true, repeatSeconds: 600, stopAfterClick: 'period' },
    visits: [
      { at: 0, shows: true },
      { at: 11 * minute, shows: true, then: 'link' },
      { at: 20 * minute, shows: false },
      { at: 22 * minute, shows: true },
    ],
  },
  {
    name: 'at most two times',
    options: { maxShows: 2 },
    visits: [
      { at: 0, shows: true, then: 'button' },
      { at: minute, shows: true },
      { at: 2 * minute, shows: false },
      { at: 100 * day, shows: false },
    ],
  },
  {
    name: 'a refused storage leaves the trigger alone to decide',
    options: { repeatEnabled: true, repeatSeconds: 3600, stopAfterClose: 'forever', maxShows: 1 },
    extra: '&nocookies',
    visits: [
      { at: 0, shows: true, then: 'button' },
      { at: minute, shows: true },
    ],
  },
];

for (const { kind, problem } of browsers) {
  const skip = (missing.length > 0 && 'the design writer is missing') || problem;
  describe(`how often and what happened in ${kind}`, { concurrency, skip }, () => {
    let browser;
    before(async () => {
      browser = await openBrowser(kind);
    });
    after(async () => {
      await browser?.close();
    });

    async function withPage(body, device = desktop) {
      const page = await browser.newPage(device);
      try {
        await page.addInitScript(visitorWorld);
        return await body(page);
      } finally {
        await page.close();
      }
    }

    // A page of its own with the given body, loading the designs' scripts in order.
    function pageWith(designs, body) {
      const url = `${designs[0].base}page-${designs.map((design) => design.name).join('-')}.html`;
      const lines = Array.from({ length: 150 }, (_, index) => `<p>Paragraph ${index + 1}</p>`).join('');
      const scripts = designs.map((design) => `<script src="${design.scriptUrl}"></script>`).join('');
      server.addPage(
        new URL(url).pathname,
        `<!DOCTYPE html><html lang="en"><head><title>Shop</title></head><body>${body}${lines}${scripts}</body></html>`,
      );
      return url;
    }

    async function clickElement(page, selector) {
      const rect = await page.evaluate((wanted) => {
        const found = document.querySelector(wanted).getBoundingClientRect();
        return { x: found.x + found.width / 2, y: found.y + found.height / 2 };
      }, selector);
      await page.click(rect.x, rect.y);
    }

    const openerRows = [
      { by: 'an element marked with data-quillory-open', selector: '#opener-button' },
      { by: 'a link to #KV_<n>', selector: '#opener-link' },
      { by: 'a picture inside a marked element', selector: '#opener-picture' },
    ];
    for (const { by, selector } of openerRows) {
      test(`on a click: ${by} opens the popup, every time it is clicked`, testTimeout, async () => {
        const design = await writeDesign({ showTrigger: 'on-click', maxShows: 1 });
        const url = pageWith(
          [design],
          `<button id="opener-button" data-quillory-open="${design.name}">Offer</button>` +
            `<a id="opener-link" href="#${design.name}">See the offer</a>` +
            `<span data-quillory-open="${design.name}"><img id="opener-picture" width="40" height="40" alt="Offer" ` +
            `src="data:image/gif;base64,R0lGODlhAQABAAAAACw="></span>`,
        );
        await withPage(async (page) => {
          await page.goto(url);
          assert.equal(await page.evaluate((wanted) => document.querySelector(wanted), design.popupSelector), null);
          for (let round = 0; round < 2; ++round) {
            await clickElement(page, selector);
            await page.waitFor(shown, design.popupSelector);
            await closedBy(page, design, 'button');
          }
          // A link to the popup does not jump to an anchor.
          assert.equal(await page.evaluate(() => location.hash), '');
          assert.deepEqual(await page.problems(), []);
        });
      });
    }

    test('a marked element opens only a popup whose moment is the click', testTimeout, async () => {
      const waiting = await writeDesign({ showTrigger: 'after-delay', showDelaySeconds: 3600 });
      const clicked = await writeDesign({ showTrigger: 'on-click' });
      const url = pageWith(
        [waiting, clicked],
        `<div data-quillory-open="${waiting.name}"><a id="both" href="#${clicked.name}">Offer</a></div>`,
      );
      await withPage(async (page) => {
        await page.goto(url);
        await clickElement(page, '#both');
        await page.waitFor(shown, clicked.popupSelector);
        assert.equal(await page.evaluate((wanted) => document.querySelector(wanted), waiting.popupSelector), null);
      });
    });

    test('after inactivity: the popup waits for the set time after the last activity', testTimeout, async () => {
      const design = await writeDesign({ showTrigger: 'inactivity', inactivitySeconds: 1 });
      await withPage(async (page) => {
        await page.goto(design.url);
        for (let step = 0; step < 5; ++step) {
          await page.mouseMove(100 + step * 20, 100);
        }
        await page.press('Shift');
        // A second of quiet, then the picture: a loaded machine may take a while for both.
        await page.waitFor(shown, design.popupSelector, { timeout: 20_000 });
        // The moment the popup asked for its picture is the moment its time ran out: the page may see
        // an event of its own after that, while the popup is being built, which is no visitor's.
        const { askedAt, lastActivity } = await page.evaluate(() => {
          const pictures = performance
            .getEntriesByType('resource')
            .filter((entry) => /\/KV_\d+[^/]*\.(png|jpe?g|gif|bmp|webp)$/.test(new URL(entry.name).pathname));
          const askedAt = Math.min(...pictures.map((entry) => entry.startTime));
          return { askedAt, lastActivity: Math.max(0, ...window.activities.filter((at) => at <= askedAt)) };
        });
        assert.ok(Number.isFinite(askedAt), 'the picture was asked for');
        assert.ok(lastActivity > 0, 'the activity reached the page');
        assert.ok(askedAt - lastActivity >= 990, `asked for ${Math.round(askedAt - lastActivity)} ms after the last activity`);
      });
    });

    for (const row of howOftenRows) {
      test(row.name, testTimeout, async () => {
        const design = await writeDesign(row.options);
        await withPage(async (page) => {
          for (const [index, step] of row.visits.entries()) {
            const showed = await visit(page, design, start + step.at, row.extra);
            assert.equal(showed, step.shows, `visit ${index + 1}`);
            if (step.wait) {
              await page.evaluate((wait) => {
                window.fakeNow += wait;
              }, step.wait);
            }
            if (step.then === 'link') {
              await clickPicture(page, design, 265, 270);
              await page.waitFor(() => location.hash === '#offer');
            } else if (step.then) {
              await closedBy(page, design, step.then);
            }
          }
          const stored = await page.evaluate(() => {
            try {
              return document.cookie;
            } catch (error) {
              return 'refused';
            }
          });
          if (row.extra) {
            assert.equal(stored, 'refused');
          } else {
            // One entry for the design, under its whole name, and nothing else.
            assert.match(stored, new RegExp(`^${design.name}=s\\d+\\.n\\d+\\.c\\d+\\.k\\d+\\.f\\d+$`));
          }
          assert.deepEqual(await page.problems(), []);
        });
      });
    }

    // Where and for whom: the page a design is loaded on (its path and query under the design's folder),
    // the viewport, and the visitor's local time; whether it shows.
    const whereRows = [
      { name: 'desktops only, on a desktop', options: { devices: 'desktop' }, shows: true },
      { name: 'desktops only, on a phone', options: { devices: 'desktop' }, phone: true, shows: false },
      { name: 'phones only, on a phone', options: { devices: 'phone' }, phone: true, shows: true },
      { name: 'phones only, on a desktop', options: { devices: 'phone' }, shows: false },
      { name: 'an included page', options: { includePages: '/nothing */shop/*' }, at: 'shop/shoes.html?size=9', shows: true },
      { name: 'a page not included', options: { includePages: '*/shop/*' }, at: 'blog.html', shows: false },
      {
        name: 'an included page that is excluded too',
        options: { includePages: '*/shop/*', excludePages: '*/checkout*' },
        at: 'shop/checkout.html',
        shows: false,
      },
      { name: 'a pattern without a query, whatever the query', options: { includePages: '*/sale.html' }, at: 'sale.html?from=mail', shows: true },
      { name: 'a pattern with a query part', options: { includePages: '*/sale.html?from=*' }, at: 'sale.html?from=mail', shows: true },
      { name: 'a pattern with a query part, no query', options: { includePages: '*/sale.html?from=*' }, at: 'sale.html', shows: false },
      {
        name: 'before the start date',
        options: { showFrom: '2026-03-01T09:00', showUntil: '2026-03-02T09:00' },
        local: '2026-03-01T08:59',
        shows: false,
      },
      {
        name: 'between the dates',
        options: { showFrom: '2026-03-01T09:00', showUntil: '2026-03-02T09:00' },
        local: '2026-03-01T09:00',
        shows: true,
      },
      { name: 'at the end date', options: { showUntil: '2026-03-02T09:00' }, local: '2026-03-02T09:00', shows: false },
      { name: 'from a date, long after', options: { showFrom: '2026-03-01T09:00' }, local: '2030-01-01T00:00', shows: true },
    ];
    for (const row of whereRows) {
      test(`where and when: ${row.name}`, testTimeout, async () => {
        const design = await writeDesign(row.options);
        const at = row.at || 'shop.html';
        const [pathPart, queryPart] = at.split('?');
        const url = `${design.base}${pathPart}`;
        server.addPage(
          new URL(url).pathname,
          `<!DOCTYPE html><html lang="en"><head><title>Shop</title></head><body><h1>Shop</h1>` +
            `<script src="${design.scriptUrl}"></script></body></html>`,
        );
        const query = [queryPart, row.local && `local=${row.local}`].filter(Boolean).join('&');
        await withPage(
          async (page) => {
            await page.goto(query ? `${url}?${query}` : url);
            const registered = await page.evaluate(
              (name) => window[Symbol.for('quillory.popups')]?.popups.has(name) ?? false,
              design.name,
            );
            assert.equal(registered, row.shows);
            if (row.shows) {
              await page.waitFor(shown, design.popupSelector);
            }
            assert.deepEqual(await page.problems(), []);
          },
          row.phone ? { width: 390, height: 844, touch: true } : desktop,
        );
      });
    }

    const visitorRows = [
      { visitors: 'first', visits: [[0, true], [10 * minute, true], [31 * minute, false], [day, false]] },
      { visitors: 'later', visits: [[0, false], [10 * minute, false], [31 * minute, true], [day, true]] },
    ];
    for (const { visitors, visits } of visitorRows) {
      test(`only on ${visitors} visits`, testTimeout, async () => {
        const design = await writeDesign({ visitors });
        await withPage(async (page) => {
          for (const [index, [at, shows]] of visits.entries()) {
            assert.equal(await visit(page, design, start + at), shows, `visit ${index + 1}`);
          }
        });
      });
    }

    test('without any how-often rule nothing is stored', testTimeout, async () => {
      const design = await writeDesign({});
      await withPage(async (page) => {
        assert.ok(await visit(page, design, start));
        await closedBy(page, design, 'button');
        assert.ok(await visit(page, design, start + minute));
        assert.equal(await page.evaluate(() => document.cookie), '');
      });
    });

    test('a cookie of a design whose name only starts alike is not this one', testTimeout, async () => {
      const design = await writeDesign({ stopAfterClose: 'forever', maxShows: 1 });
      await withPage(async (page) => {
        await page.goto(`${server.origin}/landing`);
        await page.evaluate((name) => {
          document.cookie = `${name}0=s1.n1.c1.k0; path=/`;
        }, design.name);
        assert.ok(await visit(page, design, start));
      });
    });

    const eventRows = [
      { how: 'button', options: {} },
      { how: 'area', options: {} },
      { how: 'escape', options: {} },
      { how: 'timeout', options: { closeAfterEnabled: true, closeAfterMs: 200 } },
    ];
    for (const { how, options } of eventRows) {
      test(`quillory:show and quillory:close (${how}) reach the page in order`, testTimeout, async () => {
        const design = await writeDesign(options);
        await withPage(async (page) => {
          if (how === 'timeout') {
            // It may be gone again before a look at the page could see it: its events tell.
            await page.goto(design.url);
          } else {
            assert.ok(await visit(page, design, start));
            await closedBy(page, design, how);
          }
          await page.waitFor(() => window.seen.length === 2);
          assert.deepEqual(await page.evaluate(() => window.seen), [
            { type: 'quillory:show', popup: design.name },
            { type: 'quillory:close', popup: design.name, how },
          ]);
        });
      });
    }

    test('quillory:click names the link before the popup closes', testTimeout, async () => {
      const design = await writeDesign({});
      await withPage(async (page) => {
        assert.ok(await visit(page, design, start));
        await clickPicture(page, design, 265, 270);
        await page.waitFor(() => window.seen.length === 3);
        assert.deepEqual(await page.evaluate(() => window.seen), [
          { type: 'quillory:show', popup: design.name },
          { type: 'quillory:click', popup: design.name, kind: 'web', address: '#offer' },
          { type: 'quillory:close', popup: design.name, how: 'area' },
        ]);
      });
    });

    // What each analytics receives for a show, a link click and its close, when it is the page's only one.
    const analyticsRows = [
      {
        present: 'gtag',
        calls: (name) => [
          ['gtag', 'event', 'quillory_show', { popup: name }],
          ['gtag', 'event', 'quillory_click', { popup: name, kind: 'web', address: '#offer' }],
          ['gtag', 'event', 'quillory_close', { popup: name, how: 'area' }],
        ],
      },
      {
        present: 'dataLayer',
        calls: (name) => [
          ['dataLayer', { event: 'quillory_show', popup: name }],
          ['dataLayer', { event: 'quillory_click', popup: name, kind: 'web', address: '#offer' }],
          ['dataLayer', { event: 'quillory_close', popup: name, how: 'area' }],
        ],
      },
      {
        present: '_paq',
        calls: (name) => [
          ['_paq', ['trackEvent', `Quillory: ${name}`, 'show']],
          ['_paq', ['trackEvent', `Quillory: ${name}`, 'click', '#offer']],
          ['_paq', ['trackEvent', `Quillory: ${name}`, 'close', 'area']],
        ],
      },
      {
        present: 'plausible',
        calls: (name) => [
          ['plausible', 'quillory_show', { props: { popup: name } }],
          ['plausible', 'quillory_click', { props: { popup: name, kind: 'web', address: '#offer' } }],
          ['plausible', 'quillory_close', { props: { popup: name, how: 'area' } }],
        ],
      },
      // gtag keeps its own events in dataLayer: they are not given twice.
      {
        present: 'gtag,dataLayer',
        calls: (name) => [
          ['gtag', 'event', 'quillory_show', { popup: name }],
          ['gtag', 'event', 'quillory_click', { popup: name, kind: 'web', address: '#offer' }],
          ['gtag', 'event', 'quillory_close', { popup: name, how: 'area' }],
        ],
      },
      { present: 'gtag,dataLayer,_paq,plausible', off: true, calls: () => [] },
      { present: '', calls: () => [] },
    ];
    if (kind === 'chromium') {
      phoneExitTests(withPage, pageWith);
    }
    for (const row of analyticsRows) {
      const label = row.off ? `with reporting off, ${row.present} get` : `${row.present || 'no analytics'} gets`;
      test(`${label} exactly their calls`, testTimeout, async () => {
        const design = await writeDesign({ reportToAnalytics: !row.off });
        await withPage(async (page) => {
          assert.ok(await visit(page, design, start, `&analytics=${row.present}`));
          await clickPicture(page, design, 265, 270);
          await page.waitFor(() => window.seen.length === 3);
          assert.deepEqual(await page.evaluate(() => window.calls), row.calls(design.name));
          assert.deepEqual(await page.problems(), []);
        });
      });
    }
  });
}

// Touch emulation that makes the page a phone's (no hover) is Chromium's.
function phoneExitTests(withPage, pageWith) {
  const phone = { width: 390, height: 844, touch: true };
  // Down to the middle of the page, then a quick flick back up by half the viewport.
  async function flick(page) {
    await page.evaluate(async () => {
      const frame = () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
      const root = document.scrollingElement;
      root.scrollTop = (root.scrollHeight - root.clientHeight) / 2;
      await frame();
      root.scrollTop -= root.clientHeight / 2;
      await frame();
    });
  }

  test('exit intent on a phone: a quick scroll back up shows the popup that asks for it', testTimeout, async () => {
    const asks = await writeDesign({ showTrigger: 'exit-intent', exitIntentOnPhones: true });
    const does = await writeDesign({ showTrigger: 'exit-intent' });
    await withPage(async (page) => {
      await page.goto(pageWith([does, asks], ''));
      // Exit intent is listened for once the popup's script runs, after the page's load event.
      await page.waitFor(popupScriptRan, asks.name);
      await flick(page);
      await page.waitFor(shown, asks.popupSelector);
      assert.equal(await page.evaluate((wanted) => document.querySelector(wanted), does.popupSelector), null);
    }, phone);
  });

  test('exit intent on a phone waits until some of the page has been read', testTimeout, async () => {
    const design = await writeDesign({ showTrigger: 'exit-intent', exitIntentOnPhones: true });
    await withPage(async (page) => {
      await page.goto(pageWith([design], ''));
      await page.waitFor(popupScriptRan, design.name);
      // A flick near the top, before a quarter of the page was read, is no exit.
      await page.evaluate(async () => {
        const frame = () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
        const root = document.scrollingElement;
        root.scrollTop = (root.scrollHeight - root.clientHeight) / 10;
        await frame();
        root.scrollTop = 0;
        await frame();
      });
      const secondFlickAt = await page.evaluate(() => performance.now());
      await flick(page);
      await page.waitFor(shown, design.popupSelector);
      assert.ok((await page.evaluate(() => window.shownAt)) > secondFlickAt, 'shown on the second flick');
    }, phone);
  });
}
