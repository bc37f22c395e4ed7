// The web build's checks in headless Chromium (scripts/test-web runs this):
//   node web/test-web.mjs <build-web dir> <puppeteer-core dir> [native game for the speed ratio]
// Serves the build on a local port, drives pages and prints one line per check, the measured
// frame rate and speed, and a last summary line "web: N passed, M failed".
import { createRequire } from 'node:module';
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import os from 'node:os';
import { execFileSync } from 'node:child_process';

const [dir, puppeteerDir, nativeGame] = process.argv.slice(2);
const puppeteer = createRequire(path.join(path.resolve(puppeteerDir), 'x.js'))('puppeteer-core');
const levelSeconds = 400;  // real seconds a level may take in the page before the check fails
const shotAt = 8;          // simulated seconds of the screenshot

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.webmanifest': 'application/manifest+json', '.png': 'image/png' };
const root = path.resolve(dir);
// A server of the build on a port of its own; `replace` maps a path to the body served instead
// (a new build's service worker, say). close() cuts it off, open connections included.
async function serve(replace = {}, port = 0) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(root, name);
    if (!file.startsWith(root) || !fs.existsSync(file)) {
      res.writeHead(404).end();
      return;
    }
    const target = fs.statSync(file).isDirectory() ? path.join(file, 'index.html') : file;
    const body = replace[name] !== undefined ? Buffer.from(replace[name]) : fs.readFileSync(target);
    res.writeHead(200, { 'content-type': types[path.extname(target)] || 'application/octet-stream',
                         'content-length': body.length });
    res.end(body);
  });
  await new Promise((r) => server.listen(port, '127.0.0.1', r));
  server.base = `http://127.0.0.1:${server.address().port}/`;
  server.cut = () => new Promise((r) => { server.closeAllConnections(); server.close(r); });
  return server;
}
const server = await serve();
const base = server.base;

const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
         '--autoplay-policy=no-user-gesture-required'],
});

let passed = 0;
let failed = 0;
const facts = [];
async function check(name, body) {
  try {
    await body();
    passed++;
    console.log(`ok    ${name}`);
  } catch (e) {
    failed++;
    console.log(`FAIL  ${name}: ${e.message}`);
  }
}
function expect(cond, what) {
  if (!cond) throw new Error(what);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A page in a profile of its own (its own saved progress), 540 x 960 at pixel ratio 2, with
// every console error, page error and failed request collected.
async function open(context, query, at = base) {
  const page = await context.newPage();
  await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  page.problems = [];
  page.on('console', (m) => { if (m.type() === 'error') page.problems.push(`console: ${m.text()}`); });
  page.on('pageerror', (e) => page.problems.push(`page error: ${e.message}`));
  page.on('requestfailed', (r) => page.problems.push(`request failed: ${r.url()} ${r.failure()?.errorText}`));
  await page.goto(at + query);
  return page;
}
const state = (page) => page.evaluate(() => {
  const r = window.ridgeline;
  return r && { started: r.started, drawn: r.drawn, seconds: r.seconds, ended: r.ended, status: r.status,
                writes: r.writes, persisted: r.persisted, syncing: r.syncing };
});
async function until(page, what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const s = await state(page);
    if (s && test(s)) return s;
    if (page.problems.length) throw new Error(page.problems.join('; '));
    if (s && s.ended) throw new Error(`the run ended with status ${s.status} before ${what}`);
    if (Date.now() > end) throw new Error(`no ${what} within ${seconds} s`);
    await sleep(200);
  }
}

// Distinct colours and the share of the commonest one, counted in the page from the PNG.
async function colours(page, png) {
  return page.evaluate(async (data) => {
    const img = new Image();
    img.src = `data:image/png;base64,${data}`;
    await img.decode();
    const c = new OffscreenCanvas(img.width, img.height);
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, img.width, img.height).data;
    const counts = new Map();
    for (let i = 0; i < px.length; i += 4) {
      const k = (px[i] << 16) | (px[i + 1] << 8) | px[i + 2];
      counts.set(k, (counts.get(k) || 0) + 1);
    }
    return { distinct: counts.size, commonest: Math.max(...counts.values()) / (px.length / 4) };
  }, png);
}

