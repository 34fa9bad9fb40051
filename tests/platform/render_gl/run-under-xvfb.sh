#!/bin/sh
# Runs a GL test binary on a virtual X server with Mesa's software renderer. One server at a time
# (xvfb-run -a races when many start together). Without xvfb-run the binary runs as it is; its
# tests skip when no display opens.
export LIBGL_ALWAYS_SOFTWARE=1
if command -v xvfb-run >/dev/null 2>&1; then
  exec flock "${TMPDIR:-/tmp}/courtside-xvfb.lock" xvfb-run -a -s "-screen 0 1280x720x24" "$@"
fi
exec "$@"
