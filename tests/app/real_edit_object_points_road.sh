#!/usr/bin/env bash
# The real program under Xvfb: a B-spline point retyped in the Edit Object palette's point list
# through real pointer and key events (xdotool). A spline of four clicks and a double click is
# drawn and picked, Window > Edit Object opens the palette on its Spline tab, the third line of
# the point list is clicked and "+1" typed after the Y shown; the first line and the third are
# clicked again (the point is then marked at its old and its typed place) and Apply is clicked;
# Ctrl+Z undoes it and Window > Edit Object hides the palette. The screen is grabbed at each
# step. The road checks that the marker moves from the first to the third point and shows the
# typed place, that the spline runs through the raised point after Apply and through the old
# one after Ctrl+Z, and that hiding the palette leaves the picture it found; the headless run
# of the same road compares its picture of the marked point with the grab
# (EditObjectPointsRoad in test_app).
#   tests/app/real_edit_object_points_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_xvfb 1920x1080x24
real_program
real_ready
G="$OUT/edit_object_points_real"
CLICK() {
    X mousemove $(($1 - 4)) $(($2 - 4))
    X mousemove "$1" "$2" click 1
}
# The Splines cell (B-spline is its first tool): four clicks and a double click.
X mousemove 15 229 click 1
for p in "404 383" "464 323" "524 383" "584 323"; do
    CLICK ${p% *} ${p#* }
done
X mousemove 644 383 click --repeat 2 --delay 80 1
X key Escape
# The Select cell, and the spline picked at its third point.
X mousemove 15 85 click 1
CLICK 524 383
X mousemove 1500 900
real_grab "${G}_picked.png"
# Window > Edit Object.
X mousemove 397 32 click 1
X mousemove 410 296 click 1
real_wait_window '^Edit Object$'
eval "$(xdotool getwindowgeometry --shell "$REAL_WID" | sed 's/^/PALETTE_/')"
PX=$PALETTE_X PY=$PALETTE_Y
echo "palette at $PX $PY size $PALETTE_WIDTH x $PALETTE_HEIGHT"
X mousemove 1500 900
real_grab "${G}_first.png"
# The third line of the point list.
X mousemove $((PX + 105)) $((PY + 229)) click 1
X mousemove 1500 900
real_grab "${G}_marked.png"
# "+1" after the Y shown, the first line and the third again, and Apply.
X mousemove $((PX + 146)) $((PY + 163)) click 1
X key End
X type "+1"
X mousemove $((PX + 105)) $((PY + 205)) click 1
X mousemove $((PX + 105)) $((PY + 229)) click 1
X mousemove 1500 900
real_grab "${G}_edited.png"
X mousemove $((PX + 69)) $((PY + 301)) click 1
X mousemove 1500 900
real_grab "${G}_applied.png"
X key ctrl+z
real_grab "${G}_undone.png"
# Window > Edit Object again hides the palette.
X mousemove 397 32 click 1
X mousemove 410 296 click 1
real_wait_gone '^Edit Object$'
X mousemove 1500 900
real_grab "${G}_hidden.png"
real_quit n
real_closed_cleanly
PYTHONPATH=tools python3 - "$G"_{picked,first,marked,edited,applied,undone,hidden}.png <<'PY'
import sys
from png_rows import read_rows
def load(path):
    rows, bpp = read_rows(path)
    return [[tuple(r[x * bpp:x * bpp + 3]) for x in range(0, 700)] for r in rows[:450]]
picked, first, marked, edited, applied, undone, hidden = (load(p) for p in sys.argv[1:8])
def changed(a, b, x, y, half):
    return sum(a[j][i] != b[j][i] for j in range(y - half, y + half + 1)
               for i in range(x - half, x + half + 1))
def red(img, x, y, half=3):
    return sum(1 for j in range(y - half, y + half + 1) for i in range(x - half, x + half + 1)
               if img[j][i][0] > 150 and img[j][i][2] < 120)
third, raised, first_point = (524, 383), (524, 228), (404, 383)
def check(held, why):
    if not held:
        sys.exit(why)
print('marker at the third point', changed(first, marked, *third, 6),
      'beyond', changed(first, marked, *third, 12) - changed(first, marked, *third, 6))
check(changed(first, marked, *third, 6) > 0, 'no marker drawn at the third point')
check(changed(first, marked, *third, 12) == changed(first, marked, *third, 6),
      'more than a small marker changed around the third point')
check(changed(first, marked, *first_point, 6) > 0, 'the first point kept its marker')
print('typed and chosen again: at the old place', changed(marked, edited, *third, 6),
      'at the new place', changed(marked, edited, *raised, 6))
check(changed(marked, edited, *third, 6) == 0, 'the old place lost its marker')
check(changed(marked, edited, *raised, 6) > 0, 'no marker at the typed place')
print('spline near the raised point', red(applied, *raised), 'after undo', red(undone, *raised))
check(red(applied, *raised) > 0, 'the spline does not pass through the raised point')
check(red(undone, *raised) == 0 and red(undone, *third) > 0, 'Ctrl+Z did not give it back')
left = changed(undone, hidden, *first_point, 6)
print('pixels that changed at the first point when the palette was hidden', left)
check(left > 0, 'hiding the palette did not take the marker away')
trace = sum(changed(picked, hidden, x, y, 8) for x, y in (first_point, third))
print('pixels at the two points that differ from the picture before the palette', trace)
check(trace == 0, 'the markers left a trace')
PY
real_twin test_app 'EditObjectPointsRoad.*' ZD_POINTS_REAL_GRAB="${G}_marked.png"
real_done "the point list marks, moves and gives back a spline's point as the headless road does"
