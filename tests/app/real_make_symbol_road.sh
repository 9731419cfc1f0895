#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) with a real right click: a line drawn with the Lines
# cell and picked with the Select tool, a real right click on it, Make Symbol clicked in the
# entity menu; the Symbol Manager opens listing the new definition (grabbed), and its Close
# button ends it. The headless run of the same road (SymbolRoad.MakeSymbolOpens... in test_app)
# then compares its manager's picture with the grab. Pictures stay in OUT (default: a temporary
# folder, removed).
#   tests/app/real_make_symbol_road.sh [build folder] [OUT]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
OUT="${2:-$R}"
mkdir -p "$OUT"
real_xvfb 1280x1024x24
real_program
sleep 9  # the program is up and waiting in its main loop
REAL_STEP=0.4
X mousemove 15 109 click 1                         # the Lines cell: one line
X mousemove 400 300 click 1
X mousemove 500 300
X mousemove 600 300 click 1
X key Escape
X mousemove 15 85 click 1                          # the Select cell; the line picked
X mousemove 700 700 click 1
X mousemove 500 300 click 1
X mousemove 700 650
X mousemove 500 300 click 3; sleep 0.6            # the entity menu
X mousemove 554 500 click 1; sleep 1.5            # Make Symbol
xdotool search --onlyvisible --name 'Symbol Manager' >/dev/null || { echo "no Symbol Manager" >&2; exit 1; }
real_grab "$OUT/make_symbol_real.png"
X mousemove 761 614 click 1; sleep 1               # Close
if xdotool search --onlyvisible --name 'Symbol Manager' >/dev/null; then
    echo "the Symbol Manager stayed open" >&2
    exit 1
fi
kill "$(cat "$R/pid")" 2>/dev/null || true
env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    ZD_MAKE_SYMBOL_REAL_GRAB="$OUT/make_symbol_real.png" ZD_ROAD_PICTURES="$OUT" \
    "$BUILD/test_app" --gtest_filter='SymbolRoad.MakeSymbolOpens*'
