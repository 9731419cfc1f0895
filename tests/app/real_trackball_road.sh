#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024, the frame maximised) with the view-rotation panel:
# a block document (written by the headless half) opened from the command line, shown
# isometric and zoomed to all; Window > Trackball shows the panel, a drag on its caption moves
# it, File > Save As keeps the view before the turn; a real drag from the face's centre (ten
# moves of 3, 2 pixels) turns the model window's view; the screen is grabbed and the document
# saved again. The headless halves then turn the first saved view by the same moves and compare
# it with the second (TrackballTest in test_display), and run the same road in the headless
# program and compare its picture with the grab (TrackballRoad in test_app). Last the program
# is ended (SIGTERM, the orderly shut-down) and started again: the panel must come back where it
# was moved to, and no colour pop-up (none was opened) may come up.
#   tests/app/real_trackball_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_twin test_display AnalysisDisplayTest.REAL_WritesTheModelOfTheRealRun \
    ZD_ANALYSIS_MODEL_SHAPE=block ZD_ANALYSIS_MODEL_OUT="$OUT/block.zd" >/dev/null
[[ -s "$OUT/block.zd" ]] || real_fail "the block document was not written"
real_xvfb 1280x1024x24
panel_at() {  # the panel's native window: "x y"
    xdotool search --onlyvisible --name '^View Rotation$' getwindowgeometry --shell %@ 2>/dev/null |
        awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{print x, y}'
}
save_as() {
    X mousemove 17 31 click 1                      # File
    XN mousemove 50 134 click 1                    # Save As...
    real_file_dialog
    XD type --delay 20 "$1"
    XD key Return
    real_sync
    real_wait_file "$1"
}
real_program "$OUT/block.zd"
real_ready
X mousemove 119 31 click 1                         # View
X mousemove 145 188 click 1                        # Isometric
X key ctrl+f                                       # Zoom All
X mousemove 396 31 click 1                         # Window
X mousemove 415 206 click 1                        # Trackball
real_wait_window '^View Rotation$'
read -r PX PY < <(panel_at)
[[ -n "${PX:-}" ]] || real_fail "the panel did not show"
# Its caption dragged 800 pixels right and 96 up.
X mousemove $((PX + 51)) $((PY + 5)) mousedown 1
for i in 1 2 3 4 5 6 7 8; do X mousemove $((PX + 51 + i * 100)) $((PY + 5 - i * 12)); done
X mouseup 1
read -r MX MY < <(panel_at)
echo "panel moved from $PX,$PY to $MX,$MY"
[[ "$MX" == $((PX + 800)) && "$MY" == $((PY - 96)) ]] || real_fail "the caption's drag did not move the panel by 800, -96"
PX=$MX PY=$MY
save_as "$OUT/before.zd"
# The panel's client area starts a pixel right of its window and under its caption. The button
# stays down a moment before the moves and after them (no flick).
CX=$((PX + 1)) CY=$((PY + 11))
X mousemove $((CX + 50)) $((CY + 52)) mousedown 1
real_hold 0.3
for i in $(seq 1 10); do X mousemove $((CX + 50 + 3 * i)) $((CY + 52 + 2 * i)); done
real_hold 0.3
X mouseup 1
real_grab "$OUT/trackball_real.png"
save_as "$OUT/after.zd"
# The turned view against the same drag headless (the panel's drag is the display's), and the
# grab against the headless road's picture of the program opening the same document and taking
# the same steps (the road of the opened document is the program's suite's).
real_twin test_display TrackballTest.REAL_ARealDragTurnsTheModelWindowsViewAsTheSameDragHeadless \
    ZD_TRACKBALL_REAL_BEFORE="$OUT/before.zd" ZD_TRACKBALL_REAL_AFTER="$OUT/after.zd"
real_twin test_app 'TrackballRoad.*' ZD_TRACKBALL_REAL_DOC="$OUT/block.zd" \
    ZD_TRACKBALL_REAL_GRAB="$OUT/trackball_real.png" ZD_TRACKBALL_REAL_PANEL="$PX $PY"
# The orderly shut-down writes the places; the next run puts the panel back.
kill -TERM "$(real_pid)"
real_wait_exit
real_closed_cleanly
real_program
real_ready
real_wait_window '^View Rotation$'
read -r QX QY < <(panel_at)
[[ "${QX:-}" == "$PX" && "${QY:-}" == "$PY" ]] ||
    real_fail "the panel came back at ${QX:-nowhere},${QY:-} instead of $PX,$PY"
echo "the panel came back at $QX,$QY"
# No colour pop-up was opened in the first run: none may come up in the second.
if xdotool search --onlyvisible --name 'Fill Color|Pen Color' >/dev/null 2>&1; then
    real_fail "a colour pop-up the user never opened came up after the restart"
fi
real_quit n
real_closed_cleanly
real_done "a real drag on the panel turns the view as headless, its picture matches, and the moved panel comes back after a restart"
