#!/bin/sh
# The presentation pixel tests run on the same virtual display as the engine's GL tests.
exec "$(dirname "$0")/../../platform/render_gl/run-under-xvfb.sh" "$@"
