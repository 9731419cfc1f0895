#!/usr/bin/env bash
# The real program under Xvfb (1920 x 1080) with a kernel surface's display curves and picks:
# the headless run writes a document holding the side of a cylinder (read from a SAT file) in an
# iso view; the program opens it from its command line and the window is grabbed after each
# step, driven by xdotool: (1) as opened, in wireframe; (2) after the Front View and Zoom All
# keys; (3) after a click on the right outline with the Select tool; (4) after Escape and a box
# around the sheet. Then the headless run of the same road (SurfaceDisplayRoad in test_app)
# opens the same document, takes the same steps and compares each picture with its grab over
# the drawing area; the screen points are those it prints ("road: ...").
#   tests/app/real_surface_display_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
# The window's picture as the screen shows it now, as grab-N.png.
grab() {
    "$BUILD/zd_window_probe" "Zandor v8" "$OUT/grab-$1.png" 0 --grab ||
        real_fail "no picture of the window for grab $1"
}
DOC="$OUT/cylinder_side.zd"
real_twin test_app 'SurfaceDisplayRoad.REAL_WritesTheDocumentOfTheRealRun' ZD_SURFDISPLAY_DOC_OUT="$DOC" >/dev/null
[[ -f "$DOC" ]] || real_fail "no document was written"
real_xvfb 1920x1080x24
real_probe "$OUT/grab.png" 600 "$DOC"
real_ready
X mousemove 1500 900
grab 1                                            # 1: wireframe, iso
X key s                                           # the Front View key
X key e                                           # Zoom All
X mousemove 1500 900
grab 2                                            # 2: front
X mousemove 1548 541
X mousemove 1556 549 click 1                      # the outline
X mousemove 1500 900
grab 3                                            # 3: selected
X key Escape
X mousemove 687 104 mousedown 1                   # the box
for p in "900 330" "1120 550" "1340 770" "1576 994"; do
    X mousemove $p
done
X mouseup 1
X mousemove 1500 900
grab 4                                            # 4: selected by the box
real_probe_end n
real_twin test_app 'SurfaceDisplayRoad.OutlinesFollowTheViewAndAClickAndABoxSelectTheSheet' \
    ZD_SURFDISPLAY_REAL_DOC="$DOC" ZD_SURFDISPLAY_REAL_GRABS="$OUT/grab"
real_done "the cylinder side's outlines, its pick and its box selection in the real program match the headless road at each step"
