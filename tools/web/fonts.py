#!/usr/bin/env python3
"""Cuts the page's fonts down to the characters it can meet, at build time.

Kept: Basic Latin and Latin-1 (texts known only at run time: push messages, remote values) and every character
of the game's own texts (the string literals under src/ and the strings of data/*.json). A character the game's
texts use that the cut font lacks fails the build, so a new symbol is never drawn as a missing glyph.

    fonts.py SOURCE_ROOT OUT_DIR FONT.ttf...
"""
import json
import os
import re
import subprocess
import sys

from fontTools.ttLib import TTFont

ALWAYS = set(range(0x20, 0x7F)) | set(range(0xA0, 0x100))
# A C++ string literal, escapes kept whole; raw strings are not used for texts.
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


def literal_characters(text):
    chars = set()
    for m in LITERAL.finditer(text):
        body = re.sub(r"\\(x[0-9A-Fa-f]+|.)", "", m.group(1))  # escapes are control bytes or quotes
        chars.update(ord(c) for c in body)
    return chars


def json_characters(value):
    chars = set()
    if isinstance(value, str):
        chars.update(ord(c) for c in value)
    elif isinstance(value, list):
        for v in value:
            chars |= json_characters(v)
    elif isinstance(value, dict):
        for k, v in value.items():
            chars |= json_characters(k) | json_characters(v)
    return chars


def game_characters(root):
    chars = set()
    for folder, _, files in os.walk(os.path.join(root, "src")):
        for name in files:
            if name.endswith((".cpp", ".h")):
                with open(os.path.join(folder, name), encoding="utf-8") as f:
                    chars |= literal_characters(f.read())
    data = os.path.join(root, "data")
    for name in sorted(os.listdir(data)):
        if name.endswith(".json"):
            with open(os.path.join(data, name), encoding="utf-8") as f:
                chars |= json_characters(json.load(f))
    return {c for c in chars if c >= 0x20 and not 0x7F <= c < 0xA0}


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    root, out_dir, fonts = sys.argv[1], sys.argv[2], sys.argv[3:]
    needed = game_characters(root)
    keep = sorted(needed | ALWAYS)
    os.makedirs(out_dir, exist_ok=True)
    for font in fonts:
        out = os.path.join(out_dir, os.path.basename(font))
        subprocess.run(["pyftsubset", font, "--output-file=" + out, "--unicodes=" + ",".join("%04X" % c for c in keep),
                        "--layout-features=*", "--name-IDs=*", "--notdef-outline"], check=True)
        cmap = TTFont(out).getBestCmap()
        missing = sorted(c for c in needed if c not in cmap)
        if missing:
            os.remove(out)
            sys.exit("%s: the game's texts use characters this font lacks: %s"
                     % (font, " ".join("U+%04X" % c for c in missing)))
        print("%s: %d characters, %d bytes" % (out, len(cmap), os.path.getsize(out)))


if __name__ == "__main__":
    main()
