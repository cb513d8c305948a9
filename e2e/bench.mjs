// SPDX-License-Identifier: GPL-3.0-or-later
// What the popup costs a visitor on a slow phone, measured in Chromium throttled the way a phone on a
// mobile network is (150 ms round trip, 1.6 Mbit/s, a CPU four times slower). Each figure is a ratio of
// two pages measured side by side in one run, so that the machine's own speed cancels out:
//   - navigation to popup shown: a design on a 24-megapixel photo against one on a 600 x 400 picture;
//   - largest contentful paint of a page whose popup waits 3 s, against the same page without the popup,
//     with the script sent as it is and compressed as many servers send scripts, and beside it what any
//     script of those bytes costs (one that does nothing), what one request costs (a script of one byte)
//     and what a loader that fetches the script after the page's load event costs;
//   - first contentful paint with the script line pasted in <head>, against the page without it.
// Run it with `cmake --build build --target e2e_bench`, or by hand:
//   QUILLORY_WRITE_DESIGN=build/e2e/quillory_write_design QUILLORY_TEMPLATE=build/resources/file.dat \
//   QUILLORY_SOURCE_TEMPLATE=resources/file.dat node e2e/bench.mjs [runs]
// With QUILLORY_SOURCE_TEMPLATE the largest paint is also measured for a script filled from that
// template, so that the published script and its readable source are compared in one run.
import { readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

import { openBrowser } from './browsers.mjs';
import { TestServer, designWriterProblems } from './helpers.mjs';

const runs = Number(process.argv[2] || process.env.QUILLORY_BENCH_RUNS || 5);
const phone = { width: 390, height: 844, touch: true };
const throttling = {
  latency: 150,
  downloadThroughput: (1.6 * 1_000_000) / 8,
  uploadThroughput: (0.75 * 1_000_000) / 8,
  cpuRate: 4,
};
// A 2.8 MB picture takes about 15 s at that speed; nothing here should take much longer.
const slowestMs = 120_000;
const popupDelaySeconds = 3;

const problems = designWriterProblems();
if (problems.length > 0) {
  console.error(problems.join('\n'));
  process.exit(2);
}

const server = await new TestServer().start();
const browser = await openBrowser('chromium');
let hero;

async function throttledPage() {
  const page = await browser.newPage(phone);
  const cdp = await page.playwright.context().newCDPSession(page.playwright);
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false,
    latency: throttling.latency,
    downloadThroughput: throttling.downloadThroughput,
    uploadThroughput: throttling.uploadThroughput,
  });
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttling.cpuRate });
  // The paints are recorded from the start, before anything of the page's own runs.
  await page.addInitScript(() => {
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) {
        window.__largestPaint = entry.startTime;
      }
    }).observe({ type: 'largest-contentful-paint', buffered: true });
  });
  return page;
}

// A shop page of the site's own, led by a picture wider than the popup (so that on a page like this the
// popup is not the largest paint); the line is pasted where a site owner would put it.
function hostPage(name, { head = '', body = '' } = {}) {
  const paragraphs = Array.from(
    { length: 8 },
    (_, index) =>
      `<p>Fresh flowers, plants and gifts, delivered the same day (${index + 1}). ` +
      'Order by two in the afternoon and the courier brings them before the evening.</p>',
  ).join('');
  const url = `/bench/${name}.html`;
  server.addPage(
    url,
    '<!DOCTYPE html><html lang="en"><head><meta charset="utf-8">' +
      '<meta name="viewport" content="width=device-width, initial-scale=1"><title>Flower shop</title>' +
      '<style>body { font: 16px/1.5 sans-serif; margin: 0 } h1, p { margin: 16px }' +
      ` .hero { display: block; width: 100%; height: auto }</style>${head}</head>` +
      `<body><img class="hero" src="${hero.url}" width="${hero.width}" height="${hero.height}" alt="">` +
      `<h1>Flower shop</h1>${paragraphs}${body}</body></html>`,
  );
  return server.origin + url;
}

function writeDesign(width, height, options = {}) {
  return server.writeDesign({
    picture: { width, height, format: 'jpg', photo: true },
    areas: [{ rect: [0, 0, Math.min(width, 200), Math.min(height, 100)], kind: 'close' }],
    options,
    // What the site gets: the pictures at the size on the page, with their 2x and WebP copies.
    published: true,
  });
}

// Shown: the popup has a box and every picture in it is decoded.
function popupShown(selector) {
  const popup = document.querySelector(selector);
  if (!popup || popup.getBoundingClientRect().width === 0) {
    return false;
  }
  const pictures = [...popup.querySelectorAll('img')];
  return pictures.every((picture) => picture.complete && picture.naturalWidth > 0) && performance.now();
}

