#!/usr/bin/env node
// Parity of the web build with the native one: the same driver scripts go to the native binary and to the
// web build under node, each on a fresh data folder; every answer and every file left in the data folders
// must be the same, byte for byte.
//   node tools/web/parity.js NATIVE_BINARY WEB_BINARY_JS SCRIPTS_DIR
// Scripts are NAME.sSCENE.jsonl, or NAME.sSCENE.PART.jsonl for runs one after another on one folder (a save
// and a restart). NAME.seed/, when there, is copied into both data folders first.
"use strict";
const {spawnSync} = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");

const [nativeBin, webJs, scriptsDir] = process.argv.slice(2);
if (!scriptsDir) {
  console.error("usage: parity.js NATIVE_BINARY WEB_BINARY_JS SCRIPTS_DIR");
  process.exit(2);
}

function filesOf(dir, prefix = "") {
  const out = {};
  if (!fs.existsSync(dir)) return out;
  for (const name of fs.readdirSync(dir).sort()) {
    const full = path.join(dir, name);
    if (fs.statSync(full).isDirectory()) Object.assign(out, filesOf(full, prefix + name + "/"));
    else out[prefix + name] = fs.readFileSync(full);
  }
  return out;
}

function run(command, args, input) {
  const r = spawnSync(command, args, {input, maxBuffer: 64 << 20, timeout: 120000});
  if (r.error) throw r.error;
  return {code: r.status, out: r.stdout.toString()};
}

const groups = new Map();
for (const file of fs.readdirSync(scriptsDir).sort()) {
  const m = /^(.+)\.s(\d)(?:\.(\d+))?\.jsonl$/.exec(file);
  if (!m) continue;
  const key = m[1];
  if (!groups.has(key)) groups.set(key, {scene: m[2], parts: []});
  groups.get(key).parts.push(path.join(scriptsDir, file));
}
if (groups.size === 0) {
  console.error("parity: no scripts in " + scriptsDir);
  process.exit(2);
}

let failures = 0, answers = 0;
const work = fs.mkdtempSync(path.join(os.tmpdir(), "decant-parity-"));
for (const [name, group] of groups) {
  const dirs = {native: path.join(work, name, "native"), web: path.join(work, name, "web")};
  // NAME.seed/ holds files the data folder starts with (a torn save, say).
  const seed = path.join(scriptsDir, name + ".seed");
  if (fs.existsSync(seed)) for (const d of Object.values(dirs)) fs.cpSync(seed, d, {recursive: true});
  group.parts.forEach((part, i) => {
    const input = fs.readFileSync(part);
    const flags = ["drive", "--scene", group.scene, "--seed", "7"];
    const native = run(nativeBin, [...flags, "--data-dir", dirs.native], input);
    const web = run(process.execPath, ["--no-experimental-fetch", webJs, ...flags, "--data-dir", dirs.web], input);
    const a = native.out.split("\n"), b = web.out.split("\n");
    answers += a.length - 1;
    if (native.code !== web.code) {
      console.error(`parity: ${name} part ${i + 1}: exit ${native.code} natively, ${web.code} on the web build`);
      failures++;
    }
    for (let l = 0; l < Math.max(a.length, b.length); l++) {
      if (a[l] !== b[l]) {
        console.error(`parity: ${name} part ${i + 1}, answer ${l + 1} differs:\n  native: ${(a[l] || "").slice(0, 400)}\n  web:    ${(b[l] || "").slice(0, 400)}`);
        failures++;
        break;
      }
    }
  });
  const fa = filesOf(dirs.native), fb = filesOf(dirs.web);
  for (const file of new Set([...Object.keys(fa), ...Object.keys(fb)])) {
    if (file === ".lock") continue;  // the folder lock holds the process id
    // The kept generation is whatever file a later write replaced; natively the writer thread may merge
    // writes, so whether there is one, and which, depends on timing.
    if (file.endsWith(".previous")) continue;
    if (!fa[file] || !fb[file] || !fa[file].equals(fb[file])) {
      console.error(`parity: ${name}: the data folder's ${file} differs`);
      failures++;
    }
  }
  console.log(`parity: ${name}: ${group.parts.length} run(s), files ${Object.keys(fa).join(" ")}`);
}
if (!process.env.KEEP) fs.rmSync(work, {recursive: true, force: true});
if (failures) {
  console.error(`parity: ${failures} difference(s)`);
  process.exit(1);
}
console.log(`parity: ${groups.size} scripts, ${answers} answers and the data folders the same natively and on the web build`);
