// The game in headless Chromium, touched through CDP as a phone's finger is:
// the browser's gestures kept off the game, the start screen and a run checked
// by their widgets and colours, the promo clip playing, one link in a new tab
// per tap, the canvas following a turned, resized or denser screen, the hidden
// page paused and saved, level 1 played to the won panel by the bot inside the
// page (its vibrations reaching the browser), the money, level and switches
// kept across a reload, and one recorded input log giving the same state hash
// live, replayed in the page and natively. Prints the page's size and its
// time to the first frame.
//   node page_test.js BASE_URL OUTPUT_FOLDER PAGE_FOLDER
'use strict';
const assert = require('node:assert/strict');
const { execFileSync, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const puppeteer = require('puppeteer-core');

const [base, out, pageDir] = process.argv.slice(2);
const sleep = ms => new Promise(r => setTimeout(r, ms));
const SEED = 7;
// A phone's portrait screen (CSS pixels) at a phone's density.
const VIEWPORT = { width: 360, height: 640, deviceScaleFactor: 1.5, isMobile: true, hasTouch: true };
const failures = [];
function check(name, fn) {
  try { fn(); console.log('ok   ' + name); } catch (e) { failures.push(name); console.log('FAIL ' + name + '\n     ' + e.message.split('\n').join('\n     ')); }
}

function chromiumPath() {
  if (process.env.PIPDASH_CHROMIUM) return process.env.PIPDASH_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    const r = spawnSync('sh', ['-c', 'command -v ' + name], { encoding: 'utf8' });
    if (r.status === 0 && r.stdout.trim()) return r.stdout.trim();
  }
  throw new Error('no chromium on PATH (or set PIPDASH_CHROMIUM)');
}

async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pipdash-chromium-'));
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                // Sound stays locked until a gesture, as on a phone.
                '--autoplay-policy=document-user-activation-required'];
  // Chromium's sandbox refuses to start as root; as anyone else it stays on.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, userDataDir: profile, args });
  return { browser, profile };
}

