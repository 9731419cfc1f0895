#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024): Work Plane > Set 3 Pts, whose three points are
# typed, not clicked: each begins with a number key, which opens "Input XYZ" on the cursor's
# point with the key in its X field (grabbed); Tab moves to Y and Z, Return is OK. The points
# (2, 1, 0), (5, 1, 0) and (2, 1, 4) make the work plane upright through (2, 1, 0); File >
# Save As keeps it in the document, which the headless road then reads
# (TypedPointsRoad.REAL_TheTypedWorkPlane in test_app).
#   tests/app/real_typed_points_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_xvfb 1280x1024x24
DOC="$OUT/typed_plane.zd"
# One point: its first key opens the prompt, the rest of X, then Y and Z typed over the
# proposed values, Return for OK.
typed_point() {
    X mousemove 700 500
    X type "$1"
    real_wait_window '^Input XYZ$'
    [[ -n "${2:-}" ]] && real_grab "$2"
    X key Tab
    X key ctrl+a
    X type -- "$3"
    X key Tab
    X key ctrl+a
    X type -- "$4"
    X key Return
    real_wait_gone '^Input XYZ$'
}
real_program
real_ready
X mousemove 171 31 click 1   # Work Plane
X mousemove 185 144 click 1  # Set 3 Pts
typed_point 2 "$OUT/input_xyz.png" 1 0
typed_point 5 "" 1 0
typed_point 2 "" 1 4
real_sync
real_grab "$OUT/typed_plane.png"
X key alt+f
XN key a
real_file_dialog
XD type --delay 20 "$DOC"
XD key Return
real_sync
real_wait_file "$DOC"
real_quit n
real_twin test_app 'TypedPointsRoad.REAL_TheTypedWorkPlane' ZD_TYPED_PLANE_DOC="$DOC"
real_done "three points typed into Input XYZ (a number key opens it) set the work plane through them"
