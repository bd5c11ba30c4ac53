#!/usr/bin/env node
// How the page does on a phone-class CPU: headless Chromium at 412 x 915, pixel ratio 2, touch, once without
// and once with CDP CPU throttling (4x by default: a mid-range phone), each in a fresh profile. Measured: the
// first frame and the moment the first tap takes effect (consent accepted), both from the page being asked
// for; then, after the tutorial, pours of level 1: every animation frame while a pour plays, as the median
// frame rate and the worst frame. Prints a table and, with --write, puts it into bench/README.md (its
// "## The web page" section). Figures only: nothing here passes or fails on a time.
//   node tools/web/bench.js SITE_DIR [--rate 4] [--pours 4] [--gpu-compositing] [--write bench/README.md]
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const {execFileSync} = require("child_process");
const {chromium} = require("playwright-core");
const {browserCommand, log, serve, locate, waitFor, closeAds, tap, solve, playTutorial} = require("./page-driver");

const argv = process.argv.slice(2);
const siteDir = argv[0];
const option = (name, fallback) => (argv.includes(name) ? argv[argv.indexOf(name) + 1] : fallback);
const rate = Number(option("--rate", "4"));
const pours = Number(option("--pours", "4"));
const readme = option("--write", null);
if (!siteDir) {
  console.error("usage: bench.js SITE_DIR [--rate 4] [--pours 4] [--write bench/README.md]");
  process.exit(2);
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length ? (s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2) : NaN;
};

// Animation-frame times recorded in the page from now on.
const startFrames = (page) => page.evaluate(() => {
  window.benchFrames = [];
  const loop = (t) => { if (window.benchFrames) { window.benchFrames.push(t); requestAnimationFrame(loop); } };
  requestAnimationFrame(loop);
});
const stopFrames = (page) => page.evaluate(() => { const f = window.benchFrames; window.benchFrames = null; return f; });

async function measure(browserArgs, executablePath, url, throttle) {
  const userDir = fs.mkdtempSync(path.join(os.tmpdir(), "decant-bench-"));
  const context = await chromium.launchPersistentContext(userDir, {
    executablePath, headless: true, args: browserArgs, viewport: {width: 412, height: 915}, deviceScaleFactor: 2,
    hasTouch: true, isMobile: true});
  try {
    const page = context.pages()[0] || (await context.newPage());
    const cdp = await context.newCDPSession(page);
    await cdp.send("Emulation.setCPUThrottlingRate", {rate: throttle});
    await page.goto(url);
    await page.waitForFunction(() => window.Module && Module.decantFirstFrame, null, {timeout: 120000, polling: 20});
    const firstFrame = await page.evaluate(() => Module.decantFirstFrame);
    // The first tap: consent, tapped as soon as the game shows it; it took effect when the panel is gone.
    await page.waitForFunction(() => !JSON.parse(Module.UTF8ToString(Module.ccall("decant_web_locate", "number", ["string"], ["Accept"]))).error,
                               null, {timeout: 120000, polling: 20});
    const p = await locate(page, "Accept");
    await page.touchscreen.tap(p.x, p.y);
    await page.waitForFunction(() => JSON.parse(Module.UTF8ToString(Module.ccall("decant_web_locate", "number", ["string"], ["Accept"]))).error,
                               null, {timeout: 60000, polling: "raf"});
    const firstTap = await page.evaluate(() => performance.now());

    // The tutorial (played unthrottled: it is the way in, not what is measured), then level 1's pours.
    await cdp.send("Emulation.setCPUThrottlingRate", {rate: 1});
    await playTutorial(page);
    const game = await waitFor(page, "the game", (s) => s.scene === 2 && s.bottles && s.bottles.length > 0, 60);
    await page.waitForTimeout(1500);
    await closeAds(page);
    await cdp.send("Emulation.setCPUThrottlingRate", {rate: throttle});
    await page.waitForTimeout(1000);
    const moves = solve(game.bottles).slice(0, pours);
    const intervals = [];
    for (const [from, to] of moves) {
      await tap(page, "bottle:" + from);
      await startFrames(page);
      await tap(page, "bottle:" + to);
      await page.waitForFunction(() => JSON.parse(Module.UTF8ToString(Module._decant_web_state())).bottles.some((b) => b.Active),
                                 null, {timeout: 10000, polling: 50}).catch(() => {});
      await page.waitForFunction(() => !Module._decant_web_pouring(), null, {timeout: 30000, polling: 50});
      const frames = await stopFrames(page);
      for (let i = 1; i < frames.length; i++) intervals.push(frames[i] - frames[i - 1]);
      await page.waitForTimeout(800);
    }
    const medianFrame = median(intervals);
    return {firstFrame, firstTap, frames: intervals.length, fps: 1000 / medianFrame, worst: Math.max(...intervals),
            over33: intervals.filter((x) => x > 33).length, pours: moves.length};
  } finally {
    await context.close();
    fs.rmSync(userDir, {recursive: true, force: true});
  }
}

