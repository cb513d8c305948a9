// SPDX-License-Identifier: GPL-3.0-or-later
// The popup as visitors meet it who do not see it, use the keyboard or a phone, and at the moment the
// design chose; every test runs once on an ordinary page and once under a strict Content-Security-Policy,
// in Chromium, Firefox ESR and WebKitGTK through one page API (browsers.mjs). What needs Playwright's own
// page (Chromium's accessibility tree, a fake clock, cookies, the wheel, a pointer leaving the window)
// runs in Chromium alone.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { availableParallelism } from 'node:os';
import { after, before, describe, test } from 'node:test';

import { chosenBrowsers } from './browsers.mjs';
import { TestServer, browserForSuite, designWriterProblems, popupParts, popupScriptRan } from './helpers.mjs';

const desktop = { width: 1280, height: 900 };
const phone = { width: 390, height: 844, touch: true };
const strictPolicy = "default-src 'none'; script-src 'self'; img-src 'self'";
const testTimeout = { timeout: 30_000 };
const concurrency = Math.max(1, Math.min(4, availableParallelism()));

let server;
let axeSource;

const missing = designWriterProblems();
const browsers = chosenBrowsers();

before(async () => {
  if (missing.length > 0) {
    return;
  }
  server = await new TestServer().start();
  axeSource = await readFile(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
});

after(async () => {
  await server?.stop();
});

const spring = {
  texts: [
    { rect: [20, 60, 300, 30], text: '20% off\r\neverything' },
    { rect: [20, 20, 300, 40], text: 'Spring sale' },
  ],
  areas: [
    { rect: [10, 250, 120, 40], kind: 'close' },
    { rect: [150, 250, 230, 40], kind: 'web', address: '/landing?from=popup' },
  ],
};

function named(areas) {
  const names = ['No, thanks', 'See the sale'];
  return areas.map((area, index) => ({ ...area, linkText: names[index] }));
}

async function writeDesign({ width = 400, height = 300, areas = [], texts = [], options = {} }) {
  const files = await server.writeDesign({ picture: { width, height }, areas, texts, options });
  return { ...files, width, height };
}

// A long page of the site's own, which the policy also covers; it needs no styles to scroll.
function hostPage(design, policy, name, body = '') {
  const url = `${design.base}${name}.html`;
  const lines = Array.from({ length: 150 }, (_, index) => `<p>Paragraph ${index + 1}</p>`).join('');
  server.addPage(
    new URL(url).pathname,
    `<!DOCTYPE html><html lang="en"><head><title>Shop</title></head><body>${body}${lines}` +
      `<script src="${design.script}"></script></body></html>`,
    policy ? { 'Content-Security-Policy': policy } : {},
  );
  return url;
}

// The demonstration page as the program wrote it, under the policy when there is one.
function demoPage(design, policy) {
  if (policy) {
    server.setHeaders(design.basePath + design.page, { 'Content-Security-Policy': policy });
  }
  return design.pageUrl;
}

// Refusals of the page's policy show up among the page's problems.
async function watch(page) {
  await page.addInitScript(() => {
    document.addEventListener('securitypolicyviolation', (event) => {
      console.error(`violation of ${event.effectiveDirective}: ${event.blockedURI}`);
    });
  });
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

async function showPopup(page, design, url) {
  await page.goto(url);
  await page.waitFor(shown, design.popupSelector);
}

async function box(page, selector) {
  const rect = await page.evaluate((wanted) => {
    const found = document.querySelector(wanted)?.getBoundingClientRect();
    return found && { x: found.x, y: found.y, width: found.width, height: found.height };
  }, selector);
  assert.ok(rect, 'the element has a box');
  return rect;
}

// Long enough for a popup that was going to show to be there.
async function settle(page) {
  await page.evaluate(
    () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve, 250)))),
  );
}

async function assertNoPopup(page, design) {
  await settle(page);
  assert.equal(
    await page.evaluate((selector) => document.querySelectorAll(selector).length, design.popupSelector),
    0,
    'no popup is shown',
  );
}

async function focusedControl(page) {
  return page.evaluate(() => {
    let element = document.activeElement;
    while (element.shadowRoot?.activeElement) {
      element = element.shadowRoot.activeElement;
    }
    return (
      element.getAttribute('aria-label') || element.getAttribute('alt') || element.textContent.trim() || element.tagName
    );
  });
}

