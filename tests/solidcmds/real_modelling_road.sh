#!/bin/bash
# The real program under Xvfb: the modelling road through real pointer and key events
# (xdotool): Window > Solids through the keyboard, the iso view zoomed in five times and shaded;
# a block by its corners from the Solids palette's primitives cell; a cylinder by its axis
# through it (the cell held, Cylinder chosen on its pop-out) and an Escape while it waits; the
# Select tool's click on the block and Shift-click on the cylinder, then the features cell held
# and Subtract chosen (grab 1); a circle by its centre, the profiles cell held and Extrude
# chosen, the direction clicked in the front view; File > Save As, Close and Open through the
# menu bar's keys and the file dialog (grab 2); then the probe closes the program, which must
# exit 0 with "Session Closed." last in its log. Compare the grabs with the headless run of the
# same road:
#   ZD_REAL_SUBTRACT=grab1 ZD_REAL_REOPENED=grab2 \
#       build/test_solidcmds --gtest_filter=ModellingRealRoad.*
# The screen points are those of the headless run (tests/solidcmds/modelling_real_road_test.cpp).
# Arguments: the folder for the grabs (default: a new one). BUILD (default build/) is the build
# folder; DISPLAY_NUMBER (default 200 + a random offset) the Xvfb display.
set -u
BUILD=${BUILD:-build}
OUT=${1:-$(mktemp -d)}
mkdir -p "$OUT"
export DISPLAY=:${DISPLAY_NUMBER:-$((200 + RANDOM % 500))}
Xvfb "$DISPLAY" -screen 0 1920x1080x24 >/dev/null 2>&1 &
XPID=$!
sleep 1
R=$(mktemp -d)
mkdir -p "$R/home" "$R/xdg"
chmod 700 "$R/xdg"
export XDG_RUNTIME_DIR="$R/xdg" HOME="$R/home"
env -u QT_QPA_PLATFORM "$BUILD"/zd_window_probe "Zandor v8" "$OUT/closing.png" 110 \
    "$BUILD"/tree/bin/zandor > "$OUT/probe.txt" 2>&1 &
PROBE=$!
sleep 10  # the program is up and waiting in its main loop
X() { xdotool "$@"; sleep 0.4; }
# A click at a point, the pointer brought there first; far enough in time from the next one.
C() { X mousemove $(($1 - 3)) $(($2 - 3)); X mousemove "$1" "$2"; X click 1; sleep 0.4; }
# A cell held until its pop-out opens, released over the pop-out's item.
HOLD() { X mousemove "$1" "$2"; X mousedown 1; sleep 0.5; X mousemove $(($3 - 1)) "$4"; X mousemove "$3" "$4"; X mouseup 1; sleep 0.4; }
GRAB() { X mousemove 1500 900; sleep 1; "$BUILD"/zd_window_probe "Zandor v8" "$1" 0 --grab; }
# Window > Solids; the iso view, five zooms, shaded.
X key alt+w; X key Down; X key Down; X key Down; X key Return; sleep 1
X mousemove 900 500; X key f
for _ in 1 2 3 4 5; do X key bracketright; done
C 315 403
# The block by its corners: the primitives cell opens on the Block command.
C 55 84
C 758 549; C 1145 549; C 1145 465
# The cylinder by its axis; Escape while it waits.
HOLD 55 84 175 84
C 710 409; C 1194 689
X key Escape
# The Select tool: the block, the cylinder with Shift; Subtract.
C 15 84
C 962 403
X keydown shift; C 1170 636; X keyup shift
HOLD 55 132 115 132
GRAB "$OUT/subtract.png"
# The circle, extruded along two points clicked in the front view.
C 15 156
C 685 647; C 733 675
HOLD 55 108 115 108
X mousemove 900 500; X key s
C 900 600; C 900 500
X key f
X key Escape
# File > Save As, Close, Open.
X key alt+f; X key a; sleep 2
xdotool type --delay 30 "$OUT/real_road.zd"; sleep 0.5; X key Return; sleep 2
X key alt+f; X key c; sleep 2
X key alt+f; X key o; sleep 2
xdotool type --delay 30 "$OUT/real_road.zd"; sleep 0.5; X key Return; sleep 3
X mousemove 900 500; X key f
C 315 403
GRAB "$OUT/reopened.png"
wait $PROBE
echo "probe rc $?"
LOG=$(find "$R/home" -name AppLog.log | head -1)
echo "log's last line: $(tail -n 1 "$LOG" | tr -d '\r')"
kill $XPID
echo "grabs in $OUT"
