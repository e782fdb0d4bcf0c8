#!/usr/bin/env bash
# Runs a Windows program of the window's tests under Wine, on an Xvfb and
# in a wineserver of its own (wine_session.sh); its exit status is the
# program's.
# Usage: wine_window_run.sh PROGRAM [ARGUMENT...]
source "$(dirname "$0")/xvfb_session.sh"
source "$(dirname "$0")/wine_session.sh"
status=0
"$wine_run" "$@" || status=$?
exit "$status"
