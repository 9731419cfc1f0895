#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) on a document of two lines and a block: Ctrl+A
# selects all, Ctrl+L shows the Design Explorer (on the layer page) and its Feature Tree tab
# lists the three; a real click on the block's label (the point the headless run prints,
# "road: ...") selects the block alone, and the screen is grabbed. A second click, far enough in
# time not to make a double click, renames the block in place ("Base", once the field has
# opened), and the program is quit saving the document, which then holds the new name. The
# headless run of the same road compares its palette with the grab over the palette's place
# (DesignExplorerRoad.TheSelectionIsListedAndANodeSelectsAndRenamesItsEntity in test_app).
#   tests/app/real_design_explorer_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_twin test_app 'DesignExplorerRoad.REAL_WritesTheDocumentOfTheRealRun' \
    ZD_EXPLORER_DOC_OUT="$OUT/explorer.zd" >/dev/null
[[ -s "$OUT/explorer.zd" ]] || real_fail "the headless run wrote no document"
grep -aq Base "$OUT/explorer.zd" && real_fail "the document names a Base before the rename"
real_xvfb 1280x1024x24
real_program "$OUT/explorer.zd"
real_ready
X key ctrl+a
X key ctrl+l
X mousemove 559 386 click 1  # Ctrl+L shows the layer page: the Feature Tree tab
X mousemove 581 408
X mousemove 584 411 click 1  # the block's label
real_grab "$OUT/explorer_picked_real.png"
# The second click on the selected node, not a double click; the field opens after 0.8 s.
real_hold 0.7
X click 1
real_wait_change 560 400 160 24
X type Base
X key Return
real_grab "$OUT/explorer_renamed_real.png"
real_quit y
real_closed_cleanly || real_fail "the program did not close its session"
grep -aq Base "$OUT/explorer.zd" || real_fail "the saved document does not hold the new name Base"
real_twin test_app 'DesignExplorerRoad.TheSelectionIsListedAndANodeSelectsAndRenamesItsEntity' \
    ZD_EXPLORER_REAL_GRAB="$OUT/explorer_picked_real.png"
real_done "a real click on the block's node in the Design Explorer selects it as headless, and a second click renames it"
