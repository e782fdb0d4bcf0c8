# Sourced after xvfb_session.sh by the tests of the window under Wine: the
# Wine prefix that WINEPREFIX names (the window tests' own, made on first
# use) with its wineserver and desktop on this test's Xvfb, ended with the
# test. The Qt DLLs come from WINEPATH. Sets wine_run; a window manager
# started before, as wm, ends with the test too.
: "${WINEPREFIX:?names the Wine prefix of the window tests}"
: "${WINEPATH:?names the folder of the Qt DLLs}"
wine_run=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../cmake" && pwd)/wine-run.sh
export PAIRSTAT_WINE_DISPLAY=$DISPLAY WINEPATH
trap '"$wine_run" --stop >/dev/null 2>&1 || true; kill "${pid:-}" "${wm:-}" "${xvfb:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/wine_desktop.sh"
"$wine_run" --start || fail "Wine did not start"
put_tahoma_in "$WINEPREFIX"