await check('the page loads and draws with no console error', async () => {
  const context = await browser.createBrowserContext();
  const page = await open(context, '');
  await until(page, 'frames drawn', (s) => s.drawn >= 30, 60);
  await sleep(1000);
  expect(page.problems.length === 0, page.problems.join('; '));
  const size = await page.evaluate(() => [canvas.width, canvas.height, innerWidth, innerHeight]);
  expect(size[0] === size[2] * 2 && size[1] === size[3] * 2,
         `canvas ${size[0]}x${size[1]} does not match the viewport ${size[2]}x${size[3]} at pixel ratio 2`);
  await context.close();
});

await check('a bad value in the query string stops the game with its message on the page', async () => {
  for (const [query, option] of [['?level=0', '--level'], ['?autoplay=nope', '--autoplay'], ['?lang=fr', '--lang']]) {
    const fresh = await browser.createBrowserContext();
    const page = await open(fresh, query);
    const end = Date.now() + 60000;
    let s;
    while (!(s = await state(page)) || !s.ended) {
      expect(Date.now() < end, `${query}: the run did not end`);
      await sleep(200);
    }
    expect(s.status === 2, `${query}: status ${s.status}`);
    const shown = await page.evaluate(() => document.getElementById('problem').textContent);
    expect(shown.includes(option), `${query}: the page shows "${shown}"`);
    await fresh.close();
  }
});

// The start menu's play control, as a share of the screen (540 x 960 here).
const playAt = [0.5, 0.663];
const events = async (page) => ((await page.evaluate(() => window.ridgeline.trace())) || '')
  .trim().split('\n').filter((l) => l).map((l) => JSON.parse(l));

await check('?lang=en shows every label in English', async () => {
  const fresh = await browser.createBrowserContext();
  const page = await open(fresh, '?lang=en&trace');
  await until(page, 'frames drawn', (s) => s.drawn >= 10, 60);
  const labels = (await events(page)).filter((e) => e.type === 'label').map((e) => e.text);
  for (const text of ['Level 1', 'Play', 'Shop', 'Settings'])
    expect(labels.includes(text), `no "${text}" among the labels shown: ${labels.join(' | ')}`);
  expect(page.problems.length === 0, page.problems.join('; '));
  await fresh.close();
});

for (const [how, press] of [
  ['a touch', (page, x, y) => page.touchscreen.tap(x, y)],
  ['the mouse', (page, x, y) => page.mouse.click(x, y)],
]) {
  await check(`${how} on the play control starts the level`, async () => {
    const fresh = await browser.createBrowserContext();
    const page = await open(fresh, '?trace');
    await until(page, 'frames drawn', (s) => s.drawn >= 10, 60);
    expect(!(await events(page)).some((e) => e.type === 'state' && e.from === 'READY'), 'left READY untouched');
    await press(page, 540 * playAt[0], 960 * playAt[1]);
    await until(page, 'a frame after the press', (s) => s.drawn >= 20, 30);
    const end = Date.now() + 10000;
    while (!(await events(page)).some((e) => e.type === 'state' && e.from === 'READY')) {
      expect(Date.now() < end, 'the game stayed READY after the press');
      await sleep(200);
    }
    expect(page.problems.length === 0, page.problems.join('; '));
    await fresh.close();
  });
}

await check('a hidden page steps no frames and goes on when shown again', async () => {
  const fresh = await browser.createBrowserContext();
  const page = await open(fresh, '?trace');
  await until(page, 'frames drawn', (s) => s.drawn >= 10, 60);
  const show = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await show(true);
  const hidden = await state(page);
  await sleep(1500);
  const later = await state(page);
  expect(later.drawn <= hidden.drawn + 1, `${later.drawn - hidden.drawn} frames while hidden`);
  await show(false);
  await until(page, 'frames after showing again', (s) => s.drawn >= later.drawn + 5, 30);
  const lines = (await events(page)).filter((e) => e.type === 'log').map((e) => e.text);
  expect(lines.includes('page: hidden; paused') && lines.includes('page: back; resumed'),
         'the trace lacks the pause and the resume');
  expect(page.problems.length === 0, page.problems.join('; '));
  await fresh.close();
});

