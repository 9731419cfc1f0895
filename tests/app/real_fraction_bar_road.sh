#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) opened on a document holding a horizontal dimension
# of 1.375 inches written as the stacked fraction 1 3/8 (written by the headless road): Ctrl+F,
# the screen grabbed; File > Export through the keyboard (Tab to the list by format, Down ten
# times: "*.PDF", Return with the options as they come) and the system save dialog. The headless
# road then finds the bar in the real grab between "3" and "8", as long as the wider figure's box
# on the screen, and in poppler's picture of the real PDF's page between the two figures
# (FractionBarRoad in test_app).
#   tests/app/real_fraction_bar_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_peer qpdf
real_peer pdftoppm
real_twin test_app 'FractionBarRoad.REAL_WritesTheDocumentOfTheRealRun' ZD_FRACTION_DOC_OUT="$OUT/fraction.zd" >/dev/null
[[ -s "$OUT/fraction.zd" ]] || real_fail "the headless run wrote no document"
real_xvfb 1280x1024x24
real_program "$OUT/fraction.zd"
real_ready
X mousemove 1236 62
X key ctrl+f
real_grab "$OUT/fraction_real.png"
X key alt+f
X key e
real_wait_window '^Export$'
X key Tab
X key Down   # "*.DRM, *.DR6" stands third in the list by format
for _ in 1 2 3 4 5 6 7 8 9 10; do X key Down; done
XN key Return
real_file_dialog
XD type --delay 20 "$OUT/fraction.pdf"
XD key Return
real_sync
real_wait_file "$OUT/fraction.pdf"
real_sync
real_quit n
real_closed_cleanly
real_twin test_app 'FractionBarRoad.TheStackedFractionsBarShowsInTheViewAndOnThePage' \
    ZD_FRACTION_REAL_DOC="$OUT/fraction.zd" ZD_FRACTION_REAL_GRAB="$OUT/fraction_real.png"
real_twin test_app 'FractionBarRoad.REAL_TheRealProgramsPageShowsTheBar' ZD_FRACTION_REAL_PDF="$OUT/fraction.pdf"
real_done "the stacked fraction 1 3/8 shows its bar in the real program's view and on its PDF page"
