#!/usr/bin/env bash
# The real program under Xvfb (Qt host, 1920 x 1080) opens the document of the four linear
# dimension kinds (tests/fixtures/document/linear_dimensions.zd); the window probe grabs the
# window (1) after View > Zoom All (its key e), then after a click on the horizontal dimension's
# text and a drag of it 40 pixels right and 30 down, Escape letting the selection go (2). Then the
# headless road (LinearDimensionRoadTest in test_app) takes the same steps and compares its
# pictures with the grabs over the drawing area. The text's screen point is the one the
# headless run prints ("road: the horizontal text at x y").
#   tests/app/real_linear_dimension_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
cp tests/fixtures/document/linear_dimensions.zd "$OUT/linear.zd"
# The headless road draws on a flat background: the real one is asked for the same.
real_flat_background
real_xvfb 1920x1080x24
real_probe "$OUT/grab.png" 600 "$OUT/linear.zd"
real_ready
GRABS=0
# The probe saves the window's picture as grab-N.png.
grab() {
    GRABS=$((GRABS + 1))
    kill -USR1 "$PROBE"
    real_wait_file "$OUT/grab-$GRABS.png"
}
TX=816 TY=157                                     # the horizontal dimension's text
X mousemove 1500 900
X key e                                           # View > Zoom All
X mousemove 1501 900
grab                                              # 1: the whole document
X mousemove $((TX - 4)) $((TY - 4))
X mousemove "$TX" "$TY" click 1                   # the text: its dimension selected
real_hold 1                                       # the press that drags is no double click
X mousemove "$TX" "$TY" mousedown 1
X mousemove $((TX + 20)) $((TY + 15))
X mousemove $((TX + 40)) $((TY + 30)) mouseup 1   # dragged 40 right, 30 down
X key Escape                                      # the selection let go
X mousemove 1501 900
grab                                              # 2: the dimension line moved
real_probe_end n
real_twin test_app 'LinearDimensionRoadTest.TheFourKindsDrawTheirPartsAndADragMovesOnlyTheLine' \
    ZD_LINDIM_REAL_GRAB="$OUT/grab-1.png" ZD_LINDIM_REAL_DRAGGED="$OUT/grab-2.png"
real_done "the four linear dimensions, and the horizontal one's text dragged by real input, look as the headless road draws them"
