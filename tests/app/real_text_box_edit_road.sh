#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) and the in-place editing of a text box: a document
# holding one text box that reads "old" (written by the headless half); a double click on the
# box's corner (the point the headless run prints, "road: ...") lets the box go and opens the
# editor on its text, End and " new" are typed, a click away from the box ends the editing and
# Ctrl+S saves. Read back headlessly, the box reads "old new"
# (TextBoxEditRoad.REAL_TheRealRunSavedTheNewText in test_app); then the headless road takes
# the same steps (TextBoxEditRoad.ADoubleClick...).
#   tests/app/real_text_box_edit_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_twin test_app 'TextBoxEditRoad.REAL_WritesTheDocumentOfTheRealRun' \
    ZD_TEXT_BOX_DOC_OUT="$OUT/box.zd" >/dev/null
[[ -s "$OUT/box.zd" ]] || real_fail "the headless run wrote no document"
real_xvfb 1280x1024x24
real_program "$OUT/box.zd"
real_ready
CX=245
CY=697
X mousemove $((CX - 4)) $((CY - 4))
X mousemove $CX $CY click --repeat 2 --delay 100 1
# The pause a double click must not bridge, so that the keys reach the open editor and the
# next click is no part of the double click.
real_hold 0.6
X key End
X type " new"
real_grab "$OUT/text_box_editing_real.png"
X mousemove 544 872 click 1
X key ctrl+s
real_quit n
real_closed_cleanly
real_twin test_app 'TextBoxEditRoad.REAL_TheRealRunSavedTheNewText' ZD_TEXT_BOX_DOC="$OUT/box.zd"
real_twin test_app 'TextBoxEditRoad.ADoubleClick*'
real_done "a double click on the text box's corner edited its text in place: the saved box reads \"old new\""
