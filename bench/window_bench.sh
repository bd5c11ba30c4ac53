#!/usr/bin/env bash
# The window's costs under Xvfb, for one build or two side by side:
#   bench/window_bench.sh BUILD_DIR [BEFORE_BUILD_DIR]
# settled: CPU time of the process over 10 s on the consent screen (nothing moving), 450x800;
# pouring: the same while the bot pours, 450x800;
# first frame: milliseconds from main to the first shown frame at 1080x2400, beside the whole headless start;
# bot play at 1080x2400: each frame's work (the worst, the 99th percentile) and the run's peak memory.
# Each build's renderer is its default; RENDERER=gl or RENDERER=software adds --renderer to the new one.
set -euo pipefail
new=$(realpath "$1")
old=${2:+$(realpath "$2")}
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d /tmp/decant-window-bench.XXXXXX)
xvfb=""
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

display=""
for n in $(seq 140 199); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "no free X display number" >&2; exit 1; }
Xvfb "$display" -screen 0 1200x2500x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
export DISPLAY=$display SDL_AUDIODRIVER=dummy

ticks=$(getconf CLK_TCK)
cpu_seconds() {  # utime + stime of a process, seconds
    awk -v t="$ticks" '{ print ($14 + $15) / t }' "/proc/$1/stat"
}

# CPU share of one core over 10 s, after the run had `settle` seconds to start; `prefs` is the data folder's
# preferences (empty: a first start, which shows the consent screen).
cpu_share() {
    local bin=$1 settle=$2 prefs=$3
    shift 3
    local dir="$work/data.$RANDOM"
    mkdir -p "$dir"
    [ -n "$prefs" ] && echo "$prefs" >"$dir/prefs.json"
    "$bin/decant" play --data-dir "$dir" --seed 7 "$@" >/dev/null 2>&1 &
    local pid=$!
    sleep "$settle"
    local a b
    a=$(cpu_seconds "$pid")
    sleep 10
    b=$(cpu_seconds "$pid")
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    awk -v a="$a" -v b="$b" 'BEGIN { printf "%.1f %% of a core", (b - a) * 10 }'
}

frames_report() {  # the frame-times file: worst work, 99th percentile
    python3 - "$1" <<'EOF'
import json, sys
d = json.load(open(sys.argv[1]))
def stats(key):
    f = sorted(d[key][1:]) or [0]
    p99 = f[min(len(f) - 1, int(len(f) * 0.99))]
    return f'worst {f[-1]:.1f} ms, p99 {p99:.1f} ms, over 16.7 ms: {sum(1 for x in f if x > 16.7)}'
print(f'{len(d["frames_ms"]) - 1} frames after the first: wall {stats("frames_ms")}; '
      f'main thread CPU {stats("frames_cpu_ms")}')
EOF
}

# One frame, 9 runs: the whole process (wall and CPU, medians) and, where the build writes frame times, the
# milliseconds from main to the frame shown.
one_frame() {
    python3 - "$work" "$@" <<'EOF'
import json, os, resource, statistics, subprocess, sys, tempfile, time
work, cmd = sys.argv[1], sys.argv[2:]
wall, cpu, shown = [], [], []
out = os.path.join(work, "first.json")
for i in range(9):
    d = tempfile.mkdtemp(dir=work)
    if os.path.exists(out): os.remove(out)
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    t = time.perf_counter()
    subprocess.run(cmd + ["--frames", "1", "--data-dir", d], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, env=dict(os.environ, DECANT_FRAME_TIMES_OUT=out))
    wall.append((time.perf_counter() - t) * 1000)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu.append((after.ru_utime + after.ru_stime - before.ru_utime - before.ru_stime) * 1000)
    if os.path.exists(out):
        d = json.load(open(out))
        if d["first_frame_ms"] >= 0: shown.append((d["first_frame_ms"], d["first_frame_main_thread_cpu_ms"]))
text = f"whole process {statistics.median(wall):.1f} ms wall, {statistics.median(cpu):.1f} ms CPU (medians of 9)"
if shown:
    text += (f"; main to the frame shown {statistics.median(x for x, _ in shown):.1f} ms wall "
             f"(best {min(x for x, _ in shown):.1f}), main thread CPU to it {statistics.median(c for _, c in shown):.1f} ms")
print(text)
EOF
}

bot_play() {
    local bin=$1
    shift
    local dir="$work/data.$RANDOM"
    mkdir -p "$dir"
    echo '{"ints": {"Tutorial_Complete": 1}}' >"$dir/prefs.json"
    rm -f "$work/bot.json"
    DECANT_FRAME_TIMES_OUT="$work/bot.json" /usr/bin/time -f "%M" -o "$work/rss" "$bin/decant" play --bot \
        --data-dir "$dir" --seed 7 --levels-count 3 --window 1080x2400 --sim "$here/data/sim.json" "$@" \
        >/dev/null 2>&1 || true
    [ -e "$work/bot.json" ] && echo -n "$(frames_report "$work/bot.json"); "
    echo "peak memory $(awk '{ printf "%.1f MiB", $1 / 1024 }' "$work/rss")"
}

extra=()
[ -n "${RENDERER:-}" ] && extra=(--renderer "$RENDERER")
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
for which in new old; do
    bin=$new
    args=("${extra[@]}")
    if [ "$which" = old ]; then
        [ -n "$old" ] || continue
        bin=$old
        args=()
    fi
    echo "== $which ($bin)"
    echo "settled screen, 450x800: $(cpu_share "$bin" 4 "" --window 450x800 "${args[@]}")"
    echo "pouring (bot), 450x800:  $(cpu_share "$bin" 4 '{"ints": {"Tutorial_Complete": 1}}' --window 450x800 \
        --bot --scene 2 "${args[@]}")"
    echo "first frame, 1080x2400:  $(one_frame "$bin/decant" play --window 1080x2400 "${args[@]}")"
    echo "headless first frame:    $(one_frame "$bin/decant" play --headless)"
    echo "bot play, 1080x2400:     $(bot_play "$bin" "${args[@]}")"
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
