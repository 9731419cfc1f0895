#!/usr/bin/env bash
# The real program under Xvfb and File > Open of a picture: on the grey block document, File >
# Open through the keyboard and the file dialog, the path of a 64 x 32 PNG (red left half, blue
# right half) typed; the placement asks for a point and a click at the point the headless road
# prints ("road: the picture's corner ...") places the picture there; the window is grabbed
# (the halves up and right of the click) and Ctrl+S saves. Read back headlessly, the document
# holds the picture at its pixel size with its corner at the click
# (PicturePlaceRoad.REAL_TheRealRunPlacedThePicture in test_app); then the headless road takes
# the same steps and a damaged picture file besides (PicturePlaceRoad.FileOpen...).
#   tests/app/real_picture_place_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
FILE="$R/halves.png"
real_halves_png "$FILE"
real_twin test_app 'PicturePlaceRoad.REAL_WritesTheBlockOfTheRealRun' ZD_PLACE_DOC_OUT="$OUT/block.zd" >/dev/null
[[ -s "$OUT/block.zd" ]] || real_fail "the headless run wrote no block document"
real_twin test_app 'PicturePlaceRoad.FileOpen*' >"$R/headless.txt"
read -r PX PY <<<"$(sed -n "s/^road: the picture's corner at \([0-9-]*\) \([0-9-]*\)$/\1 \2/p" "$R/headless.txt" | head -1)"
[[ -n "$PX" ]] || real_fail "the headless road gave no point for the picture"
real_xvfb 1280x1024x24
real_program "$OUT/block.zd"
real_ready
X key alt+f
XN key o
real_file_dialog
XD type --delay 20 "$FILE"
XD key Return
real_sync
X mousemove $((PX - 4)) $((PY - 4))
X mousemove "$PX" "$PY" click 1
X mousemove 1200 950
real_grab "$OUT/picture_placed_real.png"
# The halves up and right of the click.
read -r RED BLUE _ <<<"$(python3 tools/grab_colours.py "$OUT/picture_placed_real.png" "$PX" $((PY - 40)) 80 40 5 | head -1)"
echo "red and blue squares next to the click: $RED $BLUE"
((RED > 0 && BLUE > 0)) || real_fail "the picture's halves are not up and right of the click"
X key ctrl+s
real_quit n
real_closed_cleanly || real_fail "the program did not close cleanly"
real_twin test_app 'PicturePlaceRoad.REAL_TheRealRunPlacedThePicture' ZD_PLACE_DOC="$OUT/block.zd"
real_done "File > Open of a PNG and a click placed the picture there at its pixel size"
