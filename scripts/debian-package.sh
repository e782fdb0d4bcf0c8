#!/usr/bin/env bash
# Builds the Debian source and binary packages of the committed HEAD as a
# distribution would: the orig tarball from `git archive` (without debian/),
# unpacked in a scratch folder with debian/ added, then
# `dpkg-buildpackage -us -uc`. DEB_BUILD_OPTIONS passes through (nocheck,
# parallel=N ...). The .dsc, .changes, .buildinfo, tarballs and .debs land in
# OUTPUT_DIR (default build-debian/), the build's log in OUTPUT_DIR/build.log.
# Usage: scripts/debian-package.sh [OUTPUT_DIR]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$top/build-debian}" && cd "${1:-$top/build-debian}" && pwd)
fail() { echo "debian-package: $*" >&2; exit 1; }

git -C "$top" rev-parse --verify -q HEAD >/dev/null || fail "$top is no git work tree with a commit"
[ -z "$(git -C "$top" status --porcelain --untracked-files=no)" ] ||
  echo "debian-package: packaging HEAD; the uncommitted changes are not in it" >&2

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
git -C "$top" show HEAD:debian/changelog >"$scratch/changelog"
version=$(dpkg-parsechangelog -l "$scratch/changelog" -S Version)
upstream=${version%-*}
source=pairstat-$upstream

# The tar's times are the commit's, and gzip -n leaves out its own, so one
# commit gives one tarball byte for byte.
git -C "$top" archive --format=tar --prefix="$source/" HEAD -- . ':!debian' |
  gzip -n -9 >"$scratch/pairstat_$upstream.orig.tar.gz"
tar -xzf "$scratch/pairstat_$upstream.orig.tar.gz" -C "$scratch"
git -C "$top" archive --format=tar HEAD debian | tar -x -C "$scratch/$source"

(cd "$scratch/$source" && dpkg-buildpackage -us -uc) >"$out/build.log" 2>&1 ||
  { tail -n 40 "$out/build.log" >&2; fail "dpkg-buildpackage failed; its log: $out/build.log"; }

rm -f "$out"/pairstat_* "$out"/pairstat-dbgsym_*
find "$scratch" -maxdepth 1 -type f -name 'pairstat*' ! -name changelog -exec mv -t "$out" {} +
echo "packages of pairstat $version in $out:"
(cd "$out" && ls pairstat*)
