#!/bin/bash
# The real program under Xvfb: Pen > Pen Styles > New Pen Style by the keys (Alt+N, Right into
# the submenu, Return on its first item), a name typed into the Pen Style dialog and OK (Return);
# File > Exit (the document, marked changed by the new style, not saved); the user's PenStyles.ini written at the close holds the new style.
#   tests/app/real_pen_style_road.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
real_xvfb 1280x1024x24
real_program
sleep 8
X key alt+n; sleep 0.5
X key Right; sleep 0.5                       # the Pen Styles submenu
X key Return; sleep 1.5                      # New Pen Style
xdotool type --delay 60 "Red hidden"; sleep 0.5
X key Return; sleep 1                        # OK
X key alt+f; X key x; sleep 2                # File > Exit
X key n; sleep 1                             # the new style changed the document: not saved
for _ in $(seq 1 30); do kill -0 "$(cat "$R/pid")" 2>/dev/null || break; sleep 0.5; done
real_closed_cleanly
styles="$REAL_ENV/XDG_DATA_HOME/Korvane-Dorrin/Modeling V8/Environ/PenStyles.ini"
grep -q "^numberofuserstyles=1" "$styles" && grep -q "^name1=Red hidden" "$styles" || {
    echo "FAILED: the new style is not in $styles"; cat "$styles" 2>/dev/null; exit 1; }
echo "PASSED: the Pen Style dialog added the user style"
