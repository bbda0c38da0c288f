// The browser tests: the web build (build/web, from tools/build-web.sh) in headless Chromium as a
// phone. `node tests/web/run.mjs [NAME...]` runs all tests or those named; each is bounded in time.
// HAULROAD_WEB_UPDATE_REFERENCES=1 rewrites the reference screenshots instead of comparing them;
// HAULROAD_WEB_SHOTS=DIR keeps the screenshots taken.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {
  BUILD, PORTRAIT, REFERENCES, Skip, compareImages, launchBrowser, openGame, sleep, startServer,
} from './lib.mjs';

const tests = [];
const test = (name, seconds, fn) => tests.push({ name, seconds, fn });
/// A test on the shared session: one page that goes from the splash to the menu and on to level 0
/// once (see `Session`), on which these tests run one after another at the point `stage` of it, each
/// leaving the page as it found it. `seconds` bounds the test alone; each stage has its own bound.
const onSession = (name, stage, seconds, fn) => tests.push({ name, stage, seconds, fn, shared: true });
const check = (ok, message) => { if (!ok) throw new Error(message); };
const noErrors = (game, when) =>
  check(game.errors.length === 0, `errors ${when}:\n  ${game.errors.slice(0, 10).join('\n  ')}`);
const report = {};

/// The touch controls are the game's own; a build without them cannot take these tests.
async function needControls(game) {
  const c = await game.drivingControls();
  if (!c) throw new Skip('the game shows no on-screen driving controls in this build');
  return c;
}
const item = (controls, name) => {
  const found = controls.items.find((i) => i.name === name);
  if (!found) throw new Error(`no driving control "${name}" among ${controls.items.map((i) => i.name).join(', ')}`);
  return found;
};
const centre = (r) => ({ x: r.x + r.w / 2, y: r.y + r.h / 2 });

/// The shared session's page, taken on by stages: 'splash' the game loaded (what the audio and the
/// canvas showed before any touch is kept), 'menu' the main menu, 'level' 10 s later level 0 with the
/// steering wheel (what the menu showed is kept for the test of driving).
class Session {
  constructor(open, url) { this.open = open; this.url = url; this.stages = new Map(); }
  static bounds = { splash: 90, menu: 60, level: 120 };
  reach(stage) {
    if (!this.stages.has(stage)) {
      const run = { splash: () => this.toSplash(), menu: () => this.toMenu(), level: () => this.toLevel() }[stage];
      let timer;
      const seconds = Session.bounds[stage];
      const p = Promise.race([run(), new Promise((_, reject) => {
        timer = setTimeout(() => reject(new Error(`did not reach the ${stage} within ${seconds} s`)), seconds * 1000);
      })]).finally(() => clearTimeout(timer));
      p.catch(() => {});
      this.stages.set(stage, p);
    }
    return this.stages.get(stage).catch((e) => { throw new Error(`the shared page: ${e.message}`); });
  }
  async toSplash() {
    const game = await this.open(this.url);
    this.game = game;
    report.firstFrameMs = Math.round(game.firstFrameMs);
    this.audioBeforeTap = await game.audioState();
    this.webgl2 = await game.page.evaluate(() => {
      const gl = document.getElementById('canvas').getContext('webgl2');  // the game's own context
      return gl !== null && gl instanceof WebGL2RenderingContext && !gl.isContextLost();
    });
    await game.storeInt('ControlType', 0);  // the steering wheel
    await game.waitScene('Splash', 20000);
    return this;
  }
  async toMenu() {
    await this.reach('splash');
    await this.game.toMenu();
    return this;
  }
  async toLevel() {
    await this.reach('menu');
    const game = this.game;
    await game.play(10);
    this.menuErrors = game.errors.slice();
    const menu = await game.stats();
    report.menuFrameMs = Number(menu.frameMs.toFixed(2));
    report.menuIntervalMs = Number(menu.intervalMs.toFixed(2));
    report.menuRenderScale = Number(menu.renderScale.toFixed(2));
    await game.toLevel(0);
    return this;
  }
}

/// The saved control type applied to the level under way, as the pause menu's setting does.
async function controlType(game, type) {
  await game.storeInt('ControlType', type);
  const r = await game.call('GameMngr.GetControlType');
  if (r !== 'ok') throw new Error(`GameMngr.GetControlType: ${r}`);
  await game.frames(3);
}

