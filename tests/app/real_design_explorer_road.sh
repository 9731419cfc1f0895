#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) on a document of two lines and a block: Ctrl+A
# selects all, Ctrl+L shows the Design Explorer (on the layer page) and its Feature Tree tab lists the three; a real click on the block's
# label (the point the headless run prints, "road: ...") selects the block alone; the screen is
# grabbed then. A second click renames the block in place ("Base", grabbed too), and the program
# is closed. The headless run of the same road then compares its palette with the grab over the
# palette's place:
#   ZD_EXPLORER_REAL_GRAB=grab build/test_app --gtest_filter='DesignExplorerRoad.TheSelection*'
# Needs Xvfb, xdotool, xwd and python3.
#   tests/app/real_design_explorer_road.sh [build folder] [folder for the grabs]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
OUT="${2:-$R}"
mkdir -p "$OUT"
QT_QPA_PLATFORM=offscreen ZD_EXPLORER_DOC_OUT="$R/explorer.zd" \
    XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='DesignExplorerRoad.REAL_WritesTheDocumentOfTheRealRun' >/dev/null
real_xvfb 1280x1024x24
real_program "$R/explorer.zd"
sleep 9  # the program is up and waiting in its main loop
REAL_STEP=0.4
X key ctrl+a
X key ctrl+l
sleep 1.5
X mousemove 559 386 click 1  # Ctrl+L shows the layer page: the Feature Tree tab
sleep 1
X mousemove 581 408
X mousemove 584 411 click 1
sleep 1
real_grab "$OUT/explorer_picked_real.png"
sleep 0.7
X click 1
sleep 1.5  # the field opens after 0.8 s
X type Base
X key Return
sleep 1
real_grab "$OUT/explorer_renamed_real.png"
X key ctrl+q
sleep 1.5
xdotool search --onlyvisible --name 'Zandor' >/dev/null 2>&1 && X key n
sleep 2
real_closed_cleanly || true
echo "grabs in $OUT"
env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    ZD_EXPLORER_REAL_GRAB="$OUT/explorer_picked_real.png" \
    "$BUILD/test_app" --gtest_filter='DesignExplorerRoad.TheSelection*'
