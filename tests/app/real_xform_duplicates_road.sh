#!/usr/bin/env bash
# The real program under Xvfb with XForm's Linear duplicate: a line, a short line and a 3-point
# arc drawn with the Lines and Arcs cells, a block by two corners and a height from the Solids
# palette's first cell; the block clicked with the Select tool, XForm > Linear duplicate held
# out of the Tools palette's cell 12, its dialog's fields typed (3 columns 80 apart in all, 2
# rows 30 apart) and Enter pressed; the screen is grabbed after the copies. The headless run
# of the same road (tests/app/xform_road_test.cpp) then compares its frame with the grab:
#   ZD_XFORM_REAL_LINEAR=grab build/test_app --gtest_filter=XformRoad.LinearPolarAndPathDuplicates
# Needs Xvfb, xdotool, xwd and python3.
#   tests/app/real_xform_duplicates_road.sh [build folder] [folder for the grab]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
real_inch_per_pixel  # the view its headless twin is laid out in
OUT="${2:-$R}"
mkdir -p "$OUT"
real_xvfb 1280x1024x24
real_program
sleep 9  # the program is up and waiting in its main loop
REAL_STEP=0.4
C() { X mousemove $(($1 - 3)) $(($2 - 3)); X mousemove "$1" "$2"; X click 1; }
# A cell of the Tools palette held until its pop-out opens, released over the item.
HOLD() { sleep 1; X mousemove "$1" "$2" mousedown 1; sleep 0.5; X mousemove $(($3 - 1)) "$4"; X mousemove "$3" "$4" mouseup 1; }
# The line and the short line with the Lines cell, the arc with the Arcs cell's 3-point arc.
X mousemove 15 109 click 1
C 400 300
X mousemove 430 300
C 460 300
C 300 800
X mousemove 310 800
C 320 800
HOLD 15 132 76 132
C 400 700
C 470 630
C 540 700
X key Escape
# The block.
real_solids_palette
sleep 0.5
X mousemove 58 86 click 1
C 800 500
X mousemove 830 520
C 860 540
C 865 520
X key Escape
X mousemove 15 85 click 1
C 1100 900
X key Escape
# The block; XForm > Linear duplicate (item 5); the dialog's fields typed, Enter.
C 830 539
HOLD 15 373 197 373
sleep 1.5
X type 3
X key Tab
X type 80
X key Tab
X type 0
X key Tab
X type 0
X key Tab Tab
X type 2
X key Tab
X type 30
X key Return
X mousemove 1100 900
sleep 1.5
real_grab "$OUT/xform_linear_real.png"
kill "$(cat "$R/pid")" 2>/dev/null || true
env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    ZD_XFORM_REAL_LINEAR="$OUT/xform_linear_real.png" ZD_ROAD_PICTURES="$OUT" \
    "$BUILD/test_app" --gtest_filter='XformRoad.LinearPolarAndPathDuplicates'
