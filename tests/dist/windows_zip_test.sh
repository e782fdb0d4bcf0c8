#!/usr/bin/env bash
# The zip that a student downloads, run as on a Windows with nothing
# installed: packed twice from the build, the same bytes; unpacked into a
# folder of its own and run there in a Wine prefix of its own (so no Qt of
# the build's and no DLL left by another test is at hand).
# pairstat-report.exe writes the example's golden report and draws its
# chart; the window starts on Qt's windows platform under an Xvfb of the
# test's own, in Russian, reads Qt's Russian translation beside it, loads
# the data.txt beside it (the example with decimal commas, as Russian
# settings read it: the memo holds the golden report so), plots, and
# "Выход" ends it with 0. Every DLL the programs load from outside Wine is
# the zip's, and the zip holds no DLL that they leave unloaded.
# Usage: windows_zip_test.sh PACK_SCRIPT BUILD GOLDEN_REPORT
set -euo pipefail
pack=$1 build=$2 golden=$3
source "$(dirname "$0")/../e2e/wine_desktop.sh"

fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
export WINEPREFIX=$work/prefix
cleanup() {
  kill "${wm:-}" "${xvfb:-}" 2>/dev/null || true
  wineserver -k 2>/dev/null && wineserver -w || true
  rm -rf "$work"
}
trap cleanup EXIT

# Reproducible: a second packing of the same build gives the same bytes.
first=$("$pack" "$build" "$work/first")
second=$("$pack" "$build" "$work/second")
cmp "$first" "$second" || fail "two packings of one build differ"
echo "packed $(basename "$first"): $(stat -c %s "$first") bytes"

mkdir "$work/unpacked"
unzip -q "$first" -d "$work/unpacked"
folders=("$work"/unpacked/*)
[ ${#folders[@]} -eq 1 ] && [ -d "${folders[0]}" ] || fail "the zip holds more than one folder"
folder=${folders[0]}
[ -f "$folder/data.txt" ] || fail "no data.txt beside the programs"
[ "$(head -c 3 "$folder/README.txt" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "README.txt has no byte order mark"
[ "$(grep -c $'\r$' "$folder/README.txt")" = "$(wc -l <"$folder/README.txt")" ] || fail "README.txt's lines do not end in CR LF"

export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'
unset WINEPATH QT_QPA_PLATFORM QT_PLUGIN_PATH QT_QPA_PLATFORM_PLUGIN_PATH WAYLAND_DISPLAY
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"
start_window_manager
# The prefix made as on a machine with nothing but Wine: no Mono, no Gecko,
# no menu entries; one wineserver for the test's programs. Made on the
# display: Wine's desktop process, started here, serves every later
# window on the display it was started with.
mkdir "$WINEPREFIX"
wineserver -p60
wine wineboot -i >"$work/wineboot.log" 2>&1 || { cat "$work/wineboot.log" >&2; fail "wineboot failed"; }
# Debian 13's Wine takes in a font put there only when its server starts
# again.
put_tahoma_in "$WINEPREFIX"
wineserver -k && wineserver -w
wineserver -p60
# Runs a program of the folder there in the given locale, tracing the DLLs
# it loads (and the further channels given) into $work/NAME.trace.
# Usage: traced NAME LOCALE CHANNELS PROGRAM [ARGUMENT...]
traced() {
  local name=$1 locale=$2 channels=$3
  shift 3
  (cd "$folder" && exec env LC_ALL="$locale" WINEDEBUG="-all,+loaddll$channels" wine "$@" 2>"$work/$name.trace")
}

traced report C.UTF-8 "" pairstat-report.exe data.txt >"$work/report" || fail "pairstat-report.exe failed"
cmp "$work/report" "$golden" || { diff "$work/report" "$golden" | head; fail "the report differs from the golden one"; }
traced plot C.UTF-8 "" pairstat-report.exe --plot chart.png data.txt >/dev/null || fail "pairstat-report.exe drew no chart"
[ "$(head -c 8 "$folder/chart.png" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] || fail "chart.png is no PNG"

# Wine sets the Windows user's settings from the locale: Russian, as at
# school, with a decimal comma.
cp "$folder/data-comma.txt" "$folder/data.txt"
sed 's/\([0-9]\)\.\([0-9]\)/\1,\2/g' "$golden" >"$work/golden-comma"
traced window ru_RU.UTF-8 ,+file pairstat.exe &
pid=$!
# Wine names the window in UTF-8 alone; its class is the program's name.
window=$(find_window 60 --class '^pairstat\.exe$') || fail "no main window"
sleep 1
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.5; }
# Pixels of the chart's area (from 520, 40 of the client area) in the red
# of its points, as the screen shows them.
red_pixels() {
  local X Y
  eval "$(xdotool getwindowgeometry --shell "$window")"
  import -window root "$work/shot.png"
  convert "$work/shot.png" -crop "330x410+$((X + 520))+$((Y + 40))" +repage -fuzz 12% -fill black +opaque red \
    -fill white -opaque red -format '%[fx:round(mean*w*h)]' info:
}

# A busy machine may take its time: the memo and the chart are looked at
# again, for a few seconds, until they show what they should.
click 96 32
click 250 250
for _ in $(seq 10); do
  xdotool key ctrl+a ctrl+c
  sleep 0.5
  timeout 10 xclip -o -selection clipboard >"$work/memo" 2>/dev/null || true
  cmp -s "$work/memo" "$work/golden-comma" && break
done
cmp "$work/memo" "$work/golden-comma" || { diff "$work/memo" "$work/golden-comma" | head; fail "the memo differs from the golden report"; }
before=$(red_pixels)
click 260 32
for _ in $(seq 10); do
  after=$(red_pixels)
  [ "$after" -gt $((before + 200)) ] && break
  sleep 0.5
done
echo "red pixels in the chart: $before before plotting, $after after"
[ "$after" -gt $((before + 200)) ] || fail "the chart shows no points after plotting"
click 420 32
timeout 20 tail --pid="$pid" -f /dev/null || fail "Выход did not end the program"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "the window's exit code is $status"

# Qt looked for its translation beside the program and opened it.
grep -q 'CreateFileW L".*\\\\translations\\\\qtbase_ru\.qm" GENERIC_READ' "$work/window.trace" ||
  fail "the window did not open translations\\qtbase_ru.qm"
# The native modules loaded, as Unix paths: all of them the folder's, and
# all of the folder's DLLs among them.
loaded=$(cat "$work"/*.trace | sed -n 's/.*Loaded L"Z:\(.*\)" at [0-9A-F]*: native$/\1/p' | sed 's|\\\\|/|g' | sort -u)
while read -r module; do
  case $module in
    "$folder"/*) ;;
    *) fail "$module was loaded from outside the zip's folder" ;;
  esac
done <<<"$loaded"
grep -qx "$folder/platforms/qwindows.dll" <<<"$loaded" || fail "the window did not start on the windows platform"
shipped=$(cd "$folder" && find . -iname '*.dll' -o -iname '*.exe' | sed "s|^\.|$folder|" | sort)
unused=$(comm -23 <(echo "$shipped") <(echo "$loaded"))
[ -z "$unused" ] || fail "the zip holds what no program loads: $unused"
echo "windows zip: ok ($(wc -l <<<"$loaded") modules, all the zip's)"
