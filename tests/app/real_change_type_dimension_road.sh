#!/usr/bin/env bash
# The real program under Xvfb and Change Type of a dimension: a horizontal dimension of 4 inches
# in the stroke font opened from the command line; Ctrl+A, Edit > Change Object Type through the
# keyboard (Alt+E and twelve Downs), Return in the dialog (explode, the source deleted); the
# screen is grabbed and Ctrl+S saves. Read back headlessly, the document holds lines only: the
# dimension's text came as its outline lines, not as a text
# (ChangeTypeDimensionRoad.REAL_TheRealRunExplodedTheTextIntoLines in test_app); then the
# headless road takes the same steps.
#   tests/app/real_change_type_dimension_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_twin test_app 'ChangeTypeDimensionRoad.REAL_WritesTheDocumentOfTheRealRun' \
    ZD_CHANGE_DIM_DOC_OUT="$OUT/dimension.zd" >/dev/null
[[ -s "$OUT/dimension.zd" ]] || real_fail "the headless run wrote no document"
real_xvfb 1280x1024x24
real_program "$OUT/dimension.zd"
real_ready
X mousemove 600 500
X key ctrl+a
X key alt+e
for _ in $(seq 12); do X key Down; done
X key Return
real_wait_window '^Change Type$'
X key Return
real_wait_gone '^Change Type$'
X mousemove 5 5
real_hold 0.6
real_grab "$OUT/change_type_dimension_real.png"
X key ctrl+s
real_quit n
real_closed_cleanly || real_fail "the program did not close its session"
real_twin test_app 'ChangeTypeDimensionRoad.REAL_TheRealRunExplodedTheTextIntoLines' ZD_CHANGE_DIM_DOC="$OUT/dimension.zd"
real_twin test_app 'ChangeTypeDimensionRoad.ADimension*'
real_done "Change Type exploded the dimension into lines, its text as outline lines"
