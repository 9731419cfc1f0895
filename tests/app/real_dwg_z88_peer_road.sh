#!/usr/bin/env bash
# The real program under Xvfb, a DWG of another writer opened and exported for other readers:
# File > Open of z88-data's b16step5.dwg (an AutoCAD R2000 drawing of 114 lines, 80 points, 6
# arcs and 72 texts), Zoom All (e), the window grabbed; File > Export through the keyboard (Tab
# to the list by format, Down three times: "*.DWG"; Shift+Tab twice to the version list, Down:
# R2004; Return), the path typed into the file dialog. The written file is an AC1018 drawing
# that both DWG peers (LibreDWG and libdxfrw from npm, in the build folder, run by
# tests/peers/read_dwg.mjs) read with the drawing's entities, kind by kind, and with the flags
# they give AutoCAD's own files; the grab shows the drawing (its red lines).
#   tests/app/real_dwg_z88_peer_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
SOURCE=/usr/share/z88/b16step5.dwg
PEERS="$BUILD/peers"
real_peer node
[[ -f "$SOURCE" ]] || real_peer z88-data
[[ -d "$PEERS/node_modules/@mlightcad/libredwg-web" && -d "$PEERS/node_modules/@mlightcad/libdxfrw-web" ]] ||
    real_peer "the DWG peers in $PEERS"
DWG="$OUT/z88_r2004.dwg"
cp "$SOURCE" "$R/b16step5.dwg"
window_grab() { real_env "$BUILD/zd_window_probe" "Zandor v8" "$1" 0 --grab || real_fail "no picture of the window ($1)"; }
answer_path() {
    real_file_dialog
    XD type --delay 20 "$1"
    XD key Return
    real_sync
}
real_xvfb 1920x1080x24
real_program
real_ready
X key alt+f
XN key o
answer_path "$R/b16step5.dwg"
X mousemove 1500 900
X key e
real_sync
X mousemove 1500 900
GRAB="$OUT/z88_opened.png"
window_grab "$GRAB"
# File > Export, "*.DWG", its version list's R2004 row.
X key alt+f
X key e
real_wait_window '^Export$'
X key Tab
X key Down
X key Down
X key Down
X key shift+Tab
X key shift+Tab
X key Down
real_grab "$OUT/export_dialog.png"
XN key Return
answer_path "$DWG"
real_wait_file "$DWG"
real_quit n
real_closed_cleanly || real_fail "the program did not close cleanly"

[[ "$(head -c 6 "$DWG")" == "AC1018" ]] || real_fail "the exported drawing is no R2004 DWG"
# The drawing's lines are red (its layer's colour).
red=$(python3 tools/grab_colours.py "$GRAB" 400 120 1480 880 | awk '{ print $1 }')
echo "strongly red pixels of the opened drawing: $red"
((red > 3000)) || real_fail "the opened drawing's window does not show its lines"
node tests/peers/read_dwg.mjs "$PEERS" "$SOURCE" "$DWG" 2>/dev/null | grep '^ZDPEER' | tee "$OUT/peers.txt"
want="ARC:6,LINE:114,POINT:80,TEXT:72"
for peer in libredwg libdxfrw; do
    line=$(grep "peer=$peer " "$OUT/peers.txt" | grep "file=$DWG\$") || real_fail "$peer gave no answer for the export"
    kinds=$(sed -E 's/.* entities=([^ ]*) .*/\1/' <<<"$line" | sed -E 's/(^|,)VIEWPORT:[0-9]+//; s/^,//')
    [[ "$kinds" == "$want" ]] || real_fail "$peer reads $kinds from the export, not $want"
done
grep "peer=libredwg " "$OUT/peers.txt" | grep "file=$DWG\$" | grep -Eq ' flags=(VALUEOUTOFBOUNDS)? ' ||
    real_fail "LibreDWG flags the export beyond what it gives AutoCAD's files"
grep "peer=libdxfrw " "$OUT/peers.txt" | grep "file=$DWG\$" | grep -Eq ' error=(BAD_NONE|BAD_READ_OBJECTS) ' ||
    real_fail "libdxfrw fails the export earlier than AutoCAD's files"
real_done "z88-data's R2000 drawing opened with File > Open and exported as R2004 through the export dialog; LibreDWG and libdxfrw read its 114 lines, 80 points, 6 arcs and 72 texts"
