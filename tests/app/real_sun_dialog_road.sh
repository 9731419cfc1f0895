#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) on a document whose sun stands at Greenwich on
# 21 June 2024 at noon (written by the headless road): Render > Sun Light Settings through the
# keyboard opens the dialog, whose window is dumped by itself and closed with Escape. The
# headless run of the same road (RenderRealRoad.SunLightSettingsAsInTheRealProgram in test_app)
# compares its picture of the dialog with the dump.
#   tests/app/real_sun_dialog_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_twin test_app RenderRealRoad.REAL_WritesTheSunDocument ZD_SUN_DOC_OUT="$R/sun.zd" >/dev/null
[[ -f "$R/sun.zd" ]] || real_fail "the document was not written"
real_xvfb 1280x1024x24
real_program "$R/sun.zd"
real_ready
# Render > Sun Light Settings, the fifteenth entry (separators are passed over).
X key alt+r
for _ in $(seq 14); do X key Down; done
X key Return
real_wait_window '^Sun Light Settings$'
real_sync
xwd -id "$REAL_WID" -silent >"$R/dialog.xwd"
python3 "$REAL_ROOT/tools/xwd_to_png.py" "$R/dialog.xwd" "$OUT/sun_dialog_real.png"
X key Escape
real_wait_gone '^Sun Light Settings$'
real_quit n
real_closed_cleanly || real_fail "the program did not close cleanly"
real_twin test_app RenderRealRoad.SunLightSettingsAsInTheRealProgram ZD_SUN_REAL_DIALOG="$OUT/sun_dialog_real.png"
real_done "the real program's sun light dialog matches the headless road's picture"
