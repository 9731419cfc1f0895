#!/usr/bin/env bash
# The real program under Xvfb and a decal through a Boolean: a document of two overlapping
# blocks with a decal on the first one's top (written by the headless road); Window > Solids,
# Zoom All (e); the Select cell, a click on the first block and a Shift-click on the second;
# the features cell held and let go over Unite (the points the headless road prints,
# "road: ..."); the screen is grabbed and Ctrl+S saves. Read back headlessly, the decal hangs on
# the union (DecalUniteRoad.REAL_TheRealRunsDecalHangsOnTheUnion in test_app); then the
# headless road takes the same steps (DecalUniteRoad.TheUnited...).
#   tests/app/real_decal_unite_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_twin test_app 'DecalUniteRoad.REAL_WritesTheDocumentOfTheRealRun' ZD_DECAL_UNITE_DOC_OUT="$OUT/blocks.zd" >/dev/null
[[ -s "$OUT/blocks.zd" ]] || real_fail "the headless run wrote no document"
real_twin test_app 'DecalUniteRoad.TheUnited*' >"$R/headless.txt"
point() { sed -n "s/^road: $1 at \([0-9-]*\) \([0-9-]*\)$/\1 \2/p" "$R/headless.txt" | head -1; }
read -r FX FY <<<"$(point 'the features cell')"
read -r UX UY <<<"$(point 'Unite')"
read -r AX AY <<<"$(point 'the first block')"
read -r BX BY <<<"$(point 'the second block')"
[[ -n "$FX" && -n "$UX" && -n "$AX" && -n "$BX" ]] || real_fail "the headless road gave no points"
real_xvfb 1280x1024x24
real_program "$OUT/blocks.zd"
real_ready
real_solids_palette
X mousemove 600 500
X key e
X mousemove 15 84 click 1
real_hold 0.7
X mousemove $((AX - 4)) $((AY - 4))
X mousemove "$AX" "$AY" click 1
real_hold 0.7
X keydown shift
X mousemove $((BX - 4)) $((BY - 4))
X mousemove "$BX" "$BY" click 1
X keyup shift
real_hold 1
X mousemove "$FX" "$FY"
X mousedown 1
real_wait_change $((FX + 14)) $((FY - 10)) 90 20
X mousemove $((UX - 1)) "$UY"
X mousemove "$UX" "$UY"
X mouseup 1
X mousemove 1000 800
real_grab "$OUT/decal_unite_real.png"
X key ctrl+s
real_quit n
real_closed_cleanly || real_fail "the program did not close cleanly"
real_twin test_app 'DecalUniteRoad.REAL_TheRealRunsDecalHangsOnTheUnion' ZD_DECAL_UNITE_DOC="$OUT/blocks.zd"
real_done "the Unite of two blocks took the first one's decal over to the union"
