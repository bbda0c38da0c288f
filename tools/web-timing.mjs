// The browser's timing figures, each beside its floor measured in the same browser run, as the
// 800x360 phone of the browser tests on SwiftShader:
//   - navigation to the game's first frame, against a WebGL2 page that clears one frame;
//   - the frame interval of a level being driven at each quality tier picked in the saved state
//     (High, Medium, Low) and on Auto (with the tier and render scale it settled at), against the
//     interval of that clearing page (the display's refresh).
// Needs tools/build-web.sh first; medians of HAULROAD_BENCH_RUNS runs (default 5) for the first
// frame, one drive of 20 s of play a tier for the interval.
//
//   node tools/web-timing.mjs        (or bash tools/bench-floors.sh web)
import fs from 'node:fs';
import path from 'node:path';
import { BUILD, PHONE, launchBrowser, openGame, startServer } from '../tests/web/lib.mjs';

const runs = Math.max(1, Number(process.env.HAULROAD_BENCH_RUNS || 5));
const median = (v) => {
  const s = [...v].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const row = (name, project, floor, ratio) =>
  console.log(`${name.padEnd(58)} ${String(project).padStart(12)} ${String(floor).padStart(12)} ${String(ratio).padStart(8)}`);

if (!fs.existsSync(path.join(BUILD, 'index.html'))) {
  console.error('web-timing: no browser build (bash tools/build-web.sh)');
  process.exit(1);
}
// The floor: a page that makes a WebGL2 context, clears it every frame and notes its first frame
// and its frame interval, as the game's page does.
const floorPage = 'timing-floor.html';
fs.writeFileSync(path.join(BUILD, floorPage), `<!doctype html><meta name="viewport" content="width=device-width">
<canvas id="c" style="width:100vw;height:100vh"></canvas><script>
const canvas = document.getElementById('c');
canvas.width = innerWidth * devicePixelRatio; canvas.height = innerHeight * devicePixelRatio;
const gl = canvas.getContext('webgl2');
let last = 0, n = 0, sum = 0;
function frame(t) {
  gl.clearColor(0.45, 0.62, 0.8, 1); gl.clear(gl.COLOR_BUFFER_BIT);
  if (window.firstFrame === undefined) window.firstFrame = performance.now();
  else if (n < 100000) { sum += t - last; n++; window.intervalMs = sum / n; }
  last = t; requestAnimationFrame(frame);
}
requestAnimationFrame(frame);
</script>`);

const server = await startServer();
const browser = await launchBrowser();
try {
  const first = [], floorFirst = [], floorInterval = [];
  for (let i = 0; i < runs; i++) {
    const context = await browser.createIncognitoBrowserContext();
    const page = await context.newPage();
    await page.emulate(PHONE);
    await page.goto(server.url + floorPage, { waitUntil: 'load' });
    await page.waitForFunction(() => window.intervalMs !== undefined && performance.now() - window.firstFrame > 2000,
                               { timeout: 30000 });
    floorFirst.push(await page.evaluate(() => window.firstFrame));
    floorInterval.push(await page.evaluate(() => window.intervalMs));
    await context.close();
    const game = await openGame(browser, server.url);
    first.push(game.firstFrameMs);
    await game.close();
  }
  // A drive of level 0 for each tier: 1 High, 2 Medium, 3 Low, 0 Auto (the saved setting's values).
  const drives = [];
  for (const [setting, name] of [[1, 'high'], [2, 'medium'], [3, 'low'], [0, 'auto']]) {
    const game = await openGame(browser, server.url);
    await game.storeInt('ControlType', 0);
    await game.storeInt('QualitySetting', setting);
    await game.waitScene('Splash', 20000);
    await game.toMenu();
    await game.toLevel(0);
    const f = await game.touch();
    const controls = await game.drivingControls();
    const gas = controls && controls.items.find((c) => c.name === 'Gas');
    if (gas) await f.down(7, gas.x + gas.w / 2, gas.y + gas.h / 2);
    await game.play(20);
    const s = await game.stats();
    if (gas) await f.up(7);
    await game.close();
    drives.push({ name, s });
  }
  const floor = median(floorInterval);
  console.log(`browser timing, headless Chromium on SwiftShader as an 800x360 phone, medians of ${runs} runs`);
  row('figure', 'project', 'floor', 'ratio');
  const firstMs = median(first), floorMs = median(floorFirst);
  row('browser navigation to first frame, ms / clearing page', firstMs.toFixed(0), floorMs.toFixed(0),
      (firstMs / floorMs).toFixed(2));
  for (const { name, s } of drives)
    row(`browser driving interval, ms / display (${name}: ${s.quality} at ${s.renderScale.toFixed(2)})`,
        s.intervalMs.toFixed(1), floor.toFixed(1), (s.intervalMs / floor).toFixed(2));
} finally {
  await browser.close();
  server.stop();
  fs.rmSync(path.join(BUILD, floorPage), { force: true });
}
