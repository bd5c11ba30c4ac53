#!/usr/bin/env bash
# The exact solver beside the yardstick, in one run: whole-process `decant levels verify` against the
# yardstick's solver on the same 200 deals (C = 6, 9, 12, 14, two empty bottles) and on the shipped
# catalogue, then the in-process figures (bench/exact_solver_bench.cpp) on the same deals.
#
#   bench/solver_yardstick.sh [BUILD_DIR] [ROUNDS]     # BUILD_DIR defaults to build-release
#
# BEFORE=OTHER_BUILD_DIR adds an earlier build (e.g. of main) to the same interleaved runs, for a before/after
# table.
#
# The yardstick lives outside the project (YARDSTICK, default /work/shared/bench/solver); without it only our
# own figures are shown. Deals come from its generator with a fixed seed (SEED, default 7).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build-release}"
rounds="${2:-7}"
yardstick="${YARDSTICK:-/work/shared/bench/solver}"
seed="${SEED:-7}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

decant="$build/decant"
[ -x "$decant" ] || { echo "no $decant: build it first (cmake --build $build --target decant decant_bench)"; exit 2; }

have_ref=0
if [ -f "$yardstick/refsolve.cpp" ] && [ -f "$yardstick/gen_puzzles.py" ]; then
    g++ -std=c++20 -O2 -march=native -o "$work/refsolve" "$yardstick/refsolve.cpp"
    python3 "$yardstick/gen_puzzles.py" --seed "$seed" --outdir "$work" >/dev/null
    cat "$work"/puzzles_C6.txt "$work"/puzzles_C9.txt "$work"/puzzles_C12.txt "$work"/puzzles_C14.txt >"$work/deals.txt"
    have_ref=1
else
    echo "the yardstick is not at $yardstick: our figures only, on no deal set"
fi

# The shipped catalogue as deal lines, for the yardstick.
python3 - "$here/data/levels.json" >"$work/catalogue.txt" <<'PY'
import json, sys
for n, level in enumerate(json.load(open(sys.argv[1]))['game_levels'], 1):
    codes, bottles = {}, []
    for b in level['numberOfBottlesOnlevel']:
        s = ''
        for c in b['bottleColors'][:b['numberOfColorsInBottle']]:
            s += codes.setdefault(c, chr(ord('A') + len(codes)))
        bottles.append(s)
    print(f'L{n} ' + ','.join(bottles))
PY

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
wall() {  # milliseconds of one run of "$@", stdin from $IN
    local t0 t1
    t0=$(date +%s%N)
    "$@" <"${IN:-/dev/null}" >/dev/null 2>&1 || true
    t1=$(date +%s%N)
    echo $(((t1 - t0) / 1000))
}

before="${BEFORE:-}"
[ -z "$before" ] || [ -x "$before/decant" ] || { echo "no $before/decant"; exit 2; }

declare -A times
run_set() {  # name, catalogue json, deal lines, verify's flags for it (deals: --open, no level hidden)
    local name="$1" json="$2" lines="$3" open="${4:-}" i
    for i in $(seq "$rounds"); do
        times["$name decant"]+="$(IN=/dev/null wall "$decant" levels verify $open --catalogue "$json") "
        if [ -n "$before" ]; then
            times["$name before"]+="$(IN=/dev/null wall "$before/decant" levels verify --catalogue "$json") "
        fi
        if [ "$have_ref" = 1 ]; then times["$name ref"]+="$(IN="$lines" wall "$work/refsolve" --mode dfs) "; fi
    done
    local d r b
    d=$(echo ${times["$name decant"]} | tr ' ' '\n' | median)
    if [ -n "$before" ]; then
        b=$(echo ${times["$name before"]} | tr ' ' '\n' | median)
        printf '%-22s before: %7.1f ms   ' "$name" "$(echo "$b / 1000" | bc -l)"
    fi
    printf '%-22s decant levels verify: %7.1f ms' "$name" "$(echo "$d / 1000" | bc -l)"
    if [ "$have_ref" = 1 ]; then
        r=$(echo ${times["$name ref"]} | tr ' ' '\n' | median)
        printf '   yardstick: %7.1f ms   ratio %.2f' "$(echo "$r / 1000" | bc -l)" "$(echo "$d / $r" | bc -l)"
    fi
    echo "   (median of $rounds, interleaved)"
}

if [ "$have_ref" = 1 ]; then
    python3 "$here/bench/deals_to_catalogue.py" "$work/deals.txt" >"$work/deals.json"
    run_set "200 deals" "$work/deals.json" "$work/deals.txt" --open
    "$work/refsolve" --mode dfs <"$work/deals.txt" |
        awk '{split($4,a,"=");split($5,b,"=");split($6,c,"=");s+=a[2];t+=b[2];m+=c[2]; if (a[2]>big) {big=a[2]; bb=c[2]}}
             END {printf "yardstick in-process on the deals: %d states, %.1f ms, %.2f M states/s, %.0f B/state (set), %.0f B/state (largest)\n", s, t, s/t/1000, m/s, bb/big}'
    "$work/refsolve" --mode dfs <"$work/catalogue.txt" |
        awk '{split($4,a,"=");split($5,b,"=");s+=a[2];t+=b[2]} END {printf "yardstick in-process on the catalogue: %d states, %.1f ms\n", s, t}'
    grep '^L339 ' "$work/catalogue.txt" | "$work/refsolve" --mode dfs | cut -d' ' -f1-6
fi
run_set "shipped catalogue" "$here/data/levels.json" "$work/catalogue.txt"

for dir in $before "$build"; do
    [ -x "$dir/decant_bench" ] || continue
    echo "in process, $dir:"
    DECANT_DEALS="$work/deals.txt" "$dir/decant_bench" \
        --benchmark_filter='BM_ExactSolverDeals|BM_SolveHardestLevel|BM_VerifyCatalogue' \
        --benchmark_repetitions=3 --benchmark_report_aggregates_only=true 2>/dev/null | grep -E 'median|Benchmark'
    # The hardest level under the catalogue's order, whatever the order in use finds hardest.
    "$dir/decant" levels solve --level 339 --catalogue "$here/data/levels.json" | grep -E 'states|ms'
done
