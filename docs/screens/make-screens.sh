#!/bin/sh
# Regenerates the screenshots in this folder from the real game, headless (decant play / decant drive).
# usage: docs/screens/make-screens.sh [path/to/decant]
set -eu
BIN=${1:-build/decant}
OUT=$(cd "$(dirname "$0")" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# Start-up: the first run's consent panel over the loader.
"$BIN" play --headless --scene 0 --frames 40 --data-dir "$WORK/a" --screenshot "$OUT/startup.png"

# Level 1 mid-pour: the first move of the solution, 0.5 s after the second tap.
"$BIN" drive --scene 2 --data-dir "$WORK/b" >/dev/null <<JSON
{"op":"frames","n":30}
{"op":"tap_bottle","index":0}
{"op":"frames","n":20}
{"op":"tap_bottle","index":2}
{"op":"frames","n":28}
{"op":"screenshot","path":"$OUT/mid-pour.png"}
{"op":"quit"}
JSON

# The win screen: level 1 played to the end with the solver's moves.
MOVES=$("$BIN" levels solve --level 1 --json | python3 -c '
import json, sys
for a, b in json.load(sys.stdin)["solution"]:
    print("{\"op\":\"tap_bottle\",\"index\":%d}\n{\"op\":\"advance\",\"seconds\":0.4}\n{\"op\":\"tap_bottle\",\"index\":%d}\n{\"op\":\"advance\",\"seconds\":2.5}" % (a, b))')
{
    echo '{"op":"frames","n":30}'
    echo "$MOVES"
    echo '{"op":"advance","seconds":3}'
    echo "{\"op\":\"screenshot\",\"path\":\"$OUT/win.png\"}"
    echo '{"op":"quit"}'
} | "$BIN" drive --scene 2 --data-dir "$WORK/c" >/dev/null

# The shop, opened from the game scene's button.
"$BIN" drive --scene 2 --data-dir "$WORK/d" >/dev/null <<JSON
{"op":"frames","n":30}
{"op":"click","name":"clickOnShopbtn"}
{"op":"advance","seconds":1}
{"op":"screenshot","path":"$OUT/shop.png"}
{"op":"quit"}
JSON

# The no-win notice, the hint's hand and the daily puzzle's panel.
python3 "$OUT/advice-screens.py" "$BIN" "$OUT" "$WORK"

# The front end writes uncompressed PNGs; squeeze the ones kept in the repository.
python3 - "$OUT"/*.png <<'PY'
import struct, sys, zlib
for path in sys.argv[1:]:
    data = open(path, "rb").read()
    out, i, idat = [data[:8]], 8, b""
    chunks = []
    while i < len(data):
        n = struct.unpack(">I", data[i:i + 4])[0]
        kind, body = data[i + 4:i + 8], data[i + 8:i + 8 + n]
        if kind == b"IDAT":
            idat += body
        else:
            chunks.append((kind, body))
        i += 12 + n
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    packed = zlib.compress(zlib.decompress(idat), 9)
    head = [c for c in chunks if c[0] != b"IEND"]
    blob = data[:8] + b"".join(chunk(k, b) for k, b in head) + chunk(b"IDAT", packed) + chunk(b"IEND", b"")
    open(path, "wb").write(blob)
PY
ls -l "$OUT"/*.png
