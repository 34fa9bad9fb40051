#!/usr/bin/env bash
# Shows which of src/'s lines the test suite runs: a gcov build in build/coverage, the whole suite,
# then a summary per folder and per file (gcovr). A tool to look with, not a gate: failing tests are
# reported, and the summary is printed all the same.
#   CS_JOBS=N   build and test jobs (default: every core)
#   CS_COVERAGE_TESTS=REGEX   run only the tests that match (default: all)
# The full report is also written to build/coverage/coverage.txt and coverage.json.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh gcovr

jobs="${CS_JOBS:-$(nproc)}"
build=build/coverage
# No compiler cache: gcov's notes files must come from this tree's own compiles.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCS_WERROR=ON -DCS_CCACHE=OFF \
  -DCS_BUILD_BENCH=OFF -DCMAKE_C_FLAGS=--coverage -DCMAKE_CXX_FLAGS=--coverage \
  -DCMAKE_EXE_LINKER_FLAGS=--coverage -DCMAKE_SHARED_LINKER_FLAGS=--coverage >/dev/null
cmake --build "$build" -j "$jobs"
# Counts from an earlier run would add to this one.
find "$build" -name '*.gcda' -delete
status=0
ctest --test-dir "$build" -j "$jobs" --output-on-failure ${CS_COVERAGE_TESTS:+-R "$CS_COVERAGE_TESTS"} \
  || status=$?

gcovr --root . --filter 'src/' --object-directory "$build" -j "$jobs" \
  --gcov-ignore-parse-errors \
  --json-summary "$build/coverage.json" --txt "$build/coverage.txt" >/dev/null
python3 - "$build/coverage.json" <<'EOF'
import json, sys
from collections import defaultdict
files = json.load(open(sys.argv[1]))["files"]
def pct(c, t):
    return 100.0 * c / t if t else 100.0
folders = defaultdict(lambda: [0, 0])
for f in files:
    d = f["filename"].rsplit("/", 1)[0]
    folders[d][0] += f["line_covered"]
    folders[d][1] += f["line_total"]
print("\nLines run, per folder:")
for d in sorted(folders):
    c, t = folders[d]
    print(f"  {pct(c, t):5.1f} %  {c:6d} / {t:<6d}  {d}")
print("\nLines run, per file (lowest first):")
for f in sorted(files, key=lambda f: (pct(f["line_covered"], f["line_total"]), f["filename"])):
    print(f"  {pct(f['line_covered'], f['line_total']):5.1f} %  {f['line_covered']:5d} / {f['line_total']:<5d}  {f['filename']}")
c = sum(f["line_covered"] for f in files)
t = sum(f["line_total"] for f in files)
print(f"\nsrc/: {pct(c, t):.1f} % of {t} lines run")
EOF
[ "$status" -eq 0 ] || echo "Some tests failed (ctest exit $status); the figures above count what ran." >&2
exit "$status"
