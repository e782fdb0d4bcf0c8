#!/usr/bin/env bash
# The Debian package's version is the project's plus a Debian revision.
# Usage: debian_version_test.sh SOURCE_DIR PROJECT_VERSION
set -euo pipefail
version=$(LC_ALL=C.UTF-8 dpkg-parsechangelog -l "$1/debian/changelog" -S Version)
[[ $version =~ ^"$2"-[0-9]+$ ]] || { echo "FAIL: debian/changelog's version $version is not $2-REVISION" >&2; exit 1; }
