#!/bin/sh
# Runs a GL test binary on a virtual X server of its own with Mesa's software renderer (the
# run-under-xvfb.sh of each GL test folder comes here). Each binary gets its own server because a
# window that loses the keyboard focus to another one pauses its game. The server takes a free display
# number itself (-displayfd), so any number of them start side by side without a lock, and ends with
# this script, however it ends. The pictures the binary leaves in the temporary folder go to a tmp/
# folder beside it, so runs in other checkouts never write the same files. Without Xvfb the binary
# runs as it is; its tests skip when no display opens.
export LIBGL_ALWAYS_SOFTWARE=1
# Sanitizer builds: the GL driver and session-bus libraries keep process-lifetime allocations
# that the leak checker reports from an already unloaded driver, so only this binary skips the leak
# check (address and undefined-behaviour checks stay on; the null-backend tests check leaks).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# Listing the cases (gtest_discover_tests) opens no window.
for arg in "$@"; do
  [ "$arg" = "--gtest_list_tests" ] && exec "$@"
done
command -v Xvfb >/dev/null 2>&1 || exec "$@"
dir=$(mktemp -d "${TMPDIR:-/tmp}/courtside-xvfb.XXXXXX")
mkfifo "$dir/ready"
# The read ends at the display number, written once the server accepts clients, or at end of file
# when it could not start.
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$dir/ready" </dev/null >"$dir/server.log" 2>&1 &
server=$!
read -r display <"$dir/ready" || display=""
if [ -z "$display" ]; then
  echo "run-under-xvfb.sh: Xvfb did not start:" >&2
  cat "$dir/server.log" >&2
  rm -rf "$dir"
  exit 1
fi
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$dir"' EXIT
trap 'exit 1' INT TERM
# Ends the server should this script be killed outright (a ctest timeout).
(tail --pid=$$ -f /dev/null; kill "$server") </dev/null >/dev/null 2>&1 &
pictures="$(dirname "$1")/tmp"
mkdir -p "$pictures"
status=0
DISPLAY=":$display" TMPDIR="$pictures" "$@" || status=$?
exit "$status"
