#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024): the block document opened, View > Isometric, Zoom
# All (Ctrl+F), Window > Surfaces, the primitives cell held and Plane chosen on its pop-out, a
# click beside the block (a plane marker there), Escape (grabbed: "before"); the Select cell, a
# click on the marker and Window > Edit Object: on the palette's plane tab the origin z field is
# clicked, 1.5 typed and Apply clicked; a click on empty space and Window > Edit Object, which
# puts the palette away (grabbed: "applied"); Ctrl+Z (grabbed: "undone"). The screen and
# palette points are those the headless run of the same road prints ("road: ..."); that run
# (PlanePageRoad in test_app) checks the plane's origin at each step and compares its pictures
# with the three grabs.
#   tests/app/real_edit_object_plane_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_twin test_display AnalysisDisplayTest.REAL_WritesTheModelOfTheRealRun \
    ZD_ANALYSIS_MODEL_SHAPE=block ZD_ANALYSIS_MODEL_OUT="$OUT/block.zd" >/dev/null
real_twin test_app 'PlanePageRoad.*' ZD_PLANE_REAL_DOC="$OUT/block.zd" >"$R/headless.txt"
screen() { sed -n "s/^road: $1 at \([0-9-]*\) \([0-9-]*\)$/\1 \2/p" "$R/headless.txt" | head -1; }
palette() { sed -n "s/^road: $1 at \([0-9-]*\) \([0-9-]*\) of the palette$/\1 \2/p" "$R/headless.txt" | head -1; }
read -r MX MY <<<"$(screen "the plane's place")"
read -r ZX ZY <<<"$(palette "the origin z field")"
read -r AX AY <<<"$(palette "Apply")"
[[ -n "$MX" && -n "$ZX" && -n "$AX" ]] || real_fail "the headless road gave no points"
echo "the plane at $MX $MY; the origin z field at $ZX $ZY and Apply at $AX $AY of the palette"
real_xvfb 1280x1024x24
real_program "$OUT/block.zd"
real_ready
grab() { real_grab "$OUT/planepage_$1_real.png"; }
X mousemove 119 31 click 1                 # View
X mousemove 145 188 click 1                # Isometric
X key ctrl+f                               # Zoom All
X key alt+w                                # Window > Surfaces (the Window menu's third item)
X key Down
X key Down
X key Return
X mousemove 15 415 mousedown 1             # the primitives cell held: its pop-out
real_wait_change 29 405 22 20
X mousemove 44 415
X mousemove 45 415 mouseup 1               # Plane
X mousemove $((MX - 4)) $((MY - 4))
X mousemove "$MX" "$MY" click 1            # beside the block
X key Escape
X mousemove 1000 900
grab before
X mousemove 15 85 click 1                  # the Select cell
X mousemove $((MX - 4)) $((MY - 4))
X mousemove "$MX" "$MY" click 1            # the plane's marker
X mousemove 397 32 click 1                 # Window
X mousemove 410 296 click 1                # Edit Object
real_wait_window '^Edit Object$'
eval "$(xdotool getwindowgeometry --shell "$REAL_WID")"
echo "palette at $X $Y size $WIDTH x $HEIGHT"
PX=$X PY=$Y
X mousemove $((PX + ZX - 3)) $((PY + ZY - 3))
X mousemove $((PX + ZX)) $((PY + ZY)) click 1  # the origin z field
X key ctrl+a
X type 1.5
X mousemove $((PX + AX)) $((PY + AY)) click 1  # Apply
X mousemove 700 850 click 1                # empty space: nothing selected
X mousemove 397 32 click 1                 # Window
X mousemove 410 296 click 1                # Edit Object: the palette put away
X mousemove 1000 901
X mousemove 1000 900
grab applied
X key ctrl+z
X mousemove 1000 901
X mousemove 1000 900
grab undone
real_quit n
real_closed_cleanly || real_fail "the program did not close its session"
real_twin test_app 'PlanePageRoad.*' ZD_PLANE_REAL_DOC="$OUT/block.zd" ZD_PLANEPAGE_REAL_GRABS="$OUT"
real_done "an origin typed on the Edit Object palette's plane tab moves a plane made with the Plane command, and Ctrl+Z puts it back, as headless"
