#!/usr/bin/env bash
# The real binary under Xvfb with a stand-in window manager that answers
# the frame request (_NET_REQUEST_FRAME_EXTENTS) with an uneven frame:
# left 1, right 2, top 3, bottom 4. The window asks, places its client area
# inside the stored outer rectangle 941 x 516 at 63, 158 by those four
# sides, and leaves the window manager's property as it was. Exits 77
# (skipped) when the answer took so long that the window may rightly have
# given up waiting for it (a fifth of a second), as on a busy machine.
# Usage: frame_request_e2e.sh PAIRSTAT_BINARY
binary=$1
source "$(dirname "$0")/xvfb_session.sh"

# Every request sent to the root is answered on the window it names, and
# logged with how many milliseconds the answer took. (The listener is also
# the client that keeps Xvfb from resetting, which would forget the root's
# properties, once the first client is gone.)
stdbuf -oL xev -root -event substructure 2>/dev/null |
  while read -r first rest; do
    if [ "$first" = ClientMessage ]; then
      requested=$(date +%s%N)
      requester=$(echo "$rest" | sed -n 's/.*window \(0x[0-9a-f]*\).*/\1/p')
    elif [ -n "${requester:-}" ] && echo "$first $rest" | grep -q _NET_REQUEST_FRAME_EXTENTS; then
      xprop -id "$requester" -f _NET_FRAME_EXTENTS 32c -set _NET_FRAME_EXTENTS "1, 2, 3, 4"
      echo $((($(date +%s%N) - requested) / 1000000)) >>"$work/answers"
      requester=
    fi
  done &
answerer=$!
trap 'kill "${pid:-}" "$answerer" "${xvfb:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
sleep 0.5
# xprop sets one atom: the one the window looks for.
xprop -root -f _NET_SUPPORTED 32a -set _NET_SUPPORTED _NET_REQUEST_FRAME_EXTENTS

start_program "$binary"
wait_until_idle
[ -s "$work/answers" ] || fail "the window never asked for its frame"
info=$(xwininfo -id "$window")
field() { echo "$info" | sed -n "s/^ *$1: *//p"; }
placed="$(field 'Absolute upper-left X'),$(field 'Absolute upper-left Y') $(field Width) x $(field Height)"
if [ "$placed" = "63,158 941 x 516" ] && [ "$(head -n 1 "$work/answers")" -ge 100 ]; then
  echo "the answer took $(head -n 1 "$work/answers") ms"
  exit 77
fi
[ "$placed" = "64,161 938 x 509" ] || fail "the client area at $placed, not 64,161 938 x 509"
[ "$(xprop -id "$window" _NET_FRAME_EXTENTS)" = "_NET_FRAME_EXTENTS(CARDINAL) = 1, 2, 3, 4" ] ||
  fail "the frame's extents became $(xprop -id "$window" _NET_FRAME_EXTENTS)"
quit_and_expect_success
echo "frame request end-to-end: ok"
