#!/usr/bin/env bash
# The real program under Xvfb, Rhino 3DM import: File > Import through the keyboard (Tab to the
# list by format, Down twelve times: "*.3DM", Return), the path of tests/fixtures/rhino3dm/road.3dm
# typed into the file dialog, Return on the summary box; the window is grabbed with the imported
# curves and surface, and again after Edit > Undo, which takes them out of it (the road counts
# their red and blue pixels in the grabs). Then the headless road (Rhino3dmRoad in test_app)
# takes the same steps and compares its picture with the grab over the drawing area.
#   tests/app/real_rhino3dm_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
FILE="$R/road.3dm"
cp tests/fixtures/rhino3dm/road.3dm "$FILE"
# The main window's picture as the screen shows it now.
window_grab() { real_env "$BUILD/zd_window_probe" "Zandor v8" "$1" 0 --grab || real_fail "no picture of the window ($1)"; }
real_xvfb 1920x1080x24
real_program
real_ready
X mousemove 1500 900
window_grab "$OUT/empty_real.png"
# File > Import: the list by format, "*.3DM".
X key alt+f
X key i
real_wait_window '^Import$'
X key Tab
for _ in $(seq 12); do X key Down; done
real_grab "$OUT/import_dialog_screen.png"
XN key Return
real_file_dialog
XD type --delay 20 "$FILE"
XD key Return
# The summary of what was left out: OK.
real_wait_window '^Rhino objects not imported$'
real_grab "$OUT/summary_screen.png"
real_answer_box Return '^Rhino objects not imported$'
real_sync
real_wait_gone '^Rhino objects not imported$'
X mousemove 1500 900
GRAB="$OUT/rhino3dm_real.png"
window_grab "$GRAB"                               # the imported curves and surface
X key ctrl+z
window_grab "$OUT/undone_real.png"
# The red arc and the blue outline come with the import and go with the Undo; the axes, red and
# blue too, stay (a pixel more or less where the view moved).
colours() { python3 tools/grab_colours.py "$1" 40 60 1856 976 | awk '{ print $1 + $2 }'; }
before=$(colours "$OUT/empty_real.png")
imported=$(colours "$GRAB")
undone=$(colours "$OUT/undone_real.png")
echo "red and blue pixels: $before before, $imported imported, $undone undone"
((imported > before + 1000)) || real_fail "the window does not show the imported curves"
((undone < before + 40)) || real_fail "Edit > Undo left the imported curves in the window"
real_quit n
real_closed_cleanly || real_fail "the program did not close cleanly"
real_twin test_app 'Rhino3dmRoad.*' ZD_3DM_REAL_GRAB="$GRAB"
real_done "the curves and surface of a 3DM file imported through the import dialog match the headless road's window, and Undo takes them away"
