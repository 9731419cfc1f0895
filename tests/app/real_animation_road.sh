#!/usr/bin/env bash
# The real program under Xvfb: two lines drawn with the Lines cell, Escape, then Animation >
# Along a Path through real menu clicks, the first line picked, 4 typed as the number of frames,
# the movie's name typed into the companion's save dialog and the movie settings taken; the
# program is quit without saving and its log ends with the session's close. The headless half
# then reads the movie back with FFmpeg: 5 frames (the line's start, three steps and its end)
# of the model window's size (AnimationRealRoad.REAL_TheRealProgramsMovieHasAFrameForEachStep in
# test_app).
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
real_wait_window '^Input$'
real_grab "$OUT/frames.png"
# The number of frames; its OK opens the companion's save dialog for the movie.
X key ctrl+a
X type 4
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
real_done "the movie along a line made through the real menus and dialogs has a frame for each step"
