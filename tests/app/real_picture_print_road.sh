#!/usr/bin/env bash
# The real program under Xvfb and the print of a picture placed on a sheet: a document holding a
# red picture 2 x 1 inches scaled with the model on a sheet at 1:2 (written by the headless
# half); File > Print (Ctrl+P) brings up the system's print dialog, whose Print button (Return)
# prints to its PDF file (print.pdf in the home folder, there being no other printer). qpdf
# checks the file and poppler's picture of its page at 100 dots per inch shows the red box
# 100 x 50 pixels: 1 x 0.5 inches (PictureRoad.REAL_TheRealPrintShowsThePictureAtThePrintScale
# in test_app); then the headless road prints it at 1:1 and 1:2 on the program's PDF printer.
#   tests/app/real_picture_print_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_peer qpdf
real_peer pdftoppm
real_twin test_app 'PictureRoad.REAL_WritesThePrintDocument' \
    ZD_PICTURE_PRINT_DOC_OUT="$OUT/picture.zd" >/dev/null
[[ -s "$OUT/picture.zd" ]] || real_fail "the headless run wrote no document"
real_xvfb 1280x1024x24
real_program "$OUT/picture.zd"
real_ready
PDF="$REAL_ENV/HOME/print.pdf"
[[ ! -e "$PDF" ]] || real_fail "a print.pdf is there before the print"
XN key ctrl+p
real_wait_window '^Print$' 30
real_grab "$OUT/print_dialog_real.png"
xdotool windowfocus --sync "$REAL_WID" 2>/dev/null || true
XN key Return
real_wait_gone '^Print$' 30
real_sync
real_wait_file "$PDF" 30
cp "$PDF" "$OUT/print_real.pdf"
real_quit n
real_closed_cleanly
real_twin test_app 'PictureRoad.REAL_TheRealPrintShowsThePictureAtThePrintScale' \
    ZD_PICTURE_PRINT_PDF="$OUT/print_real.pdf"
real_twin test_app 'PictureRoad.APictureScaledWithTheModelPrintsAtThePrintScale'
real_done "File > Print through the print dialog printed the picture 2 x 1 inches on the 1:2 sheet 1 x 0.5 inches"
