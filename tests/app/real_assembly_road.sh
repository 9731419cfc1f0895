#!/bin/bash
# The real program under Xvfb: the Mate road of the Assembly palette through real pointer and
# key events (xdotool), step for step as its headless twin drives it
# (tests/app/assembly_real_road_test.cpp, which names the model points behind the screen points
# below): Window > Solids through the keyboard, the iso view zoomed in five times and shaded,
# two blocks by their corners from the primitives cell, Window > Assembly through the keyboard,
# the Mate cell, a click on the top face of each block (grab 1), 5 typed in the entry bar,
# Escape, the Select tool, Ctrl+Z twice (grab 2). Then the probe closes the program (which
# asks about the unsaved document, so it is ended).
# Compare the grabs with the headless run of the same road:
#   ZD_ASSEMBLY_REAL_MATED=grab1 ZD_ASSEMBLY_REAL_UNDONE=grab2 \
#       build/test_app --gtest_filter=AssemblyRealRoad.Mate*
# Arguments: the folder for the grabs (default: a new one). BUILD (default build/) is the build
# folder; DISPLAY_NUMBER (default a free one) the Xvfb display.
set -u
BUILD=${BUILD:-build}
OUT=${1:-$(mktemp -d)}
mkdir -p "$OUT"
source "$(dirname "$0")/../common/real_run.sh"
real_inch_per_pixel  # the view its headless twin is laid out in
real_xvfb 1920x1080x24
REAL_PROBE_LOG="$OUT/probe.txt" real_probe "$OUT/closing.png" 70
sleep 10  # the program is up and waiting in its main loop
REAL_STEP=0.4
# A click at a point, the pointer brought there first; far enough in time from the next one.
C() { X mousemove $(($1 - 4)) $(($2 - 4)); X mousemove "$1" "$2"; X click 1; sleep 0.4; }
GRAB() { X mousemove 1500 900; sleep 1; real_env "$BUILD"/zd_window_probe "Zandor v8" "$1" 0 --grab; }
# The end of a step: the tool's pass ended, the Select tool, the selection emptied.
STEP() { X key Escape; C 15 84; X key Escape; X mousemove 1500 900; }
# Window > Solids; the iso view, five zooms, shaded.
real_solids_palette; sleep 1
X mousemove 900 500; X key f
for _ in 1 2 3 4 5; do X key bracketright; done
C 315 403
# The blocks by their corners: the primitives cell opens on the Block command.
sleep 1; C 55 84
C 952 549; C 1145 549; C 1145 437
STEP
sleep 1; C 55 84
C 952 717; C 1145 717; C 1145 661
STEP
# Window > Assembly: the row after Solids.
X key alt+w; X key Down; X key Down; X key Down; X key Down; X key Return; sleep 1
# Mate: the top face of the first block, then the top face of the second.
C 55 156
C 1048 437; C 1048 661
GRAB "$OUT/mated.png"
# The offset lifts the copy; then both steps undone.
X key 5; X key Return
STEP
X key ctrl+z; X key ctrl+z
GRAB "$OUT/undone.png"
echo "road done after $SECONDS s"
wait $PROBE; echo "probe rc $?"
echo "grabs in $OUT"
# The headless run of the same road compares its frames with the grabs.
env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    ZD_ASSEMBLY_REAL_MATED="$OUT/mated.png" ZD_ASSEMBLY_REAL_UNDONE="$OUT/undone.png" \
    "$BUILD/test_app" --gtest_filter='AssemblyRealRoad.Mate*'
