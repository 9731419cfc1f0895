// Whole pictures of the textured renderer: pictures, patterns and bumps, stacked decals, chrome
// spheres in environments of three layouts, the noon sun's shadows, and edges drawn over a
// shaded part, each against its golden picture.
#include "raytrace_shading_fixture.h"

#include "raytrace/li_driver.h"
#include "raytrace/li_environment.h"
#include "raytrace/li_sun.h"

#include <cmath>

namespace rttest {
namespace {

// Builds small scenes of known geometry, renders them at 320 x 200 and compares the pixels with a
// golden picture by name. The renderer's scene is shared state: primitives, lights, background and
// view 0 are set by separate calls, so whatever a test needs must be in place before the picture
// is taken. The fixture's helpers make the images, materials and views. Four tests take their
// pictures with Photo; the edge test instead runs two render styles into one image of its own.
constexpr int kWidth = 320, kHeight = 200;

// Helpers that return a handle check with EXPECT, because GoogleTest's ASSERT macros compile only
// in functions returning void. An ASSERT that fails in a void helper leaves that helper, not the
// test that called it.
class GoldenTextures : public Shading {
protected:
    // The colour callback is asked once for each pixel, row by row from y = 0, and answers in
    // 0..255. The casts drop fractions and do not clamp, so a callback must stay within that
    // range.
    template <class F>
    static LiHandle Picture(int32_t w, int32_t h, F colour) {
        LiHandle image = LiImageCreate(w, h, 24);
        // Must come before LiImageData, which has no pixels to point at until the image is
        // allocated.
        EXPECT_EQ(LiImageAllocateData(image), kLiOk);
        uint8_t* px = LiImageData(image);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const LiVec3 c = colour(x, y);
                // Rows are packed without padding, red first: in a 64-wide picture pixel (2, 1)
                // starts at byte (64 + 2) * 3 = 198.
                px[(y * w + x) * 3 + 0] = static_cast<uint8_t>(c.x);
                px[(y * w + x) * 3 + 1] = static_cast<uint8_t>(c.y);
                px[(y * w + x) * 3 + 2] = static_cast<uint8_t>(c.z);
            }
        return image;
    }
    // A label: a yellow disc with a dark ring on blue, and a red bar across its top.
    static LiHandle Label() {
        return Picture(64, 64, [](int32_t x, int32_t y) {
            // 31.5 is the middle of pixels 0..63, so the disc is symmetric. The ring ends at
            // radius 22 and first appears in row 10, which keeps it clear of the bar in rows 0..7.
            const double dx = x - 31.5, dy = y - 31.5, r = std::sqrt(dx * dx + dy * dy);
            if (y < 8)
                return LiVec3{200, 30, 30};
            if (r < 18)
                return LiVec3{240, 210, 40};
            if (r < 22)
                return LiVec3{40, 40, 40};
            return LiVec3{40, 80, 190};
        });
    }
    // Adds to the material it is given and returns the same handle, so a call can wrap Lit inside
    // WithMaterial.
    static LiHandle With(LiHandle material, std::initializer_list<LiHandle> shaders) {
        for (LiHandle s : shaders)
            EXPECT_EQ(LiMaterialSetShader(material, s), kLiOk);
        return material;
    }
    // Colour and reflectance are different shader classes, so the second LiMaterialSetShader adds
    // to the first and does not replace it.
    static LiHandle Lit(LiHandle colour, const char* reflectance = "matte") {
        LiHandle m = LiMaterialCreate();
        EXPECT_EQ(LiMaterialSetShader(m, colour), kLiOk);
        LiHandle r = Shader(kLiClassReflectance, reflectance);
        EXPECT_EQ(LiMaterialSetShader(m, r), kLiOk);
        return m;
    }
    static void Perspective(LiVec3 eye, LiVec3 target, double fov) {
        ASSERT_EQ(LiViewSetPinhole(0, eye, target, {0, 0, 1}, kLiProjectionPerspective, fov), kLiOk);
        ASSERT_EQ(LiViewSetResolution(0, kWidth, kHeight, 1.0), kLiOk);
    }
    static void Daylight() {
        // Shines from (4, -5, 8) towards the origin with z up, so shadows fall towards -x and +y:
        // a point 1 unit high casts its shadow 4/8 = 0.5 to the left in x and 5/8 = 0.625 on in y.
        // Only this light gets shadows; the ambient one keeps shaded areas from going black.
        LiHandle sun = Light("distant", 0.85f, {4, -5, 8}, {0, 0, 0});
        LiShaderSetArg(sun, "shadows", LiValue::Bool(true));
        SetLights({Light("ambient", 0.25f), sun});
        LiHandle sky = Shader(kLiClassBackground, "graduated",
                              {{"top colour", LiValue::Triple(kLiColour, 0.35f, 0.45f, 0.7f)},
                               {"bottom colour", LiValue::Triple(kLiColour, 0.85f, 0.87f, 0.9f)}});
        ASSERT_EQ(LiBackgroundSet(sky), kLiOk);
    }
    static LiHandle Space(const char* name, std::initializer_list<Arg> args) {
        return Shader(kLiClassTextureSpace, name, args);
    }
    static LiValue P(float x, float y, float z) { return LiValue::Triple(kLiPoint, x, y, z); }
};

TEST_F(GoldenTextures, PicturesPatternsAndBumps) {
    LiHandle label = Label();
    // One picture shader serves both the wall and the cylinder. The texture space set on each
    // primitive decides where the label lands, so the shader itself carries no placement.
    LiHandle picture = Shader(kLiClassColour, "wrapped image", {{"image", LiValue::Handle(label)}});
    // The label on an upright plane and wrapped twice around a cylinder; a checker sphere; a
    // rough grey floor.
    const float wall[] = {-5, 2, 0, -1, 2, 0, -1, 2, 4, -5, 2, 4};
    LiVertexData sets[] = {{kLiVertexPositions, kLiDataFloatTriples, wall}};
    LiHandle plane = WithMaterial(LiPrimitiveCreatePolygon(4, 1, sets), Lit(picture));
    // The wall is 4 x 4 with a corner at the origin given here, so scale 4 makes one label cover
    // it exactly. The normal points to -y, towards the eye.
    LiPrimitiveSetTextureSpace(plane, Space("arbitrary plane", {{"origin", P(-5, 2, 0)},
                                                                {"normal vector", LiValue::Triple(kLiVector, 0, -1, 0)},
                                                                {"up", LiValue::Triple(kLiVector, 0, 0, 1)},
                                                                {"scale", LiValue::Float(4)}}));
    LiHandle cylinder = WithMaterial(LiPrimitiveCreateCylinder({1, 1, 0}, {1, 1, 3}, 1), Lit(picture));
    // The origin (1, 0, 0) lies on the surface, one radius from the axis on the eye's side. A
    // height of 3 over a scale of 1.5 along the axis gives two labels one above the other.
    LiPrimitiveSetTextureSpace(cylinder, Space("cylindrical", {{"origin", P(1, 0, 0)}, {"centre point", P(1, 1, 0)},
                                                               {"scale along axis", LiValue::Float(1.5f)},
                                                               {"scale around axis", LiValue::Float(0.5f)}}));
    LiHandle checker = Shader(kLiClassColour, "checker", {{"colour", LiValue::Triple(kLiColour, 0.9f, 0.9f, 0.85f)},
                                                          {"check colour", LiValue::Triple(kLiColour, 0.7f, 0.1f, 0.1f)},
                                                          {"scale", LiValue::Float(0.4f)}});
    LiHandle ball = WithMaterial(LiPrimitiveCreateSphere({4, -1, 1}, 1), Lit(checker, "plastic"));
    LiHandle grey = Shader(kLiClassColour, "plain", {{"colour", LiValue::Triple(kLiColour, 0.6f, 0.6f, 0.6f)}});
    LiHandle rough = Shader(kLiClassDisplacement, "rough", {{"amplitude", LiValue::Float(0.05f)},
                                                            {"scale", LiValue::Float(0.3f)}});
    // Displacement is a third shader class, so With adds it beside the colour and reflectance that
    // Lit has already set.
    LiHandle floor = WithMaterial(Floor(10), With(Lit(grey), {rough}));
    SetPrimitives({floor, plane, cylinder, ball});
    Daylight();
    Perspective({0, -10, 4}, {0, 0, 1.2f}, 55);
    ExpectGolden("textures", Photo(kWidth, kHeight, {{"texture quality", LiValue::Int(1)}}), kWidth, kHeight);
}

TEST_F(GoldenTextures, StackedDecalsOnAPlainBase) {
    // Two decals on a light floor: the label with soft edges, and a second decal whose red shows
    // only inside the "wrapped square" of its transparency (the middle of its own square).
    LiHandle base = Shader(kLiClassColour, "plain", {{"colour", LiValue::Triple(kLiColour, 0.75f, 0.75f, 0.7f)}});
    LiHandle logo = Shader(kLiClassColour, "wrapped image", {{"image", LiValue::Handle(Label())}});
    // A decal is itself a colour shader that takes another as its base, which is what makes
    // stacking possible: plain floor, then this decal, then the second with this one as its base.
    // The fuzz is a fraction of the decal's square, so 0.08 of scale 3 softens about 0.24 units.
    LiHandle first = Shader(kLiClassColour, "decal",
                            {{"base colour", LiValue::Handle(base)}, {"decal colour", LiValue::Handle(logo)},
                             {"decal texture space", LiValue::Handle(Space("arbitrary plane", {{"origin", P(-3, -1.5f, 0)},
                                                                                              {"scale", LiValue::Float(3)}}))},
                             {"s fuzz", LiValue::Float(0.08f)}, {"t fuzz", LiValue::Float(0.08f)}});
    LiHandle red = Shader(kLiClassColour, "plain", {{"colour", LiValue::Triple(kLiColour, 0.8f, 0.1f, 0.1f)}});
    // The limits are in the decal's own coordinates. With the second decal's scale of 2, the span
    // 0.2..0.8 leaves a red square (0.8 - 0.2) * 2 = 1.2 units on a side.
    LiHandle crop = Shader(kLiClassTransparency, "wrapped square", {{"s min", LiValue::Float(0.2f)}, {"s max", LiValue::Float(0.8f)},
                                                                    {"t min", LiValue::Float(0.2f)}, {"t max", LiValue::Float(0.8f)}});
    LiHandle second = Shader(kLiClassColour, "decal",
                             {{"base colour", LiValue::Handle(first)}, {"decal colour", LiValue::Handle(red)},
                              {"decal transparency", LiValue::Handle(crop)},
                              {"decal texture space", LiValue::Handle(Space("arbitrary plane", {{"origin", P(1, -1, 0)},
                                                                                               {"scale", LiValue::Float(2)}}))}});
    // Only the outermost decal goes into the material; it reaches the first decal and the plain
    // floor through its base colour.
    SetPrimitives({WithMaterial(Floor(6), Lit(second))});
    Daylight();
    Perspective({0, -7, 6}, {0, 0, 0}, 50);
    ExpectGolden("decal", Photo(kWidth, kHeight, {{"texture quality", LiValue::Int(1)}}), kWidth, kHeight);
}

TEST_F(GoldenTextures, ChromeSpheresInThreeLayouts) {
    // Cube faces of their own hue with a white grid; the cross of the same faces; a latlong sky
    // over a brown ground. Each layout is seen in its own third of the picture.
    const LiVec3 hues[6] = {{200, 60, 60}, {60, 200, 60}, {70, 110, 220}, {120, 90, 60}, {220, 200, 80}, {160, 70, 200}};
    // Lines fall on pixels 0, 16, 32 and 48 of a 64-pixel face. Columns and rows 63 have none, so
    // the line between two adjoining faces comes from one of them only.
    const auto face = [&](int f, int32_t x, int32_t y) {
        return x % 16 == 0 || y % 16 == 0 ? LiVec3{240, 240, 240} : hues[f];
    };
    LiHandle faces[6];
    for (int f = 0; f < 6; ++f)
        faces[f] = Picture(64, 64, [&, f](int32_t x, int32_t y) { return face(f, x, y); });
    // Column and row of each face in a cross of 3 x 4 cells, 64 pixels each, in the same face
    // order as the array for the cube. Pixel (130, 70) is in cell (2, 1), so it takes face 0 at
    // (2, 6) and is plain {200, 60, 60}. Cells without a face stay black. A changed order here
    // would make the cross differ from the cube.
    const int cell[6][2] = {{2, 1}, {0, 1}, {1, 0}, {1, 2}, {1, 3}, {1, 1}};
    LiHandle crossImage = Picture(192, 256, [&](int32_t x, int32_t y) {
        for (int f = 0; f < 6; ++f)
            if (x / 64 == cell[f][0] && y / 64 == cell[f][1])
                return face(f, x % 64, y % 64);
        return LiVec3{0, 0, 0};
    });
    LiHandle latlong = Picture(128, 64, [](int32_t x, int32_t y) {
        // The ground is decided first, so the white meridians, one every 16 columns and eight in
        // all, mark the sky alone. The sky brightens downwards: row 0 is {60, 100, 230}, and row
        // 31, with t = 0.96875, is {205, 216, 230} once cut to bytes.
        if (y >= 32)
            return LiVec3{110, 80, 50};
        const float t = y / 32.0f;
        return x % 16 == 0 ? LiVec3{250, 250, 250} : LiVec3{60 + 150 * t, 100 + 120 * t, 230};
    });
    const LiHandle environments[3] = {LiEnvironmentCreateCube(faces), LiEnvironmentCreateCross(crossImage),
                                      LiEnvironmentCreate(latlong, kLiMapLatLong)};
    for (LiHandle e : environments)
        ASSERT_NE(e, 0u);
    // The background shader is installed once; the loop below changes only the current
    // environment.
    ASSERT_EQ(LiBackgroundSet(Shader(kLiClassBackground, "environment")), kLiOk);
    SetLights({Light("ambient", 0.2f), Light("distant", 0.8f, {3, -4, 6}, {0, 0, 0})});
    SetPrimitives({WithMaterial(LiPrimitiveCreateSphere({-3.3f, 0, 0}, 1.4f), Surface({1, 1, 1}, "mirror")),
                   WithMaterial(LiPrimitiveCreateSphere({0, 0, 0}, 1.4f), Surface({1, 1, 1}, "mirror")),
                   WithMaterial(LiPrimitiveCreateSphere({3.3f, 0, 0}, 1.4f), Surface({1, 1, 1}, "mirror"))});
    Perspective({0, -10, 2}, {0, 0, 0}, 45);
    std::vector<uint8_t> picture(kWidth * kHeight * 3);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(LiEnvironmentSet(environments[i]), kLiOk);
        // The whole scene is rendered for each environment, with view and spheres unchanged, and
        // only one strip is kept, so the strips fit together as one picture.
        const auto px = Photo(kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = i * kWidth / 3; x < (i + 1) * kWidth / 3; ++x)
                for (int k = 0; k < 3; ++k)
                    picture[(y * kWidth + x) * 3 + k] = px[(y * kWidth + x) * 3 + k];
    }
    ExpectGolden("environment", picture, kWidth, kHeight);
}

