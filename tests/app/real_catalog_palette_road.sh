#!/usr/bin/env bash
# The real program under Xvfb with the stand-in catalog library (tests/links/fake_catalog) as
# the library of a catalog folder named in the user's settings: File > Parts Catalog through the
# keyboard (Alt+F, G) starts the catalog and shows its palette, a click on the palette's Insert
# button makes the catalog insert a 3D part through the program's exported functions, and the
# screen is grabbed; the headless run of the same road compares its frame with the grab over the
# model window (CatalogPaletteRoad.PartsCatalogStartsTheCatalogWhoseInsertButtonInsertsAPart).
# Choosing the item again stops the catalog and hides the palette.
#   tests/app/real_catalog_palette_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
[[ -f "$BUILD/libzd_fake_catalog.so" ]] || real_fail "no stand-in catalog library in $BUILD"
real_twin test_app 'CatalogPaletteRoad.REAL_WritesTheDocumentOfTheRealRun' ZD_CATALOG_OUT="$OUT" >/dev/null
[[ -s "$OUT/block.zd" ]] || real_fail "the headless run wrote no document"
catalog="$OUT/catalog"
mkdir -p "$catalog"
chmod 700 "$catalog"
cp "$BUILD/libzd_fake_catalog.so" "$catalog/libInterJet.so"
chmod 700 "$catalog/libInterJet.so"
environ="$REAL_ENV/XDG_DATA_HOME/Korvane-Dorrin/Modeling V8/Environ"
printf '[Catalog]\nFolder=%s\n' "$catalog" >>"$environ/zdPrefs.ini"
export ZD_FAKE_CATALOG_LOG="$OUT/calls.log"
real_xvfb 1280x1024x24

real_program "$OUT/block.zd"
real_ready
X key alt+f
X key g
real_wait_window 'UniTools|MechSoft'
palette=$REAL_WID
grep -qx 'SetOptions 0 0 \[\] 0 0' "$OUT/calls.log" || real_fail "the catalog was not started"
X mousemove --window "$palette" 15 12
X click 1
for _ in $(seq 1 50); do
    grep -qx 'InsertPart -> 1' "$OUT/calls.log" 2>/dev/null && break
    sleep 0.1
done
grep -qx 'InsertPart -> 1' "$OUT/calls.log" || real_fail "the Insert button inserted no part: $(tr '\n' ';' <"$OUT/calls.log")"
X mousemove 5 5
real_hold 0.6
real_sync
real_grab "$OUT/catalog_palette_real.png"
X key alt+f
X key g
real_wait_gone 'UniTools|MechSoft'
real_quit n
real_closed_cleanly || real_fail "the program did not close its session"
real_twin test_app 'CatalogPaletteRoad.PartsCatalogStartsTheCatalogWhoseInsertButtonInsertsAPart' \
    ZD_CATALOG_REAL_GRAB="$OUT/catalog_palette_real.png"
real_done "File > Parts Catalog through the keys started the stand-in catalog, its Insert button inserted a part as in the headless road, and the item again hid the palette"
