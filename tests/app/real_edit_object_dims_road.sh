#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) opens a document with two horizontal dimensions that
# show their deviations (written by the headless road, which also gives the screen points,
# "road: ..."); Zoom All (Ctrl+F), Select All (Ctrl+A), Window > Edit Object by real clicks; the
# upper tolerance field of the dimension tab gets 0.05 typed over its text with the keyboard,
# Apply is clicked, a click beside the dimensions lets them go and the screen is grabbed. The
# headless run of the same road (EditObjectDimRoad in test_app) then opens the same document,
# checks both dimensions draw the new tolerance, and compares its frame with the grab over the
# drawing area (less the real palette's rectangle).
#   tests/app/real_edit_object_dims_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_twin test_app 'EditObjectDimRoad.*' ZD_DIM_PAGE_DOC_OUT="$OUT/two_dimensions.zd" >"$R/headless.txt"
at() { grep "^road: $1" "$R/headless.txt" | head -1 | grep -o 'at [0-9-]* [0-9-]*' | cut -d' ' -f2-; }
read -r FX FY <<<"$(at "the upper tolerance from Apply")"
read -r EX EY <<<"$(at "the empty place")"
[[ -n "$FX" && -n "$EX" ]] || real_fail "the headless road gave no points"
echo "the upper tolerance at $FX $FY from Apply, the empty place at $EX $EY"
real_xvfb 1280x1024x24
real_program "$OUT/two_dimensions.zd"
real_ready
X key ctrl+f                                  # Zoom All
X mousemove 640 500
X key ctrl+a                                  # Select All
X mousemove 397 32 click 1                    # Window
X mousemove 410 296 click 1                   # Edit Object
real_wait_window '^Edit Object$'
eval "$(xdotool getwindowgeometry --shell "$REAL_WID")"
echo "palette at $X $Y size $WIDTH x $HEIGHT"
# Apply's centre is 68, 300 of the palette; the field lies where the headless run found it.
AX=$((X + 68)) AY=$((Y + 300))
X mousemove $((AX + FX)) $((AY + FY)) click 1
X key End
for _ in 1 2 3 4 5 6 7 8 9 10 11 12; do X key BackSpace; done
X type 0.05
X mousemove "$AX" "$AY" click 1               # Apply
X mousemove $((EX - 4)) $((EY - 4))
X mousemove "$EX" "$EY" click 1               # the selection let go
X mousemove $((EX + 6)) "$EY"
real_grab "$OUT/edit_object_dims_real.png"
real_quit n
real_closed_cleanly
real_twin test_app 'EditObjectDimRoad.*' ZD_DIM_PAGE_REAL_DOC="$OUT/two_dimensions.zd" \
    ZD_DIM_PAGE_REAL_GRAB="$OUT/edit_object_dims_real.png" \
    ZD_DIM_PAGE_REAL_PALETTE="$X $Y $WIDTH $HEIGHT"
real_done "an upper tolerance typed on the Edit Object palette's dimension tab shows on both dimensions as headless"
