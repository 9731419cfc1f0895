// The renderer's texture spaces, pictures, decals, patterns, backgrounds and environments: the
// mappings by their formulas, and pictures probed at their pixels.
#include "raytrace_shading_fixture.h"

#include "raytrace/li_environment.h"
#include "raytrace/li_backdrop.h"

#include <array>
#include <cmath>
#include <set>
#include <string>

namespace rttest {
namespace {

class Textures : public Shading {
protected:
    // A solid-colour or patterned image of a size; its pixels come from a function of (x, y).
    template <class F>
    static LiHandle Picture(int32_t w, int32_t h, F colour) {
        LiHandle image = LiImageCreate(w, h, 24);
        EXPECT_EQ(LiImageAllocateData(image), kLiOk);
        uint8_t* px = LiImageData(image);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const LiVec3 c = colour(x, y);
                px[(y * w + x) * 3 + 0] = static_cast<uint8_t>(c.x);
                px[(y * w + x) * 3 + 1] = static_cast<uint8_t>(c.y);
                px[(y * w + x) * 3 + 2] = static_cast<uint8_t>(c.z);
            }
        return image;
    }
    static LiHandle Solid(int32_t w, int32_t h, LiVec3 c) {
        return Picture(w, h, [c](int32_t, int32_t) { return c; });
    }
    // Red, green / blue, white.
    static LiHandle Quadrants() {
        return Picture(2, 2, [](int32_t x, int32_t y) {
            static const LiVec3 c[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
            return c[y * 2 + x];
        });
    }
    // A material that shows its colour unlit ("constant" reflectance) of a colour shader.
    static LiHandle Unlit(LiHandle colourShader, LiHandle transparency = 0) {
        LiHandle m = LiMaterialCreate();
        EXPECT_EQ(LiMaterialSetShader(m, colourShader), kLiOk);
        LiHandle r = Shader(kLiClassReflectance, "constant");
        EXPECT_EQ(LiMaterialSetShader(m, r), kLiOk);
        LiShaderDestroy(r);
        if (transparency) {
            EXPECT_EQ(LiMaterialSetShader(m, transparency), kLiOk);
        }
        return m;
    }
    static LiHandle PlaneSpace(LiVec3 origin, float scale, float aspect = 1) {
        return Shader(kLiClassTextureSpace, "arbitrary plane",
                      {{"origin", LiValue::Triple(kLiPoint, origin.x, origin.y, origin.z)},
                       {"scale", LiValue::Float(scale)}, {"aspect ratio", LiValue::Float(aspect)}});
    }
    static const uint8_t* At(const std::vector<uint8_t>& px, int32_t width, int x, int y) {
        return px.data() + (static_cast<size_t>(y) * width + x) * 3;
    }
    static detail::ShaderObject* Object(LiHandle shader) {
        return detail::Sys().handles.Get<detail::ShaderObject>(shader, detail::Kind::Shader).get();
    }
};

#define EXPECT_RGB(p, r, g, b, tol)          \
    do {                                     \
        EXPECT_NEAR((p)[0], r, tol) << #p;   \
        EXPECT_NEAR((p)[1], g, tol) << #p;   \
        EXPECT_NEAR((p)[2], b, tol) << #p;   \
    } while (0)

TEST_F(Textures, SpacesMapPointsByTheirFormulas) {
    const auto P = [](float x, float y, float z) { return LiValue::Triple(kLiPoint, x, y, z); };
    const auto V = [](float x, float y, float z) { return LiValue::Triple(kLiVector, x, y, z); };
    struct Point {
        detail::Vec p, n;
        double s, t;
    };
    struct Case {
        const char* space;
        std::vector<Arg> args;
        std::vector<Point> points;
    };
    const detail::Vec up{0, 0, 1};
    const std::vector<Case> cases = {
        {"arbitrary plane",
         {{"origin", P(0, 0, 0)}, {"normal vector", V(0, 0, 1)}, {"up", V(0, 1, 0)}, {"scale", LiValue::Float(2)},
          {"aspect ratio", LiValue::Float(1.5f)}},
         {{{3, 2, 0}, up, 1, 1}, {{0, 0, 0}, up, 0, 0}, {{-3, 0, 5}, up, -1, 0}, {{1.5, -1, 0}, up, 0.5, -0.5},
          {{6, 4, 1}, up, 2, 2}}},
        {"cylindrical",
         {{"origin", P(1, 0, 0)}, {"centre point", P(0, 0, 0)}, {"axis direction", V(0, 0, 1)},
          {"scale along axis", LiValue::Float(2)}, {"scale around axis", LiValue::Float(1)}},
         {{{-1, 0, 0}, up, 0.5, 0}, {{0, 1, 3}, up, 0.25, 1.5}, {{1, 0, 1}, up, 0, 0.5}, {{0, -2, 0}, up, 0.75, 0},
          {{1, 1, -2}, up, 0.125, -1}}},
        {"spherical",
         {{"origin", P(1, 0, 0)}, {"centre point", P(0, 0, 0)}, {"axis direction", V(0, 0, 1)},
          {"longitude scale", LiValue::Float(1)}, {"latitude scale", LiValue::Float(1)}},
         {{{-1, 0, 0}, up, 0.5, 0}, {{0, 1, 0}, up, 0.25, 0}, {{1, 0, -1}, up, 0, -0.25}, {{0, -1, 1}, up, 0.75, 0.25},
          {{0, 0, 2}, up, 0, 0.5}}},
        {"z plane", {{"scale", LiValue::Float(2)}},
         {{{2, 4, 7}, up, 1, 2}, {{-2, 0, 0}, up, -1, 0}, {{0, 0, 0}, up, 0, 0}, {{1, 1, 1}, up, 0.5, 0.5}, {{3, -5, 9}, up, 1.5, -2.5}}},
        {"x plane", {{"scale", LiValue::Float(2)}},
         {{{9, 2, 4}, up, 1, 2}, {{0, -2, 0}, up, -1, 0}, {{0, 0, 0}, up, 0, 0}, {{5, 1, 1}, up, 0.5, 0.5}, {{1, 3, -5}, up, 1.5, -2.5}}},
        {"y plane", {{"scale", LiValue::Float(2)}},
         {{{2, 9, 4}, up, 1, 2}, {{-2, 0, 0}, up, -1, 0}, {{0, 0, 0}, up, 0, 0}, {{1, 5, 1}, up, 0.5, 0.5}, {{3, 1, -5}, up, 1.5, -2.5}}},
        {"auto axis", {{"scale", LiValue::Float(1)}},
         {{{3, 4, 5}, {0.2, 0.9, 0.1}, 3, 5}, {{3, 4, 5}, {-1, 0, 0}, 4, 5}, {{3, 4, 5}, {0, 0, 1}, 3, 4},
          {{3, 4, 5}, {0.6, 0.6, 0.5}, 4, 5}, {{3, 4, 5}, {0, -0.5, -0.7}, 3, 4}}},
    };
    for (const Case& c : cases) {
        LiHandle h = LiShaderCreate(kLiClassTextureSpace, c.space);
        ASSERT_NE(h, 0u) << c.space;
        for (const Arg& a : c.args)
            ASSERT_EQ(LiShaderSetArg(h, a.name, a.value), kLiOk) << c.space << " " << a.name;
        const detail::TexSpace space = detail::CompileSpace(Object(h), false);
        for (const Point& pt : c.points) {
            detail::TexPoint at;
            at.p = pt.p;
            at.n = pt.n;
            double st[2];
            space.Map(at, st);
            EXPECT_NEAR(st[0], pt.s, 1e-6) << c.space << " at " << pt.p.x << "," << pt.p.y << "," << pt.p.z;
            EXPECT_NEAR(st[1], pt.t, 1e-6) << c.space << " at " << pt.p.x << "," << pt.p.y << "," << pt.p.z;
        }
    }
    // "uv" passes the mesh's coordinates through its scales.
    LiHandle uv = Shader(kLiClassTextureSpace, "uv", {{"u scale", LiValue::Float(2)}, {"v scale", LiValue::Float(0.5f)}});
    const detail::TexSpace space = detail::CompileSpace(Object(uv), true);
    for (const auto& [u, v] : std::vector<std::pair<double, double>>{{1, 1}, {0, 0}, {-3, 0.25}, {0.5, 2}, {4, -1}}) {
        detail::TexPoint at;
        at.uv[0] = u, at.uv[1] = v;
        double st[2];
        space.Map(at, st);
        EXPECT_NEAR(st[0], u / 2, 1e-9);
        EXPECT_NEAR(st[1], v / 0.5, 1e-9);
    }
}

TEST_F(Textures, TextureSpaceNamesHaveSumsNoOtherPrototypeShares) {
    const std::set<int> sums = {955, 1166, 1536, 910, 235, 680, 681, 682};
    std::set<std::string> found;
    for (uint32_t cls : {kLiClassColour, kLiClassReflectance, kLiClassTransparency, kLiClassDisplacement,
                         kLiClassTextureSpace, kLiClassForeground, kLiClassBackground, kLiClassLight, kLiClassInterface}) {
        int32_t count = 0;
        const char* const* names = nullptr;
        ASSERT_EQ(LiShaderGetPrototypes(cls, &count, &names), kLiOk);
        for (int32_t i = 0; i < count; ++i) {
            int sum = 0;
            for (const char* c = names[i]; *c; ++c)
                sum += static_cast<unsigned char>(*c);
            if (sums.count(sum))
                found.insert(names[i]);
        }
    }
    EXPECT_EQ(found, (std::set<std::string>{"spherical", "cylindrical", "arbitrary plane", "auto axis", "uv",
                                            "x plane", "y plane", "z plane"}));
}

TEST_F(Textures, ZeroScalesAreRefusedAndKeepTheirValue) {
    const std::vector<std::pair<const char*, const char*>> scales = {
        {"spherical", "longitude scale"}, {"spherical", "latitude scale"}, {"cylindrical", "scale along axis"},
        {"cylindrical", "scale around axis"}, {"arbitrary plane", "scale"}, {"arbitrary plane", "aspect ratio"},
        {"auto axis", "scale"}, {"uv", "u scale"}, {"uv", "v scale"}, {"z plane", "scale"}};
    for (const auto& [space, arg] : scales) {
        LiHandle h = LiShaderCreate(kLiClassTextureSpace, space);
        ASSERT_EQ(LiShaderSetArg(h, arg, LiValue::Float(2.5f)), kLiOk) << space << " " << arg;
        EXPECT_NE(LiShaderSetArg(h, arg, LiValue::Float(0)), kLiOk) << space << " " << arg;
        LiValue v;
        ASSERT_EQ(LiShaderGetArg(h, arg, &v), kLiOk);
        EXPECT_EQ(v.f, 2.5f) << space << " " << arg;
        EXPECT_EQ(LiShaderSetArg(h, arg, LiValue::Float(-1)), kLiOk) << "a negative scale mirrors";
    }
    LiHandle picture = LiShaderCreate(kLiClassColour, "wrapped image");
    EXPECT_NE(LiShaderSetArg(picture, "s scale", LiValue::Float(0)), kLiOk);
}

// A 2 x 2 picture over a floor of [-1, 1]^2 seen from above on 42 x 42 pixels: pixels 10 and 31
// see the texel centres.
TEST_F(Textures, APictureShowsEachQuadrantInItsPlaceSharpOrBlended) {
    LiHandle image = Quadrants();
    LiHandle picture = Shader(kLiClassColour, "wrapped image", {{"image", LiValue::Handle(image)}});
    LiHandle floor = WithMaterial(Floor(1), Unlit(picture));
    LiHandle space = PlaneSpace({-1, -1, 0}, 2);
    EXPECT_EQ(LiPrimitiveSetTextureSpace(floor, picture), kLiWrongType);
    ASSERT_EQ(LiPrimitiveSetTextureSpace(floor, space), kLiOk);
    SetPrimitives({floor});
    TopView(2, 42, 42);
    for (int quality : {0, 1}) {
        SCOPED_TRACE(quality);
        const auto px = Photo(42, 42, {{"texture quality", LiValue::Int(quality)}});
        EXPECT_RGB(At(px, 42, 10, 10), 255, 0, 0, 1);
        EXPECT_RGB(At(px, 42, 31, 10), 0, 255, 0, 1);
        EXPECT_RGB(At(px, 42, 10, 31), 0, 0, 255, 1);
        EXPECT_RGB(At(px, 42, 31, 31), 255, 255, 255, 1);
        // Along the top half's row the colours meet at the middle: sharply, or blended.
        int mixed = 0;
        for (int x = 0; x < 42; ++x) {
            const uint8_t* p = At(px, 42, x, 10);
            mixed += p[0] > 5 && p[0] < 250;
        }
        if (quality == 0)
            EXPECT_EQ(mixed, 0);
        else
            EXPECT_GT(mixed, 10);
    }
    // Without the primitive's space the material's own takes over: "z plane" of scale 2 puts s = 0
    // (and t = 0) at the floor's middle: its upper left quarter (t 0.37) shows the picture's
    // lower row, the left column on the right.
    ASSERT_EQ(LiPrimitiveSetTextureSpace(floor, 0), kLiOk);
    LiHandle material = LiMaterialCreate();
    ASSERT_EQ(LiMaterialSetShader(material, picture), kLiOk);
    LiHandle r = Shader(kLiClassReflectance, "constant");
    LiMaterialSetShader(material, r);
    LiMaterialSetShader(material, Shader(kLiClassTextureSpace, "z plane", {{"scale", LiValue::Float(2)}}));
    LiPrimitiveSetMaterial(floor, material);
    const auto px = Photo(42, 42);
    EXPECT_RGB(At(px, 42, 25, 5), 0, 0, 255, 1);
    EXPECT_RGB(At(px, 42, 15, 5), 255, 255, 255, 1);
}

TEST_F(Textures, APictureIsReadFromItsFileOnceAndAMissingOneShowsGrey) {
    // A picture file (one of the fixtures) shows as its image does; a file that cannot be read
    // leaves the surface neutral grey.
    const std::string file = zdtest::FixturesDir() + "/raytrace/aa.png";
    LiHandle image = LiImageRead(file.c_str());
    ASSERT_NE(image, 0u);
    LiHandle floor = Floor(1);
    ASSERT_EQ(LiPrimitiveSetTextureSpace(floor, PlaneSpace({-1, -1, 0}, 2)), kLiOk);
    SetPrimitives({floor});
    TopView(2, 64, 40);
    const auto show = [&](const LiValue& source, const char* arg) {
        LiPrimitiveSetMaterial(floor, Unlit(Shader(kLiClassColour, "wrapped image", {{arg, source}})));
        return Photo(64, 40);
    };
    const auto byImage = show(LiValue::Handle(image), "image");
    EXPECT_TRUE(show(LiValue::Text(file.c_str()), "file name") == byImage);
    const auto missing = show(LiValue::Text("/no/such/picture.png"), "file name");
    for (size_t i = 0; i < missing.size(); ++i)
        ASSERT_EQ(missing[i], 128);
}

TEST_F(Textures, MipMapsAverageAFinePictureFarAway) {
    // A one-texel checker repeated 64 times over the floor on 32 pixels: the nearest texel
    // aliases to black or white, the mip-mapped picture is an even grey.
    LiHandle image = Picture(64, 64, [](int32_t x, int32_t y) {
        const float v = (x + y) % 2 ? 255.0f : 0.0f;
        return LiVec3{v, v, v};
    });
    LiHandle picture = Shader(kLiClassColour, "wrapped image", {{"image", LiValue::Handle(image)}});
    LiHandle floor = WithMaterial(Floor(1), Unlit(picture));
    ASSERT_EQ(LiPrimitiveSetTextureSpace(floor, PlaneSpace({-1, -1, 0}, 2.0f / 16)), kLiOk);
    SetPrimitives({floor});
    TopView(2, 32, 32);
    const auto sharp = Photo(32, 32, {{"texture quality", LiValue::Int(0)}});
    const auto smooth = Photo(32, 32, {{"texture quality", LiValue::Int(1)}});
    for (int x = 4; x < 28; ++x) {
        EXPECT_TRUE(At(sharp, 32, x, 16)[0] == 0 || At(sharp, 32, x, 16)[0] == 255);
        EXPECT_NEAR(At(smooth, 32, x, 16)[0], 128, 12) << x;
    }
}

TEST_F(Textures, BackgroundsAndSeeThroughSurfaces) {
    LiHandle away = Floor(0.1f, 0, 100, 100);  // outside the view
    SetPrimitives({away});
    TopView(2, 20, 20);
    LiHandle graduated = Shader(kLiClassBackground, "graduated",
                                {{"top colour", LiValue::Triple(kLiColour, 148 / 255.0f, 148 / 255.0f, 148 / 255.0f)},
                                 {"bottom colour", LiValue::Triple(kLiColour, 222 / 255.0f, 222 / 255.0f, 222 / 255.0f)}});
    ASSERT_EQ(LiBackgroundSet(graduated), kLiOk);
    for (const char* style : {"photorealistic", "simple shaded"}) {
        SCOPED_TRACE(style);
        LiHandle st = Style(style);
        const auto px = Photo(st, 20, 20);
        LiShaderDestroy(st);
        for (int x : {0, 10, 19}) {
            EXPECT_NEAR(At(px, 20, x, 0)[1], 148, 2);
            EXPECT_NEAR(At(px, 20, x, 19)[1], 222, 2);
        }
        EXPECT_LT(At(px, 20, 5, 5)[1], At(px, 20, 5, 15)[1]);
    }
    // A scaled picture fills the picture whatever its own size.
    LiHandle image = Quadrants();
    LiHandle scaled = Shader(kLiClassBackground, "scaled image", {{"image", LiValue::Handle(image)}});
    ASSERT_EQ(LiBackgroundSet(scaled), kLiOk);
    auto px = Photo(20, 20);
    EXPECT_RGB(At(px, 20, 1, 1), 255, 0, 0, 1);
    EXPECT_RGB(At(px, 20, 18, 18), 255, 255, 255, 1);

    // A plain transparency of 1 shows the background, 0 the surface.
    Background(0, 0, 1);
    for (float clear : {1.0f, 0.0f}) {
        LiHandle t = Shader(kLiClassTransparency, "plain", {{"colour", LiValue::Triple(kLiColour, clear, clear, clear)}});
        LiHandle floor = WithMaterial(Floor(1), Unlit(Shader(kLiClassColour, "plain",
                                                             {{"colour", LiValue::Triple(kLiColour, 1, 0, 0)}}), t));
        SetPrimitives({floor});
        px = Photo(20, 20);
        if (clear == 1)
            EXPECT_RGB(At(px, 20, 10, 10), 0, 0, 255, 1);
        else
            EXPECT_RGB(At(px, 20, 10, 10), 255, 0, 0, 1);
    }
}

TEST_F(Textures, ADecalShowsItsLogoInsideItsRectangleOverTheBase) {
    // A logo of red, green, blue and white over s, t in [0, 1] of a plane covering x, y in [-0.5, 0.5]
    // on a grey floor of [-1, 1]^2.
    LiHandle grey = Shader(kLiClassColour, "plain", {{"colour", LiValue::Triple(kLiColour, 0.5f, 0.5f, 0.5f)}});
    LiHandle logo = Shader(kLiClassColour, "wrapped image", {{"image", LiValue::Handle(Quadrants())}});
    LiHandle space = PlaneSpace({-0.5f, -0.5f, 0}, 1);
    for (float fuzz : {0.0f, 0.1f}) {
        SCOPED_TRACE(fuzz);
        LiHandle decal = Shader(kLiClassColour, "decal",
                                {{"base colour", LiValue::Handle(grey)}, {"decal colour", LiValue::Handle(logo)},
                                 {"decal texture space", LiValue::Handle(space)}, {"s fuzz", LiValue::Float(fuzz)},
                                 {"t fuzz", LiValue::Float(fuzz)}});
        SetPrimitives({WithMaterial(Floor(1), Unlit(decal))});
        TopView(2, 40, 40);
        const auto px = Photo(40, 40);
        EXPECT_RGB(At(px, 40, 15, 15), 255, 0, 0, 1);
        EXPECT_RGB(At(px, 40, 24, 15), 0, 255, 0, 1);
        EXPECT_RGB(At(px, 40, 15, 24), 0, 0, 255, 1);
        EXPECT_RGB(At(px, 40, 24, 24), 255, 255, 255, 1);
        for (int p : {2, 8, 31, 37})
            EXPECT_RGB(At(px, 40, p, p), 128, 128, 128, 1);
        // Along the row through the red quadrant: grey, then red; in between only within the band
        // (s from 0 to 0.1: pixels 10 and 11).
        for (int x = 0; x < 20; ++x) {
            const uint8_t* p = At(px, 40, x, 15);
            const bool between = !(p[0] == 128 && p[1] == 128) && !(p[0] == 255 && p[1] == 0);
            if (fuzz == 0) {
                EXPECT_FALSE(between) << x;
            } else if (between) {
                EXPECT_TRUE(x == 10 || x == 11) << x;
            }
        }
        if (fuzz > 0) {
            EXPECT_TRUE(At(px, 40, 10, 15)[1] > 5 && At(px, 40, 10, 15)[0] < 250);
        }
    }
    // A decal whose base colour is itself (through another decal) is refused.
    LiHandle a = Shader(kLiClassColour, "decal");
    LiHandle b = Shader(kLiClassColour, "decal", {{"base colour", LiValue::Handle(a)}});
    EXPECT_NE(LiShaderSetArg(a, "base colour", LiValue::Handle(b)), kLiOk);
}

TEST_F(Textures, MasksAndSquaresLetTheBackgroundThrough) {
    // A red floor over a blue background, its transparency a mask (black left half, white right
    // half: clear where white) or a square of [0.25, 0.75] in s and t (opaque inside).
    Background(0, 0, 1);
    LiHandle mask = Picture(2, 1, [](int32_t x, int32_t) { return x ? LiVec3{255, 255, 255} : LiVec3{0, 0, 0}; });
    const LiHandle clears[2] = {
        Shader(kLiClassTransparency, "wrapped mask", {{"image", LiValue::Handle(mask)}}),
        Shader(kLiClassTransparency, "wrapped square", {{"s min", LiValue::Float(0.25f)}, {"s max", LiValue::Float(0.75f)},
                                                        {"t min", LiValue::Float(0.25f)}, {"t max", LiValue::Float(0.75f)}})};
    TopView(2, 40, 40);
    for (int k = 0; k < 2; ++k) {
        LiHandle red = Shader(kLiClassColour, "plain", {{"colour", LiValue::Triple(kLiColour, 1, 0, 0)}});
        LiHandle floor = WithMaterial(Floor(1), Unlit(red, clears[k]));
        ASSERT_EQ(LiPrimitiveSetTextureSpace(floor, PlaneSpace({-1, -1, 0}, 2)), kLiOk);
        SetPrimitives({floor});
        const auto px = Photo(40, 40);
        if (k == 0) {
            EXPECT_RGB(At(px, 40, 5, 20), 255, 0, 0, 1);
            EXPECT_RGB(At(px, 40, 34, 20), 0, 0, 255, 1);
        } else {
            EXPECT_RGB(At(px, 40, 20, 20), 255, 0, 0, 1);
            EXPECT_RGB(At(px, 40, 3, 20), 0, 0, 255, 1);
            EXPECT_RGB(At(px, 40, 20, 36), 0, 0, 255, 1);
        }
    }
    // A decal whose transparency is 1 leaves its base alone.
    LiHandle grey = Shader(kLiClassColour, "plain", {{"colour", LiValue::Triple(kLiColour, 0.5f, 0.5f, 0.5f)}});
    LiHandle green = Shader(kLiClassColour, "plain", {{"colour", LiValue::Triple(kLiColour, 0, 1, 0)}});
    LiHandle clear = Shader(kLiClassTransparency, "plain", {{"colour", LiValue::Triple(kLiColour, 1, 1, 1)}});
    LiHandle decal = Shader(kLiClassColour, "decal", {{"base colour", LiValue::Handle(grey)}, {"decal colour", LiValue::Handle(green)},
                                                      {"decal transparency", LiValue::Handle(clear)},
                                                      {"decal texture space", LiValue::Handle(PlaneSpace({-1, -1, 0}, 2))}});
    SetPrimitives({WithMaterial(Floor(1), Unlit(decal))});
    EXPECT_RGB(At(Photo(40, 40), 40, 20, 20), 128, 128, 128, 1);
}

TEST_F(Textures, PatternsShowTwoColours) {
    // A checker of scale 0.5 over the floor: alternating cells; a grid shows lines on its ground.
    LiHandle checker = Shader(kLiClassColour, "checker", {{"scale", LiValue::Float(0.5f)}});
    SetPrimitives({WithMaterial(Floor(1, 0.25f), Unlit(checker))});
    TopView(2, 40, 40);
    auto px = Photo(40, 40);
    EXPECT_RGB(At(px, 40, 5, 5), 0, 0, 0, 1);  // x -0.75, y 0.75: cells -2 + 1 + 0 odd
    EXPECT_RGB(At(px, 40, 15, 5), 255, 255, 255, 1);
    EXPECT_RGB(At(px, 40, 15, 15), 0, 0, 0, 1);
    for (const char* name : {"wood", "marble", "granite"}) {
        SetPrimitives({WithMaterial(Floor(1), Unlit(Shader(kLiClassColour, name)))});
        px = Photo(40, 40);
        std::set<int> levels;
        for (size_t i = 0; i < px.size(); i += 3)
            levels.insert(px[i] / 16);
        EXPECT_GT(levels.size(), 2u) << name << " is not a pattern";
    }
}

TEST_F(Textures, EnvironmentsAreSeenInAMirrorByDirection) {
    // Six solid faces; a mirror sphere of radius 1 at the origin seen from +y (parallel view).
    const LiVec3 colours[6] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {0, 255, 255}, {255, 0, 255}};
    LiHandle faces[6];
    for (int i = 0; i < 6; ++i)
        faces[i] = Solid(8, 8, colours[i]);
    LiHandle cube = LiEnvironmentCreateCube(faces);
    ASSERT_NE(cube, 0u);
    ASSERT_EQ(LiEnvironmentSet(cube), kLiOk);
    ASSERT_EQ(LiBackgroundSet(Shader(kLiClassBackground, "environment")), kLiOk);
    LiHandle ball = WithMaterial(LiPrimitiveCreateSphere({0, 0, 0}, 1), Surface({1, 1, 1}, "mirror"));
    SetPrimitives({ball});
    ASSERT_EQ(LiViewSetPinhole(0, {0, 10, 0}, {0, 0, 0}, {0, 0, 1}, kLiProjectionParallel, 4), kLiOk);
    ASSERT_EQ(LiViewSetResolution(0, 40, 40, 1.0), kLiOk);
    const auto px = Photo(40, 40);
    // The centre reflects back along +y (face 3); the screen's right is -x, so the point at
    // x = 0.65 (pixel 13) reflects along +x (face 1), x = -0.65 along -x (face 2) and z = -0.75
    // along -z (face 6). Misses see -y (face 4).
    EXPECT_RGB(At(px, 40, 20, 20), 0, 0, 255, 1);
    EXPECT_RGB(At(px, 40, 13, 20), 255, 0, 0, 1);
    EXPECT_RGB(At(px, 40, 27, 20), 0, 255, 0, 1);
    EXPECT_RGB(At(px, 40, 20, 27), 255, 0, 255, 1);
    EXPECT_RGB(At(px, 40, 1, 1), 255, 255, 0, 1);

