#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) on the grey block document (written by the
# headless road), with transparency shown by the shade options (Render.ini): Ctrl+F, the view
# palette's Shaded cell, Ctrl+A, Window > Edit Object from the menu bar; on the palette's
# Display tab the Transparent box and Apply are clicked (the palette-relative points the
# headless run prints, "road: ..."), then the empty window beside the block, and the screen is
# grabbed; Ctrl+Z, a click on the empty window again and a grab. The headless run of the same
# road (DisplayPageRoad in test_app) checks the block draws see-through and then opaque again,
# and compares its pictures with the two grabs.
#   tests/app/real_edit_object_display_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
# The document, and the points from the headless road.
real_twin test_app 'DisplayPageRoad.REAL_*:DisplayPageRoad.Transparency*' \
    ZD_DISPLAY_DOC_OUT="$OUT/block.zd" >"$R/headless.txt"
point() { sed -n "s/^road: $1 at \([0-9-]*\) \([0-9-]*\).*/\1 \2/p" "$R/headless.txt" | head -1; }
read -r SX SY <<<"$(point "Shaded cell")"
read -r TX TY <<<"$(point "the Transparent box")"
read -r AX AY <<<"$(point "Apply")"
[[ -n "$SX" && -n "$TX" && -n "$AX" ]] || real_fail "the headless road gave no points"
echo "Shaded at $SX $SY; the Transparent box at $TX $TY and Apply at $AX $AY of the palette"
environ="$REAL_ENV/XDG_DATA_HOME/Korvane-Dorrin/Modeling V8/Environ"
mkdir -p "$environ"
printf '[RenderOptions]\nUseTransparency=TRUE\n' >"$environ/Render.ini"
real_xvfb 1280x1024x24
real_program "$OUT/block.zd"
real_ready
X mousemove 700 500
X key ctrl+f
X mousemove $((SX - 3)) $((SY - 3))
X mousemove "$SX" "$SY" click 1  # the Shaded cell
X mousemove 1100 900
X key ctrl+a
X mousemove 397 32 click 1   # Window
X mousemove 410 296 click 1  # Edit Object
real_wait_window '^Edit Object$'
eval "$(xdotool getwindowgeometry --shell "$REAL_WID")"
echo "palette at $X $Y size $WIDTH x $HEIGHT"
PX=$X PY=$Y
X mousemove $((PX + TX - 3)) $((PY + TY - 3))
X mousemove $((PX + TX)) $((PY + TY)) click 1  # Transparent
X mousemove $((PX + AX)) $((PY + AY)) click 1  # Apply
X mousemove 1097 897
X mousemove 1100 900 click 1  # the empty window: nothing selected
X mousemove 1150 950
real_grab "$OUT/display_applied_real.png"
X key ctrl+z
X mousemove 1097 897
X mousemove 1100 900 click 1  # the block Edit > Undo selected let go
X mousemove 1150 950
real_grab "$OUT/display_undone_real.png"
real_quit n
real_closed_cleanly
real_twin test_app 'DisplayPageRoad.Transparency*' ZD_DISPLAY_REAL_DOC="$OUT/block.zd" \
    ZD_DISPLAY_REAL_GRAB="$OUT/display_applied_real.png" \
    ZD_DISPLAY_REAL_UNDONE="$OUT/display_undone_real.png"
real_done "the Display tab's Transparent box makes the shaded block see-through, and Ctrl+Z opaque, as headless"