class GamePage {
  constructor(page) {
    this.page = page;
    this.lines = [];
    page.on('console', m => { this.lines.push(m.text()); if (process.env.PIPDASH_WEB_VERBOSE) console.log('[page] ' + m.text()); });
    this.errors = [];
    page.on('pageerror', e => { this.errors.push(e.message); console.log('[pageerror] ' + e.message); });
    page.on('response', r => { if (r.status() >= 400) this.errors.push(r.status() + ' ' + r.url()); });
  }
  async open(query) {
    this.lines = [];
    const started = Date.now();
    await this.page.goto(base + 'index.html' + query, { waitUntil: 'load' });
    await this.page.waitForFunction(() => window.Module && Module.pipdashFirstFrameMs, { timeout: 60000 });
    return Date.now() - started;
  }
  inspect(objectPath) {
    return this.page.evaluate(p => JSON.parse(Module.ccall('pipdash_inspect', 'string', ['string'], [p])), objectPath);
  }
  clock() { return this.page.evaluate(() => JSON.parse(Module.ccall('pipdash_clock', 'string', [], []))); }
  async waitFor(what, fn, seconds) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const v = await fn();
      if (v) return v;
      if (Date.now() > end) throw new Error('timed out waiting for ' + what);
      await sleep(100);
    }
  }
  async untilGameTime(seconds) {
    await this.waitFor('game time ' + seconds + ' s', async () => (await this.clock()).time >= seconds, 60);
  }
  // CSS pixels of the page for canvas pixels (the game's rectangles are in those).
  async canvasScale() {
    return this.page.evaluate(() => { const c = document.getElementById('canvas'); const r = c.getBoundingClientRect();
      return { left: r.left, top: r.top, sx: r.width / c.width, sy: r.height / c.height }; });
  }
  async tap(objectPath, fx = 0.5, fy = 0.5) {
    const o = await this.inspect(objectPath);
    assert.ok(o.rect, objectPath + ' is not laid out');
    const s = await this.canvasScale();
    const x = s.left + (o.rect[0] + (o.rect[2] - o.rect[0]) * fx) * s.sx;
    const y = s.top + (o.rect[1] + (o.rect[3] - o.rect[1]) * fy) * s.sy;
    const cdp = await this.page.createCDPSession();
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }] });
    await sleep(120);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await cdp.detach();
  }
  // The screenshot, and a sampler of mean colours (0..1) at fractions of an
  // interface object's rectangle, as the desktop's picture tests sample.
  async shot(file) {
    const png = await this.page.screenshot({ path: file });
    const s = await this.canvasScale();
    const dpr = VIEWPORT.deviceScaleFactor;
    const b64 = Buffer.from(png).toString('base64');
    const sampler = async (objectPath, fx, fy, half = 2) => {
      const o = await this.inspect(objectPath);
      assert.ok(o.found && o.rect, objectPath + ' is not laid out');
      const x = Math.round((s.left + (o.rect[0] + (o.rect[2] - o.rect[0]) * fx) * s.sx) * dpr);
      const y = Math.round((s.top + (o.rect[1] + (o.rect[3] - o.rect[1]) * fy) * s.sy) * dpr);
      return this.page.evaluate(async (b64, x, y, half) => {
        const img = new Image(); img.src = 'data:image/png;base64,' + b64; await img.decode();
        const c = document.createElement('canvas'); c.width = img.width; c.height = img.height;
        const g = c.getContext('2d'); g.drawImage(img, 0, 0);
        const d = g.getImageData(x - half, y - half, 2 * half + 1, 2 * half + 1).data;
        const sum = [0, 0, 0]; for (let i = 0; i < d.length; i += 4) for (let k = 0; k < 3; ++k) sum[k] += d[i + k];
        const n = d.length / 4; return sum.map(v => v / n / 255);
      }, b64, x, y, half);
    };
    sampler.png = b64;
    return sampler;
  }
  // The share of an interface object's pixels that differ (by more than a
  // tenth in some channel) between two screenshots.
  async changedShare(objectPath, shotA, shotB) {
    const o = await this.inspect(objectPath);
    assert.ok(o.found && o.rect, objectPath + ' is not laid out');
    const s = await this.canvasScale();
    const dpr = VIEWPORT.deviceScaleFactor;
    const box = [0, 1, 2, 3].map(i => Math.round(((i % 2 ? s.top : s.left) + o.rect[i] * (i % 2 ? s.sy : s.sx)) * dpr));
    return this.page.evaluate(async (a, b, box) => {
      const pixels = async b64 => {
        const img = new Image(); img.src = 'data:image/png;base64,' + b64; await img.decode();
        const c = document.createElement('canvas'); c.width = img.width; c.height = img.height;
        const g = c.getContext('2d'); g.drawImage(img, 0, 0);
        return g.getImageData(box[0], box[1], box[2] - box[0], box[3] - box[1]).data;
      };
      const pa = await pixels(a), pb = await pixels(b);
      let changed = 0;
      for (let i = 0; i < pa.length; i += 4)
        if (Math.max(Math.abs(pa[i] - pb[i]), Math.abs(pa[i + 1] - pb[i + 1]), Math.abs(pa[i + 2] - pb[i + 2])) > 25) ++changed;
      return changed / (pa.length / 4);
    }, shotA.png, shotB.png, box);
  }
  hashLine() { const l = this.lines.find(t => /^state hash /.test(t)); return l && l.slice('state hash '.length).trim(); }
  readFile(p) { return this.page.evaluate(p => { try { return Array.from(FS.readFile(p)); } catch (e) { return null; } }, p); }
  async prefs() {
    const bytes = await this.page.evaluate(() => { try { return FS.readFile('/libsdl/pipdash/pipdash/prefs.json', { encoding: 'utf8' }); } catch (e) { return null; } });
    return bytes ? JSON.parse(bytes) : null;
  }
  async syncsSettled() {
    // Saved files reach IndexedDB asynchronously: wait for the copies in flight.
    await sleep(300);
    await this.page.evaluate(() => new Promise(r => FS.syncfs(false, r)));
  }
}

function hex(h) { return [1, 3, 5].map(i => parseInt(h.slice(i, i + 2), 16) / 255); }
function near(seen, want, tolerance) {
  const w = hex(want);
  const d = Math.max(...seen.map((v, i) => Math.abs(v - w[i])));
  assert.ok(d <= tolerance, 'saw ' + seen.map(v => v.toFixed(3)).join(',') + ', want ' + want + ' (off by ' + d.toFixed(3) + ')');
}
const luma = c => 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];

function pageBytes() {
  let raw = 0, gz = 0;
  for (const f of ['index.html', 'icon.png', 'pipdash.js', 'pipdash.wasm', 'pipdash.data']) {
    const b = fs.readFileSync(path.join(pageDir, f));
    raw += b.length; gz += zlib.gzipSync(b, { level: 9 }).length;
  }
  return { raw, gz };
}

