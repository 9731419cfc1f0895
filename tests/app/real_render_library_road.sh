#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) on an empty document, its settings asking for the
# materials in the Render Library: Window > Render Library through the keyboard shows the
# palette over the shipped libraries (no "No files found" warning comes up); its lower-right
# corner is dragged with the real pointer 70 pixels left and 350 down (press on the frame, four
# moves, release), which re-flows the grid into five columns by six rows, and the palette's
# window is dumped by itself; Render > Environment Map Settings by real clicks opens its
# dialog, which is dumped and cancelled with Escape; the program is quit without saving and
# its log ends with the session's close. The headless run of the same road
# (RenderLibraryResizeRoad in test_app), which first tells where the corner lies, then compares
# its pictures of the resized palette and of the dialog with the dumps.
#   tests/app/real_render_library_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_twin test_app 'RenderLibraryResizeRoad.*' >"$R/headless.txt"
read -r CX CY <<<"$(sed -n 's/^road: palette corner at \([0-9-]*\) \([0-9-]*\).*/\1 \2/p' "$R/headless.txt" | head -1)"
[[ -n "$CX" && -n "$CY" ]] || real_fail "the headless run told no corner"
environ="$REAL_ENV/XDG_DATA_HOME/Korvane-Dorrin/Modeling V8/Environ"
mkdir -p "$environ"
printf '[LightWorks]\nDeviceConfig=isa=sse2\n' >"$environ/Render.ini"
printf '[Render Library]\nCurType=Materials\n' >>"$environ/zdDialogs.ini"
# The window's own picture, as the headless run takes it.
dump() {
    real_sync
    xwd -id "$REAL_WID" -silent >"$R/window.xwd"
    python3 "$REAL_ROOT/tools/xwd_to_png.py" "$R/window.xwd" "$1"
}
real_xvfb 1280x1024x24
real_program
real_ready
# Window > Render Library: the twelfth entry (eight palettes, the separator, three more).
X key alt+w
for _ in $(seq 11); do X key Down; done
X key Return
real_wait_window '^Render Library'
PALETTE=$REAL_WID
eval "$(xdotool getwindowgeometry --shell "$PALETTE")"
echo "palette at $X $Y size $WIDTH x $HEIGHT"
(( WIDTH >= 440 && HEIGHT >= 111 )) || real_fail "the palette is $WIDTH x $HEIGHT, smaller than its grid"
(( X + WIDTH - 2 == CX && Y + HEIGHT - 2 == CY )) ||
    real_fail "the palette's corner is at $((X + WIDTH - 2)) $((Y + HEIGHT - 2)), the headless run's at $CX $CY"
if xdotool search --onlyvisible --name '^Warning$' >/dev/null 2>&1; then
    real_fail "a library of the shipped data was not found"
fi
real_grab "$OUT/render_library_real.png"
# The lower-right corner dragged with the real pointer.
LEFT=$X TOP=$Y
X mousemove "$CX" "$CY"
X mousedown 1
for k in 1 2 3 4; do X mousemove $((CX - 70 * k / 4)) $((CY + 350 * k / 4)); done
X mouseup 1
X mousemove 1270 1010
eval "$(xdotool getwindowgeometry --shell "$PALETTE")"
echo "palette resized to $WIDTH x $HEIGHT at $X $Y"
(( X == LEFT && Y == TOP )) || real_fail "the palette's top-left corner moved to $X $Y"
(( WIDTH < 440 && HEIGHT > 400 )) || real_fail "the palette kept the size $WIDTH x $HEIGHT"
real_wait_stable "$X" "$Y" "$WIDTH" "$HEIGHT"
REAL_WID=$PALETTE dump "$OUT/render_library_resized_real.png"
# Render > Environment Map Settings by real clicks (the palette keeps the keyboard).
X mousemove 446 32 click 1
X mousemove 512 340 click 1
real_wait_window '^Environment Map$'
dump "$OUT/env_map_settings_real.png"
X key Escape
real_wait_gone '^Environment Map$'
real_quit n
real_closed_cleanly || real_fail "the program did not close its session"
real_twin test_app 'RenderLibraryResizeRoad.*' \
    ZD_LIBRARY_REAL_PALETTE="$OUT/render_library_resized_real.png" \
    ZD_LIBRARY_REAL_ENVMAP="$OUT/env_map_settings_real.png"
real_done "Window > Render Library shows the palette over the shipped libraries, its corner dragged with the real pointer re-flows the grid as the headless drag does, and Render > Environment Map Settings opens the same dialog and cancels it in the real program"
