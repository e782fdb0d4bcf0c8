# Sourced by the end-to-end tests: starts an Xvfb of its own on a free
# display, copies the program into a fresh working directory, and cleans up
# at exit. Sets DISPLAY, work and fail().
set -euo pipefail

fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
trap 'kill "${pid:-}" "${xvfb:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
# The program's runtime folder is the test's own, whatever the caller's is.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime

# Xvfb picks a free display itself and writes its number once it is ready,
# so tests running side by side never meet.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"

# Starts the program in $work, with the environment assignments given after
# the binary; sets pid and window.
start_program() {
  cp "$1" "$work/pairstat"
  (cd "$work" && exec env QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 "${@:2}" ./pairstat) &
  pid=$!
  window=$(timeout 10 xdotool search --sync --name '^ТВиМС задача № 10$' | head -n 1) || fail "no main window"
}

# Clicks at client coordinates of the main window (no frame here).
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.3; }

# Waits (at most a minute) until the program has used no processor time for
# a fifth of a second: it has worked through the input sent to it.
wait_until_idle() {
  local previous="" current
  for _ in $(seq 300); do
    current=$(awk '{print $14 + $15}' "/proc/$pid/stat" 2>/dev/null) || return 0
    [ "$current" = "$previous" ] && return 0
    previous=$current
    sleep 0.2
  done
}

# Copies the chart's picture through its menu into FILE: a still right
# click on the chart, then Down and Enter take the menu's one entry, each
# given PAUSE seconds; fails unless the clipboard then holds a PNG.
# Usage: copy_chart_picture FILE PAUSE
copy_chart_picture() {
  xdotool mousemove --window "$window" 700 250 click 3
  sleep "$2"
  xdotool key Down Return
  sleep "$2"
  xclip -selection clipboard -t TARGETS -o | grep -x image/png >/dev/null || fail "no picture on the clipboard"
  xclip -selection clipboard -t image/png -o >"$1"
}

# Presses "Выход" and checks that the program ends with exit code 0.
quit_and_expect_success() {
  click 420 32
  timeout 10 tail --pid="$pid" -f /dev/null || fail "the program did not end"
  local status=0
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "exit code $status"
}
