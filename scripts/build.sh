#!/usr/bin/env bash
# Configures and builds pairstat in build/ (or the folder given as $1, with
# further CMake options after it); warnings are errors here.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
shift || true
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPAIRSTAT_WERROR=ON "$@" >/dev/null
cmake --build "$build" -j "$(nproc)"
