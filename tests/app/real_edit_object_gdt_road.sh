#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) opens a document with one feature control frame
# (flatness 0.01, written by the headless road, which also gives the points, "road: ...");
# Zoom All (Ctrl+F), Select All (Ctrl+A), Window > Edit Object and its GDT tab's Edit by real
# clicks; in the Feature Control dialog a click on the feature-control tab and on the tolerance,
# 0.05 typed over its text with the keyboard, the screen grabbed with the dialog open, OK; a
# click on an empty place lets the frame go and the screen is grabbed again. The headless run
# of the same road (EditObjectGdtRoad in test_app) then opens the same document, checks the
# frame holds and draws 0.05 and is undone in one step, and compares its dialog with the first
# grab and its frame with the second over the drawing area (less the real palette).
#   tests/app/real_edit_object_gdt_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_twin test_app 'EditObjectGdtRoad.*' ZD_GDT_ROAD_DOC_OUT="$OUT/gdt_frame.zd" >"$R/headless.txt"
at() { grep "^road: $1" "$R/headless.txt" | head -1 | grep -o 'at [0-9-]* [0-9-]*$' | cut -d' ' -f2-; }
read -r EDX EDY <<<"$(at "the Edit button from Apply")"
read -r OFX OFY <<<"$(at "the dialog's client from its window")"
read -r CW CH <<<"$(at "the dialog's client size")"
read -r TX TY <<<"$(at "the feature-control tab in the dialog")"
read -r FX FY <<<"$(at "the tolerance in the dialog")"
read -r KX KY <<<"$(at "OK in the dialog")"
read -r EX EY <<<"$(at "the empty place")"
[[ -n "$EDX" && -n "$OFX" && -n "$CW" && -n "$TX" && -n "$FX" && -n "$KX" && -n "$EX" ]] ||
    real_fail "the headless road gave no points"
real_xvfb 1280x1024x24
real_program "$OUT/gdt_frame.zd"
real_ready
X key ctrl+f                                  # Zoom All
X mousemove 640 500
X key ctrl+a                                  # Select All
X mousemove 397 32 click 1                    # Window
X mousemove 410 296 click 1                   # Edit Object
real_wait_window '^Edit Object$'
eval "$(xdotool getwindowgeometry --shell "$REAL_WID")"
PX=$X PY=$Y PW=$WIDTH PH=$HEIGHT
echo "palette at $PX $PY size $PW x $PH"
# Apply's centre is 68, 300 of the palette; Edit lies where the headless run found it.
AX=$((PX + 68)) AY=$((PY + 300))
X mousemove $((AX + EDX)) $((AY + EDY)) click 1   # Edit
real_wait_window '^Feature Control$'
eval "$(xdotool getwindowgeometry --shell "$REAL_WID")"
DX=$((X + OFX)) DY=$((Y + OFY))
echo "the dialog's client at $DX $DY"
X mousemove $((DX + TX)) $((DY + TY)) click 1     # the feature-control tab
X mousemove $((DX + FX)) $((DY + FY)) click 1     # the tolerance
X key End
for _ in 1 2 3 4 5 6 7 8 9 10 11 12; do X key BackSpace; done
X type 0.05
real_hold 0.3
real_grab "$OUT/gdt_dialog_real.png"
X mousemove $((DX + KX)) $((DY + KY)) click 1     # OK
real_wait_gone '^Feature Control$'
X mousemove $((EX - 4)) $((EY - 4))
X mousemove "$EX" "$EY" click 1               # the selection let go
X mousemove $((EX + 6)) "$EY"
real_hold 0.3
real_grab "$OUT/edit_object_gdt_real.png"
real_quit n
real_closed_cleanly
real_twin test_app 'EditObjectGdtRoad.*' ZD_GDT_ROAD_REAL_DOC="$OUT/gdt_frame.zd" \
    ZD_GDT_ROAD_REAL_DIALOG="$OUT/gdt_dialog_real.png" ZD_GDT_ROAD_REAL_DIALOG_AT="$DX $DY $CW $CH" \
    ZD_GDT_ROAD_REAL_GRAB="$OUT/edit_object_gdt_real.png" ZD_GDT_ROAD_REAL_PALETTE="$PX $PY $PW $PH"
real_done "a tolerance typed in the Feature Control dialog opened from the Edit Object GDT tab shows on the frame as headless, the dialog as headless"
