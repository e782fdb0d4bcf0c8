#!/usr/bin/env bash
# Checks an installed pairstat under PREFIX (a folder inside a scratch root):
# every file of installed-files.txt is there, icons have their size, both man
# pages render without a warning, the desktop entry validates without a
# message and the AppStream metainfo without an issue.
# Usage: check_installed.sh PREFIX
set -uo pipefail
prefix=$1
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

while read -r file; do
  [ -f "$prefix/$file" ] || fail "not installed: $file"
done <"$(dirname "$0")/installed-files.txt"

for icon in "$prefix"/share/icons/hicolor/*x*/apps/pairstat.png; do
  size=${icon#"$prefix"/share/icons/hicolor/}
  size=${size%%/*}
  file "$icon" | grep "PNG image data, ${size/x/ x }," >/dev/null || fail "$icon is not a $size PNG: $(file -b "$icon")"
done

# The pages hold Russian texts: in a UTF-8 locale they render without a
# warning; in the POSIX locale, which cannot show Cyrillic letters, they still
# render.
for page in "$prefix"/share/man/man1/pairstat*.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man $page: $warnings"
  LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null | grep '^NAME' >/dev/null || fail "man $page renders no NAME section"
  LC_ALL=C MANWIDTH=80 man -l "$page" >/dev/null 2>&1 || fail "man $page does not render in the POSIX locale"
done

desktop=$prefix/share/applications/io.github.pairstat.pairstat.desktop
messages=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate failed"
[ -z "$messages" ] || fail "desktop-file-validate: $messages"

metainfo=$prefix/share/metainfo/io.github.pairstat.pairstat.metainfo.xml
issues=$(appstreamcli validate --no-net --strict "$metainfo" 2>&1) || fail "appstreamcli validate: $issues"

# The installed report tool finds its picture module where the install put it.
picture=$(mktemp --suffix=.png)
"$prefix/bin/pairstat-report" --plot "$picture" "$prefix/share/pairstat/data.txt" >/dev/null ||
  fail "the installed pairstat-report cannot draw a picture"
file "$picture" | grep "PNG image data, 417 x 457," >/dev/null || fail "the installed picture is no 417x457 PNG"
rm -f "$picture"

[ $status -eq 0 ] && echo "installed files under $prefix: ok"
exit $status
