#!/usr/bin/env bash
# The real program under Xvfb and Deep Select: a block of 2 x 2 x 1 opened from the command
# line; f (the iso view), e (zoom all) and [ (a step back); the Select cell held until its
# pop-out opens and let go over the pop-out's third item (Deep Select); a click in the middle
# of the block's face at x = 1 picks that face, a drag from there half an inch along x moves it
# (the screen points are those the headless road prints, "road: ..."); the screen is grabbed
# and Ctrl+S saves. Read back headlessly, the document holds the grown block of 2.5 x 2 x 1
# (DeepSelectFaceRoad.REAL_TheRealRunGrewTheBlock in test_app); then the headless road takes
# the same steps with undo and redo (DeepSelectFaceRoad.DeepSelect...).
#   tests/app/real_deep_face_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_twin test_app 'DeepSelectFaceRoad.REAL_WritesTheBlockOfTheRealRun' \
    ZD_DEEP_FACE_DOC_OUT="$OUT/block.zd" >/dev/null
[[ -s "$OUT/block.zd" ]] || real_fail "the headless run wrote no document"
real_twin test_app 'DeepSelectFaceRoad.DeepSelect*' >"$R/headless.txt"
point() { sed -n "s/^road: $1 at \([0-9-]*\) \([0-9-]*\)$/\1 \2/p" "$R/headless.txt" | head -1; }
read -r CX CY <<<"$(point 'Select cell')"
read -r DX DY <<<"$(point 'Deep Select item')"
read -r FX FY <<<"$(point 'the face at x = 1')"
read -r TX TY <<<"$(point 'half an inch out')"
[[ -n "$CX" && -n "$DX" && -n "$FX" && -n "$TX" ]] || real_fail "the headless road gave no points"
real_xvfb 1280x1024x24
real_program "$OUT/block.zd"
real_ready
X mousemove 400 300
X key f
X key e
X key bracketleft
# The Select cell held until its pop-out opens (the band right of the cell changes).
X mousemove "$CX" "$CY"
X mousedown 1
real_wait_change $((CX + 14)) $((CY - 10)) 90 20
X mousemove $((DX - 1)) "$DY"
X mousemove "$DX" "$DY"
X mouseup 1
real_hold 1
X mousemove $((FX - 4)) $((FY - 4))
X mousemove "$FX" "$FY" click 1
real_hold 0.8
X mousedown 1
for k in 1 2 3 4 5 6 7 8; do
    X mousemove $((FX + (TX - FX) * k / 8)) $((FY + (TY - FY) * k / 8))
done
X mouseup 1
X mousemove 1200 950
real_grab "$OUT/deep_face_real.png"
X key ctrl+s
real_quit n
real_closed_cleanly || real_fail "the program did not close cleanly"
real_twin test_app 'DeepSelectFaceRoad.REAL_TheRealRunGrewTheBlock' ZD_DEEP_FACE_DOC="$OUT/block.zd"
real_done "Deep Select picked the block's face and its drag moved it out half an inch"
