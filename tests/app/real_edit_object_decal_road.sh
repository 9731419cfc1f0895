#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) on the document of the headless decal page road (a
# block of 4 by 4 by 2 with a decal of 2 by 1 on its top face, written by it): Ctrl+F, a click
# inside the decal's outline (the screen point the headless run prints, "road: ..."), whose
# chooser pop-up offers the decal first (Down, Return), Window > Edit Object from the menu bar;
# on the palette's decal tab the rotation field is clicked, 45 typed and Apply clicked (the
# palette-relative points the headless run prints), then the empty window beside the block, and
# the screen is grabbed; Ctrl+Z and a grab again. The headless run of the same road
# (DecalPageRoad in test_app) then opens the same document, checks the outline turns and turns
# back, and compares its pictures with the two grabs.
#   tests/app/real_edit_object_decal_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
# The document, and the points from the headless road.
real_twin test_app 'DecalPageRoad.*' ZD_DECALPAGE_DOC_OUT="$OUT/decal_page.zd" >"$R/headless.txt"
point() { sed -n "s/^road: $1 at \([0-9-]*\) \([0-9-]*\).*/\1 \2/p" "$R/headless.txt" | head -1; }
read -r DX DY <<<"$(point "inside the decal's outline")"
read -r RX RY <<<"$(point "the rotation field")"
read -r AX AY <<<"$(point "Apply")"
[[ -n "$DX" && -n "$RX" && -n "$AX" ]] || real_fail "the headless road gave no points"
echo "decal at $DX $DY, rotation at $RX $RY and Apply at $AX $AY of the palette"
real_xvfb 1280x1024x24
real_program "$OUT/decal_page.zd"
real_ready
X mousemove 700 500
X key ctrl+f
X mousemove 1100 900
X mousemove $((DX - 4)) $((DY - 4))
X mousemove "$DX" "$DY" click 1  # inside the outline: the chooser
X key Down
X key Return
X mousemove 397 32 click 1   # Window
X mousemove 410 296 click 1  # Edit Object
real_wait_window '^Edit Object$'
eval "$(xdotool getwindowgeometry --shell "$REAL_WID")"
echo "palette at $X $Y size $WIDTH x $HEIGHT"
PX=$X PY=$Y
X mousemove $((PX + RX - 3)) $((PY + RY - 3))
X mousemove $((PX + RX)) $((PY + RY)) click 1  # the rotation field
X key ctrl+a
X type 45
X mousemove $((PX + AX)) $((PY + AY)) click 1  # Apply
X mousemove 247 597
X mousemove 250 600 click 1  # the empty window beside the block: nothing selected
X mousemove 300 650
real_grab "$OUT/decalpage_turned_real.png"
X key ctrl+z
X mousemove 1100 900
X mousemove 300 650
real_grab "$OUT/decalpage_undone_real.png"
real_quit n
real_closed_cleanly
real_twin test_app 'DecalPageRoad.*' ZD_DECALPAGE_REAL_DOC="$OUT/decal_page.zd" \
    ZD_DECALPAGE_REAL_GRAB="$OUT/decalpage_turned_real.png" \
    ZD_DECALPAGE_REAL_UNDONE="$OUT/decalpage_undone_real.png"
real_done "a rotation typed on the Edit Object palette's decal tab turns the outline, and Ctrl+Z turns it back, as headless"
