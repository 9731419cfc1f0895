# The steps of tests/app/real_model_to_sheet_pdf_road.sh and real_model_to_sheet_pdf_mm_road.sh,
# sourced by them after tests/common/real_run.sh: the first steps' block typed into the Block
# cell's bar, Edit > Select All, Layer > Model to Sheet through menu clicks, the wizard's OK (its
# first title block, A3, scale 1), File > Save As, File > Export of a PDF ("*.PDF", the options as
# they come); qpdf finds the PDF sound and pdfinfo's page is the A3 sheet, 420 x 297 mm; the headless road opens the saved sheet, removes the
# model's layer and exports the same page (ModelToSheetRoad.
# REAL_TheRealSheetsPageWithoutTheModelsLayer); poppler's pictures of the two pages are alike, so
# the real page holds no line of the model's layer, and the block's front view on the real page
# measures 101.6 x 50.8 mm (within the lines' width).
#   model_to_sheet_page UNIT "SIZES" NAME: the document unit code, the block's three sizes as
#   typed in that unit, a name for the files.

model_to_sheet_page() {
    local unit=$1 name=$3
    real_xvfb 1280x1024x24
    printf '[Units]\nUnitType=%s\n' "$unit" >>"$REAL_ENV/XDG_DATA_HOME/Korvane-Dorrin/Modeling V8/Environ/zdPrefs.ini"
    real_program
    real_ready
    X mousemove 800 500
    real_solids_palette
    X mousemove 52 81
    X mousemove 55 84 click 1
    local size
    for size in $2; do
        X type "$size"
        X key Tab
    done
    for k in 0 Tab 0 Tab 0 Return; do X key $k; done
    X key Escape
    X mousemove 800 500
    X key ctrl+a
    X mousemove 80 31 click 1   # Layer
    X mousemove 120 222 click 1 # Model to Sheet...
    real_wait_window 'Model To Sheet'
    X key Return
    real_wait_gone 'Model To Sheet'
    X mousemove 1236 62
    real_grab "$OUT/sheet_$name.png"
    X key alt+f
    XN key a
    real_file_dialog
    XD type --delay 20 "$OUT/sheet_$name.zd"
    XD key Return
    real_sync
    real_wait_file "$OUT/sheet_$name.zd"
    X key alt+f
    X key e
    real_wait_window '^Export$'
    X key Tab
    X key Down   # "*.DRM, *.DR6" stands third in the list by format
    for _ in 1 2 3 4 5 6 7 8 9 10; do X key Down; done
    XN key Return
    real_file_dialog
    XD type --delay 20 "$OUT/sheet_$name.pdf"
    XD key Return
    real_sync
    real_wait_file "$OUT/sheet_$name.pdf"
    real_quit n
    qpdf --check "$OUT/sheet_$name.pdf" >/dev/null || real_fail "qpdf finds the $name sheet's PDF unsound"
    # The page is the A3 sheet exactly, 420 x 297 mm (it was the border's extent, 400.2 x 277.2).
    local size
    size=$(pdfinfo "$OUT/sheet_$name.pdf" | awk '/^Page size:/ { print $3, $5 }')
    awk -v s="$size" -v n="$name" 'BEGIN { split(s, p, " "); w = p[1] * 25.4 / 72; h = p[2] * 25.4 / 72;
        printf "the %s sheet'"'"'s page: %.2f x %.2f mm\n", n, w, h;
        exit !(w > 419.99 && w < 420.01 && h > 296.99 && h < 297.01) }' ||
        real_fail "the $name sheet's PDF page is not 420 x 297 mm ($size points)"
    real_twin test_app 'ModelToSheetRoad.REAL_TheRealSheetsPageWithoutTheModelsLayer' \
        ZD_M2S_REAL_DOC="$OUT/sheet_$name.zd" ZD_M2S_REAL_PDF_OUT="$OUT/sheet_${name}_nomodel.pdf" >/dev/null
    [[ -s "$OUT/sheet_${name}_nomodel.pdf" ]] || real_fail "no page without the model's layer"
    pdftoppm -r 100 -png -singlefile "$OUT/sheet_$name.pdf" "$OUT/page_$name"
    pdftoppm -r 100 -png -singlefile "$OUT/sheet_${name}_nomodel.pdf" "$OUT/page_${name}_nomodel"
    PYTHONPATH=tools python3 - "$OUT/page_$name.png" "$OUT/page_${name}_nomodel.png" "$name" <<'PY' ||
import sys
from png_rows import read_rows
page, bpp = read_rows(sys.argv[1])
bare, bpp2 = read_rows(sys.argv[2])
if len(page) != len(bare) or len(page[0]) // bpp != len(bare[0]) // bpp2:
    sys.exit('the pages differ in size: %dx%d and %dx%d' % (len(page[0]) // bpp, len(page),
                                                            len(bare[0]) // bpp2, len(bare)))
w, h = len(page[0]) // bpp, len(page)
ink = lambda rows, b, x, y: sum(rows[y][x * b:x * b + 3]) < 3 * 160
off = sum(1 for y in range(h) for x in range(w) if ink(page, bpp, x, y) != ink(bare, bpp2, x, y))
print('%s: page %d x %d pixels at 100 dpi, %d pixels differ from the page without the model' % (sys.argv[3], w, h, off))
if off > w * h // 20000:
    sys.exit('the page holds lines of the model\'s layer')
# The views: groups of ink touching within 3 pixels; the front view is 101.6 x 50.8 mm.
seen = bytearray(w * h)
boxes = []
for y0 in range(h):
    for x0 in range(w):
        if seen[y0 * w + x0] or not ink(page, bpp, x0, y0):
            continue
        stack, box = [(x0, y0)], [x0, y0, x0, y0]
        seen[y0 * w + x0] = 1
        while stack:
            x, y = stack.pop()
            box = [min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y)]
            for dy in range(-3, 4):
                for dx in range(-3, 4):
                    u, v = x + dx, y + dy
                    if 0 <= u < w and 0 <= v < h and not seen[v * w + u] and ink(page, bpp, u, v):
                        seen[v * w + u] = 1
                        stack.append((u, v))
        boxes.append(((box[2] - box[0] + 1) * 25.4 / 100, (box[3] - box[1] + 1) * 25.4 / 100))
front = [b for b in boxes if abs(b[0] - 101.6) <= 1.0 and abs(b[1] - 50.8) <= 1.0]
print('%s: views of %s mm' % (sys.argv[3], ', '.join('%.1f x %.1f' % b for b in boxes if b[0] > 20)))
if not front:
    sys.exit('no front view of 101.6 x 50.8 mm on the page')
PY
        real_fail "the $name sheet's page"
}

