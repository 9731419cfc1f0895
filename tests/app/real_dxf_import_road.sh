#!/usr/bin/env bash
# The real program under Xvfb, DXF import: File > Import through the keyboard (Tab to the list by
# format, Down four times: "*.DXF", Return), the path of tests/fixtures/dxf/ezdxf_r2000.dxf (the
# drawing ezdxf wrote) typed into the file dialog, Escape (No) to the question whether to show
# the import log (its complex line type is noted there); the window is grabbed with the imported
# curves, and again after Edit > Undo, which takes them out of it; then File > Import (the dialog
# offers "*.DXF" again: Return) of freecad_r14.dxf (the drawing FreeCAD's writer made: a line, a
# circle, an arc) and a third grab. The road counts the white and blue pixels of the grabs;
# then the headless road (DxfFileImportRoad in test_app) takes the same steps and compares its
# pictures with the grabs over the drawing area.
#   tests/app/real_dxf_import_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
EZDXF="$R/ezdxf_r2000.dxf"
FREECAD="$R/freecad_r14.dxf"
cp tests/fixtures/dxf/ezdxf_r2000.dxf "$EZDXF"
cp tests/fixtures/dxf/freecad_r14.dxf "$FREECAD"
# The main window's picture as the screen shows it now.
window_grab() { real_env "$BUILD/zd_window_probe" "Zandor v8" "$1" 0 --grab || real_fail "no picture of the window ($1)"; }
# File > Import, Down $3 times to "*.DXF" (the dialog comes back with the last filter chosen),
# the file $1.
import_dxf() {
    X key alt+f
    X key i
    real_wait_window '^Import$'
    X key Tab
    for ((i = 0; i < $3; i++)); do X key Down; done
    real_grab "$OUT/import_dialog_$2.png"
    XN key Return
    real_file_dialog
    XD type --delay 20 "$1"
    XD key Return
}
real_xvfb 1920x1080x24
real_program
real_ready
X mousemove 1500 900
window_grab "$OUT/empty_real.png"
import_dxf "$EZDXF" ezdxf 4
# The import log holds the note of the complex line type: the question, No.
real_wait_window '^Drawing Import$'
real_grab "$OUT/log_question_screen.png"
real_answer_box Escape '^Drawing Import$'
real_sync
real_wait_gone '^Drawing Import$'
X mousemove 1500 900
EZDXF_GRAB="$OUT/dxf_ezdxf_real.png"
window_grab "$EZDXF_GRAB"
X key ctrl+z
window_grab "$OUT/undone_real.png"
import_dxf "$FREECAD" freecad 0
real_sync
X mousemove 1500 900
FREECAD_GRAB="$OUT/dxf_freecad_real.png"
window_grab "$FREECAD_GRAB"
# The curves come with each import and the first go with the Undo: the near-white pixels of
# the lower half of the window, where the background is dark (a pixel more or less where the
# view moved), and the strongly blue ones there against the same view after the Undo (the
# circle on "Hidden", shown as all layers are; the import moved the blue axis). The view takes in
# the drawing's long multi-line text, so the circle is small: a hundred pixels of blue and more.
colours() { python3 tools/grab_colours.py "$1" 40 500 1856 500 | awk '{ print $4, $2 }'; }
read -r before_white before_blue < <(colours "$OUT/empty_real.png")
read -r ezdxf_white ezdxf_blue < <(colours "$EZDXF_GRAB")
read -r undone_white undone_blue < <(colours "$OUT/undone_real.png")
read -r freecad_white _ < <(colours "$FREECAD_GRAB")
echo "white pixels: $before_white before, $ezdxf_white ezdxf, $undone_white undone, $freecad_white FreeCAD;" \
    "blue: $before_blue before, $ezdxf_blue ezdxf, $undone_blue undone"
((ezdxf_white > before_white + 500)) || real_fail "the window does not show the curves of the ezdxf drawing"
((ezdxf_blue > undone_blue + 100)) || real_fail "the window does not show the circle of the ezdxf drawing"
((undone_white < before_white + 40)) ||
    real_fail "Edit > Undo left the imported curves in the window"
((freecad_white > before_white + 500)) || real_fail "the window does not show the curves of the FreeCAD drawing"
real_quit n
real_closed_cleanly || real_fail "the program did not close cleanly"
real_twin test_app 'DxfFileImportRoad.*' ZD_DXF_EZDXF_REAL_GRAB="$EZDXF_GRAB" \
    ZD_DXF_FREECAD_REAL_GRAB="$FREECAD_GRAB"
real_done "the curves of DXF drawings ezdxf and FreeCAD wrote, imported through the import dialog, match the headless road's window, and Undo takes them away"
