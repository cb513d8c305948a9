// SPDX-License-Identifier: GPL-3.0-or-later
// Takes the README's picture of a popup on a phone-sized page:
//   QUILLORY_WRITE_DESIGN=build/e2e/quillory_write_design node e2e/screenshot.mjs docs/popup-phone.png
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { TestServer, launchBrowser } from './helpers.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const output = path.resolve(process.argv[2] || path.join(here, '..', 'docs', 'popup-phone.png'));

const server = await new TestServer().start();
const browser = await launchBrowser();
try {
  const design = await server.writeDesign({
    picture: { file: path.join(here, '..', 'CustomImages', 'Mint_Card.png') },
    texts: [
      { rect: [70, 80, 340, 50], text: 'Spring sale', points: 28, bold: true },
      { rect: [70, 135, 340, 30], text: '20% off everything this week', points: 14 },
    ],
    areas: [{ rect: [60, 190, 200, 50], kind: 'web', address: '/landing', linkText: 'Shop the spring sale' }],
    options: { closeButton: true, backdrop: true, verticalAlign: 'top', topOffset: 120 },
  });
  const paragraphs = Array.from(
    { length: 12 },
    () => '<p>Fresh flowers, plants and gifts, delivered the same day.</p>',
  ).join('');
  const url = `${design.base}shop.html`;
  server.addPage(
    new URL(url).pathname,
    '<!DOCTYPE html><html lang="en"><head><meta name="viewport" content="width=device-width, initial-scale=1">' +
      `<title>Flower shop</title></head><body><h1>Flower shop</h1>${paragraphs}` +
      `<script src="${design.script}"></script></body></html>`,
  );
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true });
  const page = await context.newPage();
  await page.goto(url);
  await page.locator(design.popupSelector).waitFor({ state: 'visible' });
  // The focus ring of the first control would stand for a keyboard user; a phone has none.
  await page.evaluate(() => document.activeElement.blur());
  await page.screenshot({ path: output });
  console.log(output);
} finally {
  await browser.close();
  await server.stop();
}
