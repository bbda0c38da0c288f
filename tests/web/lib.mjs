// Helpers of the browser tests: the server, Chromium as a phone, the game's state and touches.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

export const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const BUILD = path.join(ROOT, 'build/web');
export const REFERENCES = path.join(ROOT, 'tests/web/reference');

/// The phone the tests play on: 800x360 CSS pixels in landscape, 2.625 device pixels each, touch.
export const PHONE = {
  viewport: { width: 800, height: 360, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true, isLandscape: true },
  userAgent: 'Mozilla/5.0 (Linux; Android 13; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) ' +
             'Chrome/120.0.0.0 Mobile Safari/537.36',
};
export const PORTRAIT = { ...PHONE, viewport: { ...PHONE.viewport, width: 360, height: 800, isLandscape: false } };

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export class Skip extends Error {}

/// tools/serve_web.py on a port it picks itself (two runs at once never race for one); resolves with
/// its address once it says it is serving.
export async function startServer() {
  const child = spawn('python3', [path.join(ROOT, 'tools/serve_web.py'), '--port', '0', '--root', BUILD],
                      { stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((resolve, reject) => {
    let said = '';
    child.on('exit', (code) => reject(new Error(`serve_web.py exited with ${code}`)));
    child.stdout.on('data', (d) => {
      said += String(d);
      const at = said.match(/serving .* at (http:\/\/127\.0\.0\.1:[0-9]+\/)\n/);
      if (at) resolve(at[1]);
    });
  });
  return { url, stop: () => child.kill() };
}

export async function launchBrowser() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'haulroad-chromium-'));
  const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
                '--disable-sync', `--user-data-dir=${profile}`, '--use-angle=swiftshader',
                '--enable-unsafe-swiftshader', '--autoplay-policy=user-gesture-required',
                '--disable-background-timer-throttling', '--disable-renderer-backgrounding'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                           headless: 'new', args, protocolTimeout: 60000 });
  const close = browser.close.bind(browser);
  // A browser that does not close within 10 s (a hung page, a stuck GPU process) is killed.
  browser.close = async () => {
    const child = browser.process();
    let timer;
    const closed = await Promise.race([close().then(() => true, () => false),
                                       new Promise((resolve) => { timer = setTimeout(() => resolve(false), 10000); })]);
    clearTimeout(timer);
    if (!closed && child && child.exitCode === null) child.kill('SIGKILL');
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

/// A page of the game in a fresh browser context, with every page error and console error kept.
/// `contexts`, when given, collects the context at once, so that the runner can close whatever a
/// test that failed or timed out left open in the shared browser. `prepare`, when given, is awaited
/// with the page before it navigates (to hold or refuse some of its requests).
export async function openGame(browser, url, device = PHONE, contexts = null, prepare = null) {
  const context = await browser.createIncognitoBrowserContext();
  if (contexts) contexts.push(context);
  const page = await context.newPage();
  const errors = [];
  const game = new Game(page, context, errors);
  // A crashed page answers nothing again: every wait gives up at once with the reason.
  page.on('error', (e) => { game.crashed = 'the page crashed: ' + e.message; errors.push(game.crashed); });
  page.on('pageerror', (e) => errors.push('page error: ' + e.message));
  page.on('console', (m) => { if (m.type() === 'error') errors.push('console error: ' + m.text()); });
  page.on('requestfailed', (r) => {
    if (!r.url().endsWith('favicon.ico')) errors.push('request failed: ' + r.url() + ' ' + (r.failure() || {}).errorText);
  });
  await page.emulate(device);
  if (prepare) await prepare(page);
  game.navigated = Date.now();
  await page.goto(url, { waitUntil: 'load' });
  await game.started();
  return game;
}

/// Fingers on the touch screen, by id, through the DevTools protocol (several at once).
class Fingers {
  constructor(client) { this.client = client; this.points = new Map(); }
  list() { return [...this.points.entries()].map(([id, p]) => ({ x: p.x, y: p.y, id, radiusX: 4, radiusY: 4, force: 1 })); }
  async down(id, x, y) {
    this.points.set(id, { x, y });
    await this.client.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: this.list() });
  }
  async move(id, x, y) {
    this.points.set(id, { x, y });
    await this.client.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: this.list() });
  }
  /// Chromium ends the points a touchEnd lists (not those it leaves out): only the lifted finger.
  async up(id) {
    const lifted = this.list().filter((p) => p.id === id);
    this.points.delete(id);
    if (lifted.length) await this.client.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: lifted });
  }
  async cancel() {
    this.points.clear();
    await this.client.send('Input.dispatchTouchEvent', { type: 'touchCancel', touchPoints: [] });
  }
}

