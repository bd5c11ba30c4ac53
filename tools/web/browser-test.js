#!/usr/bin/env node
// The web build in a real browser: headless Chromium on a phone's viewport with touch, served as a plain static
// server does it (file dates, no Cache-Control; the files years old). The page loads, the consent panel's
// terms link opens in a new tab without a handle on the game, consent is tapped, a tutorial pour is done by
// touches and its bottle corks, level 1 of the game is played to its win screen by touches at the bottles,
// the page is closed and opened again with the level and coins back, the audio runs after the first touch, a
// second tab is told the game is open elsewhere, a pour survives the browser killed 300 ms after it, a new
// build swapped in on the server runs by the second visit with no visit mixing two builds' files, and then
// starts with the network cut (service worker). Then, in a fresh browser: a failed download and a browser
// without WebAssembly are told plainly, and without WebGL the software renderer fills the canvas. No line
// of the run says "FS error", and info lines reach the console as info. Screenshots go to OUT_DIR.
//   node tools/web/browser-test.js SITE_DIR OUT_DIR   (SITE_DIR's folder holds game/ and icons/ too)
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const {execFileSync} = require("child_process");
const {chromium} = require("playwright-core");
const {browserCommand, log, check, serve, state, locate, shown, waitFor, closeAds, tap, solve, play, playTutorial} = require("./page-driver");

const [siteDir, outDir] = process.argv.slice(2);
if (!outDir) {
  console.error("usage: browser-test.js SITE_DIR OUT_DIR");
  process.exit(2);
}
fs.mkdirSync(outDir, {recursive: true});

// A copy of a site with every file dated `when`.
function copySite(from, to, when) {
  fs.cpSync(from, to, {recursive: true});
  const walk = (dir) => {
    for (const name of fs.readdirSync(dir)) {
      const p = path.join(dir, name);
      if (fs.statSync(p).isDirectory()) walk(p);
      fs.utimesSync(p, when, when);
    }
  };
  walk(to);
}

let step = 0;
async function shot(page, name) {
  const file = path.join(outDir, `${String(++step).padStart(2, "0")}-${name}.png`);
  await page.screenshot({path: file});
  log(`screenshot ${file}`);
}

// Every console line of the run, with its level.
const consoleLines = [];
function watch(page) {
  page.on("console", (m) => {
    consoleLines.push({type: m.type(), text: m.text()});
    if (m.type() === "error" || m.type() === "warning") log("page: " + m.text());
  });
  page.on("pageerror", (e) => log("page error: " + e.message));
}

// The build a page runs, and a check that every game file it loaded is that build's.
async function buildOf(page) {
  const {build, files} = await page.evaluate(() => ({
    build: BUILD,
    files: performance.getEntriesByType("resource").map((e) => e.name).filter((n) => /\/decant\.[^/]*$/.test(n)),
  }));
  const ids = files.map((f) => (/decant\.([0-9a-f]{12})\.(js|wasm|data)$/.exec(f) || [null, "?"])[1]);
  if (ids.length < 3 || ids.some((id) => id !== build))
    throw new Error(`the page of build ${build} loaded ${files.join(", ")}`);
  return build;
}

