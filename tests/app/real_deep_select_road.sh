#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) and the deep selection: a document of two blocks one
# above the other as the top view looks down on them; two Alt-clicks at their middle (the point
# the headless run prints, "road: ...") pick the upper block and then the one below it, Ctrl+X
# cuts the one picked last and Ctrl+S saves. Read back headlessly, the document keeps the upper
# block alone (DeepSelectRoad.REAL_TheRealRunKeptTheUpperBlock in test_app); then the headless
# road takes the same steps (DeepSelectRoad.AltClicks...).
#   tests/app/real_deep_select_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_twin test_app 'DeepSelectRoad.REAL_WritesTheDocumentOfTheRealRun' ZD_DEEP_DOC_OUT="$OUT/blocks.zd" >/dev/null
[[ -s "$OUT/blocks.zd" ]] || real_fail "the headless run wrote no document"
real_xvfb 1280x1024x24
real_program "$OUT/blocks.zd"
real_ready
X mousemove 188 956
X mousemove 192 960
# Two deliberate clicks: apart by more than the double-click time, so the second is a click of
# its own and not the second half of a double click.
for _ in 1 2; do
    X keydown alt
    X click 1
    X keyup alt
    sleep 0.8
done
real_grab "$OUT/deep_select_real.png"
X key ctrl+x
X key ctrl+s
real_quit n
real_closed_cleanly
real_twin test_app 'DeepSelectRoad.REAL_TheRealRunKeptTheUpperBlock' ZD_DEEP_DOC="$OUT/blocks.zd"
real_twin test_app 'DeepSelectRoad.AltClicks*'
real_done "two Alt-clicks picked the upper block and then the one below it, which the cut took away"
