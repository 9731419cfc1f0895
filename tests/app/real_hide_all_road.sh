#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) and Window > Hide All Windows: with the Tools, View
# Tools and Solids palettes up, the item chosen by real menu clicks takes every palette away;
# chosen again it brings them back where they were (their window system places compared).
# Then Window > Tools hides the Tools palette, a render (Render > Preview Shadows Off) leaves it
# hidden, and Window > Tools brings it back where it was. The headless road (HideAllRoad in
# test_app) takes the same items, and the journal player's Hide All / Show All pair.
#   tests/app/real_hide_all_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_xvfb 1280x1024x24
real_program
real_ready
real_solids_palette
PALETTES=(Tools 'View Tools' Solids)
# "name X=x Y=y WIDTH=w HEIGHT=h" of each palette shown, by its title.
places() {
    local name wid
    for name in "${PALETTES[@]}"; do
        wid=$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | head -1 || true)
        [[ -n "$wid" ]] || { echo "$name hidden"; continue; }
        echo "$name" $(xdotool getwindowgeometry --shell "$wid" | grep -E '^(X|Y|WIDTH|HEIGHT)=')
    done
}
real_wait_window '^Solids$'
before=$(places)
echo "$before" >"$OUT/places_before.txt"
grep -q hidden <<<"$before" && real_fail "a palette is not up at the start: $before"
# Window > Hide All Windows.
X mousemove 396 32 click 1
X mousemove 436 375 click 1
for name in "${PALETTES[@]}"; do
    real_wait_gone "^$name\$" 15
done
real_wait_window '^Zandor v8' 5
real_grab "$OUT/hidden_real.png"
# Chosen again.
X mousemove 396 32 click 1
X mousemove 436 375 click 1
for name in "${PALETTES[@]}"; do
    real_wait_window "^$name\$" 15
done
after=$(places)
echo "$after" >"$OUT/places_after.txt"
[[ "$after" == "$before" ]] || real_fail "the palettes came back elsewhere: before $before, after $after"
real_grab "$OUT/shown_again_real.png"
# Window > Tools hides the Tools palette; Render > Preview Shadows Off leaves it hidden; Window >
# Tools again brings it back where it was.
tools_before=$(grep '^Tools ' <<<"$before")
X mousemove 396 32 click 1
X mousemove 407 54 click 1
real_wait_gone '^Tools$' 15
X mousemove 446 32 click 1
X mousemove 500 54 click 1
real_sync 120
xdotool search --onlyvisible --name '^Tools$' >/dev/null 2>&1 &&
    real_fail "the render brought the Tools palette back"
real_grab "$OUT/rendered_real.png"
X mousemove 396 32 click 1
X mousemove 407 54 click 1
real_wait_window '^Tools$' 15
tools_after=$(places | grep '^Tools ')
[[ "$tools_after" == "$tools_before" ]] ||
    real_fail "the Tools palette came back elsewhere: before $tools_before, after $tools_after"
real_quit n
real_closed_cleanly
real_twin test_app 'HideAllRoad.*'
real_done "Window > Hide All Windows took the palettes away and brought them back where they were; Window > Tools hid the Tools palette through a render and brought it back"
