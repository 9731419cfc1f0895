#!/usr/bin/env bash
# The real check of the solid display and of the view keys: the program under Xvfb (Qt host,
# 1920 x 1080) opens a document of a block and a cylinder in an iso view; the window probe grabs
# the window after each step of the road, driven by xdotool: (1) as opened, in wireframe; (2)
# after a click on the view palette's Shaded cell; (3) after a middle-button drag; (4) after an
# Alt + right drag. Then the headless run of the same road (SolidsRoad in test_app) opens
# the same document, takes the same steps and compares each picture with its grab over the
# drawing area. Needs Xvfb and xdotool. The screen points are those the headless run prints
# ("road: ..."). Pictures stay in OUT (default: a temporary folder, removed).
#   tools/solids_real_check.sh [build folder] [OUT]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
OUT="${2:-$R}"
mkdir -p "$OUT"
QT_QPA_PLATFORM=offscreen ZD_SOLIDS_DOC_OUT="$R/two_solids.zd" XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='SolidsRoad.WritesTheDocumentOfTheRealRun' >/dev/null
[[ -f "$R/two_solids.zd" ]] || { echo "no document was written" >&2; exit 1; }
real_xvfb 1920x1080x24
real_probe "$OUT/grab.png" 40 "$R/two_solids.zd"
sleep 12  # the program is up, the document open
grab() { kill -USR1 "$PROBE"; sleep 1.5; }
REAL_STEP=0.25
X mousemove 1500 900
grab                                              # 1: wireframe
X mousemove 315 403 click 1                       # the view palette's Shaded cell
X mousemove 1500 900
sleep 1
grab                                              # 2: shaded
X mousemove 774 447 mousedown 2                   # a middle drag
for p in "782 452" "791 458" "799 464" "808 470" "817 475" "825 481" "834 487"; do
    X mousemove $p
done
X mouseup 2
X mousemove 1500 900
sleep 1
grab                                              # 3: panned
X mousemove 834 487 keydown alt mousedown 3       # Alt + right drag, the headless moves
for p in "842 487" "850 487" "858 487" "866 487" "874 487"; do
    X mousemove $p
done
X mouseup 3 keyup alt
X mousemove 1500 900
sleep 1
grab                                              # 4: turned
wait "$PROBE" || echo "probe rc $?"
ls "$OUT"/grab-*.png
QT_QPA_PLATFORM=offscreen ZD_SOLIDS_REAL_DOC="$R/two_solids.zd" ZD_SOLIDS_REAL_GRABS="$OUT/grab" \
    ZD_ROAD_PICTURES="$OUT" XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='SolidsRoad.WireframeShadedPanTurnAndAFacePick'
