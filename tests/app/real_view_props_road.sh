#!/usr/bin/env bash
# The real check of the View Properties dialog: the program under Xvfb (1280 x 1024) opens a
# block document, View > Isometric and Zoom All (Ctrl+F); View > New View..., an eye point typed
# into the three eye fields (a click, End, the old text rubbed out, the number typed), Apply, OK;
# then View > View Properties... on the new view, another eye height, OK. The screen is grabbed
# with the dialog open and at the end, the document saved (File > Save As). The headless road
# (ViewPropsRoad in test_app) then opens the same document, takes the same steps and compares
# its dialog and window with the grabs and its view with the saved one. The screen points are
# those the headless run prints ("road: ..."). Needs Xvfb, xdotool, xwd and python3. Pictures
# stay in OUT (default: a temporary folder, removed).
#   tests/app/real_view_props_road.sh [build folder] [OUT]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
OUT="${2:-$R}"
mkdir -p "$OUT"
export QT_QPA_PLATFORM=offscreen
ZD_ANALYSIS_MODEL_SHAPE=block ZD_ANALYSIS_MODEL_OUT="$R/block.zd" XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_display" --gtest_filter='*WritesTheModelOfTheRealRun' >/dev/null
real_xvfb 1280x1024x24
real_program "$R/block.zd"
sleep 8
field() {  # a click in the field at x y, its text rubbed out, the text typed
    X mousemove "$1" "$2" click 1
    X key End
    for _ in $(seq 1 12); do xdotool key BackSpace; done
    local text="$3"
    if [[ "$text" == -* ]]; then X key minus; text="${text#-}"; fi
    X type --delay 30 "$text"
}
X mousemove 119 31 click 1; sleep 0.5             # View
X mousemove 145 188 click 1; sleep 1              # Isometric
X key ctrl+f; sleep 1                             # Zoom All
X mousemove 119 31 click 1; sleep 0.5             # View
X mousemove 150 312 click 1; sleep 2              # New View...
xdotool search --onlyvisible --name 'View' >/dev/null || { echo "no dialog" >&2; exit 1; }
real_grab "$OUT/view_props_real-dialog.png"
field 513 522 6                                   # eye x
field 513 546 -8                                  # eye y
field 513 570 5                                   # eye z
X mousemove 805 512 click 1; sleep 1              # Apply
X mousemove 805 441 click 1; sleep 1              # OK
X mousemove 119 31 click 1; sleep 0.5             # View
X mousemove 150 366 click 1; sleep 2              # View Properties...
field 513 570 9                                   # eye z
X mousemove 805 441 click 1; sleep 1              # OK
X mousemove 1100 900; sleep 1
real_grab "$OUT/view_props_real-end.png"
X mousemove 17 31 click 1; sleep 1                # File
X mousemove 50 134 click 1                         # Save As...
real_file_dialog "Save As"
xdotool type --delay 20 "$R/after.zd"; xdotool key Return
for _ in $(seq 1 60); do [[ -f "$R/after.zd" ]] && break; sleep 0.25; done; sleep 1
[[ -f "$R/after.zd" ]] || { echo "the document was not saved" >&2; exit 1; }
ZD_VIEWPROPS_REAL_DOC="$R/block.zd" ZD_VIEWPROPS_REAL_GRABS="$OUT/view_props_real" \
ZD_VIEWPROPS_REAL_AFTER="$R/after.zd" ZD_ROAD_PICTURES="$OUT" XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='ViewPropsRoad.*'
