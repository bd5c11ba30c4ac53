#!/usr/bin/env bash
# Regenerates the gallery in docs/screens/ from the real game, headless, at three window shapes:
# 450x800 (9:16), 720x1280 (9:16, full design pixels) and 1080x2400 (a 20:9 phone), and held sideways
# (1280x720); one 20:9 picture with a notch and a home indicator (--safe-area).
# usage: tools/screens.sh [path/to/decant] [outdir]
set -euo pipefail
cd "$(dirname "$0")/.."
BIN=${1:-build/decant}
OUT=${2:-docs/screens}
mkdir -p "$OUT"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# A drive run at one shape: $1 name, $2 window, $3 scene, then the commands on standard input (SHOT marks
# where the picture is taken, SHOT2.. for more of one run). DRIVE_FLAGS adds flags to the run.
drive() {
    local name=$1 window=$2 scene=$3 dir="$WORK/$1-$2"
    # shellcheck disable=SC2086
    sed -e "s#SHOT\([0-9]*\)#$OUT/$name\1-$window.png#g" | "$BIN" drive --scene "$scene" --window "$window" \
        --data-dir "$dir" ${DRIVE_FLAGS:-} >"$dir.log" 2>&1 || { echo "failed: $name $window"; cat "$dir.log"; exit 1; }
    grep -q '"ok":false' "$dir.log" && { echo "a command failed: $name $window"; grep '"ok":false' "$dir.log"; exit 1; }
    return 0
}

solution() {  # the solver's moves of level $1 as driver commands
    "$BIN" levels solve --level "$1" --json | python3 -c '
import json, sys
for a, b in json.load(sys.stdin)["solution"]:
    print("{\"op\":\"tap_bottle\",\"index\":%d}\n{\"op\":\"advance\",\"seconds\":0.3}\n{\"op\":\"tap_bottle\",\"index\":%d}\n{\"op\":\"advance\",\"seconds\":2.2}" % (a, b))'
}
SOLVE1=$(solution 1)

