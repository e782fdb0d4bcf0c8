#!/usr/bin/env bash
# Installs what is missing, builds pairstat and starts its window in
# examples/, where a data.txt waits to be loaded.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh" "$top/build"
cd "$top/examples"
exec "$top/build/app/pairstat"
