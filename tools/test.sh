#!/usr/bin/env bash
# Builds everything and runs every test, all with warnings as errors:
# plain (with debug information), as the optimised release a package is
# built from, and under the address and undefined-behaviour sanitizers,
# once built with g++ and once with clang++ (whose UBSan checks more,
# pointer arithmetic out of its object among them); and, where clang's
# libFuzzer is there, each fuzz target for a few seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/setup.sh --tests
# VRD_JOBS caps the parallel jobs on a machine shared with other work.
jobs=${VRD_JOBS:-$(nproc)}
for preset in default release asan asan-clang; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
if command -v clang++ >/dev/null &&
   compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null; then
  ./tools/fuzz.sh --seconds 3 --jobs 4
fi