async function timeToPopup(design, url) {
  const page = await throttledPage();
  try {
    await navigate(page, url);
    return await page.waitFor(popupShown, design.popupSelector, { timeout: slowestMs });
  } finally {
    await page.close();
  }
}

// The largest contentful paint of a page, read once the moment given has passed (and, on a page with a
// popup, once the popup showed), two frames later so that a paint of that moment has been reported.
async function largestPaint(url, { until = 0, popupSelector = null } = {}) {
  const page = await throttledPage();
  try {
    await navigate(page, url);
    const shownAt = popupSelector ? await page.waitFor(popupShown, popupSelector, { timeout: slowestMs }) : 0;
    await page.waitFor((moment) => performance.now() >= moment, until, { timeout: slowestMs });
    await page.evaluate(twoFrames);
    return { shownAt, paint: await page.waitFor(() => window.__largestPaint, undefined, { timeout: slowestMs }) };
  } finally {
    await page.close();
  }
}

const twoFrames = () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));

async function firstPaint(url) {
  const page = await throttledPage();
  try {
    await navigate(page, url);
    return await page.waitFor(() => performance.getEntriesByName('first-contentful-paint')[0]?.startTime, undefined, {
      timeout: slowestMs,
    });
  } finally {
    await page.close();
  }
}

