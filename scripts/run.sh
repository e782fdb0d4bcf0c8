#!/usr/bin/env bash
# Installs what is missing, builds pairstat and runs it on examples/data.txt.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh" "$top/build"
cd "$top/examples"
exec "$top/build/cli/pairstat-report"
