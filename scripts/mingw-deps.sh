#!/usr/bin/env bash
# Builds, for 64-bit Windows with MinGW-w64, the libraries that pairstat's
# Windows build and its tests link and Debian does not ship for it: GMP and
# MPFR from Debian's own source packages, GoogleTest from /usr/src/googletest
# (the googletest package), all static. They go into a cache outside every
# build folder, one prefix for each set of package and compiler versions,
# so that a machine builds them once; the prefix is the last line printed:
#   prefix=$(scripts/mingw-deps.sh)
#   scripts/build.sh build-windows -DCMAKE_TOOLCHAIN_FILE=$PWD/cmake/x86_64-w64-mingw32.cmake \
#     -DCMAKE_PREFIX_PATH="$prefix" -DPAIRSTAT_GUI=OFF -DPAIRSTAT_BUILD_TESTS=ON
# The sources come with apt-get source from the Debian mirror of the
# system's own sources, through a source list and apt state of the cache's
# own: the system's apt set-up stays as it is, and neither root nor sudo is
# needed. scripts/setup.sh test installs the tools used here.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
host=x86_64-w64-mingw32
home=${HOME:-$(getent passwd "$(id -u)" | cut -d: -f6)}
cache=${XDG_CACHE_HOME:-$home/.cache}/pairstat/mingw-deps
jobs=$(nproc)

for tool in apt-get dpkg-source m4 make gcc cmake $host-gcc-posix $host-g++-posix; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is missing: run scripts/setup.sh test" >&2; exit 1; }
done
[ -f /usr/src/googletest/CMakeLists.txt ] || { echo "$0: /usr/src/googletest is missing: run scripts/setup.sh test" >&2; exit 1; }

mkdir -p "$cache"
# One run at a time: a second one waits, then finds the first one's prefix.
exec 9>"$cache/lock"
flock 9

apt_state=$cache/apt
apt=(apt-get -q -o Dir::Etc::SourceList="$apt_state/sources.list" -o Dir::Etc::SourceParts=-
     -o Dir::State::Lists="$apt_state/lists" -o Dir::Cache="$apt_state/cache")
# Root's downloads would run as the user _apt, who may not enter root's home.
[ "$(id -u)" -ne 0 ] || apt+=(-o APT::Sandbox::User=root)
mkdir -p "$apt_state/lists/partial" "$apt_state/cache"

# Source entries for the suites of this Debian release (the release, its
# updates and its security updates) on the mirrors the system uses, as apt
# itself reads the system's sources in either format; read again only when
# one of them changed since, as apt can take seconds for it.
system_sources=(/etc/apt/sources.list /etc/apt/sources.list.d)
if [ ! -e "$apt_state/sources.list" ] ||
   [ -n "$(find "${system_sources[@]}" -newer "$apt_state/sources.list" 2>/dev/null)" ]; then
  release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  sources=$(apt-get indextargets --no-release-info --format '$(TARGET_OF) $(REPO_URI) $(RELEASE) $(COMPONENT)' |
    awk -v r="$release" '$1 == "deb" && $4 == "main" && ($3 == r || $3 == r "-updates" || $3 == r "-security") {
      print "deb-src", $2, $3, "main" }' | sort -u)
  [ -n "$sources" ] || { echo "$0: the system's apt sources hold no Debian '$release' main" >&2; exit 1; }
  if [ "$sources" != "$(cat "$apt_state/sources.list" 2>/dev/null)" ]; then
    rm -f "$apt_state/fetched"
  fi
  printf '%s\n' "$sources" >"$apt_state/sources.list"
fi
# The lists are fetched again when the sources change and once a day; the
# last ones serve when the mirror cannot be reached.
if [ -z "$(find "$apt_state/fetched" -mmin -1440 2>/dev/null)" ]; then
  if "${apt[@]}" -qq update >&2; then
    touch "$apt_state/fetched"
  elif [ -e "$apt_state/fetched" ]; then
    echo "$0: the mirror cannot be reached: the source lists of $(date -r "$apt_state/fetched" +%F) serve" >&2
  else
    exit 1
  fi
fi

# The version of the source package that apt-get source fetches, as its .dsc names it.
source_version() {
  "${apt[@]}" source --print-uris "$1" | sed -n "s/^'[^']*' $1_\(.*\)\.dsc .*/\1/p"
}
gmp=$(source_version gmp)
mpfr=$(source_version mpfr4)
[ -n "$gmp" ] && [ -n "$mpfr" ] || { echo "$0: the source lists name no gmp or no mpfr4" >&2; exit 1; }
googletest=$(dpkg-query -W -f='${Version}' googletest)
compiler=$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)
# How they are built is part of the key as well.
recipe=$(cat "$0" "$top/cmake/x86_64-w64-mingw32.cmake" | sha256sum | cut -c1-8)
prefix=$cache/gmp-${gmp}_mpfr4-${mpfr}_googletest-${googletest}_gcc-${compiler}_recipe-$recipe
if [ -d "$prefix" ]; then
  echo "$prefix"
  exit 0
