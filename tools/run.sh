#!/usr/bin/env bash
# Builds the program and starts it in this terminal; arguments are passed on.
# It runs in the directory it was called from, since that is where it keeps
# VRD72M.BK and, by default, the data files.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
(cd "$root" && cmake --preset default >/dev/null &&
  cmake --build --preset default -j "$(nproc)" --target vrd72m)
exec "$root/build/default/vrd72m" "$@"
