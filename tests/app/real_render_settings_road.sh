#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) on the render roads' block and sphere (written by the
# headless road): Render > Advanced Settings through the keyboard opens the render settings
# dialog, whose window is dumped by itself; Up twice in the presets list chooses the shipped
# "Presentation" (anti-aliased, oversampling 3) and Return confirms it. The settings reach the
# render world, which writes them into Render.ini when the program ends. The headless run of
# the same road (RenderSettingsRoad.TheDialogAsInTheRealProgram in test_app) compares its
# picture of the dialog with the dump.
#   tests/app/real_render_settings_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_twin test_app RenderSettingsRoad.REAL_WritesTheDocument ZD_RENDER_SETTINGS_DOC_OUT="$R/render.zd" >/dev/null
[[ -f "$R/render.zd" ]] || real_fail "the document was not written"
environ="$REAL_ENV/XDG_DATA_HOME/Korvane-Dorrin/Modeling V8/Environ"
mkdir -p "$environ"
printf '[LightWorks]\nDeviceConfig=isa=sse2\n' >"$environ/Render.ini"
real_xvfb 1280x1024x24
real_program "$R/render.zd"
real_ready
# Render > Advanced Settings, the eighteenth entry (separators are passed over).
X key alt+r
for _ in $(seq 17); do X key Down; done
X key Return
real_wait_window '^Render Settings$'
real_sync
xwd -id "$REAL_WID" -silent >"$R/dialog.xwd"
python3 "$REAL_ROOT/tools/xwd_to_png.py" "$R/dialog.xwd" "$OUT/render_settings_real.png"
# The presets list has the keyboard: the unsaved entry is last, below Draft, Presentation and
# Standard.
X key Up
X key Up
X key Return
real_wait_gone '^Render Settings$'
real_quit n
real_closed_cleanly || real_fail "the program did not close cleanly"
cp "$environ/Render.ini" "$OUT/Render.ini" 2>/dev/null || true
cp "$environ/RenderPresets.ini" "$OUT/RenderPresets.ini" 2>/dev/null || true
settings=$(tr -d '\r' <"$environ/Render.ini")
grep -qx 'anti_aliasing=TRUE' <<<"$settings" || real_fail "anti-aliasing did not reach the render settings"
grep -qx 'oversampling_level=3' <<<"$settings" || real_fail "the oversampling did not reach the render settings"
grep -qx 'RenderPreset=Presentation' <<<"$settings" || real_fail "the display settings did not take the preset's name"
real_twin test_app RenderSettingsRoad.TheDialogAsInTheRealProgram \
    ZD_RENDER_SETTINGS_REAL_DIALOG="$OUT/render_settings_real.png"
real_done "the real program's render settings dialog matches the headless picture and its preset reaches the render settings"
