#!/usr/bin/env bash
# The real binary under Xvfb with twm, a window manager that reparents but
# cannot tell a window its frame before mapping (the root announces other
# EWMH features, as such window managers do, but not the frame request):
# the window corrects its size once after mapping, so that the frame counts in the stored outer size
# 941 x 516, and a size the user gives it later stays when it is moved.
# Usage: twm_e2e.sh PAIRSTAT_BINARY
binary=$1
source "$(dirname "$0")/xvfb_session.sh"

# Windows are placed where they ask, not by hand; Xvfb has only its
# built-in font.
{
  printf 'UsePPosition "on"\nRandomPlacement\nNoTitleFocus\n'
  for font in TitleFont ResizeFont MenuFont IconFont IconManagerFont; do echo "$font \"fixed\""; done
} >"$work/twmrc"
twm -f "$work/twmrc" >/dev/null 2>&1 &
wm=$!
trap 'kill "${pid:-}" "$wm" "${xvfb:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
sleep 1
kill -0 "$wm" || fail "twm did not start"
# xprop sets one atom (a list written with commas would be one atom of that
# name): a feature other than the frame request.
xprop -root -f _NET_SUPPORTED 32a -set _NET_SUPPORTED _NET_FRAME_EXTENTS

# Width x height of a window, with its border when the frame has one.
size_of() {
  xwininfo -id "$1" | awk '/^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } /^ *Border width:/ { b = $3 }
    END { print w + 2 * b " x " h + 2 * b }'
}

start_program "$binary"
sleep 1
wait_until_idle
frame=$(xwininfo -id "$window" -tree | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')
[ "$(size_of "$frame")" = "941 x 516" ] || fail "outer size $(size_of "$frame"), not 941 x 516"

xdotool windowsize "$window" 700 400
sleep 0.5
xdotool windowmove "$window" 100 100
sleep 0.5
wait_until_idle
[ "$(size_of "$window")" = "700 x 400" ] || fail "the size the user gave, 700 x 400, became $(size_of "$window") after a move"
quit_and_expect_success
echo "twm end-to-end: ok"