const context = await browser.createBrowserContext();
let report = null;
await check(`?autoplay&levels=1 wins level 1; the frame at ${shotAt} s is not blank`, async () => {
  const page = await open(context, '?autoplay&levels=1&trace');
  await until(page, `${shotAt} simulated seconds`, (s) => s.seconds >= shotAt, 120);
  const png = await page.screenshot({ encoding: 'base64' });
  fs.mkdirSync(path.join(dir, 'test-web'), { recursive: true });
  fs.writeFileSync(path.join(dir, 'test-web', `level1-${shotAt}s.png`), Buffer.from(png, 'base64'));
  const c = await colours(page, png);
  expect(c.distinct >= 64 && c.commonest < 0.8,
         `the shot has ${c.distinct} colours, the commonest on ${(c.commonest * 100).toFixed(0)}% of it`);
  const from = await state(page);
  const wallFrom = Date.now();
  const end = await until(page, 'level result', (s) => s.ended, levelSeconds);
  facts.push(`frame rate in headless Chromium (software WebGL2, 1080x1920 pixels): ` +
             `${((end.drawn - from.drawn) / ((Date.now() - wallFrom) / 1000)).toFixed(1)} frames a second`);
  expect(end.status === 0, `the run ended with status ${end.status}`);
  report = await page.evaluate(() => window.ridgeline.report());
  expect(report && report.levels && report.levels.length === 1, 'no report of one level');
  const level = report.levels[0];
  expect(level.level === 1 && level.outcome === 'win', `level ${level.level} ended: ${level.outcome}`);
  const trace = await events(page);
  expect(trace.some((e) => e.type === 'screen' && e.which === 'win'), 'the trace shows no win screen');
  expect(level.coins_after > 0, `no coins after the win (${level.coins_after})`);
  await until(page, 'the saved progress in the browser storage', (s) => !s.syncing && s.persisted === s.writes, 30);
  expect(page.problems.length === 0, page.problems.join('; '));
  await page.close();
});

await check('a reload keeps the coins and the level reached', async () => {
  expect(report, 'no won level to reload after');
  const page = await open(context, '');
  await until(page, 'frames drawn', (s) => s.drawn >= 5, 60);
  const [coins, level] = await page.evaluate(() => [ridgeline.stored('Coin'), ridgeline.stored('CurrentLevel')]);
  expect(coins === report.levels[0].coins_after, `${coins} coins after the reload, ${report.levels[0].coins_after} before`);
  expect(level === 2, `level ${level} to play after the reload`);
  await page.close();
});
await context.close();

await check('a fresh profile starts at level 1', async () => {
  const fresh = await browser.createBrowserContext();
  const page = await open(fresh, '');
  await until(page, 'frames drawn', (s) => s.drawn >= 5, 60);
  const level = await page.evaluate(() => ridgeline.stored('CurrentLevel'));
  expect(level <= 1, `a fresh profile is to play level ${level}`);
  await fresh.close();
});

await check('the web app manifest and the service worker are served and valid', async () => {
  const manifest = JSON.parse(fs.readFileSync(path.join(root, 'manifest.webmanifest'), 'utf8'));
  expect(manifest.display === 'fullscreen' && manifest.orientation === 'portrait', 'not full screen in portrait');
  for (const icon of manifest.icons) {
    const png = fs.readFileSync(path.join(root, icon.src));
    const [w, h] = [png.readUInt32BE(16), png.readUInt32BE(20)];
    expect(`${w}x${h}` === icon.sizes, `${icon.src} is ${w}x${h}, the manifest says ${icon.sizes}`);
  }
  const worker = fs.readFileSync(path.join(root, 'service-worker.js'), 'utf8');
  expect(!worker.includes('__RIDGELINE_BUILD__'), 'the service worker was not named after the build');
  const fresh = await browser.createBrowserContext();
  const page = await open(fresh, '');
  const [link, scope] = await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    return [document.querySelector('link[rel=manifest]').href, registration.scope];
  });
  expect(link === base + 'manifest.webmanifest' && scope === base, `manifest ${link}, worker scope ${scope}`);
  expect(page.problems.length === 0, page.problems.join('; '));
  await fresh.close();
});

