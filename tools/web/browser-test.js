#!/usr/bin/env node
// The web build in a real browser: headless Chromium on a phone's viewport with touch. The page loads, consent
// is tapped, a tutorial pour is done by touches and its bottle corks, level 1 of the game is played to its win
// screen by touches at the bottles, the page is closed and opened again with the level and coins back, the
// audio runs after the first touch, a second tab is told the game is open elsewhere, and the page starts with
// the network cut (service worker). Screenshots go to OUT_DIR.
//   node tools/web/browser-test.js SITE_DIR OUT_DIR
"use strict";
const fs = require("fs");
const http = require("http");
const path = require("path");
const {execFileSync} = require("child_process");
const {chromium} = require("playwright-core");

const [siteDir, outDir] = process.argv.slice(2);
if (!outDir) {
  console.error("usage: browser-test.js SITE_DIR OUT_DIR");
  process.exit(2);
}
fs.mkdirSync(outDir, {recursive: true});

const TYPES = {".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
               ".data": "application/octet-stream", ".png": "image/png", ".webmanifest": "application/manifest+json"};

function serve() {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://localhost");
    const rel = decodeURIComponent(url.pathname).replace(/^\/+/, "") || "index.html";
    const file = path.resolve(siteDir, rel);
    if (!file.startsWith(path.resolve(siteDir) + path.sep) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, {"Content-Type": TYPES[path.extname(file)] || "application/octet-stream", "Cache-Control": "no-cache"});
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

const log = (text) => console.log("browser test: " + text);
let step = 0;
async function shot(page, name) {
  const file = path.join(outDir, `${String(++step).padStart(2, "0")}-${name}.png`);
  await page.screenshot({path: file});
  log(`screenshot ${file}`);
}

function check(condition, what) {
  if (!condition) throw new Error(what);
  log("ok: " + what);
}

const state = (page) => page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._decant_web_state())));
const locate = (page, what) =>
  page.evaluate((w) => JSON.parse(Module.UTF8ToString(Module.ccall("decant_web_locate", "number", ["string"], [w]))), what);
// Waits until a UI element of that name is shown.
const shown = (page, name, seconds = 30) =>
  page.waitForFunction((w) => !JSON.parse(Module.UTF8ToString(Module.ccall("decant_web_locate", "number", ["string"], [w]))).error,
                       name, {timeout: seconds * 1000});

async function waitFor(page, what, test, seconds = 30) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const s = await state(page).catch(() => null);
    if (s && test(s)) return s;
    if (Date.now() > end) throw new Error("timed out waiting for " + what + (s ? ": " + JSON.stringify(s).slice(0, 300) : ""));
    await page.waitForTimeout(100);
  }
}

// The simulated ad network shows full-screen ads (at launch, between levels); a player closes them first.
async function closeAds(page) {
  for (let i = 0; i < 5; i++) {
    const close = await locate(page, "AdCloseButton");
    if (close.error) return;
    log("closing an ad");
    await page.touchscreen.tap(close.x, close.y);
    await page.waitForTimeout(400);
  }
}

async function tap(page, what) {
  if (what !== "AdCloseButton") await closeAds(page);
  const p = await locate(page, what);
  if (p.error) throw new Error(`cannot tap ${what}: ${p.error}`);
  await page.touchscreen.tap(p.x, p.y);
  await page.waitForTimeout(120);
}

async function open(context, url) {
  const page = await context.newPage();
  page.on("console", (m) => { if (m.type() === "error" || m.type() === "warning") log("page: " + m.text()); });
  page.on("pageerror", (e) => log("page error: " + e.message));
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.decantFirstFrame, null, {timeout: 60000});
  return page;
}

