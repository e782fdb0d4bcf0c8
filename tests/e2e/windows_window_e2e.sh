#!/usr/bin/env bash
# The Windows program under Wine on Qt's windows platform, on an Xvfb with
# openbox and in a wineserver of its own. A first run loads the sample and
# reads the memo through the clipboard, plots and finds the red points and
# the blue line in a screenshot of the chart, copies the chart's picture
# from its context menu, zooms with a drag and drags the whole view back,
# then Tabs to "Выход" and presses Enter: exit code 0. A second run, without
# data.txt, fails a load, then one of a bad line, closes each failure box
# with Enter and clicks "Выход": exit code 0.
# Usage: windows_window_e2e.sh PAIRSTAT_EXE SAMPLE_FILE EXPECTED_REPORT [SCREENSHOT_FOLDER]
binary=$1 sample=$2 expected=$3 keep=${4:-}
source "$(dirname "$0")/xvfb_session.sh"
source "$(dirname "$0")/wine_desktop.sh"
start_window_manager
source "$(dirname "$0")/wine_session.sh"
# A failure leaves the screen as it was beside the screenshots.
if [ -n "$keep" ]; then
  fail() { import -window root "$keep/windows-failed.png" 2>/dev/null; echo "FAIL: $*" >&2; exit 1; }
fi

cp "$binary" "$work/pairstat.exe"
cp "$sample" "$work/data.txt"
start_program_under_wine() {
  local run=$1
  (cd "$work" && exec env QT_QPA_PLATFORM=windows "$wine_run" ./pairstat.exe) &
  pid=$!
  window=$(find_window 60 --name '^ТВиМС задача № 10$') || fail "no main window ($run run)"
  wait_until_idle
}
# Presses "Выход" with the given keys or a click: the program ends with
# exit code 0.
press_exit() {
  if [ "$1" = click ]; then click 420 32; else xdotool key "$1"; fi
  timeout 20 tail --pid="$pid" -f /dev/null || fail "$1 on Выход did not end the program"
  local status=0
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "exit code $status"
}
start_program_under_wine first

load() { click 96 32; wait_until_idle; }
plot() { click 260 32; wait_until_idle; }
memo_text() {
  click 250 250
  xdotool key ctrl+a ctrl+c
  sleep 0.5
  xclip -o -selection clipboard
}
# The chart's part of the screen (the chart stands at 504, 16 of the
# client area, 417 x 457) into the given picture.
chart_shot() {
  local x y
  eval "$(xdotool getwindowgeometry --shell "$window")"
  x=$((X + 504)) y=$((Y + 16))
  import -window root "$work/screen.png"
  convert "$work/screen.png" -crop "417x457+$x+$y" +repage "$1"
}
# The pixels of exactly one colour (#RRGGBB) in the chart.
chart_pixels() {
  chart_shot "$work/chart.png"
  convert "$work/chart.png" -format %c histogram:info:- |
    awk -v colour="#$1" 'toupper($3) == colour { sub(":", "", $1); n += $1 } END { print n + 0 }'
}
# A drag with the left button in the chart, from and to client coordinates.
drag() {
  xdotool mousemove --window "$window" "$1" "$2" mousedown 1
  for step in 1 2 3 4; do
    xdotool mousemove --window "$window" $(($1 + ($3 - $1) * step / 4)) $(($2 + ($4 - $2) * step / 4))
    sleep 0.1
  done
  xdotool mouseup 1
  sleep 0.5
  wait_until_idle
}

load
report=$(memo_text)
[ "$report" = "$(cat "$expected")" ] || { diff <(echo "$report") "$expected" | head; fail "memo differs from the report"; }

red_before=$(chart_pixels FF0000) blue_before=$(chart_pixels 0000FF)
plot
red=$(chart_pixels FF0000) blue=$(chart_pixels 0000FF)
[ -n "$keep" ] && cp "$work/screen.png" "$keep/windows-window.png"
# 50 circles of 9 pixels across, partly over each other, and a line across
# the plot area.
[ $((red - red_before)) -ge 300 ] || fail "the plot added $((red - red_before)) red pixels to the chart"
[ $((blue - blue_before)) -ge 250 ] || fail "the plot added $((blue - blue_before)) blue pixels to the chart"

copy_chart_picture "$work/copied.png" 1
[ "$(identify -format '%w x %h' "$work/copied.png")" = "417 x 457" ] || fail "the copied picture is not 417 x 457"

# A drag right and down zooms into its rectangle; one up and left brings
# the whole view back, to the pixel.
chart_shot "$work/whole.png"
drag 640 120 760 300
chart_shot "$work/zoomed.png"
zoomed=$(compare -metric AE "$work/whole.png" "$work/zoomed.png" null: 2>&1) || true
[ "$zoomed" -gt 1000 ] || fail "the zoom changed $zoomed pixels of the chart"
drag 760 300 640 120
chart_shot "$work/restored.png"
restored=$(compare -metric AE "$work/whole.png" "$work/restored.png" null: 2>&1) || true
[ "$restored" = 0 ] || fail "the view came back with $restored pixels changed"

# Enter presses the focused button: the memo, Tab, "Выход".
click 250 250
xdotool key Tab
sleep 0.3
press_exit Return

# A missing data.txt, then a line in Windows-1251 that is no number: each
# box is there by its title, and Enter presses its OK button.
close_box() {
  box=$(find_window 10 --name '^Pairstat$') || fail "no failure box titled Pairstat ($1)"
  [ -n "$keep" ] && import -window root "$keep/windows-box-$1.png"
  xdotool key Return
  sleep 1
  local left
  left=$(xdotool search --onlyvisible --name '^Pairstat$' 2>/dev/null) && fail "Enter did not close the box ($1): $box, now $left"
  return 0
}
# A second run, started without data.txt.
rm "$work/data.txt"
start_program_under_wine second
load
close_box missing
printf 'header\r\n\xF7\xE8\xF1\xEB\xEE\r\n' >"$work/data.txt"
load
close_box russian
press_exit click

echo "windows window end-to-end: ok (red $red_before -> $red, blue $blue_before -> $blue pixels)"
