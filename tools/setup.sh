#!/usr/bin/env bash
# Installs the build tools and libraries when they are missing (Debian);
# with --tests also what only the test run needs (the fuzzers, the
# packaging check, the real terminals).
set -euo pipefail
tests=0
[ "${1:-}" = "--tests" ] && tests=1
need=()
command -v cmake >/dev/null || need+=(cmake)
command -v ninja >/dev/null || need+=(ninja-build)
command -v g++ >/dev/null || need+=(g++)
command -v pkg-config >/dev/null || need+=(pkg-config)
[ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
[ -f /usr/include/vterm.h ] || need+=(libvterm-dev)
# vrdtool: commands and options, YAML text, CSV quoting, PDF.
[ -f /usr/include/CLI/CLI.hpp ] || need+=(libcli11-dev)
[ -f /usr/include/yaml-cpp/yaml.h ] || need+=(libyaml-cpp-dev)
[ -f /usr/include/csv.h ] || need+=(libcsv-dev)
[ -f /usr/include/cairo/cairo-pdf.h ] || need+=(libcairo2-dev)
# The renderer bench beside ncurses.
[ -f /usr/include/ncursesw/curses.h ] || need+=(libncurses-dev)
if [ $tests = 1 ]; then
# The clang sanitizer build and the fuzz targets: clang with its libFuzzer
# and sanitizer runtimes.
command -v clang++ >/dev/null || need+=(clang)
compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null || need+=(libclang-rt-dev)
# The .deb's dependency list and the man page check.
command -v dpkg-shlibdeps >/dev/null || need+=(dpkg-dev)
command -v man >/dev/null || need+=(man-db)
# The real-terminal tests: kitty and xterm on a virtual X display, driven
# by xdotool, rendering in software; and tmux.
command -v kitty >/dev/null || need+=(kitty)
command -v xterm >/dev/null || need+=(xterm)
command -v Xvfb >/dev/null || need+=(xvfb)
command -v xdotool >/dev/null || need+=(xdotool)
dpkg-query -W -f='${Status}' libgl1-mesa-dri 2>/dev/null | grep -q "ok installed" || need+=(libgl1-mesa-dri)
command -v tmux >/dev/null || need+=(tmux)
fi
if [ ${#need[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  # Another install that holds the package manager's lock is waited for.
  apt_get() { $SUDO env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=120 "$@"; }
  apt_get update -qq
  apt_get install -y -qq "${need[@]}"
fi
