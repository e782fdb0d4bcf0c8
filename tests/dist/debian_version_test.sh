#!/usr/bin/env bash
# The Debian package's version is the project's plus a Debian revision; and
# scripts/debian-version.sh, on a throwaway repository, gives a release's
# version only to the commit that set it, packs a later Debian revision from
# the upstream release, and gives every other commit a snapshot version that
# Debian orders after the release it follows and before any later one.
# Usage: debian_version_test.sh SOURCE_DIR PROJECT_VERSION
set -euo pipefail
source_dir=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
export LC_ALL=C.UTF-8
version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
[[ $version =~ ^"$2"-[0-9]+$ ]] || fail "debian/changelog's version $version is not $2-REVISION"

repo=$(mktemp -d)
trap 'rm -rf "$repo"' EXIT
export GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1
export GIT_AUTHOR_NAME=Tester GIT_AUTHOR_EMAIL=tester@localhost GIT_COMMITTER_NAME=Tester GIT_COMMITTER_EMAIL=tester@localhost
in_repo() { git -C "$repo" "$@"; }
in_repo init -q -b main
mkdir "$repo/debian"
plan() { "$source_dir/scripts/debian-version.sh" "$repo"; }
# Commits every change at the given time (UTC).
commit() { in_repo add -A && GIT_AUTHOR_DATE="$1 +0000" GIT_COMMITTER_DATE="$1 +0000" in_repo commit -q -m "$1"; }
# Puts an entry of the version on top of debian/changelog.
add_entry() {
  { printf 'pairstat (%s) unstable; urgency=medium\n\n  * A release.\n\n' "$1"
    printf ' -- Tester <tester@localhost>  Mon, 21 Dec 2026 12:00:00 +0000\n\n'
    cat "$repo/debian/changelog" 2>/dev/null || true; } >"$repo/changelog.new"
  mv "$repo/changelog.new" "$repo/debian/changelog"
}
# Adds the release's section to CHANGELOG.md.
add_section() { printf '## Unreleased\n\n## %s - 2026-12-21\n\n- A release.\n' "$1" >"$repo/CHANGELOG.md"; }
expect_plan() {
  local got
  got=$(plan) || fail "debian-version.sh failed at $(in_repo log -1 --format=%s)"
  [ "$got" = "$1 $(in_repo rev-parse "${2:-HEAD}")" ] || fail "at $(in_repo log -1 --format=%s): \"$got\", not \"$1 ${2:-HEAD}\""
}
expect_refusal() {
  local errors
  ! errors=$(plan 2>&1 >/dev/null) || fail "debian-version.sh took $(in_repo log -1 --format=%s)"
  grep -qF "$1" <<<"$errors" || fail "debian-version.sh refused without \"$1\": $errors"
}
# The snapshot version of HEAD, checked for its form.
snapshot() {
  local got version commit
  got=$(plan) || fail "debian-version.sh failed at $(in_repo log -1 --format=%s)"
  read -r version commit <<<"$got"
  [ "$commit" = "$(in_repo rev-parse HEAD)" ] || fail "a snapshot is packed from $commit, not HEAD"
  [[ $version == "$1+git$2.$(in_repo rev-list --count HEAD).${commit:0:12}-1" ]] ||
    fail "$version is not the snapshot version of $1 on $2"
  dpkg --validate-version "$version" || fail "$version is no valid version"
  echo "$version"
}
# Each version sorts strictly before the next.
expect_order() {
  while [ $# -gt 1 ]; do
    dpkg --compare-versions "$1" lt "$2" || fail "Debian does not order $1 before $2"
    shift
  done
}

# The release that set 0.2.0-1, then commits after it.
echo one >"$repo/code.txt"
add_entry 0.2.0-1 && add_section 0.2.0 && commit "2026-12-21 10:00:00"
release=$(in_repo rev-parse HEAD)
expect_plan 0.2.0-1
echo two >"$repo/code.txt" && commit "2026-12-22 09:00:00"
first=$(snapshot 0.2.0 20261222)
echo three >"$repo/code.txt" && commit "2026-12-22 23:59:59"
second=$(snapshot 0.2.0 20261222)
echo four >"$repo/code.txt" && commit "2026-12-23 00:00:00"
third=$(snapshot 0.2.0 20261223)
# A later Debian revision of 0.2.0 holds 0.2.0's code, older than theirs.
expect_order 0.2.0-1 0.2.0-2 "$first" "$second" "$third" 0.2.0.1-1 0.2.1~rc1-1 0.2.1-1
after_snapshots=$(in_repo rev-parse HEAD)

# A Debian revision keeps the upstream files: packed from 0.2.0's release,
# whose orig tarball it shares, even after a change in debian/ alone.
in_repo checkout -q -b revision "$release"
echo "Source: pairstat" >"$repo/debian/control" && commit "2026-12-24 08:00:00"
snapshot 0.2.0 20261224 >/dev/null
add_entry 0.2.0-2 && commit "2026-12-24 09:00:00"
expect_plan 0.2.0-2 "$release"
# ... and is refused where the upstream files changed.
in_repo checkout -q main
add_entry 0.2.0-2 && commit "2026-12-24 10:00:00"
expect_refusal "changes files outside debian/"

# A new upstream version needs its section in CHANGELOG.md.
in_repo checkout -q -b unlisted "$after_snapshots"
add_entry 0.2.1-1 && commit "2026-12-25 08:00:00"
expect_refusal "no section \"## 0.2.1 - YYYY-MM-DD\""

# Set on a branch and merged: the merge is a snapshot, the branch's commit
# the release.
in_repo checkout -q -b release "$after_snapshots"
add_entry 0.2.1-1 && add_section 0.2.1 && commit "2026-12-25 09:00:00"
expect_plan 0.2.1-1
new_release=$(in_repo rev-parse HEAD)
in_repo checkout -q -b merged "$after_snapshots"
echo five >"$repo/other.txt" && commit "2026-12-25 10:00:00"
GIT_AUTHOR_DATE="2026-12-25 11:00:00 +0000" GIT_COMMITTER_DATE="2026-12-25 11:00:00 +0000" \
  in_repo merge -q --no-edit release
merge=$(snapshot 0.2.1 20261225)
expect_order "$third" 0.2.1-1 "$merge" 0.2.2-1
in_repo checkout -q "$new_release"
expect_plan 0.2.1-1
