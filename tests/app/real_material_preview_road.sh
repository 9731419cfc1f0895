#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) on the block document of the headless road
# (MaterialDialogRoad.ThePreviewShowsTheEditedColourAndTheModelWindowRendersIt in test_app, a
# block in the shipped grey plastic seen from above): Ctrl+A, Window > Edit Object from the menu
# bar, the palette's Material tab and its Edit button open the render material dialog on the
# block's material; with the pointer the prototype "plain" and the argument "colour" are
# clicked, the object colour box when it is checked, and the three channel fields typed as 255,
# 0 and 0 (the dialog-relative points the headless run prints, "road: ..."). A second and a
# half later the automatic preview has rendered: the dialog is dumped by itself and its preview
# must be red in the middle; Render in Model and Preview then render the model window, whose
# grab must show the red block; green typed in its place and Preview again re-render the kept
# scene, whose grab must show the green block; the prototype "decal", its argument "base colour"
# and the shader page's button open the nested shader dialog, which is cancelled; Cancel. The
# headless road then compares its own picture of the preview with the dump. Both put "isa=sse2" in their Render.ini, so that both trace alike.
#   tests/app/real_material_preview_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
TEST='MaterialDialogRoad.ThePreviewShowsTheEditedColourAndTheModelWindowRendersIt'
real_twin test_app "$TEST" ZD_MATPREV_DOC_OUT="$OUT/block.zd" >"$R/headless.txt" 2>&1
[[ -s "$OUT/block.zd" ]] || real_fail "the document was not written"
point() { sed -n "s/^road: $1 at \([0-9-]*\) \([0-9-]*\).*/\1 \2/p" "$R/headless.txt" | head -1; }
read -r TX TY <<<"$(point "the Material tab")"
read -r EX EY <<<"$(point "the Edit button")"
read -r PX PY <<<"$(point "plain")"
read -r AX AY <<<"$(point "colour")"
read -r OBX OBY <<<"$(point "the object colour box")"
read -r RX RY <<<"$(point "the red field")"
read -r GX GY <<<"$(point "the green field")"
read -r BX BY <<<"$(point "the blue field")"
read -r MX MY <<<"$(point "render in model")"
read -r VX VY <<<"$(point "Preview")"
read -r CX CY <<<"$(point "Cancel")"
read -r DPX DPY <<<"$(point "decal")"
read -r BCX BCY <<<"$(point "base colour")"
read -r SBX SBY <<<"$(point "the shader button")"
read -r NCX NCY <<<"$(point "the nested Cancel")"
[[ -n "$TX" && -n "$EX" && -n "$PX" && -n "$AX" && -n "$RX" && -n "$GX" && -n "$BX" && -n "$MX" && -n "$VX" &&
    -n "$CX" && -n "$DPX" && -n "$BCX" && -n "$SBX" && -n "$NCX" ]] || real_fail "the headless run printed no palette or dialog points"
environ="$REAL_ENV/XDG_DATA_HOME/Korvane-Dorrin/Modeling V8/Environ"
mkdir -p "$environ"
printf '[LightWorks]\nDeviceConfig=isa=sse2\n' >"$environ/Render.ini"
real_xvfb 1280x1024x24
real_program "$OUT/block.zd"
real_ready
X mousemove 700 500
X key ctrl+f
X mousemove 1270 1010
X key ctrl+a
X mousemove 397 32 click 1   # Window
X mousemove 410 296 click 1  # Edit Object
real_wait_window '^Edit Object$'
eval "$(xdotool getwindowgeometry --shell "$REAL_WID" | sed 's/^/PALETTE_/')"
X mousemove $((PALETTE_X + TX)) $((PALETTE_Y + TY)) click 1  # the Material tab
real_sync
X mousemove $((PALETTE_X + EX - 3)) $((PALETTE_Y + EY - 3))
X mousemove $((PALETTE_X + EX)) $((PALETTE_Y + EY)) click 1  # Edit
real_wait_window '^Render Material Settings$'
real_sync
eval "$(xdotool getwindowgeometry --shell "$REAL_WID" | sed 's/^/DIALOG_/')"
DX=$DIALOG_X DY=$DIALOG_Y
echo "dialog at $DX $DY size $DIALOG_WIDTH x $DIALOG_HEIGHT"
click() { X mousemove $((DX + $1 - 3)) $((DY + $2 - 3)); X mousemove $((DX + $1)) $((DY + $2)) click 1; }
click "$PX" "$PY"  # the prototype "plain"
click "$AX" "$AY"  # the argument "colour"
[[ -z "$OBX" ]] || click "$OBX" "$OBY"  # the object colour would cover the shader's own
for field in "$RX $RY 255" "$GX $GY 0" "$BX $BY 0"; do
    read -r fx fy value <<<"$field"
    click "$fx" "$fy"
    X key ctrl+a
    X type "$value"
