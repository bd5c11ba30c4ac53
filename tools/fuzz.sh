#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/, clang with libFuzzer and the sanitizers) and runs each about
# FUZZ_SECONDS on its seed corpus: 30 by default one after another, and in the long mode (DECANT_LONG=1)
# 300 with every target side by side. Fails when any target finds a crash; the input that crashed is kept as
# build-fuzz/findings/<target>/crash-*.
set -euo pipefail
cd "$(dirname "$0")/.."
pkgs=(clang lld libclang-rt-14-dev)
missing=()
for p in "${pkgs[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
build=${FUZZ_BUILD_DIR:-build-fuzz}
if [ "${DECANT_LONG:-0}" = 1 ]; then
    seconds=${FUZZ_SECONDS:-300}
    parallel=1
else
    seconds=${FUZZ_SECONDS:-30}
    parallel=${FUZZ_PARALLEL:-0}
fi
CXX=clang++ cmake -S fuzz -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld >/dev/null
cmake --build "$build" -j "$(nproc)"
# Runs one target; answers non-zero when it found a crash.
run_target() {
    local target=$1
    local work="$build/corpus/$target"
    local findings="$build/findings/$target"
    mkdir -p "$work" "$findings"
    local dict=()
    [ -f "fuzz/dict/$target.dict" ] && dict=(-dict="fuzz/dict/$target.dict")
    # New inputs go to the work corpus; the seed corpus in the tree is only read.
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        "$build/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=32768 \
        -artifact_prefix="$findings/" -print_final_stats=1 "${dict[@]}" "$work" "fuzz/corpus/$target" 2>"$build/$target.log"
}
report() {
    local target=$1 status=$2
    if [ "$status" -ne 0 ]; then
        tail -40 "$build/$target.log"
        failed+=("$target")
    else
        echo "== $target: ${seconds} s"
        grep -E "^stat::number_of_executed_units|^Done" "$build/$target.log" || true
    fi
}
failed=()
targets=()
for source in fuzz/fuzz_*.cpp; do targets+=("$(basename "$source" .cpp)"); done
if [ "$parallel" = 1 ]; then
    echo "== ${#targets[@]} targets side by side, ${seconds} s each"
    declare -A pids
    for target in "${targets[@]}"; do
        run_target "$target" &
        pids[$target]=$!
    done
    for target in "${targets[@]}"; do
        status=0
        wait "${pids[$target]}" || status=$?
        report "$target" "$status"
    done
else
    for target in "${targets[@]}"; do
        status=0
        run_target "$target" || status=$?
        report "$target" "$status"
    done
fi
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzzing found crashes in: ${failed[*]}"
    exit 1
fi
echo "fuzzing: no crash"
