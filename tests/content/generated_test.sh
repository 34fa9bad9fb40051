#!/usr/bin/env bash
# Runs every content generator on a copy of the tree and fails naming each file whose output
# differs from the committed one (or that the generators write but the tree lacks).
# Usage: generated_test.sh REPO_ROOT [MAKE_SOUNDS]
set -euo pipefail

repo=$(cd "${1:?usage: generated_test.sh REPO_ROOT [MAKE_SOUNDS]}" && pwd)
make_sounds=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp -r "$repo/tools" "$repo/content" "$work/"
export PYTHONDONTWRITEBYTECODE=1
for gen in make_players make_court make_hud make_gameflow make_store_art make_screen_art make_menus make_logo; do
  if ! (cd "$work" && python3 "tools/$gen.py" >"$work/$gen.log" 2>&1); then
    echo "tools/$gen.py failed:" >&2
    cat "$work/$gen.log" >&2
    exit 1
  fi
done
if [ -n "$make_sounds" ]; then
  "$make_sounds" "$work/content/sounds" >"$work/make_sounds.log" 2>&1 || { cat "$work/make_sounds.log" >&2; exit 1; }
fi

status=0
while IFS= read -r -d '' file; do
  rel=${file#"$work/content/"}
  if [ ! -e "$repo/content/$rel" ]; then
    echo "generated but not in the tree: content/$rel" >&2
    status=1
  elif ! cmp -s "$file" "$repo/content/$rel"; then
    echo "differs from its generator's output: content/$rel" >&2
    status=1
  fi
done < <(find "$work/content" -type f -print0 | sort -z)
[ $status -eq 0 ] && echo "content matches its generators"
exit $status
