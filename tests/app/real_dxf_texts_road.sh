#!/usr/bin/env bash
# The real program under Xvfb, DXF import of texts, block references and hatches: File > Import
# through the keyboard (Tab to the list by format, Down four times: "*.DXF", Return), the path of
# tests/fixtures/dxf/texts_blocks_r2000.dxf (the drawing ezdxf wrote: a red text "Ø20±0.1", an
# underlined text, a turned multi-line text, two references of the block "Bolt" with their
# attributes, a rectangle hatched in blue rows and a solid hatch) typed into the file dialog; the
# window is grabbed with what came in, and again after Edit > Undo, which takes it all out. The
# road counts the strongly red pixels (the red text) and the strongly blue ones (the hatch rows)
# of the grabs; then the headless road (DxfFileImportRoad in test_app) takes the same steps and
# compares its picture with the grab over the drawing area.
#   tests/app/real_dxf_texts_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
DRAWING="$R/texts_blocks_r2000.dxf"
cp tests/fixtures/dxf/texts_blocks_r2000.dxf "$DRAWING"
window_grab() { real_env "$BUILD/zd_window_probe" "Zandor v8" "$1" 0 --grab || real_fail "no picture of the window ($1)"; }
real_xvfb 1920x1080x24
real_program
real_ready
X mousemove 1500 900
window_grab "$OUT/empty_real.png"
X key alt+f
X key i
real_wait_window '^Import$'
X key Tab
for ((i = 0; i < 4; i++)); do X key Down; done
real_grab "$OUT/import_dialog.png"
XN key Return
real_file_dialog
XD type --delay 20 "$DRAWING"
XD key Return
real_wait_gone '^Import$'
real_sync
X mousemove 1500 900
GRAB="$OUT/dxf_texts_real.png"
window_grab "$GRAB"
X key ctrl+z
real_sync
window_grab "$OUT/undone_real.png"
# Red and blue pixels of the window below its title and menu bars.
colours() { python3 tools/grab_colours.py "$1" 0 80 1900 900 | awk '{ print $1, $2 }'; }
read -r before_red before_blue < <(colours "$OUT/empty_real.png")
read -r red blue < <(colours "$GRAB")
read -r undone_red undone_blue < <(colours "$OUT/undone_real.png")
echo "red pixels: $before_red before, $red imported, $undone_red undone;" \
    "blue: $before_blue before, $blue imported, $undone_blue undone"
((red > undone_red + 300)) || real_fail "the window does not show the red text of the drawing"
((blue > undone_blue + 300)) || real_fail "the window does not show the rows of the hatch"
((undone_red < before_red + 40)) || real_fail "Edit > Undo left the imported texts in the window"
real_quit n
real_closed_cleanly || real_fail "the program did not close cleanly"
real_twin test_app 'DxfFileImportRoad.Texts*' ZD_DXF_TEXTS_REAL_GRAB="$GRAB"
real_done "the texts, bolt instances and hatch rows of a DXF drawing ezdxf wrote, imported through the import dialog, match the headless road's window, and Undo takes them away"
