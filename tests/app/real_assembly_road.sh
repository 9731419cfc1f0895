#!/usr/bin/env bash
# The real program under Xvfb: the Mate road of the Assembly palette through real pointer and
# key events (xdotool), step for step as its headless twin drives it
# (tests/app/assembly_real_road_test.cpp, which names the model points behind the screen points
# below): Window > Solids through the keyboard, the iso view zoomed in five times and shaded,
# two blocks by their corners from the primitives cell, Window > Assembly through the keyboard,
# the Mate cell, a click on the top face of each block (grab "mated"), 5 typed in the entry bar,
# Escape, the Select tool, Ctrl+Z twice (grab "undone"). Then the probe closes the program (the
# save question answered No). The headless run of the same road compares its frames with the
# grabs (AssemblyRealRoad.MateStandsTheFirstBlockOnTheSecondTheOffsetLiftsItAndUndoTakesItBack
# in test_app, which also checks the mate, the offset and the undo on the model).
#   tests/app/real_assembly_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_inch_per_pixel  # the view its headless twin is laid out in
real_xvfb 1920x1080x24
real_probe "$OUT/closing.png" 600
real_ready
# A click at a point, the pointer brought there first.
C() {
    X mousemove $(($1 - 4)) $(($2 - 4))
    X mousemove "$1" "$2"
    X click 1
}
# The window's picture, the pointer aside.
GRAB() {
    X mousemove 1500 900
    real_env "$BUILD/zd_window_probe" "Zandor v8" "$1" 0 --grab || real_fail "no picture $1"
}
# The end of a step: the tool's pass ended, the Select tool, the selection emptied.
STEP() {
    X key Escape
    C 15 84
    X key Escape
    X mousemove 1500 900
}
# Window > Solids; the iso view, five zooms, shaded.
real_solids_palette
X mousemove 900 500
X key f
for _ in 1 2 3 4 5; do X key bracketright; done
C 315 403
# The blocks by their corners: the primitives cell opens on the Block command.
C 55 84
C 952 549
C 1145 549
C 1145 437
STEP
C 55 84
C 952 717
C 1145 717
C 1145 661
STEP
# Window > Assembly: the row after Solids.
X key alt+w
for _ in 1 2 3 4; do X key Down; done
X key Return
# Mate: the top face of the first block, then the top face of the second.
C 55 156
C 1048 437
C 1048 661
GRAB "$OUT/mated.png"
# The offset lifts the copy; then both steps undone.
X key 5
X key Return
STEP
X key ctrl+z
X key ctrl+z
GRAB "$OUT/undone.png"
real_probe_end n
real_twin test_app 'AssemblyRealRoad.MateStandsTheFirstBlockOnTheSecondTheOffsetLiftsItAndUndoTakesItBack' \
    ZD_ASSEMBLY_REAL_MATED="$OUT/mated.png" ZD_ASSEMBLY_REAL_UNDONE="$OUT/undone.png"
real_done "two blocks mated, offset and undone by real input look as in the headless road"
