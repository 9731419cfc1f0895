#!/usr/bin/env bash
# The real program under Xvfb (Qt host, 1280 x 1024): with nothing selected, Dimension >
# Arrowheads > the third picture by real clicks (xdotool); the menu opened again shows the third
# picture checked (grab 1), and zdPrefs.ini holds DimArrowType=3. Then the headless twin
# (MainBarSession.REAL_TheRealArrowheadChoiceIsCheckedAsHeadless in test_app) finds its own
# picture of the submenu after the same choice in grab 1.
#   tests/app/real_dimension_menu_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
# The program's menus are windows of their own (of its class, without a title): COUNT of them
# shown besides the windows up at the start (the menu and its submenu), then painted.
WINDOWS() { xdotool search --onlyvisible --classname '^zandor$' 2>/dev/null | wc -l; }
MENUS_SHOWN() {
    local count=$1 i
    for i in $(seq 1 100); do
        (($(WINDOWS) >= BASE + count)) && {
            real_sync
            return 0
        }
        sleep 0.1  # a bounded poll, as the library's waits do
    done
    real_fail "no $count menus shown within 10 s"
}
# The Dimension menu, the pointer rested on Arrowheads: its submenu opens to the right.
OPEN_ARROWS() {
    X mousemove 298 31 click 1  # the Dimension title
    MENUS_SHOWN 1
    X mousemove 322 299
    X mousemove 322 302         # Arrowheads
    MENUS_SHOWN 2
}
real_xvfb 1280x1024x24
real_program
real_ready
BASE=$(WINDOWS)
OPEN_ARROWS
X mousemove 439 339
X mousemove 439 342 click 1     # the third picture
OPEN_ARROWS
real_grab "$OUT/grab-1.png"     # 1: the third picture checked
X key Escape
X key Escape
prefs="$REAL_ENV/XDG_DATA_HOME/Korvane-Dorrin/Modeling V8/Environ/zdPrefs.ini"
grep -A40 '^\[DefaultDim\]' "$prefs" | grep -q '^DimArrowType=3' ||
    { cat "$prefs"; real_fail "zdPrefs.ini holds no DimArrowType=3"; }
echo "zdPrefs.ini: DimArrowType=3"
real_quit n
real_closed_cleanly || real_fail "the program did not close its session"
real_twin test_app 'MainBarSession.REAL_TheRealArrowheadChoiceIsCheckedAsHeadless' \
    ZD_DIMMENU_REAL_GRAB="$OUT/grab-1.png"
real_done "the arrowhead picture chosen by real clicks is stored, and the submenu shows it checked as headless"
