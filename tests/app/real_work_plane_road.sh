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
PYTHONPATH=tools python3 - "$OUT/work_plane_submenu.png" <<'PY'
import sys
from png_rows import read_rows
rows, bpp = read_rows(sys.argv[1])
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
