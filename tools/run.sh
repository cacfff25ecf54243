#!/usr/bin/env bash
# Builds the program and starts it in this terminal; arguments are passed on.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target vrd72m
exec ./build/default/vrd72m "$@"
