#!/bin/bash
# The real program under Xvfb: a B-spline point retyped in the Edit Object palette's point list
# through real pointer and key events (xdotool). A spline of four clicks and a double click is
# drawn and picked, Window > Edit Object opens the palette on its Spline tab, the third line of
# the point list is clicked and "+1" typed after the Y shown; the first line and the third are
# clicked again (the point is then marked at its old and its typed place) and Apply is clicked;
# Ctrl+Z undoes it and Window > Edit Object hides the palette. The screen is grabbed at each
# step (argument 1, default /tmp/zd_real_edit_object_points.png, the third point marked; beside
# it …_picked.png, …_first.png, …_edited.png, …_applied.png, …_undone.png and …_hidden.png).
# The script checks that the marker moves from the first to the third point and shows the
# typed place, that the spline runs through the raised point after Apply and through the old
# one after Ctrl+Z, and that hiding the palette leaves the picture it found. Compare the marked
# picture with the headless run of the same road:
#   ZD_POINTS_REAL_GRAB=picture build/test_app --gtest_filter=EditObjectPointsRoad.*
# BUILD (default build/) is the build folder; DISPLAY_NUMBER (default a free one) the Xvfb
# display.
BUILD=${BUILD:-build}
source "$(dirname "$0")/../common/real_run.sh"
OUT=${1:-/tmp/zd_real_edit_object_points.png}
real_xvfb 1920x1080x24
real_program
sleep 10  # the program is up and waiting in its main loop
REAL_STEP=0.4
CLICK() {
    X mousemove $(($1 - 4)) $(($2 - 4))
    X mousemove "$1" "$2" click 1
}
# The Splines cell (B-spline is its first tool): four clicks and a double click.
X mousemove 15 229 click 1
for p in "404 383" "464 323" "524 383" "584 323"; do
    set -- $p
    CLICK "$1" "$2"
done
X mousemove 644 383 click --repeat 2 --delay 80 1
X key Escape
# The Select cell, and the spline picked at its third point.
X mousemove 15 85 click 1
CLICK 524 383
X mousemove 1500 900
sleep 0.5
real_grab "${OUT%.png}_picked.png"
# Window > Edit Object.
X mousemove 397 32 click 1
sleep 0.5
X mousemove 410 "${EDIT_OBJECT_ITEM_Y:-296}" click 1
sleep 1
wid=$(xdotool search --onlyvisible --name "^Edit Object\$" | head -1)
[[ -n "$wid" ]] || { echo "no Edit Object palette"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$wid")"
echo "palette at $X $Y size $WIDTH x $HEIGHT"
PX=$X PY=$Y
X mousemove 1500 900
real_grab "${OUT%.png}_first.png"
# The third line of the point list.
X mousemove $((PX + 105)) $((PY + 229)) click 1
X mousemove 1500 900
sleep 0.5
real_grab "$OUT"
# "+1" after the Y shown, the first line and the third again, and Apply.
X mousemove $((PX + 146)) $((PY + 163)) click 1
X key End
X type "+1"
X mousemove $((PX + 105)) $((PY + 205)) click 1
X mousemove $((PX + 105)) $((PY + 229)) click 1
X mousemove 1500 900
sleep 0.5
real_grab "${OUT%.png}_edited.png"
X mousemove $((PX + 69)) $((PY + 301)) click 1
sleep 0.7
X mousemove 1500 900
sleep 0.5
real_grab "${OUT%.png}_applied.png"
X key ctrl+z
sleep 0.7
real_grab "${OUT%.png}_undone.png"
# Window > Edit Object again hides the palette.
X mousemove 397 32 click 1
sleep 0.5
X mousemove 410 "${EDIT_OBJECT_ITEM_Y:-296}" click 1
sleep 1
X mousemove 1500 900
sleep 0.5
real_grab "${OUT%.png}_hidden.png"
kill "$(cat "$R/pid")" 2>/dev/null
python3 - "${OUT%.png}_picked.png" "${OUT%.png}_first.png" "$OUT" "${OUT%.png}_edited.png" \
    "${OUT%.png}_applied.png" "${OUT%.png}_undone.png" "${OUT%.png}_hidden.png" <<'PY'
import sys, zlib, struct
def load(path):
    data = open(path, 'rb').read()
    pos, idat, w, h = 8, b'', 0, 0
    while pos < len(data):
        n, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b'IHDR':
            w, h, depth, colour = struct.unpack('>IIBB', body[:10])
            bpp = 4 if colour == 6 else 3
        elif kind == b'IDAT':
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    rows, prev, stride, at = [], bytearray(w * bpp), w * bpp, 0
    for _ in range(h):
        f, line = raw[at], bytearray(raw[at + 1:at + 1 + stride]); at += 1 + stride
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]; c = prev[i - bpp] if i >= bpp else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c; pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line); prev = line
    return [[tuple(r[x * bpp:x * bpp + 3]) for x in range(w)] for r in rows]
picked, first, marked, edited, applied, undone, hidden = (load(p) for p in sys.argv[1:8])
def changed(a, b, x, y, half):
    return sum(a[j][i] != b[j][i] for j in range(y - half, y + half + 1)
               for i in range(x - half, x + half + 1))
def red(img, x, y, half=3):
    return sum(1 for j in range(y - half, y + half + 1) for i in range(x - half, x + half + 1)
               if img[j][i][0] > 150 and img[j][i][2] < 120)
third, raised, first_point = (524, 383), (524, 228), (404, 383)
print('marker at the third point', changed(first, marked, *third, 6),
      'beyond', changed(first, marked, *third, 12) - changed(first, marked, *third, 6))
assert changed(first, marked, *third, 6) > 0, 'no marker drawn at the third point'
assert changed(first, marked, *third, 12) == changed(first, marked, *third, 6), \
    'more than a small marker changed around the third point'
assert changed(first, marked, *first_point, 6) > 0, 'the first point kept its marker'
print('typed and chosen again: at the old place', changed(marked, edited, *third, 6),
      'at the new place', changed(marked, edited, *raised, 6))
assert changed(marked, edited, *third, 6) == 0, 'the old place lost its marker'
assert changed(marked, edited, *raised, 6) > 0, 'no marker at the typed place'
print('spline near the raised point', red(applied, *raised), 'after undo', red(undone, *raised))
assert red(applied, *raised) > 0, 'the spline does not pass through the raised point'
assert red(undone, *raised) == 0 and red(undone, *third) > 0, 'Ctrl+Z did not give it back'
left = changed(undone, hidden, *first_point, 6)
print('pixels that changed at the first point when the palette was hidden', left)
assert left > 0, 'hiding the palette did not take the marker away'
trace = sum(changed(picked, hidden, x, y, 8) for x, y in (first_point, third))
print('pixels at the two points that differ from the picture before the palette', trace)
assert trace == 0, 'the markers left a trace'
print('the point list marks, moves and gives back the point')
PY
