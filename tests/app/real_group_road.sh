#!/usr/bin/env bash
# The real program under Xvfb with groups: two lines drawn with the Lines cell and a circle with
# the Circles cell, a box around them with the Select tool, Layer > Group > Group through the
# menu bar, a click aside and a click on the first line (the group selected), a drag of the line
# that moves all three; the screen is grabbed after the grouping, after the click and after the
# drag. The headless run of the same road (GroupRoad in test_app) compares its frames after the
# click and after the drag with the grabs.
#   tests/app/real_group_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_inch_per_pixel  # the view its headless twin is laid out in
real_xvfb 1280x1024x24
real_program
real_ready
# A picture only for a look (kept with ZD_REAL_KEEP): nothing compares it.
look() { [[ -z "${ZD_REAL_KEEP:-}" ]] || real_grab "$1"; }
C() { X mousemove $(($1 - 3)) $(($2 - 3)); X mousemove "$1" "$2"; X click 1; }
# Two lines, then a circle of centre 500 560 through 560 560.
real_two_lines
X mousemove 15 157 click 1
C 500 560
X mousemove 530 560
C 560 560
# The Select cell, a click aside, a box around all three.
X mousemove 15 85 click 1
C 1100 900
X mousemove 370 270 mousedown 1
X mousemove 500 450
X mousemove 630 630 mouseup 1
X mousemove 1100 900
# Layer > Group > Group: the Layer title, the Group row (its submenu opens as the pointer comes
# over it), its first item.
X mousemove 80 31 click 1
X mousemove 100 134
X mousemove 200 134
X mousemove 300 134 click 1
X mousemove 1100 900
look "$OUT/group_made_real.png"
# Nothing selected, then the group by a click on the first line (grabbed: all three selected);
# a drag of it, after a pause that keeps the press from making a double click with the click.
C 1100 900
C 500 300
X mousemove 1100 900
real_grab "$OUT/group_picked_real.png"
real_hold 0.6
X mousemove 500 300 mousedown 1
X mousemove 520 313
X mousemove 540 327
X mousemove 560 340 mouseup 1
X mousemove 1100 900
real_grab "$OUT/group_moved_real.png"
real_quit n
real_closed_cleanly
real_twin test_app 'GroupRoad.*' ZD_GROUP_REAL_GRAB="$OUT/group_moved_real.png" \
    ZD_GROUP_REAL_PICKED="$OUT/group_picked_real.png"
real_done "a group made through the menu bar is picked and dragged as one, as headless"
