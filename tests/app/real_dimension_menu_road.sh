#!/usr/bin/env bash
# The real program under Xvfb (Qt host, 1280 x 1024): with nothing selected, Dimension >
# Arrowheads > the third picture by real clicks (xdotool); the menu opened again shows the third
# picture checked (grab 1), and zdPrefs.ini holds DimArrowType=3. Then the headless twin
# (MainBarSession.REAL_TheRealArrowheadChoiceIsCheckedAsHeadless in test_app) finds its own picture
# of the submenu after the same choice in grab 1. Needs Xvfb and xdotool. Pictures stay in OUT
# (default: a temporary folder, removed).
#   tests/app/real_dimension_menu_road.sh [build folder] [OUT]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
OUT="${2:-$R}"
mkdir -p "$OUT"
real_xvfb 1280x1024x24
real_program
sleep 12  # the program is up and waiting in its main loop
OPEN_ARROWS() {
    X mousemove 298 31 click 1  # the Dimension title
    sleep 1
    X mousemove 322 299
    X mousemove 322 302         # Arrowheads
    sleep 1.5
}
OPEN_ARROWS
X mousemove 439 339
X mousemove 439 342 click 1     # the third picture
sleep 1
OPEN_ARROWS
real_grab "$OUT/grab-1.png"                            # 1: the third picture checked
X key Escape; X key Escape
sleep 0.5
prefs="$REAL_ENV/XDG_DATA_HOME/Korvane-Dorrin/Modeling V8/Environ/zdPrefs.ini"
grep -A40 '^\[DefaultDim\]' "$prefs" | grep -q '^DimArrowType=3' \
    || { echo "zdPrefs.ini holds no DimArrowType=3"; cat "$prefs"; exit 1; }
echo "zdPrefs.ini: DimArrowType=3"
QT_QPA_PLATFORM=offscreen ZD_DIMMENU_REAL_GRAB="$OUT/grab-1.png" \
    XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='MainBarSession.REAL_TheRealArrowheadChoiceIsCheckedAsHeadless'