TEST_F(GoldenTextures, NoonShadowsOfTheSun) {
    // Greenwich at midsummer noon: the sun stands in the south at 62 degrees; the blocks'
    // shadows fall north.
    LiHandle when = LiTimeDateCreate();
    ASSERT_EQ(LiTimeDateSetDate(when, 2000, 6, 21), kLiOk);
    ASSERT_EQ(LiTimeDateSetTime(when, 12, 0, 0, 0), kLiOk);
    float altitude = 0, azimuth = 0, lux = 0, colour[3] = {0, 0, 0};
    // At latitude 51.48 the noon altitude in midsummer is about 90 - 51.48 + 23.44 = 62 degrees.
    // The date and time must be set first, and the altitude found here feeds the intensity below.
    ASSERT_EQ(LiSunPosition(51.48f, 0, when, &altitude, &azimuth), kLiOk);
    ASSERT_EQ(LiSunIntensity(altitude, when, 0, kLiUnitsLux, &lux, colour), kLiOk);
    LiHandle sun = LiShaderCreate(kLiClassLight, "sun");
    ASSERT_NE(sun, 0u);
    LiShaderSetArg(sun, "altitude", LiValue::Float(altitude));
    LiShaderSetArg(sun, "azimuth", LiValue::Float(azimuth));
    LiShaderSetArg(sun, "time", LiValue::Handle(when));
    // The square root squeezes the wide range of daylight into a usable light intensity: 160000
    // lux would give 1, and 40000 lux, a quarter of that, gives 0.5.
    LiShaderSetArg(sun, "intensity", LiValue::Float(std::sqrt(lux) / 400));
    LiShaderSetArg(sun, "colour", LiValue::Triple(kLiColour, colour[0], colour[1], colour[2]));
    LiShaderSetArg(sun, "shadows", LiValue::Bool(true));
    SetLights({Light("ambient", 0.25f), sun});
    Background(0.45f, 0.6f, 0.85f);
    // At 62 degrees a shadow is about 0.53 times as long as its block is high, so the heights 3,
    // 1.5 and 0.8 give shadows of about 1.6, 0.8 and 0.4 units.
    SetPrimitives({WithMaterial(Floor(10), Surface({0.8f, 0.8f, 0.78f}, "matte")),
                   WithMaterial(Box({-3, -1, 0}, {-1.5f, 0.5f, 3}), Surface({0.7f, 0.3f, 0.25f}, "matte")),
                   WithMaterial(Box({0, 0, 0}, {1, 1, 1.5f}), Surface({0.3f, 0.5f, 0.7f}, "matte")),
                   WithMaterial(Box({2.5f, -1.5f, 0}, {3, 2, 0.8f}), Surface({0.4f, 0.6f, 0.3f}, "matte"))});
    Perspective({6, -9, 7}, {0, 0.5f, 0.5f}, 50);
    ExpectGolden("sun", Photo(kWidth, kHeight), kWidth, kHeight);
}

