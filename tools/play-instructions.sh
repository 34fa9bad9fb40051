#!/usr/bin/env bash
# Instructions a frame of the shipped arcade game headless, counted by callgrind on the game binary:
#   tools/play-instructions.sh [SEED | FIRST-LAST] [BUILD_DIR] [-- extra courtside flags]
# The game marks its stretches (launch, play from the jump ball to the buzzer, after), and this prints
# each stretch's instructions over its frames and the whole run's over all of its frames. A range of
# seeds plays them side by side (JOBS at once, 4 by default), prints each seed's report in turn and
# then a frame of play at every seed with their mean and highest. GAME=TYPE plays another game type
# (Practice: one player, ArcadeOneOnOne: two); PARTS="name=function ..." also prints each function's
# instructions, its callees included, over the frames of play, e.g.
#   PARTS="sync=cs::PhysicsRegistry::Prepare() crowd=cs::NavMeshWorld::Animate(float)"
set -euo pipefail
seeds=${1:-1}
build=${2:-build/release}
shift $(( $# < 2 ? $# : 2 ))
[[ ${1:-} == -- ]] && shift
out=$(mktemp -d "${TMPDIR:-/tmp}/play-instructions-XXXXXX")
trap 'rm -rf "$out"' EXIT

# PlayParts DUMP FRAMES: the PARTS' functions' inclusive instructions in the play's dump, a frame.
PlayParts() {
    [[ -n ${PARTS:-} ]] || return 0
    local annotated part name function count
    annotated=$(callgrind_annotate --inclusive=yes --threshold=100 "$1" 2>/dev/null)
    for part in $PARTS; do
        name=${part%%=*} function=${part#*=}
        count=$(awk -v f=":$function [" 'index($0, f) { gsub(",", "", $1); print $1; exit }' <<<"$annotated")
        printf '  %-22s %14d instructions %8.1fk a frame of play\n' "$name" "${count:-0}" \
            "$(bc -l <<<"${count:-0} / $2 / 1000")"
    done
}

# play_seed SEED DIR: one callgrind run of the game into DIR, its report in DIR/report.
play_seed() {
    local seed=$1 dir=$2
    shift 2
    valgrind --tool=callgrind --callgrind-out-file="$dir/cg.out" --dump-instr=no --dump-line=no \
        "$build/src/app/courtside" --headless --game "${GAME:-Arcade}" --seed "$seed" "$@" 2>"$dir/valgrind.log" |
        sed 's/^/game: /' >"$dir/report"
    # Each dump names its stretch and frames ("desc: Trigger: Client Request: play frames=9060"); the
    # last holds the process's exit.
    local total=0 all_frames=0 file label count frames
    for file in $(ls "$dir"/cg.out.* | sort -t. -k3 -n) "$dir/cg.out"; do
        label=$(sed -n 's/^desc: Trigger: \(Client Request: \)\{0,1\}//p' "$file")
        count=$(sed -n 's/^summary: //p' "$file")
        frames=$(sed -n 's/.*frames=\([0-9]*\).*/\1/p' <<<"$label")
        total=$((total + count)) all_frames=$((all_frames + ${frames:-0}))
        if [[ -n $frames && $frames -gt 0 ]]; then
            printf '%-24s %14d instructions %8.1fk a frame\n' "$label" "$count" \
                "$(bc -l <<<"$count / $frames / 1000")"
            if [[ $label == play\ * ]]; then
                printf '%.1f\n' "$(bc -l <<<"$count / $frames / 1000")" >"$dir/play"
                PlayParts "$file" "$frames"
            fi
        else
            printf '%-24s %14d instructions\n' "$label" "$count"
        fi
    done >>"$dir/report"
    printf '%-24s %14d instructions %8.1fk a frame over all %d frames stepped\n' "whole run" "$total" \
        "$(bc -l <<<"$total / $all_frames / 1000")" "$all_frames" >>"$dir/report"
}

if [[ $seeds =~ ^([0-9]+)-([0-9]+)$ ]]; then
    first=${BASH_REMATCH[1]} last=${BASH_REMATCH[2]}
else
    first=$seeds last=$seeds
fi
for ((seed = first; seed <= last; ++seed)); do
    mkdir -p "$out/$seed"
    play_seed "$seed" "$out/$seed" "$@" &
    while (($(jobs -rp | wc -l) >= ${JOBS:-4})); do wait -n; done
done
wait
for ((seed = first; seed <= last; ++seed)); do
    ((first == last)) || echo "seed $seed:"
    cat "$out/$seed/report"
done
if ((first != last)); then
    printf 'a frame of play:'
    for ((seed = first; seed <= last; ++seed)); do printf ' %s (%d)' "$(cat "$out/$seed/play")" "$seed"; done
    sort -n "$out"/*/play | awk '{ sum += $1; top = $1 } END { printf "; mean %.1fk, highest %.1fk\n", sum / NR, top }'
fi
# PROFILE_DIR=DIR keeps the dumps there for callgrind_annotate (one folder a seed for a range).
if [[ -n ${PROFILE_DIR:-} ]]; then
    for ((seed = first; seed <= last; ++seed)); do
        dest=$PROFILE_DIR
        ((first == last)) || dest=$PROFILE_DIR/seed-$seed
        mkdir -p "$dest" && cp "$out/$seed"/cg.out* "$dest"/
    done
fi
exit 0
