#!/usr/bin/env bash
# The real program under Xvfb: File > Open of a document holding a line, a circle and a
# 4 x 3 x 2 block (written by the headless road), File > Export through the keyboard (Tab to
# the list by format, Down ten times: "*.PDF"), clicks on the attach and open boxes (both
# off) and on Options; in the PDF options the button that attaches an export: in its Attach
# File dialog a click on the "*.SAT" row and OK; OK, OK, the system save dialog. The PDF must
# pass qpdf --check and carry one attachment, named after the document with the chosen
# format's extension (two_layers.sat, not two_layers.zd), whose bytes qpdf shows as a SAT file
# holding the block. The click offsets come from the headless road
# (Formats/PdfAttachRoad.AnExportedAttachmentIsNamedAfterTheDocumentWithTheChosenFormat/Sat).
#   tests/app/real_pdf_attach_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_peer qpdf
real_twin test_app 'Formats/PdfAttachRoad.AnExportedAttachmentIsNamedAfterTheDocumentWithTheChosenFormat/Sat' \
    ZD_PDF_ATTACH_OUT="$OUT" >/dev/null
[[ -f "$OUT/two_layers.zd" ]] || real_fail "the document was not written"
[[ -f "$OUT/attach_layout.sh" ]] || real_fail "the headless road wrote no layout"
source "$OUT/attach_layout.sh"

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
click_at "$ADD_EXPORT_X" "$ADD_EXPORT_Y"
real_wait_window '^Attach File$'
attach_wid=$REAL_WID
client_origin "$attach_wid" "$ATTACH_DLG_W" "$ATTACH_DLG_H"
# The headless road scrolls the format's row into view before its click; here the click gives the
# list the keyboard, and Home and Down walk to the row.
click_at "$FORMAT_ROW_X" "$FORMAT_ROW_Y"
X key Home
for _ in $(seq "$FORMAT_ROW_INDEX"); do X key Down; done
real_grab "$OUT/attach_dialog.png"
click_at "$ATTACH_OK_X" "$ATTACH_OK_Y"
real_wait_gone '^Attach File$'
real_grab "$OUT/pdf_options_attached.png"
client_origin "$options_wid" "$PDF_W" "$PDF_H"
click_at "$PDF_OK_X" "$PDF_OK_Y"
real_wait_gone '^PDF options$'

client_origin "$export_wid" "$EXPORT_W" "$EXPORT_H"
XN mousemove $((DX + EXPORT_OK_X)) $((DY + EXPORT_OK_Y)) click 1
real_file_dialog
XD type --delay 20 "$OUT/attached.pdf"
XD key Return
real_sync
real_wait_file "$OUT/attached.pdf"
real_sync
real_quit n
real_closed_cleanly

qpdf --check "$OUT/attached.pdf" >"$R/qpdf.txt" 2>&1 || { cat "$R/qpdf.txt"; real_fail "qpdf --check finds faults in the PDF"; }
qpdf --list-attachments "$OUT/attached.pdf" >"$R/attachments.txt" 2>&1 || { cat "$R/attachments.txt"; real_fail "qpdf cannot list the attachments"; }
cat "$R/attachments.txt"
grep -q '^two_layers\.sat ->' "$R/attachments.txt" || real_fail "no attachment named two_layers.sat"
grep -q 'two_layers\.zd' "$R/attachments.txt" && real_fail "an attachment is named after the document's own format"
[[ $(grep -c ' -> ' "$R/attachments.txt") == 1 ]] || real_fail "the PDF carries more than the one attachment"
qpdf --show-attachment=two_layers.sat "$OUT/attached.pdf" >"$OUT/two_layers.sat" 2>"$R/show.txt" || { cat "$R/show.txt"; real_fail "qpdf cannot show the attachment"; }
echo "attachment: $(wc -c <"$OUT/two_layers.sat") bytes, first line: $(head -1 "$OUT/two_layers.sat" | cut -c1-60)"
grep -q 'body' "$OUT/two_layers.sat" || real_fail "the attachment holds no SAT body"
real_done "the PDF exported through the real dialogs with an export attached carries two_layers.sat, a SAT file of the block, by qpdf"