for (const { kind, problem } of browsers) {
  for (const policy of [null, strictPolicy]) {
    const where = policy ? ' under a strict policy' : '';
    const skip = (missing.length > 0 && 'the design writer is missing') || problem;
    describe(`popup for every visitor in ${kind}${where}`, { concurrency, skip }, () => {
      const withPage = browserForSuite(kind);

      visitorTests(withPage, policy, where, kind);
      if (kind === 'chromium') {
        chromiumOnlyTests(withPage, policy, where);
      }
    });
  }
}

// What every browser can do through the page API.
function visitorTests(withPage, policy, where, kind) {
  const axeRows = [
    { device: 'desktop', features: false },
    { device: 'desktop', features: true },
    { device: 'phone', features: false },
    { device: 'phone', features: true },
  ];
  for (const { device, features } of axeRows) {
    const label = features ? 'link texts, close button and backdrop' : 'none of the new settings';
    test(`axe finds no WCAG A or AA violation on a ${device} with ${label}${where}`, testTimeout, async () => {
      const design = await writeDesign({
        texts: spring.texts,
        areas: features ? named(spring.areas) : spring.areas,
        options: { closeButton: features, backdrop: features },
      });
      await withPage(device === 'phone' ? phone : desktop, async (page) => {
        await watch(page);
        // Run before the page's own scripts, which no page policy covers.
        await page.addInitScript(axeSource);
        await showPopup(page, design, demoPage(design, policy));
        const violations = await page.evaluate(async () => {
          const results = await window.axe.run(document, {
            runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa'] },
            // The demonstration page is the site's and keeps its bytes: its language and title are not ours.
            rules: { 'html-has-lang': { enabled: false }, 'document-title': { enabled: false } },
          });
          return results.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
        });
        assert.deepEqual(violations, []);
        assert.deepEqual(await page.problems(), []);
      });
    });
  }

  for (const backdrop of [true, false]) {
    test(
      `Tab ${backdrop ? 'cycles inside the popup with' : 'leaves it normally without'} the backdrop${where}`,
      testTimeout,
      async () => {
        const design = await writeDesign({
          texts: spring.texts,
          areas: named(spring.areas),
          options: { backdrop },
        });
        await withPage(desktop, async (page) => {
          await watch(page);
          await showPopup(page, design, hostPage(design, policy, 'tab', '<a href="/landing">Before</a>'));
          const modal = await page.evaluate(
            (selector) => document.querySelector(selector).getAttribute('aria-modal'),
            design.popupSelector,
          );
          assert.equal(modal, String(backdrop));
          assert.equal(await focusedControl(page), 'Spring sale 20% off everything');
          const walked = [];
          for (let i = 0; i < 3; ++i) {
            await page.press('Tab');
            walked.push(await focusedControl(page));
          }
          assert.deepEqual(walked, ['No, thanks', 'See the sale', 'Close']);
          const inside = () =>
            page.evaluate(
              (selector) => document.querySelector(selector).contains(document.activeElement),
              design.popupSelector,
            );
          await page.press('Tab');
          if (backdrop) {
            assert.equal(await focusedControl(page), 'No, thanks');
            await page.press('Tab', { shift: true });
            assert.equal(await focusedControl(page), 'Close');
          } else {
            assert.ok(!(await inside()), 'focus went on past the popup');
            await page.evaluate((selector) => document.querySelector(selector).focus(), design.popupSelector);
            await page.press('Tab', { shift: true });
            assert.equal(await focusedControl(page), 'Before');
          }
          assert.deepEqual(await page.problems(), []);
        });
      },
    );
  }

  const closeButtonRows = [
    // Centred in the height, a new design's placement.
    { width: 600, height: 400, popup: { x: 8, y: 298, width: 374, height: 249 } },
    // Scaled to a fifth, the button keeps its size; at the top the margin holds there too.
    { width: 1870, height: 300, vertical: 'top', popup: { x: 8, y: 8, width: 374, height: 60 } },
    // Room enough: placed as on a desktop.
    { width: 300, height: 200, vertical: 'bottom', popup: { x: 45, y: 644, width: 300, height: 200 } },
  ];
  for (const row of closeButtonRows) {
    test(
      `on a phone a ${row.width} x ${row.height} popup fits with margins and a 44 px close button${where}`,
      testTimeout,
      async () => {
        const design = await writeDesign({
          width: row.width,
          height: row.height,
          options: row.vertical ? { verticalAlign: row.vertical } : {},
        });
        await withPage(phone, async (page) => {
          await watch(page);
          await showPopup(page, design, demoPage(design, policy));
          assert.deepEqual(await box(page, design.popupSelector), row.popup);
          const [rect] = await page.evaluate(
            popupParts(design.popupSelector, 'button', (button) => {
              const { x, y, width, height } = button.getBoundingClientRect();
              return { x, y, width, height };
            }),
          );
          assert.ok(rect.width >= 44 && rect.height >= 44, `the button is ${rect.width} x ${rect.height}`);
          assert.deepEqual([rect.x + rect.width, rect.y], [row.popup.x + row.popup.width - 4, row.popup.y + 4]);
          await page.click(rect.x + rect.width / 2, rect.y + rect.height / 2);
          await page.waitFor((selector) => !document.querySelector(selector), design.popupSelector);
          assert.deepEqual(await page.problems(), []);
        });
      },
    );
  }

  test(`at a scroll depth the popup shows once the visitor scrolled that far${where}`, testTimeout, async () => {
    const design = await writeDesign({
      areas: spring.areas,
      options: { showTrigger: 'scroll-depth', showScrollPercent: 50 },
    });
    await withPage(desktop, async (page) => {
      await watch(page);
      await page.goto(hostPage(design, policy, 'scroll'));
      const scrollTo = (share) =>
        page.evaluate((part) => {
          const root = document.scrollingElement;
          window.scrollTo(0, part * (root.scrollHeight - root.clientHeight));
        }, share);
      await assertNoPopup(page, design);
      await scrollTo(0.45);
      await assertNoPopup(page, design);
      await scrollTo(0.55);
      await page.waitFor(shown, design.popupSelector);
      assert.deepEqual(await page.problems(), []);
    });
  });

  test(`a page too short to scroll shows a scroll-depth popup at once${where}`, testTimeout, async () => {
    const design = await writeDesign({
      areas: spring.areas,
      options: { showTrigger: 'scroll-depth', showScrollPercent: 90 },
    });
    await withPage(desktop, async (page) => {
      await showPopup(page, design, demoPage(design, policy));
    });
  });
}

