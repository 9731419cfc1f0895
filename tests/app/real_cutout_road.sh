#!/usr/bin/env bash
# The real program under Xvfb: the Cutout road and then the Add road through real pointer and
# key events (xdotool), each in a program of its own: the Isometric View key (f), the view
# palette's Shaded cell, Window > Solids through the keyboard, the palette's Block cell and the
# sizes 4, 4, 2 typed into the value-entry bar, Zoom All (e), Work Plane > Pick Objects and a
# click on the block's top face, the Circles cell and two clicks on that face, Work Plane > Set
# Front, the Profiles cell held and Cutout (or Add) chosen on its pop-out, a click on the block,
# one on the circle and the chooser's first entry (the circle), and two points up the block's
# vertical edge. The probe saves the window picture afterwards and the headless run of the same
# road compares its frame with it (Features/CutoutRoad.*/Cutout and .../Add in test_app, which
# check the solids made and their undo). The screen points are those the headless run prints
# ("road: ..."), read from its run before the real one (Zoom All fits the block beside the
# palettes, so they follow the palettes' layout).
#   tests/app/real_cutout_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_xvfb 1920x1080x24

# One feature's road: ITEM is Cutout or Add. Each program starts in fresh folders (the first
# one's palettes, kept at its quit, would change the second's start).
FEATURE() {
    local ITEM=$1 PICTURE="$OUT/${1,,}_real.png"
    real_homes "$R/env_$ITEM"
    real_inch_per_pixel  # the view its headless twin is laid out in
    real_twin test_app "Features/CutoutRoad.*/$ITEM" >"$R/headless_$ITEM.txt"
    point() { sed -n "s/^road: $1 at \([0-9-]*\) \([0-9-]*\).*/\1 \2/p" "$R/headless_$ITEM.txt" | head -1; }
    local SX SY BX BY TX TY CX CY RX RY PX PY IX IY KX KY LX LY EX EY MX MY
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
    [[ -n "$MX" && -n "$IX" ]] || real_fail "the headless $ITEM road printed no points"
    real_probe "$PICTURE" 600
    real_ready
    # The Isometric View key, the Shaded cell, Window > Solids.
    X key f
    X mousemove "$SX" "$SY" click 1
    real_solids_palette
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
    for _ in 1 2 3 4 5 6; do X key Down; done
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
    # The Profiles cell held for its pop-out's delay: Cutout or Add.
    X mousemove "$PX" "$PY"
    X mousedown 1
    real_hold 0.4
    X mousemove $((IX - 1)) "$IY"
    X mousemove "$IX" "$IY" mouseup 1
    # The block, the circle (the chooser's first entry), two points up the edge.
    X mousemove "$KX" "$KY" click 1
    X mousemove "$LX" "$LY" click 1
    X key Down
    X key Return
    X mousemove $((MX - 5)) "$MY"
    X mousemove "$MX" "$MY" click 1
    X mousemove $((EX - 5)) "$EY"
    X mousemove "$EX" "$EY" click 1
    X mousemove 900 800
    real_probe_end n
    real_twin test_app "Features/CutoutRoad.*/$ITEM" "ZD_${ITEM^^}_REAL_PICTURE=$PICTURE"
}
FEATURE Cutout
FEATURE Add
real_done "a cutout and an add-on made on a block by real input match the headless roads' windows"
