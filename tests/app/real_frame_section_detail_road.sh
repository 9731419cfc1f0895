#!/usr/bin/env bash
# The real program under Xvfb (Qt host, 1920 x 1080) opens the document of a composite tolerance
# frame, a section line and a detail label (tests/fixtures/document/frame_section_detail.zd);
# the window probe grabs the window (1) after View > Zoom All (its key e), then after a click on
# the detail label's letter and a drag of it 60 pixels right and 40 down, Escape letting the
# selection go (2). Then the headless road (FrameSectionDetailRoad in test_app) takes the same
# steps and compares its pictures with the grabs over the drawing area. Both draw on a flat
# background. Needs Xvfb and xdotool. The letter's screen point is the one the headless run
# prints ("road: the detail label at x y"). Pictures stay in OUT (default: a temporary folder,
# removed).
#   tests/app/real_frame_section_detail_road.sh [build folder] [OUT]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
OUT="${2:-$R}"
mkdir -p "$OUT"
cp tests/fixtures/document/frame_section_detail.zd "$R/frame_section_detail.zd"
real_flat_background
real_xvfb 1920x1080x24
real_probe "$OUT/grab.png" 40 "$R/frame_section_detail.zd"
sleep 12  # the program is up, the document open
grab() { kill -USR1 "$PROBE"; sleep 1.5; }
read -r TX TY <<< "${DETAIL_LABEL:-1597 713}"
X mousemove 1500 900
X key e; sleep 1                                  # View > Zoom All
X mousemove 1501 900
grab                                              # 1: the whole document
X mousemove $((TX - 4)) $((TY - 4))
X mousemove "$TX" "$TY" click 1                   # the letter: the detail label selected
sleep 1.2
X mousemove "$TX" "$TY" mousedown 1
X mousemove $((TX + 20)) $((TY + 13))
X mousemove $((TX + 40)) $((TY + 27))
X mousemove $((TX + 60)) $((TY + 40)) mouseup 1   # dragged 60 right and 40 down
X key Escape                                      # the selection let go
X mousemove 1500 900
sleep 1
grab                                              # 2: the detail label moved
wait "$PROBE" || echo "probe rc $?"
ls "$OUT"/grab-*.png
QT_QPA_PLATFORM=offscreen ZD_FSD_REAL_GRAB="$OUT/grab-1.png" ZD_FSD_REAL_DRAGGED="$OUT/grab-2.png" \
    ZD_ROAD_PICTURES="$OUT" XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='FrameSectionDetailRoad.*'
