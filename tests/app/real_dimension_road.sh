#!/usr/bin/env bash
# The real program under Xvfb (Qt host, 1920 x 1080) opens the document of three dimensions
# (tests/fixtures/document/dimensions_three_kinds.zd); the window is grabbed (1) after View >
# Zoom All (its key e), then (2) after a click on the first dimension's text, a drag of it 60
# pixels to the right and Escape letting the selection go. The headless road
# (DimensionRoadTest in test_app) takes the same steps, checks each text's ink in its box and the
# dragged text's new place, and compares its pictures with the two grabs over the drawing area.
# Both runs draw on a flat background (no gradient), so that the pictures compare pixel by
# pixel. The text's screen point is the one the headless run prints ("road: the first text at
# x y"); the headless road runs once first to give it.
#   tests/app/real_dimension_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_twin test_app 'DimensionRoadTest.*' >"$R/headless.txt"
read -r TX TY <<<"$(sed -n 's/^road: the first text at \([0-9-]*\) \([0-9-]*\)$/\1 \2/p' "$R/headless.txt" | head -1)"
[[ -n "$TX" && -n "$TY" ]] || real_fail "the headless road gave no point of the first text"
echo "the first text at $TX $TY"
cp tests/fixtures/document/dimensions_three_kinds.zd "$R/dimensions.zd"
# The headless road draws on a flat background: the real one is asked for the same.
real_flat_background
real_xvfb 1920x1080x24
real_program "$R/dimensions.zd"
real_ready
GRAB() { real_env "$BUILD/zd_window_probe" "Zandor v8" "$1" 0 --grab; }
X mousemove 1500 900
X key e                                           # View > Zoom All
X mousemove 1501 900
GRAB "$OUT/dimension_real-1.png"                  # 1: the whole document
X mousemove $((TX - 4)) $((TY - 4))
X mousemove "$TX" "$TY" click 1                   # the first text: its dimension selected
real_hold 1                                       # the press that follows is no double click
X mousemove "$TX" "$TY" mousedown 1
X mousemove $((TX + 20)) "$TY"
X mousemove $((TX + 40)) "$TY"
X mousemove $((TX + 60)) "$TY" mouseup 1          # dragged 60 pixels to the right
X key Escape                                      # the selection let go
X mousemove 1500 900
GRAB "$OUT/dimension_real-2.png"                  # 2: the text moved
real_quit n
real_closed_cleanly
real_twin test_app 'DimensionRoadTest.*' ZD_DIM_REAL_GRAB="$OUT/dimension_real-1.png" \
    ZD_DIM_REAL_DRAGGED="$OUT/dimension_real-2.png"
real_done "an opened document's dimension text picked, dragged 60 pixels and drawn as headless"
