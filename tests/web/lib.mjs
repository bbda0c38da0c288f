// Helpers of the browser tests: the server, Chromium as a phone, the game's state and touches.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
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

async function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.on('error', reject);
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

/// tools/serve_web.py on a free port; resolves once it answers.
export async function startServer() {
  const port = await freePort();
  const child = spawn('python3', [path.join(ROOT, 'tools/serve_web.py'), '--port', String(port), '--root', BUILD],
                      { stdio: ['ignore', 'pipe', 'inherit'] });
  await new Promise((resolve, reject) => {
    child.on('exit', (code) => reject(new Error(`serve_web.py exited with ${code}`)));
    child.stdout.on('data', (d) => { if (String(d).includes('serving')) resolve(); });
  });
  return { url: `http://127.0.0.1:${port}/`, stop: () => child.kill() };
}

export async function launchBrowser() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'haulroad-chromium-'));
  const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
                '--disable-sync', `--user-data-dir=${profile}`, '--use-angle=swiftshader',
                '--enable-unsafe-swiftshader', '--autoplay-policy=user-gesture-required',
                '--disable-background-timer-throttling', '--disable-renderer-backgrounding'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                           headless: 'new', args, protocolTimeout: 120000 });
  const close = browser.close.bind(browser);
  browser.close = async () => { await close(); fs.rmSync(profile, { recursive: true, force: true }); };
  return browser;
}

/// A page of the game in a fresh browser context, with every page error and console error kept.
export async function openGame(browser, url, device = PHONE) {
  const context = await browser.createIncognitoBrowserContext();
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push('page error: ' + e.message));
  page.on('console', (m) => { if (m.type() === 'error') errors.push('console error: ' + m.text()); });
  page.on('requestfailed', (r) => {
    if (!r.url().endsWith('favicon.ico')) errors.push('request failed: ' + r.url() + ' ' + (r.failure() || {}).errorText);
  });
  await page.emulate(device);
  const game = new Game(page, context, errors);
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
  async up(id) {
    this.points.delete(id);
    await this.client.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: this.list() });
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
  }

  async started(timeout = 60000) {
    await this.page.waitForFunction('window.haulroad && window.haulroad.firstFrame > 0', { timeout });
    // performance.now() counts from the start of the navigation.
    this.firstFrameMs = await this.page.evaluate(() => window.haulroad.firstFrame);
  }

  async close() { await this.context.close(); }
  stats() { return this.page.evaluate(() => window.haulroad.stats()); }
  ui() { return this.page.evaluate(() => window.haulroad.ui()); }
  vehicle() { return this.page.evaluate(() => window.haulroad.vehicle()); }
  controls() { return this.page.evaluate(() => window.haulroad.controls()); }
  advice() { return this.page.evaluate(() => window.haulroad.advice()); }
  storeInt(key, value) { return this.page.evaluate((k, v) => window.haulroad.storeInt(k, v), key, value); }
  audioState() { return this.page.evaluate(() => window.haulroad.audioState()); }
  async frames(n = 2) {
    await this.page.evaluate((count) => new Promise((resolve) => {
      const step = (left) => (left <= 0 ? resolve() : requestAnimationFrame(() => step(left - 1)));
      step(count);
    }), n);
  }

  async touch() {
    if (!this.fingers) this.fingers = new Fingers(await this.page.target().createCDPSession());
    return this.fingers;
  }

  async waitFor(what, check, timeout) {
    const end = Date.now() + timeout;
    for (;;) {
      const got = await check();
      if (got) return got;
      if (Date.now() > end) throw new Error(`${what} did not happen within ${timeout / 1000} s` +
                                           ` (scene ${(await this.stats()).scene})`);
      await sleep(100);
    }
  }
  waitScene(name, timeout = 20000) {
    return this.waitFor(`the scene ${name}`, async () => (await this.stats()).scene === name, timeout);
  }
  async button(name) {
    return (await this.ui()).find((e) => e.name === name && e.button);
  }
  waitButton(name, timeout = 10000) {
    return this.waitFor(`the button ${name}`, () => this.button(name), timeout);
  }

  /// One finger tapping the middle of a drawn button, as a player does.
  async tap(name, timeout = 10000) {
    const b = await this.waitButton(name, timeout);
    const f = await this.touch();
    await f.down(1, b.x + b.w / 2, b.y + b.h / 2);
    await this.frames(2);
    await f.up(1);
    await this.frames(3);
  }

  async toMenu() {
    await this.waitScene('Splash', 20000);
    await this.tap('ContinueButton', 10000);
    await this.waitScene('Menu', 30000);
    await this.waitButton('PlayButton', 10000);
    await this.dismissCalendar();
  }

  /// The daily-reward calendar opens by itself on the first visit of a day: claim, collect, close.
  async dismissCalendar() {
    try {
      await this.waitFor('the calendar', async () => (await this.button('ClaimButton')) || (await this.button('XButton')), 4000);
    } catch {
      return;
    }
    for (const step of ['ClaimButton', 'CollectButton', 'XButton']) {
      try {
        await this.tap(step, 3000);
      } catch { /* the calendar may skip a step */ }
      await sleep(400);
    }
    await this.waitFor('the calendar to close', async () => !(await this.button('XButton')), 5000);
  }

  async toLevel(index = 0) {
    await this.tap('PlayButton');
    await this.tap('SelectButton');
    await this.tap('CareerButton');
    await this.tap(`Level${index}`);
    await this.waitScene('GameMenu', 30000);
  }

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
