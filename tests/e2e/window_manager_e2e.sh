#!/usr/bin/env bash
# The real binary under Xvfb with a window manager (openbox): the frame
# counts in the stored outer size, 941 x 516 at 63, 158, and the frame is
# mapped at that size and never changes it afterwards; closing the window
# through the window manager ends the program with exit code 0. At a scale
# factor of 2 the 1280 x 800 screen is too small for the stored window: the
# whole frame stays on the screen, and the chart's picture is copied at
# twice its size.
# Usage: window_manager_e2e.sh PAIRSTAT_BINARY
binary=$1
source "$(dirname "$0")/xvfb_session.sh"
source "$(dirname "$0")/openbox.sh"

trap 'kill "${pid:-}" "${xev:-}" "${wm:-}" "${xvfb:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
start_window_manager

# Every window the window manager configures or maps, from the start.
stdbuf -oL xev -root -event substructure >"$work/xev.log" 2>&1 &
xev=$!
sleep 0.2

# Sets left right top bottom (the frame's extents) and outer_x outer_y
# outer_width outer_height (the frame's rectangle) of $window.
measure_frame() {
  for _ in $(seq 100); do xprop -id "$window" _NET_FRAME_EXTENTS | grep '=' >/dev/null && break; sleep 0.05; done
  read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  [ -n "$bottom" ] || fail "the window manager gave no frame"
  sleep 0.5
  local info
  info=$(xwininfo -id "$window")
  field() { echo "$info" | sed -n "s/^ *$1: *//p"; }
  local x y width height
  x=$(field 'Absolute upper-left X') y=$(field 'Absolute upper-left Y') width=$(field Width) height=$(field Height)
  outer_x=$((x - left)) outer_y=$((y - top))
  outer_width=$((width + left + right)) outer_height=$((height + top + bottom))
}

close_through_the_window_manager() {
  # Alt+F4 asks the window manager to close the window, as its close box does.
  # On a busy machine the window manager may not have taken the activation
  # when the keys come, so they are sent again, three times at most.
  local attempt
  for attempt in 1 2 3; do
    xdotool windowactivate --sync "$window" key alt+F4 2>/dev/null || true
    timeout 10 tail --pid="$pid" -f /dev/null && break
    [ "$attempt" -lt 3 ] || fail "the program did not end ($1)"
  done
  local status=0
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "exit code $status"
}

start_program "$binary"
measure_frame
[ "$outer_width x $outer_height" = "941 x 516" ] || fail "outer size $outer_width x $outer_height"
[ "$outer_x,$outer_y" = "63,158" ] || fail "outer position $outer_x,$outer_y"

# The frame's size when it was mapped and at every change after: only the
# stored one.
frame=$(xwininfo -id "$window" -tree | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')
sizes=$(awk -v frame="$frame" 'BEGIN { RS = "" }
  index($0, "window " frame ",") {
    if ($1 == "ConfigureNotify") {
      match($0, /width [0-9]+, height [0-9]+/); size = substr($0, RSTART, RLENGTH)
      if (mapped) print size
    }
    if ($1 == "MapNotify") { mapped = 1; print size }
  }' "$work/xev.log")
[ -n "$sizes" ] || fail "the frame $frame was never seen mapped"
[ -z "$(echo "$sizes" | grep -v '^width 941, height 516$')" ] || fail "the frame changed after mapping: $(echo $sizes)"
close_through_the_window_manager "at the stored size"

# A large scale factor on a small screen.
start_program "$binary" QT_SCALE_FACTOR=2
measure_frame
[ "$outer_x" -ge 0 ] && [ "$outer_y" -ge 0 ] && [ $((outer_x + outer_width)) -le 1280 ] &&
  [ $((outer_y + outer_height)) -le 800 ] ||
  fail "the frame $outer_width x $outer_height at $outer_x,$outer_y runs off the 1280 x 800 screen"
[ "$outer_width" -ge 1200 ] && [ "$outer_height" -ge 700 ] || fail "the window shrank too far: $outer_width x $outer_height"
# The chart starts at 504 of the client area, 1008 screen pixels in.
xdotool mousemove --window "$window" 1150 300 click 3
sleep 0.5
xdotool key Down Return
sleep 0.5
xclip -selection clipboard -t image/png -o >"$work/chart.png" || fail "no picture on the clipboard"
[ "$(identify -format '%w x %h' "$work/chart.png")" = "834 x 914" ] ||
  fail "the picture is $(identify -format '%w x %h' "$work/chart.png"), not 417 x 457 at twice the pixels"
close_through_the_window_manager "on the small screen"
echo "window manager end-to-end: ok"
