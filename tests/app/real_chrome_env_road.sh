#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) on a document of a block in the MetalChrome
# material: View > Isometric by real clicks, Ctrl+F zooms to it, Render > Environment Map and
# Render > Raytrace Shadows On through the keyboard, and the screen is grabbed; the program is
# quit without saving and its log ends with the session's close. The headless run of the same
# road then compares its frame with the grab over the model window
# (RenderEnvMapRealRoad.RenderedAsInTheRealProgram in test_app). The Render menu opened again
# after Environment Map (its item checked) is grabbed for a look only.
#   tests/app/real_chrome_env_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_twin test_app 'RenderEnvMapRealRoad.REAL_WritesTheDocumentOfTheRealRun' \
    ZD_CHROME_DOC_OUT="$OUT/chrome.zd" >/dev/null
[[ -s "$OUT/chrome.zd" ]] || real_fail "the headless run wrote no document"
environ="$REAL_ENV/XDG_DATA_HOME/Korvane-Dorrin/Modeling V8/Environ"
mkdir -p "$environ"
printf '[LightWorks]\nDeviceConfig=isa=sse2\n' >"$environ/Render.ini"
real_xvfb 1280x1024x24
real_program "$OUT/chrome.zd"
real_ready
X mousemove 119 31 click 1   # View
X mousemove 145 188 click 1  # Isometric
X key ctrl+f                 # Zoom All
# Render > Environment Map: ten steps down from the first entry, on which the menu opens (seven
# renders, To File, the greyed Display Last Image, then Sun and Environment Map after the
# separator).
X key alt+r
for _ in $(seq 10); do X key Down; done
X key Return
# The menu again, open: its Environment Map item now checked.
X key alt+r
real_grab "$OUT/chrome_env_menu_real.png"
X key Escape
X key Escape
# Render > Raytrace Shadows On, the fourth entry; the trace runs in the program's loop, so the
# step's mark comes back once it is drawn.
X key alt+r
for _ in 1 2 3; do X key Down; done
X key Return
X mousemove 1270 1010
real_grab "$OUT/chrome_env_real.png"
real_quit n
real_closed_cleanly || real_fail "the program did not close its session"
real_twin test_app 'RenderEnvMapRealRoad.RenderedAsInTheRealProgram' \
    ZD_CHROME_REAL_GRAB="$OUT/chrome_env_real.png"
real_done "the chrome block ray traced with the environment map by the real program matches the headless render"
