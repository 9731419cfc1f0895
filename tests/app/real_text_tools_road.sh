#!/usr/bin/env bash
# The real program under Xvfb (Qt host, 1920 x 1080): the text tools' road through real pointer
# and key events (xdotool), the one TextToolsRoad in test_app takes headless: the Tools palette's
# Text cell held and Horizontal chosen on its pop-out, a click, "Zandor", Enter, "cad" and Escape;
# the Select cell and Escape (grab 1, the typed lines); a box around both lines, Text > Size > 48
# Point and Text > Style > Bold through the keyboard, Escape (grab 2); Ctrl+Z twice and Escape
# (grab 3, the first picture again); Text > Font > the palette item opens the text font palette
# (a screen grab, screen.png); Escape, the Solids palette's Extrude along the normal, 2 typed and
# a click on the first text make a solid (grab 4); File > Save As, Close, New and Open bring it
# back (grab 5). Then the headless road compares its pictures with grabs 1 and 2 over the
# drawing area and checks the saved document's texts and solid. Needs Xvfb and xdotool. The screen points are those the headless run
# prints ("road: ..."). Pictures stay in OUT (default: a temporary folder, removed).
#   tests/app/real_text_tools_road.sh [build folder] [OUT]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
OUT="${2:-$R}"
mkdir -p "$OUT"
real_xvfb 1920x1080x24
real_probe "$OUT/grab.png" 100
sleep 12  # the program is up and waiting in its main loop
grab() { kill -USR1 "$PROBE"; sleep 1.5; }
# The Text cell held, Horizontal on its pop-out.
X mousemove 15 252 mousedown 1
sleep 0.5
X mousemove 46 252
X mousemove 47 252 mouseup 1
# Two lines typed in place.
X mousemove 420 379
X mousemove 424 383 click 1
sleep 0.5
X type --delay 60 Zandor
X key Return
X type --delay 60 cad
X key Escape
X mousemove 724 583
# The Select tool; Escape lets the last text go.
X mousemove 15 84 click 1
X mousemove 724 584
X key Escape
X mousemove 724 583
sleep 1
grab                                                   # 1: the typed lines
# A box around both lines.
X mousemove 404 323 mousedown 1
X mousemove 500 360
X mousemove 600 400
X mousemove 684 443 mouseup 1
X mousemove 724 583
# Text > Size > 48 Point (the ninth size), Text > Style > Bold.
X key alt+t; X key Down; X key Right
for _ in 1 2 3 4 5 6 7 8; do X key Down; done
X key Return
sleep 0.5
X key alt+t; X key Down; X key Down; X key Right; X key Down; X key Return
sleep 0.5
X key Escape
X mousemove 725 583
sleep 1
grab                                                   # 2: larger, bold
X key ctrl+z; X key ctrl+z; X key Escape
X mousemove 724 583
sleep 1
grab                                                   # 3: the first picture again
# Text > Font > the palette item, the font list's first item.
X key alt+t; X key Right; X key Return
sleep 1.5
real_grab "$OUT/screen.png"
# Back in the drawing window: the Solids palette, the Profiles cell held and Extrude chosen.
X mousemove 724 583 click 1
X key Escape
real_solids_palette
sleep 0.5
X mousemove 55 108 mousedown 1
sleep 0.5
X mousemove 114 108
X mousemove 115 108 mouseup 1
# The method field: along the normal; the length 2; the first text.
X mousemove 185 63 click 1
sleep 0.3
X key Down
X key Return
X key 2
X key Return
X mousemove 494 362
X mousemove 498 366 click 1
X mousemove 798 566
sleep 2
grab                                                   # 4: the text extruded
X key Escape
rm -f "$OUT/texts.zd"
X key alt+f; X key a; sleep 2
xdotool type --delay 30 "$OUT/texts.zd"; sleep 0.5; X key Return; sleep 3
X key alt+f; X key c; sleep 2
X key alt+f; X key n; sleep 2
X key alt+f; X key o; sleep 2
xdotool type --delay 30 "$OUT/texts.zd"; sleep 0.5; X key Return; sleep 3
X mousemove 798 567
grab                                                   # 5: opened again
wait "$PROBE" || echo "probe rc $?"
ls "$OUT"/grab-*.png "$OUT/screen.png" "$OUT/texts.zd"
QT_QPA_PLATFORM=offscreen ZD_TEXT_TOOLS_REAL_DOC="$OUT/texts.zd" \
    XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='TextToolsRoad.REAL_TheRealRunsDocumentHoldsItsTextsAndTheSolid'
QT_QPA_PLATFORM=offscreen ZD_TEXT_TOOLS_REAL_TYPED="$OUT/grab-1.png" \
    ZD_TEXT_TOOLS_REAL_STYLED="$OUT/grab-2.png" ZD_ROAD_PICTURES="$OUT" \
    XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='TextToolsRoad.TypedTextsAreStyledUndoneExtrudedAndSaved'
