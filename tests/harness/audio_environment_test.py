#!/usr/bin/env python3
"""Every test case of the test programs gets both audio variables from ctest, so no case opens a real
sound device and each runs on the same audio backends as by hand with ALSOFT_DRIVERS=null and
SDL_AUDIODRIVER=dummy. gtest_discover_tests splits a property's value at its semicolons: a two-variable
ENVIRONMENT reached the cases with its first variable alone.

Usage: audio_environment_test.py CTEST BUILD_DIR
"""
import json
import os
import subprocess
import sys

WANTED = {"ALSOFT_DRIVERS": "null", "SDL_AUDIODRIVER": "dummy"}


def environment(test):
    """The variables ctest sets for the test, from ENVIRONMENT and ENVIRONMENT_MODIFICATION's set: ops."""
    env = {}
    for prop in test.get("properties", []):
        for entry in prop.get("value", []) if isinstance(prop.get("value"), list) else []:
            name, _, value = str(entry).partition("=")
            if prop["name"] == "ENVIRONMENT":
                env[name] = value
            elif prop["name"] == "ENVIRONMENT_MODIFICATION" and value.startswith("set:"):
                env[name] = value[len("set:"):]
    return env


def main():
    ctest, build = sys.argv[1], sys.argv[2]
    out = subprocess.run([ctest, "--test-dir", build, "--show-only=json-v1"], check=True,
                         capture_output=True, text=True).stdout
    cases = [t for t in json.loads(out)["tests"]
             if any(os.path.basename(part).startswith("test_") for part in t.get("command", []))]
    wrong = [t["name"] for t in cases if any(environment(t).get(k) != v for k, v in WANTED.items())]
    if not cases:
        print("no test cases of the test programs found", file=sys.stderr)
        return 1
    if wrong:
        print("%d of %d cases lack an audio variable, first: %s" % (len(wrong), len(cases), ", ".join(wrong[:5])),
              file=sys.stderr)
        return 1
    print("all %d cases get %s" % (len(cases), " ".join("%s=%s" % kv for kv in WANTED.items())))
    return 0


if __name__ == "__main__":
    sys.exit(main())
