// Scenes of the shading suites: materials of a reflectance prototype, boxes and floors, the
// photorealistic styles rendered into memory, and the golden-picture comparison.
#pragma once

#include "raytrace_fixture.h"

#include "common/test_support.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>

namespace rttest {

struct Arg {
    const char* name;
    LiValue value;
};

class Shading : public Renderer {
protected:
    // A shader of a prototype with the arguments set (each must be accepted).
    static LiHandle Shader(uint32_t cls, const char* prototype, std::initializer_list<Arg> args = {}) {
        LiHandle s = LiShaderCreate(cls, prototype);
        EXPECT_NE(s, 0u) << prototype;
        for (const Arg& a : args)
            EXPECT_EQ(LiShaderSetArg(s, a.name, a.value), kLiOk) << prototype << " " << a.name;
        return s;
    }
    // A material of a colour, a reflectance and optionally a transparency shader.
    static LiHandle Surface(LiVec3 colour, const char* reflectance, std::initializer_list<Arg> args = {},
                            LiHandle transparency = 0) {
        LiHandle m = Material(colour.x, colour.y, colour.z);
        LiHandle r = Shader(kLiClassReflectance, reflectance, args);
        EXPECT_EQ(LiMaterialSetShader(m, r), kLiOk);
        LiShaderDestroy(r);
        if (transparency) {
            EXPECT_EQ(LiMaterialSetShader(m, transparency), kLiOk);
            LiShaderDestroy(transparency);
        }
        return m;
    }
    // A square floor of side 2 * half at height z, facing up.
    static LiHandle Floor(float half, float z = 0, float cx = 0, float cy = 0) {
        const float pos[] = {cx - half, cy - half, z, cx + half, cy - half, z,
                             cx + half, cy + half, z, cx - half, cy + half, z};
        LiVertexData sets[] = {{kLiVertexPositions, kLiDataFloatTriples, pos}};
        return LiPrimitiveCreatePolygon(4, 1, sets);
    }
    // A closed box between two corners.
    static LiHandle Box(LiVec3 lo, LiVec3 hi) {
        const float pos[] = {lo.x, lo.y, lo.z, hi.x, lo.y, lo.z, hi.x, hi.y, lo.z, lo.x, hi.y, lo.z,
                             lo.x, lo.y, hi.z, hi.x, lo.y, hi.z, hi.x, hi.y, hi.z, lo.x, hi.y, hi.z};
        const int32_t faces[] = {0, 3, 2, 1, 4, 5, 6, 7, 0, 1, 5, 4, 1, 2, 6, 5, 2, 3, 7, 6, 3, 0, 4, 7};
        LiVertexData sets[] = {{kLiVertexPositions, kLiDataFloatTriples, pos}};
        return LiPrimitiveCreateMesh(8, 6, 4, faces, 1, sets);
    }
    static LiHandle WithMaterial(LiHandle primitive, LiHandle material) {
        EXPECT_NE(primitive, 0u);
        EXPECT_EQ(LiPrimitiveSetMaterial(primitive, material), kLiOk);
        return primitive;
    }
    static void Background(float r, float g, float b) {
        LiHandle plain = LiShaderCreate(kLiClassBackground, "plain");
        LiShaderSetArg(plain, "colour", LiValue::Triple(kLiColour, r, g, b));
        ASSERT_EQ(LiBackgroundSet(plain), kLiOk);
        LiShaderDestroy(plain);
    }
    // A render style of class 0x8C0001 with arguments.
    static LiHandle Style(const char* name, std::initializer_list<Arg> args = {}) {
        LiHandle s = LiInterfaceCreate(kLiClassInterface, name);
        EXPECT_NE(s, 0u) << name;
        for (const Arg& a : args)
            EXPECT_EQ(LiShaderSetArg(s, a.name, a.value), kLiOk) << name << " " << a.name;
        return s;
    }
    // Renders with a style into a new image; the pixels (RGB rows).
    static std::vector<uint8_t> Photo(LiHandle style, int32_t width, int32_t height) {
        LiHandle image = LiImageCreate(width, height, 24);
        EXPECT_EQ(LiImageAllocateData(image), kLiOk);
        LiHandle driver = Driver("lidrvimg");
        EXPECT_EQ(LiDriverSet(driver), kLiOk);
        EXPECT_EQ(LiDriverSetControl(driver, kLiControlTargetImage, LiValue::Handle(image)), kLiOk);
        EXPECT_EQ(LiRenderStyleExecute(style), kLiOk);
        std::vector<uint8_t> pixels(LiImageData(image), LiImageData(image) + width * height * 3);
        LiImageDestroy(image);
        return pixels;
    }
    static std::vector<uint8_t> Photo(int32_t width, int32_t height, std::initializer_list<Arg> args = {}) {
        LiHandle style = Style("photorealistic", args);
        std::vector<uint8_t> px = Photo(style, width, height);
        LiShaderDestroy(style);
        return px;
    }
};

// Golden pictures: tests/fixtures/raytrace/<name>.png, made by tools/remake_raytrace_goldens.sh
// from the binary pictures the suite writes into $ZD_RAYTRACE_PICTURES_OUT. A picture matches
// when every channel is within 3 of the golden one but for at most 0.2 % of the pixels.
inline void ExpectGolden(const std::string& name, const std::vector<uint8_t>& pixels, int32_t width,
                         int32_t height) {
    if (const char* out = std::getenv("ZD_RAYTRACE_PICTURES_OUT")) {
        std::ofstream ppm(std::string(out) + "/" + name + ".ppm", std::ios::binary);
        ppm << "P6\n" << width << " " << height << "\n255\n";
        ppm.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    }
    const std::string path = zdtest::FixturesDir() + "/raytrace/" + name + ".png";
    LiHandle golden = LiImageRead(path.c_str());
    ASSERT_NE(golden, 0u) << "no golden picture " << path << "; run tools/remake_raytrace_goldens.sh";
    int32_t w = 0, h = 0, bpp = 0;
    ASSERT_EQ(LiImageEnquire(golden, &w, &h, &bpp), kLiOk);
    ASSERT_EQ(w, width);
    ASSERT_EQ(h, height);
    ASSERT_EQ(bpp, 24);
    const uint8_t* g = LiImageData(golden);
    size_t beyond = 0;
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i)
        for (int k = 0; k < 3; ++k)
            if (std::abs(int(pixels[i * 3 + k]) - int(g[i * 3 + k])) > 3) {
                ++beyond;
                break;
            }
    EXPECT_LE(beyond, static_cast<size_t>(width) * height / 500) << name << ": pixels off the golden picture";
    LiImageDestroy(golden);
}

}  // namespace rttest
