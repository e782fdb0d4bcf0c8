#!/usr/bin/env bash
# The real binary under Xvfb: load the sample, read the memo through the
# clipboard, fail a load without data.txt, close the box, plot, exit with 0.
# Usage: window_e2e.sh PAIRSTAT_BINARY SAMPLE_FILE EXPECTED_REPORT
binary=$1 sample=$2 expected=$3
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
quit_and_expect_success
echo "window end-to-end: ok"
