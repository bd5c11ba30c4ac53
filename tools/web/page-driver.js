// What the browser test and the benchmark share: the page served as a plain static server does it, and the
// game's page driven the way a player does (ask the running game where things are and what its board holds,
// tap by touch, play a board to its win).
"use strict";

const fs = require("fs");
const http = require("http");
const path = require("path");
const {execFileSync} = require("child_process");

// Lines start with the script's name: "browser-test: ...", "bench: ...".
const log = (text) => console.log(path.basename(require.main.filename, ".js") + ": " + text);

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

// Plays the tutorial's steps by touches until the game scene. Hooks: started() once the first step is up,
// afterStep(index) after each step's winning pours, done() when the tutorial's win panel offers the game.
async function playTutorial(page, hooks = {}) {
  await waitFor(page, "the tutorial", (s) => s.scene === 1 && s.bottles && s.bottles.length > 0, 60);
  await page.waitForTimeout(1000);
  if (hooks.started) await hooks.started();
  for (let guard = 0, index = 0; guard < 10; guard++) {
    const s = await state(page);
    if (s.scene === 2) break;
    if (s.scene !== 1 || !s.bottles || !s.bottles.length) {
      await page.waitForTimeout(300);
      continue;
    }
    const level = s.level;
    await play(page, `tutorial step ${level}`);
    if (hooks.afterStep) await hooks.afterStep(index++);
    // The next step loads by itself; after the last one the tutorial's win panel leads into the game.
    const end = Date.now() + 60000;
    for (;;) {
      await closeAds(page);
      const t = await state(page);
      if (t.scene !== 1 || t.level !== level) break;
      if (!(await locate(page, "StartGame")).error) {
        if (hooks.done) await hooks.done();
        await tap(page, "StartGame");
        await waitFor(page, "the game scene", (u) => u.scene === 2, 30);
        break;
      }
      if (Date.now() > end) throw new Error("the tutorial did not go on after step " + level);
      await page.waitForTimeout(200);
    }
  }
}

const TYPES = {".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
               ".data": "application/octet-stream", ".png": "image/png", ".webmanifest": "application/manifest+json"};

// A static server as most are: Last-Modified from the file's date, "not modified" to a matching
// If-Modified-Since, and no Cache-Control, so the browser may answer from its HTTP cache by heuristic.
// `served.root` may be changed while it runs (a new build swapped in).
function serve(root) {
  const served = {root, requests: []};
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://localhost");
    const rel = decodeURIComponent(url.pathname).replace(/^\/+/, "") || "index.html";
    const file = path.resolve(served.root, rel);
    served.requests.push(rel);
    if (!file.startsWith(path.resolve(served.root) + path.sep) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      res.end();
      return;
    }
    const modified = new Date(Math.floor(fs.statSync(file).mtimeMs / 1000) * 1000);
    const since = Date.parse(req.headers["if-modified-since"] || "");
    if (!Number.isNaN(since) && modified.getTime() <= since) {
      res.writeHead(304, {"Last-Modified": modified.toUTCString()});
      res.end();
      return;
    }
    res.writeHead(200, {"Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
                        "Last-Modified": modified.toUTCString()});
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => { server.served = served; resolve(server); }));
}

// The machine's Chromium and the switches every run uses (no background traffic; sound only after a gesture).
function browserCommand() {
  const executablePath = execFileSync("sh", ["-c", "command -v chromium || command -v chromium-browser"]).toString().trim();
  const args = ["--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
                "--disable-quic", "--autoplay-policy=user-gesture-required"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return {executablePath, args};
}

module.exports = {browserCommand, serve, playTutorial, log, check, state, locate, shown, waitFor, closeAds, tap, solve, play};
