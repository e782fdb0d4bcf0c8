#!/usr/bin/env bash
# Installs the build into a scratch DESTDIR and checks what landed there.
# Usage: install_test.sh BUILD_DIR INSTALL_PREFIX
set -euo pipefail
build=$1 prefix=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR=$root cmake --install "$build" >/dev/null
"$(dirname "$0")/check_installed.sh" "$root$prefix"
