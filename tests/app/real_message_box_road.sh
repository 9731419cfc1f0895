#!/usr/bin/env bash
# The real program under Xvfb and its own message box: a document opened with File > Open by
# keyboard (the path typed into the companion's file dialog, found by its title), its file then
# removed, and the File menu's first recent entry chosen by keys (Alt+F, 1): the program's box
# "File Not Found" must be there, is grabbed (its window alone), and Enter (the default
# affirmative) removes the entry from the stored list. Then the headless road (MessageBoxRoad
# in test_app) takes the same steps and compares its picture of the box with the grab.
#   tests/app/real_message_box_road.sh [build folder] [folder for the grabs]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
OUT="${2:-$R}"
mkdir -p "$OUT"
FILE="$R/linear_dimensions.zd"
cp tests/fixtures/document/linear_dimensions.zd "$FILE"
real_xvfb 1280x1024x24
real_program
sleep 10
REAL_STEP=0.4
X key alt+f; X key o; sleep 3
dialog=$(xdotool search --onlyvisible --name '^Open$' | head -1)
[[ -n "$dialog" ]] || { echo "no file dialog of the companion" >&2; exit 1; }
xdotool windowfocus --sync "$dialog"; sleep 0.5
xdotool type --delay 30 "$FILE"; sleep 0.5; X key Return; sleep 4
rm "$FILE"
X key alt+f; sleep 1; X key 1; sleep 2
box=$(xdotool search --onlyvisible --name '^File Not Found$' | head -1)
[[ -n "$box" ]] || { echo "no message box of the program" >&2; exit 1; }
xwd -id "$box" -silent >"$R/box.xwd"
python3 "$REAL_ROOT/tools/xwd_to_png.py" "$R/box.xwd" "$OUT/message_box_real.png"
real_grab "$OUT/message_box_screen.png"
X key Return; sleep 1
if xdotool search --onlyvisible --name '^File Not Found$' >/dev/null; then
    echo "the box is still open" >&2; exit 1
fi
X key ctrl+q; sleep 4
prefs=$(find "$REAL_ENV" -name zdPrefs.ini | head -1)
if grep -q 'linear_dimensions.zd' "$prefs"; then
    echo "the entry is still in the recent files" >&2; exit 1
fi
echo "the box's Yes removed the entry"
real_closed_cleanly
QT_QPA_PLATFORM=offscreen ZD_MSGBOX_REAL_PICTURE="$OUT/message_box_real.png" ZD_ROAD_PICTURES="$OUT" \
    XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='MessageBoxRoad.*'
