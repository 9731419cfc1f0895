#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) on the block document of the headless road
# (MaterialDialogRoad in test_app): Render > Background Shader through the keyboard opens the
# render shader dialog, whose window is dumped by itself; then, with the pointer, the prototype
# "graduated" and the argument "top colour" are clicked, the three channel fields typed as 0,
# 255 and 0 (the points the headless run prints, "road: ..."), OK clicked; Render > Raytrace
# Shadows On and a grab, whose top row must be green. The headless road then compares its
# picture of the dialog as it opened with the dump.
#   tests/app/real_material_dialog_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_twin test_app 'MaterialDialogRoad.TheBackgroundShaderDialogSetsTheTopColour' \
    ZD_MATDLG_DOC_OUT="$OUT/block.zd" >"$R/headless.txt" 2>&1
[[ -s "$OUT/block.zd" ]] || real_fail "the document was not written"
point() { sed -n "s/^road: $1 at \([0-9-]*\) \([0-9-]*\).*/\1 \2/p" "$R/headless.txt" | head -1; }
read -r GX GY <<<"$(point "graduated")"
read -r TX TY <<<"$(point "top colour")"
read -r RX RY <<<"$(point "the red field")"
read -r NX NY <<<"$(point "the green field")"
read -r BX BY <<<"$(point "the blue field")"
read -r OX OY <<<"$(point "OK")"
[[ -n "$GX" && -n "$TX" && -n "$RX" && -n "$NX" && -n "$BX" && -n "$OX" ]] ||
    real_fail "the headless run printed no dialog points"
environ="$REAL_ENV/XDG_DATA_HOME/Korvane-Dorrin/Modeling V8/Environ"
mkdir -p "$environ"
printf '[LightWorks]\nDeviceConfig=isa=sse2\n' >"$environ/Render.ini"
real_xvfb 1280x1024x24
real_program "$OUT/block.zd"
real_ready
# Render > Background Shader, the thirteenth entry (separators are passed over).
X key alt+r
for _ in $(seq 13); do X key Down; done
X key Return
real_wait_window '^Render Shader Settings$'
real_sync
xwd -id "$REAL_WID" -silent >"$R/dialog.xwd"
python3 "$REAL_ROOT/tools/xwd_to_png.py" "$R/dialog.xwd" "$OUT/shader_dialog_real.png"
eval "$(xdotool getwindowgeometry --shell "$REAL_WID" | sed 's/^/DIALOG_/')"
DX=$DIALOG_X DY=$DIALOG_Y
echo "dialog at $DX $DY size $DIALOG_WIDTH x $DIALOG_HEIGHT"
click() { X mousemove $((DX + $1 - 3)) $((DY + $2 - 3)); X mousemove $((DX + $1)) $((DY + $2)) click 1; }
click "$GX" "$GY"  # the prototype "graduated"
click "$TX" "$TY"  # the argument "top colour"
for field in "$RX $RY 0" "$NX $NY 255" "$BX $BY 0"; do
    read -r fx fy value <<<"$field"
    click "$fx" "$fy"
    X key ctrl+a
    X type "$value"
done
real_grab "$OUT/shader_typed_real.png"
click "$OX" "$OY"  # OK
real_wait_gone '^Render Shader Settings$'
X mousemove 697 897
X mousemove 700 900 click 1  # the empty model window: the frame has the keyboard again
X mousemove 1270 1010
X key alt+r  # Render > Raytrace Shadows On, the fourth entry
for _ in $(seq 4); do X key Down; done
X key Return
X mousemove 1270 1010
real_grab "$OUT/shader_render_real.png"
real_quit n
real_closed_cleanly || real_fail "the program did not close cleanly"
# The model window's top row under the menu and the tool bars: green, from the left to the right.
PYTHONPATH=tools python3 - "$OUT/shader_render_real.png" <<'PY'
import sys
from png_rows import read_rows
rows, bpp = read_rows(sys.argv[1])
# The first row below the frame's bars whose middle is not the grey of the program's frame.
for y in range(40, 200):
    r, g, b = rows[y][640 * bpp:640 * bpp + 3]
    if g > 200 and r < 40 and b < 40:
        print('the render\'s top row is green from row %d' % y)
        break
else:
    sys.exit('no green top row in the render')
PY
real_twin test_app 'MaterialDialogRoad.TheBackgroundShaderDialogSetsTheTopColour' \
    ZD_MATDLG_REAL_DIALOG="$OUT/shader_dialog_real.png"
real_done "Render > Background Shader opens the dialog as headless, and its top colour shows in the render"
