#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) on a document of one spot light of cone 20 (written
# by the headless road): Ctrl+F, Ctrl+A, Window > Edit Object from the menu bar; on the
# palette's light tab the cone field is clicked, 45 typed and Apply clicked (the
# palette-relative points the headless run prints, "road: ..."), then the empty window beside
# the light, and the screen is grabbed; Ctrl+Z and a grab again. The headless run of the same
# road (LightPageRoad in test_app) opens the real run's document, checks the cone opens and
# closes again, and compares its pictures with the two grabs.
#   tests/app/real_edit_object_light_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
# The document, and the palette's points from the headless road.
real_twin test_app 'LightPageRoad.*' ZD_LIGHTPAGE_DOC_OUT="$OUT/light.zd" >"$R/headless.txt"
point() { sed -n "s/^road: $1 at \([0-9-]*\) \([0-9-]*\) of the palette$/\1 \2/p" "$R/headless.txt" | head -1; }
read -r CX CY <<<"$(point "the cone field")"
read -r AX AY <<<"$(point "Apply")"
[[ -n "$CX" && -n "$AX" ]] || real_fail "the headless road gave no points of the palette"
echo "the cone field at $CX $CY and Apply at $AX $AY of the palette"
real_xvfb 1280x1024x24
real_program "$OUT/light.zd"
real_ready
X mousemove 700 500
X key ctrl+f
X mousemove 1100 900
X key ctrl+a
X mousemove 397 32 click 1   # Window
X mousemove 410 296 click 1  # Edit Object
real_wait_window '^Edit Object$'
eval "$(xdotool getwindowgeometry --shell "$REAL_WID")"
echo "palette at $X $Y size $WIDTH x $HEIGHT"
PX=$X PY=$Y
X mousemove $((PX + CX - 3)) $((PY + CY - 3))
X mousemove $((PX + CX)) $((PY + CY)) click 1  # the cone field
X key ctrl+a
X type 45
X mousemove $((PX + AX)) $((PY + AY)) click 1  # Apply
X mousemove 1097 897
X mousemove 1100 900 click 1  # the empty window: nothing selected
X mousemove 1150 950
real_grab "$OUT/lightpage_applied_real.png"
X key ctrl+z
X mousemove 1100 900
real_grab "$OUT/lightpage_undone_real.png"
real_quit n
real_closed_cleanly
real_twin test_app 'LightPageRoad.AC*' ZD_LIGHTPAGE_REAL_DOC="$OUT/light.zd" \
    ZD_LIGHTPAGE_REAL_GRAB="$OUT/lightpage_applied_real.png" \
    ZD_LIGHTPAGE_REAL_UNDONE="$OUT/lightpage_undone_real.png"
real_done "a cone typed on the Edit Object palette's light tab opens the symbol, and Ctrl+Z closes it, as headless"
