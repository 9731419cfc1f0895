#!/usr/bin/env bash
# The real program under Xvfb and its File menu, item by item through the keyboard (Alt+F and
# the item's letter): Import, Export, Convert Files and Preferences each open their own window,
# found by its title and grabbed, and Escape closes it; Open brings up the companion's file
# dialog; Print Layout opens its own window (not the Convert window) and the Short Cut Manager
# its own. Then the headless walk of
# every menu item (MenuWalkRoad in test_app) checks the whole table.
#   tests/app/real_file_menu_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_xvfb 1280x1024x24
real_program
real_ready
log=$(find "$REAL_ENV" -name AppLog.log | head -1)
[[ -n "$log" ]] || real_fail "the program keeps no log"

# No visible window of the program is titled like one of the File menu's dialogs.
no_dialog_window() {
    local title
    for title in Import Export Convert Preferences; do
        if xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1; then
            real_fail "File > $1 opened the window \"$title\""
        fi
    done
}

# File > the item of the letter opens a window with the title: grabbed, then closed by Escape,
# or by a click at the window's point x y (its Cancel button) when they are given.
dialog_item() {
    local letter=$1 title=$2 x=${3:-} y=${4:-}
    X key alt+f
    X key "$letter"
    real_wait_window "^$title\$"
    xwd -id "$REAL_WID" -silent >"$R/$letter.xwd"
    python3 "$REAL_ROOT/tools/xwd_to_png.py" "$R/$letter.xwd" "$OUT/file_menu_$letter.png"
    [[ -s "$OUT/file_menu_$letter.png" ]] || real_fail "no picture of the window \"$title\""
    if [[ -n "$x" ]]; then
        X mousemove --window "$REAL_WID" "$x" "$y" click 1
    else
        X key Escape
    fi
    real_wait_gone "^$title\$"
}

# The Import, Export and Convert windows start with the keyboard on their tabs, which keep
# Escape: their Cancel buttons are clicked.
dialog_item i Import 383 104
dialog_item e Export 383 104
dialog_item v Convert 364 74
dialog_item f Preferences
dialog_item l "Print Layout"
no_dialog_window "Print Layout"

X key alt+f
XN key o
real_file_dialog
XD key Escape
real_sync
no_dialog_window Open

dialog_item m "Short Cut Manager"
no_dialog_window "Short Cut Manager"

real_grab "$OUT/file_menu_screen.png"
real_quit n
real_closed_cleanly
real_twin test_app 'MenuWalkRoad.*'
real_done "Import, Export, Convert Files and Preferences open their own windows, Open the file dialog, Print Layout and the Short Cut Manager their own dialogs; every menu item opens what its table says"
