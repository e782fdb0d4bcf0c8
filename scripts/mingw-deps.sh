#!/usr/bin/env bash
# Builds, for 64-bit Windows with MinGW-w64, the libraries that pairstat's
# Windows build and its tests link and Debian does not ship for it: GMP,
# MPFR and libxlsxwriter (on the libz-mingw-w64-dev zlib) from Debian's own
# source packages, GoogleTest from /usr/src/googletest (the googletest
# package), all static. They go into a cache outside every
# build folder, one prefix for each set of package and compiler versions,
# so that a machine builds them once; the prefix is the last line printed:
#   prefix=$(scripts/mingw-deps.sh)
#   scripts/build.sh build-windows -DCMAKE_TOOLCHAIN_FILE=$PWD/cmake/x86_64-w64-mingw32.cmake \
#     -DCMAKE_PREFIX_PATH="$prefix" -DPAIRSTAT_GUI=OFF -DPAIRSTAT_BUILD_TESTS=ON
# The sources come with apt-get source from the Debian mirror of the
# system's own sources (scripts/debian-source.sh), with neither root nor
# sudo. scripts/setup.sh test installs the tools used here.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
host=x86_64-w64-mingw32
home=${HOME:-$(getent passwd "$(id -u)" | cut -d: -f6)}
cache=${XDG_CACHE_HOME:-$home/.cache}/pairstat/mingw-deps
jobs=$(nproc)

for tool in apt-get dpkg-source m4 make gcc cmake $host-gcc-posix $host-g++-posix; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is missing: run scripts/setup.sh test" >&2; exit 1; }
done
[ -f /usr/$host/lib/libz.a ] || { echo "$0: MinGW-w64's zlib is missing: run scripts/setup.sh test" >&2; exit 1; }
[ -f /usr/src/googletest/CMakeLists.txt ] || { echo "$0: /usr/src/googletest is missing: run scripts/setup.sh test" >&2; exit 1; }

mkdir -p "$cache"
# One run at a time: a second one waits, then finds the first one's prefix.
exec 9>"$cache/lock"
flock 9

. "$top/scripts/debian-source.sh"
debian_source_init "$cache/apt"

# The version of the source package that apt-get source fetches, as its .dsc names it.
source_version() {
  "${apt_source[@]}" source --print-uris "$1" | sed -n "s/^'[^']*' $1_\(.*\)\.dsc .*/\1/p"
}
gmp=$(source_version gmp)
mpfr=$(source_version mpfr4)
xlsxwriter=$(source_version libxlsxwriter)
[ -n "$gmp" ] && [ -n "$mpfr" ] && [ -n "$xlsxwriter" ] ||
  { echo "$0: the source lists name no gmp, mpfr4 or libxlsxwriter" >&2; exit 1; }
zlib=$(dpkg-query -W -f='${Version}' libz-mingw-w64-dev)
googletest=$(dpkg-query -W -f='${Version}' googletest)
compiler=$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)
# How they are built is part of the key as well.
recipe=$(cat "$0" "$top/scripts/debian-source.sh" "$top/cmake/x86_64-w64-mingw32.cmake" | sha256sum | cut -c1-8)
prefix=$cache/gmp-${gmp}_mpfr4-${mpfr}_libxlsxwriter-${xlsxwriter}_zlib-${zlib}_googletest-${googletest}_gcc-${compiler}_recipe-$recipe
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

SECONDS=0
fetch_source gmp
fetch_source mpfr4
# Without libxlsxwriter the Windows tool is built without workbooks.
workbooks=yes
fetch_source libxlsxwriter optional || workbooks=no
echo "fetched gmp $gmp, mpfr4 $mpfr and libxlsxwriter $xlsxwriter in $SECONDS s" >&2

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

# libxlsxwriter with the minizip it carries (MinGW-w64 has none of its own)
# on MinGW-w64's zlib, the same zlib version as Debian's own, so that a
# workbook is the Linux tool's to the byte. Its numbers go through printf's
# %.16G: MinGW-w64's own printf (__USE_MINGW_ANSI_STDIO) writes them as
# glibc does, where the system's would write three exponent digits.
if [ $workbooks = yes ]; then
  SECONDS=0
  xlsxwriter_source=$(cd "$work"/libxlsxwriter-*/ && pwd)
  step xlsxwriter-configure cmake -S "$xlsxwriter_source" -B xlsxwriter-build \
    -DCMAKE_TOOLCHAIN_FILE="$top/cmake/x86_64-w64-mingw32.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS=-D__USE_MINGW_ANSI_STDIO=1 -DBUILD_SHARED_LIBS=OFF -DUSE_SYSTEM_MINIZIP=OFF \
    -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF -DCMAKE_INSTALL_PREFIX="$prefix"
  step xlsxwriter-make cmake --build xlsxwriter-build -j "$jobs"
  step xlsxwriter-install env DESTDIR="$stage" cmake --install xlsxwriter-build
  echo "built libxlsxwriter $xlsxwriter in $SECONDS s" >&2
else
  echo "$0: the Windows tool is built without workbooks" >&2
fi

SECONDS=0
step googletest-configure cmake -S /usr/src/googletest -B googletest-build \
  -DCMAKE_TOOLCHAIN_FILE="$top/cmake/x86_64-w64-mingw32.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX="$prefix"
step googletest-make cmake --build googletest-build -j "$jobs"
step googletest-install env DESTDIR="$stage" cmake --install googletest-build
echo "built googletest $googletest in $SECONDS s" >&2

# CMake finds the libraries themselves; libtool's files, pkg-config's
# and MPFR's documents are not needed.
rm -rf "$stage$prefix"/lib/*.la "$stage$prefix/lib/pkgconfig" "$stage$prefix/share"
mv "$stage$prefix" "$prefix"
echo "$prefix"
