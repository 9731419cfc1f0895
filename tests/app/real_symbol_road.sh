#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024): a document holding one symbol definition (written
# by the headless run) opened from the command line, Window > Symbols through the keyboard, the
# palette's 1-point cell and two real clicks placing the symbol twice; the screen is grabbed
# with the pointer at rest. The headless run of the same road (SymbolRealRoad in test_app) then
# opens the same document and compares its picture with the grab over the drawing area; the
# screen points are those it prints ("road: ...").
#   tests/app/real_symbol_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
DOC="$OUT/one_symbol.zd"
real_twin test_app 'SymbolRealRoad.REAL_WritesTheDocumentOfTheRealRun' ZD_SYMBOL_REAL_DOC_OUT="$DOC" >/dev/null
[[ -f "$DOC" ]] || real_fail "no document was written"
real_xvfb 1280x1024x24
real_program "$DOC"
real_ready
X key alt+w                                        # Window
for _ in 1 2 3 4 5 6 7; do X key Down; done
X key Return                                       # Symbols
X mousemove 115 112 click 1                        # Symbol 1 Pt
X mousemove 301 380
X mousemove 304 383 click 1                        # the first placement
X mousemove 601 500
X mousemove 604 503 click 1                        # the second placement
X mousemove 1236 62                                # the resting point
real_grab "$OUT/symbol_real.png"
real_quit n
real_closed_cleanly || real_fail "the session did not close cleanly"
real_twin test_app 'SymbolRealRoad.TwoClicksOfTheOnePointCellPlaceTheOpenedDocumentsSymbolTwice' \
    ZD_SYMBOL_REAL_DOC="$DOC" ZD_SYMBOL_REAL_GRAB="$OUT/symbol_real.png"
real_done "the opened document's symbol placed twice by real clicks matches the headless road"
