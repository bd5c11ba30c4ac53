#!/usr/bin/env python3
"""Draws the difficulty curve of a level catalogue as an SVG (and a PNG when ImageMagick's convert is there).

usage: tools/plot_difficulty.py [CATALOGUE] [OUT.svg] [--from N] [--to N] [--shipped FILE]

CATALOGUE defaults to data/levels.json and OUT.svg to docs/difficulty.svg. The upper panel shows the first 150
levels of the range, the lower one all of it: colours (dots, hidden levels in purple), the stored solution's
length and the states the solver explored for it (both from the catalogue's `difficulty`, found in the
catalogue order). Levels that differ from the shipped file (--shipped, default data/levels.json: another
set-up, solution or difficulty, or a level it does not have) get a red ring; their count is in the title.
"""
import argparse
import math
import os
import shutil
import subprocess
import sys

import json

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
parser.add_argument("catalogue", nargs="?", default=os.path.join(ROOT, "data", "levels.json"))
parser.add_argument("out", nargs="?", default=os.path.join(ROOT, "docs", "difficulty.svg"))
parser.add_argument("--from", dest="first", type=int, default=1, help="first level drawn (default 1)")
parser.add_argument("--to", dest="last", type=int, default=0, help="last level drawn (default the last)")
parser.add_argument("--shipped", default=os.path.join(ROOT, "data", "levels.json"),
                    help="the file differences are marked against")
args = parser.parse_args()


def load(path):
    try:
        with open(path) as f:
            return json.load(f)["game_levels"]
    except (OSError, ValueError, KeyError, TypeError) as e:
        sys.exit(f"plot_difficulty: {path}: not a level catalogue ({e})")


levels = load(args.catalogue)
same_file = os.path.realpath(args.catalogue) == os.path.realpath(args.shipped)
shipped = levels if same_file else load(args.shipped)
first = args.first
last = args.last or len(levels)
if not 1 <= first <= last <= len(levels):
    sys.exit(f"plot_difficulty: --from {first} --to {last}: expected 1 <= from <= to <= {len(levels)}")


def hidden(n):
    return n % 4 == 0 and 12 <= n <= 996


def setup(level):
    return [b["bottleColors"][: b["numberOfColorsInBottle"]] for b in level["numberOfBottlesOnlevel"]], \
        level["Numberofbottles_FilledToWin"]


def differs(i):
    if i >= len(shipped):
        return True
    a, b = levels[i], shipped[i]
    return setup(a) != setup(b) or a.get("solution") != b.get("solution") or \
        a.get("difficulty") != b.get("difficulty")


rows = []  # (level, colours, solution length, states, differs)
for i in range(first - 1, last):
    level = levels[i]
    d = level.get("difficulty", {})
    rows.append((i + 1, level["Numberofbottles_FilledToWin"], d.get("solutionLength", 0), d.get("statesExplored", 0),
                 differs(i)))
changed = sum(1 for r in rows if r[4])

W, H = 1400, 900
PAD_L, PAD_R = 70, 30
parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" font-family="sans-serif" font-size="13">',
         f'<rect width="{W}" height="{H}" fill="white"/>']
max_len = max(r[2] for r in rows) or 1
max_states = max(r[3] for r in rows) or 1


def panel(top, height, lo, hi, title):
    sel = [r for r in rows if lo <= r[0] <= hi]
    x0, x1 = PAD_L, W - PAD_R
    y0, y1 = top + height, top + 30
    sx = lambda n: x0 + (n - lo) * (x1 - x0) / max(1, hi - lo)
    sy_c = lambda c: y0 - c * (y0 - y1) / 15.0
    sy_l = lambda v: y0 - v * (y0 - y1) / max_len
    # states on a log scale: they span four orders of magnitude
    sy_s = lambda v: y0 - math.log10(1 + v) * (y0 - y1) / math.log10(1 + max_states)
    parts.append(f'<text x="{x0}" y="{top + 18}" font-size="16" font-weight="bold">{title}</text>')
    parts.append(f'<line x1="{x0}" y1="{y0}" x2="{x1}" y2="{y0}" stroke="black"/>')
    parts.append(f'<line x1="{x0}" y1="{y0}" x2="{x0}" y2="{y1}" stroke="black"/>')
    for c in range(0, 16, 2):
        y = sy_c(c)
        parts.append(f'<line x1="{x0 - 4}" y1="{y}" x2="{x1}" y2="{y}" stroke="#eee"/>')
        parts.append(f'<text x="{x0 - 8}" y="{y + 4}" text-anchor="end">{c}</text>')
    step = 10 if hi - lo <= 200 else 50
    for n in range(lo - lo % step + step, hi + 1, step):
        x = sx(n)
        parts.append(f'<line x1="{x}" y1="{y0}" x2="{x}" y2="{y0 + 4}" stroke="black"/>')
        parts.append(f'<text x="{x}" y="{y0 + 18}" text-anchor="middle">{n}</text>')
    pts = " ".join(f"{sx(n):.1f},{sy_s(states):.1f}" for n, _, _, states, _ in sel)
    parts.append(f'<polyline points="{pts}" fill="none" stroke="#43a047" stroke-width="1"/>')
    pts = " ".join(f"{sx(n):.1f},{sy_l(length):.1f}" for n, _, length, _, _ in sel)
    parts.append(f'<polyline points="{pts}" fill="none" stroke="#e57373" stroke-width="1.2"/>')
    r = 3 if hi - lo <= 200 else 1.6
    for n, c, _, _, diff in sel:
        colour = "#1e88e5" if not hidden(n) else "#8e24aa"
        parts.append(f'<circle cx="{sx(n):.1f}" cy="{sy_c(c):.1f}" r="{r}" fill="{colour}"/>')
        if diff:
            parts.append(f'<circle class="differs" cx="{sx(n):.1f}" cy="{sy_c(c):.1f}" r="{r + 3}" fill="none" '
                         f'stroke="#d50000" stroke-width="1.5"/>')


note = "" if same_file else f", {changed} differ from {os.path.basename(args.shipped)}"
panel(20, 400, first, min(last, first + 149), f"Levels {first}-{min(last, first + 149)}{note}")
panel(470, 400, first, last, f"Levels {first}-{last} of {len(levels)}")
lx = W - 700
parts.append(f'<circle cx="{lx}" cy="32" r="5" fill="#1e88e5"/><text x="{lx + 10}" y="37">colours (left axis)</text>')
parts.append(f'<circle cx="{lx + 140}" cy="32" r="5" fill="#8e24aa"/><text x="{lx + 150}" y="37">hidden</text>')
parts.append(f'<line x1="{lx + 210}" y1="32" x2="{lx + 235}" y2="32" stroke="#e57373" stroke-width="2"/>'
             f'<text x="{lx + 240}" y="37">solution (0 to {max_len} moves)</text>')
parts.append(f'<line x1="{lx + 410}" y1="32" x2="{lx + 435}" y2="32" stroke="#43a047" stroke-width="2"/>'
             f'<text x="{lx + 440}" y="37">states (log, to {max_states})</text>')
parts.append("</svg>")
with open(args.out, "w") as f:
    f.write("\n".join(parts) + "\n")
print(f"{args.out}: levels {first}-{last}, {changed} differ from {args.shipped}")
if shutil.which("convert") and args.out.endswith(".svg"):
    # The SVG is the result; a converter that cannot draw it only costs the PNG.
    if subprocess.run(["convert", args.out, args.out[:-4] + ".png"]).returncode != 0:
        print(f"plot_difficulty: convert could not make {args.out[:-4]}.png; the SVG is written", file=sys.stderr)
