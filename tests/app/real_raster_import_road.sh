#!/usr/bin/env bash
# The real program under Xvfb, picture import: the user's settings hold both placement options
# off; File > Import through the keyboard (Tab to the list by format, Down eight times: the
# picture import, Return), the path of a 64 x 32 PNG (red left half, blue right half) typed into
# the real file dialog; the window probe grabs the window with the picture up and right of the
# origin; Edit > Undo and a screen grab of the empty window. Then the headless road
# (RasterImportRoad in test_app) takes the same steps and compares its picture with the grab over
# the drawing area.
#   tests/app/real_raster_import_road.sh [build folder] [folder for the grabs]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
OUT="${2:-$R}"
mkdir -p "$OUT"
FILE="$R/halves.png"
python3 - "$FILE" <<'PY'
import struct, sys, zlib
w, h = 64, 32
rows = b"".join(b"\0" + b"".join(b"\xff\0\0" if x < 32 else b"\0\0\xff" for x in range(w))
                for _ in range(h))
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) \
    + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")
open(sys.argv[1], "wb").write(png)
PY
real_xvfb 1920x1080x24
# The options as a user who took both off last time has them remembered (section: the filter's
# description in the running language).
environ="$REAL_ENV/XDG_DATA_HOME/Korvane-Dorrin/Modeling V8/Environ"
mkdir -p "$environ"
printf '[*.JPG, *.BMP...]\nWorkPlaneStartPoint=FALSE\nImageCenter=FALSE\n' >>"$environ/zdDialogs.ini"
real_probe "$OUT/grab.png" 40
sleep 12  # the program is up and waiting in its main loop
grab() { kill -USR1 "$PROBE"; sleep 1.5; }
REAL_STEP=0.4
X key alt+f; X key i; sleep 2
X key Tab; for _ in $(seq 8); do X key Down; done
sleep 1
real_grab "$OUT/import_dialog_screen.png"
X key Return; sleep 2
xdotool type --delay 30 "$FILE"; sleep 0.5; X key Return; sleep 4
X mousemove 1500 900
sleep 1
grab                                              # 1: the picture on the work plane
X key ctrl+z; sleep 2
real_grab "$OUT/undone_screen.png"
wait "$PROBE" || echo "probe rc $?"
ls "$OUT"/grab-*.png
QT_QPA_PLATFORM=offscreen ZD_RASTER_REAL_GRAB="$OUT/grab-1.png" ZD_ROAD_PICTURES="$OUT" \
    XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='RasterImportRoad.*'