// The caches the page's service worker holds, once it controls the page.
const cachesOf = (page) => page.evaluate(async () => {
  await navigator.serviceWorker.ready;
  return caches.keys();
});
await check('with the network cut a second visit plays level 1, and a new build replaces the old', async () => {
  const worker = fs.readFileSync(path.join(root, 'service-worker.js'), 'utf8');
  const origin = await serve();
  const fresh = await browser.createBrowserContext();
  let start = Date.now();
  const first = await open(fresh, '', origin.base);
  await until(first, 'a frame drawn', (s) => s.drawn >= 1, 60);
  const firstLoad = (Date.now() - start) / 1000;
  await until(first, 'frames drawn', (s) => s.drawn >= 5, 60);
  const [cache] = await cachesOf(first);
  await first.close();
  await origin.cut();
  start = Date.now();
  const offline = await open(fresh, '?autoplay&levels=1&nosw', origin.base);
  await until(offline, 'a frame drawn', (s) => s.drawn >= 1, 60);
  facts.push(`time to the first frame: ${firstLoad.toFixed(1)} s on the first visit, ` +
             `${((Date.now() - start) / 1000).toFixed(1)} s on a second one with the network cut`);
  await until(offline, 'level result', (s) => s.ended, levelSeconds);
  const level = (await offline.evaluate(() => window.ridgeline.report())).levels[0];
  expect(level.level === 1 && level.outcome === 'win', `offline, level ${level.level} ended: ${level.outcome}`);
  await offline.close();
  // The same origin again (the same port), now serving a build whose worker differs.
  const next = worker.replace(/const BUILD = '[^']*'/, "const BUILD = 'next-build'");
  const reborn = await serve({ '/service-worker.js': next }, new URL(origin.base).port);
  const updated = await open(fresh, '', origin.base);
  await updated.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
  const end = Date.now() + 30000;
  let names = [];
  while (!(names = await cachesOf(updated)).includes('ridgeline-next-build') || names.includes(cache)) {
    expect(Date.now() < end, `caches after the new build: ${names.join(', ')}`);
    await sleep(200);
  }
  await updated.close();
  await reborn.cut();
  await fresh.close();
});