// The moves that win a board: breadth-first over the bottles' layers (bottom first), pouring the top run of
// one colour onto an empty bottle or the same colour while there is room.
function solve(bottles) {
  const start = bottles.map((b) => b.bottleColors.slice(0, b.numberOfColorsInBottle));
  const capacity = 4;
  const key = (s) => s.map((b) => b.join(",")).join("|");
  const won = (s) => s.every((b) => b.length === 0 || (b.length === capacity && b.every((c) => c === b[0])));
  const seen = new Set([key(start)]);
  let frontier = [{s: start, moves: []}];
  while (frontier.length) {
    const next = [];
    for (const {s, moves} of frontier) {
      if (won(s)) return moves;
      for (let from = 0; from < s.length; from++) {
        const a = s[from];
        if (!a.length) continue;
        const colour = a[a.length - 1];
        let run = 0;
        while (run < a.length && a[a.length - 1 - run] === colour) run++;
        for (let to = 0; to < s.length; to++) {
          const b = s[to];
          if (to === from || b.length >= capacity || (b.length && b[b.length - 1] !== colour)) continue;
          const amount = Math.min(run, capacity - b.length);
          const t = s.map((x) => x.slice());
          t[to].push(...t[from].splice(t[from].length - amount, amount));
          const k = key(t);
          if (seen.has(k)) continue;
          seen.add(k);
          next.push({s: t, moves: [...moves, [from, to]]});
        }
      }
    }
    frontier = next;
  }
  return null;
}

async function play(page, what) {
  // A board that is still being set up has nothing to pour yet.
  let moves = null;
  for (let i = 0; i < 50 && !(moves && moves.length); i++) {
    if (i) await page.waitForTimeout(200);
    const s = await state(page);
    moves = s.bottles ? solve(s.bottles) : null;
  }
  check(moves && moves.length > 0, `${what}: a winning line of ${moves ? moves.length : 0} pours`);
  for (const [from, to] of moves) {
    await tap(page, "bottle:" + from);
    await tap(page, "bottle:" + to);
    // The pour plays out before the next lift.
    await waitFor(page, "the pour to end", (t) => t.bottles.every((b) => !b.Active), 15);
    await page.waitForTimeout(1200);
  }
}

