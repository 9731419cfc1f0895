#!/usr/bin/env bash
# The real program under Xvfb and the Colours page's preview of a background picture: the
# user's textures folder holds a 64 x 32 PNG (red left half, blue right half); File >
# Preferences through menu clicks (the Colours page first), the Picture box checked, its list
# opened and the picture chosen (Down twice past None and Other..., Return); the preview shows
# the picture stretched into it: red on its left, blue on its right (counted in the grab), and
# before the choice neither. Cancel leaves the preferences as they were.
#   tests/app/real_view_prefs_picture_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_xvfb 1280x1024x24
textures="$REAL_ENV/XDG_DATA_HOME/Korvane-Dorrin/Modeling V8/ZidudErarez/Textures"
mkdir -p "$textures"
python3 - "$textures/halves.bmp" <<'PY'
import struct, sys
w, h = 64, 32
row = b"".join(b"\0\0\xff" if x < 32 else b"\xff\0\0" for x in range(w))  # blue, green, red
data = row * h
header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
open(sys.argv[1], "wb").write(header + info + data)
PY
real_program
real_ready
# File > Preferences..., the Colours page.
X mousemove 17 32 click 1
X mousemove 60 258 click 1
real_wait_window '^Preferences$'
real_hold 1
# The preview's left and right parts.
halves() {
    python3 tools/grab_colours.py "$1" 575 575 280 55 3 | awk '{ print $1, $2 }'
}
real_grab "$OUT/prefs_before_real.png"
read -r RED0 BLUE0 <<<"$(halves "$OUT/prefs_before_real.png")"
X mousemove 576 483 click 1
real_hold 0.5
X mousemove 850 482 click 1
real_hold 0.7
X key Down
X key Down
X key Return
real_hold 1
real_grab "$OUT/prefs_picture_real.png"
read -r RED BLUE <<<"$(halves "$OUT/prefs_picture_real.png")"
echo "red and blue in the preview: $RED0 $BLUE0 before, $RED $BLUE with the picture"
((RED0 == 0 && BLUE0 == 0)) || real_fail "the preview shows red or blue before the picture"
((RED > 1000 && BLUE > 1000)) || real_fail "the preview does not show the picture's halves"
X key Escape
real_wait_gone '^Preferences$'
real_quit n
real_closed_cleanly || real_fail "the program did not close cleanly"
real_done "the Colours page previews the chosen background picture"
