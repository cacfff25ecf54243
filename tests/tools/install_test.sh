#!/usr/bin/env bash
# Installs the built program into a temporary prefix and runs the
# installed one headless from another directory, where it must find its
# language and help files under share/vrd72m; the man pages are
# compressed and render, and the licence is the package's copyright file.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" >/dev/null
fail() { echo "FAILED: $*"; exit 1; }
[ -x "$work/prefix/bin/vrd72m" ] || fail "no bin/vrd72m"
[ -f "$work/prefix/share/vrd72m/VRD72M.LNG" ] || fail "no share/vrd72m/VRD72M.LNG"
[ -f "$work/prefix/share/vrd72m/VRD72M_1.HLP" ] || fail "no share/vrd72m/VRD72M_1.HLP"
man1=$work/prefix/share/man/man1
[ -f "$man1/vrd72m.1.gz" ] && [ -f "$man1/vrdtool.1.gz" ] || fail "no vrd72m.1.gz and vrdtool.1.gz in share/man/man1"
gzip -t "$man1/vrd72m.1.gz" "$man1/vrdtool.1.gz" || fail "a man page is not gzip"
grep -q "Permission is hereby granted" "$work/prefix/share/doc/vrd72m/copyright" \
  || fail "no MIT licence in share/doc/vrd72m/copyright"
[ -e "$work/prefix/bin/VRD72M.LNG" ] && fail "the language file beside the installed executable"

mkdir "$work/elsewhere"
cd "$work/elsewhere"
printf 'Enter snap\n' > keys.txt
"$work/prefix/bin/vrd72m" --keys keys.txt --screen screen.txt --clock "2001-05-22 12:00:00" \
  || fail "the installed program ended with status $?"
grep -q "QM-612" screen.txt || { cat screen.txt; fail "no list screen (language file not found?)"; }
[ -f VRD72M.BK ] || fail "the settings file was not written to the current directory"

if command -v man >/dev/null; then
  out=$(MANWIDTH=80 man -l "$man1/vrd72m.1.gz" 2>/dev/null | col -b)
  for word in SYNOPSIS OPTIONS "KEYS PER TERMINAL" FILES ENVIRONMENT "EXIT STATUS" Shift-F12 VRD72M_KEYBOARD; do
    grep -q "$word" <<<"$out" || fail "the man page has no $word"
  done
fi
echo "installed program runs"