async function main() {
  const server = await serve(siteDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const {executablePath, args} = browserCommand();
  // Headless Chromium composites in software by default: every WebGL frame is read back from the GPU process
  // on the page's main thread, which no phone does. --gpu-compositing has SwiftShader stand in for a GPU
  // instead (then the machine's cores draw every pixel, which a phone's GPU does not either).
  const gpu = argv.includes("--gpu-compositing");
  if (gpu)
    args.push("--enable-gpu-compositing", "--ignore-gpu-blocklist", "--enable-unsafe-swiftshader", "--use-angle=swiftshader");
  const results = [];
  try {
    for (const throttle of [1, rate]) {
      log(`measuring at CPU throttling ${throttle}x`);
      const r = await measure(args, executablePath, url, throttle);
      log(JSON.stringify(r));
      results.push({throttle, ...r});
    }
  } finally {
    server.close();
  }
  const load = os.loadavg().map((x) => x.toFixed(1)).join(", ");
  const gz = fs.readdirSync(siteDir, {recursive: true}).map((n) => path.join(siteDir, n))
    .filter((f) => fs.statSync(f).isFile())
    .reduce((sum, f) => sum + require("zlib").gzipSync(fs.readFileSync(f), {level: 9}).length, 0);
  const ms = (x) => `${Math.round(x)} ms`;
  const cell = (f) => results.map(f).join(" | ");
  const table = [
    `| What | unthrottled | ${rate}x CPU throttling | Goal at ${rate}x |`,
    "|---|---|---|---|",
    `| First frame, from the page asked for on localhost | ${cell((r) => ms(r.firstFrame))} | within 0.8 s |`,
    `| The first tap takes effect (consent accepted), from the page asked for | ${cell((r) => ms(r.firstTap))} | within 1.2 s |`,
    `| A pour of level 1: median frame rate (${results[0].pours} pours) | ${cell((r) => `${r.fps.toFixed(1)} fps`)} | at least 58 fps |`,
    `| A pour of level 1: worst frame; frames over 33 ms | ${cell((r) => `${r.worst.toFixed(1)} ms; ${r.over33} of ${r.frames}`)} | none over 33 ms |`,
  ].join("\n");
  const when = execFileSync("date", ["-u", "+%d %B %Y, %H:%M UTC"]).toString().trim();
  const text = `## The web page\n\n` +
    `\`node tools/web/bench.js build-web/site --rate ${rate}${gpu ? " --gpu-compositing" : ""} --write bench/README.md\` (${when}; load average ` +
    `${load} on ${os.cpus().length} cores at the end of the run; the page ${gz.toLocaleString("en")} bytes gzipped). ` +
    `Headless Chromium, 412 x 915 at pixel ratio 2 with touch, a fresh profile per column; CDP CPU throttling slows ` +
    `the page's main thread only; compositing ${gpu ? "on a GPU that SwiftShader stands in for (--gpu-compositing)" : "in software, headless Chromium's default (every WebGL frame is read back on the main thread)"}. Figures from one run; on a shared machine they move from run to run.\n\n${table}\n`;
  console.log("\n" + text);
  if (readme) {
    const old = fs.readFileSync(readme, "utf8");
    const at = old.indexOf("## The web page\n");
    const next = at < 0 ? -1 : old.indexOf("\n## ", at + 1);
    const updated = at < 0 ? old.trimEnd() + "\n\n" + text
      : old.slice(0, at) + text + (next < 0 ? "" : old.slice(next));
    fs.writeFileSync(readme, updated);
    log(`written to ${readme}`);
  }
}

main().catch((e) => {
  console.error("bench: FAILED: " + (e && e.stack ? e.stack : e));
  process.exit(1);
});
