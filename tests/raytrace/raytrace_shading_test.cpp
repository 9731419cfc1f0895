// The photorealistic shading model: analytic values of the reflectance terms, mirrors and ray
// limits, shadows (casters, receivers, soft and transparent), fall-off codes, spot cones,
// refraction offsets, anti-aliasing, determinism, opaque shaders and refused cycles.
#include "raytrace_shading_fixture.h"

#include "raytrace/li_light.h"
#include "raytrace/li_shade.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>

namespace rttest {
namespace {

constexpr double kPi = 3.14159265358979323846;

const uint8_t* At(const std::vector<uint8_t>& px, int32_t width, int x, int y) {
    return px.data() + (static_cast<size_t>(y) * width + x) * 3;
}

TEST_F(Shading, ReflectanceTermsAtTheCentreOfASphere) {
    // A white sphere seen from above; the centre pixel's normal points at the eye.
    struct Case {
        const char* what;
        const char* reflectance;
        std::vector<LiHandle> lights;
        std::vector<Arg> style;
        int red, green;
        int reflectionCap = 16;  // control 0xC0013
        float mirror = 1;
    };
    const double sin60 = std::sin(60 * kPi / 180), cos60 = 0.5;
    Case cases[] = {
        {"matte under a distant light along the view", "matte", {Light("distant", 1, {0, 0, 10})}, {}, 255, 255},
        {"matte under ambient 0.2", "matte", {Light("ambient", 0.2f)}, {}, 51, 51},
        {"matte lit at 60 degrees", "matte",
         {Light("distant", 1, {static_cast<float>(10 * sin60), 0, static_cast<float>(10 * cos60)})}, {}, 128, 128},
        {"mirror before a red background", "mirror", {Light("distant", 1, {0, 0, 10})}, {}, 255, 0},
        {"mirror with no bounces", "mirror", {Light("distant", 1, {0, 0, 10})},
         {{"max ray bounces", LiValue::Int(0)}}, 0, 0},
        {"mirror with reflections off", "mirror", {Light("distant", 1, {0, 0, 10})},
         {{"reflections", LiValue::Bool(false)}}, 0, 0},
        {"mirror with no reflections of its own", "mirror", {Light("distant", 1, {0, 0, 10})},
         {{"override global bounces", LiValue::Bool(true)}, {"max reflections", LiValue::Int(0)}}, 0, 0},
        {"own reflections override the global bounces", "mirror", {Light("distant", 1, {0, 0, 10})},
         {{"max ray bounces", LiValue::Int(0)}, {"override global bounces", LiValue::Bool(true)},
          {"max reflections", LiValue::Int(1)}}, 255, 0},
        {"mirror under a reflection cap of 0", "mirror", {Light("distant", 1, {0, 0, 10})}, {}, 0, 0, 0},
        {"a weak mirror below the least contribution", "mirror", {Light("distant", 1, {0, 0, 10})},
         {{"min ray contribution", LiValue::Float(60)}}, 0, 0, 16, 0.5f},
        {"a weak mirror above it", "mirror", {Light("distant", 1, {0, 0, 10})},
         {{"min ray contribution", LiValue::Float(40)}}, 128, 0, 16, 0.5f},
    };
    Background(1, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LiHandle material = Surface({1, 1, 1}, c.reflectance);
        if (c.mirror != 1) {
            LiHandle weak = Shader(kLiClassReflectance, "mirror", {{"mirror factor", LiValue::Float(c.mirror)}});
            ASSERT_EQ(LiMaterialSetShader(material, weak), kLiOk);
        }
        LiHandle sphere = WithMaterial(LiPrimitiveCreateSphere({0, 0, 0}, 2), material);
        SetPrimitives({sphere});
        SetLights(c.lights);
        TopView(6, 61, 61);
        ASSERT_EQ(LiControlSet(0xC0013, LiValue::Int(c.reflectionCap)), kLiOk);
        LiHandle style = Style("photorealistic");
        for (const Arg& a : c.style)
            ASSERT_EQ(LiShaderSetArg(style, a.name, a.value), kLiOk);
        std::vector<uint8_t> px = Photo(style, 61, 61);
        EXPECT_NEAR(At(px, 61, 30, 30)[0], c.red, 1);
        EXPECT_NEAR(At(px, 61, 30, 30)[1], c.green, 1);
        LiShaderDestroy(style);
    }
}

TEST_F(Shading, PlasticHighlightIsWhiteAndMetalsTakeTheirColour) {
    // A red sphere lit along the view: the highlight at the centre adds white on plastic and
    // red on metal.
    struct Case {
        const char* reflectance;
        int green;
    } cases[] = {{"plastic", 64}, {"metal", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reflectance);
        LiHandle sphere = WithMaterial(LiPrimitiveCreateSphere({0, 0, 0}, 2),
                                       Surface({1, 0, 0}, c.reflectance,
                                               {{"ambient factor", LiValue::Float(0)},
                                                {"diffuse factor", LiValue::Float(0)},
                                                {"specular factor", LiValue::Float(0.25f)}}));
        SetPrimitives({sphere});
        SetLights({Light("distant", 1, {0, 0, 10})});
        TopView(6, 61, 61);
        std::vector<uint8_t> px = Photo(61, 61);
        EXPECT_NEAR(At(px, 61, 30, 30)[0], 64, 1);
        EXPECT_NEAR(At(px, 61, 30, 30)[1], c.green, 1);
        // Away from the centre the highlight falls off (roughness 0.1: n = 198).
        EXPECT_LT(At(px, 61, 30, 20)[0], 10);
    }
}

TEST_F(Shading, MetalsMirrorTheirSurroundingsByTheirSpecularFactorInTheirColour) {
    // A metal sphere before a white background, seen along its axis: the centre shows the
    // background behind the viewer, weighted by the specular factor and tinted by the colour.
    struct Case {
        float specular;
        LiVec3 colour;
        int red, green;
    } cases[] = {{1, {1, 1, 1}, 255, 255}, {0.5f, {1, 0.5f, 0}, 128, 64}, {0, {1, 1, 1}, 0, 0}};
    Background(1, 1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.specular);
        LiHandle sphere = WithMaterial(LiPrimitiveCreateSphere({0, 0, 0}, 2),
                                       Surface(c.colour, "metal",
                                               {{"ambient factor", LiValue::Float(0)},
                                                {"diffuse factor", LiValue::Float(0)},
                                                {"specular factor", LiValue::Float(c.specular)}}));
        SetPrimitives({sphere});
        SetLights({});
        TopView(6, 61, 61);
        std::vector<uint8_t> px = Photo(61, 61);
        EXPECT_NEAR(At(px, 61, 30, 30)[0], c.red, 1);
        EXPECT_NEAR(At(px, 61, 30, 30)[1], c.green, 1);
    }
}

// A floor under a sheet lifted one unit, a distant light at 45 degrees: the sheet's shadow
// falls one unit aside, on the floor around x = -1.
class Shadows : public Shading {
protected:
    struct Setup {
        bool shadows = true;
        bool casts = true;
        bool receives = true;
        int type = 2;
        int quality = 1;
        float softness = 4;
        LiHandle sheetMaterial = 0;
        bool transparentShadows = false;
    };
    // The floor's pixels at x = -1 (in the shadow) and x = 2 (in the light).
    std::pair<int, int> Probe(const Setup& s, std::vector<uint8_t>* picture = nullptr) {
        LiHandle floor = WithMaterial(Floor(4), Surface({1, 1, 1}, "matte", {{"ambient factor", LiValue::Float(0)}}));
        LiPrimitiveSetShadowReceive(floor, s.receives ? 1 : 0);
        LiHandle sheet = Floor(0.5f, 1);
        WithMaterial(sheet, s.sheetMaterial ? s.sheetMaterial : Material(1, 1, 1));
        LiPrimitiveSetShadowCast(sheet, s.casts ? 1 : 0);
        SetPrimitives({floor, sheet});
        LiHandle light = Light("distant", 1, {10, 0, 10});
        EXPECT_EQ(LiShaderSetArg(light, "shadows", LiValue::Bool(s.shadows)), kLiOk);
        EXPECT_EQ(LiShaderSetArg(light, "shadow type", LiValue::Int(s.type)), kLiOk);
        EXPECT_EQ(LiShaderSetArg(light, "shadow quality", LiValue::Int(s.quality)), kLiOk);
        EXPECT_EQ(LiShaderSetArg(light, "shadow softness", LiValue::Float(s.softness)), kLiOk);
        SetLights({light});
        LiControlSet(0x50007, LiValue::Flags(s.transparentShadows ? 1 : 0));
        TopView(8, 81, 81);
        std::vector<uint8_t> px = Photo(81, 81);
        if (picture)
            *picture = px;
        return {At(px, 81, 30, 40)[0], At(px, 81, 60, 40)[0]};
    }
};

TEST_F(Shadows, OnlyCastersDarkenOnlyReceiversWhenShadowsAreOn) {
    const int lit = static_cast<int>(std::lround(255 * std::sqrt(0.5)));
    struct Case {
        const char* what;
        bool shadows, casts, receives;
        int shadowed;
    } cases[] = {
        {"shadows on", true, true, true, 0},
        {"shadows off", false, true, true, lit},
        {"the sheet casts none", true, false, true, lit},
        {"the floor receives none", true, true, false, lit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Setup s;
        s.shadows = c.shadows;
        s.casts = c.casts;
        s.receives = c.receives;
        const auto [inShadow, inLight] = Probe(s);
        EXPECT_NEAR(inShadow, c.shadowed, 1);
        EXPECT_NEAR(inLight, lit, 1);
    }
}

TEST_F(Shadows, SoftShadowsOfQualityOneAreHardAndWiderOnesBlurTheEdge) {
    Setup hard;
    std::vector<uint8_t> hardPicture, softOne, soft;
    Probe(hard, &hardPicture);
    Setup one = hard;
    one.type = 1;
    one.quality = 1;
    one.softness = 20;
    Probe(one, &softOne);
    EXPECT_EQ(softOne, hardPicture);
    Setup wide = one;
    wide.quality = 32;
    Probe(wide, &soft);
    // Along the shadow's edge the soft picture has greys that the hard one lacks.
    std::set<int> hardValues, softValues;
    for (int x = 0; x < 81; ++x) {
        hardValues.insert(At(hardPicture, 81, x, 40)[0]);
        softValues.insert(At(soft, 81, x, 40)[0]);
    }
    EXPECT_LE(hardValues.size(), 3u);
    EXPECT_GT(softValues.size(), hardValues.size() + 2);
}

TEST_F(Shadows, ATransparentSheetHalvesTheLightOnlyWithTransparentShadows) {
    const int lit = static_cast<int>(std::lround(255 * std::sqrt(0.5)));
    for (bool transparent : {true, false}) {
        SCOPED_TRACE(transparent ? "transparent shadows" : "opaque shadows");
        Setup s;
        s.sheetMaterial = Surface({1, 1, 1}, "glass", {{"transmission factor", LiValue::Float(0.5f)}});
        s.transparentShadows = transparent;
        const auto [inShadow, inLight] = Probe(s);
        EXPECT_NEAR(inShadow, transparent ? std::lround(lit * 0.5) : 0, 1);
        EXPECT_NEAR(inLight, lit, 1);
    }
}

TEST_F(Shading, FallOffCodesOverTheDistanceToAPointLight) {
    // A point light above the floor's centre pixel at 2 (and at 0.5) units.
    struct Case {
        int code;
        float height;
        double factor;
    } cases[] = {{1, 2, 1}, {2, 2, 0.5}, {3, 2, 0.25}, {4, 2, 0.5}, {5, 2, 0.25}, {2, 0.5f, 1}, {3, 0.5f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " at " << c.height);
        SetPrimitives({WithMaterial(Floor(4), Surface({1, 1, 1}, "matte", {{"ambient factor", LiValue::Float(0)}}))});
        LiHandle light = Light("point", 1, {0, 0, c.height});
        ASSERT_EQ(LiShaderSetArg(light, "fall off", LiValue::Int(c.code)), kLiOk);
        SetLights({light});
        TopView(8, 81, 81);
        EXPECT_NEAR(At(Photo(81, 81), 81, 40, 40)[0], 255 * c.factor, 1);
    }
    // At the light itself every code gives 1 rather than a division by zero.
    for (int code = 1; code <= 5; ++code)
        EXPECT_EQ(detail::FallOff(code, 0.0), 1.0) << code;
}

TEST_F(Shading, SpotConeAndBeamDistribution) {
    // A spot one unit above the floor pointing down: a floor point at radius r lies tan^-1 r
    // off the axis. The cone of 40 degrees with a delta of 10 lights fully within 10 degrees,
    // fades to nothing at 20 and is dark beyond.
    const int n = 201;
    const double size = 2.0, pixel = size / n;
    for (float beam : {0.0f, 2.0f}) {
        SCOPED_TRACE(testing::Message() << "beam distribution " << beam);
        SetPrimitives({WithMaterial(Floor(4), Surface({1, 1, 1}, "matte", {{"ambient factor", LiValue::Float(0)}}))});
        LiHandle spot = Light("spot", 1, {0, 0, 1}, {0, 0, 0});
        ASSERT_EQ(LiShaderSetArg(spot, "cone angle", LiValue::Float(40)), kLiOk);
        ASSERT_EQ(LiShaderSetArg(spot, "cone delta angle", LiValue::Float(10)), kLiOk);
        ASSERT_EQ(LiShaderSetArg(spot, "beam distribution", LiValue::Float(beam)), kLiOk);
        SetLights({spot});
        TopView(size, n, n);
        std::vector<uint8_t> px = Photo(n, n);
        double last = 256;
        for (int x = n / 2; x < n; ++x) {
            const double r = (x + 0.5 - 0.5 * n) * pixel;
            const double angle = std::atan(r) * 180 / kPi;
            const double c = std::cos(std::atan(r));
            const int v = At(px, n, x, n / 2)[0];
            // the floor's own cosine, and the beam's power of the axis cosine
            const double full = 255 * c * std::pow(c, beam);
            if (angle < 9.9)
                EXPECT_NEAR(v, full, 1) << angle;
            else if (angle > 20.1)
                EXPECT_EQ(v, 0) << angle;
            else
                EXPECT_LE(v, full + 1) << angle;
            EXPECT_LE(v, last + 1e-9) << angle;  // falls steadily outwards
            last = v;
        }
        // Half way through the band the smooth step is at a half.
        const double r15 = std::tan(15 * kPi / 180);
        const int x15 = static_cast<int>(r15 / pixel + 0.5 * n);
        const double c15 = std::cos(std::atan((x15 + 0.5 - 0.5 * n) * pixel));
        EXPECT_NEAR(At(px, n, x15, n / 2)[0], 255 * c15 * std::pow(c15, beam) * 0.5, 255 * 0.06);
    }
}

TEST_F(Shading, AGlassSlabDisplacesALineByTheSnellOffset) {
    // Looking down at 45 degrees onto a white floor with a black strip along y; a slab of
    // index 1.5 and thickness 1 between them shifts the strip across the view.
    const double expected = std::sin(kPi / 4) - std::cos(kPi / 4) * std::tan(std::asin(std::sin(kPi / 4) / 1.5));
    ASSERT_NEAR(expected, 0.329, 0.001);
    const int n = 241;
    const double size = 6.0;  // 40 pixels per unit
    auto stripEdge = [&](bool withSlab) {
        LiHandle floor = WithMaterial(Floor(20, -3), Surface({1, 1, 1}, "matte"));
        LiHandle strip = WithMaterial(Floor(0.5f, -2.99f), Surface({0, 0, 0}, "matte"));
        std::vector<LiHandle> prims = {floor, strip};
        if (withSlab)
            prims.push_back(WithMaterial(Box({-20, -20, -1}, {20, 20, 0}),
                                         Surface({1, 1, 1}, "glass", {{"mirror factor", LiValue::Float(0)},
                                                                      {"specular factor", LiValue::Float(0)}})));
        SetPrimitives(prims);
        SetLights({Light("ambient", 1)});
        // Parallel rays along (1, 0, -1); "up" across them in the x-z plane.
        EXPECT_EQ(LiViewSetPinhole(0, {-10, 0, 7}, {0, 0, -3}, {0, 1, 0}, kLiProjectionParallel, size), kLiOk);
        EXPECT_EQ(LiViewSetResolution(0, n, n, 1.0), kLiOk);
        std::vector<uint8_t> px = Photo(n, n);
        // The strip runs along y, which is the picture's vertical here; find its left edge
        // along the middle row, to a fraction of a pixel from the grey of the edge pixel.
        const int row = n / 2;
        const int white = At(px, n, 2, row)[0];
        for (int x = 1; x < n; ++x)
            if (At(px, n, x, row)[0] < white / 2)
                return x;
        return -1;
    };
    const int without = stripEdge(false), with = stripEdge(true);
    ASSERT_GT(without, 0);
    ASSERT_GT(with, 0);
    // The slab bends the rays towards its normal: the strip moves by the offset across the
    // rays, that is in the picture plane.
    EXPECT_NEAR(std::abs(with - without), expected * n / size, 1.0);
}

TEST_F(Shading, AntiAliasedEdgesHaveGreysOnlyAlongTheEdge) {
    // A black half-plane whose edge runs at 30 degrees across a white background.
    Background(1, 1, 1);
    const float t = static_cast<float>(std::tan(30 * kPi / 180));
    const float pos[] = {-10, -10 * t, 0, 10, 10 * t, 0, 10, -10, 0, -10, -10, 0};
    LiVertexData sets[] = {{kLiVertexPositions, kLiDataFloatTriples, pos}};
    SetPrimitives({WithMaterial(LiPrimitiveCreatePolygon(4, 1, sets), Surface({0, 0, 0}, "matte"))});
    SetLights({Light("ambient", 1)});
    const int n = 64;
    TopView(4, n, n);
    for (bool aa : {false, true}) {
        SCOPED_TRACE(aa ? "oversampling 3" : "no anti-aliasing");
        std::vector<uint8_t> px = Photo(n, n, {{"anti aliasing", LiValue::Bool(aa)},
                                               {"oversampling level", LiValue::Int(3)}});
        int greys = 0;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const int v = At(px, n, x, y)[0];
                if (v == 0 || v == 255)
                    continue;
                ++greys;
                // a grey pixel lies on the edge: its centre within a pixel of the line
                const double mx = (x + 0.5 - 0.5 * n) * 4.0 / n, my = (0.5 * n - y - 0.5) * 4.0 / n;
                const double distance = std::fabs(my - t * mx) * std::cos(30 * kPi / 180);
                EXPECT_LT(distance, 4.0 / n * 1.2) << x << ", " << y;
            }
        if (aa)
            EXPECT_GT(greys, n / 2);
        else
            EXPECT_EQ(greys, 0);
    }
}

TEST_F(Shading, OpaqueShadersRenderGreyAndKeepTheirArguments) {
    // An unknown reflectance read from a table of (type, name, value) rows.
    LiHandle opaque = LiShaderCreateOpaque(kLiClassReflectance, "velvet");
    ASSERT_NE(opaque, 0u);
    EXPECT_EQ(LiShaderCreateOpaque(kLiClassReflectance, "matte"), 0u);  // the renderer has that one
    EXPECT_EQ(LiShaderCreateOpaque(0x8C0001, "velvet"), 0u);
    const Arg table[] = {{"sheen", LiValue::Float(0.7f)},
                         {"tint", LiValue::Triple(kLiColour, 0.1f, 0.2f, 0.3f)},
                         {"layers", LiValue::Int(3)},
                         {"map", LiValue::Text("cloth.png")},
                         {"sheen", LiValue::Float(0.8f)}};
    for (const Arg& a : table)
        ASSERT_EQ(LiShaderSetArg(opaque, a.name, a.value), kLiOk) << a.name;
    EXPECT_EQ(LiShaderSetArg(opaque, "sheen", LiValue::Int(1)), kLiWrongType);
    uint32_t cls = 0;
    const char* name = nullptr;
    int32_t count = 0;
    const char* const* names = nullptr;
    ASSERT_EQ(LiShaderEnquire(opaque, &cls, &name, &count, &names), kLiOk);
    EXPECT_EQ(cls, kLiClassReflectance);
    EXPECT_STREQ(name, "velvet");
    ASSERT_EQ(count, 4);
    const char* order[] = {"sheen", "tint", "layers", "map"};
    for (int i = 0; i < 4; ++i)
        EXPECT_STREQ(names[i], order[i]);
    LiHandle copy = LiShaderCopy(opaque);
    for (LiHandle h : {opaque, copy}) {
        LiValue v;
        ASSERT_EQ(LiShaderGetArg(h, "sheen", &v), kLiOk);
        EXPECT_EQ(v.type, kLiFloat);
        EXPECT_EQ(v.f, 0.8f);
        ASSERT_EQ(LiShaderGetArg(h, "tint", &v), kLiOk);
        EXPECT_EQ(v.type, kLiColour);
        EXPECT_EQ(v.v[2], 0.3f);
        ASSERT_EQ(LiShaderGetArg(h, "layers", &v), kLiOk);
        EXPECT_EQ(v.i, 3);
        ASSERT_EQ(LiShaderGetArg(h, "map", &v), kLiOk);
        EXPECT_STREQ(v.s, "cloth.png");
    }
    EXPECT_EQ(LiShaderIsOpaque(copy), 1);

    // On a white sphere it renders as grey matte.
    LiHandle m = Material(1, 1, 1);
    ASSERT_EQ(LiMaterialSetShader(m, opaque), kLiOk);
    SetPrimitives({WithMaterial(LiPrimitiveCreateSphere({0, 0, 0}, 2), m)});
    SetLights({Light("distant", 1, {0, 0, 10})});
    TopView(6, 61, 61);
    EXPECT_NEAR(At(Photo(61, 61), 61, 30, 30)[0], 128, 1);
}

TEST_F(Shading, ShaderCyclesAndZeroScalesAreRefused) {
    LiHandle a = LiShaderCreate(kLiClassLight, "area goniometric");
    LiHandle b = LiShaderCreate(kLiClassLight, "area goniometric");
    LiHandle c = LiShaderCreate(kLiClassLight, "line goniometric");
    ASSERT_EQ(LiShaderSetArg(a, "area shader", LiValue::Handle(b)), kLiOk);
    ASSERT_EQ(LiShaderSetArg(b, "goniometric shader", LiValue::Handle(c)), kLiOk);
    EXPECT_EQ(LiShaderSetArg(c, "goniometric shader", LiValue::Handle(a)), kLiBadArgument);
    EXPECT_EQ(LiShaderSetArg(a, "area shader", LiValue::Handle(a)), kLiBadArgument);
    EXPECT_EQ(LiShaderSetArg(c, "goniometric shader", LiValue::Handle(LiShaderCreate(kLiClassLight, "goniometric"))), kLiOk);

    LiHandle rough = LiShaderCreate(kLiClassDisplacement, "rough");
    EXPECT_EQ(LiShaderSetArg(rough, "scale", LiValue::Float(0)), kLiBadArgument);
    EXPECT_EQ(LiShaderSetArg(rough, "scale", LiValue::Float(-1)), kLiBadArgument);
    EXPECT_EQ(LiShaderSetArg(rough, "scale", LiValue::Float(0.25f)), kLiOk);
    // Roughness out of its range is taken (and clamped when rendering), not refused.
    EXPECT_EQ(LiShaderSetArg(LiShaderCreate(kLiClassReflectance, "plastic"), "roughness", LiValue::Float(0)), kLiOk);
}

TEST_F(Shading, ArgumentConstraintsAnswerTheirLimitsAndChoices) {
    LiHandle spot = LiShaderCreate(kLiClassLight, "spot");
    LiValue v;
    // A real with closed limits.
    ASSERT_EQ(LiShaderParameterEnquire(spot, "shadow softness", kLiEnquireRangeCount, &v), kLiOk);
    EXPECT_EQ(v.type, kLiEnum);
    EXPECT_EQ(v.i, 1);
    ASSERT_EQ(LiShaderParameterEnquire(spot, "shadow softness", kLiEnquireRangeType, &v), kLiOk);
    EXPECT_EQ(v.i, static_cast<int32_t>(kLiFloat));
    ASSERT_EQ(LiShaderParameterEnquire(spot, "shadow softness", kLiEnquireRangePairs, &v), kLiOk);
    EXPECT_EQ(v.u, 1u);
    ASSERT_EQ(LiShaderParameterEnquire(spot, "shadow softness", kLiEnquireRangeFlags, &v), kLiOk);
    EXPECT_EQ(v.type, 17u);
    const auto* flags = static_cast<const int16_t*>(v.p);
    EXPECT_EQ(flags[0], 1);
    EXPECT_EQ(flags[1], 1);
    ASSERT_EQ(LiShaderParameterEnquire(spot, "shadow softness", kLiEnquireRangeValues, &v), kLiOk);
    const auto* limits = static_cast<const float*>(v.p);
    EXPECT_EQ(limits[0], 0.0f);
    EXPECT_EQ(limits[1], 100.0f);
    // An integer range, and an argument without one.
    ASSERT_EQ(LiShaderParameterEnquire(spot, "shadow quality", kLiEnquireRangeValues, &v), kLiOk);
    EXPECT_EQ(static_cast<const int32_t*>(v.p)[1], 64);
    EXPECT_EQ(LiShaderParameterEnquire(spot, "shadows", kLiEnquireRangeCount, &v), kLiNotFound);
    // Intensity is open above.
    ASSERT_EQ(LiShaderParameterEnquire(spot, "intensity", kLiEnquireRangeFlags, &v), kLiOk);
    EXPECT_EQ(static_cast<const int16_t*>(v.p)[1], 0);
    // A colour has a range per component.
    ASSERT_EQ(LiShaderParameterEnquire(spot, "colour", kLiEnquireRangeCount, &v), kLiOk);
    EXPECT_EQ(v.i, 2);
    ASSERT_EQ(LiShaderParameterEnquire(spot, "colour", kLiEnquireRangePairs, &v), kLiOk);
    EXPECT_EQ(v.u, 3u);

    // Through the prototype: the constraint handle and its parts.
    LiHandle proto = LiShaderPrototypeFindFromName(kLiClassLight, "spot");
    LiHandle fallOff = LiShaderArgFindFromName(proto, "fall off");
    ASSERT_EQ(LiParameterEnquire(fallOff, kLiEnquireRange, &v), kLiOk);
    const LiHandle constraint = v.h;
    ASSERT_NE(constraint, 0u);
    ASSERT_EQ(LiParamConstraintEnquire(constraint, kLiConstraintKind, &v), kLiOk);
    EXPECT_EQ(v.i, 2);
    ASSERT_EQ(LiParamConstraintEnquire(constraint, kLiConstraintCount, &v), kLiOk);
    EXPECT_EQ(v.u, 5u);
    ASSERT_EQ(LiParamConstraintEnquire(constraint, kLiConstraintValues, &v), kLiOk);
    EXPECT_EQ(static_cast<const int32_t*>(v.p)[4], 5);
    ASSERT_EQ(LiParamConstraintEnquire(constraint, kLiConstraintName, &v), kLiOk);
    EXPECT_STREQ(v.s, "fall off");
    EXPECT_EQ(LiParamConstraintEnquire(constraint, kLiConstraintFlags, &v), kLiNotFound);
    LiHandle flag = LiShaderArgFindFromName(proto, "shadows");
    ASSERT_EQ(LiParameterEnquire(flag, kLiEnquireRangeOpen, &v), kLiOk);
    EXPECT_EQ(v.h, 0u);
    EXPECT_EQ(LiParamConstraintEnquire(0, kLiConstraintKind, &v), kLiBadHandle);
}

TEST_F(Shading, LightShadowsAndEmissionSets) {
    LiHandle spot = LiShaderCreate(kLiClassLight, "spot");
    EXPECT_EQ(LiLightHasShadow(spot), 0);
    EXPECT_EQ(LiLightCreateShadow(spot), kLiOk);
    EXPECT_EQ(LiLightHasShadow(spot), 1);
    EXPECT_EQ(LiLightDestroyShadow(spot), kLiOk);
    EXPECT_EQ(LiLightDestroyShadow(spot), kLiOk);  // twice is harmless
    EXPECT_EQ(LiLightHasShadow(spot), 0);
    EXPECT_EQ(LiLightCreateShadow(LiShaderCreate(kLiClassLight, "ambient")), kLiWrongType);
    EXPECT_EQ(LiLightCreateShadow(LiShaderCreate(kLiClassColour, "plain")), kLiWrongType);
    LiShaderDestroy(spot);
    EXPECT_EQ(LiLightDestroyShadow(spot), kLiBadHandle);

    const float h[] = {0, 360}, v[] = {0, 180}, ones[] = {1, 1, 1, 1};
    EXPECT_NE(LiEmissionSetCreate(2, h, 2, v, ones), 0u);
    const float falling[] = {180, 0}, negative[] = {1, -1, 1, 1};
    EXPECT_EQ(LiEmissionSetCreate(2, h, 2, falling, ones), 0u);
    EXPECT_EQ(LiEmissionSetCreate(2, h, 2, v, negative), 0u);
    EXPECT_EQ(LiEmissionSetCreate(0, h, 2, v, ones), 0u);
    // A table bright straight down and dark sideways: interpolated between.
    const float down[] = {1, 0, 1, 0};
    const float vertical[] = {0, 90};
    LiHandle set = LiEmissionSetCreate(2, h, 2, vertical, down);
    ASSERT_NE(set, 0u);
    auto table = detail::Sys().handles.Get<detail::EmissionSetObject>(set, detail::Kind::EmissionSet);
    ASSERT_TRUE(table);
    EXPECT_DOUBLE_EQ(table->At(0, 0), 1.0);
    EXPECT_DOUBLE_EQ(table->At(100, 45), 0.5);
    EXPECT_DOUBLE_EQ(table->At(0, 150), 0.0);
    EXPECT_EQ(LiEmissionSetDestroy(set), kLiOk);
    EXPECT_EQ(LiEmissionSetDestroy(set), kLiBadHandle);
}


TEST_F(Shading, SeeThroughSurfacesAndFog) {
    // A white floor lit by ambient 1 seen from ten units above, under a sheet that lets half
    // the light through and reflects none.
    struct Case {
        const char* what;
        bool sheet;
        bool transparency;
        float fogDensity;
        LiVec3 fog;
        int centre;
    } cases[] = {
        {"through the sheet", true, true, 0, {0, 0, 0}, 128},
        {"transparency off", true, false, 0, {0, 0, 0}, 0},
        {"black fog halving over ten units", false, true, static_cast<float>(std::log(2.0) / 10), {0, 0, 0}, 128},
        {"white fog", false, true, static_cast<float>(std::log(2.0) / 10), {1, 1, 1}, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<LiHandle> prims = {WithMaterial(Floor(4), Surface({1, 1, 1}, "matte"))};
        if (c.sheet)
            prims.push_back(WithMaterial(Floor(1, 1), Surface({1, 1, 1}, "matte", {{"ambient factor", LiValue::Float(0)}},
                                                              Shader(kLiClassTransparency, "plain",
                                                                     {{"colour", LiValue::Triple(kLiColour, 0.5f, 0.5f, 0.5f)}}))));
        SetPrimitives(prims);
        SetLights({Light("ambient", 1)});
        LiHandle fog = Shader(kLiClassForeground, c.fogDensity > 0 ? "fog" : "none");
        if (c.fogDensity > 0) {
            ASSERT_EQ(LiShaderSetArg(fog, "density", LiValue::Float(c.fogDensity)), kLiOk);
            ASSERT_EQ(LiShaderSetArg(fog, "colour", LiValue::Triple(kLiColour, c.fog.x, c.fog.y, c.fog.z)), kLiOk);
        }
        ASSERT_EQ(LiForegroundSet(fog), kLiOk);
        TopView(8, 41, 41);
        EXPECT_NEAR(At(Photo(41, 41, {{"transparency", LiValue::Bool(c.transparency)}}), 41, 20, 20)[0], c.centre, 1);
    }
}

TEST_F(Shading, SmallLineAndAreaLightsActLikePointLights) {
    // Lights of a hundredth of a unit two units above the floor's centre, quadratic clamped
    // fall-off: a quarter of their intensity, as a point light there gives.
    const float h[] = {0, 360}, v[] = {0, 180}, ones[] = {1, 1, 1, 1};
    struct Case {
        const char* what;
        std::function<LiHandle()> make;
    } cases[] = {
        {"point", [] { return Light("point", 1, {0, 0, 2}); }},
        {"line goniometric",
         [&] {
             const float line[] = {-0.005f, 0, 2, 0.005f, 0, 2};
             LiVertexData sets[] = {{kLiVertexPositions, kLiDataFloatTriples, line}};
             LiHandle gonio = Shader(kLiClassLight, "goniometric",
                                     {{"data", LiValue::Handle(LiEmissionSetCreate(2, h, 2, v, ones))}});
             return Shader(kLiClassLight, "line goniometric",
                           {{"primitive", LiValue::Handle(LiPrimitiveCreatePolyLine(2, 1, sets))},
                            {"goniometric shader", LiValue::Handle(gonio)}});
         }},
        {"area",
         [] {
             const float quad[] = {-0.005f, -0.005f, 2, 0.005f, -0.005f, 2, 0.005f, 0.005f, 2, -0.005f, 0.005f, 2};
             LiVertexData sets[] = {{kLiVertexPositions, kLiDataFloatTriples, quad}};
             return Shader(kLiClassLight, "area", {{"primitive", LiValue::Handle(LiPrimitiveCreatePolygon(4, 1, sets))}});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetPrimitives({WithMaterial(Floor(4), Surface({1, 1, 1}, "matte", {{"ambient factor", LiValue::Float(0)}}))});
        LiHandle light = c.make();
        ASSERT_EQ(LiShaderSetArg(light, "fall off", LiValue::Int(3)), kLiOk);
        SetLights({light});
        TopView(8, 81, 81);
        EXPECT_NEAR(At(Photo(81, 81), 81, 40, 40)[0], 64, 1);
    }
}

TEST_F(Shading, AProjectorLightsASquare) {
    // A projector one unit above the floor, full angle 40 degrees: a square of half side
    // tan 20 degrees = 0.364, so a point at (0.3, 0.3) is lit though it lies 0.42 out.
    SetPrimitives({WithMaterial(Floor(4), Surface({1, 1, 1}, "matte", {{"ambient factor", LiValue::Float(0)}}))});
    LiHandle projector = Light("projector", 1, {0, 0, 1}, {0, 0, 0});
    ASSERT_EQ(LiShaderSetArg(projector, "angle", LiValue::Float(40)), kLiOk);
    ASSERT_EQ(LiShaderSetArg(projector, "file name", LiValue::Text("/no/such/picture.png")), kLiOk);
    SetLights({projector});
    TopView(2, 101, 101);  // 50 pixels a unit
    std::vector<uint8_t> px = Photo(101, 101);
    const auto at = [&](double x, double y) { return At(px, 101, static_cast<int>(50 + x * 50.5), static_cast<int>(50 - y * 50.5))[0]; };
    EXPECT_GT(at(0.3, 0.3), 200);
    EXPECT_GT(at(0.3, 0), 200);
    EXPECT_EQ(at(0.45, 0), 0);
    EXPECT_EQ(at(0, -0.45), 0);
}

TEST_F(Shading, DisplacementBumpsTheShadingNotTheSurface) {
    Background(1, 0, 0);
    SetLights({Light("ambient", 0.2f), Light("distant", 0.8f, {0, 0, 10})});
    TopView(6, 61, 61);
    std::vector<std::vector<uint8_t>> pictures;
    for (bool bumped : {false, true}) {
        LiHandle material = Surface({1, 1, 1}, "matte");
        if (bumped) {
            ASSERT_EQ(LiMaterialSetShader(material, Shader(kLiClassDisplacement, "rough",
                                                           {{"amplitude", LiValue::Float(0.3f)},
                                                            {"scale", LiValue::Float(0.3f)}})),
                      kLiOk);
        }
        SetPrimitives({WithMaterial(LiPrimitiveCreateSphere({0, 0, 0}, 2), material)});
        pictures.push_back(Photo(61, 61));
    }
    int changed = 0;
    for (int y = 0; y < 61; ++y)
        for (int x = 0; x < 61; ++x) {
            const uint8_t* a = At(pictures[0], 61, x, y);
            const uint8_t* b = At(pictures[1], 61, x, y);
            // the outline is the same: background stays background
            EXPECT_EQ(a[1] == 0, b[1] == 0) << x << ", " << y;
            changed += std::abs(a[1] - b[1]) > 4;
        }
    EXPECT_GT(changed, 200);
}

TEST_F(Shading, AreaLightsKeepTheirStrataWhateverTheirFacets) {
    // A grid of n x n quads at height 3: the light's strata share the area equally and stay
    // 16 (or the shadow quality) however many facets it has.
    for (int n : {1, 3, 12}) {
        SCOPED_TRACE(n);
        std::vector<float> pos;
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i)
                pos.insert(pos.end(), {static_cast<float>(i) / n, static_cast<float>(j) / n, 3});
        std::vector<int32_t> faces;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                const int a = j * (n + 1) + i;
                faces.insert(faces.end(), {a, a + 1, a + n + 2, a + n + 1});
            }
        LiVertexData sets[] = {{kLiVertexPositions, kLiDataFloatTriples, pos.data()}};
        LiHandle mesh = LiPrimitiveCreateMesh((n + 1) * (n + 1), n * n, 4, faces.data(), 1, sets);
        LiHandle area = Shader(kLiClassLight, "area", {{"primitive", LiValue::Handle(mesh)}});
        auto shader = detail::Sys().handles.Get<detail::ShaderObject>(area, detail::Kind::Shader);
        const std::vector<detail::ShadeLight> lights = detail::CompileLights({shader});
        ASSERT_EQ(lights.size(), 1u);
        EXPECT_GE(lights[0].points.size(), 16u);
        EXPECT_LE(lights[0].points.size(), 2u * n * n > 16 ? 16u : 36u);
        double weight = 0;
        for (const auto& p : lights[0].points)
            weight += p.weight;
        EXPECT_NEAR(weight, 1.0, 1e-9);
    }
}

TEST_F(Shading, AnAntiAliasedRenderIsOnePassAndStopsInItsFirstSamples) {
    // The centre samples and the refinement report as one pass; a stop while the centre
    // samples are taken ends the render before any tile reaches the picture.
    Background(1, 1, 1);
    SetPrimitives({WithMaterial(LiPrimitiveCreateSphere({0, 0, 0}, 3), Surface({0, 0, 0}, "matte"))});
    SetLights({Light("ambient", 1)});
    TopView(8, 256, 256);
    std::vector<uint32_t> kinds;
    std::vector<double> percents;
    LiCallBackSet(kLiCallbackProgress, {nullptr, [&](uint32_t word, const LiValue& value) -> uint32_t {
        kinds.push_back(word & 0xFE);
        if ((word & 0xFE) == kLiReportProgress)
            percents.push_back(value.d);
        return 0;
    }});
    const std::vector<Arg> aa = {{"anti aliasing", LiValue::Bool(true)}, {"oversampling level", LiValue::Int(3)}};
    LiHandle style = Style("photorealistic");
    for (const Arg& a : aa)
        ASSERT_EQ(LiShaderSetArg(style, a.name, a.value), kLiOk);
    std::vector<uint8_t> px = Photo(style, 256, 256);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), kLiReportStart), 1);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), kLiReportEnd), 1);
    EXPECT_EQ(kinds.front(), kLiReportStart);
    EXPECT_EQ(kinds.back(), kLiReportEnd);
    ASSERT_FALSE(percents.empty());
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_EQ(percents.back(), 100.0);
    EXPECT_EQ(At(px, 256, 0, 0)[0], 255);

    kinds.clear();
    ASSERT_EQ(LiControlSet(kLiControlThreads, LiValue::Int(1)), kLiOk);
    LiCallBackSet(kLiCallbackFrame, {nullptr, [](uint32_t, const LiValue&) -> uint32_t { return kLiStopped; }});
    LiHandle image = LiImageCreate(1024, 1024, 24);
    ASSERT_EQ(LiImageAllocateData(image), kLiOk);
    TopView(8, 1024, 1024);
    LiHandle driver = Driver("lidrvimg");
    ASSERT_EQ(LiDriverSet(driver), kLiOk);
    ASSERT_EQ(LiDriverSetControl(driver, kLiControlTargetImage, LiValue::Handle(image)), kLiOk);
    EXPECT_EQ(LiRenderStyleExecute(style), kLiStopped);
    EXPECT_EQ(kinds.back(), kLiReportEnd);
    const uint8_t* data = LiImageData(image);
    EXPECT_EQ(std::count(data, data + 1024 * 1024 * 3, 255), 0);  // no tile was handed over
    LiCallBackSet(kLiCallbackFrame, {});
    LiCallBackSet(kLiCallbackProgress, {});
}