TEST_F(GoldenTextures, EdgesOverAShadedPart) {
    // A stepped block (two boxes) and a sphere, shaded, then their edges (visible creases and silhouettes,
    // two pixels wide, dark blue) over the picture.
    LiHandle lower = WithMaterial(Box({-2, -1, 0}, {2, 1, 1}), Surface({0.8f, 0.6f, 0.3f}, "plastic"));
    LiHandle upper = WithMaterial(Box({0, -1, 1}, {2, 1, 2}), Surface({0.8f, 0.6f, 0.3f}, "plastic"));
    LiHandle ball = WithMaterial(LiPrimitiveCreateSphere({3.5f, 1.5f, 1}, 1), Surface({0.3f, 0.6f, 0.8f}, "plastic"));
    // The floor sits a little below zero so that it does not coincide with the underside of the
    // lower box at z = 0.
    SetPrimitives({WithMaterial(Floor(8, -0.001f), Surface({0.85f, 0.85f, 0.85f}, "matte")), lower, upper, ball});
    Daylight();
    Perspective({5, -8, 6}, {0.5f, 0, 0.8f}, 45);
    // The test owns this image because both passes have to draw into the same pixels.
    LiHandle image = LiImageCreate(kWidth, kHeight, 24);
    ASSERT_EQ(LiImageAllocateData(image), kLiOk);
    LiHandle driver = Driver("lidrvimg");
    ASSERT_EQ(LiDriverSet(driver), kLiOk);
    // The memory driver needs a target image before a style runs; without one the render is
    // refused.
    ASSERT_EQ(LiDriverSetControl(driver, kLiControlTargetImage, LiValue::Handle(image)), kLiOk);
    LiHandle photo = Style("photorealistic");
    // The shaded pass must run first, since the edges are drawn over its pixels.
    ASSERT_EQ(LiRenderStyleExecute(photo), kLiOk);
    // The edge pass sees the part alone, against the scene of the render before it.
    SetPrimitives({lower, upper, ball});
    ASSERT_EQ(LiDriverLineThickness(0, 2), kLiOk);
    // The line colour is given in 0..255, unlike the surface colours above, which run from 0 to 1.
    LiHandle vector = Style("vector", {{"line colour", LiValue::Triple(kLiColour, 20, 30, 120)},
                                       {"visible edges", LiValue::Flags(8 | 4)}, {"ignore edges", LiValue::Flags(16)}});
    ASSERT_EQ(LiRenderStyleExecute(vector), kLiOk);
    // The two pointers form a range that is copied into a byte vector: 320 * 200 * 3 = 192000
    // bytes.
    ExpectGolden("edges", {LiImageData(image), LiImageData(image) + kWidth * kHeight * 3}, kWidth, kHeight);
}

}  // namespace
}  // namespace rttest
