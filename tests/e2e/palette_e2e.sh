#!/usr/bin/env bash
# The real binary under Xvfb in a light and in a dark desktop theme (GTK's
# Adwaita and Adwaita:dark through Qt's gtk3 platform theme): after a load
# the memo's text stands against the memo's background at a contrast ratio
# of at least 4.5:1, measured from the screenshot's pixels, and the
# background is light or dark as the theme is.
# Usage: palette_e2e.sh PAIRSTAT_BINARY SAMPLE_FILE [SCREENSHOT_FOLDER]
binary=$1 sample=$2 keep=${3:-}
source "$(dirname "$0")/xvfb_session.sh"

cp "$sample" "$work/data.txt"
for theme in light dark; do
  variant=Adwaita
  [ "$theme" = dark ] && variant=Adwaita:dark
  start_program "$binary" QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME="$variant" NO_AT_BRIDGE=1
  click 96 32
  wait_until_idle
  import -window "$window" "$work/$theme.png"
  [ -n "$keep" ] && cp "$work/$theme.png" "$keep/"
  # The memo's inside, without its border: its most frequent colour is the
  # background; the text's full colour is the one that stands out most.
  convert "$work/$theme.png" -crop 471x399+21+69 -format %c histogram:info:- >"$work/$theme.colours"
  python3 - "$theme" "$work/$theme.colours" <<'PYTHON' || fail "$theme theme"
import re, sys
theme, path = sys.argv[1], sys.argv[2]
colours = []
for line in open(path):
    m = re.match(r"\s*(\d+):\s*\((\d+),(\d+),(\d+)", line)
    if m:
        colours.append((int(m[1]), tuple(int(v) for v in m.groups()[1:])))

def luminance(rgb):
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b

def contrast(a, b):
    high, low = sorted((luminance(a), luminance(b)), reverse=True)
    return (high + 0.05) / (low + 0.05)

background = max(colours)[1]
text = max((c for n, c in colours if n >= 20 and c != background), key=lambda c: contrast(c, background))
ratio = contrast(text, background)
print(f"{theme}: text {text} on {background}, contrast {ratio:.1f}:1")
dark_background = luminance(background) < 0.2
if dark_background != (theme == "dark"):
    sys.exit(f"the memo's background {background} does not follow the {theme} theme")
if ratio < 4.5:
    sys.exit(f"contrast {ratio:.2f}:1 is below 4.5:1")
PYTHON
  quit_and_expect_success
done
echo "palette end-to-end: ok"
