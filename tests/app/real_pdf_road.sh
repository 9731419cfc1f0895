#!/usr/bin/env bash
# The real program under Xvfb: File > Open of a document holding a line on layer 1 and a circle
# on layer 2 (written by the headless road), File > Export through the keyboard (Tab to the list
# by format, Down ten times: "*.PDF"), clicks on the attach and open boxes (both off) and on
# Options; in the PDF options: Add (a second page), None and a click on layer 2's row, a click on
# the first page's row, None and a click on layer 1's row, Standard, the size list dropped and
# one entry down (A3), Apply to all pages; OK, OK, the system save dialog. The PDF must pass
# qpdf --check, pdffonts must read its fonts without a complaint and find each embedded, and
# each page, drawn by pdftoppm, must show its own layer alone
# (PdfRoad.REAL_TheRealRunsPdfDrawsEachLayer...);
# the grab of the PDF options is compared with the headless picture
# (PdfRoad.TwoPagesEachDrawingItsLayer, whose first run also lays out where the road clicks).
#   tests/app/real_pdf_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_peer qpdf
real_peer pdftoppm
real_peer pdffonts
real_twin test_app PdfRoad.REAL_WritesTheDocumentOfTheRealRun ZD_PDF_DOC_OUT="$OUT/two_layers.zd" >/dev/null
real_twin test_app PdfRoad.TwoPagesEachDrawingItsLayer ZD_PDF_LAYOUT_OUT="$OUT/layout.sh" >/dev/null
[[ -f "$OUT/two_layers.zd" ]] || real_fail "the document was not written"
[[ -f "$OUT/layout.sh" ]] || real_fail "the headless road wrote no layout"
source "$OUT/layout.sh"

# The client origin of a window: borders of equal width, the caption above.
client_origin() {
    local wid=$1 cw=$2 ch=$3 X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    local border=$(((WIDTH - cw) / 2))
    DX=$((X + border)) DY=$((Y + HEIGHT - ch - border))
}
click_at() { X mousemove $((DX + $1)) $((DY + $2)) click 1; }

real_xvfb 1280x1024x24
real_program
real_ready
X key alt+f
XN key o
real_file_dialog
XD type --delay 20 "$OUT/two_layers.zd"
XD key Return
real_sync
real_grab "$OUT/opened.png"

X key alt+f
X key e
real_wait_window '^Export$'
export_wid=$REAL_WID
X key Tab
X key Down   # "*.DRM, *.DR6" stands third in the list by format
for _ in 1 2 3 4 5 6 7 8 9 10; do X key Down; done
client_origin "$export_wid" "$EXPORT_W" "$EXPORT_H"
click_at "$ATTACH_X" "$ATTACH_Y"
click_at "$OPEN_X" "$OPEN_Y"
click_at "$OPTIONS_X" "$OPTIONS_Y"

real_wait_window '^PDF options$'
options_wid=$REAL_WID
client_origin "$options_wid" "$PDF_W" "$PDF_H"
click_at "$ADD_PAGE_X" "$ADD_PAGE_Y"
click_at "$NO_LAYERS_X" "$NO_LAYERS_Y"
click_at "$LAYER2_X" "$LAYER2_Y"
click_at "$PAGE0_X" "$PAGE0_Y"
click_at "$NO_LAYERS_X" "$NO_LAYERS_Y"
click_at "$LAYER1_X" "$LAYER1_Y"
click_at "$STANDARD_X" "$STANDARD_Y"
click_at "$SIZES_X" "$SIZES_Y"
X key Down
X key Return
click_at "$APPLY_X" "$APPLY_Y"
xwd -id "$options_wid" -silent >"$R/options.xwd"
python3 "$REAL_ROOT/tools/xwd_to_png.py" "$R/options.xwd" "$OUT/pdf_options_real.png"
real_grab "$OUT/pdf_options_screen.png"
click_at "$PDF_OK_X" "$PDF_OK_Y"
real_wait_gone '^PDF options$'

client_origin "$export_wid" "$EXPORT_W" "$EXPORT_H"
XN mousemove $((DX + EXPORT_OK_X)) $((DY + EXPORT_OK_Y)) click 1
real_file_dialog
XD type --delay 20 "$OUT/two_layers.pdf"
XD key Return
real_sync
real_wait_file "$OUT/two_layers.pdf"
real_grab "$OUT/exported.png"
real_quit n
real_closed_cleanly

qpdf --check "$OUT/two_layers.pdf" >"$R/qpdf.txt" 2>&1 || { cat "$R/qpdf.txt"; real_fail "qpdf --check finds faults in the PDF"; }
tail -1 "$R/qpdf.txt"
echo "pages: $(qpdf --show-npages "$OUT/two_layers.pdf")"
# The program carries the glyphs of the fonts its texts use: pdffonts must read every font
# without a complaint and find each one embedded (its emb column).
pdffonts "$OUT/two_layers.pdf" >"$R/fonts.txt" 2>&1 || { cat "$R/fonts.txt"; real_fail "pdffonts cannot read the PDF"; }
if grep -qi 'error' "$R/fonts.txt"; then
    grep -i 'error' "$R/fonts.txt"
    real_fail "pdffonts finds faults in the font resources"
fi
if tail -n +3 "$R/fonts.txt" | awk 'substr($0, 73, 3) != "yes" { bad = 1 } END { exit !bad }'; then
    cat "$R/fonts.txt"
    real_fail "pdffonts lists a font the PDF does not embed"
fi
echo "fonts: $(($(wc -l <"$R/fonts.txt") - 2)), all embedded"
real_twin test_app PdfRoad.REAL_TheRealRunsPdfDrawsEachLayerOnItsPage ZD_PDF_REAL_FILE="$OUT/two_layers.pdf"
real_twin test_app PdfRoad.TwoPagesEachDrawingItsLayer ZD_PDF_OPTIONS_REAL_PICTURE="$OUT/pdf_options_real.png"
real_done "the PDF exported through the real dialogs passes qpdf and pdffonts, draws each layer on its page, and its options dialog looks as headless"
