#!/usr/bin/env python3
"""Puts the page together in SITE_DIR, every file of one build under one id.

The id is a hash of the build's files. It names the game's files (decant.<id>.js, .wasm, .data), so a page
only ever loads the files of its own build, whatever a cache or a half-copied server holds; it is written
into index.html and sw.js, so a new build is a new service worker with its own cache. Files of other builds
are removed from SITE_DIR.

    site.py GAME_DIR PAGE_DIR ICONS_DIR SITE_DIR [--stamp TEXT]

GAME_DIR holds decant.js, decant.wasm and decant.data; PAGE_DIR index.html, sw.js and manifest.webmanifest;
ICONS_DIR the icons. --stamp TEXT goes into the id (the browser test makes a second build from the same game
files with it).
"""
import hashlib
import json
import os
import re
import struct
import sys
import zlib

GAME = ["decant.js", "decant.wasm", "decant.data"]
PAGE = ["index.html", "sw.js", "manifest.webmanifest"]
MARK = "@BUILD@"


def read(path):
    with open(path, "rb") as f:
        return f.read()


def repack_png(data):
    """The same PNG, pixel for pixel, with its image data deflated at zlib's best (the icon drawer's PNG
    writer compresses little, and icons are a good part of what the page downloads)."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return data
    chunks, pos = [], 8
    while pos + 12 <= len(data):
        (n,) = struct.unpack(">I", data[pos:pos + 4])
        chunks.append((data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]))
        pos += 12 + n
    try:
        pixels = zlib.decompress(b"".join(body for kind, body in chunks if kind == b"IDAT"))
    except zlib.error:
        return data
    out, placed = [data[:8]], False
    for kind, body in chunks:
        if kind == b"IDAT":
            if placed:
                continue
            kind, body, placed = b"IDAT", zlib.compress(pixels, 9), True
        out.append(struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body)))
    packed = b"".join(out)
    return packed if len(packed) < len(data) else data


def main():
    args = sys.argv[1:]
    stamp = ""
    if "--stamp" in args:
        at = args.index("--stamp")
        stamp = args[at + 1]
        del args[at:at + 2]
    if len(args) != 4:
        sys.exit(__doc__)
    game_dir, page_dir, icons_dir, site = args
    icons = sorted(n for n in os.listdir(icons_dir) if n.endswith(".png"))
    files = {n: read(os.path.join(game_dir, n)) for n in GAME}
    files.update({n: read(os.path.join(page_dir, n)) for n in PAGE})
    files.update({"icons/" + n: repack_png(read(os.path.join(icons_dir, n))) for n in icons})
    digest = hashlib.sha256(stamp.encode())
    for name in sorted(files):
        digest.update(name.encode() + b"\0" + hashlib.sha256(files[name]).digest())
    build = digest.hexdigest()[:12]

    for n in PAGE[:2]:
        if MARK.encode() not in files[n]:
            sys.exit("%s: no %s to put the build id in" % (n, MARK))
    os.makedirs(os.path.join(site, "icons"), exist_ok=True)
    # Only this build's game files stay.
    versioned = re.compile(r"^decant(\.[0-9a-f]{12})?\.(js|wasm|data)$")
    for n in os.listdir(site):
        if versioned.match(n) and not n.startswith("decant.%s." % build):
            os.remove(os.path.join(site, n))
    names = {n: "decant.%s.%s" % (build, n.split(".")[1]) for n in GAME}
    cached = ["index.html"] + [names[n] for n in GAME] + ["manifest.webmanifest"] + ["icons/" + n for n in icons]

    def write(name, data):
        path = os.path.join(site, name)
        if os.path.exists(path) and read(path) == data:
            return  # an unchanged file keeps its date
        tmp = path + ".tmp"
        with open(tmp, "wb") as f:
            f.write(data)
        os.replace(tmp, path)

    for n in GAME:
        write(names[n], files[n])
    write("index.html", files["index.html"].replace(MARK.encode(), build.encode()))
    write("sw.js", files["sw.js"].replace(b"@FILES@", json.dumps(cached).encode()).replace(MARK.encode(), build.encode()))
    write("manifest.webmanifest", files["manifest.webmanifest"])
    for n in icons:
        write("icons/" + n, files["icons/" + n])
    write("build-id.txt", (build + "\n").encode())
    print("site %s: build %s" % (site, build))


if __name__ == "__main__":
    main()
