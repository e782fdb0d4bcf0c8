#!/usr/bin/env bash
# Installs what is missing, builds pairstat and runs every test: the suite
# but its end-to-end and packaging tests cross-built for Windows with
# MinGW-w64 (against a Qt that scripts/mingw-qt.sh builds) and run under
# Wine, the suite in the normal build (the Windows tool's tests among it,
# under Wine), the suite again with AddressSanitizer and
# UndefinedBehaviorSanitizer, the suite but its end-to-end and packaging
# tests built with clang, the Qt-free suite with the software extended
# type, the Qt-free suite cross-built for arm64 under qemu, and each fuzz
# target for a short while; then builds the Debian source and binary
# packages (without their tests, which the suite has run) and checks them.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh" test

echo "== tests cross-built for Windows, the window's among them, under Wine"
mingw_libraries=$("$top/scripts/mingw-deps.sh")
# Built once a machine, then cached.
mingw_qt=$("$top/scripts/mingw-qt.sh")
# Workbooks where libxlsxwriter's source could be had.
workbooks=ON
[ -e "$mingw_libraries/include/xlsxwriter.h" ] || workbooks=OFF
"$top/scripts/build.sh" "$top/build-windows" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/x86_64-w64-mingw32.cmake" \
  -DCMAKE_PREFIX_PATH="$mingw_libraries;$mingw_qt" -DQT_HOST_PATH=/usr -DPAIRSTAT_BUILD_TESTS=ON -DPAIRSTAT_GUI=ON \
  -DPAIRSTAT_WORKBOOKS=$workbooks
ctest --test-dir "$top/build-windows" --output-on-failure -j "$(nproc)"

echo "== tests"
"$top/scripts/build.sh" "$top/build" -DPAIRSTAT_BUILD_TESTS=ON \
  -DPAIRSTAT_WINDOWS_REPORT_TOOL="$top/build-windows/cli/pairstat-report.exe" -DPAIRSTAT_WINDOWS_QT="$mingw_qt"
ctest --test-dir "$top/build" --output-on-failure -j "$(nproc)"

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
"$top/scripts/build.sh" "$top/build-asan" -DPAIRSTAT_BUILD_TESTS=ON -DPAIRSTAT_SANITIZE=ON
# The tests' own properties set the sanitizers' options.
ctest --test-dir "$top/build-asan" --output-on-failure -j "$(nproc)"

echo "== tests built with clang"
CXX=clang++ "$top/scripts/build.sh" "$top/build-clang" -DPAIRSTAT_BUILD_TESTS=ON
ctest --test-dir "$top/build-clang" --output-on-failure -j "$(nproc)" -E 'end_to_end|^dist_'

echo "== tests without Qt, in the software extended type"
"$top/scripts/build.sh" "$top/build-soft" -DPAIRSTAT_BUILD_TESTS=ON -DPAIRSTAT_GUI=OFF -DPAIRSTAT_SOFT_EXTENDED=ON
ctest --test-dir "$top/build-soft" --output-on-failure -j "$(nproc)"

echo "== tests without Qt, cross-built for arm64, under qemu-aarch64"
"$top/scripts/build.sh" "$top/build-arm64" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/aarch64-linux-gnu.cmake" \
  -DPAIRSTAT_BUILD_TESTS=ON -DPAIRSTAT_GUI=OFF
ctest --test-dir "$top/build-arm64" --output-on-failure -j "$(nproc)"

echo "== fuzz targets, 20 s each"
"$top/scripts/fuzz.sh" 20

echo "== the Debian package"
DEB_BUILD_OPTIONS="nocheck ${DEB_BUILD_OPTIONS:-}" "$top/tests/dist/package_test.sh" "$top" "$top/build-package" \
  "$top/tests/analysis/fixtures/us-arrests.report"
