#!/bin/sh
# This folder's GL tests run on the virtual display of tests/support/run-under-xvfb.sh.
exec "$(dirname "$0")/../support/run-under-xvfb.sh" "$@"
