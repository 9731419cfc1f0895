#!/usr/bin/env bash
# Remakes the golden pictures of the renderer's shading suite (tests/fixtures/raytrace/) and of the
# render command's road (tests/fixtures/render/) from
# the pictures the golden tests draw. Run it only after checking by eye that the new pictures
# are right; the tests themselves never write into tests/fixtures.
#   tools/remake_raytrace_goldens.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-build}"
OUT="$(mktemp -d)"
trap 'rm -rf "$OUT"' EXIT
ZD_RAYTRACE_PICTURES_OUT="$OUT" "$BUILD_DIR/test_raytrace" --gtest_filter='Golden*.*' >/dev/null || true
ZD_RAYTRACE_PICTURES_OUT="$OUT" "$BUILD_DIR/test_renderdata" --gtest_filter='ShippedMaterials.*Golden*' >/dev/null || true
mkdir -p tests/fixtures/raytrace
for name in spheres soft aa iir_coarse iir_full textures decal environment sun edges preview_miscphong; do
    [[ -f "$OUT/$name.ppm" ]] || { echo "no picture $name was drawn" >&2; exit 1; }
    python3 - "$OUT/$name.ppm" "tests/fixtures/raytrace/$name.png" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
magic, w, h, top, pixels = data.split(maxsplit=4)
w, h = int(w), int(h)
rows = b''.join(b'\x00' + pixels[y * w * 3:(y + 1) * w * 3] for y in range(h))
def chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff)
png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0)) + \
      chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b'')
open(sys.argv[2], 'wb').write(png)
PY
    echo "tests/fixtures/raytrace/$name.png"
done

# The render command's roads: the block and the sphere ray traced into the model window, two
# blocks in the default material of the program tree, a block's shadow under a placed spot, and
# a chrome block under the default environment map, a chrome ball under the studio cross; the shipped logo decal on a block's top face.
ROAD_OUT="$(mktemp -d)"
trap 'rm -rf "$OUT" "$ROAD_OUT"' EXIT
QT_QPA_PLATFORM=offscreen ZD_RENDER_PICTURES_OUT="$ROAD_OUT" "$BUILD_DIR/test_app" \
    --gtest_filter='RenderRoad.RayTracedWithShadowsIntoTheWindowAndShownAgain:RenderMaterialRoad.BlocksWithoutMaterial*:LightRenderRoad.ASpotLight*:RenderEnvMapRoad.*:DecalRenderRoad.*' \
    >/dev/null || true
mkdir -p tests/fixtures/render
for name in road_render road_material road_spot_shadow road_chrome_env road_chrome_ball_cross decal_block; do
    [[ -f "$ROAD_OUT/$name.png" ]] || { echo "no picture $name was drawn" >&2; exit 1; }
    cp "$ROAD_OUT/$name.png" "tests/fixtures/render/$name.png"
    echo "tests/fixtures/render/$name.png"
done