TEST_F(Shading, AShaderHeldByACopysArgumentIsLentAHandleThatGoesWithIt) {
    LiHandle decal = LiShaderCreate(kLiClassColour, "decal");
    LiHandle base = LiShaderCreate(kLiClassColour, "plain");
    LiValue v;
    v.type = kLiShader;
    v.h = base;
    ASSERT_EQ(LiShaderSetArg(decal, "base colour", v), kLiOk);
    ASSERT_EQ(LiShaderDestroy(base), kLiOk);  // the argument holds it on
    // A copy holds a copy of the base, which has no handle of its own: it is lent one.
    LiHandle copy = LiShaderCopy(decal);
    LiValue held;
    ASSERT_EQ(LiShaderGetArg(copy, "base colour", &held), kLiOk);
    ASSERT_NE(held.h, 0u);
    ASSERT_EQ(LiShaderSetArg(held.h, "colour", LiValue::Triple(kLiColour, 0, 1, 0)), kLiOk);
    LiValue again;
    ASSERT_EQ(LiShaderGetArg(copy, "base colour", &again), kLiOk);
    EXPECT_EQ(again.h, held.h) << "the same shader, the same handle";
    // The argument lets go of it: the lent handle goes stale instead of keeping it alive.
    LiValue none;
    none.type = kLiShader;
    none.h = 0;
    ASSERT_EQ(LiShaderSetArg(copy, "base colour", none), kLiOk);
    EXPECT_EQ(LiShaderGetArg(held.h, "colour", &again), kLiBadHandle);
    LiShaderDestroy(copy);
    LiShaderDestroy(decal);
}

}  // namespace
}  // namespace rttest
