#!/usr/bin/env bash
# Builds Decant for the browser (WebAssembly) into build-web/: the page in build-web/site/, the command-line
# binary for node in build-web/decant.js. Installs what is missing (Debian packages; the browser test's npm
# package into tools/web/), prepares a writable copy of the toolchain's cache and the SDL2 + SDL2_ttf ports
# from Debian's source packages in ~/.cache/decant-web (or $DECANT_WEB_CACHE), never in the system's folders.
# A second run only rebuilds what changed.
#   tools/web.sh                  build
#   tools/web.sh --serve [PORT]   build, then serve the page on http://127.0.0.1:PORT (default 8080)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
serve=0 port=8080
if [ "${1:-}" = "--serve" ]; then
    serve=1
    port=${2:-8080}
fi

# ---- Debian packages
bash tools/install-deps.sh
pkgs=(emscripten node-acorn dpkg-dev chromium python3 gzip fonttools)
missing=()
for p in "${pkgs[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

# ---- The browser test's package (exact versions from the lock file)
if [ ! -f tools/web/node_modules/playwright-core/package.json ]; then
    (cd tools/web && npm ci --no-audit --no-fund --silent)
fi

# ---- Toolchain cache: a writable copy of Debian's frozen one
cache=${DECANT_WEB_CACHE:-$HOME/.cache/decant-web}
emroot=/usr/share/emscripten
version=$(cat "$emroot/emscripten-version.txt" | tr -d '"')
export EM_CACHE="$cache/em-$version"
export EM_FROZEN_CACHE=""
export NODE_PATH=/usr/share/nodejs  # node-acorn lives there; the optimised link needs it
mkdir -p "$cache"
if [ ! -f "$EM_CACHE/.copied" ]; then
    echo "copying the toolchain cache to $EM_CACHE"
    rm -rf "$EM_CACHE"
    cp -a "$emroot/cache" "$EM_CACHE"
    rm -f "$EM_CACHE/cache.lock"
    touch "$EM_CACHE/.copied"
fi

# ---- SDL2, SDL2_ttf, freetype and harfbuzz from Debian's source packages, placed where the ports look
if [ ! -f "$EM_CACHE/.ports-built" ]; then
    python3 tools/web/ports.py "$cache" "$EM_CACHE" "$emroot"
    embuilder build sdl2 sdl2_ttf
    touch "$EM_CACHE/.ports-built"
fi

# ---- The build
if [ ! -f build-web/CMakeCache.txt ]; then
    emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build build-web -j "${DECANT_WEB_JOBS:-$(nproc)}"
# What a phone downloads: every file of the page, each gzipped.
total=0
while IFS= read -r -d '' f; do
    total=$((total + $(gzip -9c "$f" | wc -c)))
done < <(find build-web/site -type f -print0)
echo "$total" > build-web/site-gzip-bytes.txt
echo "web build: $root/build-web/site, $total bytes gzipped in all"

if [ "$serve" = 1 ]; then
    echo "serving on http://127.0.0.1:$port/ (Ctrl-C stops)"
    exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/site
fi
