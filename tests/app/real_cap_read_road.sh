#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) opens a compact document whose cap over a circle
# (magnitude 1: a dome) was stored without its body; View > Isometric by real clicks and Ctrl+F
# (Zoom All), and the screen is grabbed. The read rebuilds the dome from the circle, and the
# headless run of the same road (CapReadRoad in test_app) checks the dome's height and the
# absence of any damage note and compares its frame with the grab.
#   tests/app/real_cap_read_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_twin test_app 'CapReadRoad.*' ZD_CAP_DOC_OUT="$OUT/cap.zd" >/dev/null
[[ -s "$OUT/cap.zd" ]] || real_fail "the headless run wrote no document"
real_xvfb 1280x1024x24
real_program "$OUT/cap.zd"
real_ready
X mousemove 119 31 click 1   # View
X mousemove 145 188 click 1  # Isometric
X key ctrl+f                 # Zoom All
X mousemove 1270 1010
real_grab "$OUT/cap_read_real.png"
real_quit n
real_closed_cleanly || real_fail "the program did not close its session"
real_twin test_app 'CapReadRoad.*' ZD_CAP_REAL_DOC="$OUT/cap.zd" ZD_CAP_REAL_GRAB="$OUT/cap_read_real.png"
real_done "a cap stored without its body is rebuilt from its circle when the real program opens the document, as headless"