test('every button is at least 48 CSS px and one tap is one action', 90, async ({ open, url }) => {
  const game = await open(url);
  const small = [];
  const view = game.page.viewport();
  // `whole`: every button of the screen must lie on it (a scrolling list may hold some beyond).
  // 48 CSS px, give or take the drawing buffer's pixel a rect is snapped to: at a low render scale
  // a buffer pixel is nearly a CSS pixel, and no finger tells 47.6 from 48.
  const least = async () => {
    const s = await game.stats();
    return 48 - Math.max(0.01, s.css[0] / Math.max(1, s.buffer[0]));
  };
  const measure = async (where, whole = true) => {
    const min = await least();
    for (const e of await game.ui()) {
      if (!e.button) continue;
      if (e.w < min || e.h < min) small.push(`${where}: ${e.name} ${e.w.toFixed(1)}x${e.h.toFixed(1)}`);
      if (whole && (e.x < -0.5 || e.y < -0.5 || e.x + e.w > view.width + 0.5 || e.y + e.h > view.height + 0.5))
        small.push(`${where}: ${e.name} off the screen at ${e.x.toFixed(0)},${e.y.toFixed(0)} ${e.w.toFixed(0)}x${e.h.toFixed(0)}`);
    }
  };
  // A first visit: the daily-reward calendar opens over the menu; its buttons count too.
  await game.waitScene('Splash', 20000);
  await game.tap('ContinueButton', 10000);
  await game.waitScene('Menu', 30000);
  await game.waitButton('PlayButton', 10000);
  if (await game.withinPlay(() => game.button('ClaimButton'), 4)) await measure('calendar');  // else none today
  check(small.length === 0, `buttons a finger cannot use:\n  ${small.join('\n  ')}`);
  await game.dismissCalendar();
  await measure('menu');
  await game.tap('PlayButton');
  await game.waitButton('NextButton');
  await measure('garage');
  const before = Number(await game.page.evaluate(() => window.haulroad.field('MenuMngr.vehicleIndex')));
  await game.tap('NextButton');
  await game.play(0.3);
  const after = Number(await game.page.evaluate(() => window.haulroad.field('MenuMngr.vehicleIndex')));
  check(after === before + 1, `one tap on NextButton moved the garage from truck ${before} to ${after}`);
  await game.tap('PrevButton');
  await game.tap('SelectButton');
  await game.settleAds();
  await game.tap('CareerButton');
  await game.settleAds();
  await game.waitButton('Level0');
  await measure('level selection', false);
  await game.tap('Level0');
  await game.waitScene('GameMenu', 30000);
  await game.play(1.5);
  await measure('level');
  const controls = await game.drivingControls(3000);
  if (controls) {
    const min = await least();
    for (const i of controls.items)
      if (i.w < min || i.h < min) small.push(`driving: ${i.name} ${i.w.toFixed(1)}x${i.h.toFixed(1)}`);
  }
  check(small.length === 0, `buttons a finger cannot use:\n  ${small.join('\n  ')}`);
  await game.close();
});

onSession('audio is suspended before the first tap and running after the first touchend', 'splash', 30,
  async ({ session }) => {
    const { game } = session;  // on the splash, touched by nothing yet
    check(session.audioBeforeTap === 'suspended', `audio is ${session.audioBeforeTap} before any tap`);
    const f = await game.touch();
    await f.down(1, 20, 20);
    await game.frames(2);
    check(await game.audioState() === 'suspended', `audio is ${await game.audioState()} on touchstart`);
    await f.up(1);
    await game.waitFor('running audio', async () => (await game.audioState()) === 'running', 3000);
  });

onSession('the sounds are fetched after the first frame and land in the game\'s files', 'menu', 30, async ({ session }) => {
  const { game } = session;
  // The music, the radio, a level's ambience and an effect: folders the data package has nothing else of.
  const late = ['sounds/menu_music.ogg', 'sounds/radio_1.ogg', 'sounds/radio_5.ogg', 'sounds/click.ogg',
                'ambience/rain.ogg'];
  await game.waitFor('the sound files', () => game.answer((files) =>
    files.every((f) => { try { return Module.FS.stat('/assets/' + f).size > 0; } catch (e) { return false; } }), late), 20000);
  const seen = await game.answer((files) => {
    const starts = {};
    for (const e of performance.getEntriesByType('resource'))
      for (const f of files) if (e.name.endsWith('/' + f)) starts[f] = e.startTime;
    return { starts, firstFrame: window.haulroad.firstFrame };
  }, late);
  for (const f of late) {
    check(f in seen.starts, `${f} was never fetched`);
    check(seen.starts[f] >= seen.firstFrame, `${f} was fetched at ${seen.starts[f]} ms, before the first frame at ${seen.firstFrame} ms`);
  }
});