// The names in Chromium's own accessibility tree, by role.
async function accessibleNames(page) {
  const session = await page.context().newCDPSession(page);
  const { nodes } = await session.send('Accessibility.getFullAXTree');
  await session.detach();
  const names = {};
  for (const node of nodes) {
    const role = node.role?.value;
    if (!node.ignored && ['dialog', 'link', 'button'].includes(role)) {
      (names[role] ||= []).push(node.name?.value ?? '');
    }
  }
  return names;
}

function chromiumOnlyTests(withPage, policy, where) {
  const nameRows = [
    {
      label: 'the texts in reading order and the link texts',
      areas: named(spring.areas),
      options: {},
      dialog: 'Spring sale 20% off everything',
      links: ['No, thanks', 'See the sale'],
    },
    {
      label: 'its own description, "Close", the address and the mail address without its query',
      areas: [...spring.areas, { rect: [10, 200, 120, 40], kind: 'mail', address: 'sales@example.com?subject=Hi' }],
      options: { description: 'Spring sale: "20 %" off & more' },
      dialog: 'Spring sale: "20 %" off & more',
      links: ['Close', '/landing?from=popup', 'E-mail sales@example.com'],
    },
  ];
  for (const row of nameRows) {
    test(`the accessibility tree names the popup and its areas with ${row.label}${where}`, testTimeout, async () => {
      const design = await writeDesign({ texts: spring.texts, areas: row.areas, options: row.options });
      await withPage(desktop, async (page) => {
        await watch(page);
        await showPopup(page, design, demoPage(design, policy));
        const names = await accessibleNames(page.playwright);
        assert.deepEqual(names.dialog, [row.dialog]);
        assert.deepEqual(names.link, row.links);
        assert.deepEqual(names.button, ['Close']);
        // The picture is not read as well: the dialog's name says what it shows.
        assert.deepEqual(await page.evaluate(popupParts(design.popupSelector, 'img', (image) => image.alt)), ['', '']);
        assert.deepEqual(await page.problems(), []);
      });
    });
  }

  for (const backdrop of [true, false]) {
    test(
      `a tap outside ${backdrop ? 'closes the popup and the page stays put while it shows' : 'leaves the popup and the page scrolls'}${where}`,
      testTimeout,
      async () => {
        const design = await writeDesign({ texts: spring.texts, areas: spring.areas, options: { backdrop } });
        await withPage(phone, async (page) => {
          await watch(page);
          const playwright = page.playwright;
          await showPopup(page, design, hostPage(design, policy, 'tap'));
          const popup = playwright.locator(design.popupSelector);
          if (backdrop) {
            const dimmed = await popup.evaluate((dialog) => getComputedStyle(dialog, '::backdrop').backgroundColor);
            assert.equal(dimmed, 'rgba(0, 0, 0, 0.6)');
          }
          await playwright.mouse.wheel(0, 600);
          await settle(page);
          assert.equal((await page.evaluate(() => window.scrollY)) === 0, backdrop);
          await page.click(195, 800);
          await settle(page);
          assert.equal(await popup.count(), backdrop ? 0 : 1);
          if (backdrop) {
            await playwright.mouse.wheel(0, 600);
            await page.waitFor(() => window.scrollY > 0);
          }
          assert.deepEqual(await page.problems(), []);
        });
      },
    );
  }

  test(`after a delay the popup shows at its moment and not before${where}`, testTimeout, async () => {
    const design = await writeDesign({
      areas: spring.areas,
      options: { showTrigger: 'after-delay', showDelaySeconds: 3 },
    });
    await withPage(desktop, async (page) => {
      await watch(page);
      const { clock } = page.playwright;
      const start = Date.parse('2030-01-01T12:00:00Z');
      await clock.install({ time: start });
      await clock.pauseAt(start + 1000);
      await page.goto(demoPage(design, policy));
      // The delay counts from when the popup's script runs, which the loader asks for after the load event.
      // Asked from here: the page's own polling stands still with its clock.
      while (!(await page.evaluate(popupScriptRan, design.name))) {
        await new Promise((resolve) => setTimeout(resolve, 20));
      }
      await clock.runFor(2900);
      // The page's own timers stand still with its clock.
      await new Promise((resolve) => setTimeout(resolve, 300));
      assert.equal(await page.playwright.locator(design.popupSelector).count(), 0, 'not yet');
      await clock.runFor(200);
      await page.playwright.locator(design.popupSelector).waitFor({ state: 'visible' });
      assert.deepEqual(await page.problems(), []);
    });
  });

  // A pointer outside the viewport is what WebDriver cannot express.
  test(
    `on leaving the window towards the top the popup shows, not on leaving by the side${where}`,
    testTimeout,
    async () => {
      const design = await writeDesign({ areas: spring.areas, options: { showTrigger: 'exit-intent' } });
      await withPage(desktop, async (page) => {
        await watch(page);
        await page.goto(demoPage(design, policy));
        for (const [x, y] of [
          [600, 400],
          [-5, 400],
          [600, 400],
          [1290, 400],
        ]) {
          await page.mouseMove(x, y);
        }
        await assertNoPopup(page, design);
        await page.mouseMove(600, 400);
        await page.mouseMove(600, -5);
        await page.waitFor(shown, design.popupSelector);
        assert.deepEqual(await page.problems(), []);
      });
    },
  );

  test(`on a touch screen the pointer never leaves, so the exit popup never shows${where}`, testTimeout, async () => {
    const design = await writeDesign({ areas: spring.areas, options: { showTrigger: 'exit-intent' } });
    await withPage(phone, async (page) => {
      await page.goto(demoPage(design, policy));
      await page.mouseMove(200, 400);
      await page.mouseMove(200, -5);
      await assertNoPopup(page, design);
    });
  });

  test(`"Show every" counts from when a delayed popup showed, not from the visit${where}`, testTimeout, async () => {
    const design = await writeDesign({
      areas: spring.areas,
      options: { showTrigger: 'after-delay', showDelaySeconds: 1, repeatEnabled: true, repeatIntervalMs: 60_000 },
    });
    await withPage(desktop, async (page) => {
      await watch(page);
      const context = page.playwright.context();
      const url = demoPage(design, policy);
      // Gone before the moment: nothing is remembered.
      await page.goto(url);
      await page.reload();
      assert.deepEqual(await context.cookies(), []);
      await page.waitFor(shown, design.popupSelector);
      assert.equal((await context.cookies())[0]?.name, design.name);
      // Within the interval the moment comes and goes without the popup.
      await page.reload();
      await page.playwright.waitForTimeout(1500);
      await assertNoPopup(page, design);
      assert.deepEqual(await page.problems(), []);
    });
  });
}
