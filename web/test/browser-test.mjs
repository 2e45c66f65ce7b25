// Plays the browser build in headless Chromium as a player on a phone would: a 540 x 960 touch
// screen at device scale 2, taps and drags delivered as real touch events. Serves build/web with
// the project's own server on a free port, and checks the page's failure messages too.
//
//   node web/test/browser-test.mjs [--build build/web] [--shots DIR] [--chromium PATH]
//
// Prints one line per check and ends with "N passed, M failed"; exits non-zero on a failure.
import { spawn } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, statSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', '..');
const options = { build: path.join(root, 'build', 'web'), shots: '', chromium: process.env.KV_CHROMIUM || '/usr/bin/chromium' };
for (let i = 2; i < process.argv.length; i += 2) {
  const key = process.argv[i].replace(/^--/, '');
  if (!(key in options) || process.argv[i + 1] === undefined) {
    console.error(`browser-test: unknown or incomplete option ${process.argv[i]}`);
    process.exit(2);
  }
  options[key] = path.resolve(process.argv[i + 1]);
}
const strings = JSON.parse(readFileSync(path.join(root, 'content', 'strings', 'zh.json'), 'utf8'));
const phone = { viewport: { width: 540, height: 960 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };

// ---------------------------------------------------------------- server and browser

function startServer() {
  return new Promise((resolve, reject) => {
    const server = spawn(path.join(root, 'scripts', 'serve-web'), ['--dir', options.build, '--port', '0'], {
      env: { ...process.env, KV_SERVE_QUIET: '1' },
      stdio: ['ignore', 'pipe', 'inherit'],
    });
    let text = '';
    server.stdout.on('data', (chunk) => {
      text += chunk;
      const m = /http:\/\/[^\s]+/.exec(text);
      if (m) resolve({ server, url: m[0] });
    });
    server.on('exit', (code) => reject(new Error(`the server stopped (exit ${code})`)));
  });
}

const results = [];
async function check(name, body) {
  const started = Date.now();
  try {
    const note = await body();
    results.push({ name, ok: true });
    console.log(`ok - ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)${note ? ': ' + note : ''}`);
  } catch (e) {
    results.push({ name, ok: false });
    console.log(`not ok - ${name}: ${e.message}`);
  }
}

function assert(condition, message) {
  if (!condition) throw new Error(message);
}

// A page of the game with its console and errors recorded.
async function openGame(context, url) {
  const page = await context.newPage();
  const errors = [];
  const log = [];
  page.on('console', (m) => {
    log.push(m.text());
    if (m.type() === 'error') errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(url);
  return { page, errors, log };
}

async function waitFirstFrame(game) {
  await game.page.waitForFunction(() => window.kvPage && (window.kvPage.firstFrameMs || window.kvPage.failure), null,
    { timeout: 30000 });
  const state = await game.page.evaluate(() => window.kvPage);
  assert(!state.failure, `the page shows "${state.failure}" instead of the game`);
  return state.firstFrameMs;
}

async function probe(page) {
  return JSON.parse(await page.evaluate(() => Module.UTF8ToString(Module._kv_probe())));
}

async function waitProbe(page, what, predicate, timeout = 15000) {
  const end = Date.now() + timeout;
  let last;
  while (Date.now() < end) {
    last = await probe(page);
    if (predicate(last)) return last;
    await page.waitForTimeout(100);
  }
  throw new Error(`timed out waiting for ${what}; the game shows ${JSON.stringify(last)}`);
}

// Touches go through the browser's input pipeline (CDP), as a finger's would.
async function touch(page) {
  const cdp = await page.context().newCDPSession(page);
  const send = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  return {
    async tap(x, y) {
      await send('touchStart', [{ x, y, id: 1 }]);
      await page.waitForTimeout(60);
      await send('touchEnd', []);
    },
    async drag(x0, y, x1, steps = 12) {
      await send('touchStart', [{ x: x0, y, id: 2 }]);
      for (let i = 1; i <= steps; ++i) {
        await page.waitForTimeout(30);
        await send('touchMove', [{ x: x0 + ((x1 - x0) * i) / steps, y, id: 2 }]);
      }
      await page.waitForTimeout(200);
      await send('touchEnd', []);
    },
  };
}

async function waitCanvas(page, predicate) {
  const end = Date.now() + 5000;
  let size;
  while (Date.now() < end) {
    size = await page.evaluate(() => ({ w: document.getElementById('canvas').width, h: document.getElementById('canvas').height }));
    if (predicate(size)) return size;
    await page.waitForTimeout(100);
  }
  throw new Error(`the canvas stays at ${size.w} x ${size.h} pixels`);
}

// Taps the track until the level starts: while the fader still covers the screen after a load
// the game ignores touches, and a player taps again.
async function startLevel(page, fingers) {
  await waitProbe(page, 'the HUD', (p) => p.levelText !== '');
  for (let attempt = 0; attempt < 8; ++attempt) {
    await fingers.tap(270, 480);
    const end = Date.now() + 1000;
    while (Date.now() < end) {
      if ((await probe(page)).playing) return;
      await page.waitForTimeout(100);
    }
  }
  throw new Error(`taps do not start the level; the game shows ${JSON.stringify(await probe(page))}`);
}

// Counts the distinct colours of a PNG inside the page (no image library needed here).
async function distinctColours(page, png) {
  return page.evaluate(async (base64) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + base64;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const seen = new Set();
    for (let i = 0; i < pixels.length; i += 4 * 7) seen.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
    return seen.size;
  }, png.toString('base64'));
}

async function shot(page, name) {
  if (!options.shots) return;
  mkdirSync(options.shots, { recursive: true });
  await page.screenshot({ path: path.join(options.shots, name) });
}

// Where a player steers on level 1: away from each gap of the track, well before it, since the
// column of trays runs ahead of the runner. Read from the level file, so a new layout needs no
// change here.
const level1Gaps = JSON.parse(readFileSync(path.join(root, 'content', 'levels', 'level01.json'), 'utf8'))
  .children.filter((c) => /Hole(Left|Right)\.json$/.test(c.prefab || ''))
  .map((c) => ({ z: c.position[2], x: /HoleLeft/.test(c.prefab) ? 2.2 : -2.2 }));
function steerTarget(z) {
  const gap = level1Gaps.find((g) => z > g.z - 30 && z < g.z + 3);
  return gap ? gap.x : 0;
}

// Plays the running level to its end through the runner, steering round the gaps as a player
// does, until the game shows its win or its fail panel.
async function playToTheEnd(page, fingers) {
  const end = Date.now() + 120000;
  while (Date.now() < end) {
    const now = await probe(page);
    if (now.next || now.restart) return now.next ? 'won' : 'lost';
    const error = now.runnerZ === null ? 0 : steerTarget(now.runnerZ) - now.runnerX;
    if (Math.abs(error) > 0.3) {
      // About 70 CSS pixels of drag per unit of the track's width.
      const dx = Math.max(-200, Math.min(200, error * 70));
      await fingers.drag(270, 700, 270 + dx, 4);
    } else {
      await page.waitForTimeout(50);
    }
  }
  throw new Error(`the level did not end; the game shows ${JSON.stringify(await probe(page))}`);
}

// Ends the running level as a win with the debug key, as a tester at a desktop would.
async function winLevel(page) {
  await page.keyboard.press('F2');
  await waitProbe(page, 'the win panel', (p) => p.next !== null, 20000);
}

// ---------------------------------------------------------------- the checks

async function main() {
  for (const file of ['kelvor-runner.html', 'kelvor-runner.js', 'kelvor-runner.wasm', 'kelvor-runner.data']) {
    if (!existsSync(path.join(options.build, file))) {
      console.error(`browser-test: ${path.join(options.build, file)} is missing (build the web preset)`);
      process.exit(2);
    }
  }
  if (!existsSync(options.chromium)) {
    console.error(`browser-test: no Chromium at ${options.chromium}`);
    process.exit(2);
  }
  const { server, url } = await startServer();
  const browser = await chromium.launch({ executablePath: options.chromium });
  const events = [];
  try {
    await check('the page stays under 12 MB', () => {
      const sizes = ['js', 'wasm', 'data'].map((ext) => statSync(path.join(options.build, `kelvor-runner.${ext}`)).size);
      const total = sizes.reduce((a, b) => a + b, 0);
      assert(total < 12 * 1024 * 1024, `${total} bytes`);
      return `js ${kb(sizes[0])}, wasm ${kb(sizes[1])}, data ${kb(sizes[2])}, total ${(total / 1048576).toFixed(2)} MB`;
    });

    const context = await browser.newContext(phone);
    await context.addInitScript(() => {
      const transaction = IDBDatabase.prototype.transaction;
      IDBDatabase.prototype.transaction = function (stores, mode, ...rest) {
        const t = transaction.call(this, stores, mode, ...rest);
        if (mode === 'readwrite' && window.kvTestQuotaFull) {
          Object.defineProperty(t, 'error', { get: () => new DOMException('The quota has been exceeded.', 'QuotaExceededError') });
          queueMicrotask(() => t.abort());
        }
        return t;
      };
    });
    // The event server the game reports to; answered here, as the real one would with CORS.
    await context.route('https://events.kelvor.invalid/**', async (route) => {
      const request = route.request();
      const cors = {
        'Access-Control-Allow-Origin': '*',
        'Access-Control-Allow-Headers': 'Authorization, Content-Type, Accept',
        'Access-Control-Allow-Methods': 'POST, OPTIONS',
      };
      if (request.method() === 'OPTIONS') return route.fulfill({ status: 204, headers: cors });
      events.push({ url: request.url(), body: request.postData() || '' });
      return route.fulfill({ status: 200, headers: cors, body: '{}' });
    });
    const game = await openGame(context, url);
    const fingers = await touch(game.page);
    let firstFrame = 0;

    await check('the page loads and draws its first frame without console errors', async () => {
      firstFrame = await waitFirstFrame(game);
      await game.page.waitForTimeout(1000);
      assert(game.errors.length === 0, `console errors: ${game.errors.join(' | ')}`);
      return `first frame ${Math.round(firstFrame)} ms after navigation`;
    });

    await check('the canvas fills the phone screen at the device pixel ratio', async () => {
      const size = await game.page.evaluate(() => {
        const c = document.getElementById('canvas');
        const r = c.getBoundingClientRect();
        return { w: c.width, h: c.height, cssW: r.width, cssH: r.height, scrollH: document.documentElement.scrollHeight };
      });
      assert(size.cssW === 540 && size.cssH === 960, `canvas shown at ${size.cssW} x ${size.cssH}`);
      assert(size.w === 1080 && size.h === 1920, `canvas draws ${size.w} x ${size.h} pixels`);
      assert(size.scrollH <= 960, `the page scrolls (${size.scrollH} px high)`);
      // A smaller window (a phone's browser bar showing): the canvas follows.
      await game.page.setViewportSize({ width: 400, height: 800 });
      const smaller = await waitCanvas(game.page, (c) => c.w === 800 && c.h === 1600);
      await game.page.setViewportSize(phone.viewport);
      await waitCanvas(game.page, (c) => c.w === 1080 && c.h === 1920);
      return `1080 x 1920 pixels; ${smaller.w} x ${smaller.h} after a resize to 400 x 800`;
    });

    await check('a screenshot of the canvas is not a flat colour', async () => {
      const colours = await distinctColours(game.page, await game.page.locator('#canvas').screenshot());
      assert(colours > 20, `${colours} colours`);
      await shot(game.page, 'start.png');
      return `${colours} colours`;
    });

    await check('a tap starts level 1', async () => {
      const before = await waitProbe(game.page, 'the HUD', (p) => p.levelText !== '');
      assert(before.levelText === '关卡 1', `the HUD shows "${before.levelText}"`);
      assert(!before.playing, 'a level is already running');
      await fingers.tap(270, 480);
      await waitProbe(game.page, 'the level to start', (p) => p.playing);
    });

    await check('the event reporter posts through the browser', async () => {
      const end = Date.now() + 10000;
      while (Date.now() < end && !events.some((e) => e.url.endsWith('/api/installations/level_event_occured'))) {
        await game.page.waitForTimeout(100);
      }
      const post = events.find((e) => e.url.endsWith('/api/installations/level_event_occured'));
      assert(post, `no level event arrived (${events.length} posts)`);
      JSON.parse(post.body);
      return `${events.length} post(s)`;
    });

    await check('touch drags move the runner the way the drag goes', async () => {
      const page = game.page;
      const start = (await probe(page)).runnerX;
      assert(typeof start === 'number', `no runner in the level (runnerX is ${start})`);
      await fingers.drag(270, 700, 420);
      const right = (await waitProbe(page, 'a move to the right', (p) => p.runnerX > start + 0.2)).runnerX;
      await fingers.drag(420, 700, 170);
      const left = (await waitProbe(page, 'a move to the left', (p) => p.runnerX < right - 0.2)).runnerX;
      await shot(page, 'steering.png');
      return `runner x ${start.toFixed(2)} -> ${right.toFixed(2)} (drag right) -> ${left.toFixed(2)} (drag left)`;
    });

    await check('level 1 ends through the game\'s own flow', async () => {
      const result = await playToTheEnd(game.page, fingers);
      await shot(game.page, `level1-${result}.png`);
      await game.page.waitForTimeout(800);
      const state = await probe(game.page);
      const button = state.next || state.restart;
      await fingers.tap(button[0], button[1]);
      const expected = result === 'won' ? '关卡 2' : '关卡 1';
      await waitProbe(game.page, `${expected} ready to play`, (p) => p.levelText === expected && !p.next && !p.restart);
      return `the runner ${result} the run; ${result === 'won' ? 'next' : 'restart'} opens ${expected}`;
    });

    await check('a won level 1 opens level 2', async () => {
      let how = 'won by the runner';
      if ((await probe(game.page)).levelText === '关卡 1') {
        // The steered run was lost: the win comes from the debug key this time.
        await startLevel(game.page, fingers);
        await winLevel(game.page);
        await shot(game.page, 'won.png');
        await game.page.waitForTimeout(800);
        const at = (await probe(game.page)).next;
        await fingers.tap(at[0], at[1]);
        how = 'won with the debug key (F2) after the steered run was lost';
      }
      await waitProbe(game.page, 'level 2', (p) => p.levelText === '关卡 2' && p.next === null);
      return how;
    });

    await check('the save survives a page reload (level 2 after a won level 1)', async () => {
      await game.page.waitForTimeout(500);
      await game.page.reload();
      await waitFirstFrame(game);
      const state = await waitProbe(game.page, 'the level text', (p) => p.levelText !== '');
      assert(state.levelText === '关卡 2', `after the reload the HUD shows "${state.levelText}"`);
      assert(state.storage === 'browser', `the save lives in "${state.storage}"`);
      await shot(game.page, 'reloaded-level2.png');
    });

    await check('hiding the page reports the play time', async () => {
      const before = events.length;
      await game.page.evaluate(() => {
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
        document.dispatchEvent(new Event('visibilitychange'));
      });
      const end = Date.now() + 5000;
      while (Date.now() < end && !events.slice(before).some((e) => e.url.endsWith('/api/installations/player_play_time'))) {
        await game.page.waitForTimeout(100);
      }
      const post = events.slice(before).find((e) => e.url.endsWith('/api/installations/player_play_time'));
      await game.page.evaluate(() => {
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => false });
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'visible' });
        document.dispatchEvent(new Event('visibilitychange'));
      });
      assert(post, 'no play time report arrived');
      return `milli_seconds ${JSON.parse(post.body).milli_seconds}`;
    });

    await check('a quota error on save keeps the previous save', async () => {
      // The browser refuses the write the way a full quota does: IndexedDB aborts the commit with
      // a QuotaExceededError. (Chromium's quota override does not refuse a save that only
      // overwrites what is stored.)
      await game.page.evaluate(() => { window.kvTestQuotaFull = true; });
      await startLevel(game.page, fingers);
      await winLevel(game.page);
      await game.page.waitForFunction(() => window.kvPage.notice === 'page.storageFailed', null, { timeout: 10000 })
        .catch(() => {
          throw new Error('no notice; the page said: ' + game.log.slice(-12).join(' | '));
        });
      const notice = await game.page.locator('#notice').innerText();
      assert(notice === strings['page.storageFailed'], `the notice reads "${notice}"`);
      await shot(game.page, 'quota-full.png');
      await game.page.evaluate(() => { window.kvTestQuotaFull = false; });
      await game.page.reload();
      await waitFirstFrame(game);
      const state = await waitProbe(game.page, 'the level text', (p) => p.levelText !== '');
      assert(state.levelText === '关卡 2', `after the reload the HUD shows "${state.levelText}"`);
    });

    await check('a reload in the middle of a save keeps the old or the new save', async () => {
      const errorsBefore = game.errors.length;
      await startLevel(game.page, fingers);
      await game.page.keyboard.press('F2');
      // Reloaded the moment the win panel is up: the save's transaction may still be running.
      await waitProbe(game.page, 'the win panel', (p) => p.next !== null, 20000);
      await game.page.reload();
      await waitFirstFrame(game);
      const state = await waitProbe(game.page, 'the level text', (p) => p.levelText !== '');
      assert(state.levelText === '关卡 2' || state.levelText === '关卡 3', `after the reload the HUD shows "${state.levelText}"`);
      const errors = game.errors.slice(errorsBefore);
      assert(errors.length === 0, `console errors: ${errors.join(' | ')}`);
      return `the HUD shows ${state.levelText}`;
    });
    await context.close();

    await check('a loading bar shows while the data package downloads', async () => {
      const context = await browser.newContext(phone);
      await context.route('**/kelvor-runner.data', async (route) => {
        await new Promise((resolve) => setTimeout(resolve, 1500));
        await route.continue();
      });
      const page = await context.newPage();
      await page.goto(url);
      await page.waitForTimeout(700);
      assert(await page.locator('#loading').isVisible(), 'no loading bar');
      const label = await page.locator('#loading .label').innerText();
      assert(label === strings['page.loading'], `the bar reads "${label}"`);
      await shot(page, 'loading.png');
      await page.waitForFunction(() => window.kvPage.firstFrameMs, null, { timeout: 30000 });
      assert(!(await page.locator('#loading').isVisible()), 'the loading bar stays after the first frame');
      await context.close();
    });

    await check('on a desktop a mouse drag steers like one finger', async () => {
      const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
      const desk = await openGame(context, url);
      await waitFirstFrame(desk);
      const box = await desk.page.locator('#canvas').boundingBox();
      const cx = box.x + box.width / 2;
      const y = box.y + box.height * 0.7;
      await waitProbe(desk.page, 'the HUD', (p) => p.levelText !== '');
      for (let i = 0; i < 8 && !(await probe(desk.page)).playing; ++i) {
        await desk.page.mouse.click(cx, box.y + box.height / 2);
        await desk.page.waitForTimeout(1000);
      }
      const start = (await waitProbe(desk.page, 'the level to start', (p) => p.playing)).runnerX;
      await desk.page.mouse.move(cx, y);
      await desk.page.mouse.down();
      await desk.page.mouse.move(cx + 120, y, { steps: 10 });
      await desk.page.mouse.up();
      const moved = (await waitProbe(desk.page, 'a move to the right', (p) => p.runnerX > start + 0.2)).runnerX;
      await shot(desk.page, 'desktop.png');
      await context.close();
      return `runner x ${start.toFixed(2)} -> ${moved.toFixed(2)}; the canvas is ${box.width} x ${box.height} in a 1280 x 800 window`;
    });

    await failurePage(browser, url, 'without WebGL 2 the page says so', 'page.noWebGL2', async (context) => {
      await context.addInitScript(() => {
        const getContext = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
          return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
        };
      });
    });
    await failurePage(browser, url, 'a failed data download says so', 'page.downloadFailed', async (context) => {
      await context.route('**/kelvor-runner.data', (route) => route.abort('failed'));
    });

    await check('a blocked IndexedDB (private mode) says so and the game still plays', async () => {
      const context = await browser.newContext(phone);
      await context.addInitScript(() => {
        Object.defineProperty(window, 'indexedDB', {
          configurable: true,
          get: () => ({ open() { throw new DOMException('The user denied permission to access the database.', 'SecurityError'); } }),
        });
      });
      const blocked = await openGame(context, url);
      await waitFirstFrame(blocked);
      await blocked.page.waitForFunction(() => window.kvPage.notice === 'page.storageBlocked', null, { timeout: 15000 });
      const notice = await blocked.page.locator('#notice').innerText();
      assert(notice === strings['page.storageBlocked'], `the notice reads "${notice}"`);
      const state = await waitProbe(blocked.page, 'the HUD', (p) => p.levelText !== '');
      assert(state.storage === 'page' && state.levelText === '关卡 1', JSON.stringify(state));
      await startLevel(blocked.page, await touch(blocked.page));
      await shot(blocked.page, 'storage-blocked.png');
      await context.close();
    });
    if (firstFrame) console.log(`browser-test: first frame ${Math.round(firstFrame)} ms after navigation`);
  } finally {
    await browser.close();
    server.kill();
  }
  const failed = results.filter((r) => !r.ok).length;
  console.log(`${results.length - failed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
}

async function failurePage(browser, url, name, key, prepare) {
  await check(name, async () => {
    const context = await browser.newContext(phone);
    await prepare(context);
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.kvPage && window.kvPage.failure, null, { timeout: 20000 });
    const failure = await page.evaluate(() => window.kvPage.failure);
    assert(failure === key, `the page shows "${failure}"`);
    const text = await page.locator('#message .text').innerText();
    assert(text === strings[key], `the message reads "${text}"`);
    assert(await page.locator('#message').isVisible(), 'the message is not visible');
    await shot(page, key.replace('page.', '') + '.png');
    await context.close();
  });
}

function kb(bytes) {
  return `${Math.round(bytes / 1024)} KB`;
}

main().catch((e) => {
  console.error(`browser-test: ${e.stack || e}`);
  process.exit(1);
});