fi

# Built in a folder beside the cache and installed under stage/ (as DESTDIR),
# the prefix appears whole or not at all.
work=$(mktemp -d "$cache/work.XXXXXX")
trap 'rm -rf "$work"' EXIT
stage=$work/stage
cd "$work"

# Runs a command with its output in a log, shown when the command fails.
step() {
  local log=$work/$1.log
  shift
  if ! "$@" >"$log" 2>&1; then
    echo "$0: failed: $*" >&2
    tail -n 40 "$log" >&2
    exit 1
  fi
}

# A source package unpacked into PACKAGE-VERSION/. Where the mirror lacks
# its Debian part (seen for Debian 13's mpfr4), the upstream tarball, which
# apt fetched all the same, is unpacked instead: the library is the same,
# as the Debian part only patches its documentation and packaging.
fetch_source() {
  local log=$work/fetch-$1.log orig
  "${apt[@]}" source "$1" >"$log" 2>&1 && return
  orig=$(ls "$work/$1_"*.orig.tar.* 2>/dev/null | head -n 1)
  if [ -z "$orig" ] || ! grep -q "debian\.tar\..*404" "$log"; then
    echo "$0: failed: apt-get source $1" >&2
    tail -n 40 "$log" >&2
    exit 1
  fi
  echo "$0: the mirror has no Debian part of $1: building its upstream source" >&2
  mkdir "$work/$1-upstream"
  tar -xf "$orig" -C "$work/$1-upstream" --strip-components=1
}
SECONDS=0
fetch_source gmp
fetch_source mpfr4
echo "fetched gmp $gmp and mpfr4 $mpfr in $SECONDS s" >&2

# GMP for a generic x86_64, as Debian's amd64 package is built: its
# assembler (x86_64/k8) uses no instruction beyond the first x86_64
# processors', whatever the build machine's processor is, and CFLAGS name no
# -march. Debian's tarball leaves out doc/, whose Makefile.in the configure
# script still wants; make builds the library's folders only, so neither the
# documentation nor the test suite is made.
SECONDS=0
gmp_source=$(cd "$work"/gmp-*/ && pwd)
mkdir -p "$gmp_source/doc" gmp-build
: >"$gmp_source/doc/Makefile.in"
gmp_parts=(SUBDIRS="mpn mpz mpq mpf printf scanf rand")
(
  cd gmp-build
  step gmp-configure "$gmp_source/configure" --build="$(gcc -dumpmachine)" --host=$host \
    CC=$host-gcc-posix CFLAGS=-O2 --prefix="$prefix" --disable-shared --enable-static
  step gmp-make make -j "$jobs" "${gmp_parts[@]}"
  step gmp-install make install "${gmp_parts[@]}" DESTDIR="$stage"
)
echo "built gmp $gmp in $SECONDS s" >&2

# MPFR's library and headers only: neither its documentation nor its tests.
SECONDS=0
mpfr_source=$(cd "$work"/mpfr4-*/ && pwd)
mkdir mpfr-build
(
  cd mpfr-build
  step mpfr-configure "$mpfr_source/configure" --build="$(gcc -dumpmachine)" --host=$host \
    CC=$host-gcc-posix CFLAGS=-O2 --prefix="$prefix" --disable-shared --enable-static \
    --with-gmp-include="$stage$prefix/include" --with-gmp-lib="$stage$prefix/lib"
  step mpfr-make make -j "$jobs" SUBDIRS=src
  step mpfr-install make install SUBDIRS=src DESTDIR="$stage"
)
echo "built mpfr4 $mpfr in $SECONDS s" >&2

SECONDS=0
step googletest-configure cmake -S /usr/src/googletest -B googletest-build \
  -DCMAKE_TOOLCHAIN_FILE="$top/cmake/x86_64-w64-mingw32.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX="$prefix"
step googletest-make cmake --build googletest-build -j "$jobs"
step googletest-install env DESTDIR="$stage" cmake --install googletest-build
echo "built googletest $googletest in $SECONDS s" >&2

# CMake finds the libraries themselves; libtool's files and MPFR's
# documents are not needed.
rm -rf "$stage$prefix"/lib/*.la "$stage$prefix/share"
mv "$stage$prefix" "$prefix"
echo "$prefix"
