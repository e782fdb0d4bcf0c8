#!/usr/bin/env bash
# The real binary under Xvfb: load the sample, read the memo through the
# clipboard, fail a load without data.txt, close the box, exit with 0.
# Usage: window_e2e.sh PAIRSTAT_BINARY SAMPLE_FILE EXPECTED_REPORT
set -euo pipefail
binary=$1 sample=$2 expected=$3

work=$(mktemp -d)
trap 'kill "${pid:-}" "${xvfb:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

# A display of our own: the first free number from 90 on.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=":$display"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done

cp "$sample" "$work/data.txt"
cp "$binary" "$work/pairstat"
cd "$work"
QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 ./pairstat &
pid=$!

fail() { echo "FAIL: $*" >&2; exit 1; }
window=$(timeout 10 xdotool search --sync --name '^ТВиМС задача № 10$' | head -n 1) || fail "no main window"

# Client coordinates of the controls: the window has no frame here.
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.3; }
load() { click 96 32; }
plot() { click 260 32; }
quit() { click 420 32; }

memo_text() {
  click 250 250
  xdotool key --window "$window" ctrl+a ctrl+c
  sleep 0.3
  xclip -o -selection clipboard
}

load
report=$(memo_text)
[ "$report" = "$(cat "$expected")" ] || { diff <(echo "$report") "$expected" | head; fail "memo differs from the report"; }

rm data.txt
load
box=$(timeout 5 xdotool search --sync --onlyvisible --name '^Pairstat$' | head -n 1) || fail "no failure box titled Pairstat"
xdotool windowfocus --sync "$box" key Return
sleep 0.3
xdotool search --onlyvisible --name '^Pairstat$' >/dev/null 2>&1 && fail "the box did not close"
[ "$(memo_text)" = "$report" ] || fail "a failed load changed the memo"

plot
quit
status=0
timeout 5 tail --pid="$pid" -f /dev/null || fail "the program did not end"
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "exit code $status"
echo "window end-to-end: ok"
