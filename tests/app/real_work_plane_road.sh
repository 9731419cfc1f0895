#!/bin/bash
# The real program under Xvfb (1280 x 1024): Work Plane > Set Top and Work Plane > New Work
# Plane by real clicks on the menu bar, the Define Work Plane dialog filled by typing (the name
# "Bench", the origin's Z 10), then the Set Named Plane submenu opened by the pointer: it lists
# the base plane and "Bench", checked. File > Save As writes the document, which must hold the
# plane; File > Exit ends with the log's close line. Grabs of the filled dialog and the open
# submenu stay in OUT (default: a temporary folder, removed).
#   tests/app/real_work_plane_road.sh [build folder] [OUT]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
OUT="${2:-$R}"
mkdir -p "$OUT"
DOC="$R/planes.zd"
real_xvfb 1280x1024x24
real_program
sleep 8
REAL_STEP=0.5
X key alt+p; X mousemove 180 108 click 1; sleep 1     # Work Plane > Set Top
X key alt+p; X mousemove 202 224 click 1; sleep 2     # Work Plane > New Work Plane
X key ctrl+a; xdotool type --delay 40 "Bench"
X key Tab; X key Tab; X key Tab                       # the origin's Z
X key ctrl+a; xdotool type --delay 40 "10"
real_grab "$OUT/work_plane_dialog.png"
X key Return; sleep 1                                 # OK
X key alt+p; X mousemove 203 241; sleep 1.5           # Set Named Plane, held open
real_grab "$OUT/work_plane_submenu.png"
X key Escape; X key Escape; sleep 0.5
X key alt+f; X key a; sleep 2                         # File > Save As
xdotool type --delay 30 "$DOC"; sleep 0.5; X key Return; sleep 2
X key alt+f; X key x; sleep 3                         # File > Exit
[[ -s "$DOC" ]] || { echo "the document was not written" >&2; exit 1; }
grep -q "Bench" "$DOC" || { echo "the document holds no plane named Bench" >&2; exit 1; }
echo "the saved document holds the named plane"
# The submenu as the headless run draws it: its two names, the second checked.
python3 - "$OUT/work_plane_submenu.png" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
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
rows, prev, i = [], bytearray(w * bpp), 0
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
    rows.append(bytes(line))
    prev = line
def dark(x0, y0, x1, y1):
    return sum(1 for y in range(y0, y1) for x in range(x0, x1)
               if sum(rows[y][x * bpp:x * bpp + 3]) < 200)
# The submenu opens right of the Work Plane menu, two rows of text; the check mark stands
# left of the second row only.
first, second = dark(390, 236, 460, 252), dark(390, 254, 460, 270)
mark1, mark2 = dark(374, 238, 386, 250), dark(374, 256, 386, 268)
print('submenu rows', first, second, 'marks', mark1, mark2)
if not (first > 20 and second > 20 and mark2 > 10 and mark1 < 3):
    sys.exit('the submenu does not show the base plane and the checked named plane')
PY
real_closed_cleanly
