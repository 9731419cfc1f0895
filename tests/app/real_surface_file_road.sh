#!/usr/bin/env bash
# The real program under Xvfb (1920 x 1080) with a kernel surface through the program's files:
# the headless run writes a document holding the 10 x 10 sheet of
# tests/fixtures/sat/square_v4.sat in an iso view; the program opens it with File > Open
# through the companion's file dialog (the path typed into it), the view palette's Shaded cell
# is clicked, and the window is grabbed. Then the headless run of the same road
# (SurfaceFileRoad in test_app) opens the same document, takes the same steps and compares its
# picture with the grab over the drawing area.
#   tests/app/real_surface_file_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
DOC="$OUT/sheet.zd"
real_twin test_app 'SurfaceFileRoad.REAL_WritesTheDocumentOfTheRealRun' ZD_SURFACE_DOC_OUT="$DOC" >/dev/null
[[ -f "$DOC" ]] || real_fail "no document was written"
real_xvfb 1920x1080x24
real_probe "$OUT/grab.png" 600
real_ready
# File > Open: the path typed into the file dialog.
X key alt+f
XN key o
real_file_dialog
XD type --delay 20 "$DOC"
XD key Return
real_sync
X mousemove 315 403 click 1                       # the view palette's Shaded cell
X mousemove 1500 900
"$BUILD/zd_window_probe" "Zandor v8" "$OUT/grab-1.png" 0 --grab ||
    real_fail "no picture of the window"          # 1: the sheet shaded
real_probe_end n
real_twin test_app 'SurfaceFileRoad.TheOpenedSheetLooksAsInTheRealProgram' \
    ZD_SURFACE_REAL_DOC="$DOC" ZD_SURFACE_REAL_GRAB="$OUT/grab-1.png"
real_done "the sheet read from SAT, opened through File > Open and shaded, matches the headless road"
