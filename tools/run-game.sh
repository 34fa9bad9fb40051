#!/usr/bin/env bash
# Sets up, builds and runs the game: in a window where there is a display, headless otherwise.
# Extra arguments go to the game (see README).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target courtside
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/release/src/app/courtside "$@"
else
  exec build/release/src/app/courtside --headless "$@"
fi