    // A fixed cube of centre (0, 0, 5) and edge 2 is met where the ray leaves it: a mirror at the
    // floor facing +z seen from (0, 0, 10): the floor point x reflects along (x, 0, 10), by
    // direction +z; from the floor that ray goes through the box's bottom for x < 0.714 and
    // leaves it through its top for x < 0.625, else through its side x = 1 (+x).
    const float centre[3] = {0, 0, 5};
    LiHandle fixed = LiEnvironmentCreateFixedCube(faces, centre, 2);
    ASSERT_NE(fixed, 0u);
    SetPrimitives({WithMaterial(Floor(3), Surface({1, 1, 1}, "mirror"))});
    ASSERT_EQ(LiViewSetPinhole(0, {0, 0, 10}, {0, 0, 0}, {0, 1, 0}, kLiProjectionPerspective, 20), kLiOk);
    ASSERT_EQ(LiViewSetResolution(0, 40, 40, 1.0), kLiOk);
    const auto byDirection = Photo(40, 40);
    ASSERT_EQ(LiEnvironmentSet(fixed), kLiOk);
    const auto parallax = Photo(40, 40);
    // Pixel 27 sees the floor at x = 0.661, pixel 20 at x = 0.044.
    EXPECT_RGB(At(byDirection, 40, 27, 20), 0, 255, 255, 1);
    EXPECT_RGB(At(parallax, 40, 27, 20), 255, 0, 0, 1);
    EXPECT_RGB(At(byDirection, 40, 20, 20), 0, 255, 255, 1);
    EXPECT_RGB(At(parallax, 40, 20, 20), 0, 255, 255, 1);
    EXPECT_EQ(LiEnvironmentDestroy(fixed), kLiOk);
    EXPECT_EQ(LiEnvironmentDestroy(fixed), kLiBadHandle);
}

TEST_F(Textures, EnvironmentLayoutsAndTheirRefusals) {
    struct Case {
        int32_t w, h, type;
    };
    for (const Case& c : std::vector<Case>{{64, 32, kLiMapLatLong}, {32, 32, kLiMapAngular}, {48, 64, kLiMapCross}, {50, 32, 0}}) {
        LiHandle image = Solid(c.w, c.h, {9, 9, 9});
        EXPECT_EQ(LiEnvironmentDetectMapType(image), c.type) << c.w << " x " << c.h;
    }
    LiHandle big = LiImageCreate(4097, 2, 8);
    ASSERT_EQ(LiImageAllocateData(big), kLiOk);
    EXPECT_EQ(LiEnvironmentCreate(big, kLiMapLatLong), 0u);
    EXPECT_EQ(LiEnvironmentCreateCross(big), 0u);
    LiHandle ok = Solid(8, 4, {1, 2, 3});
    EXPECT_EQ(LiEnvironmentCreate(ok, 7), 0u);
    EXPECT_EQ(LiEnvironmentCreateFixedCross(ok, std::array<float, 3>{0, 0, 0}.data(), 0), 0u);
    LiHandle none = LiImageCreate(8, 8, 24);
    EXPECT_EQ(LiEnvironmentCreateSphere(none), 0u);

    // Each single-picture layout looked along -z, +x and +y, with a picture whose colour tells
    // where in it a lookup landed (red across, green down).
    const auto gradient = [](int32_t w, int32_t h) {
        return Picture(w, h, [w, h](int32_t x, int32_t y) {
            return LiVec3{(x + 0.5f) * 255.0f / w, (y + 0.5f) * 255.0f / h, 0};
        });
    };
    struct Look {
        int32_t type, w, h;
        detail::Vec d;
        double u, v;  // where in the picture, 0 to 1 from the top left
    };
    const std::vector<Look> looks = {
        {kLiMapLatLong, 64, 32, {0, 0, -1}, 0.5, 0.5},     {kLiMapLatLong, 64, 32, {1, 0, 0}, 0.75, 0.5},
        {kLiMapLatLong, 64, 32, {0, 1, 0}, -1, 0.0},      {kLiMapAngular, 64, 64, {0, 0, -1}, 0.5, 0.5},
        {kLiMapAngular, 64, 64, {1, 0, 0}, 0.75, 0.5},     {kLiMapAngular, 64, 64, {0, 1, 0}, 0.5, 0.25},
        {kLiMapSphere, 64, 64, {0, 0, 1}, 0.5, 0.5},       {kLiMapSphere, 64, 64, {1, 0, 0}, 0.8536, 0.5},
        {kLiMapCross, 48, 64, {0, 0, -1}, 0.5, 0.375},     {kLiMapCross, 48, 64, {1, 0, 0}, 5 / 6.0, 0.375},
        {kLiMapCross, 48, 64, {0, 1, 0}, 0.5, 0.125},      {kLiMapCross, 48, 64, {0, 0, 1}, 0.5, 0.875},
    };
    for (const Look& l : looks) {
        LiHandle env = LiEnvironmentCreate(gradient(l.w, l.h), l.type);
        ASSERT_NE(env, 0u);
        auto obj = detail::Sys().handles.Get<detail::EnvironmentObject>(env, detail::Kind::Environment);
        const detail::Vec c = obj->At({}, l.d);
        if (l.u >= 0) {  // the longitude of a pole is any
            EXPECT_NEAR(c.x, l.u, 1.5 / l.w) << l.type << " " << l.d.x << l.d.y << l.d.z;
        }
        EXPECT_NEAR(c.y, l.v, 1.5 / l.h) << l.type << " " << l.d.x << l.d.y << l.d.z;
    }
}

TEST_F(Textures, ARayCubeShowsItsShaderByRayKind) {
    // Primary rays see red, a mirror's reflection green.
    const auto plain = [](float r, float g, float b) {
        return Shader(kLiClassBackground, "plain", {{"colour", LiValue::Triple(kLiColour, r, g, b)}});
    };
    LiHandle cube = Shader(kLiClassBackground, "ray cube",
                           {{"primary shader", LiValue::Handle(plain(1, 0, 0))},
                            {"reflected shader", LiValue::Handle(plain(0, 1, 0))}});
    ASSERT_EQ(LiBackgroundSet(cube), kLiOk);
    SetPrimitives({WithMaterial(Floor(0.5f), Surface({1, 1, 1}, "mirror"))});
    TopView(2, 20, 20);
    const auto px = Photo(20, 20);
    EXPECT_RGB(At(px, 20, 1, 1), 255, 0, 0, 1);
    EXPECT_RGB(At(px, 20, 10, 10), 0, 255, 0, 1);
}

}  // namespace
}  // namespace rttest