await check('turning the page to landscape and back lays the game out again, and taps still land', async () => {
  const fresh = await browser.createBrowserContext();
  const page = await open(fresh, '?trace&nosw');
  await until(page, 'frames drawn', (s) => s.drawn >= 10, 60);
  await page.setViewport({ width: 960, height: 540, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  const drawn = (await state(page)).drawn;
  await until(page, 'frames in landscape', (s) => s.drawn >= drawn + 10, 30);
  const size = await page.evaluate(() => [canvas.width, canvas.height]);
  expect(size[0] === 304 * 2 && size[1] === 540 * 2, `canvas ${size} in landscape, not a 304x540 strip`);
  expect((await events(page)).some((e) => e.type === 'log' && e.text === 'page: resized to 304x540'),
         'the trace lacks the resize');
  // The play control of the strip in the middle of the landscape page.
  await page.touchscreen.tap((960 - 304) / 2 + 304 * playAt[0], 540 * playAt[1]);
  const end = Date.now() + 10000;
  while (!(await events(page)).some((e) => e.type === 'state' && e.from === 'READY')) {
    expect(Date.now() < end, 'a tap on the play control in landscape did not start the level');
    await sleep(200);
  }
  await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  const back = (await state(page)).drawn;
  await until(page, 'frames in portrait again', (s) => s.drawn >= back + 10, 30);
  const again = await page.evaluate(() => [canvas.width, canvas.height]);
  expect(again[0] === 1080 && again[1] === 1920, `canvas ${again} back in portrait`);
  const c = await colours(page, await page.screenshot({ encoding: 'base64' }));
  expect(c.distinct >= 64 && c.commonest < 0.8, `the picture back in portrait has ${c.distinct} colours`);
  expect(page.problems.length === 0, page.problems.join('; '));
  await fresh.close();
});

// Screen points of controls, as shares of the screen (540 x 960 here).
const at = {
  settings: [0.5, 0.857], soundRow: [0.745, 0.216], vibrationRow: [0.745, 0.711],
  continue: [0.5, 0.542], videoClose: [0.5, 0.719],
};
const tap = (page, [x, y]) => page.touchscreen.tap(540 * x, 960 * y);

// The first trace line of a type that passes `test`; the page hands over only that type's lines,
// as a long run's trace is large.
const linesOf = async (page, type) => (await page.evaluate((t) => (window.ridgeline.trace() || '')
  .split('\n').filter((l) => l.includes(`"type":"${t}"`)), type)).map((l) => JSON.parse(l));
async function traced(page, what, type, test, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const found = (await linesOf(page, type)).find(test);
    if (found) return found;
    expect(Date.now() < end, `no ${what} in the trace within ${seconds} s (last: ${JSON.stringify((await linesOf(page, type)).slice(-3))})`);
    await sleep(250);
  }
}

// The lose screen's continue on level 11 (the jeep at the snowy pass, lost in about 25 s without
// a shot): after the simulated video the page's stand-in of the native side grants it, as the
// Java side does; with ?native=none it is refused as off a phone, and the screen says so.
for (const [query, granted] of [['?level=11&trace&nosw', true], ['?level=11&trace&nosw&native=none', false]]) {
  await check(`${query}: a continue for a watched video is ${granted ? 'granted by the stand-in' : 'refused'}`, async () => {
    const fresh = await browser.createBrowserContext();
    const page = await open(fresh, query);
    await until(page, 'frames drawn', (s) => s.drawn >= 10, 60);
    await sleep(2000);  // the opening's fade
    await tap(page, playAt);
    await traced(page, 'lose screen', 'screen', (e) => e.which === 'lose', levelSeconds);
    await sleep(500);
    await tap(page, at.continue);
    await traced(page, 'close control of the video', 'ui', (e) => e.path.endsWith('AdVideo/CloseButton') && e.shown, 60);
    await sleep(300);
    await tap(page, at.videoClose);
    const bonus = await traced(page, 'answer to the continue', 'bonus',
                               (e) => e.which === 'continue' && e.what !== 'request', 30);
    if (granted) {
      expect(bonus.what === 'granted', `the continue was ${bonus.what} (${bonus.state || ''})`);
      const answer = (await linesOf(page, 'sdk')).find((e) => e.what === 'answer');
      expect(answer && answer.state === 'SUCC', `the native side answered ${JSON.stringify(answer)}`);
      await traced(page, 'the avatar back', 'screen', (e) => e.which === 'hud' && e.t >= bonus.t, 10);
    } else {
      expect(bonus.what === 'refused' && bonus.state === 'ERROR', `the continue was ${bonus.what} (${bonus.state})`);
      await traced(page, 'the refusal on the screen', 'ui', (e) => e.path.endsWith('Notice/Panel') && e.shown, 10);
    }
    expect(page.problems.length === 0, page.problems.join('; '));
    await fresh.close();
  });
}

await check('settings chosen on the page survive a reload; the phone page has a motor to vibrate', async () => {
  const fresh = await browser.createBrowserContext();
  let page = await open(fresh, '?nosw');
  await until(page, 'frames drawn', (s) => s.drawn >= 10, 60);
  await sleep(2000);
  await tap(page, at.settings);
  await sleep(700);
  await tap(page, at.soundRow);
  await sleep(700);
  await tap(page, at.vibrationRow);
  const chosen = () => page.evaluate(() => [ridgeline.stored('SoundVolume'), ridgeline.stored('Vibration')]);
  const end = Date.now() + 10000;
  let values;
  while ((values = await chosen()).join() !== '76,2') {
    expect(Date.now() < end, `stored after the taps: SoundVolume ${values[0]}, Vibration ${values[1]}`);
    await sleep(200);
  }
  await until(page, 'the settings in the browser storage', (s) => !s.syncing && s.persisted === s.writes, 30);
  await page.close();
  page = await open(fresh, '?nosw');
  await until(page, 'frames drawn', (s) => s.drawn >= 5, 60);
  values = await chosen();
  expect(values.join() === '76,2', `after the reload: SoundVolume ${values[0]}, Vibration ${values[1]}`);
  expect(page.problems.length === 0, page.problems.join('; '));
  await fresh.close();
});

// Speed of the same headless autoplay, in the page and natively (information, not a check).
try {
  const fresh = await browser.createBrowserContext();
  const page = await open(fresh, '?headless&autoplay&levels=3');
  await until(page, 'headless result', (s) => s.ended, levelSeconds);
  const web = await page.evaluate(() => window.ridgeline.report().total);
  let line = `headless autoplay of levels 1 to 3: ${web.frames_per_wall_second.toFixed(0)} frames a second in the page`;
  if (nativeGame && fs.existsSync(nativeGame)) {
    const out = path.join(os.tmpdir(), `ridgeline-native-${process.pid}`);
    fs.mkdirSync(out, { recursive: true });
    execFileSync(nativeGame, ['--headless', '--autoplay', '--levels', '3', '--data-dir', out,
                              '--report', path.join(out, 'r.json')], { stdio: 'ignore' });
    const native = JSON.parse(fs.readFileSync(path.join(out, 'r.json'), 'utf8')).total;
    fs.rmSync(out, { recursive: true, force: true });
    line += `, ${native.frames_per_wall_second.toFixed(0)} natively: wasm runs at ` +
            `${(web.frames_per_wall_second / native.frames_per_wall_second).toFixed(2)} of native speed`;
  }
  facts.push(line);
  await fresh.close();
} catch (e) {
  facts.push(`speed not measured: ${e.message}`);
}

await browser.close();
server.close();
for (const f of facts) console.log(`info  ${f}`);
console.log(`web: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
