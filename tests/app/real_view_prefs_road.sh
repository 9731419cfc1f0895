#!/usr/bin/env bash
# The real program under Xvfb with the Colours page: File > Preferences through menu clicks,
# Home for the first page (Colours, the gradient on), Return for OK; the screen is grabbed with
# the model window's vertical gradient. The headless run of the same road then compares its
# frame with the grab:
#   ZD_VIEW_PREFS_REAL_GRAB=grab build/test_app --gtest_filter=ViewPrefsRealRoad.*
# Needs Xvfb, xdotool, xwd and python3.
#   tests/app/real_view_prefs_road.sh [build folder] [folder for the grabs]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
OUT="${2:-$R}"
mkdir -p "$OUT"
real_xvfb 1280x1024x24
real_program
sleep 10  # the program is up and waiting in its main loop
REAL_STEP=0.5
X mousemove 17 32 click 1
X mousemove 60 240 click 1
sleep 1
X key Home
X key Return
sleep 1
X mousemove 1270 1010
sleep 0.5
real_grab "$OUT/view_prefs_gradient_real.png"
echo "grab: $OUT/view_prefs_gradient_real.png"
X key ctrl+q
sleep 3
