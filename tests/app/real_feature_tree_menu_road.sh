#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) on a document of a block carrying render properties
# and a line: Ctrl+A selects all, Ctrl+L shows the Design Explorer (on the layer page) and its
# Feature Tree tab lists them; a click on the block's expander opens its node, a real right
# click on the render properties' label (the points the headless run prints, "road: ...") opens
# the node's menu (grabbed), Down four times and Return choose Delete Render Properties (the
# palette grabbed), and Ctrl+Z takes it back. A click on the empty model window gives it the
# keyboard back; Ctrl+A, then Verify > Check Object by the keyboard (Alt+I, thirteen Downs past
# the greyed Verify xyz, Return) opens the log of the block and the line (grabbed) and Return
# closes it. The headless runs of the same roads compare the menu, the palette and the log with
# the grabs (FeatureTreeMenuRoad.* in test_app).
#   tests/app/real_feature_tree_menu_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_twin test_app 'FeatureTreeMenuRoad.REAL_WritesTheDocumentOfTheRealRun' \
    ZD_TREE_MENU_DOC_OUT="$OUT/tree_menu.zd" >/dev/null
[[ -s "$OUT/tree_menu.zd" ]] || real_fail "the headless run wrote no document"
real_xvfb 1280x1024x24
real_program "$OUT/tree_menu.zd"
real_ready
X key ctrl+a
X key ctrl+l
X mousemove 559 386 click 1  # Ctrl+L shows the layer page: the Feature Tree tab
X mousemove 530 430
X mousemove 534 434 click 1  # the block's expander
X mousemove 590 455
X mousemove 594 457 click 3  # the render properties' label
real_hold 0.5
real_grab "$OUT/tree_menu_real.png"
X key Down Down Down Down Return
real_hold 0.5
X mousemove 5 5
real_hold 0.3
real_grab "$OUT/tree_menu_deleted_real.png"
X key ctrl+z
real_sync
X mousemove 900 700 click 1  # the model window takes the keyboard back (the click selects nothing)
X key ctrl+a
X key alt+i
for _ in $(seq 13); do X key Down; done  # Verify xyz, greyed, is passed over
X key Return
real_wait_window '^Verify Check Object$'
real_hold 0.5
real_grab "$OUT/check_object_real.png"
X key Return  # Close, the default button
real_wait_gone '^Verify Check Object$'
real_quit n
real_closed_cleanly || real_fail "the program did not close its session"
real_twin test_app 'FeatureTreeMenuRoad.ARight*:FeatureTreeMenuRoad.CheckObject*' ZD_TREE_MENU_REAL_GRABS="$OUT"
real_done "a real right click on a render properties' node opens the headless road's menu, its Delete takes the node away, and Verify > Check Object by the keyboard shows the headless road's log"