// The figures count from the navigation's start; the load event may come long after what is measured.
function navigate(page, url) {
  return page.playwright.goto(url, { waitUntil: 'commit', timeout: slowestMs });
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

// Runs the two sides in turn, so that a slow moment of the machine falls on both alike.
async function compare(measureBase, measureOther) {
  const base = [];
  const other = [];
  for (let run = 0; run < runs; ++run) {
    other.push(await measureOther());
    base.push(await measureBase());
  }
  return { base: median(base), other: median(other) };
}

const rows = [];
// A row without a target is a reference that the others are read against. With the single runs given,
// their spread is shown too.
function report(what, baseName, otherName, { base, other }, target, samples = null) {
  const ratio = other / base;
  rows.push({ what, baseName, otherName, base, other, ratio, target });
  const verdict = target === undefined ? 'reference' : `target <= ${target}, ${ratio <= target ? 'within' : 'over'}`;
  const spread = (values) => `${Math.min(...values).toFixed(0)}-${Math.max(...values).toFixed(0)}`;
  const spreads = samples ? ` [runs ${spread(samples.other)} and ${spread(samples.base)} ms]` : '';
  console.log(
    `${what}: ${otherName} ${other.toFixed(0)} ms, ${baseName} ${base.toFixed(0)} ms, ` +
      `ratio ${ratio.toFixed(2)} (${verdict})${spreads}`,
  );
}

// A copy of a design's script sent compressed, as many servers send scripts: the same design in a
// folder of its own, its script stored gzipped and served with its encoding named.
async function compressedScript(design) {
  for (const name of [design.script, design.popupScript].filter(Boolean)) {
    const file = path.join(design.folder, name);
    await writeFile(file, gzipSync(await readFile(file), { level: 9 }));
    server.setHeaders(design.basePath + name, { 'Content-Encoding': 'gzip', Vary: 'Accept-Encoding' });
  }
  return design;
}

// Scripts beside the popup's own that cost the page what any script costs: one of the same bytes that
// does nothing (the popup's whole script in a comment), one of a single byte, which costs one request,
// and a bare loader that asks for the popup's script once the page has loaded, as the published one does.
async function referenceScripts(design) {
  const popupScript = design.popupScript || design.script;
  const text = await readFile(path.join(design.folder, popupScript), 'utf8');
  const inert = 'inert.js';
  const tiny = 'tiny.js';
  const loader = 'loader.js';
  await writeFile(path.join(design.folder, inert), `/*${text.replaceAll('*/', '* /')}*/`);
  await writeFile(path.join(design.folder, tiny), ';');
  await writeFile(
    path.join(design.folder, loader),
    `(function () { const src = new URL(${JSON.stringify(popupScript)}, document.currentScript.src).href;` +
      " addEventListener('load', () => { const script = document.createElement('script');" +
      ' script.src = src; document.head.append(script); }); })();',
  );
  return { inert: design.base + inert, tiny: design.base + tiny, loader: design.base + loader };
}

// The pages of the largest-paint figure, each the same shop page with only its script line different,
// measured in turn within each run and read at the moment the popup showed in that run.
async function largestPaintFigures() {
  const delayedOptions = { showTrigger: 'after-delay', showDelaySeconds: popupDelaySeconds };
  const delayed = await writeDesign(600, 400, delayedOptions);
  const zipped = await compressedScript(await writeDesign(600, 400, delayedOptions));
  const references = await referenceScripts(delayed);
  const line = (src) => ({ body: `<script src="${src}"></script>` });
  const pages = [
    { name: 'with popup', url: hostPage('delayed', line(delayed.scriptUrl)), popup: delayed },
    { name: 'with popup, script compressed', url: hostPage('zipped', line(zipped.scriptUrl)), popup: zipped },
    { name: 'a script of the same bytes that does nothing', url: hostPage('inert', line(references.inert)) },
    { name: 'a script of one byte', url: hostPage('tiny', line(references.tiny)) },
    { name: "a loader asking for the popup's script after the load event", url: hostPage('loader', line(references.loader)) },
  ];
  const sourceTemplate = process.env.QUILLORY_SOURCE_TEMPLATE;
  if (sourceTemplate) {
    const published = process.env.QUILLORY_TEMPLATE;
    process.env.QUILLORY_TEMPLATE = sourceTemplate;
    try {
      const source = await writeDesign(600, 400, delayedOptions);
      const sourceZipped = await compressedScript(await writeDesign(600, 400, delayedOptions));
      pages.push(
        { name: 'with popup, readable template', url: hostPage('source', line(source.scriptUrl)), popup: source },
        {
          name: 'with popup, readable template compressed',
          url: hostPage('source-zipped', line(sourceZipped.scriptUrl)),
          popup: sourceZipped,
        },
      );
    } finally {
      process.env.QUILLORY_TEMPLATE = published;
    }
  }
  const withoutPopup = hostPage('plain');
  const base = [];
  const measured = pages.map(() => []);
  // Every row is read against the page without popup, so it is measured at both ends of each run.
  let shownAt = popupDelaySeconds * 1000;
  for (let run = 0; run < runs; ++run) {
    base.push((await largestPaint(withoutPopup, { until: shownAt })).paint);
    const shown = await largestPaint(pages[0].url, { popupSelector: pages[0].popup.popupSelector });
    shownAt = shown.shownAt;
    measured[0].push(shown.paint);
    for (let index = 1; index < pages.length; ++index) {
      const { url, popup } = pages[index];
      const until = popup ? 0 : shown.shownAt;
      measured[index].push((await largestPaint(url, { until, popupSelector: popup?.popupSelector })).paint);
    }
    base.push((await largestPaint(withoutPopup, { until: shown.shownAt })).paint);
  }
  pages.forEach((page, index) => {
    report(
      `Largest contentful paint, popup after ${popupDelaySeconds} s`,
      'without popup',
      page.name,
      { base: median(base), other: median(measured[index]) },
      page.popup ? 1.05 : undefined,
      { base, other: measured[index] },
    );
  });
}

try {
  console.log(
    `Chromium, ${phone.width} x ${phone.height} touch, ${throttling.latency} ms RTT, 1.6 Mbit/s, ` +
      `CPU x${throttling.cpuRate}; median of ${runs} runs each`,
  );

  const heroDesign = await writeDesign(1200, 900);
  hero = { url: heroDesign.base + heroDesign.picture, width: 1200, height: 900 };
  const small = await writeDesign(600, 400);
  const large = await writeDesign(6000, 4000);
  const smallPage = hostPage('small', { body: `<script src="${small.scriptUrl}"></script>` });
  const largePage = hostPage('large', { body: `<script src="${large.scriptUrl}"></script>` });
  report(
    'Navigation to popup shown',
    '600 x 400 picture',
    '24 MP photo',
    await compare(
      () => timeToPopup(small, smallPage),
      () => timeToPopup(large, largePage),
    ),
    1.2,
  );

  await largestPaintFigures();

  const line = (attributes) => `<script src="${small.scriptUrl}"${attributes}></script>`;
  const bare = hostPage('bare');
  const inHead = hostPage('head', { head: line('') });
  const inHeadDeferred = hostPage('head-defer', { head: line(' defer') });
  report(
    'First contentful paint, line in <head>',
    'without the line',
    'with the line',
    await compare(
      () => firstPaint(bare),
      () => firstPaint(inHead),
    ),
    1.05,
  );
  report(
    'First contentful paint, line with defer in <head>',
    'without the line',
    'with the line',
    await compare(
      () => firstPaint(bare),
      () => firstPaint(inHeadDeferred),
    ),
    1.05,
  );
} finally {
  await browser.close();
  await server.stop();
}
