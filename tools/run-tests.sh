#!/usr/bin/env bash
# Sets up, builds and runs every test (a failing one prints its output). With CS_ASAN=1 (CI sets it)
# the sanitizer build runs them too; it compiles while the release tests run, each filling the cores
# the other leaves idle in its tail, and the release tests' output follows the build's. Each step's
# wall time follows it ("time: ...").
set -euo pipefail
cd "$(dirname "$0")/.."
timed() {
  local name="$1" start=$SECONDS
  shift
  "$@"
  echo "time: $name $((SECONDS - start)) s" >&2
}
tools/setup.sh
jobs=$(nproc)
cmake --preset release >/dev/null
timed "release build" cmake --build --preset release -j "$jobs"
if [ "${CS_ASAN:-0}" != "1" ]; then
  timed "release tests" ctest --preset release -j "$jobs" --output-on-failure
  exit 0
fi
release_log=$(mktemp)
trap 'rm -f "$release_log"' EXIT
timed "release tests" ctest --preset release -j "$jobs" --output-on-failure >"$release_log" 2>&1 &
release_tests=$!
build_status=0
cmake --preset asan >/dev/null && timed "asan build, beside the release tests" cmake --build --preset asan -j "$jobs" ||
  build_status=$?
release_status=0
wait "$release_tests" || release_status=$?
cat "$release_log"
[ "$release_status" -eq 0 ] && [ "$build_status" -eq 0 ]
timed "asan tests" ctest --preset asan -j "$jobs" --output-on-failure
