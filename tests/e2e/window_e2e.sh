#!/usr/bin/env bash
# The real binary under Xvfb: load the sample, read the memo through the
# clipboard, fail a load without data.txt, close the box, plot, copy the
# chart's picture from its context menu (the picture pairstat-report draws),
# then Tab to "Выход" and press Enter: exit with 0.
# Usage: window_e2e.sh PAIRSTAT_BINARY SAMPLE_FILE EXPECTED_REPORT REPORT_TOOL
binary=$1 sample=$2 expected=$3 report_tool=$4
source "$(dirname "$0")/xvfb_session.sh"

cp "$sample" "$work/data.txt"
start_program "$binary"

load() { click 96 32; }
plot() { click 260 32; }
memo_text() {
  click 250 250
  xdotool key --window "$window" ctrl+a ctrl+c
  sleep 0.3
  xclip -o -selection clipboard
}

load
report=$(memo_text)
[ "$report" = "$(cat "$expected")" ] || { diff <(echo "$report") "$expected" | head; fail "memo differs from the report"; }

rm "$work/data.txt"
load
box=$(timeout 5 xdotool search --sync --onlyvisible --name '^Pairstat$' | head -n 1) || fail "no failure box titled Pairstat"
xdotool windowfocus --sync "$box" key Return
sleep 0.3
xdotool search --onlyvisible --name '^Pairstat$' >/dev/null 2>&1 && fail "the box did not close"
[ "$(memo_text)" = "$report" ] || fail "a failed load changed the memo"

plot
copy_chart_picture "$work/copied.png" 0.5
"$report_tool" --plot "$work/drawn.png" "$sample" >/dev/null || fail "pairstat-report drew no picture"
[ "$(identify -format '%w x %h' "$work/copied.png")" = "417 x 457" ] || fail "the copied picture is not 417 x 457"
differing=$(compare -metric AE "$work/copied.png" "$work/drawn.png" null: 2>&1) || true
[ "$differing" = "0" ] || fail "the copied picture differs from pairstat-report's in $differing pixels"

# Enter presses the focused button: the memo, Tab, "Выход".
click 250 250
xdotool key --window "$window" Tab
sleep 0.2
xdotool key Return
timeout 10 tail --pid="$pid" -f /dev/null || fail "Enter on Выход did not end the program"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "exit code $status"
echo "window end-to-end: ok"
