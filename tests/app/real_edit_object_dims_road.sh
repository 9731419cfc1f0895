#!/bin/bash
# The real program under Xvfb (1280 x 1024) opens a document with two horizontal dimensions that
# show their deviations; Zoom All (Ctrl+F), Select All (Ctrl+A), Window > Edit Object by real
# clicks; the upper tolerance field of the dimension tab gets 0.05 typed over its text, Apply is
# clicked, a click beside the dimensions lets them go and the screen is grabbed. The headless
# run of the same road (EditObjectDimRoad in test_app) writes the document, gives the screen
# points ("road: ..."), and at the end opens the same document and compares its frame with the
# grab over the drawing area.
#   tests/app/real_edit_object_dims_road.sh [build folder] [OUT]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
OUT="${2:-$R}"
mkdir -p "$OUT"
export QT_QPA_PLATFORM=offscreen
ZD_DIM_PAGE_DOC_OUT="$OUT/two_dimensions.zd" XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='EditObjectDimRoad.*' >/dev/null
points="$(XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" "$BUILD/test_app" --gtest_filter='EditObjectDimRoad.*' 2>&1 | grep '^road: ')"
field=($(echo "$points" | grep "upper tolerance" | grep -o 'at [0-9-]* [0-9-]*' | cut -d' ' -f2-))
empty=($(echo "$points" | grep "empty place" | grep -o 'at [0-9-]* [0-9-]*' | cut -d' ' -f2-))
unset QT_QPA_PLATFORM
real_xvfb 1280x1024x24
real_program "$OUT/two_dimensions.zd"
sleep 8
X key ctrl+f; sleep 2                                          # Zoom All
X mousemove 640 500; sleep 0.3
X key ctrl+a; sleep 0.5                                        # Select All
X mousemove 397 32 click 1; sleep 0.5                          # Window
X mousemove 410 "${EDIT_OBJECT_ITEM_Y:-296}" click 1; sleep 1  # Edit Object
wid=$(xdotool search --onlyvisible --name "^Edit Object\$" | head -1)
[[ -n "$wid" ]] || { echo "no Edit Object palette"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$wid")"
echo "palette at $X $Y size $WIDTH x $HEIGHT"
# Apply's centre is 68, 300 of the palette; the field lies where the headless run found it.
apply=($((X + 68)) $((Y + 300)))
X mousemove $((apply[0] + field[0])) $((apply[1] + field[1])) click 1
X key End
for _ in 1 2 3 4 5 6 7 8 9 10 11 12; do X key BackSpace; done
X type 0.05
X mousemove "${apply[0]}" "${apply[1]}" click 1; sleep 1
X mousemove $((empty[0] - 4)) $((empty[1] - 4)); sleep 0.3
X mousemove "${empty[0]}" "${empty[1]}" click 1; sleep 1      # the selection let go
X mousemove $((empty[0] + 6)) "${empty[1]}"; sleep 0.3
sleep 1
real_grab "$OUT/edit_object_dims_real.png"
kill "$(cat "$R/pid")" 2>/dev/null || true
env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    ZD_DIM_PAGE_REAL_DOC="$OUT/two_dimensions.zd" ZD_DIM_PAGE_REAL_GRAB="$OUT/edit_object_dims_real.png" \
    ZD_DIM_PAGE_REAL_PALETTE="$X $Y $WIDTH $HEIGHT" \
    "$BUILD/test_app" --gtest_filter='EditObjectDimRoad.*'
