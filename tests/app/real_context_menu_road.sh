#!/usr/bin/env bash
# The real program under Xvfb with a real right click: a line drawn with the Lines cell and a
# block with the Solids palette's first cell, the line picked with the Select tool (grabbed:
# "before"), a real right click on it (grabbed: the entity menu at the cursor, "menu") and
# Escape (grabbed: "closed", which must equal "before"). The headless run of the same road then
# compares its frame and its open menu with the grabs:
#   ZD_CONTEXT_REAL_GRABS=folder build/test_app --gtest_filter=ContextMenuRoad.*
# Needs Xvfb, xdotool, xwd and python3.
#   tests/app/real_context_menu_road.sh [build folder] [folder for the grabs]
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
grab() { sleep 0.6; real_grab "$OUT/context_$1_real.png"; }
# The Lines cell: one line.
X mousemove 15 109 click 1
X mousemove 400 300 click 1
X mousemove 500 300
X mousemove 600 300 click 1
X key Escape
# Window > Solids, its first cell: a block.
real_solids_palette
sleep 0.5
X mousemove 58 86 click 1
X mousemove 800 500 click 1
X mousemove 850 550
X mousemove 900 600 click 1
X mousemove 905 580 click 1
X key Escape
# The Select cell; the line picked, the pointer moved off it.
X mousemove 15 85 click 1
X mousemove 700 700 click 1
X mousemove 500 300 click 1
X mousemove 700 650
grab before
# A real right click on the line, then Escape.
X mousemove 500 300 click 3
grab menu
X key Escape
X mousemove 700 650
grab closed
kill "$(cat "$R/pid")" 2>/dev/null || true
env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" ZD_CONTEXT_REAL_GRABS="$OUT" \
    "$BUILD/test_app" --gtest_filter='ContextMenuRoad.*'
