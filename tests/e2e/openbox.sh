# Sourced by the tests that need a window manager on DISPLAY.

# Starts openbox on DISPLAY and waits until it manages windows; sets wm.
start_window_manager() {
  openbox >/dev/null 2>&1 &
  wm=$!
  for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.05; done
  sleep 1  # openbox announces itself before it is ready to manage new windows
}
