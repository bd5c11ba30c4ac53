#!/usr/bin/env bash
# Builds Decant and runs every test twice: plainly, then under AddressSanitizer with UndefinedBehaviorSanitizer.
# --long adds the long runs (crash recovery, soak, fuzzing).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--long" ]; then export DECANT_LONG=1; fi
DECANT_TEST_EXTRAS=1 bash tools/install-deps.sh
jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs")
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DDECANT_SANITIZE=ON -DDECANT_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j "$jobs")

# The web build: the driver's answers under node against the native binary's, then a real browser.
bash tools/web.sh
node tools/web/parity.js build/decant build-web/decant.js tests/web/parity
size=$(cat build-web/site-gzip-bytes.txt)
if [ "$size" -gt 1500000 ]; then
    echo "the web build is $size bytes gzipped, over its 1.5 MB" >&2
    exit 1
fi
node tools/web/browser-test.js build-web/site build-web/browser-test
if [ "${DECANT_LONG:-0}" = 1 ]; then bash tools/fuzz.sh; fi
