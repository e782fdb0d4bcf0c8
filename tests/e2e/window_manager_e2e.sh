#!/usr/bin/env bash
# The real binary under Xvfb with a window manager (openbox): the frame
# counts in the stored outer size, 941 x 516 at 63, 158, and closing the
# window through the window manager ends the program with exit code 0.
# Usage: window_manager_e2e.sh PAIRSTAT_BINARY
binary=$1
source "$(dirname "$0")/xvfb_session.sh"

openbox >/dev/null 2>&1 &
wm=$!
trap 'kill "${pid:-}" "$wm" "${xvfb:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.05; done
sleep 1  # openbox announces itself before it is ready to manage new windows

start_program "$binary"
# _NET_FRAME_EXTENTS: left, right, top, bottom, once the window manager has
# framed the window; then the program fits its outer size to the frame.
for _ in $(seq 100); do xprop -id "$window" _NET_FRAME_EXTENTS | grep -q '=' && break; sleep 0.05; done
read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
[ -n "$bottom" ] || fail "the window manager gave no frame"
sleep 0.5
info=$(xwininfo -id "$window")
field() { echo "$info" | sed -n "s/^ *$1: *//p"; }
X=$(field 'Absolute upper-left X') Y=$(field 'Absolute upper-left Y') WIDTH=$(field Width) HEIGHT=$(field Height)
outer_x=$((X - left)) outer_y=$((Y - top))
outer_width=$((WIDTH + left + right)) outer_height=$((HEIGHT + top + bottom))
[ "$outer_width x $outer_height" = "941 x 516" ] || fail "outer size $outer_width x $outer_height"
[ "$outer_x,$outer_y" = "63,158" ] || fail "outer position $outer_x,$outer_y"

# Alt+F4 asks the window manager to close the window, as its close box does.
xdotool windowactivate --sync "$window" key alt+F4
timeout 10 tail --pid="$pid" -f /dev/null || fail "the program did not end"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "exit code $status"
echo "window manager end-to-end: ok"