onSession('swipe and pinch leave the page unscrolled and unzoomed', 'menu', 30, async ({ session }) => {
  const { game } = session;
  const f = await game.touch();
  await f.down(1, 400, 300);
  for (let i = 1; i <= 10; i++) await f.move(1, 400, 300 - 25 * i);  // swipe up
  await f.up(1);
  await f.down(1, 380, 180);
  await f.down(2, 420, 180);
  for (let i = 1; i <= 10; i++) { await f.move(1, 380 - 20 * i, 180); await f.move(2, 420 + 20 * i, 180); }
  await f.up(1);
  await f.up(2);
  await game.frames(3);
  const view = await game.page.evaluate(() => ({
    scrollX: window.scrollX, scrollY: window.scrollY, scale: window.visualViewport ? window.visualViewport.scale : 1,
    offset: window.visualViewport ? window.visualViewport.offsetTop + window.visualViewport.offsetLeft : 0,
  }));
  check(view.scrollX === 0 && view.scrollY === 0 && view.offset === 0, `the page moved: ${JSON.stringify(view)}`);
  check(Math.abs(view.scale - 1) < 1e-6, `the page zoomed to ${view.scale}`);
  noErrors(game, 'after the gestures');
});

onSession('two touches steer and press gas together; lifting one keeps the other; touchcancel releases both',
  'level', 40, async ({ session }) => {
    const { game } = session;
    const controls = await needControls(game);
    const f = await game.touch();
    const gas = centre(item(controls, 'Gas'));
    const steerName = controls.items.some((i) => i.name === 'Right') ? 'Right' : 'Wheel';
    const steerRect = item(controls, steerName);
    const steerAt = steerName === 'Right' ? centre(steerRect) : { x: steerRect.x + steerRect.w / 2, y: steerRect.y + 4 };
    await f.down(11, gas.x, gas.y);
    await f.down(12, steerAt.x, steerAt.y);
    if (steerName === 'Wheel') await f.move(12, steerRect.x + steerRect.w - 4, steerRect.y + steerRect.h / 2);
    await game.frames(4);
    let v = await game.vehicle();
    check(v.throttle > 0.5 && v.steer > 0.2, `gas and steering together gave ${JSON.stringify(v)}`);
    await f.up(12);
    await game.play(0.7);
    v = await game.vehicle();
    check(v.throttle > 0.5, `lifting the steering finger let go of the gas: ${JSON.stringify(v)}`);
    await f.down(12, steerAt.x, steerAt.y);
    if (steerName === 'Wheel') await f.move(12, steerRect.x + steerRect.w - 4, steerRect.y + steerRect.h / 2);
    await game.frames(3);
    await f.cancel();
    await game.play(0.7);
    v = await game.vehicle();
    check(v.throttle === 0 && Math.abs(v.steer) < 0.05, `touchcancel left ${JSON.stringify(v)}`);
    noErrors(game, 'while touching');
  });

onSession('the wheel turned 90 degrees steers and springs back within 0.5 s', 'level', 40, async ({ session }) => {
  const { game } = session;  // the session drives with the wheel
  const controls = await needControls(game);
  const wheel = item(controls, 'Wheel');
  const c = centre(wheel);
  const r = wheel.w * 0.4;
  const f = await game.touch();
  await f.down(21, c.x, c.y - r);  // top of the wheel
  for (let a = 10; a <= 90; a += 10) {
    const t = (a * Math.PI) / 180;
    await f.move(21, c.x + r * Math.sin(t), c.y - r * Math.cos(t));
  }
  await game.frames(3);
  const turned = await game.controls();
  const v = await game.vehicle();
  check(Math.abs(turned.wheelAngle - 90) < 8, `the wheel stands at ${turned.wheelAngle} degrees after a 90 degree turn`);
  check(v.steer > 0.3, `a wheel turned right steers ${v.steer}`);
  await f.up(21);
  // Timed on the game's own clock, frame by frame in the page: how fast this machine draws is no
  // part of it. One frame's step (at most 0.1 s) of slack.
  const back = await game.answer(() => new Promise((resolve) => {
    const from = window.haulroad.stats().played;
    const look = () => {
      const played = window.haulroad.stats().played - from;
      if (Math.abs(window.haulroad.controls().wheelAngle) < 1 || played > 2) resolve(played);
      else requestAnimationFrame(look);
    };
    look();
  }));
  check(back <= 0.5 + 0.1, `the wheel took ${back.toFixed(2)} s of play to spring back`);
});

