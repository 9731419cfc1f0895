#!/bin/bash
# The real program under Xvfb (1280 x 1024): the block document opened, View > Zoom All
# (Ctrl+F), the block picked on its edge with a real click, then Verify > Volume through real
# clicks on the menu bar. The screen is grabbed before the menu, with the message box up, and
# after the box's OK; the box must be there (a window named by its title), show the volume, and
# the window afterwards must be as before. The headless run of the same road (MeasureRealRoad in
# test_app) then opens the same document and compares its pictures with the grabs over the
# drawing area. The screen points are those the headless run prints ("road: ..."). Pictures
# stay in OUT (default: a temporary folder, removed).
#   tests/app/real_measure_road.sh [build folder] [OUT]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
OUT="${2:-$R}"
mkdir -p "$OUT"
export QT_QPA_PLATFORM=offscreen
ZD_ANALYSIS_MODEL_SHAPE=block ZD_ANALYSIS_MODEL_OUT="$R/block.zd" XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_display" --gtest_filter='*WritesTheModelOfTheRealRun' >/dev/null
real_xvfb 1280x1024x24
real_program "$R/block.zd"
sleep 8
REAL_STEP=0.4
X key ctrl+f; sleep 1                              # View > Zoom All
X mousemove 61 521 click 1                         # the block's edge
X mousemove 831 435                                # inside the block: no snap there
X mousemove 1236 62; sleep 1                       # the resting point
real_grab "$OUT/measure_real-before.png"
X mousemove 350 31 click 1; sleep 0.5              # Verify
X mousemove 390 170 click 1; sleep 2               # Volume
xdotool search --onlyvisible --name 'Verify Volume' >/dev/null || { echo "no message box" >&2; exit 1; }
real_grab "$OUT/measure_real-box.png"
X key Return; sleep 1                              # OK
X mousemove 1236 62; sleep 1
real_grab "$OUT/measure_real-after.png"
# The real window after the box, over everything above the status area (whose coordinates
# follow the pointer), is the one before.
python3 - "$OUT/measure_real-before.png" "$OUT/measure_real-after.png" <<'PY'
import struct, sys, zlib
def rows(path):
    data = open(path, 'rb').read()
    pos, idat = 8, b''
    while pos < len(data):
        n, = struct.unpack('>I', data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b'IHDR':
            w, h, _, colour = struct.unpack('>IIBB', body[:10])
        elif kind == b'IDAT':
            idat += body
    raw, bpp = zlib.decompress(idat), 4 if colour == 6 else 3
    out, prev, i = [], bytearray(w * bpp), 0
    for _ in range(h):
        f, line = raw[i], bytearray(raw[i + 1:i + 1 + w * bpp])
        i += 1 + w * bpp
        for x in range(len(line)):
            a = line[x - bpp] if x >= bpp else 0
            b, c = prev[x], prev[x - bpp] if x >= bpp else 0
            if f == 1: line[x] = (line[x] + a) & 255
            elif f == 2: line[x] = (line[x] + b) & 255
            elif f == 3: line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        out.append(bytes(line))
        prev = line
    return out
before, after = rows(sys.argv[1]), rows(sys.argv[2])
changed = [y for y in range(min(len(before), 990)) if before[y] != after[y]]
if changed:
    sys.exit('the window differs from the one before the box in rows %d..%d' % (changed[0], changed[-1]))
print('the window after the box is the one before')
PY
ZD_MEASURE_REAL_DOC="$R/block.zd" ZD_MEASURE_REAL_GRABS="$OUT/measure_real" ZD_ROAD_PICTURES="$OUT" \
    XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='MeasureRealRoad.*'
