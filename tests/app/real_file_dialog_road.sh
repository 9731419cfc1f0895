#!/usr/bin/env bash
# The real program under Xvfb and the file dialogs of its companion (the headless road is
# FileDialogRoad in test_app): with the Tools and Solids palettes shown, File > Open and then
# File > Save As each open their dialog centred on the main window (within 10 pixels by
# xwininfo; the dialog opened at the screen's corner), and while it is up the screen keeps the
# program's pictures, also where the dialog, moved over the palettes and the main window and
# back, uncovered them: a grab of the whole screen (xwd -root) against the grab before the
# dialog, over the part of the screen left of the dialog (the palettes, the message line and
# the view), with no black there.
# (xwd -root puts a screen with windows of two programs together one colormap at a time, each
# read from the lowest window holding it: the palettes, sharing the main window's colormap, were
# read from the main window and came out black. Each window of the program has a colormap of
# its own now, and the grab shows the screen as it is.)
#   tests/app/real_file_dialog_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_xvfb 1280x1024x24
real_program
real_ready
real_solids_palette
X mousemove 1100 900
real_grab "$OUT/screen_before.png"

# The centre of a window by xwininfo: "x y".
centre() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
        /Width:/ {w = $2} /Height:/ {h = $2} END {printf "%d %d\n", x + w / 2, y + h / 2}'
}
# Of the rectangle x0 y0 x1 y1: the pixels whose colour differs by more than 40 in a channel
# between the two pictures, and the pixels black (every channel under 16) in the second: "n b".
differing() {
    python3 - "$1" "$2" "$3" "$4" "$5" "$6" <<'EOF'
import struct, sys, zlib
def read(path):
    data = open(path, 'rb').read(); pos, idat = 8, b''
    while pos < len(data):
        n, = struct.unpack('>I', data[pos:pos + 4]); kind = data[pos + 4:pos + 8]
        chunk = data[pos + 8:pos + 8 + n]; pos += 12 + n
        if kind == b'IHDR': w, h, _, ct = struct.unpack('>IIBB', chunk[:10])
        elif kind == b'IDAT': idat += chunk
    bpp = {2: 3, 6: 4}[ct]; raw = zlib.decompress(idat); stride = w * bpp
    prev, rows, i = bytearray(stride), [], 0
    for y in range(h):
        f = raw[i]; line = bytearray(raw[i + 1:i + 1 + stride]); i += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0; b = prev[x]; c = prev[x - bpp] if x >= bpp else 0
            if f == 1: line[x] = (line[x] + a) & 255
            elif f == 2: line[x] = (line[x] + b) & 255
            elif f == 3: line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c; pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prev = line; rows.append(bytes(line))
    return bpp, rows
(ba, a), (bb, b) = read(sys.argv[1]), read(sys.argv[2])
x0, y0, x1, y1 = map(int, sys.argv[3:7])
n = black = 0
for y in range(y0, y1):
    for x in range(x0, x1):
        pa, pb = a[y][x * ba:x * ba + 3], b[y][x * bb:x * bb + 3]
        n += any(abs(p - q) > 40 for p, q in zip(pa, pb))
        black += all(q < 16 for q in pb)
print(n, black)
EOF
}

main=$(xdotool search --onlyvisible --name '^Zandor v8' | head -1)
read -r mx my < <(centre "$main")
for step in "o Open" "a Save As"; do
    key=${step%% *}
    title=${step#* }
    X key alt+f
    XN key "$key"
    real_file_dialog "^$title\$"
    read -r dx dy < <(centre "$REAL_WID")
    echo "$title dialog centred at $dx,$dy; the main window at $mx,$my"
    ((dx - mx <= 10 && mx - dx <= 10 && dy - my <= 10 && my - dy <= 10)) ||
        real_fail "the $title dialog is not centred on the main window"
    # The dialog over the palettes' corner and back: the palettes it uncovers are drawn again
    # while the program waits for the dialog (the screen there settles on their pictures).
    read -r wx wy < <(xwininfo -id "$REAL_WID" | awk '/Absolute upper-left X/ {x = $4}
        /Absolute upper-left Y/ {y = $4} END {print x, y}')
    XD windowmove "$REAL_WID" 0 0
    XD windowmove "$REAL_WID" 300 500
    XD windowmove "$REAL_WID" "$wx" "$wy"
    real_wait_stable 0 0 "$wx" 700
    real_grab "$OUT/screen_with_$key.png"
    read -r changed black < <(differing "$OUT/screen_before.png" "$OUT/screen_with_$key.png" 0 0 "$wx" 700)
    read -r _ black_before < <(differing "$OUT/screen_before.png" "$OUT/screen_before.png" 0 0 "$wx" 700)
    echo "$title dialog up: $changed pixels left of it changed, $black black (before: $black_before)"
    ((changed <= 200)) || real_fail "the screen lost the program's pictures under the $title dialog"
    ((black <= black_before + 50)) || real_fail "the screen shows black under the $title dialog"
    XD key Escape
    real_sync
done
real_quit n
real_twin test_app 'FileDialogRoad.*'
real_done "File > Open and File > Save As open centred on the main window, and a grab of the screen shows the palettes and the main window as before while they are up"