onSession('plus and minus 25 degrees of device orientation steer in tilt mode', 'level', 40, async ({ session }) => {
  const { game } = session;
  const orient = (beta) => game.page.evaluate((b) => {
    window.dispatchEvent(new DeviceOrientationEvent('deviceorientation', { alpha: 0, beta: b, gamma: 0 }));
  }, beta);
  await orient(0);  // the neutral pose, held in landscape
  await controlType(game, 2);  // tilt
  await needControls(game);
  const steerAt = async (beta) => {
    await orient(beta);
    await game.frames(4);
    await game.play(0.2);
    return (await game.vehicle()).steer;
  };
  const right = await steerAt(25);
  const left = await steerAt(-25);
  const straight = await steerAt(0);
  await controlType(game, 0);  // back to the wheel for the tests after
  check(right > 0.5 && left < -0.5, `tilt of +25 / -25 degrees steers ${right} / ${left}`);
  check(Math.abs(straight) < 0.1, `the neutral pose steers ${straight}`);
});

onSession('loads, menu 10 s and driving 30 s without errors', 'level', 80, async ({ session }) => {
  const { game, webgl2, menuErrors } = session;
  check(webgl2, 'the canvas has no live WebGL2 context');
  check(menuErrors.length === 0, `errors over the menu:\n  ${menuErrors.slice(0, 10).join('\n  ')}`);
  const controls = await game.drivingControls();
  const f = await game.touch();
  const driveStart = (await game.stats()).played;
  if (controls) {
    const gas = centre(item(controls, 'Gas'));
    await f.down(7, gas.x, gas.y);
  } else {
    await game.page.keyboard.down('ArrowUp');
  }
  await game.play(30 - ((await game.stats()).played - driveStart));
  const s = await game.stats();
  report.drivingFrameMs = Number(s.frameMs.toFixed(2));
  report.drivingIntervalMs = Number(s.intervalMs.toFixed(2));
  report.drivingRenderScale = Number(s.renderScale.toFixed(2));
  report.drivingBuffer = s.buffer;
  if (controls) await f.up(7); else await game.page.keyboard.up('ArrowUp');
  check(s.scene === 'GameMenu', `left the level while driving (scene ${s.scene})`);
  noErrors(game, 'while driving');
});


/// The page with the level's files (the models and pictures only a level uses) held back: each
/// request waits until `release()`, or is answered 404 when `refuse` is set. The service worker is
/// bypassed so that every fetch shows here.
async function holdLevelFiles(open, url, { refuse = false } = {}) {
  const held = [];
  let released = false;
  const level = (u) => /\/(models|ui)\/[^/]+$/.test(new URL(u).pathname);
  const game = await open(url, undefined, async (page) => {
    await page.setBypassServiceWorker(true);
    await page.setRequestInterception(true);
    page.on('request', (r) => {
      if (!level(r.url())) r.continue();
      else if (refuse) r.respond({ status: 404, contentType: 'text/plain', body: 'gone' });
      else if (released) r.continue();
      else held.push(r);
    });
  });
  const warnings = [];
  game.page.on('console', (m) => warnings.push(m.text()));
  return { game, held, warnings, release: () => { released = true; for (const r of held.splice(0)) r.continue(); } };
}

/// The menu's way to level 0 (the truck, the career, the level), without waiting for the level.
async function askForLevel0(game) {
  await game.tap('PlayButton');
  await game.tap('SelectButton');
  await game.settleAds();
  await game.tap('CareerButton');
  await game.settleAds();
  const r = await game.call('MenuMngr.LevelSelect', 0);
  check(r === 'ok', `MenuMngr.LevelSelect 0: ${r}`);
}

test('a level asked for before its files have landed waits on the menu, then loads whole', 150, async ({ open, url }) => {
  // The game reached its first frame, and now the menu, with every level file held back.
  const { game, held, warnings, release } = await holdLevelFiles(open, url);
  await game.toMenu();
  check(held.some((r) => r.url().endsWith('/models/terrain.glb')), `the terrain was not asked for: ${held.map((r) => r.url())}`);
  await askForLevel0(game);
  await game.play(3);
  const waiting = await game.stats();
  check(waiting.scene === 'Menu', `the level loaded without its files (scene ${waiting.scene})`);
  check(waiting.levelFilesWaiting > 0, `no level file counted as waiting: ${JSON.stringify(waiting)}`);
  release();
  await game.waitScene('GameMenu', 30000);
  check((await game.stats()).levelFilesWaiting === 0, 'level files still waiting in the level');
  await game.settleAds();
  await game.play(2);
  const vehicle = await game.vehicle();
  check(vehicle.present, 'no truck in the level');
  const broken = warnings.filter((w) => /stand-in|Collider:|cannot load|did not download/.test(w));
  check(broken.length === 0, `the level was built with pieces missing:\n  ${broken.join('\n  ')}`);
  noErrors(game, 'in the level');
  await game.close();
});

