#!/usr/bin/env bash
# Remakes the golden pictures of the OpenGL display tests (tests/fixtures/display/) from the
# pictures the block test, the view drawing scene, the view tools' scene and the view-rotation
# panel draw. Run it only after checking by eye
# that the new pictures are right; the tests themselves never write into tests/fixtures.
#   tools/remake_display_goldens.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-build}"
OUT="$(mktemp -d)"
trap 'rm -rf "$OUT"' EXIT
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$OUT/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
ZD_DISPLAY_PICTURES_OUT="$OUT" "$BUILD_DIR/test_display" \
    --gtest_filter='RenderEntityTest.TheShadedBlockMatchesItsGoldenPictures:ViewDrawSceneTest.TheSceneIn*Golden*:ViewDrawSceneTest.TheSceneThrough*:TrackballPictures.*:SoftShadeTest.*Golden*:ViewToolsScene.*:AnalysisDisplayTest.RoadTheCurvaturePlotOfASelectedSphere:AnalysisDisplayTest.RoadTheEnvironmentMapMode*:AnalysisDisplayTest.RoadTheZebraCount*' \
    >/dev/null || true
mkdir -p tests/fixtures/display
for name in block_gouraud.png block_flat.png view_scene_gl.png view_scene_device.png \
    trackball_drag.png trackball_buttons.png trackball_pressed.png zebra_sphere_33.png block_printed.png \
    view_tools_turned.png view_tools_panned.png view_tools_zoomed.png curvature_legend.png env_map_thickest_sphere.png zebra_count12_axis_y.png; do
    [[ -f "$OUT/$name" ]] || { echo "no picture $name was drawn" >&2; exit 1; }
    cp "$OUT/$name" "tests/fixtures/display/$name"
    echo "tests/fixtures/display/$name"
done
