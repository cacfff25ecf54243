#!/usr/bin/env bash
# Builds the Debian package of the build directory with cpack, into a
# temporary directory, and checks what a packager and lintian look at:
# the maintainer, a description of more than its summary line, the
# licence as the copyright file, compressed man pages, and the programs
# and data files where the installed program looks for them.
set -euo pipefail
build=$1
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: no $tool"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

(cd "$build" && cpack -G DEB -B "$work" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/vrd72m_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "no vrd72m_*.deb written"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Maintainer)" = "vrd72m developers <vrd72m@users.noreply.invalid>" ] \
  || fail "maintainer is '$(field Maintainer)'"
description=$(field Description)
[ "$(wc -l <<<"$description")" -ge 5 ] || fail "the description is only: $description"
grep -q "^ vrdtool" <<<"$description" || fail "the description's second paragraph is missing"
grep -q "^ \.$" <<<"$description" || fail "the description's paragraphs are not parted by ' .'"
[ -n "$(field Depends)" ] || fail "no Depends"

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in ./usr/bin/vrd72m ./usr/bin/vrdtool ./usr/share/vrd72m/VRD72M.LNG ./usr/share/vrd72m/VRD72M_8.HLP \
            ./usr/share/man/man1/vrd72m.1.gz ./usr/share/man/man1/vrdtool.1.gz ./usr/share/doc/vrd72m/copyright; do
  grep -qx "$path" <<<"$contents" || fail "the package has no $path"
done
grep -q '\.1$' <<<"$contents" && fail "an uncompressed man page: $(grep '\.1$' <<<"$contents")"

mkdir "$work/root"
dpkg-deb -x "$deb" "$work/root"
copyright=$work/root/usr/share/doc/vrd72m/copyright
grep -q "^License: MIT" "$copyright" || fail "the copyright file names no MIT licence"
grep -q "Permission is hereby granted, free of charge" "$copyright" || fail "the copyright file lacks the licence text"
gzip -t "$work/root/usr/share/man/man1/vrd72m.1.gz" || fail "vrd72m.1.gz is not gzip"
echo "package vrd72m: $(field Version), $(wc -l <<<"$contents") paths"