(async () => {
  const size = pageBytes();
  console.log(`page size: ${size.raw} bytes as built, ${size.gz} bytes served gzip-compressed`);
  check('the page is at most 5 MB as served', () => assert.ok(size.gz <= 5 * 1024 * 1024, size.gz + ' bytes'));

  const { browser, profile } = await launch();
  try {
    const page = await browser.newPage();
    await page.setViewport(VIEWPORT);
    // Links and vibrations are the browser's; the test only listens.
    await page.evaluateOnNewDocument(() => {
      window.pipdashOpened = []; window.pipdashVibrated = [];
      window.open = (url, target) => { window.pipdashOpened.push([String(url), String(target)]); return null; };
      navigator.vibrate = pattern => { window.pipdashVibrated.push(pattern); return true; };
    });
    const game = new GamePage(page);

    // --- The start screen, then a tap through CDP's touch events. ---
    const firstFrameMs = await game.open(`?seed=${SEED}`);
    const sinceNavigation = await page.evaluate(() => Math.round(Module.pipdashFirstFrameMs));
    console.log(`first frame: ${sinceNavigation} ms after navigation (${firstFrameMs} ms as the test saw it)`);
    const canvas = await page.evaluate(() => { const c = document.getElementById('canvas'); return { w: c.width, h: c.height, cw: c.clientWidth, ch: c.clientHeight }; });
    check('the canvas fills the portrait screen at its pixel ratio', () => {
      assert.deepEqual([canvas.cw, canvas.ch], [VIEWPORT.width, VIEWPORT.height]);
      assert.deepEqual([canvas.w, canvas.h], [VIEWPORT.width * 1.5, VIEWPORT.height * 1.5]);
    });
    const browserGestures = await page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      const menu = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
      canvas.dispatchEvent(menu);
      const drag = new TouchEvent('touchmove', { bubbles: true, cancelable: true });
      canvas.dispatchEvent(drag);
      const root = document.documentElement;
      return { menu: menu.defaultPrevented, drag: drag.defaultPrevented,
               scrolls: root.scrollHeight > innerHeight || root.scrollWidth > innerWidth,
               zoom: document.querySelector('meta[name=viewport]').content };
    });
    check('no long-press menu, no scrolling, no zooming over the game', () => {
      assert.ok(browserGestures.menu, 'the context menu was not stopped');
      assert.ok(browserGestures.drag, 'a drag would scroll the page');
      assert.ok(!browserGestures.scrolls, 'the page is larger than the screen');
      assert.match(browserGestures.zoom, /user-scalable=no/);
    });
    await game.untilGameTime(1.0);
    const sampleStart = await game.shot(path.join(out, 'start.png'));
    const audioBefore = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none');
    await (async () => {
      const prompt = await sampleStart('Canvas/TapToStart/TapPrompt', 0.12, 0.85, 1);
      const arrow = await sampleStart('Canvas/TapToStart/HowTo/ArrowLeft', 0.5, 0.5, 1);
      const rate = await sampleStart('Canvas/RateButton', 0.04, 0.5, 1);
      const title = await sampleStart('Canvas/TapToStart/TitleTop', 0.5, 0.5, 8);
      const tapToStart = await game.inspect('Canvas/TapToStart');
      const won = await game.inspect('Canvas/WonPanel');
      check('start screen: the tap prompt, the steering hint, the rate button and the title over the sky', () => {
        assert.ok(tapToStart.active, 'no start screen');
        assert.ok(!won.active, 'the won panel is up');
        near(prompt, '#FF5A5F', 0.08);
        near(arrow, '#FFD23F', 0.1);
        near(rate, '#FFFFFF', 0.06);
        assert.ok(luma(title) > 0.5, 'the title is dark: ' + title);
      });
    })();

    // The promo tile plays its clip: half a second later part of its picture has changed.
    // Both pictures half a second apart, so the comparison never lands on a
    // whole number of the clip's loops (the checks above take their own time).
    const samplePromo = await game.shot(path.join(out, 'start_promo.png'));
    const promoBefore = await game.inspect('Canvas/TapToStart/Promo');
    const promoTime = (await game.clock()).time;
    await game.untilGameTime(promoTime + 0.5);
    const sampleLater = await game.shot(path.join(out, 'start_later.png'));
    const promoAfter = await game.inspect('Canvas/TapToStart/Promo');
    const promoChanged = await game.changedShare('Canvas/TapToStart/Promo', samplePromo, sampleLater);
    check('the promo tile plays its clip, not a still', () => {
      // 24 pictures a second: half a second is a dozen new ones (a few fewer if frames were long).
      assert.ok(promoAfter.spriteVersion - promoBefore.spriteVersion >= 6,
                'the clip showed ' + (promoAfter.spriteVersion - promoBefore.spriteVersion) + ' new pictures');
      assert.ok(promoChanged > 0.01, (promoChanged * 100).toFixed(2) + '% of the tile changed on screen');
    });

    await game.tap('Canvas/RateButton');
    const opened = await game.waitFor('the rate link', () => page.evaluate(() => window.pipdashOpened.length && window.pipdashOpened), 5).catch(() => []);
    check('the rate button opens the store page in a new tab', () => {
      assert.equal(opened.length, 1, JSON.stringify(opened));
      assert.match(opened[0][0], /^https:\/\//);
      assert.equal(opened[0][1], '_blank');
    });

    await game.tap('Canvas/TapToStart/TapPrompt');
    await game.waitFor('the level to start', async () => !(await game.inspect('Canvas/TapToStart')).active, 10).catch(() => {});
    const audioAfter = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none');
    console.log(`sound: ${audioBefore} before the first touch, ${audioAfter} after it`);
    check('a touch starts the level and unlocks the sound', () => {
      assert.equal(audioAfter, 'running');
    });
    const started = await game.clock();
    await game.untilGameTime(started.time + 1.5);
    const sampleRun = await game.shot(path.join(out, 'run.png'));
    await (async () => {
      const level = await game.inspect('Canvas/LevelText');
      const brain = await game.inspect('Canvas/BrainScale');
      const tapToStart = await game.inspect('Canvas/TapToStart');
      const rim = await sampleRun('Canvas/MoneyHolder/CoinIcon/Rim', 0.5, 0.1, 1);
      const fill = await sampleRun('Canvas/BrainScale/Fill', 0.3, 0.5);
      const settings = await sampleRun('Canvas/TopBar/SettingsButton/Face', 0.5, 0.1, 1);
      check('a run: the level label, the coin, the brain gauge and the settings button', () => {
        assert.ok(!tapToStart.active, 'the start screen stayed after the tap');
        assert.ok(brain.active, 'no brain gauge');
        assert.equal(level.text, 'Level 1');
        near(rim, '#E89B00', 0.12);
        near(fill, '#FF7EB6', 0.1);
        near(settings, '#7B61FF', 0.12);
      });
    })();

    // --- Turned, resized, on a denser screen: the canvas follows. ---
    const canvasAfter = async (viewport) => {
      await page.setViewport(viewport);
      await sleep(500);
      const size = await page.evaluate(() => { const c = document.getElementById('canvas'); return [c.clientWidth, c.clientHeight, c.width, c.height]; });
      return { size, label: (await game.inspect('Canvas/LevelText')).rect };
    };
    const landscape = await canvasAfter({ ...VIEWPORT, width: 640, height: 360 });
    const dense = await canvasAfter({ ...VIEWPORT, deviceScaleFactor: 3 });
    const back = await canvasAfter(VIEWPORT);
    check('turned, resized or denser, the canvas follows: a portrait column, the pixel ratio capped at 2', () => {
      assert.deepEqual(landscape.size, [203, 360, 305, 540], 'landscape');
      assert.deepEqual(dense.size, [360, 640, 720, 1280], 'a 3x screen');
      assert.deepEqual(back.size, [360, 640, 540, 960], 'back to portrait');
      // The interface is laid out for each canvas: the label scales with it.
      const width = r => r[2] - r[0];
      assert.ok(Math.abs(width(dense.label) / width(back.label) - 720 / 540) < 0.02, JSON.stringify([dense.label, back.label]));
    });

    // --- Hidden: the game holds still and its saves are copied out. ---
    const syncsBefore = await page.evaluate(() => Module.pipdashSyncs || 0);
    await page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await sleep(300);
    const hiddenA = await game.clock();
    await sleep(700);
    const hiddenB = await game.clock();
    const syncsHidden = await page.evaluate(() => Module.pipdashSyncs || 0);
    await page.evaluate(() => {
      delete document.hidden; delete document.visibilityState;
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await sleep(700);
    const shown = await game.clock();
    check('a hidden page pauses the game and saves; shown again it goes on', () => {
      assert.equal(hiddenB.time, hiddenA.time, 'the game clock ran while hidden');
      assert.ok(syncsHidden > syncsBefore, 'no copy to IndexedDB when hidden');
      assert.ok(shown.time > hiddenB.time, 'the game did not go on once shown');
    });

    // --- Level 1 by the bot's quick player, recorded. ---
    await game.open(`?autoplay=quick&seed=${SEED}&levels=1&record=1`);
    let wonSeen = false;
    await game.waitFor('the bot to finish level 1', async () => {
      if (!wonSeen && (await game.inspect('Canvas/WonPanel')).active) {
        wonSeen = true;
        await page.screenshot({ path: path.join(out, 'won.png') });
      }
      return game.hashLine() || game.lines.some(l => /run ended with status [1-9]/.test(l));
    }, 240);
    const liveHash = game.hashLine();
    const vibrated = await page.evaluate(() => window.pipdashVibrated);
    console.log('vibrations in level 1 (ms): ' + JSON.stringify(vibrated));
    const saved = await game.prefs();
    const log = await game.readFile('/record.log');
    check('the bot plays level 1 to the won panel', () => {
      assert.ok(wonSeen, 'the won panel never came up');
      assert.ok(liveHash, 'the run did not end cleanly: ' + game.lines.filter(l => /pipdash/.test(l)).join(' | '));
      assert.equal(saved && saved.Last_Level, 2, 'saved level ' + JSON.stringify(saved));
    });
    check('the game\'s haptics reach the browser\'s vibration call', () => {
      assert.ok(vibrated.some(ms => ms > 0), JSON.stringify(vibrated));
    });
    await game.syncsSettled();

    // --- A reload keeps the money and the level. ---
    await game.open(`?seed=${SEED}`);
    await game.untilGameTime(0.5);
    const reloaded = await game.prefs();
    const levelAfter = await game.inspect('Canvas/LevelText');
    check('a reload keeps the money, the level and the switches', () => {
      assert.ok(reloaded, 'no saves after the reload');
      for (const key of ['Last_Level', 'score', 'IsSoundOn', 'IsMusicOn', 'IsVibrationOn'])
        assert.deepEqual(reloaded[key], saved[key], key);
      assert.ok(Number(reloaded.score) > 0, 'no money was won: ' + reloaded.score);
      assert.equal(levelAfter.text, 'Level 2');
    });

    // --- The same log, replayed in the page and natively. ---
    if (log) {
      const logFile = path.join(out, 'record.log');
      fs.writeFileSync(logFile, Buffer.from(log));
      const served = 'replay-under-test.log';
      fs.copyFileSync(logFile, path.join(pageDir, served));
      try {
        game.lines = [];
        await page.goto(base + 'index.html?replay=' + served, { waitUntil: 'load' });
        await game.waitFor('the replay in the page', async () => game.hashLine() || game.lines.some(l => /^pipdash: (?!first frame)/.test(l)), 240);
      } finally {
        fs.rmSync(path.join(pageDir, served), { force: true });
      }
      const pageReplayHash = game.hashLine();
      let nativeHash = null;
      const native = process.env.PIPDASH_NATIVE;
      if (native && fs.existsSync(native)) {
        const data = fs.mkdtempSync(path.join(os.tmpdir(), 'pipdash-replay-'));
        const text = execFileSync(native, ['--replay', logFile, '--print-hash', '--data-dir', data], { encoding: 'utf8', env: { ...process.env, SDL_AUDIODRIVER: 'dummy' } });
        nativeHash = (text.match(/state hash (\S+)/) || [])[1];
        fs.rmSync(data, { recursive: true, force: true });
      }
      console.log(`state hash: live in the page ${liveHash}, replayed in the page ${pageReplayHash}, replayed natively ${nativeHash}`);
      check('one input log: the same state live, replayed in the page and replayed natively', () => {
        assert.ok(nativeHash, 'no native game to compare with (' + native + ')');
        assert.equal(pageReplayHash, liveHash);
        assert.equal(nativeHash, liveHash);
      });
    } else {
      check('one input log: the same state live, replayed in the page and replayed natively', () => assert.fail('the page wrote no /record.log'));
    }
    check('no script errors and no missing files in any of the page loads', () => assert.deepEqual(game.errors, []));
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  if (failures.length) { console.log(failures.length + ' check(s) failed'); process.exit(1); }
  console.log('all checks passed');
})().catch(e => { console.error(e); process.exit(1); });
