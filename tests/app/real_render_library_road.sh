#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) on an empty document: Window > Render Library through
# the keyboard shows the palette over the shipped libraries (no "No files found" warning comes
# up), which is grabbed; Render > Environment Map Settings by real clicks opens its dialog,
# which is grabbed and cancelled with Escape; the program is quit without saving and its log ends
# with the session's close.
#   tests/app/real_render_library_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_xvfb 1280x1024x24
real_program
real_ready
# Window > Render Library: the twelfth entry (eight palettes, the separator, three more).
X key alt+w
for _ in $(seq 11); do X key Down; done
X key Return
real_wait_window '^Render Library'
eval "$(xdotool getwindowgeometry --shell "$REAL_WID")"
echo "palette at $X $Y size $WIDTH x $HEIGHT"
(( WIDTH >= 440 && HEIGHT >= 111 )) || real_fail "the palette is $WIDTH x $HEIGHT, smaller than its grid"
if xdotool search --onlyvisible --name '^Warning$' >/dev/null 2>&1; then
    real_fail "a library of the shipped data was not found"
fi
real_grab "$OUT/render_library_real.png"
# Render > Environment Map Settings by real clicks (the palette keeps the keyboard).
X mousemove 446 32 click 1
X mousemove 512 340 click 1
real_wait_window '^Environment Map$'
real_grab "$OUT/env_map_settings_real.png"
X key Escape
real_wait_gone '^Environment Map$'
real_quit n
real_closed_cleanly || real_fail "the program did not close its session"
real_done "Window > Render Library shows the palette over the shipped libraries and Render > Environment Map Settings opens and cancels its dialog in the real program"
