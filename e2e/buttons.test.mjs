// SPDX-License-Identifier: GPL-3.0-or-later
// Buttons painted into the popup picture are links a visitor can reach: each is an area named by its
// label, takes the focus ring, passes axe-core, and leads where it says.
import assert from 'node:assert/strict';
import { copyFile, readFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, describe, test } from 'node:test';

import { browsersRequired, chosenBrowsers, openBrowser } from './browsers.mjs';
import { browserTestSetup } from './helpers.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const testTimeout = { timeout: 60_000 };
const desktop = { width: 1280, height: 900 };

const design = {
  picture: { width: 400, height: 300 },
  texts: [{ rect: [20, 100, 360, 40], text: 'Spring sale' }],
  buttons: [
    { rect: [10, 250, 120, 40], kind: 'close', label: 'No, thanks' },
    { rect: [150, 250, 230, 40], kind: 'web', address: '/landing?from=popup', label: 'See the sale', points: 14 },
    { rect: [20, 20, 360, 40], kind: 'mail', address: 'sales@example.com', label: 'Write to us' },
  ],
  options: { backdrop: true },
};

const browsers = chosenBrowsers();
const setup = browserTestSetup();

// The design on the plain host page, its script under the .js name new designs get.
async function publishedOnHostPage() {
  const written = await setup.server.writeDesign(design);
  let script = written.script;
  if (!script.endsWith('.js')) {
    script = script.replace(/\.dat$/, '.js');
    await copyFile(path.join(written.folder, written.script), path.join(written.folder, script));
  }
  const page = await readFile(path.join(here, 'hosts', 'plain.html'), 'utf8');
  const url = `${written.base}buttons.html`;
  setup.server.addPage(new URL(url).pathname, page.replace('<!-- popup -->', `<script src="${written.base}${script}" defer></script>`));
  return { id: `${written.name}-popup`, url };
}

// Page functions: they run in the browser and see only what they are given.
function shownPopup(id) {
  const dialog = document.getElementById(id);
  const image = dialog?.firstElementChild.shadowRoot.querySelector('img');
  return Boolean(dialog && image.complete && image.naturalWidth > 0 && dialog.getBoundingClientRect().width > 0);
}

function areas(id) {
  const dialog = document.getElementById(id);
  return Array.from(dialog.querySelectorAll('area'), (area) => ({ alt: area.alt, coords: area.coords }));
}

function focused(id) {
  let active = document.activeElement;
  while (active && active.shadowRoot && active.shadowRoot.activeElement) {
    active = active.shadowRoot.activeElement;
  }
  const ring = document.getElementById(id).firstElementChild.shadowRoot.querySelector('div');
  return {
    name: active.getAttribute('alt') || active.getAttribute('aria-label') || active.tagName,
    ringShown: getComputedStyle(ring).display !== 'none',
  };
}

function popupBox(id) {
  const box = document.getElementById(id).getBoundingClientRect();
  return { x: box.x, y: box.y };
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

for (const { kind, problem } of browsers) {
  const skip = setup.writerMissing
    ? 'the design writer is missing'
    : problem && !browsersRequired() && `${kind} cannot run here: ${problem}`;
  describe(`buttons in ${kind}`, { skip }, () => {
    let browser;
    before(async () => {
      browser = await openBrowser(kind);
    });
    after(async () => {
      await browser?.close();
    });

    test('each button is an area named by its label, focusable, and axe-core finds nothing', testTimeout, async () => {
      const { id, url } = await publishedOnHostPage();
      const page = await browser.newPage(desktop);
      try {
        await page.goto(url);
        await page.waitFor(shownPopup, id);
        assert.deepEqual(await page.evaluate(areas, id), [
          { alt: 'No, thanks', coords: '10,250,130,290' },
          { alt: 'See the sale', coords: '150,250,380,290' },
          { alt: 'Write to us', coords: '20,20,380,60' },
        ]);
        // The popup's close button comes first backwards; then the buttons in turn, each ringed.
        await page.press('Tab', { shift: true });
        assert.equal((await page.evaluate(focused, id)).name, 'Close');
        await page.press('Tab');
        assert.deepEqual(await page.evaluate(focused, id), { name: 'No, thanks', ringShown: true });
        await page.press('Tab');
        assert.deepEqual(await page.evaluate(focused, id), { name: 'See the sale', ringShown: true });
        assert.deepEqual(await runAxe(page), []);
        assert.deepEqual(await page.problems(), []);
      } finally {
        await page.close();
      }
    });

    test('a web button leads to its address', testTimeout, async () => {
      const { id, url } = await publishedOnHostPage();
      const page = await browser.newPage(desktop);
      try {
        await page.goto(url);
        await page.waitFor(shownPopup, id);
        const box = await page.evaluate(popupBox, id);
        await page.click(Math.round(box.x + 265), Math.round(box.y + 270));
        // Asked from outside: a page function could be caught in the navigation itself.
        const landing = `${setup.server.origin}/landing?from=popup`;
        for (let tries = 0; (await page.url()) !== landing; ++tries) {
          assert.ok(tries < 100, `the page went to ${landing}, not ${await page.url()}`);
          await new Promise((resolve) => setTimeout(resolve, 50));
        }
      } finally {
        await page.close();
      }
    });
  });
}
