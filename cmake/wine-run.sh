#!/bin/sh
# Runs Windows programs under Wine, in the Wine prefix that WINEPREFIX names
# (each build folder has its own), alike for every caller:
#   wine-run.sh PROGRAM [ARGUMENT...]  runs a program; its exit status is the program's
#   wine-run.sh --start                makes or updates the prefix and leaves its
#                                      wineserver and Wine's services running
#   wine-run.sh --stop                 ends every program of the prefix and its wineserver
# Wine prints no messages of its own, installs neither Mono nor Gecko, writes
# no menu entries and needs no display: the caller's DISPLAY is dropped, and
# only PAIRSTAT_WINE_DISPLAY names one for Wine (the window's tests on an
# Xvfb of their own; the prefix's wineserver and desktop are then on it). The Unix side is in a UTF-8 locale
# (the caller's where it is one, else C.UTF-8), as Wine turns Windows file
# names into Unix ones in the locale's character set: in the C locale a
# non-ASCII name is lost.
set -eu
: "${WINEPREFIX:?names the Wine prefix to run in}"
# A caller's UTF-8 locale stays: Wine takes the Windows user's regional
# settings (the decimal mark among them) from its name.
case ${LC_ALL-} in
  *.UTF-8 | *.utf8) ;;
  *) LC_ALL=C.UTF-8 ;;
esac
export WINEPREFIX WINEARCH=win64 WINEDEBUG=-all LC_ALL
export WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'
unset DISPLAY WAYLAND_DISPLAY
if [ -n "${PAIRSTAT_WINE_DISPLAY-}" ]; then
  export DISPLAY=$PAIRSTAT_WINE_DISPLAY
fi

case ${1-} in
  --start)
    # A wineserver that persists runs Wine's services once for all the
    # programs; started before wineboot, which would otherwise start a
    # server of its own. It ends a minute after the last program, so that
    # an interrupted run leaves nothing behind for long. Wine's services keep
    # the output they were started with while they run: it goes to a log,
    # never to the caller's pipe, which would then stay open.
    log=$WINEPREFIX.log
    mkdir -p "$WINEPREFIX"
    if ! { wineserver -k; wineserver -w && wineserver -p60 && wine wineboot -i; } >"$log" 2>&1; then
      cat "$log" >&2
      exit 1
    fi
    ;;
  --stop)
    # Nothing running is fine: the tests may have ended it already.
    wineserver -k 2>/dev/null || true
    exec wineserver -w
    ;;
  *) exec wine "$@" ;;
esac
