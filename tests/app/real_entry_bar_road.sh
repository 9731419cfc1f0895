#!/bin/bash
# The real program under Xvfb, the keys of tests/app/entry_bar_road_test.cpp and a look at the
# message line, each in a fresh start on a 1600 x 1000 screen:
#  1. Window > Solids, the Block cell, 5 typed into its bar, Ctrl+N: the program goes on
#     answering (File > Exit ends it, "Session Closed." last in its log);
#  2. Window > Solids, Ctrl+O and Escape in the file dialog, the top view, the Block cell and
#     4 Tab 3 Tab 2 Tab 0 Tab 0 Tab 0 Enter: a 4 x 3 block in the top view, 141 pixels to the
#     inch from the origin at 792 509 (the values ran together into one field before: a block
#     of length 432000); grab block.png;
#  3. Window > Solids and Extrude on the profiles pop-out: the message line's method field and
#     prompt start right of the Tools and Solids palettes (grab extrude.png), as the headless
#     program draws them (NewUserRoad.TheMessageLinesTextStartsRightOfThePalettes compares).
# Exits 0 when all of it holds. Arguments: the folder for the grabs (default: a new one). BUILD
# (default build/) is the build folder; DISPLAY_NUMBER (default a free one) the Xvfb display.
set -u
BUILD=${BUILD:-build}
OUT=${1:-$(mktemp -d)}
mkdir -p "$OUT"
source "$(dirname "$0")/../common/real_run.sh"
real_xvfb 1600x1000x24
REAL_STEP=0.4
STATUS=0
fail() { echo "FAILED: $*"; STATUS=1; }
C() { X mousemove $(($1 - 3)) $(($2 - 3)); X mousemove "$1" "$2"; X click 1; sleep 0.4; }
HOLD() { sleep 0.6; X mousemove "$1" "$2"; X mousedown 1; sleep 0.5; X mousemove $(($3 - 1)) "$4"; X mousemove "$3" "$4"; X mouseup 1; sleep 0.4; }
KEYS() { local k; for k in "$@"; do X key "$k"; done; }
start() { real_homes "$(mktemp -d "$R/run.XXXXXX")"; real_program; sleep 10; }
# File > Exit (with a second argument, that key answers the save question); the program must
# end by itself within 15 seconds.
exit_program() {
    X key Escape; X key Escape
    X key alt+f; X key x; sleep 1
    [[ -n "${2:-}" ]] && { sleep 1; X key "$2"; }
    for _ in $(seq 1 30); do kill -0 "$(cat "$R/pid")" 2>/dev/null || break; sleep 0.5; done
    if kill -0 "$(cat "$R/pid")" 2>/dev/null; then
        fail "$1: the program does not answer"
        kill -9 "$(cat "$R/pid")"
    else
        real_closed_cleanly || fail "$1: no close line in the log"
    fi
}
# Dark pixels (red, green and blue below 100) of a grab in a rectangle: x0 y0 x1 y1.
ink() {
    python3 - "$1" "$2" "$3" "$4" "$5" <<'EOF'
import struct, sys, zlib
path, x0, y0, x1, y1 = sys.argv[1], *map(int, sys.argv[2:])
data = open(path, 'rb').read()
pos, idat = 8, b''
while pos < len(data):
    n, = struct.unpack('>I', data[pos:pos + 4]); kind = data[pos + 4:pos + 8]
    chunk = data[pos + 8:pos + 8 + n]; pos += 12 + n
    if kind == b'IHDR':
        w, h, _, ct = struct.unpack('>IIBB', chunk[:10])
    elif kind == b'IDAT':
        idat += chunk
bpp = {2: 3, 6: 4}[ct]
raw, stride, prev, i, count = zlib.decompress(idat), w * bpp, bytearray(w * bpp), 0, 0
for y in range(h):
    f = raw[i]; line = bytearray(raw[i + 1:i + 1 + stride]); i += 1 + stride
    for x in range(stride):
        a = line[x - bpp] if x >= bpp else 0; b = prev[x]; c = prev[x - bpp] if x >= bpp else 0
        if f == 1: line[x] = (line[x] + a) & 255
        elif f == 2: line[x] = (line[x] + b) & 255
        elif f == 3: line[x] = (line[x] + (a + b) // 2) & 255
        elif f == 4:
            p = a + b - c; pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    prev = line
    if y0 <= y < y1:
        for x in range(x0, min(x1, w)):
            if max(line[x * bpp:x * bpp + 3]) < 100:
                count += 1
print(count)
EOF
}
# 1. File > New while a value is typed.
start
real_solids_palette; sleep 1
C 55 84
X key 5
X key ctrl+n; sleep 2
exit_program "Ctrl+N with a typed value"
# 2. Tab after a file dialog.
start
real_solids_palette; sleep 1
X key ctrl+o; sleep 2; X key Escape; sleep 1
X mousemove 800 500; X key d
C 55 84
KEYS 4 Tab 3 Tab 2 Tab 0 Tab 0 Tab 0 Return Escape
X mousemove 1500 900; sleep 1
real_grab "$OUT/block.png"
# The block's top and bottom edges (y 86 and 509) across x 900 to 1300, nothing left of x 780.
top=$(ink "$OUT/block.png" 900 84 1300 89); bottom=$(ink "$OUT/block.png" 900 507 1300 512)
left=$(ink "$OUT/block.png" 400 120 780 480)
echo "block: top edge $top, bottom edge $bottom, left of the origin $left dark pixels"
((top >= 300 && bottom >= 300 && left == 0)) || fail "no 4 x 3 block after the file dialog"
exit_program "the typed block" n
# 3. The message line beside the palettes.
start
real_solids_palette; sleep 1
HOLD 55 108 115 108
sleep 1
real_grab "$OUT/extrude.png"
# The message line right of the palettes against the headless program's at the same step.
ZD_MSGLINE_REAL_PICTURE="$OUT/extrude.png" QT_QPA_PLATFORM=offscreen \
    XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" "$BUILD"/test_app \
    --gtest_filter=NewUserRoad.TheMessageLinesTextStartsRightOfThePalettes >"$OUT/twin.txt" 2>&1 ||
    { tail -20 "$OUT/twin.txt"; fail "the message line's text is not where the headless one is"; }
exit_program "Extrude"
echo "grabs in $OUT"
exit "$STATUS"
