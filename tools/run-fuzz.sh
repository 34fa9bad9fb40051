#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer) in the sanitizer build (preset asan, which compiles
# every module with libFuzzer's coverage) and runs them for SECONDS in all (default 60, split
# between the content target and the online-message target, which run at the same time) from their
# seed corpora. Exits non-zero when it finds a crash, a hang or a sanitizer report (the input is kept in
# build/fuzz/artifacts/). CS_JOBS sets the build's parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
jobs="${CS_JOBS:-$(nproc)}"
tools/setup.sh
mkdir -p build
# The soak (tools/soak.sh) builds in the same tree, beside this in CI: one sets it up at a time.
flock build/asan.lock sh -c 'cmake --preset asan >/dev/null && cmake --build --preset asan -j "$1" --target content_fuzz online_fuzz' \
  sh "$jobs"
bin=build/asan/fuzz
content_seconds=$((seconds / 2))
online_seconds=$((seconds - content_seconds))
work=build/fuzz/run
rm -rf "$work" && mkdir -p "$work/corpus" "$work/online" build/fuzz/artifacts
cp fuzz/corpus/content/* "$work/corpus/"  # new inputs go to the copies, never into the repository
cp fuzz/corpus/online/* "$work/online/"
tools/make-fuzz-dict.sh >"$work/content.dict"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The two targets search side by side, each for its share of the time (one core each).
status=0
"$bin/content_fuzz" "$work/corpus" -dict="$work/content.dict" -max_total_time="$content_seconds" \
  -timeout=10 -rss_limit_mb=2048 -max_len=8192 -artifact_prefix=build/fuzz/artifacts/ -print_final_stats=1 \
  >"$work/content.log" 2>&1 &
content=$!
"$bin/online_fuzz" "$work/online" -max_total_time="$online_seconds" \
  -timeout=10 -rss_limit_mb=2048 -max_len=4096 -artifact_prefix=build/fuzz/artifacts/online- -print_final_stats=1 \
  >"$work/online.log" 2>&1 &
online=$!
wait "$content" || status=$?
wait "$online" || status=$?
for target in content online; do
  echo "== ${target}_fuzz"
  cat "$work/$target.log"
done
exit "$status"
