#!/usr/bin/env bash
# Sets up, builds and runs every test (a failing one prints its output). With CS_ASAN=1 (CI sets it)
# the sanitizer build runs them too. Each step's wall time follows it ("time: ...").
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
timed "release tests" ctest --preset release -j "$jobs" --output-on-failure
if [ "${CS_ASAN:-0}" = "1" ]; then
  cmake --preset asan >/dev/null
  timed "asan build" cmake --build --preset asan -j "$jobs"
  timed "asan tests" ctest --preset asan -j "$jobs" --output-on-failure
fi
