#!/usr/bin/env bash
# Installs what is missing, builds pairstat and runs every test: the suite in
# the normal build, the suite again with AddressSanitizer and
# UndefinedBehaviorSanitizer, and each fuzz target for a short while.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh" test

echo "== tests"
"$top/scripts/build.sh" "$top/build" -DPAIRSTAT_BUILD_TESTS=ON
ctest --test-dir "$top/build" --output-on-failure -j "$(nproc)"

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
"$top/scripts/build.sh" "$top/build-asan" -DPAIRSTAT_BUILD_TESTS=ON -DPAIRSTAT_SANITIZE=ON
LSAN_OPTIONS="suppressions=$top/tests/lsan.supp" UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir "$top/build-asan" --output-on-failure -j "$(nproc)"

echo "== fuzz targets, 20 s each"
"$top/scripts/fuzz.sh" 20
