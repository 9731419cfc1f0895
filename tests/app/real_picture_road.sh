#!/usr/bin/env bash
# The real program under Xvfb: the pasted-picture road through real pointer and key events
# (xdotool). Another program (zd_clipboard_picture) holds a 64 x 32 picture on the X clipboard,
# left half red and right half blue, before the program starts; then the view palette's Shaded
# cell, Edit > Paste (Ctrl+V) and a click at the model origin. The probe saves the window
# picture afterwards, and the headless run of the same road (PictureRoad in test_app) checks the
# picture entity and compares its frame with the grab about the click. The screen points are
# those the headless run prints ("road: ...").
#   tests/app/real_picture_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_xvfb 1920x1080x24
env -u QT_QPA_PLATFORM "$BUILD/zd_clipboard_picture" 600 >"$R/clip.txt" 2>&1 &
CLIP=$!
real_wait_log 'clipboard picture set' 30 "$R/clip.txt"
PICTURE="$OUT/picture_real.png"
real_probe "$PICTURE" 600
real_ready
# The Shaded cell, Edit > Paste, the paste point.
X mousemove 315 403 click 1
X key ctrl+v
X mousemove 947 545
X mousemove 951 549 click 1
X mousemove 1500 900
real_probe_end n
kill "$CLIP" 2>/dev/null || true
wait "$CLIP" 2>/dev/null || true
real_twin test_app 'PictureRoad.*:-PictureRoad.REAL_*' ZD_PICTURE_REAL_GRAB="$PICTURE"
real_done "the picture pasted from another program stands at the click and looks as headless"
