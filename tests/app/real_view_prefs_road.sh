#!/usr/bin/env bash
# The real program under Xvfb with the Colours page: File > Preferences through menu clicks,
# Home for the first page (Colours, the gradient on), Return for OK; the screen is grabbed with
# the model window's vertical gradient, and the headless run of the same road compares its
# frame with the grab (ViewPrefsRealRoad in test_app).
#   tests/app/real_view_prefs_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_xvfb 1280x1024x24
real_program
real_ready
# File > Preferences..., the Colours page, OK.
X mousemove 17 32 click 1
X mousemove 60 258 click 1
real_wait_window '^Preferences$'
X key Home
X key Return
real_wait_gone '^Preferences$'
X mousemove 1270 1010
real_grab "$OUT/view_prefs_gradient_real.png"
real_quit n
real_closed_cleanly
real_twin test_app 'ViewPrefsRealRoad.TheColoursPagesGradientFillsTheModelWindow' \
    ZD_VIEW_PREFS_REAL_GRAB="$OUT/view_prefs_gradient_real.png"
real_done "the Colours page's gradient in the real model window matches the headless frame"
