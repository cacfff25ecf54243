#!/usr/bin/env bash
# tools/run.sh builds in the clone but starts the program in the caller's
# directory, where the program keeps VRD72M.BK and its data files. Run on a
# copy of the script in a stand-in tree whose setup, cmake and program only
# record where they ran.
set -euo pipefail
work=$(cd "$(mktemp -d)" && pwd -P)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tree/tools" "$work/tree/build/default" "$work/bin" "$work/caller"
cp "$1/tools/run.sh" "$work/tree/tools/"
printf '#!/bin/sh\n' >"$work/tree/tools/setup.sh"
printf '#!/bin/sh\necho "cmake in $(pwd -P)" >>"%s/log"\n' "$work" >"$work/bin/cmake"
printf '#!/bin/sh\necho "program in $(pwd -P): $*" >>"%s/log"\n' "$work" >"$work/tree/build/default/vrd72m"
chmod +x "$work/tree/tools/setup.sh" "$work/bin/cmake" "$work/tree/build/default/vrd72m"

(cd "$work/caller" && PATH="$work/bin:$PATH" bash "$work/tree/tools/run.sh" --keys keys.txt memmap)

expected="cmake in $work/tree
cmake in $work/tree
program in $work/caller: --keys keys.txt memmap"
if [ "$(cat "$work/log")" != "$expected" ]; then
  printf 'expected:\n%s\ngot:\n%s\n' "$expected" "$(cat "$work/log")"
  exit 1
fi
