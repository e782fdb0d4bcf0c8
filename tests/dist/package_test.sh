#!/usr/bin/env bash
# Builds the Debian package as a distribution would (g++, Release, Debian's
# compiler and linker flags, prefix /usr), checks its name, contents and
# dependencies, lets lintian look for errors, installs it into a scratch
# root and runs the installed pairstat-report on the installed example data.
# Usage: package_test.sh SOURCE_DIR WORK_DIR VERSION WERROR EXPECTED_REPORT
set -euo pipefail
source_dir=$1 work=$2 version=$3 werror=$4 expected=$5
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }

build=$work/build
eval "$(dpkg-buildflags --export=sh)"
export CXXFLAGS="$CXXFLAGS $CPPFLAGS"
CXX=g++ cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DPAIRSTAT_WERROR="$werror" >/dev/null
cmake --build "$build" -j "$(nproc)" >"$work/build.log" 2>&1 || { tail -n 30 "$work/build.log"; fail "the build failed"; }
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack failed"; }

deb=$build/pairstat_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb"); cpack made: $(ls "$build"/*.deb 2>/dev/null)"

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
while read -r file; do
  grep -qx "./usr/$file" <<<"$contents" || fail "the package lacks /usr/$file"
done <"$here/installed-files.txt"
# Whatever the build installs (modules loaded at run time included) is in
# the package, and nothing else.
DESTDIR=$work/install cmake --install "$build" >/dev/null
installed=$(cd "$work/install" && find . ! -type d | sort)
packaged=$(grep -v '/$' <<<"$contents" | sort)
[ "$installed" = "$packaged" ] || fail "the package and the install differ: $(diff <(echo "$installed") <(echo "$packaged"))"
rm -rf "$work/install"

depends=$(dpkg-deb -f "$deb" Depends)
names=$(sed -e 's/ ([^)]*)//g' -e 's/, /\n/g' <<<"$depends")
for dependency in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 fonts-dejavu-core; do
  grep -qxF "$dependency" <<<"$names" || fail "Depends lacks $dependency: $depends"
done

lintian --fail-on error "$deb" 2>/dev/null || fail "lintian reports errors"

# As root the package is installed into the scratch root with dpkg --root;
# otherwise (dpkg would need root) it is unpacked there.
root=$work/root
rm -rf "$root"
if [ "$(id -u)" -eq 0 ]; then
  mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
  touch "$root/var/lib/dpkg/status"
  dpkg --root="$root" --log=/dev/null --force-depends -i "$deb" >"$work/dpkg.log" 2>&1 ||
    { cat "$work/dpkg.log"; fail "dpkg --root could not install the package"; }
  dpkg --root="$root" -s pairstat | grep -x "Status: install ok installed" >/dev/null || fail "dpkg does not list pairstat as installed"
else
  dpkg-deb -x "$deb" "$root"
fi
"$here/check_installed.sh" "$root/usr"

[ "$("$root/usr/bin/pairstat-report" --version)" = "pairstat-report $version" ] || fail "pairstat-report --version"
LC_ALL=C "$root/usr/bin/pairstat-report" "$root/usr/share/pairstat/data.txt" >"$work/report" ||
  fail "the installed pairstat-report failed on the installed data"
cmp "$work/report" "$expected" || fail "the installed report differs from $expected"
echo "package $(basename "$deb"), $(stat -c %s "$deb") bytes, Depends: $depends"
