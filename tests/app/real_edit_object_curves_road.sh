#!/bin/bash
# The real program under Xvfb: a line's Geometry page in the Edit Object palette through real
# pointer and key events (xdotool). One line is drawn with Single Line, Ctrl+A and Window >
# Edit Object open the palette on the line's Geometry tab, 500 is typed over its Length of 300
# and Apply is clicked. The screen is grabbed before and after (argument 1, default
# /tmp/zd_real_edit_object_curves.png, and …_applied.png), and the line's drawn run along its
# row must grow from 300 to 500 units (within 2 %); Ctrl+Z must give the first run back.
# BUILD (default build/) is the build folder; DISPLAY_NUMBER (default a free one) the Xvfb
# display.
BUILD=${BUILD:-build}
source "$(dirname "$0")/../common/real_run.sh"
OUT=${1:-/tmp/zd_real_edit_object_curves.png}
real_inch_per_pixel
real_xvfb 1920x1080x24
real_program
sleep 10  # the program is up and waiting in its main loop
REAL_STEP=0.4
CLICK() {
    X mousemove $(($1 - 4)) $(($2 - 4))
    X mousemove "$1" "$2" click 1
}
CHOOSE() {
    X mousemove "$1" "$2" mousedown 1
    sleep 0.4
    X mousemove $(($3 - 1)) "$4"
    X mousemove "$3" "$4" mouseup 1
}
# Single Line across the lower half of the window.
CHOOSE 15 109 47 109
CLICK 630 678
CLICK 1273 678
X key Escape
X key ctrl+a
X mousemove 1500 900
sleep 0.5
real_grab "$OUT"
# Window > Edit Object.
X mousemove 397 32 click 1
sleep 0.5
X mousemove 410 "${EDIT_OBJECT_ITEM_Y:-296}" click 1
sleep 1
wid=$(xdotool search --onlyvisible --name "^Edit Object\$" | head -1)
[[ -n "$wid" ]] || { echo "no Edit Object palette"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$wid")"
echo "palette at $X $Y size $WIDTH x $HEIGHT"
# The Length field (150, 77 of the palette): its text replaced by 500.
X mousemove $((X + 150)) $((Y + 77)) click 1
X key End
for _ in 1 2 3 4 5 6 7 8 9 10 11 12; do X key BackSpace; done
X type 500
# Apply (68, 300).
X mousemove $((X + 68)) $((Y + 300)) click 1
sleep 0.7
X mousemove 1500 900
sleep 0.5
real_grab "${OUT%.png}_applied.png"
X key ctrl+z
sleep 0.7
real_grab "${OUT%.png}_undone.png"
kill "$(cat "$R/pid")" 2>/dev/null
python3 - "$OUT" "${OUT%.png}_applied.png" "${OUT%.png}_undone.png" <<'PY'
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
    return w, bpp, rows
def run(path):
    # The drawn (dark or highlighted) pixels of the line's row, outside the palette's columns.
    w, bpp, rows = load(path)
    xs = []
    for y in range(676, 681):
        r = rows[y]
        for x in list(range(300, 835)) + list(range(1085, 1900)):
            R, G, B = r[x * bpp], r[x * bpp + 1], r[x * bpp + 2]
            if B < 90 or (R > 150 and B < 120):
                xs.append(x)
    return (min(xs), max(xs)) if xs else None
before, after, undone = run(sys.argv[1]), run(sys.argv[2]), run(sys.argv[3])
print('runs', before, after, undone)
assert before and after and undone, 'the line is not found on its row'
grow = (after[1] - after[0]) / (before[1] - before[0])
assert abs(grow - 500 / 300) < 0.02 * 500 / 300, f'the line grew by {grow:.3f}, not 5/3'
assert abs(undone[0] - before[0]) <= 2 and abs(undone[1] - before[1]) <= 2, 'Ctrl+Z did not give it back'
print('the typed length shows on the screen and Ctrl+Z takes it back')
PY