async function main() {
  const server = await serve();
  const url = `http://127.0.0.1:${server.address().port}/`;
  const executablePath = execFileSync("sh", ["-c", "command -v chromium || command -v chromium-browser"]).toString().trim();
  const args = ["--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
                "--disable-quic", "--autoplay-policy=user-gesture-required"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await chromium.launch({executablePath, headless: true, args});
  let firstFrame = 0;
  try {
    const context = await browser.newContext({viewport: {width: 412, height: 915}, deviceScaleFactor: 2,
                                              hasTouch: true, isMobile: true});
    // ---- First load, consent by a tap
    let page = await open(context, url);
    firstFrame = await page.evaluate(() => Module.decantFirstFrame);
    log(`first frame ${Math.round(firstFrame)} ms after the page was asked for`);
    const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height, innerWidth, innerHeight]);
    check(canvas[0] === canvas[2] * 2 && canvas[1] === canvas[3] * 2,
          `the canvas fills the viewport at the pixel ratio (${canvas[0]}x${canvas[1]})`);
    await waitFor(page, "the consent panel", () => true);
    await shown(page, "Accept");
    await shot(page, "consent");
    await tap(page, "Accept");
    const audio = await page.evaluate(async () => {
      const ctx = Module.SDL2 && Module.SDL2.audioContext;
      for (let i = 0; i < 20 && ctx && ctx.state !== "running"; i++) await new Promise((r) => setTimeout(r, 100));
      return ctx ? ctx.state : "none";
    });
    check(audio === "running", `the audio context runs after the first touch (${audio})`);

    // ---- The tutorial: its first pour corks a bottle; the steps lead into the game
    await waitFor(page, "the tutorial", (s) => s.scene === 1 && s.bottles && s.bottles.length > 0, 60);
    await page.waitForTimeout(1000);
    await shot(page, "tutorial");
    let first = true;
    for (let guard = 0; guard < 10; guard++) {
      const s = await state(page);
      if (s.scene === 2) break;
      if (s.scene !== 1 || !s.bottles || !s.bottles.length) {
        await page.waitForTimeout(300);
        continue;
      }
      const level = s.level;
      await play(page, `tutorial step ${level}`);
      if (first) {
        const after = await waitFor(page, "the cork", (t) => t.scene !== 1 || t.bottles.some((b) => b.Full), 10);
        check(after.scene !== 1 || after.bottle_fulled >= 1, "the tutorial's pour corked its bottle");
        await shot(page, "tutorial-corked");
        first = false;
      }
      // The next step loads by itself; after the last one the tutorial's win panel leads into the game.
      const end = Date.now() + 30000;
      for (;;) {
        const t = await state(page);
        if (t.scene !== 1 || t.level !== level) break;
        if (!(await locate(page, "StartGame")).error) {
          await shot(page, "tutorial-done");
          await tap(page, "StartGame");
          await waitFor(page, "the game scene", (u) => u.scene === 2, 30);
          break;
        }
        if (Date.now() > end) throw new Error("the tutorial did not go on after step " + level);
        await page.waitForTimeout(200);
      }
    }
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
    const next = await waitFor(page, "the next level", (s) => s.scene === 2 && s.level > game.level && s.bottles.length > 0, 30);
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
    await page.evaluate(() => new Promise((resolve) => {
      const wait = () => (Module.decantStorage.writing ? setTimeout(wait, 50) : resolve());
      wait();
    }));
    await page.close();
    page = await open(context, url);
    const back = await waitFor(page, "the game after reopening", (s) => s.scene === 2 && s.bottles && s.bottles.length > 0, 60);
    check(back.level === kept.level && back.coins === kept.coins,
          `reopened on level ${back.level} with ${back.coins} coins (was ${kept.level}, ${kept.coins})`);
    await page.waitForTimeout(800);
    await shot(page, "reopened");

    // ---- The network cut: the service worker's copy starts the game
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, {timeout: 15000}).catch(() => {});
    await new Promise((resolve) => server.close(resolve));
    server.closeAllConnections && server.closeAllConnections();
    await context.setOffline(true);
    await page.close();
    page = await open(context, url);
    const offline = await waitFor(page, "the game offline", (s) => s.scene === 2 && s.bottles && s.bottles.length > 0, 60);
    check(offline.level === kept.level, `the page works with the network cut (level ${offline.level})`);
    await page.waitForTimeout(800);
    await shot(page, "offline");
    void next;
  } finally {
    await browser.close();
    server.close();
  }

  // ---- No WebGL: the software renderer fills the whole canvas too
  const server2 = await serve();
  const plain = await chromium.launch({executablePath, headless: true, args: [...args, "--disable-webgl", "--disable-3d-apis"]});
  try {
    const context = await plain.newContext({viewport: {width: 412, height: 915}, deviceScaleFactor: 2,
                                            hasTouch: true, isMobile: true});
    const lines = [];
    const page = await context.newPage();
    page.on("console", (m) => lines.push(m.text()));
    await page.goto(`http://127.0.0.1:${server2.address().port}/`);
    await page.waitForFunction(() => window.Module && Module.decantFirstFrame, null, {timeout: 60000});
    await shown(page, "Accept");
    await page.waitForTimeout(500);
    const renderer = lines.find((l) => l.includes("front end:")) || "";
    check(/renderer software/.test(renderer), `without WebGL the software renderer draws (${renderer.replace(/^.*renderer /, "")})`);
    const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    check(size[0] === 824 && size[1] === 1830, `the software renderer's canvas fills the viewport (${size[0]}x${size[1]})`);
    await shot(page, "software-renderer");
  } finally {
    await plain.close();
    server2.close();
  }
  log(`passed (first frame ${Math.round(firstFrame)} ms)`);
  fs.writeFileSync(path.join(outDir, "first-frame-ms.txt"), `${Math.round(firstFrame)}\n`);
}

main().catch((e) => {
  console.error("browser test: FAILED: " + (e && e.stack ? e.stack : e));
  process.exit(1);
});
