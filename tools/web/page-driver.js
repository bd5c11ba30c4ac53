// Drives the game's page the way a player does, for the browser test and the benchmark: asks the running game
// where things are and what its board holds, taps by touch, and plays a board to its win.
"use strict";

const path = require("path");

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

module.exports = {log, check, state, locate, shown, waitFor, closeAds, tap, solve, play};
