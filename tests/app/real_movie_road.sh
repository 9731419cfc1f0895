#!/usr/bin/env bash
# The real program under Xvfb: Animation > Record Movie through real menu clicks, the capture
# options taken as preset (the main window), the movie's name typed into the save dialog, the
# movie settings taken (one frame a second); once the working file holds ten frames, Animation >
# Stop; then Animation > Play Movie with the movie chosen in the open dialog. The desktop's
# opener is a stand-in that notes what it was asked to open. The working file must be gone, the
# movie opened, and the headless road reads the movie back: ten frames of the main window's size
# (MovieRoad.REAL_TheRealProgramsMovieHoldsTenFramesOfItsWindow), and its first frame shows the
# palettes as the headless road's does (MovieRoad.RecordStop... in test_app).
#   tests/app/real_movie_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
# The desktop's opener, as Qt calls it for a document.
mkdir -p "$R/bin"
printf '#!/bin/sh\necho "$@" >>"%s"\n' "$OUT/opened.txt" >"$R/bin/xdg-open"
chmod +x "$R/bin/xdg-open"
export PATH="$R/bin:$PATH"
real_xvfb 1280x1024x24
real_program
real_ready
SIZE=$(xdotool search --onlyvisible --name '^Zandor v8' getwindowgeometry 2>/dev/null |
       sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p' | head -1)
read -r W H <<<"$SIZE"
[[ -n "$W" && -n "$H" ]] || real_fail "no size of the main window"
ANIMATION="499 31"
X mousemove $ANIMATION click 1
X mousemove 530 169 click 1  # Record Movie...
real_wait_window '^Record Movie'
real_grab "$OUT/options.png"
XN key Return                # the capture options: the main window, as preset
real_file_dialog
XD type --delay 20 "$OUT/real.MOV"
XD key Return
real_wait_window '^Movie Settings$'
real_sync
real_grab "$OUT/settings.png"
X key Return                 # the movie settings: one frame a second
real_wait_gone '^Movie Settings$'
# The recorder adds a frame of raw RGB a second to the working file: ten are in once it holds
# more than nine and a half frames' bytes; the eleventh follows a second later.
wait_frames() {
    local file=$1 frames=$2 frame=$3 seconds=$4 i=0 size=0
    while ((i < seconds * 10)); do
        size=$(stat -c %s "$file" 2>/dev/null || echo 0)
        ((size * 2 > frame * (2 * frames - 1))) && return 0
        sleep 0.1
        i=$((i + 1))
    done
    real_fail "$(basename "$file") did not grow to $frames frames within $seconds s ($size bytes)"
}
wait_frames "$OUT/real.xyz" 10 $((W * H * 3)) 30
X mousemove $ANIMATION click 1
X mousemove 530 188 click 1  # Stop Recording
real_wait_file "$OUT/real.mov"
[[ -e "$OUT/real.xyz" ]] && real_fail "the working file is left"
X mousemove $ANIMATION click 1
XN mousemove 530 206 click 1 # Play Movie...
real_file_dialog
XD type --delay 20 "$OUT/real.mov"
XD key Return
real_sync
real_wait_file "$OUT/opened.txt"
grep -q "real.mov" "$OUT/opened.txt" || real_fail "the movie was not opened: $(cat "$OUT/opened.txt")"
real_quit n
real_closed_cleanly
echo "opened: $(cat "$OUT/opened.txt"); window: $SIZE"
real_twin test_app 'MovieRoad.REAL_TheRealProgramsMovieHoldsTenFramesOfItsWindow' \
    ZD_MOVIE_REAL_MOVIE="$OUT/real.mov" ZD_MOVIE_REAL_SIZE="$SIZE"
# The headless road's first frame against the real one over the palettes.
real_twin test_app 'MovieRoad.RecordStop*' ZD_MOVIE_REAL_FRAME="$OUT/movie_real_frame.png"
real_done "a movie recorded by the real program holds ten frames of its window, shows the palettes as headless, and Play opens it"
