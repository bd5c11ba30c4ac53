#!/usr/bin/env bash
# Builds Decant and plays it in a window. Extra arguments go to `decant play`.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target decant
exec ./build/decant play "$@"
