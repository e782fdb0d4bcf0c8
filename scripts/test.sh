#!/usr/bin/env bash
# Installs what is missing, builds pairstat and runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh" "$top/build" -DPAIRSTAT_BUILD_TESTS=ON
ctest --test-dir "$top/build" --output-on-failure -j "$(nproc)"
