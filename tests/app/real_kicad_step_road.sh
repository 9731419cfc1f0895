#!/usr/bin/env bash
# The real program under Xvfb, a KiCad model: File > Import through the keyboard (Tab to the
# list, Down six times: "*.STP, *.STEP", Return), the model of tests/fixtures/step/kicad typed
# into the system open dialog; Save As of the imported document; File > Export (Tab, Down five
# times: "*.STP, *.STEP", Return), the system save dialog. The saved document holds the model's
# eleven solids at its volume in its own colours (KiCadStepRoad.REAL_..., test_app), and the
# export reads as the model in both peers: Open CASCADE (solids, validity, volume, sRGB colours
# and places, ExchangeRealFilesTest.REAL_..., test_kernel) and FreeCAD (eleven valid solids of
# the model's volume). The headless road is KiCadStepRoad.ImportAKiCadModelAndExportItAsStep.
#   tests/app/real_kicad_step_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_peer freecadcmd
MODEL="$REAL_ROOT/tests/fixtures/step/kicad/Transformer_CHK_EI42-5VA_1xSec.step"
real_xvfb 1280x1024x24
real_program
real_ready
# File > Import of the model.
X key alt+f
X key i
real_wait_window '^Import$'
X key Tab
X key Down
X key Down
X key Down
X key Down
X key Down
X key Down
XN key Return
real_file_dialog
XD type --delay 20 "$MODEL"
XD key Return
real_sync 120
real_grab "$OUT/imported.png"
# File > Save As of the imported document.
X key alt+f
XN key a
real_file_dialog
XD type --delay 20 "$OUT/imported.zd"
XD key Return
real_sync
real_wait_file "$OUT/imported.zd"
# File > Export as STEP.
X key alt+f
X key e
real_wait_window '^Export$'
X key Tab
X key Down   # "*.DRM, *.DR6" stands third in the list by format
X key Down
X key Down
X key Down
X key Down
X key Down
XN key Return
real_file_dialog
XD type --delay 20 "$OUT/model.stp"
XD key Return
real_sync 120
real_wait_file "$OUT/model.stp"
real_quit n

peer=$(ZD_STEP_FILE="$OUT/model.stp" timeout 120 freecadcmd "$REAL_ROOT/tools/step_peer_check.py" 2>/dev/null | grep '^ZDRESULT' || true)
echo "FreeCAD: $peer"
python3 - "$peer" <<'PY' || real_fail "FreeCAD does not read the model's eleven valid solids at its volume"
import json, sys
d = json.loads(sys.argv[1].split(' ', 1)[1])
volume = sum(d.get('volumes', []))
expected = 55584.39545339937
print('FreeCAD: %d solids, valid %s, %.6f mm^3' % (d.get('solids', 0), d.get('valid'), volume))
sys.exit(0 if d.get('solids') == 11 and d.get('valid') and abs(volume - expected) <= 1e-6 * expected else 1)
PY
real_twin test_kernel ExchangeRealFilesTest.REAL_TheRealRunsStepExportReadsAsTheModel ZD_KICAD_REAL_STEP="$OUT/model.stp"
real_twin test_app KiCadStepRoad.REAL_TheRealRunsImportHoldsTheModel ZD_KICAD_REAL_DOC="$OUT/imported.zd"
real_twin test_app KiCadStepRoad.ImportAKiCadModelAndExportItAsStep
real_done "a KiCad model imported by real keys holds its solids, volume and colours, and its STEP export reads as the model in Open CASCADE and FreeCAD"