done
X mousemove $((DX + DIALOG_WIDTH + 40)) $((DY + 10))
sleep 1.5  # the countdown of a second, then the preview's render
real_sync
sleep 1
real_sync
xwd -id "$REAL_WID" -silent >"$R/dialog.xwd"
python3 "$REAL_ROOT/tools/xwd_to_png.py" "$R/dialog.xwd" "$OUT/material_preview_real.png"
click "$MX" "$MY"  # Render in Model
click "$VX" "$VY"  # Preview
real_sync 60
sleep 1
real_sync 60
real_grab "$OUT/material_preview_model_real.png"
# Green in place of red, and Preview again: the interactive re-render runs the style again over
# the scene it kept, in the new colour.
for field in "$RX $RY 0" "$GX $GY 255"; do
    read -r fx fy value <<<"$field"
    click "$fx" "$fy"
    X key ctrl+a
    X type "$value"
done
click "$VX" "$VY"  # Preview
real_sync 60
sleep 1.5
real_sync 60
real_grab "$OUT/material_preview_model_green_real.png"
# A decal's base colour: its button opens the nested shader dialog, which is cancelled.
click "$DPX" "$DPY"  # the prototype "decal"
click "$BCX" "$BCY"  # the argument "base colour"
click "$SBX" "$SBY"  # the shader page's button
real_wait_window '^Render Shader Settings$'
real_sync
eval "$(xdotool getwindowgeometry --shell "$REAL_WID" | sed 's/^/NESTED_/')"
X mousemove $((NESTED_X + NCX - 3)) $((NESTED_Y + NCY - 3))
X mousemove $((NESTED_X + NCX)) $((NESTED_Y + NCY)) click 1  # the nested Cancel
real_wait_gone '^Render Shader Settings$'
real_sync
click "$CX" "$CY"  # Cancel
real_wait_gone '^Render Material Settings$'
real_quit n
real_closed_cleanly || real_fail "the program did not close cleanly"
# The preview's middle in the dialog's dump, and the block in the model window: red.
PYTHONPATH=tools python3 - "$OUT/material_preview_real.png" "$OUT/material_preview_model_real.png" \
    "$DX" "$DY" "$DIALOG_WIDTH" "$DIALOG_HEIGHT" "$OUT/material_preview_model_green_real.png" <<'PY'
import sys
dx, dy, dw, dh = (int(v) for v in sys.argv[3:7])
from png_rows import read_rows
rows, bpp = read_rows(sys.argv[1])
# The dump holds the frame: look for red pixels about the preview's rectangle.
reds = 0
for y in range(60, 240):
    row = rows[y]
    for x in range(480, 640):
        r, g, b = row[x * bpp:x * bpp + 3]
        if r > 150 and g < 60 and b < 60:
            reds += 1
if reds < 400:
    sys.exit('the preview shows no red block (%d red pixels)' % reds)
print('the preview shows the red block (%d red pixels)' % reds)
rows, bpp = read_rows(sys.argv[2])
reds = 0
for y in range(100, 900, 4):
    row = rows[y]
    for x in range(100, 1200, 4):
        if dx - 8 <= x <= dx + dw + 8 and dy - 30 <= y <= dy + dh + 8:
            continue  # the dialog itself (its preview is red too)
        r, g, b = row[x * bpp:x * bpp + 3]
        if r > 120 and g < 50 and b < 50:
            reds += 1
if reds < 200:
    sys.exit('the model window shows no red block (%d red samples)' % reds)
print('the model window shows the red block (%d red samples)' % reds)
rows, bpp = read_rows(sys.argv[7])
greens = 0
for y in range(100, 900, 4):
    row = rows[y]
    for x in range(100, 1200, 4):
        if dx - 8 <= x <= dx + dw + 8 and dy - 30 <= y <= dy + dh + 8:
            continue
        r, g, b = row[x * bpp:x * bpp + 3]
        if g > 120 and r < 50 and b < 50:
            greens += 1
if greens < 200:
    sys.exit('the re-render shows no green block (%d green samples)' % greens)
print('the re-render shows the green block (%d green samples)' % greens)
PY
real_twin test_app "$TEST" ZD_MATPREV_REAL_DIALOG="$OUT/material_preview_real.png"
real_done "the material dialog's preview shows the edited colour as headless, and Render in Model shows it and a second colour in the model window"
