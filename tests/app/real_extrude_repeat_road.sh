#!/usr/bin/env bash
# The real program under Xvfb (1920 x 1080): a circle extruded 20 along its normal as in
# tests/app/real_extrude_road.sh, Window > Objects by its key (Ctrl+I) showing the new solid's
# Extrude page (Length 20.0), then 30 typed into the entry bar's Length field with Enter while
# Extrude repeats: the palette still shows the page, with only its Length field changed (it
# kept 20.0, or went empty). File > Save As, Close, Open: no box comes (it told of "1 hidden
# feature input" the program had made and hidden itself), and the log holds no such note. The
# headless road of the same steps is ExtrudeRepeatRoad in test_app.
#   tests/app/real_extrude_repeat_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_xvfb 1920x1080x24
DOC="$OUT/extrusion.zd"
# The palette's picture once it has settled: two grabs a fifth of a second apart alike (a
# loaded machine may still be painting the page when the input is done).
palette_picture() {
    real_sync
    local i
    xwd -id "$PALETTE" -silent >"$R/palette.xwd"
    for ((i = 0; i < 25; i++)); do
        sleep 0.2
        xwd -id "$PALETTE" -silent >"$R/palette-next.xwd"
        cmp -s "$R/palette.xwd" "$R/palette-next.xwd" && break
        mv "$R/palette-next.xwd" "$R/palette.xwd"
    done
    python3 "$REAL_ROOT/tools/xwd_to_png.py" "$R/palette.xwd" "$1"
}
real_program
real_ready
real_circle
X key f
X key e
real_extrude_circle
X key ctrl+i
real_wait_window '^Edit Object$'
PALETTE=$REAL_WID
palette_picture "$OUT/palette_20.png"
# The entry bar's Length field (its fourth), 30 and Enter.
X mousemove 384 1043 click 1
X key ctrl+a
X type 30
X key Return
palette_picture "$OUT/palette_30.png"
real_grab "$OUT/screen_30.png"
python3 - "$OUT/palette_20.png" "$OUT/palette_30.png" <<'PY' || real_fail "the palette's page after the typed length"
import sys
sys.path.insert(0, 'tools')
from png_rows import read_rows
a, ba = read_rows(sys.argv[1])
b, bb = read_rows(sys.argv[2])
if len(a) != len(b) or len(a[0]) // ba != len(b[0]) // bb:
    sys.exit('the palette changed size')
w, h = len(a[0]) // ba, len(a)
differ = sum(1 for y in range(h) for x in range(w) if a[y][x * ba:x * ba + 3] != b[y][x * bb:x * bb + 3])
print('the palette: %d of %d pixels changed with the typed length' % (differ, w * h))
if differ == 0:
    sys.exit('the palette still shows the old length')
if differ > w * h // 40:
    sys.exit('the palette lost its page (%d pixels changed)' % differ)
PY
X key Escape
X key alt+f
XN key a
real_file_dialog
XD type --delay 20 "$DOC"
XD key Return
real_sync
real_wait_file "$DOC"
X key alt+f
X key c
X key alt+f
XN key o
real_file_dialog
XD type --delay 20 "$DOC"
XD key Return
real_sync
sleep 1
real_sync
! xdotool search --onlyvisible --name '^Zandor$' >/dev/null 2>&1 ||
    real_fail "the open of the saved extrusion shows a box"
real_grab "$OUT/reopened.png"
real_quit n
log=$(find "$REAL_ENV" -name AppLog.log | head -1)
[[ -n "$log" ]] || real_fail "no AppLog.log"
! grep -aq 'hidden feature input' "$log" || real_fail "the read of the saved extrusion dropped hidden inputs"
real_twin test_app 'ExtrudeRepeatRoad.*'
real_done "a length typed while Extrude repeats shows on the Edit Object page, and the saved extrusion opens without a box"
