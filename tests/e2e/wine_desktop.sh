# Sourced by the tests of the window under Wine: what a Windows desktop
# gives a program there. Expects fail().

# Starts openbox on DISPLAY and waits until it manages windows; sets wm. A
# window manager gives the keyboard and the clicks to the window it
# activates, the failure box among them; without one the keys go to the
# window under the pointer, and Wine's modal box may see none.
start_window_manager() {
  openbox >/dev/null 2>&1 &
  wm=$!
  for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.05; done
  sleep 1  # openbox announces itself before it is ready to manage new windows
}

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
