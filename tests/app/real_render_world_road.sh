#!/usr/bin/env bash
# The real program under Xvfb starts its renderer with its render world and stops it at the
# end: no Render.ini is there while it runs; after a clean close (the window probe closes the
# window as a window manager does) the user's Render.ini holds both settings sections with their
# keys in their order (beside the display settings' own section).
#   tests/app/real_render_world_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_xvfb 1280x1024x24
real_probe "$OUT/render_world.png" 600
real_ready
[[ -z "$(find "$REAL_ENV" -name Render.ini)" ]] || real_fail "Render.ini was written before the close"
real_probe_end n
real_closed_cleanly || real_fail "the program did not close cleanly"
ini="$(find "$REAL_ENV" -name Render.ini | head -1)"
[[ -n "$ini" ]] || real_fail "no Render.ini was written"
cp "$ini" "$OUT/Render.ini"
grep -n "^\[" "$ini"
keys="$(tr -d '\r' < "$ini" | awk '/^\[/{on = ($0 == "[PhotoRealRenderSettings]" || $0 == "[PhotoRealUserRenderSettings]"); next}
            on && /=/{sub(/=.*/, ""); printf "%s ", $0}')"
expected="MaxRefl UsePerspective SampleCutoff OrthoFieldOfView PerspFieldOfView Shadows TranspShadows ImgFileName ImgType ImgWidth ImgHeight AutoClip ClipNear ClipFar allow_shadows transparency reflections anti_aliasing anti_alias_edges anti_alias_reflections anti_alias_shadows texture_quality oversampling_level use_ambient_light default_ambient_light_intensity ambient_light_intensity ambient_light_color max_ray_bounces min_ray_contribution override_global_bounces max_reflections max_refractions "
[[ "$keys" == "$expected" ]] || real_fail "the settings sections' keys are: $keys"
real_done "Render.ini is written at shut-down with both settings sections' keys in their order"