export class Game {
  constructor(page, context, errors) {
    this.page = page;
    this.context = context;
    this.errors = errors;
    this.fingers = null;
    this.crashed = '';
  }

  /// `fn` evaluated in the page, given up after `seconds`: a page stuck in a long frame or a loop
  /// fails the test with that reason instead of holding it until the test's own limit.
  async answer(fn, ...args) {
    if (this.crashed) throw new Error(this.crashed);
    let timer;
    try {
      return await Promise.race([
        this.page.evaluate(fn, ...args),
        new Promise((_, reject) => {
          timer = setTimeout(() => reject(new Error(this.crashed || 'the page did not answer within 15 s')), 15000);
        }),
      ]);
    } finally {
      clearTimeout(timer);
    }
  }

  async started(timeout = 60000) {
    await this.waitFor('the first frame', () => this.answer(() => window.haulroad && window.haulroad.firstFrame > 0 &&
                                                                   window.haulroad.failed === ''), timeout);
    // performance.now() counts from the start of the navigation.
    this.firstFrameMs = await this.page.evaluate(() => window.haulroad.firstFrame);
  }

  async close() { await this.context.close(); }
  stats() { return this.answer(() => window.haulroad.stats()); }
  ui() { return this.answer(() => window.haulroad.ui()); }
  vehicle() { return this.answer(() => window.haulroad.vehicle()); }
  controls() { return this.answer(() => window.haulroad.controls()); }
  advice() { return this.answer(() => window.haulroad.advice()); }
  /// The interface, the driving controls, the autopilot's advice and the clock in one call: a loop
  /// that steers by them answers as fast as the page can, even where each call waits for a frame.
  glance() {
    return this.answer(() => ({
      ui: window.haulroad.ui(),
      controls: window.haulroad.controls(),
      advice: window.haulroad.advice(),
      played: window.haulroad.stats().played,
    }));
  }
  storeInt(key, value) { return this.answer((k, v) => window.haulroad.storeInt(k, v), key, value); }
  storeText(key, value) { return this.answer((k, v) => window.haulroad.storeText(k, v), key, value); }
  audioState() { return this.answer(() => window.haulroad.audioState()); }
  async frames(n = 2) {
    await this.answer((count) => new Promise((resolve) => {
      const step = (left) => (left <= 0 ? resolve() : requestAnimationFrame(() => step(left - 1)));
      step(count);
    }), n);
  }

  /// Waits until the game has played `seconds` more on its own clock (the steps its frames took,
  /// each capped), however slowly the page draws; the test's own time limit bounds the wait.
  async play(seconds) {
    const from = (await this.stats()).played;
    await this.waitFor(`${seconds} s of play`, async () => (await this.stats()).played >= from + seconds, Infinity);
  }

  /// What `check` gives once it gives something, or null when `seconds` of play pass first (for
  /// what the game does by itself after a while of play, however slowly the page draws).
  async withinPlay(check, seconds) {
    const from = (await this.stats()).played;
    let got = null;
    await this.waitFor(`${seconds} s of play`, async () => (got = await check()) || (await this.stats()).played >= from + seconds, Infinity);
    return got || null;
  }

  /// Holds the game's clock (or lets it go): while held it plays only what `step` grants.
  holdClock(held) { return this.answer((h) => window.haulroad.holdClock(h), held); }
  /// Plays `seconds` on a held clock, in the game's fixed held steps, and returns once they are
  /// played: the fingers' events sent before it are handled in its first step.
  step(seconds) {
    return this.answer((s) => new Promise((resolve) => {
      window.haulroad.grant(s);
      const wait = () => (window.haulroad.stats().granted > 0 ? requestAnimationFrame(wait) : resolve());
      requestAnimationFrame(wait);
    }), seconds);
  }

  async touch() {
    if (!this.fingers) this.fingers = new Fingers(await this.page.target().createCDPSession());
    return this.fingers;
  }