test('a level file that cannot be fetched keeps the level from loading and says why', 120, async ({ open, url }) => {
  const { game } = await holdLevelFiles(open, url, { refuse: true });
  await game.toMenu();
  await askForLevel0(game);
  // The page tries each file three times before it tells the game; the game then says so.
  await game.page.waitForFunction(() => window.haulroad.failed !== '', { timeout: 60000, polling: 100 });
  const shown = await game.page.evaluate(() => ({
    why: window.haulroad.failed,
    title: document.getElementById('failed-title').textContent,
    visible: getComputedStyle(document.getElementById('failed')).display !== 'none',
    scene: window.haulroad.stats().scene,
  }));
  check(shown.visible, 'the failure screen is hidden');
  check(shown.title === "The level's files did not load", `the failure screen's title: ${shown.title}`);
  check(/^models\/|^ui\//.test(shown.why) && /404/.test(shown.why) && /reload/.test(shown.why),
        `the reason does not name the file, the status and what to do: ${shown.why}`);
  check(shown.scene === 'Menu', `the level loaded without its files (scene ${shown.scene})`);
  await game.close();
});

test('level 0 is played to the end by touch alone', 720, async ({ open, url, shots }) => {
  const game = await open(url);
  await game.storeInt('ControlType', 0);
  await game.toMenu();
  const before = await game.storeInt('TotalCash');
  await game.toLevel(0, { touchOnly: true });
  const controls = await needControls(game);
  const f = await game.touch();
  const gas = centre(item(controls, 'Gas'));
  const brake = centre(item(controls, 'Brake'));
  const wheel = item(controls, 'Wheel');
  const c = centre(wheel);
  const r = wheel.w * 0.4;
  let gasDown = false, brakeDown = false, wheelDown = false, wheelAngle = 0;
  const covers = new Set();  // what lay over the checkpoint messages' Close buttons
  const set = async (id, want, is, at) => {
    if (want && !is) await f.down(id, at.x, at.y);
    if (!want && is) await f.up(id);
    return want;
  };
  // The game's clock is held: the fingers decide, then the game plays a tenth of a second, so the
  // drive is the same on a quick machine and on a slow one, which only takes longer in real time.
  // Bounded by that clock: five times the level's par; the test's own limit catches a stopped page.
  const startedAt = (await game.stats()).played;
  const mostPlay = 300;
  const decideEvery = 0.1;
  // A tap is a player's: the clock runs on its own for it, as it does for closing an ad.
  const unheld = async (what) => {
    await game.holdClock(false);
    try { return await what(); } finally { await game.holdClock(true); }
  };
  await game.holdClock(true);
  for (;;) {
    const look = await game.glance();
    const shown = look.ui;
    // The result panel: its buttons show (the panel itself is drawn as their backdrop).
    const buttons = new Set(shown.filter((e) => e.button).map((e) => e.name));
    if (buttons.has('DoubleRewardButton') || (buttons.has('NextButton') && buttons.has('RestartButton'))) break;
    if (buttons.has('RestartButton') && buttons.has('MenuButton')) throw new Error('the level failed');
    if (look.played - startedAt > mostPlay)
      throw new Error(`the level did not end in ${mostPlay} s of play (${JSON.stringify(look.advice)})`);
    if (buttons.has('CloseAdButton')) {  // an ad over the level: let go of everything and close it
      gasDown = await set(31, false, gasDown, gas);
      brakeDown = await set(32, false, brakeDown, brake);
      if (wheelDown) { await f.up(33); wheelDown = false; }
      await unheld(async () => { await game.closeAd(); await sleep(200); });
      continue;
    }
    // A checkpoint's message is closed as a player does, with its Close button, unless a driving
    // control lies over it (the finger would press that instead; the layout test reports it).
    const close = shown.find((e) => e.name === 'CloseButton' && e.button);
    if (close) {
      const at = centre(close);
      const now = look.controls;  // the controls hide while a zone has the truck
      const over = (now.shown ? now.items : []).find((i) => at.x >= i.x && at.x <= i.x + i.w && at.y >= i.y && at.y <= i.y + i.h);
      if (over) covers.add(over.name);
      else if (!gasDown && !brakeDown && !wheelDown) await unheld(() => game.tap('CloseButton', 1000).catch(() => {}));
    }
    const a = look.advice;
    const driving = a.state === 'driving' || a.state === 'recovering' || a.state === 'arrived';
    gasDown = await set(31, driving && a.throttle > 0.15, gasDown, gas);
    brakeDown = await set(32, driving && (a.brake > 0.15 || a.reverse), brakeDown, brake);
    // The wheel follows the advice: its lock is the controls' own, turned from the top of the wheel.
    const want = driving ? Math.max(-1, Math.min(1, a.steer)) * (controls.wheelLock || 135) : 0;
    if (!wheelDown && Math.abs(want) > 3) {
      await f.down(33, c.x, c.y - r);
      wheelDown = true;
      wheelAngle = 0;
    }
    // Up to three small sweeps between steps, so the angle the finger turns is never ambiguous.
    for (let sweep = 0; wheelDown && sweep < 3 && Math.abs(want - wheelAngle) > 1; ++sweep) {
      const stepTo = wheelAngle + Math.max(-40, Math.min(40, want - wheelAngle));
      const t = (stepTo * Math.PI) / 180;
      await f.move(33, c.x + r * Math.sin(t), c.y - r * Math.cos(t));
      wheelAngle = stepTo;
    }
    if (wheelDown && Math.abs(want) <= 3 && Math.abs(wheelAngle) <= 3) { await f.up(33); wheelDown = false; }
    await game.step(decideEvery);
  }
  await game.holdClock(false);
  if (gasDown) await f.up(31);
  if (brakeDown) await f.up(32);
  if (wheelDown) await f.up(33);
  const after = await game.storeInt('TotalCash');
  check(after > before, `the balance went from ${before} to ${after} over a finished level`);
  check(covers.size === 0, `a checkpoint message's Close button lay under the driving control ${[...covers].join(', ')}`);
  if (shots) fs.writeFileSync(path.join(shots, 'level0-done.png'), await game.screenshotPng());
  noErrors(game, 'over the level');
  await game.close();
});

