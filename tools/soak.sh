#!/usr/bin/env bash
# Soak: N whole headless games of every type one copy plays alone (default 200 each), under the
# sanitizer build. Fails on a sanitizer report, a game that does not end, or the memory the game holds
# growing by more than 1 MB between game 10 (or the first game, for N < 10) and game N. The memory
# held is the sanitizer allocator's count of live bytes: its resident size moves by megabytes with
# its quarantine and free lists from game to game, so it is printed beside it but not judged.
#   tools/soak.sh [N]
set -euo pipefail
cd "$(dirname "$0")/.."
games="${1:-200}"
if ! [[ "$games" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: tools/soak.sh [N]   (N games per type, from 1)" >&2
  exit 2
fi
mkdir -p build
# The fuzz run (tools/run-fuzz.sh) builds in the same tree, beside this in CI: one sets it up at a time.
flock build/asan.lock sh -c 'cmake --preset asan >/dev/null && cmake --build --preset asan -j3 --target courtside'
app=build/asan/src/app/courtside
# A small quarantine fills within the first games, so the resident size settles like a release build's.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:quarantine_size_mb=8"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
log=$(mktemp -d)
trap 'rm -rf "$log"' EXIT
failed=0
# Online types need a second copy to play against: the two-process scenario test plays those.
types=()
for type in Arcade ArcadeOneOnOne Practice Hotspots Tutorial Challenge; do
  if ! "$app" --headless --game "$type" --games 1 --help >/dev/null 2>"$log/probe"; then
    grep -q "no end to play to yet\|needs a game type" "$log/probe" && continue
  fi
  types+=("$type")
done
played=${#types[@]}
# The types play side by side, each in its own process (a headless game is the same at any speed).
for type in "${types[@]}"; do
  (
    status=0
    "$app" --headless --game "$type" --games "$games" --seed 1 --rss >"$log/$type.out" 2>"$log/$type.err" || status=$?
    echo "$status" >"$log/$type.status"
  ) &
done
wait
for type in "${types[@]}"; do
  status=$(cat "$log/$type.status")
  lines=$(wc -l <"$log/$type.out")
  # A game of no frames is the last game's line printed again, not a game played.
  unplayed=$(grep -c " frames=0$" "$log/$type.out" || true)
  if [ "$status" -ne 0 ] || [ "$lines" -ne "$games" ] || [ "$unplayed" -ne 0 ] ||
     grep -q "Sanitizer\|runtime error" "$log/$type.err"; then
    echo "soak: $type failed (exit $status, $lines of $games games, $unplayed of them unplayed)" >&2
    grep -v "rss_kb=" "$log/$type.err" | tail -40 >&2
    failed=1
    continue
  fi
  from=$((games < 10 ? 1 : 10))
  heap() { sed -n "s/^courtside: game $1 rss_kb=[0-9]* heap_kb=\([0-9]*\)$/\1/p" "$log/$type.err"; }
  rss() { sed -n "s/^courtside: game $1 rss_kb=\([0-9]*\) .*$/\1/p" "$log/$type.err"; }
  growth=$(($(heap "$games") - $(heap "$from")))
  echo "soak: $type $games games, heap game $from $(heap "$from") kB, game $games $(heap "$games") kB" \
       "(growth ${growth} kB; resident $(rss "$from") -> $(rss "$games") kB)"
  if [ "$growth" -gt 1024 ]; then
    echo "soak: $type's heap grew by ${growth} kB between game $from and game $games" >&2
    failed=1
  fi
done
if [ "$played" -eq 0 ]; then
  echo "soak: no game type plays headless" >&2
  exit 1
fi
exit "$failed"
