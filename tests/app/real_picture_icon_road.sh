#!/usr/bin/env bash
# The real program under Xvfb on a document of two pictures, one shown as the picture icon and
# one in full (written by the headless road): the screen is grabbed with the icon up and right
# of its picture's first corner; a double click on the icon (the point the headless road
# prints, "road: the icon ...") opens no Edit Object palette, a double click on the picture
# shown in full opens it. The headless road then takes the same steps and compares its frame
# with the grab over the model window (PictureIconRoad.TheIcon... in test_app).
#   tests/app/real_picture_icon_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_twin test_app 'PictureIconRoad.REAL_WritesTheDocumentOfTheRealRun' ZD_PICT_DOC_OUT="$OUT/pictures.zd" >/dev/null
[[ -s "$OUT/pictures.zd" ]] || real_fail "the headless run wrote no document"
real_twin test_app 'PictureIconRoad.TheIcon*' ZD_PICT_DOC="$OUT/pictures.zd" >"$R/headless.txt"
point() { sed -n "s/^road: $1 at \([0-9-]*\) \([0-9-]*\)$/\1 \2/p" "$R/headless.txt" | head -1; }
read -r IX IY <<<"$(point 'the icon')"
read -r PX PY <<<"$(point 'the picture')"
[[ -n "$IX" && -n "$PX" ]] || real_fail "the headless road gave no points"
real_xvfb 1280x1024x24
real_program "$OUT/pictures.zd"
real_ready
X mousemove 1200 950
real_grab "$OUT/picture_icon_real.png"
X mousemove $((IX - 6)) $((IY - 6))
X mousemove "$IX" "$IY" click --repeat 2 --delay 100 1
real_hold 1.5
if xdotool search --onlyvisible --name '^Edit Object$' >/dev/null 2>&1; then
    real_fail "a double click on the picture icon opened the Edit Object palette"
fi
X key Escape
real_hold 0.7
X mousemove $((PX - 6)) $((PY - 6))
X mousemove "$PX" "$PY" click --repeat 2 --delay 100 1
real_wait_window '^Edit Object$'
real_grab "$OUT/picture_edit_object_real.png"
real_quit n
real_closed_cleanly || real_fail "the program did not close cleanly"
real_twin test_app 'PictureIconRoad.TheIcon*' ZD_PICT_DOC="$OUT/pictures.zd" ZD_PICT_REAL_GRAB="$OUT/picture_icon_real.png"
real_done "the picture icon stands for its picture, its double click opens no Edit Object palette and the full picture's does"
