#!/usr/bin/env bash
# Instructions a frame of the shipped arcade game headless, counted by callgrind on the game binary:
#   tools/play-instructions.sh [SEED] [BUILD_DIR] [-- extra courtside flags]
# The game marks its stretches (launch, play from the jump ball to the buzzer, after), and this prints
# each stretch's instructions over its frames and the whole run's over all of its frames.
set -euo pipefail
seed=${1:-1}
build=${2:-build/release}
shift $(( $# < 2 ? $# : 2 ))
[[ ${1:-} == -- ]] && shift
out=$(mktemp -d "${TMPDIR:-/tmp}/play-instructions-XXXXXX")
trap 'rm -rf "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out/cg.out" --dump-instr=no --dump-line=no \
    "$build/src/app/courtside" --headless --game Arcade --seed "$seed" "$@" 2>"$out/valgrind.log" |
    sed 's/^/game: /'
# Each dump names its stretch and frames ("desc: Trigger: Client Request: play frames=9060"); the
# last holds the process's exit. PROFILE_DIR=DIR keeps the dumps there for callgrind_annotate.
total=0 all_frames=0
for file in $(ls "$out"/cg.out.* | sort -t. -k3 -n) "$out/cg.out"; do
    label=$(sed -n 's/^desc: Trigger: \(Client Request: \)\{0,1\}//p' "$file")
    count=$(sed -n 's/^summary: //p' "$file")
    frames=$(sed -n 's/.*frames=\([0-9]*\).*/\1/p' <<<"$label")
    total=$((total + count)) all_frames=$((all_frames + ${frames:-0}))
    if [[ -n $frames && $frames -gt 0 ]]; then
        printf '%-24s %14d instructions %8.1fk a frame\n' "$label" "$count" "$(bc -l <<<"$count / $frames / 1000")"
    else
        printf '%-24s %14d instructions\n' "$label" "$count"
    fi
done
printf '%-24s %14d instructions %8.1fk a frame over all %d frames stepped\n' "whole run" "$total" \
    "$(bc -l <<<"$total / $all_frames / 1000")" "$all_frames"
[[ -n ${PROFILE_DIR:-} ]] && mkdir -p "$PROFILE_DIR" && cp "$out"/cg.out* "$PROFILE_DIR"/
exit 0
