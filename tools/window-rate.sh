#!/usr/bin/env bash
# The game's frame rate in a 1280x720 window under Mesa's software rasteriser, as a share of a bare
# SDL2 + GL 3.3 loop's rate measured beside it in the same run, at each quality level:
#   tools/window-rate.sh [-n ROUNDS] [-l "LEVELS"] [-b BARE_LOOP.cpp] [BUILD_DIR]
# BARE_LOOP.cpp (default ../shared/perf/gl_baseline.cpp beside the checkout, or $GL_BASELINE) is
# built once and run with --seg 8 (231 draws, 12k triangles a frame) before each level's game and
# after the last, every process on its own virtual display. A level's share is its game's frames a
# second over the mean of the two loop runs around it, so the machine's load cancels out; each round
# runs every level once. Prints each level's draws and triangles a frame of play and the share's
# minimum, median and maximum over the rounds, with the load average before and after.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rounds=3 levels="0 1 2 3 4 5" bare=${GL_BASELINE:-$root/../shared/perf/gl_baseline.cpp}
while getopts "n:l:b:" opt; do
    case $opt in
        n) rounds=$OPTARG ;;
        l) levels=$OPTARG ;;
        b) bare=$OPTARG ;;
        *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
build=$(cd "${1:-$root/build/release}" && pwd)
bench=$build/bench/window_bench
xvfb=$root/tests/support/run-under-xvfb.sh
[[ -x $bench ]] || { echo "window-rate.sh: no $bench (build the release preset)" >&2; exit 1; }
[[ -f $bare ]] || { echo "window-rate.sh: no bare loop at $bare (give -b FILE)" >&2; exit 1; }
out=$(mktemp -d "${TMPDIR:-/tmp}/window-rate-XXXXXX")
trap 'rm -rf "$out"' EXIT
loop=$out/bare-loop
# shellcheck disable=SC2046
c++ -O2 -std=c++17 "$bare" $(pkg-config --cflags --libs sdl2) -lGL -o "$loop"

# Frames a second of one bare loop run.
bare_fps() {
    "$xvfb" "$loop" --seconds 3 --seg 8 | sed -n 's/.*fps=\([0-9.]*\).*/\1/p'
}
# One level's game: "fps draws triangles".
game_run() {
    "$xvfb" "$bench" --benchmark_filter="BM_ArcadeGameInWindow/$1/1/" --benchmark_out="$out/game.json" \
        --benchmark_out_format=json >/dev/null 2>&1
    python3 -c 'import json,sys; b=json.load(open(sys.argv[1]))["benchmarks"][0]
print(b["fps"], round(b["draws_per_frame"]), round(b["triangles_per_frame"]))' "$out/game.json"
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for ((r = 1; r <= rounds; ++r)); do
    before=$(bare_fps)
    for level in $levels; do
        read -r fps draws tris <<<"$(game_run "$level")"
        after=$(bare_fps)
        echo "$level $fps $draws $tris $before $after" >>"$out/runs"
        printf 'round %d level %s: %6.1f fps, bare loop %6.1f / %6.1f fps\n' "$r" "$level" "$fps" "$before" "$after"
        before=$after
    done
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$out/runs" <<'EOF'
import statistics, sys
rows = {}
for line in open(sys.argv[1]):
    level, fps, draws, tris, before, after = line.split()
    rows.setdefault(level, []).append((float(fps), int(draws), int(tris), (float(before) + float(after)) / 2))
print("level  draws  triangles  game fps (min/median/max)  bare loop fps (median)  share of the bare loop (min/median/max)")
for level, runs in rows.items():
    fps = sorted(r[0] for r in runs)
    share = sorted(r[0] / r[3] for r in runs)
    bare = statistics.median(r[3] for r in runs)
    print("%5s  %5d  %9d  %6.1f / %6.1f / %6.1f     %6.1f                  %.2f / %.2f / %.2f" % (
        level, runs[-1][1], runs[-1][2], fps[0], statistics.median(fps), fps[-1], bare,
        share[0], statistics.median(share), share[-1]))
EOF
