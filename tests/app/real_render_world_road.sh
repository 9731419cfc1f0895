#!/bin/bash
# The real program under Xvfb starts its renderer with its render world and stops it at the
# end: after a clean close the user's Render.ini holds both settings sections in their order
# (beside the display settings' own section).
# BUILD (default build/) is the build folder; DISPLAY_NUMBER (default a free one) the Xvfb display.
BUILD=${BUILD:-build}
source "$(dirname "$0")/../common/real_run.sh"
real_xvfb 1280x1024x24
real_probe "${1:-/tmp/zd_real_render_world.png}" 12
wait "$PROBE"
real_closed_cleanly
ini="$(find "$R" -name Render.ini | head -1)"
[[ -n "$ini" ]] || { echo "no Render.ini written"; exit 1; }
grep -n "^\[" "$ini"
keys="$(tr -d '\r' < "$ini" | awk '/^\[/{on = ($0 == "[PhotoRealRenderSettings]" || $0 == "[PhotoRealUserRenderSettings]"); next}
            on && /=/{sub(/=.*/, ""); printf "%s ", $0}')"
expected="MaxRefl UsePerspective SampleCutoff OrthoFieldOfView PerspFieldOfView Shadows TranspShadows ImgFileName ImgType ImgWidth ImgHeight AutoClip ClipNear ClipFar allow_shadows transparency reflections anti_aliasing anti_alias_edges anti_alias_reflections anti_alias_shadows texture_quality oversampling_level use_ambient_light default_ambient_light_intensity ambient_light_intensity ambient_light_color max_ray_bounces min_ray_contribution override_global_bounces max_reflections max_refractions "
[[ "$keys" == "$expected" ]] || { echo "keys: $keys"; exit 1; }
echo "Render.ini written at shut-down in key order"
