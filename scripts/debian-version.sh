#!/usr/bin/env bash
# Prints the Debian version that the packages of a git work tree's HEAD get
# and the commit that their orig tarball is packed from, as "VERSION COMMIT";
# scripts/debian-package.sh builds them so.
#
# A release is the commit that set the top version of debian/changelog:
# none of its parents has that version, so one version names one commit.
# It needs its section "## UPSTREAM - YYYY-MM-DD" in CHANGELOG.md. Its orig
# tarball is packed from the commit that set the upstream version: the
# release itself, or for a later Debian revision (-2 ...) that upstream
# release, whose files outside debian/ the revision must leave as they were.
#
# Any other commit is a snapshot, packed from itself:
# UPSTREAM+gitYYYYMMDD.N.COMMIT-1, with the commit's date (UTC), the number
# of commits in its history and its first 12 hex digits. Debian orders it
# after the release it follows and before any later one (0.2.0-1 <
# 0.2.0+git...-1 < 0.2.0.1-1 < 0.2.1-1), which UPSTREAM~ forms would do only
# by guessing the next version; snapshots of one day order by N.
# Usage: scripts/debian-version.sh [WORK_TREE]   (default: this script's)
set -euo pipefail
tree=${1:-$(dirname "$0")/..}
fail() { echo "debian-version: $*" >&2; exit 1; }
in_tree() { git -C "$tree" "$@"; }

# A field of the top entry of debian/changelog in a commit; empty where the
# commit has no such file.
top_entry() {
  local changelog
  changelog=$(in_tree show "$1:debian/changelog" 2>/dev/null) || return 0
  LC_ALL=C.UTF-8 dpkg-parsechangelog -l - -S "$2" <<<"$changelog"
}

in_tree rev-parse --verify -q HEAD >/dev/null || fail "$tree is no git work tree with a commit"
version=$(top_entry HEAD Version)
[ -n "$version" ] || fail "HEAD has no debian/changelog"
upstream=${version%-*}

release=yes
for parent in $(in_tree show -s --format=%P HEAD); do
  [ "$(top_entry "$parent" Version)" != "$version" ] || release=no
done
if [ $release = no ]; then
  commit=$(in_tree rev-parse HEAD)
  date=$(TZ=UTC0 in_tree show -s --date=format-local:%Y%m%d --format=%cd HEAD)
  echo "$upstream+git$date.$(in_tree rev-list --count HEAD).${commit:0:12}-1 $commit"
  exit 0
fi

grep -qE "^## ${upstream//./\\.} - [0-9]{4}-[0-9]{2}-[0-9]{2}\$" <<<"$(in_tree show HEAD:CHANGELOG.md 2>/dev/null)" ||
  fail "the release $version has no section \"## $upstream - YYYY-MM-DD\" in CHANGELOG.md"
# The commit that set the upstream version: the oldest of the latest run of
# first-parent commits of debian/changelog whose top entry names it.
origin=
for commit in $(in_tree rev-list --first-parent HEAD -- debian/changelog); do
  entry=$(top_entry "$commit" Version)
  [ "${entry%-*}" = "$upstream" ] || break
  origin=$commit
done
in_tree diff --quiet "$origin" HEAD -- . ':!debian' ||
  fail "the Debian revision $version changes files outside debian/ since the release of $upstream" \
    "(${origin:0:12}): a change upstream needs a new upstream version"
echo "$version $origin"
