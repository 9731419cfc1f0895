#!/bin/bash
# The real program under Xvfb (1280 x 1024): a document holding one symbol definition opened
# from the command line, Window > Symbols through the keyboard, the palette's 1-point cell and
# two real clicks placing the symbol twice; the screen is grabbed with the pointer at rest. The
# headless run of the same road (SymbolRealRoad in test_app) then opens the same document and
# compares its picture with the grab over the drawing area. The screen points are those the
# headless run prints ("road: ..."). Pictures stay in OUT (default: a temporary folder, removed).
#   tests/app/real_symbol_road.sh [build folder] [OUT]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
OUT="${2:-$R}"
mkdir -p "$OUT"
export QT_QPA_PLATFORM=offscreen
ZD_SYMBOL_REAL_DOC_OUT="$R/one_symbol.zd" XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='SymbolRealRoad.REAL_WritesTheDocumentOfTheRealRun' >/dev/null
real_xvfb 1280x1024x24
real_program "$R/one_symbol.zd"
sleep 8
REAL_STEP=0.4
X key alt+w                                        # Window
for _ in 1 2 3 4 5 6 7; do X key Down; done
X key Return; sleep 1                              # Symbols
X mousemove 115 112 click 1                        # Symbol 1 Pt
X mousemove 301 380
X mousemove 304 383 click 1                        # the first placement
X mousemove 601 500
X mousemove 604 503 click 1                        # the second placement
X mousemove 1236 62; sleep 1                       # the resting point
real_grab "$OUT/symbol_real.png"
ZD_SYMBOL_REAL_DOC="$R/one_symbol.zd" ZD_SYMBOL_REAL_GRAB="$OUT/symbol_real.png" \
    ZD_ROAD_PICTURES="$OUT" XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='SymbolRealRoad.TwoClicks*'
