#!/usr/bin/env bash
# Builds the Debian source and binary packages of the committed HEAD as a
# distribution would: the orig tarball from `git archive` (without debian/),
# unpacked in a scratch folder with HEAD's debian/ added, then
# `dpkg-buildpackage -us -uc`. The version is the one scripts/debian-version.sh
# gives: a release's own, or for any other commit a snapshot version, whose
# entry the scratch copy of debian/changelog gets on top. DEB_BUILD_OPTIONS
# passes through (nocheck, parallel=N ...). The .dsc, .changes, .buildinfo,
# tarballs and .debs land in OUTPUT_DIR (default build-debian/), the build's
# log in OUTPUT_DIR/build.log.
# Usage: scripts/debian-package.sh [OUTPUT_DIR]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$top/build-debian}" && cd "${1:-$top/build-debian}" && pwd)
fail() { echo "debian-package: $*" >&2; exit 1; }

# The files of the tarballs have the same modes whatever the caller's umask
# or git's tar.umask: dpkg-source records the modes it finds in debian/, and
# tar run by root keeps those of the archive.
umask 022

plan=$("$top/scripts/debian-version.sh" "$top")
read -r version origin <<<"$plan"
[ -z "$(git -C "$top" status --porcelain --untracked-files=no)" ] ||
  echo "debian-package: packaging HEAD; the uncommitted changes are not in it" >&2

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
upstream=${version%-*}
source=$scratch/pairstat-$upstream

# The tar's times are the commit's, and gzip -n leaves out its own, so one
# commit gives one tarball byte for byte.
git -C "$top" -c tar.umask=0022 archive --format=tar --prefix="pairstat-$upstream/" "$origin" -- . ':!debian' |
  gzip -n -9 >"$scratch/pairstat_$upstream.orig.tar.gz"
tar -xzf "$scratch/pairstat_$upstream.orig.tar.gz" -C "$scratch"
git -C "$top" -c tar.umask=0022 archive --format=tar HEAD debian | tar -x -C "$source"

# A snapshot's entry, dated with its commit, by the maintainer of the entry
# below it; UNRELEASED, as it is never to be uploaded.
if [ "$version" != "$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)" ]; then
  maintainer=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Maintainer)
  date=$(TZ=UTC0 git -C "$top" show -s --date=rfc-local --format=%cd "$origin")
  { printf 'pairstat (%s) UNRELEASED; urgency=medium\n\n  * Snapshot of commit %s.\n\n -- %s  %s\n\n' \
      "$version" "$origin" "$maintainer" "$date"
    cat "$source/debian/changelog"; } >"$scratch/changelog"
  mv "$scratch/changelog" "$source/debian/changelog"
fi

(cd "$source" && dpkg-buildpackage -us -uc) >"$out/build.log" 2>&1 ||
  { tail -n 40 "$out/build.log" >&2; fail "dpkg-buildpackage failed; its log: $out/build.log"; }

rm -f "$out"/pairstat_* "$out"/pairstat-dbgsym_*
find "$scratch" -maxdepth 1 -type f -name 'pairstat*' -exec mv -t "$out" {} +
echo "packages of pairstat $version in $out:"
(cd "$out" && ls pairstat*)
