#!/usr/bin/env python3
"""Draws the difficulty curve of a level catalogue as an SVG (and a PNG when ImageMagick's convert is there).

usage: tools/plot_difficulty.py [data/levels.json] [docs/difficulty.svg]
"""
import json
import shutil
import subprocess
import sys

src = sys.argv[1] if len(sys.argv) > 1 else "data/levels.json"
out = sys.argv[2] if len(sys.argv) > 2 else "docs/difficulty.svg"
levels = json.load(open(src))["game_levels"]


def hidden(n):
    return n % 4 == 0 and 12 <= n <= 996


rows = []
for i, level in enumerate(levels):
    d = level.get("difficulty", {})
    rows.append((i + 1, level["Numberofbottles_FilledToWin"], d.get("solutionLength", 0)))

W, H = 1400, 900
PAD_L, PAD_R = 70, 30
parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" font-family="sans-serif" font-size="13">',
         f'<rect width="{W}" height="{H}" fill="white"/>']


def panel(top, height, first, last, title):
    sel = [r for r in rows if first <= r[0] <= last]
    x0, x1 = PAD_L, W - PAD_R
    y0, y1 = top + height, top + 30
    max_len = max(r[2] for r in rows) or 1
    sx = lambda n: x0 + (n - first) * (x1 - x0) / max(1, last - first)
    sy_c = lambda c: y0 - c * (y0 - y1) / 15.0
    sy_l = lambda v: y0 - v * (y0 - y1) / max_len
    parts.append(f'<text x="{x0}" y="{top + 18}" font-size="16" font-weight="bold">{title}</text>')
    parts.append(f'<line x1="{x0}" y1="{y0}" x2="{x1}" y2="{y0}" stroke="black"/>')
    parts.append(f'<line x1="{x0}" y1="{y0}" x2="{x0}" y2="{y1}" stroke="black"/>')
    for c in range(0, 16, 2):
        y = sy_c(c)
        parts.append(f'<line x1="{x0 - 4}" y1="{y}" x2="{x1}" y2="{y}" stroke="#eee"/>')
        parts.append(f'<text x="{x0 - 8}" y="{y + 4}" text-anchor="end">{c}</text>')
    step = 10 if last - first <= 200 else 50
    for n in range(first - first % step + step, last + 1, step):
        x = sx(n)
        parts.append(f'<line x1="{x}" y1="{y0}" x2="{x}" y2="{y0 + 4}" stroke="black"/>')
        parts.append(f'<text x="{x}" y="{y0 + 18}" text-anchor="middle">{n}</text>')
    # solution length, scaled to the panel
    pts = " ".join(f"{sx(n):.1f},{sy_l(length):.1f}" for n, _, length in sel)
    parts.append(f'<polyline points="{pts}" fill="none" stroke="#e57373" stroke-width="1.2"/>')
    r = 3 if last - first <= 200 else 1.6
    for n, c, _ in sel:
        colour = "#1e88e5" if not hidden(n) else "#8e24aa"
        parts.append(f'<circle cx="{sx(n):.1f}" cy="{sy_c(c):.1f}" r="{r}" fill="{colour}"/>')


panel(20, 400, 1, 150, "Levels 1-150")
panel(470, 400, 1, len(rows), f"All {len(rows)} levels")
lx = W - 520
parts.append(f'<circle cx="{lx}" cy="32" r="5" fill="#1e88e5"/><text x="{lx + 10}" y="37">colours (left axis)</text>')
parts.append(f'<circle cx="{lx + 150}" cy="32" r="5" fill="#8e24aa"/><text x="{lx + 160}" y="37">hidden level</text>')
parts.append(f'<line x1="{lx + 270}" y1="32" x2="{lx + 295}" y2="32" stroke="#e57373" stroke-width="2"/>'
             f'<text x="{lx + 302}" y="37">solution length (0 to {max(r[2] for r in rows)} moves)</text>')
parts.append("</svg>")
open(out, "w").write("\n".join(parts) + "\n")
if shutil.which("convert") and out.endswith(".svg"):
    subprocess.run(["convert", out, out[:-4] + ".png"], check=True)
