#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) on a document of two blocks that carry the "Parts
# List" template: Window > Bill of Materials from the menu bar shows the palette, Place BOM
# Table, a click at the table's corner (the point the headless run prints, "road: ...") and
# Return for the BOM Settings dialog's OK place the table, Ctrl+F zooms to it and the screen is
# grabbed; the program is quit without saving and its log ends with the session's close. The
# headless run of the same road then compares its frame with the grab over the model window,
# palettes masked (BomRoad.ThePaletteBuildsTheTableExportsItAndAppliesTheTemplate in test_app).
#   tests/app/real_bom_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_twin test_app 'BomRoad.REAL_WritesTheDocumentOfTheRealRun' ZD_BOM_DOC_OUT="$OUT/parts.zd" >/dev/null
[[ -s "$OUT/parts.zd" ]] || real_fail "the headless run wrote no document"
real_xvfb 1280x1024x24
real_program "$OUT/parts.zd"
real_ready
# Window > Bill of Materials (the entry below Equations).
X mousemove 397 32 click 1
X mousemove 410 350 click 1
real_wait_window '^Bill of Materials$'
eval "$(xdotool getwindowgeometry --shell "$REAL_WID")"
echo "palette at $X $Y size $WIDTH x $HEIGHT"
real_grab "$OUT/bom_palette_real.png"
# Place BOM Table (button 106, its middle where the headless run prints it), then the corner.
X mousemove $((X + 350)) $((Y + 114)) click 1
X mousemove $((193 - 4)) $((956 - 4))
X mousemove 193 956 click 1
real_wait_window '^BOM Settings$'
X key Return  # the BOM Settings dialog's OK
real_wait_gone '^BOM Settings$'
X key ctrl+f
real_grab "$OUT/bom_table_real.png"
real_quit n
real_closed_cleanly || real_fail "the program did not close its session"
real_twin test_app 'BomRoad.ThePaletteBuildsTheTableExportsItAndAppliesTheTemplate' \
    ZD_BOM_REAL_GRAB="$OUT/bom_table_real.png"
real_done "the BOM table placed through the real palette and dialog matches the headless road's frame"
