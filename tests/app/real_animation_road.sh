#!/usr/bin/env bash
# The real program under Xvfb: two lines drawn with the Lines cell, Escape, then Animation >
# Along a Path through real menu clicks, the first line picked, the movie's Render to File
# dialog (dumped by itself) taken with its 10 frames and 320 pixels, the movie's name typed into
# the companion's save dialog and the movie settings taken; the program is quit without saving
# and its log ends with the session's close. The headless half then reads the movie back with
# FFmpeg: 11 frames (the line's start, nine steps and its end) 320 pixels wide
# (AnimationRealRoad.REAL_TheRealProgramsMovieHasAFrameForEachStep in test_app), and compares
# its own picture of the dialog with the dump (AnimationRoad.AlongAPathRecordsAMovieThatFfmpegReadsBack).
#   tests/app/real_animation_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
environ="$REAL_ENV/XDG_DATA_HOME/Korvane-Dorrin/Modeling V8/Environ"
mkdir -p "$environ"
printf '[LightWorks]\nDeviceConfig=isa=sse2\n' >"$environ/Render.ini"
real_xvfb 1280x1024x24
real_program
real_ready
real_two_lines
X key Escape
X mousemove 499 31 click 1  # Animation
real_grab "$OUT/menu.png"
X mousemove 530 50 click 1  # Along a Path, the first entry
X mousemove 500 300 click 1  # the first line
real_wait_window '^QT Walk Through Movie$'
real_sync
xwd -id "$REAL_WID" -silent >"$R/dialog.xwd"
python3 "$REAL_ROOT/tools/xwd_to_png.py" "$R/dialog.xwd" "$OUT/movie_dialog_real.png"
# OK takes the proposed frames and size and opens the companion's save dialog for the movie.
XN key Return
real_file_dialog
XD type --delay 20 "$OUT/walk.mov"
XD key Return
real_sync
real_wait_window '^Movie Settings$'
real_grab "$OUT/settings.png"
# The movie settings as they are: the five frames are traced and written in the program's loop.
X key Return
real_wait_gone '^Movie Settings$'
real_wait_file "$OUT/walk.mov"
real_grab "$OUT/after.png"
real_quit n
real_closed_cleanly || real_fail "the program did not close its session"
real_twin test_app 'AnimationRealRoad.REAL_TheRealProgramsMovieHasAFrameForEachStep' ZD_ANIM_REAL_MOVIE="$OUT/walk.mov"
real_twin test_app 'AnimationRoad.AlongAPathRecordsAMovieThatFfmpegReadsBack' ZD_ANIM_REAL_DIALOG="$OUT/movie_dialog_real.png"
real_done "the movie along a line made through the real menus and dialogs has a frame for each step"
