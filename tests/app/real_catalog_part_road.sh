#!/usr/bin/env bash
# The real program under Xvfb: first started as "zandor -HIDE -SAVETOIGESAS block.zd block.igs"
# on the grey block document: no window is ever mapped, the program ends by itself, and the IGES
# file it wrote is read back by Open CASCADE (CatalogPartRoad.REAL_TheConvertedFileReadsBack in
# test_app) and by FreeCAD as one valid solid. Then started on the document: File > Insert
# Catalog Part... through the keyboard (Alt+F, T), the companion's open dialog answered with the
# part file Flange.C3D, the question that stands while the part is shown in the model window
# ("Insert Catalog Part") answered with Return (Yes), and the screen grabbed; the headless run of the same road compares its
# frame with the grab over the model window
# (CatalogPartRoad.InsertCatalogPartMakesOneNamedSolidThatUndoTakesBack).
#   tests/app/real_catalog_part_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_peer freecadcmd
real_twin test_app 'CatalogPartRoad.REAL_WritesTheDocumentAndPartOfTheRealRun' \
    ZD_CATALOG_PART_OUT="$OUT" >/dev/null
[[ -s "$OUT/block.zd" && -s "$OUT/Flange.C3D" ]] || real_fail "the headless run wrote no document"
real_xvfb 1280x1024x24

# The hidden conversion: watch for any mapped window while it runs.
real_program -HIDE -SAVETOIGESAS "$OUT/block.zd" "$OUT/block.igs"
pid=$(cat "$R/pid")
mapped=0
for _ in $(seq 1 300); do
    kill -0 "$pid" 2>/dev/null || break
    if xdotool search --onlyvisible --name '.' >/dev/null 2>&1; then
        mapped=1
    fi
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && real_fail "the hidden conversion did not end by itself"
[[ $mapped -eq 0 ]] || real_fail "the hidden conversion mapped a window"
[[ -s "$OUT/block.igs" ]] || real_fail "the hidden conversion wrote no IGES file"
real_twin test_app 'CatalogPartRoad.REAL_TheConvertedFileReadsBack' \
    ZD_CATALOG_PART_IGES="$OUT/block.igs" >/dev/null
peer=$(ZD_STEP_FILE="$OUT/block.igs" timeout 120 freecadcmd "$REAL_ROOT/tools/step_peer_check.py" 2>/dev/null | grep '^ZDRESULT' || true)
echo "FreeCAD: $peer"
[[ "$peer" == *'"solids": 1'* && "$peer" == *'"valid": true'* ]] || real_fail "FreeCAD did not read one valid solid"
rm -f "$R/pid"

# File > Insert Catalog Part... through the keyboard.
real_program "$OUT/block.zd"
real_ready
X key alt+f
XN key t
real_file_dialog
XD type --delay 20 "$OUT/Flange.C3D"
XD key Return
# The part is shown in the model window while the program asks whether to insert it.
real_answer_box Return '^Insert Catalog Part$'
real_sync
X mousemove 5 5
real_hold 0.6
real_sync
real_grab "$OUT/catalog_part_real.png"
real_quit n
real_closed_cleanly || real_fail "the program did not close its session"
real_twin test_app 'CatalogPartRoad.InsertCatalogPartMakesOneNamedSolidThatUndoTakesBack' \
    ZD_CATALOG_PART_DOC="$OUT/block.zd" ZD_CATALOG_PART_FILE="$OUT/Flange.C3D" \
    ZD_CATALOG_PART_REAL_GRAB="$OUT/catalog_part_real.png"
real_done "a hidden SAVETOIGESAS conversion mapped no window and wrote IGES Open CASCADE and FreeCAD read; File > Insert Catalog Part... through the keys looks as in the headless road"
