#!/usr/bin/env bash
# The real check of the view-rotation panel: the program under Xvfb opens a block document,
# shows it isometric and zoomed to all, Window > Trackball shows the panel, a drag on its caption
# moves it, File > Save As keeps the view before the turn; a real drag from the face's centre
# (ten moves of 3, 2 pixels) turns the model window's view; the screen is grabbed (kept in
# ZD_TRACKBALL_REAL_OUT when set) and the document saved again. The tests then turn the first
# saved view by the same moves headless and compare it with the second, and run the same road in
# the headless program (TrackballRoad) and compare its picture with the grab. Last the program
# is ended (SIGTERM, the orderly shut-down), started again, and the panel must come back where
# it was moved to, and no colour pop-up (none was opened) may come up. Needs Xvfb, xdotool, xwd
# and python3; the clicks are screen positions of a 1280 x 1024 screen with the frame maximised.
#   tests/app/real_trackball_road.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
export QT_QPA_PLATFORM=offscreen
ZD_ANALYSIS_MODEL_SHAPE=block ZD_ANALYSIS_MODEL_OUT="$R/block.zd" XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_display" --gtest_filter='*WritesTheModelOfTheRealRun' >/dev/null
real_xvfb 1280x1024x24
start() {
    real_program "$@"
    sleep 8
}
panel_at() {  # the panel's native window: "x y"
    xdotool search --name 'View Rotation' getwindowgeometry --shell %@ 2>/dev/null |
        awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{print x, y}'
}
save_as() {
    xdotool mousemove 17 31 click 1; sleep 1          # File
    xdotool mousemove 50 134 click 1                  # Save As...
    real_file_dialog "Save As"
    xdotool type --delay 20 "$1"; xdotool key Return
    for _ in $(seq 1 60); do [[ -f "$1" ]] && break; sleep 0.25; done; sleep 1
}
start "$R/block.zd"
xdotool mousemove 119 31 click 1; sleep 1          # View
xdotool mousemove 145 188 click 1; sleep 1         # Isometric
xdotool key ctrl+f; sleep 2                        # Zoom All
xdotool mousemove 396 31 click 1; sleep 1          # Window
xdotool mousemove 415 206 click 1; sleep 2         # Trackball
read -r PX PY < <(panel_at)
[[ -n "${PX:-}" ]] || { echo "the panel did not show" >&2; exit 1; }
# Its caption dragged 800 pixels right and 96 up.
xdotool mousemove $((PX + 51)) $((PY + 5)) mousedown 1; sleep 0.3
for i in 1 2 3 4 5 6 7 8; do xdotool mousemove $((PX + 51 + i * 100)) $((PY + 5 - i * 12)); sleep 0.1; done
xdotool mouseup 1; sleep 1
read -r PX PY < <(panel_at)
echo "panel at $PX,$PY"
save_as "$R/before.zd"
# The panel's client area starts a pixel right of its window and under its caption.
CX=$((PX + 1)); CY=$((PY + 11))
xdotool mousemove $((CX + 50)) $((CY + 52)) mousedown 1; sleep 0.3
for i in $(seq 1 10); do xdotool mousemove $((CX + 50 + 3 * i)) $((CY + 52 + 2 * i)); sleep 0.15; done
sleep 0.3; xdotool mouseup 1; sleep 2
OUT="${ZD_TRACKBALL_REAL_OUT:-$R}"
real_grab "$OUT/trackball_real.png"
save_as "$R/after.zd"
# The turned view against the same drag headless, and the grab against the headless road's
# picture of the program opening the same document and taking the same steps.
# The panel's drag is the display's; the road of the opened document is the program's suite's.
ZD_TRACKBALL_REAL_BEFORE="$R/before.zd" ZD_TRACKBALL_REAL_AFTER="$R/after.zd" \
ZD_TRACKBALL_REAL_DOC="$R/block.zd" ZD_TRACKBALL_REAL_GRAB="$OUT/trackball_real.png" \
ZD_TRACKBALL_REAL_PANEL="$PX $PY" ZD_ROAD_PICTURES="$OUT" XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_display" --gtest_filter='*ARealDragTurnsTheModelWindowsViewAsTheSameDragHeadless'
ZD_TRACKBALL_REAL_DOC="$R/block.zd" ZD_TRACKBALL_REAL_GRAB="$OUT/trackball_real.png" \
ZD_TRACKBALL_REAL_PANEL="$PX $PY" ZD_ROAD_PICTURES="$OUT" XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='TrackballRoad.*'
# The orderly shut-down writes the places; the next run puts the panel back.
kill -TERM "$(cat "$R/pid")"; sleep 4
start
read -r QX QY < <(panel_at)
if [[ "${QX:-}" != "$PX" || "${QY:-}" != "$PY" ]]; then
    echo "FAILED: the panel came back at ${QX:-nowhere},${QY:-} instead of $PX,$PY" >&2
    exit 1
fi
echo "the panel came back at $QX,$QY"
# No colour pop-up was opened in the first run: none may come up in the second.
if xdotool search --onlyvisible --name 'Fill Color|Pen Color' >/dev/null 2>&1; then
    echo "FAILED: a colour pop-up the user never opened came up after the restart" >&2
    exit 1
fi
echo "no colour pop-up came up after the restart"
