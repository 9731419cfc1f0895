#!/bin/bash
# The real program under Xvfb: the Cutout road (or the Add road: ITEM=Add) through real pointer
# and key events (xdotool): the Isometric View key (f), the view palette's Shaded cell, Window >
# Solids through the keyboard, the palette's Block cell and the sizes 4, 4, 2 typed into the
# value-entry bar, Zoom All (e), Work Plane > Pick Objects and a click on the block's top face,
# the Circles cell and two clicks on that face, Work Plane > Set Front, the Profiles cell held
# and Cutout (or Add) chosen on its pop-out, a click on the block, one on the circle and the
# chooser's first entry (the circle), and two points up the block's vertical edge. The probe
# saves the window picture (argument 1) afterwards. Compare it with the headless run of the same
# road:
#   ZD_CUTOUT_REAL_PICTURE=picture build/test_app --gtest_filter='Features/CutoutRoad.*/Cutout'
#   ZD_ADD_REAL_PICTURE=picture build/test_app --gtest_filter='Features/CutoutRoad.*/Add'
# The screen points are those the headless run prints ("road: ..."), read from its run before
# the real one (Zoom All fits the block beside the palettes, so they follow the palettes' layout).
# BUILD (default build/) is the build folder; DISPLAY_NUMBER (default a free one) the Xvfb display.
BUILD=${BUILD:-build}
ITEM=${ITEM:-Cutout}
case "$ITEM" in
Cutout | Add) ;;
*) echo "ITEM is Cutout or Add" >&2; exit 2 ;;
esac
source "$(dirname "$0")/../common/real_run.sh"
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter="Features/CutoutRoad.*/$ITEM" >"$R/headless.txt" 2>&1
point() { sed -n "s/^road: $1 at \([0-9-]*\) \([0-9-]*\).*/\1 \2/p" "$R/headless.txt" | head -1; }
read -r SX SY <<<"$(point "Shaded cell")"
read -r BX BY <<<"$(point "Block cell")"
read -r TX TY <<<"$(point "top face")"
read -r CX CY <<<"$(point "circle centre")"
read -r RX RY <<<"$(point "circle rim")"
read -r PX PY <<<"$(point "Profiles cell")"
read -r IX IY <<<"$(point "$ITEM")"
read -r KX KY <<<"$(point "block side")"
read -r LX LY <<<"$(point "circle")"
read -r EX EY <<<"$(point "corner")"
read -r MX MY <<<"$(point "edge middle")"
[[ -n "$MX" ]] || { echo "the headless run printed no points" >&2; exit 1; }
real_xvfb 1920x1080x24
PICTURE="${1:-/tmp/zd_real_${ITEM}_road.png}"
real_probe "$PICTURE" 40
sleep 10  # the program is up and waiting in its main loop
# The Isometric View key, the Shaded cell, Window > Solids.
X key f
X mousemove "$SX" "$SY" click 1
real_solids_palette
sleep 0.5
# The Block cell and the block's sizes, then Zoom All.
X mousemove "$BX" "$BY" click 1
X key 4
X key Tab
X key 4
X key Tab
X key 2
X key Return
X key Escape
X key e
# Work Plane > Pick Objects, the top face.
X key alt+p
for i in 1 2 3 4 5 6; do X key Down; done
X key Return
X mousemove "$TX" "$TY" click 1
# The Circles cell: the centre and a point of the rim.
X mousemove 15 157 click 1
X mousemove "$CX" "$CY" click 1
X mousemove $((RX - 10)) "$RY"
X mousemove "$RX" "$RY" click 1
X key Escape
# Work Plane > Set Front.
X key alt+p
X key Down
X key Return
# The Profiles cell held: its pop-out, Cutout or Add.
X mousemove "$PX" "$PY" mousedown 1
sleep 0.5
X mousemove $((IX - 1)) "$IY"
X mousemove "$IX" "$IY" mouseup 1
# The block, the circle (the chooser's first entry), two points up the edge.
X mousemove "$KX" "$KY" click 1
X mousemove "$LX" "$LY" click 1
sleep 0.3
X key Down
X key Return
X mousemove $((MX - 5)) "$MY"
X mousemove "$MX" "$MY" click 1
X mousemove $((EX - 5)) "$EY"
X mousemove "$EX" "$EY" click 1
X mousemove 900 800
wait $PROBE; echo "probe rc $?"
# The headless run of the same road compares its frame with the picture.
env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "ZD_${ITEM^^}_REAL_PICTURE=$PICTURE" "$BUILD/test_app" \
    --gtest_filter="Features/CutoutRoad.*/$ITEM"
