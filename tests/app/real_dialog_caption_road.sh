#!/usr/bin/env bash
# The real program under Xvfb: the Isolate Layer dialog (Layer > Isolate Layer by its key,
# Alt+7) dragged by its caption follows the pointer's movement; a press on its close box slid
# off the box before the release leaves it up; a press and release on the close box closes it
# (Cancel), and the program goes on taking input; the main window's close box ends the
# program.
#   tests/app/real_dialog_caption_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_xvfb 1280x1024x24
real_program
real_ready

# The dialog's outer rectangle (X, Y, WIDTH, HEIGHT) from the window system.
dialog_geometry() {
    eval "$(xdotool getwindowgeometry --shell "$REAL_WID")"
}

X key alt+7
real_wait_window '^Isolate Layer$'
dialog_geometry
X0=$X Y0=$Y W0=$WIDTH H0=$HEIGHT
echo "dialog at $X0,$Y0 size ${W0}x$H0"

# A drag by the caption (a point 60 pixels in, in the middle of the caption band), 120 right
# and 80 down, in steps.
CX=$((X0 + 60)) CY=$((Y0 + 12))
X mousemove "$CX" "$CY"
X mousedown 1
for step in 1 2 3 4; do
    X mousemove $((CX + 30 * step)) $((CY + 20 * step))
done
X mouseup 1
dialog_geometry
[[ $X -eq $((X0 + 120)) && $Y -eq $((Y0 + 80)) ]] ||
    real_fail "the dragged dialog is at $X,$Y, not $((X0 + 120)),$((Y0 + 80))"
[[ $WIDTH -eq $W0 && $HEIGHT -eq $H0 ]] || real_fail "the dragged dialog changed its size"

# The close box: the caption's last square, inside the 3-pixel frame.
BX=$((X + WIDTH - 3 - 10)) BY=$((Y + 12))
# Pressed, slid off the box and released beside it: the dialog stays.
X mousemove "$BX" "$BY"
X mousedown 1
X mousemove $((BX - 60)) "$BY"
X mouseup 1
sleep 0.5
xdotool search --onlyvisible --name '^Isolate Layer$' >/dev/null ||
    real_fail "a release off the close box closed the dialog"
# Pressed and released on the box: the dialog goes.
X mousemove "$BX" "$BY"
X mousedown 1
X mouseup 1
real_wait_gone '^Isolate Layer$' 10

# The program still takes its keys: the dialog opens again and Escape ends it.
X key alt+7
real_wait_window '^Isolate Layer$'
X key Escape
real_wait_gone '^Isolate Layer$' 10
# The main window's close box ends the program as File > Exit does.
real_wait_window '^Zandor v8'
dialog_geometry
X mousemove $((X + WIDTH - 4 - 10)) $((Y + 4 + 9))
xdotool click 1
real_await_end n
real_closed_cleanly
real_done "the Isolate Layer dialog follows a caption drag by 120,80 and closes by its close box, not by a release beside it; the main window's close box ends the program"
