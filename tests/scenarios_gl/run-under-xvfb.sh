#!/bin/sh
# Runs a GL test binary on a virtual X server with Mesa's software renderer. One server at a time
# (xvfb-run -a races when many start together); the server does not inherit the lock, so one left
# behind by an interrupted run cannot hold it. Without xvfb-run the binary runs as it is; its
# tests skip when no display opens.
export LIBGL_ALWAYS_SOFTWARE=1
# Sanitizer builds: the GL driver and session-bus libraries keep process-lifetime allocations
# that the leak checker reports from an already unloaded driver, so only this binary skips the leak
# check (address and undefined-behaviour checks stay on; the null-backend tests check leaks).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
if command -v xvfb-run >/dev/null 2>&1; then
  exec flock -o "${TMPDIR:-/tmp}/courtside-xvfb.lock" xvfb-run -a -s "-screen 0 1280x720x24" "$@"
fi
exec "$@"