test('the saved balance survives a reload', 90, async ({ open, url }) => {
  const game = await open(url);
  await game.toMenu();
  // Saved by the store's own policy (a timed flush) ...
  await game.storeInt('TotalCash', 1234);
  await game.play(5.5);  // past the store's flush interval
  await game.waitFor('the flushed store copied to IndexedDB', () => game.page.evaluate(() => !Module.haulroadSaving()), 30000);
  await game.page.reload({ waitUntil: 'load' });
  await game.started();
  check(await game.storeInt('TotalCash') === 1234, `after a timed flush and a reload the balance is ${await game.storeInt('TotalCash')}`);
  // ... and when the page is hidden (the phone's home button), with no time to wait.
  await game.toMenu();
  await game.storeInt('TotalCash', 4321);
  const saves = await game.page.evaluate(() => Module.haulroadSaves || 0);
  await game.page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  // IndexedDB writes on its own time; the page counts the copies it finished.
  await game.waitFor('the copy to IndexedDB', () => game.page.evaluate((n) => (Module.haulroadSaves || 0) > n, saves), 5000);
  await game.page.reload({ waitUntil: 'load' });
  await game.started();
  check(await game.storeInt('TotalCash') === 4321, `after hiding the page and a reload the balance is ${await game.storeInt('TotalCash')}`);
  await game.toMenu();
  const shown = (await game.ui()).some((e) => e.text.includes('4321'));
  check(shown, 'the menu does not show the saved balance 4321');
  await game.close();
});

