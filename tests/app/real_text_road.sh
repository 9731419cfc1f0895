#!/usr/bin/env bash
# The real program under Xvfb (1920 x 1080) opens a document of texts written by the headless
# run (a plain text, a text turned by 30 degrees, a stroke-font text, a text box and a ring);
# the window is grabbed (1) as opened, then after the Isometric View key (f), the Top View key
# (d) and a click inside the text box (2). Then the headless road (TextRoad in test_app) opens
# the same document, takes the same steps and compares its pictures with the grabs over the
# drawing area; the screen points are those it prints ("road: ...").
#   tests/app/real_text_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
# The window's picture as the screen shows it now, as grab-N.png.
grab() {
    "$BUILD/zd_window_probe" "Zandor v8" "$OUT/grab-$1.png" 0 --grab ||
        real_fail "no picture of the window for grab $1"
}
DOC="$OUT/texts.zd"
real_twin test_app 'TextRoad.REAL_WritesTheDocumentOfTheRealRun' ZD_TEXT_DOC_OUT="$DOC" >/dev/null
[[ -f "$DOC" ]] || real_fail "no document was written"
real_xvfb 1920x1080x24
real_probe "$OUT/grab.png" 600 "$DOC"
real_ready
X mousemove 1500 900
grab 1                                            # 1: as opened
X key f                                           # Isometric View
X key d                                           # Top View
X mousemove 1552 454
X mousemove 1556 458 click 1                      # inside the text box
X mousemove 1500 900
grab 2                                            # 2: the text box selected
real_probe_end n
real_twin test_app 'TextRoad.TextsAreDrawnInTheirBoxesTurnToOutlinesAndAreSelected' \
    ZD_TEXT_REAL_DOC="$DOC" ZD_TEXT_REAL_GRAB="$OUT/grab-1.png" ZD_TEXT_REAL_PICKED="$OUT/grab-2.png"
real_done "the opened texts and the text box picked by a real click match the headless road"