async function open(context, url) {
  const page = await context.newPage();
  watch(page);
  await page.goto(url);
  try {
    await page.waitForFunction(() => window.Module && Module.decantFirstFrame, null, {timeout: 60000});
  } catch (e) {
    // What the page shows and which workers it has, to tell a slow start from a stuck one.
    const seen = await page.evaluate(async () => {
      const r = navigator.serviceWorker && (await navigator.serviceWorker.getRegistration());
      const w = (x) => (x ? x.scriptURL.replace(/^.*\//, "") + ":" + x.state : "none");
      return `"${document.getElementById("cover").innerText.trim()}", build ${typeof BUILD === "string" ? BUILD : "?"}, ` +
             `controller ${w(navigator.serviceWorker.controller)}, active ${w(r && r.active)}, ` +
             `waiting ${w(r && r.waiting)}, installing ${w(r && r.installing)}`;
    }).catch((x) => "no answer: " + x);
    throw new Error(`the game did not start at ${url}: ${seen}: ${e.message}`);
  }
  return page;
}

// The board as a player sees it: each bottle's layers.
const boardOf = (s) => JSON.stringify(s.bottles.map((b) => b.bottleColors.slice(0, b.numberOfColorsInBottle)));

// Ends every process of the browser that uses `userDir` at once (SIGKILL), as a phone's system kills a tab.
function killBrowser(userDir) {
  let killed = 0;
  for (const pid of fs.readdirSync("/proc").filter((n) => /^\d+$/.test(n))) {
    let cmdline = "";
    try { cmdline = fs.readFileSync(`/proc/${pid}/cmdline`, "utf8"); } catch (e) { continue; }
    if (!cmdline.includes(`--user-data-dir=${userDir}`)) continue;
    try { process.kill(Number(pid), "SIGKILL"); killed++; } catch (e) { /* already gone */ }
  }
  return killed;
}

async function main() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "decant-browser-test-"));
  const siteA = path.join(work, "site-a");
  const siteB = path.join(work, "site-b");
  const userDir = path.join(work, "profile");
  // Build A as it has sat on the server for long; build B is the same game under another id, with new dates.
  copySite(siteDir, siteA, new Date("2020-01-01T00:00:00Z"));
  const buildDir = path.resolve(siteDir, "..");
  execFileSync("python3", [path.join(__dirname, "site.py"), path.join(buildDir, "game"),
                           path.join(__dirname, "..", "..", "src", "platform", "sdl", "web"),
                           path.join(buildDir, "icons"), siteB, "--stamp", "browser-test B"]);
  const idA = fs.readFileSync(path.join(siteA, "build-id.txt"), "utf8").trim();
  const idB = fs.readFileSync(path.join(siteB, "build-id.txt"), "utf8").trim();

  const server = await serve(siteA);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const {executablePath, args} = browserCommand();
  const phone = {viewport: {width: 412, height: 915}, deviceScaleFactor: 2, hasTouch: true, isMobile: true};
  // A profile on disk, so the browser can be killed and started again on it.
  const launch = async () => {
    const context = await chromium.launchPersistentContext(userDir, {executablePath, headless: true, args, ...phone});
    // Links out of the game get a page of their own, not the network.
    await context.route(/^https:\/\/decant\.example\//, (route) =>
      route.fulfill({status: 200, contentType: "text/html", body: "<p>an outside page</p>"}));
    return context;
  };
  let context = await launch();
  let firstFrame = 0;
  try {
    // ---- First load: the terms link opens a new tab with no handle on the game; consent by a tap
    let page = await open(context, url);
    check(await buildOf(page) === idA, `the first visit runs build A (${idA})`);
    firstFrame = await page.evaluate(() => Module.decantFirstFrame);
    log(`first frame ${Math.round(firstFrame)} ms after the page was asked for`);
    const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height, innerWidth, innerHeight]);
    check(canvas[0] === canvas[2] * 2 && canvas[1] === canvas[3] * 2,
          `the canvas fills the viewport at the pixel ratio (${canvas[0]}x${canvas[1]})`);
    await waitFor(page, "the consent panel", () => true);
    await shown(page, "Accept");
    await shot(page, "consent");
    const popup = context.waitForEvent("page", {timeout: 15000});
    await tap(page, "TermOpen");
    const terms = await popup;
    await terms.waitForLoadState();
    check(terms.url() === "https://decant.example/terms" && await terms.evaluate(() => window.opener === null),
          `the terms link opens ${terms.url()} in a new tab without a handle on the game`);
    await terms.close();
    await page.bringToFront();
    await tap(page, "Accept");
    const audio = await page.evaluate(async () => {
      const ctx = Module.SDL2 && Module.SDL2.audioContext;
      for (let i = 0; i < 20 && ctx && ctx.state !== "running"; i++) await new Promise((r) => setTimeout(r, 100));
      return ctx ? ctx.state : "none";
    });
    check(audio === "running", `the audio context runs after the first touch (${audio})`);

    // ---- The tutorial: its first pour corks a bottle; the steps lead into the game
    await playTutorial(page, {
      started: () => shot(page, "tutorial"),
      afterStep: async (index) => {
        if (index !== 0) return;
        const after = await waitFor(page, "the cork", (t) => t.scene !== 1 || t.bottles.some((b) => b.Full), 10);
        check(after.scene !== 1 || after.bottle_fulled >= 1, "the tutorial's pour corked its bottle");
        await shot(page, "tutorial-corked");
      },
      done: () => shot(page, "tutorial-done"),
    });
    // ---- Level 1 of the game to its win screen
    const game = await waitFor(page, "the game", (s) => s.scene === 2 && s.bottles && s.bottles.length > 0, 60);
    await page.waitForTimeout(1000);
    await shot(page, "game");
    await play(page, `level ${game.level}`);
    await shown(page, "winPanel");
    await page.waitForTimeout(1500);
    await shot(page, "win");
    check(true, `level ${game.level} won by touches`);
    await shown(page, "NextLevelButton");
    await tap(page, "NextLevelButton");
    await waitFor(page, "the next level", (s) => s.scene === 2 && s.level > game.level && s.bottles.length > 0, 30);
    await page.waitForTimeout(1000);
    const kept = await state(page);
    log(`level ${kept.level}, ${kept.coins} coins before closing`);

    // ---- A second tab is told the game is open elsewhere
    const second = await context.newPage();
    await second.goto(url);
    await second.waitForFunction(() => document.getElementById("message").textContent.includes("open in another tab"),
                                 null, {timeout: 15000});
    await shot(second, "second-tab");
    check(await second.evaluate(() => typeof Module === "undefined" || !Module.decantFirstFrame), "a second tab does not start the game");
    await second.close();

    // ---- Closed and opened again: the level and the coins are back
    await page.waitForFunction(() => Module.decantStorage.settled(), null, {timeout: 15000});
    await page.close();
    page = await open(context, url);
    let back = await waitFor(page, "the game after reopening", (s) => s.scene === 2 && s.bottles && s.bottles.length > 0, 60);
    check(back.level === kept.level && back.coins === kept.coins,
          `reopened on level ${back.level} with ${back.coins} coins (was ${kept.level}, ${kept.coins})`);
    await page.waitForTimeout(800);
    await shot(page, "reopened");

    // ---- A pour, then the browser killed 300 ms later: the pour is there when it starts again
    await closeAds(page);
    const moves = solve(back.bottles);
    check(moves && moves.length > 0, "a pour to make");
    await tap(page, "bottle:" + moves[0][0]);
    await tap(page, "bottle:" + moves[0][1]);
    const poured = await waitFor(page, "the pour to end", (t) => t.bottles.every((b) => !b.Active) && boardOf(t) !== boardOf(back), 15);
    await page.waitForTimeout(300);
    check(killBrowser(userDir) > 0, "the browser killed 300 ms after a pour");
    await context.close().catch(() => {});
    context = await launch();
    page = await open(context, url);
    back = await waitFor(page, "the game after the kill", (s) => s.scene === 2 && s.bottles && s.bottles.length > 0, 60);
    check(back.level === poured.level && boardOf(back) === boardOf(poured),
          `after the kill the board is the one after the pour (level ${back.level})`);
    await shot(page, "after-kill");

    // ---- A new build on the server: it installs during a visit, runs from the next one, never mixed
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, {timeout: 15000});
    server.served.root = siteB;
    await page.waitForFunction(() => Module.decantStorage.settled(), null, {timeout: 15000});
    await page.close();
    page = await open(context, url);
    check(await buildOf(page) === idA, "the first visit after the swap still runs build A, whole");
    await page.waitForFunction(() => !document.getElementById("update").classList.contains("hidden"), null,
                               {timeout: 90000, polling: 250});
    check(true, "build B installed in the background: \"New version ready\" is shown");
    await shot(page, "update-ready");
    await page.waitForFunction(() => Module.decantStorage.settled(), null, {timeout: 15000});
    await page.close();
    page = await open(context, url);
    check(await buildOf(page) === idB, `the second visit after the swap runs build B (${idB}), whole`);
    back = await waitFor(page, "the game on build B", (s) => s.scene === 2 && s.bottles && s.bottles.length > 0, 60);
    check(back.level === poured.level && boardOf(back) === boardOf(poured), "build B has the player's progress");
    const caches = await page.evaluate(async () => {
      for (let i = 0; i < 50 && (await caches.keys()).length > 1; i++) await new Promise((r) => setTimeout(r, 100));
      return caches.keys();
    });
    check(caches.length === 1 && caches[0] === "decant-" + idB, `only build B's cache is left (${caches.join(", ")})`);
    void server.served.requests;

    // ---- The network cut: build B's kept copy starts the game
    await new Promise((resolve) => server.close(resolve));
    server.closeAllConnections && server.closeAllConnections();
    await context.setOffline(true);
    await page.close();
    page = await open(context, url);
    check(await buildOf(page) === idB, "offline, build B starts");
    const offline = await waitFor(page, "the game offline", (s) => s.scene === 2 && s.bottles && s.bottles.length > 0, 60);
    check(offline.level === poured.level, `the page works with the network cut (level ${offline.level})`);
    await page.waitForTimeout(800);
    await shot(page, "offline");
  } finally {
    await context.close().catch(() => {});
    server.close();
  }

  // ---- A fresh browser: a failed download, no WebAssembly, and no WebGL
  const server2 = await serve(siteA);
  const url2 = `http://127.0.0.1:${server2.address().port}/`;
  const plain = await chromium.launch({executablePath, headless: true, args: [...args, "--disable-webgl", "--disable-3d-apis"]});
  try {
    const context = await plain.newContext(phone);
    let page = await context.newPage();
    watch(page);
    await page.route(/decant\.[0-9a-f]{12}\.data$/, (route) => route.abort());
    await page.goto(url2);
    await page.waitForFunction(() => !document.getElementById("retry").classList.contains("hidden"), null, {timeout: 60000});
    const said = await page.evaluate(() => document.getElementById("cover").innerText.replace(/\s+/g, " ").trim());
    check(said === "Could not load the game. Retry", `a failed download says "${said}"`);
    await shot(page, "failed-download");
    await page.unroute(/decant\.[0-9a-f]{12}\.data$/);
    await page.click("#retry");
    await page.waitForFunction(() => window.Module && Module.decantFirstFrame, null, {timeout: 60000});
    check(true, "Retry loads the game");
    await page.close();

    page = await context.newPage();
    watch(page);
    await page.addInitScript(() => { delete globalThis.WebAssembly; });
    await page.goto(url2);
    const noWasm = await page.evaluate(() => document.getElementById("cover").innerText.trim());
    check(noWasm === "This browser cannot run Decant", `without WebAssembly the page says "${noWasm}"`);
    await shot(page, "no-webassembly");
    await page.close();

    page = await context.newPage();
    watch(page);
    const lines = [];
    page.on("console", (m) => lines.push(m));
    await page.goto(url2);
    await page.waitForFunction(() => window.Module && Module.decantFirstFrame, null, {timeout: 60000});
    await shown(page, "Accept");
    await page.waitForTimeout(500);
    const renderer = lines.find((l) => l.text().includes("front end:"));
    check(renderer && /renderer software/.test(renderer.text()),
          `without WebGL the software renderer draws (${renderer ? renderer.text().replace(/^.*renderer /, "") : "no line"})`);
    check(renderer.type() === "info", `an info line of the log reaches the console as ${renderer.type()}`);
    const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    check(size[0] === 824 && size[1] === 1830, `the software renderer's canvas fills the viewport (${size[0]}x${size[1]})`);
    await shot(page, "software-renderer");
  } finally {
    await plain.close();
    server2.close();
    fs.rmSync(work, {recursive: true, force: true});
  }
  const fsErrors = consoleLines.filter((l) => l.text.includes("FS error"));
  check(fsErrors.length === 0, `no "FS error" in ${consoleLines.length} console lines`);
  const warnings = consoleLines.filter((l) => l.type === "warning").length;
  log(`${warnings} warnings, ${consoleLines.filter((l) => l.type === "info").length} info lines in the console`);
  log(`passed (first frame ${Math.round(firstFrame)} ms)`);
  fs.writeFileSync(path.join(outDir, "first-frame-ms.txt"), `${Math.round(firstFrame)}\n`);
}

main().catch((e) => {
  console.error("browser test: FAILED: " + (e && e.stack ? e.stack : e));
  process.exit(1);
});
