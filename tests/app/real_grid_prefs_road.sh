#!/usr/bin/env bash
# The real program under Xvfb with the Grid page, in millimetres on a flat background: File >
# Preferences through menu clicks, the page list's Grid row clicked (its spacing field takes the
# focus), 5 typed, Tab, 5 for the other axis, the box of the grid at start clicked, Return for
# OK; Ctrl+G shows the grid (grabbed) and hides it again; the program is quit, its settings
# hold the spacing and the grid at start, and the program started again shows the grid from the
# start (grabbed), as Ctrl+G showed it. The headless run of the same road compares its frame
# after the restart with the grab (GridPrefsRoad in test_app; the screen points are those it
# prints, "road: the Grid row at ...", read from its run before the real one).
#   tests/app/real_grid_prefs_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_twin test_app 'GridPrefsRoad.TheGridPage*' >"$R/headless.txt"
point() {
    sed -n "s/^road: $1 at \([0-9-]*\) \([0-9-]*\).*/\1 \2/p" "$R/headless.txt" | head -1
}
read -r ROWX ROWY <<<"$(point "the Grid row")"
read -r BOXX BOXY <<<"$(point "the grid-at-start box")"
[[ -n "$ROWX" && -n "$BOXX" ]] || real_fail "the headless run printed no screen points"
echo "the Grid row at $ROWX $ROWY, the grid-at-start box at $BOXX $BOXY"
real_flat_background
PREFS="$REAL_ENV/XDG_DATA_HOME/Korvane-Dorrin/Modeling V8/Environ/zdPrefs.ini"
printf '[Units]\nUnitType=4\n' >>"$PREFS"
real_xvfb 1280x1024x24
real_program
real_ready
X mousemove 17 32 click 1                  # File
X mousemove 60 258 click 1                 # Preferences
real_wait_window '^Preferences'
X mousemove "$ROWX" "$ROWY" click 1
X type 5
X key Tab
X type 5
X mousemove "$BOXX" "$BOXY" click 1
X key Return
real_wait_gone '^Preferences'
X key ctrl+g
X mousemove 1270 1010
real_grab "$OUT/grid_prefs_on_real.png"
X key ctrl+g
real_quit n
real_closed_cleanly
grep -A12 '^\[Grid\]' "$PREFS"
# The settings written at the end: a spacing of 5 mm (in inches) both ways, on at start.
python3 - "$PREFS" <<'PY'
import configparser, sys
ini = configparser.ConfigParser(strict=False, interpolation=None)
ini.optionxform = str
ini.read(sys.argv[1])
grid = ini['Grid'] if ini.has_section('Grid') else {}
for key in ('GridDX', 'GridDY'):
    if abs(float(grid.get(key, 0)) - 5 / 25.4) > 1e-9:
        sys.exit('the settings hold %s=%s, not 5 mm' % (key, grid.get(key)))
if grid.get('GridOnAtStart', '').upper() != 'TRUE':
    sys.exit('the settings do not hold the grid at start')
PY
real_program
real_ready
X mousemove 1270 1010
real_grab "$OUT/grid_prefs_restart_real.png"
real_quit n
real_closed_cleanly
# The grid of the restart is the one Ctrl+G showed (the right half of the model window).
PYTHONPATH=tools python3 - "$OUT"/grid_prefs_{on,restart}_real.png <<'PY'
import sys
from png_rows import read_rows
(on, bpp), (restart, _) = read_rows(sys.argv[1]), read_rows(sys.argv[2])
differ = sum(on[y][x * bpp:x * bpp + 3] != restart[y][x * bpp:x * bpp + 3]
             for y in range(120, 900) for x in range(640, 900))
grey = sum(all(abs(c - 192) <= 8 for c in on[y][x * bpp:x * bpp + 3])
           for y in range(120, 900) for x in range(640, 900))
print('grid pixels in the area', grey, '; pixels that differ between Ctrl+G and the restart:',
      differ)
if grey < 1000:
    sys.exit('Ctrl+G showed no grid')
if differ:
    sys.exit('the grid after the restart is not the one Ctrl+G showed')
PY
real_twin test_app 'GridPrefsRoad.AfterARestart*' ZD_GRID_PREFS_REAL_GRAB="$OUT/grid_prefs_restart_real.png"
real_done "the Grid page's spacing and grid at start kept in the settings and shown after a restart as headless"
