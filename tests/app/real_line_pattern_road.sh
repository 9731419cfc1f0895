#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) opens a document whose line names the Hidden pattern
# at another index than the shipped vorn.lin gives it (written by the headless road); Zoom All
# (Ctrl+F); the screen is grabbed. The headless run of the same road (LinePatternRoad in
# test_app) opens the same document and compares its frame with the grab over the drawing area:
# the line in the same dashes.
#   tests/app/real_line_pattern_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_twin test_app 'LinePatternRoad.ADocumentsHiddenLineOpensDashedOnTheShippedPattern' \
    ZD_PATTERN_DOC_OUT="$OUT/hidden_line.zd" >/dev/null
[[ -s "$OUT/hidden_line.zd" ]] || real_fail "the document was not written"
real_xvfb 1280x1024x24
real_program "$OUT/hidden_line.zd"
real_ready
X key ctrl+f                               # Zoom All
X mousemove 1000 900
real_grab "$OUT/pattern_real.png"
real_quit n
real_closed_cleanly
real_twin test_app 'LinePatternRoad.ADocumentsHiddenLineOpensDashedOnTheShippedPattern' \
    ZD_PATTERN_REAL_DOC="$OUT/hidden_line.zd" ZD_PATTERN_REAL_GRAB="$OUT/pattern_real.png"
real_done "a document's Hidden line opens dashed on the shipped pattern as in the headless road's frame"
