#!/usr/bin/env bash
# Writes a libFuzzer dictionary of content tokens to stdout: the object keys, every registered
# component type, every described field name, asset paths of the fixtures, and numbers that probe limits.
set -euo pipefail
cd "$(dirname "$0")/.."
quoted() { sed 's/.*/"\\"&\\""/'; }
{
  printf '%s\n' objects components children template overrides type name tag layer active position \
    rotation scale enabled object component | quoted
  grep -rhoE 'CS_REGISTER_COMPONENT\(\w+\)' src | sed -E 's/CS_REGISTER_COMPONENT\((\w+)\)/\1/' | grep -vx T | quoted
  grep -rhoE '\.(Add|Property)\("\w+"' src | grep -oE '"\w+"' | tr -d '"' | quoted
  (cd tests/fixtures && find clips controllers curves materials sounds textures -type f) | quoted
  (cd tests/fixtures/templates && ls | sed 's/\.json$//') | quoted
  printf '"%s"\n' 1e400 -1e400 1e39 2147483648 4294967296 1e30 1e-30 '[[[[' '{}' '[]' null true
} | awk '!seen[$0]++'
