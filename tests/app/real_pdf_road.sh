#!/bin/bash
# The real program under Xvfb: File > Open of a document holding a line on layer 1 and a circle
# on layer 2 (written by the headless road), File > Export through the keyboard (Tab to the list
# by format, Down seven times: "*.PDF"), clicks on the attach and open boxes (both off) and on
# Options; in the PDF options: Add (a second page), None and a click on layer 2's row, a click on
# the first page's row, None and a click on layer 1's row, Standard, the size list dropped and
# one entry down (A3), Apply to all pages; OK, OK, the system save dialog. The PDF is checked by
# qpdf and each page probed by the headless road's test, and the grab of the PDF options is
# compared with the headless picture:
#   tests/app/real_pdf_road.sh [folder for the grabs]
# BUILD (default build/) is the build folder; DISPLAY_NUMBER (default a free one) the Xvfb display.
set -u
BUILD=${BUILD:-build}
OUT=${1:-$(mktemp -d)}
mkdir -p "$OUT"
source "$(dirname "$0")/../common/real_run.sh"
real_xvfb 1280x1024x24
REAL_STEP=0.4
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$R/xdg" && mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
ZD_PDF_DOC_OUT="$OUT/two_layers.zd" "$BUILD"/test_app \
    --gtest_filter=PdfRoad.REAL_WritesTheDocumentOfTheRealRun >"$OUT/write_doc.txt" 2>&1
ZD_ROAD_PICTURES="$OUT" ZD_PDF_LAYOUT_OUT="$OUT/layout.sh" "$BUILD"/test_app \
    --gtest_filter=PdfRoad.TwoPagesEachDrawingItsLayer >"$OUT/headless.txt" 2>&1
unset QT_QPA_PLATFORM
[[ -f "$OUT/two_layers.zd" ]] || { echo "the document was not written"; exit 1; }
[[ -f "$OUT/layout.sh" ]] || { echo "the headless road wrote no layout"; exit 1; }
source "$OUT/layout.sh"
rm -f "$OUT/two_layers.pdf"

# The client origin of a window found by its title: borders of equal width, the caption above.
client_origin() {
    local wid=$1 cw=$2 ch=$3
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    local border=$(((WIDTH - cw) / 2))
    DX=$((X + border)) DY=$((Y + HEIGHT - ch - border))
}
click_at() { X mousemove $((DX + $1)) $((DY + $2)) click 1; }

real_program
sleep 10
X key alt+f; X key o; sleep 2
real_file_dialog; xdotool type --delay 30 "$OUT/two_layers.zd"; sleep 0.5; X key Return; sleep 3
real_grab "$OUT/opened.png"

X key alt+f; X key e; sleep 2
X key Tab; for _ in 1 2 3 4 5 6 7; do X key Down; done
sleep 1
wid=$(xdotool search --name '^Export$' | head -1)
[[ -n "$wid" ]] || { echo "no Export window found"; exit 1; }
client_origin "$wid" "$EXPORT_W" "$EXPORT_H"
click_at "$ATTACH_X" "$ATTACH_Y"
click_at "$OPEN_X" "$OPEN_Y"
click_at "$OPTIONS_X" "$OPTIONS_Y"; sleep 2

pid=$(xdotool search --name '^PDF options$' | head -1)
[[ -n "$pid" ]] || { echo "no PDF options window found"; real_grab "$OUT/no_options.png"; exit 1; }
client_origin "$pid" "$PDF_W" "$PDF_H"
click_at "$ADD_PAGE_X" "$ADD_PAGE_Y"
click_at "$NO_LAYERS_X" "$NO_LAYERS_Y"
click_at "$LAYER2_X" "$LAYER2_Y"
click_at "$PAGE0_X" "$PAGE0_Y"
click_at "$NO_LAYERS_X" "$NO_LAYERS_Y"
click_at "$LAYER1_X" "$LAYER1_Y"
click_at "$STANDARD_X" "$STANDARD_Y"
click_at "$SIZES_X" "$SIZES_Y"; X key Down; X key Return
click_at "$APPLY_X" "$APPLY_Y"; sleep 1
xwd -id "$pid" -silent >"$R/options.xwd"
python3 "$REAL_ROOT/tools/xwd_to_png.py" "$R/options.xwd" "$OUT/pdf_options_real.png"
real_grab "$OUT/pdf_options_screen.png"
click_at "$PDF_OK_X" "$PDF_OK_Y"; sleep 2

client_origin "$wid" "$EXPORT_W" "$EXPORT_H"
click_at "$EXPORT_OK_X" "$EXPORT_OK_Y"; sleep 2
real_file_dialog; xdotool type --delay 30 "$OUT/two_layers.pdf"; sleep 0.5; X key Return; sleep 4
real_grab "$OUT/exported.png"
X key ctrl+q; sleep 2
X key n; sleep 4
kill "$(cat "$R/pid")" 2>/dev/null || true

STATUS=0
if [[ ! -f "$OUT/two_layers.pdf" ]]; then
    echo "no PDF file was exported"; STATUS=1
else
    qpdf --check "$OUT/two_layers.pdf" | tail -1 || STATUS=1
    echo "pages: $(qpdf --show-npages "$OUT/two_layers.pdf")"
    export QT_QPA_PLATFORM=offscreen
    ZD_PDF_REAL_FILE="$OUT/two_layers.pdf" "$BUILD"/test_app \
        --gtest_filter=PdfRoad.REAL_TheRealRunsPdfDrawsEachLayerOnItsPage 2>&1 | tail -3
    [[ ${PIPESTATUS[0]} == 0 ]] || STATUS=1
fi
if [[ -f "$OUT/pdf_options_real.png" ]]; then
    export QT_QPA_PLATFORM=offscreen
    ZD_ROAD_PICTURES="$OUT" ZD_PDF_OPTIONS_REAL_PICTURE="$OUT/pdf_options_real.png" "$BUILD"/test_app \
        --gtest_filter=PdfRoad.TwoPagesEachDrawingItsLayer 2>&1 | tail -3
    [[ ${PIPESTATUS[0]} == 0 ]] || STATUS=1
fi
echo "grabs in $OUT"
exit "$STATUS"
