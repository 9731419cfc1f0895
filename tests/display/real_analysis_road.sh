#!/usr/bin/env bash
# The real check of the zebra analysis: the program under Xvfb opens a sphere document, the
# sphere is selected with a box, Verify > Surface Analysis > Zebra Stripes... is chosen from the
# menu bar, the screen is grabbed, the dialog closed and the document saved with its view; then
# the test shades the same document and view headless and compares it with the grab (outside
# the dialog). Needs Xvfb, xdotool, xwd and python3. The clicks are screen positions of a
# 1280 x 1024 screen with the frame maximised.
#   tests/display/real_analysis_road.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
export QT_QPA_PLATFORM=offscreen
ZD_ANALYSIS_MODEL_OUT="$R/sphere.zd" XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_display" --gtest_filter='*WritesTheModelOfTheRealRun' >/dev/null
real_xvfb 1280x1024x24
real_program "$R/sphere.zd"
sleep 8
xdotool mousemove 119 31 click 1; sleep 1          # View
xdotool mousemove 145 188 click 1; sleep 1         # Isometric
xdotool key ctrl+f; sleep 2                        # Zoom All
# A box around the sphere selects it (the box must hold all of it). Zoom All fits the sphere
# beside the view palette: its headless twin shades it over pixels 529-1053 x 166-690 of the
# client area, whose corner lies at about (3, 83) on the screen.
xdotool mousemove 470 200 mousedown 1; sleep 0.3
for i in 1 2 3 4 5; do xdotool mousemove $((470 + i * 128)) $((200 + i * 126)); sleep 0.1; done
xdotool mousemove 1110 830; sleep 0.3; xdotool mouseup 1; sleep 1
xdotool mousemove 350 31 click 1; sleep 1          # Verify
xdotool mousemove 394 338; sleep 0.5; xdotool click 1; sleep 1  # Surface Analysis (last item)
xdotool mousemove 559 340; sleep 0.3; xdotool mousemove 559 412; sleep 0.3
xdotool click 1; sleep 6                           # Zebra Stripes...
OUT="${ZD_ANALYSIS_REAL_OUT:-$R}"
real_grab "$OUT/zebra_real.png"
xdotool mousemove 716 574 click 1; sleep 3         # Close
xdotool mousemove 17 31 click 1; sleep 1           # File
xdotool mousemove 50 134 click 1; sleep 3          # Save As...
xdotool type --delay 20 "$R/sphere_view.zd"; xdotool key Return; sleep 3
ZD_ANALYSIS_REAL_DOC="$R/sphere_view.zd" ZD_ANALYSIS_REAL_GRAB="$OUT/zebra_real.png" \
ZD_ANALYSIS_REAL_MASK=500,415,780,605 XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_display" --gtest_filter='*TheRealRunsZebraEqualsTheHeadlessPicture'
