#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024): the drop-down lists of Render > Advanced Settings.
# The ambient colour's list opens below its box with every one of its rows, the last of which,
# "Other Colour...", is picked with the pointer and opens the colour dialog; an orange chosen
# there shows in the box. Then the presets' list is opened and Escape closes the list
# alone: the settings dialog stays up, and only the next Escape cancels it. (The headless tests
# of the same faults are ComboListTest in test_platform and
# ToolkitTest.EscapeInAnOpenListClosesTheListAndNotTheDialog in test_toolkit.)
#   tests/app/real_render_settings_lists_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_xvfb 1280x1024x24
real_program
real_ready
# Render > Advanced Settings, the eighteenth entry (separators are passed over).
X key alt+r
for _ in $(seq 17); do X key Down; done
X key Return
real_wait_window '^Render Settings$'
real_sync
dialog=$REAL_WID
read -r wx wy < <(xwininfo -id "$dialog" | awk '/Absolute upper-left X/ {x = $4}
    /Absolute upper-left Y/ {y = $4} END {print x, y}')

# The open drop-down list: the program's window without a title of its own right below (or
# above) the box at x, y: "left top width height", or nothing.
open_list() {
    xwininfo -root -children | awk -v x="$1" -v y="$2" '
        /"zandor": \("zandor"/ {
            split($NF, a, /[+]/); split($(NF - 1), g, /[x+]/)
            left = a[2]; top = a[3]; w = g[1]; h = g[2]
            if (x >= left && x < left + w && (top > y - 30 && top <= y + 30 || top + h > y - 30 && top + h <= y + 30))
                print left, top, w, h
        }' | head -1
}
# The sum of the channels of a rectangle of a picture: a cheap fingerprint of what it shows.
fingerprint() {
    python3 - "$1" "$2" "$3" "$4" "$5" <<'EOF'
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read(); pos, idat = 8, b''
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
x0, y0, x1, y1 = map(int, sys.argv[2:6])
print(sum(sum(rows[y][x * bpp:x * bpp + 3]) for y in range(y0, y1) for x in range(x0, x1)))
EOF
}

# The ambient colour's box: its field is drawn highlighted once it has the keyboard.
ax=$((wx + 206)) ay=$((wy + 288))
X mousemove "$ax" "$ay" click 1
read -r lx ly lw lh < <(open_list "$ax" "$((ay + 12))") || true
[[ -n "${lh:-}" ]] || real_fail "the ambient colour's list did not open"
echo "the ambient colour's list: ${lw}x$lh at $lx,$ly"
real_grab "$OUT/ambient_list.png"
# Ten rows (the nine named colours and "Other Colour...") of the dialog's font; the list of
# old showed eight.
((lh >= 10 * 11)) || real_fail "the list shows fewer than its ten rows (${lh} pixels)"
X key Escape
real_grab "$OUT/ambient_before.png"
before=$(fingerprint "$OUT/ambient_before.png" "$((ax - 40))" "$((ay - 6))" "$((ax + 60))" "$((ay + 6))")
X mousemove "$ax" "$ay" click 1
XN mousemove "$((lx + 20))" "$((ly + lh - 6))" click 1
real_wait_window '^Select Color$'
colours=$REAL_WID
read -r cx cy < <(xwininfo -id "$colours" | awk '/Absolute upper-left X/ {x = $4}
    /Absolute upper-left Y/ {y = $4} END {print x, y}')
# The orange of the basic colours (fourth row, sixth column), then OK by Return.
sleep 0.5
xdotool mousemove "$((cx + 109))" "$((cy + 114))" click 1
sleep 0.3
real_key_in "$colours" Return
real_wait_gone '^Select Color$'
real_sync
real_grab "$OUT/ambient_after.png"
after=$(fingerprint "$OUT/ambient_after.png" "$((ax - 40))" "$((ay - 6))" "$((ax + 60))" "$((ay + 6))")
echo "the ambient colour's box: $before before, $after after the colour dialog"
[[ "$before" != "$after" ]] || real_fail "the colour chosen does not show in the ambient colour's box"

# Escape in the presets' open list closes the list, not the dialog.
tx=$((wx + 133)) ty=$((wy + 43))
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
X mousemove "$tx" "$ty" click 1
[[ -n "$(open_list "$tx" "$((ty + 12))")" ]] || real_fail "the presets' list did not open"
X key Down
X key Escape
[[ -z "$(open_list "$tx" "$((ty + 12))")" ]] || real_fail "Escape left the list open"
real_grab "$OUT/after_escape.png"
xdotool search --onlyvisible --name '^Render Settings$' >/dev/null ||
    real_fail "Escape in the open list closed the Render Settings dialog"
X key Escape
real_wait_gone '^Render Settings$'
real_quit n
real_closed_cleanly || real_fail "the program did not close cleanly"
real_done "a long drop-down list shows every row, its last row is picked with the pointer, and Escape in an open list leaves the dialog up"
