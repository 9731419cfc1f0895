#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) with a real right click: a line drawn with the Lines
# cell and picked with the Select tool, a real right click on it, Make Symbol clicked in the
# entity menu; the Symbol Manager opens listing the new definition with its picture in the
# preview (grabbed), and its Ok button (where the headless run prints it, "road: Ok at") ends
# it. The headless run of the same road (SymbolRoad.MakeSymbolOpens... in test_app) then
# compares its manager's picture, the preview's probe included, with the grab.
#   tests/app/real_make_symbol_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_twin test_app 'SymbolRoad.MakeSymbolOpensTheManagerOnTheNewDefinition' >"$R/headless.txt"
read -r OKX OKY <<<"$(grep '^road: Ok at' "$R/headless.txt" | head -1 | grep -o 'at [0-9-]* [0-9-]*' | cut -d' ' -f2-)"
[[ -n "$OKX" ]] || real_fail "the headless road gave no point for Ok"
real_xvfb 1280x1024x24
real_program
real_ready
X mousemove 15 109 click 1                         # the Lines cell: one line
X mousemove 400 300 click 1
X mousemove 500 300
X mousemove 600 300 click 1
X key Escape
X mousemove 15 85 click 1                          # the Select cell; the line picked
X mousemove 700 700 click 1
X mousemove 500 300 click 1
X mousemove 700 650
X mousemove 500 300 click 3                        # the entity menu
X mousemove 554 500 click 1                        # Make Symbol
real_wait_window '^Symbol Manager$'
real_grab "$OUT/make_symbol_real.png"
X mousemove "$OKX" "$OKY" click 1                  # Ok
real_wait_gone '^Symbol Manager$'
real_quit n
real_closed_cleanly
real_twin test_app 'SymbolRoad.MakeSymbolOpensTheManagerOnTheNewDefinition' \
    ZD_MAKE_SYMBOL_REAL_GRAB="$OUT/make_symbol_real.png"
real_done "Make Symbol from a real right click opens the Symbol Manager with the new definition's picture as the headless road shows it, and Ok ends it"