  async waitFor(what, check, timeout) {
    const end = Date.now() + timeout;
    for (;;) {
      if (this.crashed) throw new Error(`${this.crashed} (waiting for ${what})`);
      const failed = await this.answer(() => (window.haulroad ? window.haulroad.failed : ''));
      if (failed) throw new Error(`the game stopped: ${failed} (waiting for ${what})`);
      const got = await check();
      if (got) return got;
      if (Date.now() > end) {
        const scene = await this.stats().then((s) => s.scene, () => '?');
        throw new Error(`${what} did not happen within ${timeout / 1000} s (scene ${scene})`);
      }
      await sleep(100);
    }
  }
  waitScene(name, timeout = 20000) {
    return this.waitFor(`the scene ${name}`, async () => {
      if ((await this.stats()).scene === name) return true;
      await this.closeAd();
      return false;
    }, timeout);
  }
  /// Closes the full-screen ads up now or coming within a moment (a level start brings one): until
  /// `quiet` seconds of play pass without one, or `most` seconds of play in all (the game's clock).
  async settleAds(quiet = 3, most = 20) {
    const played = async () => (await this.stats()).played;
    const start = await played();
    let calm = start;
    for (let now = start; now - calm < quiet && now - start < most; now = await played()) {
      if (await this.button('CloseAdButton')) {
        await this.closeAd();
        calm = await played();
      }
      await sleep(100);
    }
  }
  async button(name) {
    return (await this.ui()).find((e) => e.name === name && e.button);
  }
  /// A full-screen ad closed as a player does, with its close button once its countdown allows;
  /// true when one was closed.
  async closeAd() {
    const b = await this.button('CloseAdButton');
    if (!b || !b.interactable) return false;
    const f = await this.touch();
    await f.down(9, b.x + b.w / 2, b.y + b.h / 2);
    await this.frames(2);
    await f.up(9);
    await this.frames(3);
    return true;
  }
  /// Waits for a drawn button, closing the full-screen ads that come up meanwhile.
  waitButton(name, timeout = 10000) {
    return this.waitFor(`the button ${name}`, async () => {
      const b = await this.button(name);
      if (b || name === 'CloseAdButton') return b;
      await this.closeAd();
      return null;
    }, timeout);
  }

  /// One finger tapping the middle of a drawn button, as a player does; a button whose middle lies
  /// off the screen cannot be tapped.
  async tap(name, timeout = 10000) {
    if (name !== 'CloseAdButton')  // a full-screen ad takes the taps: close it first
      await this.waitFor('the ad to close', async () => !(await this.button('CloseAdButton')) || (await this.closeAd(), false), 15000);
    const b = await this.waitButton(name, timeout);
    const view = this.page.viewport();
    const x = b.x + b.w / 2, y = b.y + b.h / 2;
    if (x < 0 || y < 0 || x > view.width || y > view.height)
      throw new Error(`the button ${name} lies off the ${view.width}x${view.height} screen, its middle at ` +
                      `(${x.toFixed(0)}, ${y.toFixed(0)})`);
    const f = await this.touch();
    await f.down(1, b.x + b.w / 2, b.y + b.h / 2);
    await this.frames(2);
    await f.up(1);
    await this.frames(3);
  }

  /// Taps `name` until the button `next` shows: a full-screen ad that comes up just as the finger
  /// lands takes the tap (the ads load on their own time), and a player then taps again. Gives up
  /// after `most` seconds of play.
  async tapOn(name, next, most = 60) {
    await this.tap(name);
    const played = async () => (await this.stats()).played;
    const start = await played();
    let tapped = start;
    for (;;) {
      if (await this.button(next)) return;
      const now = await played();
      if (now - start > most) throw new Error(`the button ${next} did not show in ${most} s of play after tapping ${name}`);
      if (!(await this.closeAd()) && now - tapped > 5 && !(await this.button('CloseAdButton')) && (await this.button(name))) {
        await this.tap(name);  // the last tap did nothing: the button still waits for one
        tapped = await played();
      }
      await sleep(100);
    }
  }

  /// Splash to the main menu. The daily-reward calendar opens there on a first visit of the day;
  /// unless `calendar` is set, today's reward is marked as claimed first, so that it stays shut.
  async toMenu({ calendar = false } = {}) {
    await this.waitScene('Splash', 20000);
    if (!calendar) await this.claimedToday();
    await this.tap('ContinueButton', 10000);
    await this.waitScene('Menu', 30000);
    await this.waitButton('PlayButton', 10000);
    if (calendar) await this.dismissCalendar();
  }

