#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) started on tests/fixtures/drm/sheet_view.drm, an
# older Dorrin 3D file whose sheet holds a live top view of its model (in the rendered mode new
# drawing views take): View > Zoom All (Ctrl+F); Window > Solids, its Block cell and a
# 1 x 1 x 1 block typed in at the origin; a click on the block's back edge selects it, Edit >
# Copy (Ctrl+C); a click inside the view's frame makes it the view edited and Edit > Paste
# (Ctrl+V) puts the block into it; a click on the frame's corner tab opens the view's menu,
# Change View (Down five times, Return) and Top Front Right in its list (Down eight times,
# Return); the pointer resting on the message line, the screen is grabbed (the view's render
# runs within the step that asks for it): the view shows the block from the iso direction ray
# traced, three greys on the render's off-white. The headless run of the same road
# (DrawingViewRenderRealRoad in test_app) then checks the same and compares its picture with
# the grab over the drawing area. Screen points are those the headless run prints
# ("road: ... at x y").
#   tests/app/real_drawing_view_render_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
cp tests/fixtures/drm/sheet_view.drm "$R/sheet_view.drm"
real_xvfb 1280x1024x24
real_program "$R/sheet_view.drm"
real_ready
C() { X mousemove $(($1 - 3)) $(($2 - 3)); X mousemove "$1" "$2"; X click 1; }
X key ctrl+f                                       # View > Zoom All
real_solids_palette                                # Window > Solids
C 55 84                                            # the Block cell
for k in 1 Tab 1 Tab 1 Tab 0 Tab 0 Tab 0 Return Escape; do X key "$k"; done
X mousemove 605 619
X mousemove 609 623 click 1                        # the block's back edge: selected
X key ctrl+c                                       # Edit > Copy
X mousemove 685 226
X mousemove 688 229 click 1                        # inside the frame: the view is edited
X key ctrl+v                                       # Edit > Paste, into the view: rendered
X mousemove 681 219
X mousemove 684 222 click 1                        # the frame's corner tab: the view's menu
for _ in 1 2 3 4 5; do X key Down; done            # Change View
X key Return
for _ in 1 2 3 4 5 6 7 8; do X key Down; done      # Top Front Right
X key Return
X mousemove 1236 62                                # the resting point
real_grab "$OUT/drawing_view_render_real.png"
real_quit n
real_closed_cleanly
real_twin test_app 'DrawingViewRenderRealRoad.*' \
    ZD_DRAWING_VIEW_RENDER_REAL_GRAB="$OUT/drawing_view_render_real.png"
real_done "a block pasted into the older file's sheet view and turned to iso is ray traced as headless"
