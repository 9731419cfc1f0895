#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) on the document of the headless decal road (a block
# with a decal on its top face, in the top view): the program opens it from the command line and
# the screen is grabbed; it is quit without saving and its log ends with the session's close.
# The headless run then opens the same document, checks the decal's outline is drawn and
# compares its frame with the grab over the model window (DecalOpenedRoad in test_app).
#   tests/app/real_decal_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
# The headless decal road writes the document as it stands after placing the decal.
real_twin test_app 'DecalRoadTest.ADecalOnABlockShowsItsOutlineIsPickedAndFollowsTheBlock' \
    ZD_DECAL_DOC_OUT="$OUT/decal.zd" >/dev/null
[[ -s "$OUT/decal.zd" ]] || real_fail "the headless road wrote no document"
real_xvfb 1280x1024x24
real_program "$OUT/decal.zd"
real_ready
X mousemove 1200 1000
real_grab "$OUT/decal_real.png"
real_quit n
real_closed_cleanly || real_fail "the program did not close its session"
real_twin test_app 'DecalOpenedRoad.REAL_TheOpenedDocumentShowsTheDecalLikeTheRealProgram' \
    ZD_DECAL_REAL_DOC="$OUT/decal.zd" ZD_DECAL_REAL_GRAB="$OUT/decal_real.png"
real_done "the decal document opened by the real program shows its outline as the headless run draws it"
