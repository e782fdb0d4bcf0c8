#!/usr/bin/env bash
# Checks an installed pairstat under PREFIX (a folder inside a scratch root):
# every file of installed-files.txt is there, icons have their size, both man
# pages render without a warning, the desktop entry validates without a
# message and the AppStream metainfo with none but the issues named below,
# and the installed report tool draws its pictures.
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
# The issues allowed are those the project cannot truthfully mend: AppStream
# 1.0 (Debian 13) asks for a homepage, which the project does not have yet;
# the validator before it (Debian 12's 0.16) does not know <developer>, which
# 1.0 asks for instead of <developer_name>.
appstream=$(appstreamcli --version | grep -oE '[0-9]+(\.[0-9]+)+' | head -n 1)
if dpkg --compare-versions "$appstream" lt 1.0; then allowed="unknown-tag developer"; else allowed="url-homepage-missing"; fi
issues=$(LC_ALL=C.UTF-8 appstreamcli validate --no-net --strict "$metainfo" 2>&1) ||
  [ -z "$(grep -E '^[EWIP]: ' <<<"$issues" | grep -vE ": $allowed\$")" ] || fail "appstreamcli validate: $issues"
# appstream-glib's stricter validator: the project has no homepage for
# <url> yet, and the appstream-glib of Debian 12 does not know <developer>
# (the unknown tag it names is that one: without the element it is gone).
# (Its bullets and texts are the C.UTF-8 locale's.)
glib_messages() { LC_ALL=C.UTF-8 appstream-util validate-strict --nonet "$1" 2>&1 | sed -n 's/^• *//p' | tr -s ' ' | sort; }
without_developer=$(mktemp --suffix=.metainfo.xml)
sed '/<developer /,/<\/developer>/d' "$metainfo" >"$without_developer"
expected="tag-missing : <url> is not present"
[ "$(glib_messages "$without_developer")" = "$expected" ] ||
  fail "appstream-util validate-strict: $(glib_messages "$without_developer")"
case $(glib_messages "$metainfo") in
  "$expected" | "$(printf '%s\n' "tag-invalid : XML data contains unknown tag" "$expected" | sort)") ;;
  *) fail "appstream-util validate-strict: $(glib_messages "$metainfo")" ;;
esac
rm -f "$without_developer"

# The installed report tool finds its picture module where the install put
# it, and draws 417 x 457 pixels in either format (the SVG read back by
# librsvg, which draws it at the size it states).
picture=$(mktemp -d)
for format in png svg; do
  "$prefix/bin/pairstat-report" --plot "$picture/chart.$format" "$prefix/share/pairstat/data.txt" >/dev/null ||
    fail "the installed pairstat-report cannot draw a $format picture"
  if [ "$format" = svg ]; then drawn=$(rsvg-convert "$picture/chart.svg" | file -); else drawn=$(file "$picture/chart.png"); fi
  grep "PNG image data, 417 x 457," >/dev/null <<<"$drawn" || fail "the installed $format picture is not drawn at 417x457"
done
rm -rf "$picture"

[ $status -eq 0 ] && echo "installed files under $prefix: ok"
exit $status
