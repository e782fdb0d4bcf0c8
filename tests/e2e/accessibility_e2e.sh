#!/usr/bin/env bash
# The real binary under Xvfb, seen by a screen reader over AT-SPI (on a D-Bus
# session of its own): the main window is a frame with the caption, the
# buttons buttons with their captions that a screen reader can press, the
# memo a named and described text, the chart a chart whose description tells
# its points and axis ranges, after a plot pressed through AT-SPI too.
# Usage: accessibility_e2e.sh PAIRSTAT_BINARY
binary=$1
# A session bus of its own, and a runtime folder of its own for the socket of
# the accessibility bus that it starts, which would otherwise lie in the home
# folder that tests running side by side share.
if [ -z "${PAIRSTAT_OWN_BUS:-}" ]; then
  runtime=$(mktemp -d)
  trap 'rm -rf "$runtime"' EXIT
  status=0
  PAIRSTAT_OWN_BUS=1 XDG_RUNTIME_DIR=$runtime dbus-run-session -- "$0" "$@" || status=$?
  exit $status
fi
source "$(dirname "$0")/xvfb_session.sh"

# One node a line: depth, role, name, description, actions, tab-separated.
# Debian's own Python, for which the AT-SPI client is installed.
tree_of_program() { /usr/bin/python3 "$(dirname "$0")/accessibility_tree.py" Pairstat "$@"; }
t=$'\t'
expect_node() {
  grep -q "^$1" <<<"$tree" || { printf '%s\n' "$tree" >&2; fail "no node $(echo "$1" | tr '\t' ' ')"; }
}

start_program "$binary" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
tree=$(tree_of_program) || fail "no accessibility tree"
expect_node "1${t}frame${t}ТВиМС задача № 10${t}"
# AT-SPI 2.46 names the role "push button", later ones "button".
for caption in "Открыть файл и выборкой" "График" "Выход"; do
  expect_node "[0-9]*${t}\(push \)\?button${t}${caption}${t}${t}.*Press"
done
expect_node "[0-9]*${t}text${t}Отчёт${t}Исходная выборка, средние, коэффициент корреляции и уравнение линии регрессии${t}"
expect_node "[0-9]*${t}chart${t}Выборка и линия регрессии${t}Series1: 0 точек; Series2: 0 точек; ось X от 0 до 0; ось Y от 0 до 0${t}"

tree_of_program --press "График" || fail "the plot button cannot be pressed through AT-SPI"
wait_until_idle
tree=$(tree_of_program) || fail "no accessibility tree after the plot"
expect_node "[0-9]*${t}chart${t}Выборка и линия регрессии${t}Series1: 50 точек; Series2: 201 точка; ось X от -10[0-9.]* до 10[0-9.]*; ось Y от "
quit_and_expect_success
echo "accessibility end-to-end: ok"
