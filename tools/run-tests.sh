#!/usr/bin/env bash
# Sets up, builds and runs every test (a failing one prints its output). With CS_ASAN=1 (CI sets it)
# the sanitizer build runs them too.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
jobs=$(nproc)
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs" --output-on-failure
if [ "${CS_ASAN:-0}" = "1" ]; then
  cmake --preset asan >/dev/null
  cmake --build --preset asan -j "$jobs"
  ctest --preset asan -j "$jobs" --output-on-failure
fi
