#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) on the grey block document: View > Ambient Light
# (Alt+V, Up to the menu's last item) opens the ambient light settings dialog and View > Display
# Options (two items above it, past Perspective Distance) the Shade Options dialog, and Verify >
# Surface Analysis > Environment Map... the environment-map dialog; each window is dumped by
# itself and closed with Escape. The headless run of the same road
# (ShadeDialogsRoad.TheDialogsAsInTheRealProgram in test_app) compares its pictures of the three
# dialogs with the dumps.
#   tests/app/real_shade_dialogs_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_twin test_app ShadeDialogsRoad.REAL_WritesTheDocument ZD_SHADE_DIALOGS_DOC_OUT="$OUT/block.zd" >/dev/null
[[ -s "$OUT/block.zd" ]] || real_fail "the headless run wrote no document"
real_xvfb 1280x1024x24
real_program "$OUT/block.zd"
real_ready
dump() {
    real_wait_window "$1"
    real_sync
    xwd -id "$REAL_WID" -silent >"$R/dialog.xwd"
    python3 "$REAL_ROOT/tools/xwd_to_png.py" "$R/dialog.xwd" "$OUT/$2"
    X key Escape
    real_wait_gone "$1"
}
X key alt+v
X key Up
X key Return
dump '^Ambient Light Settings$' ambient_light_real.png
X key alt+v
X key Up
X key Up
X key Up
X key Return
dump '^Shade Options$' shade_options_real.png
X mousemove 350 31 click 1                        # Verify
X mousemove 394 338 click 1                       # Surface Analysis (the last item)
X mousemove 559 340 click 1                       # Environment Map... (its first item)
dump '^Environment Map$' env_map_real.png
real_quit n
real_closed_cleanly || real_fail "the program did not close cleanly"
real_twin test_app ShadeDialogsRoad.TheDialogsAsInTheRealProgram ZD_SHADE_DIALOGS_DOC="$OUT/block.zd" \
    ZD_AMBIENT_REAL_DIALOG="$OUT/ambient_light_real.png" ZD_SHADE_OPTIONS_REAL_DIALOG="$OUT/shade_options_real.png" \
    ZD_ENV_MAP_REAL_DIALOG="$OUT/env_map_real.png"
real_done "the real View menu opens the ambient light and Shade Options dialogs and the Verify menu the environment-map dialog, which match the headless pictures"
