#!/usr/bin/env bash
# The real program under Xvfb, picture import: the user's settings hold both placement options
# off; File > Import through the keyboard (Tab to the list by format, Down eleven times: the
# picture import, Return), the path of a 64 x 32 PNG (red left half, blue right half) typed into
# the file dialog; the window is grabbed with the picture up and right of the origin, and again
# after Edit > Undo (the road finds the picture's halves in the one grab and not in the other).
# Then the headless road (RasterImportRoad in test_app) takes the same steps and compares its
# picture with the grab over the drawing area.
#   tests/app/real_raster_import_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
FILE="$R/halves.png"
real_halves_png "$FILE"
real_xvfb 1920x1080x24
# The options as a user who took both off last time has them remembered (section: the filter's
# description in the running language).
environ="$REAL_ENV/XDG_DATA_HOME/Korvane-Dorrin/Modeling V8/Environ"
mkdir -p "$environ"
printf '[*.JPG, *.BMP...]\nWorkPlaneStartPoint=FALSE\nImageCenter=FALSE\n' >>"$environ/zdDialogs.ini"
# The main window's picture as the screen shows it now.
window_grab() { real_env "$BUILD/zd_window_probe" "Zandor v8" "$1" 0 --grab || real_fail "no picture of the window ($1)"; }
# The red and the blue 5 x 5 squares of a grab's drawing area (the picture's halves; the axes
# are thinner).
patches() {
    python3 tools/grab_colours.py "$1" 40 60 1856 976 5 | awk '{ print $1 + $2 }'
}
real_program
real_ready
X mousemove 1500 900
window_grab "$OUT/empty_real.png"
# File > Import: the list by format, the picture import.
X key alt+f
X key i
real_wait_window '^Import$'
X key Tab
for _ in $(seq 11); do X key Down; done
real_grab "$OUT/import_dialog_screen.png"
XN key Return
real_file_dialog
XD type --delay 20 "$FILE"
XD key Return
real_sync
X mousemove 1500 900
GRAB="$OUT/raster_real.png"
window_grab "$GRAB"                               # the picture on the work plane
X key ctrl+z
window_grab "$OUT/undone_real.png"
before=$(patches "$OUT/empty_real.png")
imported=$(patches "$GRAB")
undone=$(patches "$OUT/undone_real.png")
echo "red and blue squares: $before before, $imported imported, $undone undone"
((before == 0 && imported > 400)) || real_fail "the window does not show the picture's halves"
((undone == 0)) || real_fail "Edit > Undo left the picture in the window"
real_quit n
real_closed_cleanly || real_fail "the program did not close cleanly"
real_twin test_app 'RasterImportRoad.*' ZD_RASTER_REAL_GRAB="$GRAB"
real_done "a PNG imported with both placement options off lies up and right of the origin as in the headless road, and Undo takes it away"
