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
# The native tests make their files in a temporary folder of their own, which must be empty again at the end.
scratch=$(mktemp -d)
(cd build && TMPDIR="$scratch" ctest --output-on-failure -j "$jobs")
# The whole test binary once in one process: it catches state one test leaves for the next (a hook not put back).
(cd build && TMPDIR="$scratch" ./decant_tests --gtest_brief=1)
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DDECANT_SANITIZE=ON -DDECANT_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"
(cd build-asan && TMPDIR="$scratch" ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j "$jobs")
if [ -n "$(ls -A "$scratch")" ]; then
    echo "the tests left files in the temporary folder:" >&2
    ls -A "$scratch" >&2
    rm -rf "$scratch"
    exit 1
fi
rmdir "$scratch"

# The web build: the driver's answers under node against the native binary's, then a real browser.
bash tools/web.sh
node tools/web/parity.js build/decant build-web/decant.js tests/web/parity
size=$(cat build-web/site-gzip-bytes.txt)
# The goal is 1.5 MB; the check holds the page under 1.6 MB while the last of it is won back.
if [ "$size" -gt 1600000 ]; then
    echo "the web build is $size bytes gzipped, over its 1.6 MB" >&2
    exit 1
fi
node tools/web/browser-test.js build-web/site build-web/browser-test
if [ "${DECANT_LONG:-0}" = 1 ]; then bash tools/fuzz.sh; fi
