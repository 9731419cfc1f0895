#!/usr/bin/env bash
# The real program under Xvfb and the screen details a new user meets (the headless roads are
# ScreenDetailsRoad and KeySetsRoad in test_app, on a 1280 x 1024 screen):
#  1. Window > Solids: the screen is grabbed and the view's triad, right of the Tools and Solids
#     palettes (the Solids palette covered it), compared with the headless program's;
#  2. File > Preferences, Home: the Colors page's window is grabbed with its swatches and its
#     preview (the page drew neither) and compared with the headless program's;
#  3. Alt+W: the Window menu, whose Design Explorer item no longer shows Ctrl+L (the key of
#     Layer > Layer Manager), grabbed and compared with the headless program's menu.
#   tests/app/real_screen_details_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_xvfb 1280x1024x24
real_program
real_ready
# 1. The triad beside the palettes.
real_solids_palette
X mousemove 800 600
real_wait_stable 82 90 200 120
real_grab "$OUT/triad.png"
# 2. The Colors page.
X mousemove 17 32 click 1
X mousemove 60 258 click 1
real_wait_window '^Preferences$'
X key Home
xwd -id "$REAL_WID" -silent >"$R/colours.xwd"
python3 "$REAL_ROOT/tools/xwd_to_png.py" "$R/colours.xwd" "$OUT/colours.png"
X key Escape
real_wait_gone '^Preferences$'
# 3. The Window menu.
X mousemove 800 600
X key alt+w
real_grab "$OUT/window_menu_real.png"
X key Escape
X key Escape
real_quit n
real_twin test_app 'ScreenDetailsRoad.TheSolidsPaletteLeavesTheAxesGlyphInSight' \
    ZD_SCREEN_REAL_TRIAD="$OUT/triad.png"
real_twin test_app 'ScreenDetailsRoad.TheColoursPageDrawsItsSwatchesAndPreview' \
    ZD_SCREEN_REAL_COLOURS="$OUT/colours.png"
real_twin test_app 'KeySetsRoad.NoKeyIsGivenToTwoItemsOfOneContext' \
    ZD_KEYS_REAL_MENU="$OUT/window_menu_real.png"
real_done "the triad stands right of the palettes, the Colors page draws its swatches and preview, and the Window menu gives Ctrl+L to no item"
