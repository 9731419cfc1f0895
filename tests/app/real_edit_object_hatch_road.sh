#!/bin/bash
# The real program under Xvfb (1280 x 1024): a hatch's spacing through the Edit Object palette
# with real pointer and key events (xdotool). A document with a square of four lines around a
# circle is opened and zoomed (Ctrl+F); a box around the square and Pen > Hatch Now (Alt+N, Up,
# Return) hatch it; a click beside the model clears the selection; a click on one hatch line
# picks the hatch; Window > Edit Object opens the palette on its Geometry tab, 2 is typed over
# the scale of 1 and Apply is clicked; then Ctrl+Z. The screen is grabbed after each step and
# the lines crossed along rows between the circle and the square's corner must halve at scale 2
# and come back after Ctrl+Z. The headless run of the same road (EditObjectHatchRoad in test_app)
# gives the screen points ("road: ..."); with ZD_EDIT_HATCH_REAL_GRAB it compares its frame
# after Apply with the real grab.
#   tests/app/real_edit_object_hatch_road.sh [build folder] [OUT]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
OUT="${2:-$R}"
mkdir -p "$OUT"
export QT_QPA_PLATFORM=offscreen
ZD_EDIT_HATCH_DOC_OUT="$OUT/square_circle.zd" XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='EditObjectHatchRoad.*' >/dev/null
points="$(XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" "$BUILD/test_app" \
    --gtest_filter='EditObjectHatchRoad.*' 2>&1 | grep '^road: ')"
at() { echo "$points" | grep "$1" | grep -o 'at [0-9-]* [0-9-]*' | cut -d' ' -f2-; }
first=($(at "first corner"))
second=($(at "second corner"))
empty=($(at "empty place"))
line=($(at "a hatch line"))
field=($(at "the scale field"))
inkA=($(at "ink's first corner"))
inkB=($(at "ink's second corner"))
unset QT_QPA_PLATFORM
real_xvfb 1280x1024x24
real_program "$OUT/square_circle.zd"
sleep 8
X key ctrl+f; sleep 2                                          # Zoom All
X mousemove $((first[0] - 2)) "${first[1]}"; sleep 0.3
X mousemove "${first[0]}" "${first[1]}" mousedown 1; sleep 0.3
X mousemove $(((first[0] + second[0]) / 2)) $(((first[1] + second[1]) / 2)); sleep 0.3
X mousemove "${second[0]}" "${second[1]}"; sleep 0.3
X mouseup 1; sleep 1                                           # the box around the square
X key alt+n; sleep 0.5; X key Up; sleep 0.3; X key Return; sleep 1   # Pen > Hatch Now
X mousemove $((empty[0] - 2)) "${empty[1]}"
X mousemove "${empty[0]}" "${empty[1]}" click 1; sleep 1      # the selection cleared
X mousemove 1000 900; sleep 0.5
real_grab "$OUT/edit_hatch_before.png"
X mousemove $((line[0] - 2)) "${line[1]}"
X mousemove "${line[0]}" "${line[1]}" click 1; sleep 1        # the hatch picked
X mousemove 397 32 click 1; sleep 0.5                          # Window
X mousemove 410 "${EDIT_OBJECT_ITEM_Y:-296}" click 1; sleep 1  # > Edit Object
wid=$(xdotool search --onlyvisible --name "^Edit Object\$" | head -1)
[[ -n "$wid" ]] || { echo "no Edit Object palette"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$wid")"
echo "palette at $X $Y size $WIDTH x $HEIGHT"
X mousemove $((X + field[0])) $((Y + field[1] - 2)) click 1    # the scale field
X key End
for _ in 1 2 3 4 5 6 7 8 9 10 11 12; do X key BackSpace; done
X type 2
X mousemove $((X + 68)) $((Y + 300)) click 1; sleep 1          # Apply
X mousemove 1000 900; sleep 0.5
real_grab "$OUT/edit_hatch_applied.png"
X key ctrl+z; sleep 1
real_grab "$OUT/edit_hatch_undone.png"
kill "$(cat "$R/pid")" 2>/dev/null || true
python3 - "$OUT" "${inkA[@]}" "${inkB[@]}" <<'PY'
import sys, zlib, struct
out, ax, ay, bx, by = sys.argv[1], *map(int, sys.argv[2:6])
def load(path):
    data = open(path, 'rb').read()
    pos, idat, w, h, bpp = 8, b'', 0, 0, 3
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
    return bpp, rows
def crossings(path):
    # Runs of the black pen or the highlight's red along every fourth row of the region.
    bpp, rows = load(path)
    def ink(x, y):
        R, G, B = rows[y][x * bpp], rows[y][x * bpp + 1], rows[y][x * bpp + 2]
        return max(R, G, B) <= 60 or (R >= 195 and G <= 60 and B <= 60)
    n = 0
    for y in range(min(ay, by), max(ay, by) + 1, 4):
        for x in range(min(ax, bx) + 1, max(ax, bx) + 1):
            n += 1 if ink(x, y) and not ink(x - 1, y) else 0
    return n
before, applied, undone = (crossings(f'{out}/edit_hatch_{k}.png') for k in ('before', 'applied', 'undone'))
print('lines crossed', before, applied, undone)
assert before > 20, 'no hatch lines before'
assert 0.3 * before < applied < 0.7 * before, 'scale 2 did not spread the lines'
assert abs(undone - before) <= 0.1 * before, 'Ctrl+Z did not give the first spacing back'
print('the typed scale spreads the hatch lines on the screen and Ctrl+Z takes it back')
PY
env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    ZD_EDIT_HATCH_REAL_GRAB="$OUT/edit_hatch_applied.png" \
    "$BUILD/test_app" --gtest_filter='EditObjectHatchRoad.*'
