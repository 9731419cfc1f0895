#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024): the first steps' block, Edit > Select All,
# Verify > Properties through the keyboard; the Mass Properties window lies on the screen whole
# (xwininfo) and its picture is compared with the headless one of the same road
# (VerifyRealRoad.MassPropertiesOfTheFirstStepsBlock), which shows the block's volume and mass
# in fields of their own, nothing cut off.
#   tests/app/real_mass_properties_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_xvfb 1280x1024x24
real_program
real_ready
X mousemove 800 500
real_solids_palette
X mousemove 52 81
X mousemove 55 84 click 1
for k in 4 Tab 3 Tab 2 Tab 0 Tab 0 Tab 0 Return; do X key $k; done
X key Escape
X key ctrl+a
X key alt+i
for _ in 1 2 3 4 5 6 7; do X key Down; done
X key Return
real_wait_window '^Mass Properties$'
dialog=$REAL_WID
eval "$(xwininfo -id "$dialog" | awk '/Absolute upper-left X/ {print "X0=" $NF} /Absolute upper-left Y/ {print "Y0=" $NF} /Width:/ {print "W=" $NF} /Height:/ {print "H=" $NF}')"
echo "the Mass Properties window: ${W}x$H at $X0,$Y0"
((X0 >= 0 && Y0 >= 0 && X0 + W <= 1280 && Y0 + H <= 1024)) || real_fail "the Mass Properties window runs off the screen"
xwd -id "$dialog" -silent >"$R/dialog.xwd"
python3 "$REAL_ROOT/tools/xwd_to_png.py" "$R/dialog.xwd" "$OUT/mass_properties_real.png"
X key Return
real_wait_gone '^Mass Properties$'
real_quit n
real_twin test_app 'VerifyRealRoad.MassPropertiesOfTheFirstStepsBlock' \
    ZD_MASS_REAL_DIALOG="$OUT/mass_properties_real.png"
real_twin test_app 'MeasureRoad.MassPropertiesShowTheBlocksMassWithNothingCutOff'
real_done "Mass Properties of the first steps' block shows its volume and mass whole on the screen, as headless"
