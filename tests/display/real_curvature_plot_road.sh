#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) with the curvature plot: a sphere document (written
# by the headless half) opened from the command line, shown isometric and zoomed to all, the
# sphere selected with a box, Verify > Surface Analysis > Curvature Plot... chosen from the menu
# bar; the screen is grabbed with the plot dialog open, then Escape closes the dialog.
# The headless half finds the legend in the grab beside the dialog's place and compares it
# with the headless road's golden legend, and checks the sphere shows the ramp's colour
# (AnalysisDisplayTest.REAL_TheRealCurvatureLegendEqualsTheHeadlessOne in test_display).
#   tests/display/real_curvature_plot_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_twin test_display AnalysisDisplayTest.REAL_WritesTheModelOfTheRealRun \
    ZD_ANALYSIS_MODEL_OUT="$OUT/sphere.zd" >/dev/null
[[ -s "$OUT/sphere.zd" ]] || real_fail "the sphere document was not written"
real_xvfb 1280x1024x24
real_program "$OUT/sphere.zd"
real_ready
X mousemove 119 31 click 1                        # View
X mousemove 145 188 click 1                       # Isometric
X key ctrl+f                                      # Zoom All
# A box around the sphere selects it (as in the zebra road).
X mousemove 470 200 mousedown 1
for i in 1 2 3 4 5; do X mousemove $((470 + i * 128)) $((200 + i * 126)); done
X mousemove 1110 830
X mouseup 1
X mousemove 350 31 click 1                        # Verify
X mousemove 394 338 click 1                       # Surface Analysis (the last item)
X mousemove 559 340
X mousemove 560 357 click 1                       # Curvature Plot...
real_wait_window '^Curvature Plot'
# Two ticks of the update timer, then the picture.
real_hold 2.2
real_sync
AT="$(xdotool getwindowgeometry --shell "$REAL_WID" | awk -F= '$1=="X"{x=$2} $1=="Y"{y=$2} END{print x "," y}')"
real_grab "$OUT/curvature_real.png"
echo "the dialog window at $AT"
X mousemove 1191 585 click 1                      # the dialog's own area, left of the strip
X key Escape                                      # closes the dialog
real_wait_gone '^Curvature Plot'
real_quit n
real_closed_cleanly
real_twin test_display AnalysisDisplayTest.REAL_TheRealCurvatureLegendEqualsTheHeadlessOne \
    ZD_CURVATURE_REAL_GRAB="$OUT/curvature_real.png" ZD_CURVATURE_REAL_AT="$AT"
real_done "the curvature plot's legend in the real dialog equals the headless one and the sphere shows the ramp's colour"
