#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) with the block document (written by the headless
# half), four roads through real key and pointer events, each in a fresh run of the program,
# the screen grabbed at the end of each:
#   zoom   Zoom All (e), the Zoom Window key (w) and a box dragged over the block's right edge:
#          the view zooms in to the box;
#   wheel  Zoom All, the pointer off the window's centre, the wheel turned forward once and back
#          twice: the view zooms about the pointer;
#   plane  the Front View key (s), Alt+P, Down, Return (Work Plane > Set Front), then a click on
#          the block: the menu is closed and the click selects the block;
#   field  the block clicked and copied (Ctrl+C), View > New View..., a click in the eye X field,
#          Ctrl+A and 6, Ctrl+A Ctrl+C End Ctrl+V, Ctrl+Z, Home Shift+Right Ctrl+X, Ctrl+V twice:
#          the field shows 66 and the dialog stays open.
# The headless roads (ViewKeysRoad and ViewPropsRoad.TheEditingKeysInAFieldEditTheField in
# test_app) then compare their pictures with the grabs; the screen points are those they
# print ("road: ...").
#   tests/display/real_view_keys_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_twin test_display AnalysisDisplayTest.REAL_WritesTheModelOfTheRealRun \
    ZD_ANALYSIS_MODEL_SHAPE=block ZD_ANALYSIS_MODEL_OUT="$OUT/block.zd" >/dev/null
[[ -s "$OUT/block.zd" ]] || real_fail "the block document was not written"
real_xvfb 1280x1024x24
start() {  # the program with the block document, a fresh user folder each time (the font
           # cache stays, so that each start takes as long as the first)
    rm -rf "$REAL_ENV/HOME" "$REAL_ENV/XDG_CONFIG_HOME" "$REAL_ENV/XDG_DATA_HOME"
    real_homes
    real_program "$OUT/block.zd"
    real_ready
}
stop() {  # a stop request closes the program as its close box does (a changed document's
          # changes go to its recovery document first)
    kill "$(real_pid)"
    real_wait_exit
}

start                                             # zoom
X mousemove 1004 683
X key e                                           # Zoom All
X key w
X mousemove 1038 446 mousedown 1
for p in "1071 471" "1104 496" "1138 521" "1171 546" "1204 571"; do X mousemove $p; done
X mousemove 1238 596 mouseup 1
X mousemove 1004 683
real_grab "$OUT/view_keys_real-zoom.png"
stop

start                                             # wheel
X mousemove 1004 683
X key e                                           # Zoom All
X mousemove 294 283
X mousemove 304 283
X click 4                                         # forward
X click 5                                         # back
X click 5
X mousemove 1004 683
real_grab "$OUT/view_keys_real-wheel.png"
stop

start                                             # plane
X mousemove 1004 683
X key s
X key alt+p
X key Down
X key Return
X mousemove 701 489
X mousemove 704 492 click 1                 # the block's front face
X mousemove 1004 683
real_grab "$OUT/view_keys_real-plane.png"
stop

start                                             # field
X mousemove 189 957
X mousemove 192 960 click 1
X key ctrl+c
X mousemove 119 31 click 1                        # View
X mousemove 150 312 click 1                       # New View...
real_wait_window '^New View$'
X mousemove 513 522 click 1
X key ctrl+a
X type 6
X key ctrl+a ctrl+c End ctrl+v
X key ctrl+z
X key Home shift+Right ctrl+x
X key ctrl+v ctrl+v
real_grab "$OUT/view_keys_real-field.png"
real_wait_window '^New View$' 1              # the dialog stays open
stop

real_twin test_app 'ViewKeysRoad.*:ViewPropsRoad.TheEditingKeysInAFieldEditTheField' \
    ZD_VIEWKEYS_REAL_DOC="$OUT/block.zd" ZD_VIEWPROPS_REAL_DOC="$OUT/block.zd" \
    ZD_VIEWKEYS_REAL_ZOOM="$OUT/view_keys_real-zoom.png" \
    ZD_VIEWKEYS_REAL_WHEEL="$OUT/view_keys_real-wheel.png" \
    ZD_VIEWKEYS_REAL_PLANE="$OUT/view_keys_real-plane.png" \
    ZD_VIEWPROPS_REAL_FIELD="$OUT/view_keys_real-field.png"
real_done "Zoom Window, the wheel, a Work Plane item by keys and a field's editing keys in the real program look as headless"