test('export progress downloads a file that import progress takes back through the file picker', 150, async ({ open, url, shots }) => {
  const game = await open(url);
  await game.toMenu();
  await game.storeInt('TotalCash', 4321);
  await game.storeInt('UnlockedLevelsGame', 5);
  // The page's download link is caught as it is clicked, and the file it offers read back.
  await game.page.evaluate(() => {
    window.haulroadDownloads = [];
    const click = HTMLAnchorElement.prototype.click;
    HTMLAnchorElement.prototype.click = function () {
      if (!this.download) return click.call(this);
      const name = this.download;
      window.haulroadDownloads.push(fetch(this.href).then((r) => r.arrayBuffer())
        .then((b) => ({ name, bytes: Array.from(new Uint8Array(b)) })));
    };
  });
  await game.tap('SettingsButton');
  await game.tap('ExportProgressButton');
  const downloads = await game.withinPlay(() => game.page.evaluate(
    () => (window.haulroadDownloads.length ? Promise.all(window.haulroadDownloads) : null)), 5);
  check(downloads && downloads.length === 1, `export progress offered ${downloads ? downloads.length : 0} downloads`);
  check(downloads[0].name === 'haulroad-progress.sav', `the download is named ${downloads[0].name}`);
  const exported = Buffer.from(downloads[0].bytes);
  check(exported.toString('latin1').startsWith('HAULROAD-STORE '), 'the download is not the saved state');
  await game.tap('OkButton');

  // The progress moves on; then the player carries the exported file back in, a damaged copy first.
  await game.storeInt('TotalCash', 10);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'haulroad-import-'));
  const good = path.join(dir, 'haulroad-progress.sav');
  const damaged = path.join(dir, 'damaged.sav');
  fs.writeFileSync(good, exported);
  fs.writeFileSync(damaged, exported.subarray(0, exported.length - 3));
  const pick = async (file) => {
    const chooser = game.page.waitForFileChooser({ timeout: 0 });  // the test's own limit bounds it
    await game.tap('ImportProgressButton');
    await (await chooser).accept([file]);
  };
  const shown = (start) => async () => (await game.ui()).find((e) => e.text.startsWith(start)) || null;
  await pick(damaged);
  const refusal = await game.withinPlay(shown('This file is damaged'), 10);
  check(refusal, 'a damaged file was not refused');
  check(await game.storeInt('TotalCash') === 10, 'a refused file changed the balance');
  await game.tap('OkButton');

  await pick(good);
  const question = await game.withinPlay(shown('Replace your progress'), 10);
  check(question, 'the picked file brought no question');
  check(question.text.includes('Coins: 4321') && question.text.includes('Levels open: 6 of 16'),
        `the question says ${JSON.stringify(question.text)}`);
  check(await game.storeInt('TotalCash') === 10, 'the balance changed before the player said so');
  if (shots) fs.writeFileSync(path.join(shots, 'import-question.png'), await game.screenshotPng());
  await game.tap('ReplaceButton');
  await game.waitScene('Menu');
  const carried = await game.withinPlay(async () => (await game.storeInt('TotalCash')) === 4321, 5);
  check(carried, `after the import the balance is ${await game.storeInt('TotalCash')}`);
  check(await game.storeInt('UnlockedLevelsGame') === 5, 'the open levels did not come with the file');
  fs.rmSync(dir, { recursive: true, force: true });
  noErrors(game, 'over the export and the import');
  await game.close();
});

test('a reload with the network cut starts the game (service worker)', 90, async ({ open, url }) => {
  const game = await open(url);
  await game.page.evaluate(() => navigator.serviceWorker.ready);
  await game.waitFor('the service worker in control', () => game.page.evaluate(async () => {
    const keys = await caches.keys();
    return navigator.serviceWorker.controller !== null && keys.some((k) => k.startsWith('haulroad-'));
  }), 30000);
  await game.page.setOfflineMode(true);
  game.errors.length = 0;
  await game.page.reload({ waitUntil: 'load' });
  await game.started(60000);
  await game.waitScene('Splash', 20000);
  noErrors(game, 'offline');
  await game.page.setOfflineMode(false);
  await game.close();
});

test('screenshots of the menu and of level 0 match the references', 120, async ({ open, url, shots }) => {
  // A pinned render scale: the pictures must not depend on how fast this machine draws.
  const game = await open(url + '?scale=0.5');
  await game.toMenu();
  await game.play(2);
  const shots_ = { menu: await game.screenshotPng() };
  await game.toLevel(0);
  await game.play(6);  // the checkpoint message typed out whole; the truck stands at the start
  shots_.level0 = await game.screenshotPng();
  const update = process.env.HAULROAD_WEB_UPDATE_REFERENCES === '1';
  const failures = [];
  for (const [name, png] of Object.entries(shots_)) {
    const ref = path.join(REFERENCES, `${name}.png`);
    if (shots) fs.writeFileSync(path.join(shots, `${name}.png`), png);
    if (update || !fs.existsSync(ref)) {
      fs.mkdirSync(REFERENCES, { recursive: true });
      fs.writeFileSync(ref, png);
      if (!update) failures.push(`${name}: no reference yet (wrote ${ref})`);
      continue;
    }
    const d = await compareImages(game.page, png, fs.readFileSync(ref));
    report[`${name}Difference`] = d;
    if (d.sizeMismatch) failures.push(`${name}: size ${d.sizeMismatch}`);
    else if (d.offShare > 0.05 || d.meanDiff > 12) failures.push(`${name}: ${JSON.stringify(d)}`);
  }
  check(failures.length === 0, `screenshots differ from the references:\n  ${failures.join('\n  ')}`);
  await game.close();
});

