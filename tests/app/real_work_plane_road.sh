#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024): Work Plane > Set Top and Work Plane > New Work
# Plane by real clicks on the menu bar, the Define Work Plane dialog filled by typing (the name
# "Bench", the origin's Z 10), then the Set Named Plane submenu opened by the pointer: it must
# list the base plane and "Bench", checked (read off the grab). File > Save As writes the
# document, which must hold the plane; File > Exit ends with the log's close line.
#   tests/app/real_work_plane_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
DOC="$OUT/planes.zd"
real_xvfb 1280x1024x24
real_program
real_ready
X key alt+p
X mousemove 180 108 click 1                           # Work Plane > Set Top
X key alt+p
X mousemove 202 224 click 1                           # Work Plane > New Work Plane
real_wait_window '^Define Work Plane$'
X key ctrl+a
X type --delay 40 "Bench"
X key Tab
X key Tab
X key Tab                                             # the origin's Z
X key ctrl+a
X type --delay 40 "10"
real_grab "$OUT/work_plane_dialog.png"
X key Return                                          # OK
real_wait_gone '^Define Work Plane$'
X key alt+p
X mousemove 203 241                                   # Set Named Plane: the move opens it
real_grab "$OUT/work_plane_submenu.png"
X key Escape
X key Escape
X key alt+f                                           # File > Save As
XN key a
real_file_dialog
XD type --delay 30 "$DOC"
XD key Return
real_sync
real_wait_file "$DOC"
grep -q "Bench" "$DOC" || real_fail "the document holds no plane named Bench"
echo "the saved document holds the named plane"
# The submenu as the headless run draws it: its two names, the second checked.
PYTHONPATH=tools python3 - "$OUT/work_plane_submenu.png" <<'PY' || real_fail "the submenu does not show the base plane and the checked named plane"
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
sys.exit(0 if first > 20 and second > 20 and mark2 > 10 and mark1 < 3 else 1)
PY
X key alt+f                                           # File > Exit
xdotool key x
real_wait_exit
real_closed_cleanly
real_done "a named work plane made through the dialog is listed checked in Set Named Plane and kept in the saved document"
