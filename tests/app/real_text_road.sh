#!/usr/bin/env bash
# The real program under Xvfb (Qt host, 1920 x 1080) opens a document of four texts (a plain
# text, a text turned by 30 degrees, a stroke-font text and a text box); the window probe grabs
# the window (1) as opened, then after the Isometric View key (f), the Top View key (d) and a
# click inside the text box (2). Then the headless road (TextRoad in test_app) opens the same
# document, takes the same steps and compares its pictures with the grabs over the drawing
# area. Needs Xvfb and xdotool. The screen points are those the headless run prints
# ("road: ..."). Pictures stay in OUT (default: a temporary folder, removed).
#   tests/app/real_text_road.sh [build folder] [OUT]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
OUT="${2:-$R}"
mkdir -p "$OUT"
QT_QPA_PLATFORM=offscreen ZD_TEXT_DOC_OUT="$R/texts.zd" XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='TextRoad.REAL_WritesTheDocumentOfTheRealRun' >/dev/null
[[ -f "$R/texts.zd" ]] || { echo "no document was written" >&2; exit 1; }
real_xvfb 1920x1080x24
real_probe "$OUT/grab.png" 40 "$R/texts.zd"
sleep 12  # the program is up, the document open
grab() { kill -USR1 "$PROBE"; sleep 1.5; }
read -r BX BY <<< "${TEXT_BOX:-1556 458}"
X mousemove 1500 900
grab                                              # 1: as opened
X key f; sleep 1                                  # Isometric View
X key d; sleep 1                                  # Top View
X mousemove $((BX - 4)) $((BY - 4))
X mousemove "$BX" "$BY" click 1                   # inside the text box
X mousemove 1500 900
sleep 1
grab                                              # 2: the text box selected
wait "$PROBE" || echo "probe rc $?"
ls "$OUT"/grab-*.png
QT_QPA_PLATFORM=offscreen ZD_TEXT_REAL_DOC="$R/texts.zd" ZD_TEXT_REAL_GRAB="$OUT/grab-1.png" \
    ZD_TEXT_REAL_PICKED="$OUT/grab-2.png" ZD_ROAD_PICTURES="$OUT" \
    XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='TextRoad.TextsAreDrawnInTheirBoxesTurnToOutlinesAndAreSelected'
