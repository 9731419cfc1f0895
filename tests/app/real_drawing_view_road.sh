#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) started on tests/fixtures/drafting/drawing_view.zd,
# a document that holds a drawing view: View > Zoom All (Ctrl+F), the pointer resting on the
# message line, and the screen grabbed; the drawing view must have been dissolved into its two
# lines and its label on the sheet. The headless run of the same road (DrawingViewRoad in
# test_app) then opens the same document, checks the lines and the label, and compares its
# picture with the grab over the drawing area.
#   tests/app/real_drawing_view_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
cp tests/fixtures/drafting/drawing_view.zd "$R/drawing_view.zd"
real_xvfb 1280x1024x24
real_program "$R/drawing_view.zd"
real_ready
X key ctrl+f                                       # View > Zoom All
X mousemove 1236 62                                # the resting point
real_grab "$OUT/drawing_view_real.png"
real_quit n
real_closed_cleanly
real_twin test_app 'DrawingViewRoad.*' ZD_DRAWING_VIEW_REAL_GRAB="$OUT/drawing_view_real.png"
real_done "the opened drawing view shows as its two lines and label on the sheet, as headless"
