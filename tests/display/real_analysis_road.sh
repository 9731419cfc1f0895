#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024, the frame maximised) with the zebra analysis: a
# sphere document (written by the headless half) opened from the command line, shown isometric
# and zoomed to all, the sphere selected with a box, Verify > Surface Analysis > Zebra
# Stripes... chosen from the menu bar; the screen is grabbed and the document saved with its
# view (File > Save As) while the settings stay open. The headless half then shades the same
# document and view and compares it with the grab outside the dialog
# (SoftShadeTest.REAL_TheRealRunsZebraEqualsTheHeadlessPicture in test_display).
#   tests/display/real_analysis_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_twin test_display AnalysisDisplayTest.REAL_WritesTheModelOfTheRealRun \
    ZD_ANALYSIS_MODEL_OUT="$OUT/sphere.zd" >/dev/null
[[ -s "$OUT/sphere.zd" ]] || real_fail "the sphere document was not written"
real_xvfb 1280x1024x24
real_program "$OUT/sphere.zd"
real_ready
X mousemove 119 31 click 1                        # View
X mousemove 145 188 click 1                       # Isometric
X key ctrl+f                                      # Zoom All
# A box around the sphere selects it (the box must hold all of it). Zoom All fits the sphere
# beside the view palette: its headless twin shades it over pixels 529-1053 x 166-690 of the
# client area, whose corner lies at about (3, 83) on the screen.
X mousemove 470 200 mousedown 1
for i in 1 2 3 4 5; do X mousemove $((470 + i * 128)) $((200 + i * 126)); done
X mousemove 1110 830
X mouseup 1
X mousemove 350 31 click 1                        # Verify
X mousemove 394 338 click 1                       # Surface Analysis (the last item)
X mousemove 559 340
X mousemove 559 412 click 1                       # Zebra Stripes...
real_wait_window '^Zebra'
real_grab "$OUT/zebra_real.png"
# The dialog's rectangle on the screen, left out of the comparisons.
geometry="$(xdotool getwindowgeometry --shell "$REAL_WID")"
wx="$(sed -n 's/^X=//p' <<<"$geometry")"; wy="$(sed -n 's/^Y=//p' <<<"$geometry")"
ww="$(sed -n 's/^WIDTH=//p' <<<"$geometry")"; wh="$(sed -n 's/^HEIGHT=//p' <<<"$geometry")"
MASK="$wx,$wy,$((wx + ww)),$((wy + wh))"
# The stripe count typed with the keyboard and axis Y clicked; the settings reach the stripes a
# second after the last change. Points of the dialog's window: its client area lies 3 right
# and 22 down of the window's corner.
X mousemove --window "$REAL_WID" 148 37 click 1     # the stripe count
X key End BackSpace BackSpace BackSpace BackSpace
X type 12
X mousemove --window "$REAL_WID" 118 73 click 1     # Y
real_hold 1.5
real_wait_stable 529 166 524 524 500 10
real_grab "$OUT/zebra_real_12y.png"
# The zebra settings stay open; the save goes on beside them.
X mousemove 17 31 click 1                         # File
XN mousemove 50 134 click 1                       # Save As...
real_file_dialog
XD type --delay 20 "$OUT/sphere_view.zd"
XD key Return
real_sync
real_wait_file "$OUT/sphere_view.zd"
real_quit n
real_closed_cleanly
real_twin test_display SoftShadeTest.REAL_TheRealRunsZebraEqualsTheHeadlessPicture \
    ZD_ANALYSIS_REAL_DOC="$OUT/sphere_view.zd" ZD_ANALYSIS_REAL_GRAB="$OUT/zebra_real.png" \
    ZD_ANALYSIS_REAL_MASK="$MASK" ZD_ANALYSIS_REAL_GRAB_12Y="$OUT/zebra_real_12y.png" \
    ZD_ANALYSIS_REAL_MASK_12Y="$MASK" ZD_DISPLAY_PICTURES_OUT="$OUT"
real_done "the zebra stripes of the selected sphere in the real window, as the settings open and after the count 12 and axis Y typed and clicked in them, equal the headless shading"
