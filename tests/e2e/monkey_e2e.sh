#!/usr/bin/env bash
# Ten thousand random clicks, drags and keys on the real window under Xvfb,
# then "Выход": the program survives them all and ends with exit code 0.
# Clicks keep off "Выход" itself and no key is a space or Enter, which would
# press the focused button.
# Usage: monkey_e2e.sh PAIRSTAT_BINARY SAMPLE_FILE [EVENTS]
binary=$1 sample=$2 events=${3:-10000}
source "$(dirname "$0")/xvfb_session.sh"

cp "$sample" "$work/data.txt"
start_program "$binary"

keys=(a b z 0 5 period comma minus Tab BackSpace Delete Left Right Up Down Home End ctrl+a ctrl+z ctrl+v shift+Tab)
RANDOM=20261222
random_point() {
  # Anywhere in the window but on "Выход" (344..496, 16..48).
  while :; do
    x=$((RANDOM % 941)) y=$((RANDOM % 516))
    if [ "$x" -lt 340 ] || [ "$x" -gt 500 ] || [ "$y" -lt 12 ] || [ "$y" -gt 52 ]; then break; fi
  done
}

sent=0
while [ "$sent" -lt "$events" ]; do
  batch=()
  for _ in $(seq 200); do
    case $((RANDOM % 10)) in
      0 | 1 | 2 | 3)
        random_point
        button=$((RANDOM % 3 == 0 ? 3 : 1))
        batch+=(mousemove --window "$window" "$x" "$y" mousedown "$button" mouseup "$button") ;;
      4)
        # A drag over the chart, with the left or the right button.
        button=$((RANDOM % 2 ? 1 : 3))
        batch+=(mousemove --window "$window" $((520 + RANDOM % 380)) $((40 + RANDOM % 420)) mousedown "$button"
                mousemove --window "$window" $((520 + RANDOM % 380)) $((40 + RANDOM % 420)) mouseup "$button") ;;
      *)
        batch+=(key --delay 0 "${keys[RANDOM % ${#keys[@]}]}") ;;
    esac
    sent=$((sent + 1))
  done
  xdotool "${batch[@]}" 2>/dev/null || true
  wait_until_idle
  kill -0 "$pid" 2>/dev/null || fail "the program ended after $sent events"
done

# A right click may have left a context menu open (the memo's or the
# chart's); Escape closes it.
xdotool key Escape Escape
wait_until_idle
kill -0 "$pid" 2>/dev/null || fail "the program ended"
quit_and_expect_success
echo "monkey end-to-end: $events events, ok"
