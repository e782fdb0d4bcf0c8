#!/usr/bin/env bash
# The real binary on Wayland, under a headless weston that places windows
# itself: the window comes up titled, with the stored outer size of
# 941 x 516, after at most one correction of its size, and keeps running.
# Usage: wayland_e2e.sh PAIRSTAT_BINARY
set -euo pipefail
binary=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
chmod 700 "$work"
trap 'kill "${pid:-}" "${weston:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work WAYLAND_DISPLAY=pairstat-test
weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --width=1280 --height=800 --idle-time=0 \
  >"$work/weston.log" 2>&1 &
weston=$!
for _ in $(seq 200); do [ -S "$work/$WAYLAND_DISPLAY" ] && break; sleep 0.05; done
[ -S "$work/$WAYLAND_DISPLAY" ] || fail "weston did not start: $(tail -3 "$work/weston.log")"

# The client's side of the protocol shows what the window asks for.
(cd "$work" && exec env QT_QPA_PLATFORM=wayland LC_ALL=C.UTF-8 WAYLAND_DEBUG=client "$binary") 2>"$work/protocol.log" &
pid=$!
for _ in $(seq 200); do grep -q 'create_buffer' "$work/protocol.log" && break; sleep 0.05; done
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "the program ended: $(grep -v '^\[' "$work/protocol.log" | tail -3)"
# libwayland writes an object as interface@id, since 1.23 as interface#id.
grep -q 'xdg_toplevel[@#][0-9]*\.set_title("ТВиМС задача № 10")' "$work/protocol.log" || fail "no titled window"
sizes=$(sed -n 's/.*set_window_geometry(0, 0, \([0-9]*\), \([0-9]*\)).*/\1 x \2/p' "$work/protocol.log" | uniq)
[ "$(echo "$sizes" | tail -n 1)" = "941 x 516" ] || fail "the window's outer size is $(echo "$sizes" | tail -n 1)"
[ "$(echo "$sizes" | wc -l)" -le 2 ] || fail "more than one correction: $(echo $sizes)"
echo "wayland end-to-end: ok"
