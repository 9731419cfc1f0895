#!/usr/bin/env bash
# The real program under Xvfb (1920 x 1080), older Dorrin 3D export of a solid model another
# program wrote: File > Import of the KiCad model tests/fixtures/step/kicad/
# Transformer_CHK_EI42-5VA_1xSec.step (Tab to the list by format, Down six times: "*.STP,
# *.STEP", Return) through the system open dialog; File > Export (Tab, Down twice: "*.DRM,
# *.DR6", Return), the file's path typed into the save dialog; File > Close; File > New; File >
# Open of the exported file. The window probe grabs the window at the end. The exported file
# holds the model's eleven solids, their faces trimmed, at the model's volume
# (DrmExportRoad.REAL_..., test_app, reading it with the import's healing), and the headless
# program opening the same file shows what the grab shows over the drawing area.
#   tests/app/real_drm_kicad_export_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
MODEL="$REAL_ROOT/tests/fixtures/step/kicad/Transformer_CHK_EI42-5VA_1xSec.step"
OUTFILE="$R/transformer.dr6"
real_xvfb 1920x1080x24
real_probe "$OUT/drm_kicad_real.png" 900
real_ready
# File > Import of the model.
X key alt+f
X key i
real_wait_window '^Import$'
X key Tab
for _ in 1 2 3 4 5 6; do X key Down; done
XN key Return
real_file_dialog
XD type --delay 20 "$MODEL"
XD key Return
real_sync 120
# File > Export: the list by format, "*.DRM, *.DR6".
X key alt+f
X key e
real_wait_window '^Export$'
X key Tab
X key Down
X key Down
XN key Return
real_file_dialog
XD type --delay 20 "$OUTFILE"
XD key Return
real_sync 120
real_wait_file "$OUTFILE"
cp "$OUTFILE" "$OUT/transformer.dr6"
# File > Close (its save question answered No), File > New, File > Open of the exported file.
X key alt+f; X key c
for _ in $(seq 30); do
    if xdotool search --onlyvisible --name '^Zandor$' >/dev/null 2>&1; then
        real_answer_box n
        break
    fi
    sleep 0.1
done
real_sync
X key alt+f
X key n
real_sync
real_hold 1
X key alt+f
XN key o
real_file_dialog '^Open$'
XD type --delay 20 "$OUTFILE"
XD key Return
real_sync 120
real_wait_gone '^Open$'
X mousemove 1500 900
real_probe_end n                                   # the model's faces as the exported file holds them
real_closed_cleanly
real_twin test_app 'DrmExportRoad.REAL_*' ZD_DRM_KICAD_FILE="$OUT/transformer.dr6" ZD_DRM_KICAD_GRAB="$OUT/drm_kicad_real.png"
real_done "a KiCad model exported as an older 3D file by real keys holds its solids at the model's volume and opens again as headless"
