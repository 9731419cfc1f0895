#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) with the document of a calculation, a constraint
# record and an equations table (tests/fixtures/document/calculation_constraint_equations.zd)
# on its command line: Zoom All (e) over the drawing, the screen grabbed; a line drawn with the
# Lines cell below the drawing (File > Save is off while the document is as it was read), then
# Ctrl+S saves the document, which is written anew and still holds the calculation and the
# table's pairs. The headless road (EquationsRoad in test_app) takes the same steps and compares
# its picture with the grab.
#   tests/app/real_equations_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
DOC="$OUT/equations.zd"
cp tests/fixtures/document/calculation_constraint_equations.zd "$DOC"
touch -d '2000-01-01' "$DOC"
before=$(stat -c %Y "$DOC")
real_xvfb 1280x1024x24
real_program "$DOC"
real_ready
X mousemove 1004 683
X key e                                          # Zoom All
X mousemove 1004 690
real_grab "$OUT/equations_real-open.png"
X mousemove 15 109 click 1                       # the Lines cell: a line below the drawing
X mousemove 700 850 click 1
X mousemove 900 850 click 1
X key Escape
X key ctrl+s                                     # Save
# The save is done when the program is idle again: the file must have been written anew.
[[ "$(stat -c %Y "$DOC")" != "$before" ]] || real_fail "Ctrl+S did not write the document"
cmp -s "$DOC" tests/fixtures/document/calculation_constraint_equations.zd &&
    real_fail "the saved document does not hold the line"
grep -q "K1" "$DOC" || real_fail "the saved document lost its calculation"
grep -q "Height" "$DOC" || real_fail "the saved document lost its equations table"
real_quit n
real_closed_cleanly
real_twin test_app 'EquationsRoad.*' ZD_EQUATIONS_REAL_GRAB="$OUT/equations_real-open.png"
real_done "the opened calculation and equations table drawn as headless, and saved back with a line by Ctrl+S"
