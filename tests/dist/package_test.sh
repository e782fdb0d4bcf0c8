#!/usr/bin/env bash
# Builds the Debian source and binary packages with scripts/debian-package.sh
# (DEB_BUILD_OPTIONS as the caller gives them), lets lintian check the
# .changes, checks the binary package's version, files and dependencies and
# that a second build under another umask gives the same source package and
# .debs, installs the package into a scratch root and runs the installed
# pairstat-report on the installed example data against the golden report.
# Usage: package_test.sh SOURCE_DIR WORK_DIR EXPECTED_REPORT
set -euo pipefail
source_dir=$1 work=$2 expected=$3
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
export LC_ALL=C.UTF-8

out=$work/out
rm -rf "$work"
# Built under umask 077 here and under 002 below.
(umask 077 && "$source_dir/scripts/debian-package.sh" "$out" >/dev/null)
read -r version origin <<<"$("$source_dir/scripts/debian-version.sh" "$source_dir")"
release=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
upstream=${version%-*}
arch=$(dpkg --print-architecture)
deb=$out/pairstat_${version}_$arch.deb
sources=(pairstat_$upstream.orig.tar.gz pairstat_$version.debian.tar.xz pairstat_$version.dsc)
for file in "${sources[@]}" pairstat_${version}_$arch.changes pairstat_${version}_$arch.deb \
  pairstat-dbgsym_${version}_$arch.deb; do
  [ -f "$out/$file" ] || fail "no $file among $(cd "$out" && echo *)"
done
# The package's changelog starts with the version's entry: a snapshot's is
# generated, UNRELEASED, naming its commit; a release's is debian/changelog's.
changelog=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/pairstat/changelog.Debian.gz | gzip -d)
[ "$(dpkg-parsechangelog -l - -S Version <<<"$changelog")" = "$version" ] ||
  fail "the package's changelog does not start with $version"
if [ "$version" != "$release" ]; then
  [ "$(dpkg-parsechangelog -l - -S Distribution <<<"$changelog")" = UNRELEASED ] &&
    grep -q "Snapshot of commit $origin\." <<<"$(dpkg-parsechangelog -l - -S Changes <<<"$changelog")" ||
    fail "the snapshot's changelog entry is not UNRELEASED or does not name $origin: $changelog"
fi
# Debian's flags with every hardening feature (bindnow is the one that
# hardening=+all adds), and warnings never errors.
grep -q -- '-Wl,-z,now' "$out/build.log" || fail "the build does not link with -z now: $out/build.log"
grep -qE -- '-Werror( |$)' "$out/build.log" && fail "the package's build makes warnings errors: $out/build.log"
tar -tzf "$out/pairstat_$upstream.orig.tar.gz" | grep "^pairstat-$upstream/debian/" >/dev/null &&
  fail "the orig tarball holds debian/"

# Debian 13's lintian reports the homepage that its appstreamcli misses in
# the metainfo, which the project does not have yet; the install check
# allows that issue alone. It cannot be overridden in debian/: Debian 12's
# lintian does not know the tag and calls its override an error. (A
# snapshot's changelog has two entries, so lintian tells, as information,
# that the override of initial-upload-closes-no-bugs is unused there.)
suppressed=()
lintian-explain-tags appstream-metadata-validation-failed >/dev/null 2>&1 &&
  suppressed=(--suppress-tags appstream-metadata-validation-failed)
lintian --fail-on error,warning "${suppressed[@]}" "$out/pairstat_${version}_$arch.changes" >"$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log"; fail "lintian reports errors or warnings"; }

# The package holds what an install holds, the picture module, Debian's
# documents and lintian's overrides, and nothing else.
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
expected_files=$( {
  sed 's|^|./usr/|' "$here/installed-files.txt"
  printf './usr/%s\n' "lib/$multiarch/pairstat/pairstat-chart-picture.so" share/doc/pairstat/copyright \
    share/doc/pairstat/changelog.gz share/doc/pairstat/changelog.Debian.gz share/lintian/overrides/pairstat
} | sort)
packaged=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)
[ "$packaged" = "$expected_files" ] ||
  fail "the package's files differ from the expected ones: $(diff <(echo "$expected_files") <(echo "$packaged"))"

