#!/bin/bash
# The real program under Xvfb: the Edit Object road through real pointer and key events
# (xdotool): two lines with Single Line, Ctrl+A, Window > Edit Object from the menu bar; the
# palette is grabbed (argument 1, default /tmp/zd_real_edit_object.png), then the layer and the
# colour are chosen in its drop-downs with clicks and Apply is clicked; the screen after Apply
# is grabbed beside it (…_applied.png), then Ctrl+Z and Ctrl+Y. The headless run of the same
# road then compares its palette with the grab:
#   ZD_EDIT_OBJECT_REAL_GRAB=picture build/test_app --gtest_filter=EditObjectRoad.*
# The real program has no "Walls" layer, so it takes "Dimension" (a layer every new document
# has). BUILD (default build/) is the build folder; DISPLAY_NUMBER (default a free one) the
# Xvfb display.
BUILD=${BUILD:-build}
source "$(dirname "$0")/../common/real_run.sh"
OUT=${1:-/tmp/zd_real_edit_object.png}
real_inch_per_pixel  # the view its headless twin is laid out in
real_xvfb 1920x1080x24
real_program
sleep 10  # the program is up and waiting in its main loop
REAL_STEP=0.4
CLICK() {
    X mousemove $(($1 - 4)) $(($2 - 4))
    X mousemove "$1" "$2" click 1
}
CHOOSE() {
    X mousemove "$1" "$2" mousedown 1
    sleep 0.4
    X mousemove $(($3 - 1)) "$4"
    X mousemove "$3" "$4" mouseup 1
}
# Single Line: the lower line, then the upper one.
CHOOSE 15 109 47 109
CLICK 630 678
CLICK 1273 678
CLICK 630 420
CLICK 1273 420
X key Escape
X key ctrl+a
# Window > Edit Object.
X mousemove 397 32 click 1
sleep 0.5
real_grab "${OUT%.png}_menu.png"
X mousemove 410 "${EDIT_OBJECT_ITEM_Y:-296}" click 1
sleep 1
wid=$(xdotool search --onlyvisible --name "^Edit Object\$" | head -1)
[[ -n "$wid" ]] || { echo "no Edit Object palette"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$wid")"
echo "palette at $X $Y size $WIDTH x $HEIGHT"
# Two lines open the palette on their Geometry tab; the Object Data tab beside it is clicked.
X mousemove $((X + 103)) $((Y + 52)) click 1
sleep 0.5
xwd -id "$wid" -silent >"$R/palette.xwd"
python3 "$REAL_ROOT/tools/xwd_to_png.py" "$R/palette.xwd" "$OUT"
# The layer drop-down (its middle at 137, 165 of the palette) opens its list below it:
# Construction, Dimension, Layer 1; Dimension clicked.
X mousemove $((X + 137)) $((Y + 165)) click 1
sleep 0.5
real_grab "${OUT%.png}_layers.png"
X mousemove $((X + 100)) $((Y + 195)) click 1
# The colour drop-down (137, 123): Black, White, Red ...; Red clicked.
X mousemove $((X + 137)) $((Y + 123)) click 1
sleep 0.5
real_grab "${OUT%.png}_colours.png"
X mousemove $((X + 100)) $((Y + 164)) click 1
# Apply (68, 300).
X mousemove $((X + 68)) $((Y + 300)) click 1
sleep 0.7
real_grab "${OUT%.png}_applied.png"
X mousemove 46 32 click 1
sleep 0.5
real_grab "${OUT%.png}_edit_menu.png"
X key Escape
X mousemove 1500 900
X key ctrl+z
sleep 0.5
real_grab "${OUT%.png}_undone.png"
X key ctrl+y
sleep 0.5
real_grab "${OUT%.png}_redone.png"
kill "$(cat "$R/pid")" 2>/dev/null
env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    ZD_EDIT_OBJECT_REAL_GRAB="$OUT" "$BUILD/test_app" --gtest_filter='EditObjectRoad.*'
