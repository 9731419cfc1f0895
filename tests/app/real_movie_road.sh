#!/bin/bash
# The real program under Xvfb: Animation > Record Movie through real menu clicks, the capture
# options taken as preset (the main window), the movie's name typed into the save dialog, the
# movie settings taken (one frame a second), Animation > Stop after ten and a half seconds,
# then Animation > Play Movie with the movie chosen in the open dialog. The desktop's opener is
# a stand-in that notes what it was asked to open. The headless road then reads the movie back:
# ten frames of the main window's size, and its first frame shows the palettes as the headless
# road's does:
#   ZD_MOVIE_REAL_MOVIE=movie ZD_MOVIE_REAL_SIZE="width height" build/test_app \
#       --gtest_filter=MovieRoad.TheRealProgramsMovie*
#   ZD_MOVIE_REAL_FRAME=movie_real_frame.png build/test_app --gtest_filter=MovieRoad.RecordStop*
# Arguments: the folder for the movie and the grabs (default: a new one).
# BUILD (default build/) is the build folder; DISPLAY_NUMBER (default a free one) the Xvfb display.
set -u
BUILD=${BUILD:-build}
OUT=${1:-$(mktemp -d)}
mkdir -p "$OUT"
rm -f "$OUT/real.mov" "$OUT/real.xyz" "$OUT/opened.txt"
source "$(dirname "$0")/../common/real_run.sh"
# The desktop's opener, as Qt calls it for a document.
mkdir -p "$R/bin"
printf '#!/bin/sh\necho "$@" >>"%s"\n' "$OUT/opened.txt" >"$R/bin/xdg-open"
chmod +x "$R/bin/xdg-open"
export PATH="$R/bin:$PATH"
real_xvfb 1280x1024x24
real_program
sleep 10  # the program is up and waiting in its main loop
ANIMATION="499 31"
MENU_ITEM() {  # Animation, then the item at the height given
    X mousemove $ANIMATION click 1
    sleep 0.5
    X mousemove 530 "$1" click 1
}
MENU_ITEM 169  # Record Movie...
sleep 1.5
real_grab "$OUT/options.png"
X key Return   # the capture options: the main window, as preset
real_file_dialog; xdotool type --delay 30 "$OUT/real.MOV"; sleep 0.5; X key Return
sleep 1.5
real_grab "$OUT/settings.png"
REAL_STEP=0 X key Return  # the movie settings: one frame a second
sleep 9.9
REAL_STEP=0 xdotool mousemove $ANIMATION click 1
sleep 0.3
REAL_STEP=0 xdotool mousemove 530 188 click 1  # Stop Recording
sleep 2
echo "working file left: $(ls "$OUT"/real.xyz 2>/dev/null)"
MENU_ITEM 206  # Play Movie...
real_file_dialog; xdotool type --delay 30 "$OUT/real.mov"; sleep 0.5; X key Return
sleep 3
SIZE=$(xdotool search --onlyvisible --name "Zandor v8" getwindowgeometry 2>/dev/null |
       sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p' | head -1)
X key ctrl+q
sleep 4
STATUS=0
[[ -s "$OUT/real.mov" ]] || { echo "no movie was written"; STATUS=1; }
[[ -e "$OUT/real.xyz" ]] && { echo "the working file is left"; STATUS=1; }
grep -q "real.mov" "$OUT/opened.txt" 2>/dev/null || { echo "the movie was not opened"; STATUS=1; }
real_closed_cleanly || STATUS=1
echo "opened: $(cat "$OUT/opened.txt" 2>/dev/null); window: $SIZE"
if [[ $STATUS == 0 ]]; then
    ZD_MOVIE_REAL_MOVIE="$OUT/real.mov" ZD_MOVIE_REAL_SIZE="$SIZE" ZD_ROAD_PICTURES="$OUT" \
        QT_QPA_PLATFORM=offscreen "$BUILD"/test_app \
        --gtest_filter='MovieRoad.TheRealProgramsMovie*' | grep -v '^road:' | tail -3
    [[ ${PIPESTATUS[0]} == 0 ]] || STATUS=1
    # The headless road's first frame against the real one over the palettes.
    ZD_MOVIE_REAL_FRAME="$OUT/movie_real_frame.png" QT_QPA_PLATFORM=offscreen \
        XDG_RUNTIME_DIR="$(mktemp -d)" "$BUILD"/test_app \
        --gtest_filter='MovieRoad.RecordStop*' | grep -v '^road:' | tail -3
    [[ ${PIPESTATUS[0]} == 0 ]] || STATUS=1
fi
echo "movie and grabs in $OUT"
exit "$STATUS"