for W in 450x800 720x1280 1080x2400 1280x720; do
    "$BIN" play --headless --scene 0 --frames 40 --window "$W" --data-dir "$WORK/start-$W" \
        --screenshot "$OUT/consent-$W.png" >/dev/null 2>&1
    drive tutorial "$W" 1 <<JSON
{"op":"advance","seconds":1.5}
{"op":"screenshot","path":"SHOT"}
{"op":"tap_bottle","index":0}
{"op":"frames","n":10}
{"op":"screenshot","path":"SHOT2"}
{"op":"quit"}
JSON
    # The lifted bottle's glow, then the red one of a refused pour (both bottles of level 1 are full).
    drive feedback "$W" 2 <<JSON
{"op":"advance","seconds":0.5}
{"op":"tap_bottle","index":0}
{"op":"frames","n":10}
{"op":"screenshot","path":"SHOT"}
{"op":"tap_bottle","index":1}
{"op":"frames","n":6}
{"op":"screenshot","path":"SHOT2"}
{"op":"quit"}
JSON
    drive game "$W" 2 <<JSON
{"op":"advance","seconds":0.5}
{"op":"screenshot","path":"SHOT"}
{"op":"tap_bottle","index":0}
{"op":"frames","n":20}
{"op":"tap_bottle","index":2}
{"op":"frames","n":28}
{"op":"screenshot","path":"SHOT2"}
{"op":"quit"}
JSON
    # The celebration over the board (SHOT2, before the panel), then the win screen.
    { echo '{"op":"advance","seconds":0.5}'; echo "$SOLVE1"; echo '{"op":"screenshot","path":"SHOT2"}';
      echo '{"op":"advance","seconds":3}'; echo '{"op":"screenshot","path":"SHOT"}'; echo '{"op":"quit"}'; } |
        drive win "$W" 2
    for panel in clickOnShopbtn:shop clickONcloseSettings:settings openLevelList:levels; do
        drive "${panel#*:}" "$W" 2 <<JSON
{"op":"advance","seconds":0.5}
{"op":"click","name":"${panel%%:*}"}
{"op":"advance","seconds":1}
{"op":"screenshot","path":"SHOT"}
{"op":"quit"}
JSON
    done
    # A locked shop item tapped: the shop says what unlocks it.
    drive shoplocked "$W" 2 <<JSON
{"op":"advance","seconds":0.5}
{"op":"click","name":"clickOnShopbtn"}
{"op":"advance","seconds":1}
{"op":"click","name":"selectItem_tube_2"}
{"op":"advance","seconds":0.3}
{"op":"screenshot","path":"SHOT"}
{"op":"quit"}
JSON
    # Three rows of bottles (level 78, fourteen and the extra slot), the board fitted between the bars.
    drive board3 "$W" 2 <<JSON
{"op":"set_pref","key":"current_Level_Index","int":78}
{"op":"set_pref","key":"StartSpin","int":1}
{"op":"load_scene","index":2}
{"op":"advance","seconds":1}
{"op":"screenshot","path":"SHOT"}
{"op":"quit"}
JSON
    # The prize wheel opens by itself at a launch from level 12; its spin, then the prize card.
    drive wheel "$W" 2 <<JSON
{"op":"set_pref","key":"current_Level_Index","int":78}
{"op":"load_scene","index":2}
{"op":"advance","seconds":1}
{"op":"screenshot","path":"SHOT"}
{"op":"click","name":"SpinBtn"}
{"op":"advance","seconds":6}
{"op":"screenshot","path":"SHOT2"}
{"op":"quit"}
JSON
    # Level 3's prompt: the new background, its preview and the choice.
    drive prompt3 "$W" 2 <<JSON
{"op":"set_pref","key":"current_Level_Index","int":3}
{"op":"load_scene","index":2}
{"op":"advance","seconds":1.5}
{"op":"screenshot","path":"SHOT"}
{"op":"quit"}
JSON
    # The stalemate panel (a board that one pour leaves without a move).
    DRIVE_FLAGS="--levels tests/fixtures/drift/stalemate_levels.json" drive stalemate "$W" 2 <<JSON
{"op":"advance","seconds":0.5}
{"op":"tap_bottle","index":0}
{"op":"advance","seconds":0.3}
{"op":"tap_bottle","index":4}
{"op":"advance","seconds":3}
{"op":"screenshot","path":"SHOT"}
{"op":"quit"}
JSON
done
# A notch at the top and a home indicator at the foot: the bars move clear, the board fits between.
DRIVE_FLAGS="--safe-area 110,0,70,0" drive safearea 1080x2400 2 <<JSON
{"op":"advance","seconds":0.5}
{"op":"screenshot","path":"SHOT"}
{"op":"quit"}
JSON
# Colour symbols on: a hidden level (level 12), then its first pour half way.
FIRST12=$("$BIN" levels solve --level 12 --json | python3 -c 'import json,sys; a,b=json.load(sys.stdin)["solution"][0]; print(a,b)')
for W in 450x800 1080x2400; do
    drive symbols "$W" 2 <<JSON
{"op":"set_pref","key":"Symbols_set","int":1}
{"op":"set_pref","key":"current_Level_Index","int":12}
{"op":"load_scene","index":2}
{"op":"advance","seconds":0.5}
{"op":"screenshot","path":"SHOT3"}
{"op":"click","name":"CancleBtn"}
{"op":"advance","seconds":0.5}
{"op":"screenshot","path":"SHOT"}
{"op":"tap_bottle","index":${FIRST12% *}}
{"op":"frames","n":20}
{"op":"tap_bottle","index":${FIRST12#* }}
{"op":"frames","n":30}
{"op":"screenshot","path":"SHOT2"}
{"op":"quit"}
JSON
done

# The no-win notice, the hint's hand and the daily puzzle's panel.
python3 tools/advice_screens.py "$BIN" "$OUT" "$WORK"

# stb's deflate is quick but loose: the pictures kept in the repository get zlib's best on the same rows
# (about 40 % smaller).
python3 - "$OUT"/*.png <<'PY'
import struct, sys, zlib
for path in sys.argv[1:]:
    data = open(path, "rb").read()
    i, idat, chunks = 8, b"", []
    while i < len(data):
        n = struct.unpack(">I", data[i:i + 4])[0]
        kind, body = data[i + 4:i + 8], data[i + 8:i + 8 + n]
        if kind == b"IDAT":
            idat += body
        elif kind != b"IEND":
            chunks.append((kind, body))
        i += 12 + n
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    blob = data[:8] + b"".join(chunk(k, b) for k, b in chunks)
    blob += chunk(b"IDAT", zlib.compress(zlib.decompress(idat), 9)) + chunk(b"IEND", b"")
    open(path, "wb").write(blob)
PY
ls "$OUT"/*.png | wc -l