test('portrait shows the game under the rotate hint', 60, async ({ open, url, shots }) => {
  const game = await open(url, PORTRAIT);
  await game.toMenu();
  const hint = await game.page.evaluate(() => getComputedStyle(document.getElementById('rotate')).display);
  check(hint === 'flex', `the rotate hint is ${hint} in portrait`);
  if (shots) fs.writeFileSync(path.join(shots, 'portrait.png'), await game.screenshotPng());
  noErrors(game, 'in portrait');
  await game.close();
});

// --- runner ---------------------------------------------------------------------------------------
async function main() {
  if (!fs.existsSync(path.join(BUILD, 'index.html'))) throw new Error(`no build in ${BUILD}: run tools/build-web.sh`);
  const only = process.argv.slice(2);
  const chosen = only.length ? tests.filter((t) => only.some((o) => t.name.includes(o))) : tests;
  const shots = process.env.HAULROAD_WEB_SHOTS || '';
  if (shots) fs.mkdirSync(shots, { recursive: true });
  const server = await startServer();
  const results = { pass: 0, fail: 0, skip: 0 };
  // One browser for the run; every test opens its pages in a fresh incognito context (its own store,
  // caches and service worker), and the runner closes what a test leaves open. A browser that died
  // is started again for the next test.
  let browser = null;
  const bounded = (promise, seconds, what) => {
    let timer;
    return Promise.race([
      promise,
      new Promise((_, reject) => {
        const message = `${what ? what + ' ' : ''}timed out after ${seconds} s`;
        timer = setTimeout(() => reject(new Error(message)), seconds * 1000);
      }),
    ]).finally(() => clearTimeout(timer));
  };
  // False when a context would not close (a hung page): the browser is then started afresh.
  const closeAll = async (contexts) => {
    const closed = await Promise.all(contexts.splice(0).map((c) => bounded(c.close(), 10, 'closing a page')
      .then(() => true, () => false)));
    return closed.every(Boolean);
  };
  const restart = async () => {
    await endSession();
    if (browser) await browser.close().catch(() => {});
    browser = null;
  };
  // The shared session: started by the first test that needs it, closed after the last one
  // in a row, or after one that failed (a fresh one starts for the next).
  const sessionContexts = [];
  let session = null;
  const endSession = async () => { session = null; return closeAll(sessionContexts); };
  try {
    for (let i = 0; i < chosen.length; i++) {
      const t = chosen[i];
      if (browser && !browser.isConnected()) await restart();
      if (!browser) browser = await launchBrowser();
      const contexts = [];
      const open = (u, device, prepare) => openGame(browser, u, device, contexts, prepare);
      const started = Date.now();
      let failed = false;
      try {
        let shared = null;
        if (t.shared) {
          if (!session) {
            const b = browser;
            session = new Session((u, device) => openGame(b, u, device, sessionContexts), server.url);
          }
          shared = await session.reach(t.stage);
        }
        await bounded(t.fn({ browser, url: server.url, shots, open, session: shared }), t.seconds, '');
        results.pass++;
        console.log(`PASS ${t.name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
      } catch (e) {
        if (e instanceof Skip) {
          results.skip++;
          console.log(`SKIP ${t.name}: ${e.message}`);
        } else {
          failed = true;
          results.fail++;
          console.log(`FAIL ${t.name}: ${e.message}`);
        }
      } finally {
        let healthy = await closeAll(contexts);
        const next = chosen[i + 1];
        if (session && (failed || !next || !next.shared)) healthy = (await endSession()) && healthy;
        if (!healthy) await restart();
      }
    }
  } finally {
    await endSession();
    if (browser) await browser.close().catch(() => {});
    server.stop();
  }
  const sizes = Object.fromEntries(['index.html', 'haulroad.js', 'haulroad.wasm', 'haulroad.data']
    .filter((f) => fs.existsSync(path.join(BUILD, f))).map((f) => [f, fs.statSync(path.join(BUILD, f)).size]));
  console.log('figures: ' + JSON.stringify({ ...report, sizes }));
  console.log(`${results.pass} passed, ${results.fail} failed, ${results.skip} skipped`);
  process.exit(results.fail > 0 ? 1 : 0);
}

// The script's `timeout` ends a run that overran with SIGTERM: stop at once (the browser goes with it).
process.on('SIGTERM', () => { console.log('FAIL the run was stopped (SIGTERM)'); process.exit(1); });
main().catch((e) => { console.error(e); process.exit(1); });
