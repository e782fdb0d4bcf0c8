# Sourced by the tests of the window under Wine: what a Windows desktop
# gives a program there. Expects fail().

# start_window_manager: a window manager gives the keyboard and the clicks
# to the window it activates, the failure box among them; without one the
# keys go to the window under the pointer, and Wine's modal box may see none.
source "$(dirname "${BASH_SOURCE[0]}")/openbox.sh"

# Puts Tahoma in the Windows folder of fonts of the prefix given, as on
# every Windows: Wine's own (fonts-wine), which Debian's Wine does not load
# from where it keeps it. Without it the form's text, and so its layout, is
# another font's.
put_tahoma_in() {
  local tahoma=(/usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf)
  [ -f "${tahoma[0]}" ] || fail "Wine's Tahoma is missing: run scripts/setup.sh test (fonts-wine)"
  cp -u "${tahoma[@]}" "$1/drive_c/windows/Fonts/"
}

# Prints the first visible window that matches, looked for until SECONDS
# have passed. Wine makes and destroys windows while a program starts, and
# xdotool's search ends with an X error when one goes between its list and
# its look at it; so the search is tried again.
# Usage: find_window SECONDS SEARCH_OPTION... PATTERN
find_window() {
  local deadline=$((SECONDS + $1)) found
  shift
  while :; do
    found=$(xdotool search --onlyvisible "$@" 2>/dev/null | head -n 1) || true
    [ -n "$found" ] && { echo "$found"; return 0; }
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}
