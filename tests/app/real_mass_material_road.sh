#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024): a 1 x 2 x 3 block from the Solids palette, picked
# by a real click on its top edge, Verify > Mass Properties through the menu bar's keys; in the
# dialog a click on the material drop-down, Down and Return choose Steel (the first material of
# the shipped list), clicks check the point and report boxes. The dialog is grabbed with Steel
# chosen and compared with the headless picture of the same road
# (VerifyRealRoad.MassPropertiesWithSteelOfAClickedBlock, which also checks the block's
# material, the point, the report and Edit > Undo); then Cancel. The screen points are those
# the headless run prints ("road: ..."); the dialog's controls are clicked at their offsets
# from the dialog's window.
#   tests/app/real_mass_material_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_xvfb 1280x1024x24
real_program
real_ready
X mousemove 800 500
real_solids_palette
X mousemove 52 81
X mousemove 55 84 click 1
for k in 1 Tab 2 Tab 3 Tab 0 Tab 0 Tab 0 Return; do X key $k; done
X key Escape
X key ctrl+f                                       # View > Zoom All
X mousemove 1008 517
X mousemove 1012 521 click 1                       # the block's top edge
X key alt+i
for _ in 1 2 3 4 5 6 7; do X key Down; done
X key Return
real_wait_window '^Mass Properties$'
dialog=$REAL_WID
eval "$(xwininfo -id "$dialog" | awk '/Absolute upper-left X/ {print "X0=" $NF} /Absolute upper-left Y/ {print "Y0=" $NF} /Width:/ {print "W=" $NF} /Height:/ {print "H=" $NF}')"
echo "the Mass Properties window: ${W}x$H at $X0,$Y0"
((X0 >= 0 && Y0 >= 0 && X0 + W <= 1280 && Y0 + H <= 1024)) || real_fail "the Mass Properties window runs off the screen"
X mousemove $((X0 + 250)) $((Y0 + 64)) click 1     # the material drop-down
X key Down
X key Return
X mousemove $((X0 + 534)) $((Y0 + 194)) click 1    # points at the centres
X mousemove $((X0 + 534)) $((Y0 + 216)) click 1    # the report
X mousemove 1236 62
sleep 0.5
xwd -id "$dialog" -silent >"$R/dialog.xwd"
python3 "$REAL_ROOT/tools/xwd_to_png.py" "$R/dialog.xwd" "$OUT/mass_material_real.png"
X key Escape                                       # Cancel
real_wait_gone '^Mass Properties$'
real_quit n
real_twin test_app 'VerifyRealRoad.MassPropertiesWithSteelOfAClickedBlock' \
    ZD_MASS_MATERIAL_REAL_DIALOG="$OUT/mass_material_real.png"
real_done "Mass Properties of a clicked block with Steel chosen shows the headless road's dialog"