  /// The calendar's saved state as if day 1 had been claimed a moment ago (its round-trip time form).
  async claimedToday() {
    const now = new Date().toISOString().replace('Z', '0000Z');  // seven fraction digits
    await this.storeText('LastRewardTime', now);
    await this.storeInt('LastReward', 1);
  }

  /// The daily-reward calendar, when it opens by itself on the first visit of a day, claimed and
  /// closed by touch: Claim, then Collect on the reward panel (which closes the window too).
  async dismissCalendar() {
    // It opens 2 s of play after the menu starts, when a reward is waiting.
    if (!(await this.withinPlay(async () => (await this.button('ClaimButton')) || (await this.button('XButton')), 4))) return false;
    const claim = await this.button('ClaimButton');
    if (claim && claim.interactable) {
      await this.tap('ClaimButton', 3000);
      await this.tap('CollectButton', 5000);
    } else {
      await this.tap('XButton', 3000);
    }
    await this.waitFor('the calendar to close', async () => !(await this.button('XButton')), 5000);
    return true;
  }

  /// The menu to career level `index` by touch. With `touchOnly` unset, a level button that lies off
  /// the screen (a layout fault the button test reports) is pressed through the operation it is
  /// bound to, so that the tests of driving do not hang on the menu's layout.
  async toLevel(index = 0, { touchOnly = false } = {}) {
    await this.tapOn('PlayButton', 'SelectButton');
    // Choosing the truck brings an interstitial before the mode panel.
    await this.tapOn('SelectButton', 'CareerButton');
    await this.settleAds();
    const name = `Level${index}`;
    await this.tapOn('CareerButton', name);
    await this.settleAds();
    const b = await this.waitButton(name);
    const view = this.page.viewport();
    const x = b.x + b.w / 2, y = b.y + b.h / 2;
    if (!touchOnly && (x < 0 || y < 0 || x > view.width || y > view.height)) {
      const r = await this.call('MenuMngr.LevelSelect', index);
      if (r !== 'ok') throw new Error(`MenuMngr.LevelSelect ${index}: ${r}`);
    } else {
      await this.tap(name);
    }
    await this.waitScene('GameMenu', 30000);
    await this.settleAds();
  }
  call(operation, arg) { return this.answer((o, a) => window.haulroad.call(o, a), operation, arg); }

  /// The driving controls once they are up; null when this build has none.
  async drivingControls(timeout = 8000) {
    try {
      return await this.waitFor('the driving controls', async () => {
        const c = await this.controls();
        return c.shown ? c : null;
      }, timeout);
    } catch {
      return null;
    }
  }

  async screenshotPng() { return this.page.screenshot({ type: 'png' }); }
}

/// How far two PNG pictures differ: the share of pixels whose colour differs by more than `threshold`
/// (0..255, any channel) and the mean difference, measured in the page by its own image decoder.
export async function compareImages(page, pngA, pngB, threshold = 40) {
  return page.evaluate(async (a, b, limit) => {
    const load = (b64) => new Promise((resolve, reject) => {
      const img = new Image();
      img.onload = () => resolve(img);
      img.onerror = reject;
      img.src = 'data:image/png;base64,' + b64;
    });
    const [ia, ib] = await Promise.all([load(a), load(b)]);
    if (ia.width !== ib.width || ia.height !== ib.height)
      return { sizeMismatch: `${ia.width}x${ia.height} vs ${ib.width}x${ib.height}` };
    const pixels = (img) => {
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const ctx = c.getContext('2d');
      ctx.drawImage(img, 0, 0);
      return ctx.getImageData(0, 0, img.width, img.height).data;
    };
    const pa = pixels(ia), pb = pixels(ib);
    let off = 0, sum = 0;
    for (let i = 0; i < pa.length; i += 4) {
      const d = Math.max(Math.abs(pa[i] - pb[i]), Math.abs(pa[i + 1] - pb[i + 1]), Math.abs(pa[i + 2] - pb[i + 2]));
      sum += d;
      if (d > limit) off++;
    }
    const n = pa.length / 4;
    return { offShare: off / n, meanDiff: sum / n };
  }, pngA.toString('base64'), pngB.toString('base64'), threshold);
}
