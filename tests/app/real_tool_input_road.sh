#!/usr/bin/env bash
# The real program under Xvfb (1920 x 1080) with the saved document of three blocks
# (tests/fixtures/document/three_blocks.zd) on its command line, three runs through real pointer
# and key events (xdotool), each window picture saved by the probe:
#   1. the document as opened;
#   2. a click on an empty spot of the drawing, then a real "f" key: the isometric view;
#   3. as 2, then Window > Solids through the keyboard, the Block cell, the pointer moved over
#      the drawing (the X=, Y=, Z= boxes follow it) and the block's sizes and corner typed into
#      the value-entry bar.
# The headless runs of the same steps then compare their pictures with the probe's, each in a
# process of its own (ToolInputRoad in test_app). The screen point of the Block cell is the
# one the headless run prints ("road: ...").
#   tests/app/real_tool_input_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
BX=55 BY=85  # the Block cell
real_xvfb 1920x1080x24
# One run of the program on a fresh copy of the document, in fresh folders; the steps run
# while the probe waits, then it saves the window's picture and closes the program.
run() {
    local picture=$1
    shift
    real_homes "$(mktemp -d "$R/run.XXXXXX")"
    real_inch_per_pixel  # the view its headless twin is laid out in
    cp tests/fixtures/document/three_blocks.zd "$REAL_ENV/HOME/three_blocks.zd"
    real_probe "$picture" 600 "$REAL_ENV/HOME/three_blocks.zd"
    real_ready
    "$@"
    real_probe_end n
    echo "$(basename "$picture"): saved"
}
none() { :; }
isometric() {
    X mousemove 1100 800 click 1
    X key f
}
block() {
    isometric
    real_solids_palette
    real_wait_window '^Solids$'
    X mousemove "$BX" "$BY" click 1
    X mousemove 700 500
    X mousemove 701 500
    X mousemove 900 650
    X mousemove 901 650
    # The sizes from the current field (the length), then the corner after Tab wraps round.
    for v in 30 20 50 40 0; do X type "$v"; X key Tab; done
    X type 0
    X key Return
    X mousemove 1000 850
    X mousemove 1001 850
}
run "$OUT/before.png" none
run "$OUT/isometric.png" isometric
run "$OUT/block.png" block
# Each headless road in a process of its own, as the real program starts once a process (a
# second start in one process draws the entry bar's small font a row shorter).
for road in AnFKeyTurnsTheSavedDocumentIsometric TheBlockCommandFollowsTheMouseAndTakesTypedValues; do
    real_twin test_app "ToolInputRoad.$road" ZD_SHORTCUT_REAL_BEFORE="$OUT/before.png" \
        ZD_SHORTCUT_REAL_AFTER="$OUT/isometric.png" ZD_BLOCK_REAL_PICTURE="$OUT/block.png"
done
real_done "the opened document, the F key's isometric view and the Block command's typed values match the headless runs"