# Depends names the font and, for every library the programs and the module
# link, the package that holds it here; each of its relations is met by a
# package installed on this machine (whatever the library packages are
# called in this release).
depends=$(dpkg-deb -f "$deb" Depends)
names=$(sed -e 's/ ([^)]*)//g' -e 's/, /\n/g' <<<"$depends")
root=$work/root
dpkg-deb -x "$deb" "$root"
for binary in "$root/usr/bin/pairstat" "$root/usr/bin/pairstat-report" "$root/usr/lib/$multiarch/pairstat/"*.so; do
  for library in $(objdump -p "$binary" | awk '$1 == "NEEDED" {print $2}'); do
    owner=$(dpkg -S "/usr/lib/$multiarch/$library" "/lib/$multiarch/$library" 2>/dev/null | head -n 1 | cut -d: -f1) || true
    [ -n "$owner" ] || fail "no installed package holds $library"
    grep -qxF "$owner" <<<"$names" || fail "Depends lacks $owner (for $library of $binary): $depends"
  done
done
for name in fonts-dejavu-core qt6-qpa-plugins; do
  grep -qxF $name <<<"$names" || fail "Depends lacks $name: $depends"
done
[ "$(dpkg-deb -f "$deb" Multi-Arch)" = foreign ] || fail "the package is not Multi-Arch: foreign"
while read -r relation; do
  met=no
  IFS='|' read -ra alternatives <<<"$relation"
  for alternative in "${alternatives[@]}"; do
    read -r name _ <<<"$alternative"
    operator="" wanted=""
    [[ $alternative =~ \((..?)\ (.*)\) ]] && operator=${BASH_REMATCH[1]} wanted=${BASH_REMATCH[2]}
    # One line per architecture the package is installed for.
    while read -r status installed; do
      [ "$status" = ii ] || continue
      [ -z "$operator" ] || dpkg --compare-versions "$installed" "$operator" "$wanted" || continue
      met=yes
    done < <(dpkg-query -W -f='${db:Status-Abbrev} ${Version}\n' "$name" 2>/dev/null)
  done
  [ $met = yes ] || fail "no installed package meets \"$relation\""
done < <(sed 's/, /\n/g' <<<"$depends")

# Reproducible: the same commit built again in another folder, later, in
# another time zone and with another umask gives the same source package and
# .debs byte for byte (the dates come from debian/changelog or the commit).
(umask 002 && TZ=Pacific/Kiritimati "$source_dir/scripts/debian-package.sh" "$work/again" >/dev/null)
for file in "${sources[@]}" pairstat_${version}_$arch.deb pairstat-dbgsym_${version}_$arch.deb; do
  cmp "$out/$file" "$work/again/$file" || fail "a second build gives another $file"
done

# As root the package is installed into the scratch root with dpkg --root;
# otherwise (dpkg would need root) the unpacked files are used.
if [ "$(id -u)" -eq 0 ]; then
  rm -rf "$root"
  mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
  touch "$root/var/lib/dpkg/status"
  dpkg --root="$root" --log=/dev/null --force-depends -i "$deb" >"$work/dpkg.log" 2>&1 ||
    { cat "$work/dpkg.log"; fail "dpkg --root could not install the package"; }
  dpkg --root="$root" -s pairstat | grep -x "Status: install ok installed" >/dev/null || fail "dpkg does not list pairstat as installed"
fi
"$here/check_installed.sh" "$root/usr"

[ "$("$root/usr/bin/pairstat-report" --version)" = "pairstat-report ${release%-*}" ] || fail "pairstat-report --version"
LC_ALL=C "$root/usr/bin/pairstat-report" "$root/usr/share/pairstat/data.txt" >"$work/report" ||
  fail "the installed pairstat-report failed on the installed data"
cmp "$work/report" "$expected" || fail "the installed report differs from $expected"
echo "package $(basename "$deb"), $(stat -c %s "$deb") bytes, Depends: $depends"
