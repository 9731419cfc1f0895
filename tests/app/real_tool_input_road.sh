#!/bin/bash
# The real program under Xvfb with the saved document of three blocks (tests/fixtures/document/
# three_blocks.zd) on its command line, three runs through real pointer and key events
# (xdotool), each window grabbed by the probe:
#   1. the document as opened;
#   2. a click on an empty spot of the drawing, then a real "f" key: the isometric view;
#   3. as 2, then Window > Solids through the keyboard, the Block cell, the pointer moved over
#      the drawing (the X=, Y=, Z= boxes follow it) and the block's sizes and corner typed into
#      the value-entry bar.
# The headless runs of the same steps then compare their pictures with the grabs, each in a
# process of its own:
#   build/test_app --gtest_filter='ToolInputRoad.<road>'
# The screen point of the Block cell is the one the headless run prints ("road: ..."); BLOCK
# overrides it ("x y"). BUILD (default build/) is the build folder; DISPLAY_NUMBER (default a
# free one) the Xvfb display; OUT (default a new temporary folder) keeps the grabs.
BUILD=${BUILD:-build}
read -r BX BY <<< "${BLOCK:-55 85}"
source "$(dirname "$0")/../common/real_run.sh"
OUT=${OUT:-$(mktemp -d)}
real_xvfb 1920x1080x24
REAL_STEP=0.4
# One run of the program on a fresh copy of the document; the steps run while the probe waits.
run() {
    local picture=$1 seconds=$2
    shift 2
    real_homes "$(mktemp -d "$R/run.XXXXXX")"
    real_inch_per_pixel  # the view its headless twin is laid out in
    cp tests/fixtures/document/three_blocks.zd "$REAL_ENV/HOME/three_blocks.zd"
    real_probe "$picture" "$seconds" "$REAL_ENV/HOME/three_blocks.zd"
    sleep 10  # the program is up with the document open, waiting in its main loop
    "$@"
    wait $PROBE; echo "$(basename "$picture"): probe rc $?"
}
none() { :; }
isometric() {
    X mousemove 1100 800 click 1
    X key f
}
block() {
    isometric
    real_solids_palette
    sleep 0.5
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
run "$OUT/before.png" 22 none
run "$OUT/isometric.png" 24 isometric
run "$OUT/block.png" 36 block
# Each headless road in a process of its own, as the real program starts once a process (a
# second start in one process draws the entry bar's small font a row shorter).
STATUS=0
for road in AnFKeyTurnsTheSavedDocumentIsometric TheBlockCommandFollowsTheMouseAndTakesTypedValues; do
    QT_QPA_PLATFORM=offscreen ZD_SHORTCUT_REAL_BEFORE="$OUT/before.png" \
        ZD_SHORTCUT_REAL_AFTER="$OUT/isometric.png" ZD_BLOCK_REAL_PICTURE="$OUT/block.png" \
        "$BUILD"/test_app --gtest_filter="ToolInputRoad.$road" || STATUS=1
done
echo "grabs in $OUT"
exit "$STATUS"
