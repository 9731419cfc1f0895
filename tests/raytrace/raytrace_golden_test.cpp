// Whole pictures of the photorealistic styles: golden pictures of spheres of every
// reflectance, soft shadows under an area light, anti-aliased lines and edges and the IIR's
// two passes; pictures alike on one and on eight threads; the IIR object's kept scene.
#include "raytrace_shading_fixture.h"

#include "raytrace/li_light.h"

#include <cmath>

namespace rttest {
namespace {

// Renders whole scenes with the photorealistic and IIR styles and compares the pictures with
// stored ones or with each other. The Golden helpers set primitives, lights, background and camera
// as state of the running system, so a scene must be complete before a style is executed. Spheres
// builds the scene shared by the reference picture, the thread comparison and the two-pass test;
// the other tests build their own. The last test also watches the progress reports to catch the
// picture between passes, then checks how long an IIR object holds on to its compiled scene.
constexpr int kWidth = 320, kHeight = 200;

class Golden : public Shading {
protected:
    // Changes the given shader and hands back the same handle, so a light can be made and switched
    // to shadows inside one expression.
    static LiHandle ShadowedLight(LiHandle light) {
        EXPECT_EQ(LiShaderSetArg(light, "shadows", LiValue::Bool(true)), kLiOk);
        return light;
    }
    // Up is +z here, so the eye must not look straight along z. The resolution is the one that the
    // golden pictures are rendered and compared at.
    static void Perspective(LiVec3 eye, LiVec3 target, double fov) {
        ASSERT_EQ(LiViewSetPinhole(0, eye, target, {0, 0, 1}, kLiProjectionPerspective, fov), kLiOk);
        ASSERT_EQ(LiViewSetResolution(0, kWidth, kHeight, 1.0), kLiOk);
    }
    // Matte, plastic, metal, mirror and glass spheres on a floor under a spot and a distant
    // light with shadows.
    static void Spheres() {
        // Centres at height 0.8 with radius 0.8 put the lowest point of each sphere at z = 0. They
        // stand 2 apart in x, which leaves gaps of 0.4 between neighbours.
        std::vector<LiHandle> prims = {
            WithMaterial(Floor(12), Surface({0.8f, 0.8f, 0.75f}, "matte")),
            WithMaterial(LiPrimitiveCreateSphere({-4, 0, 0.8f}, 0.8f), Surface({0.9f, 0.2f, 0.2f}, "matte")),
            WithMaterial(LiPrimitiveCreateSphere({-2, 0, 0.8f}, 0.8f), Surface({0.2f, 0.7f, 0.2f}, "plastic")),
            WithMaterial(LiPrimitiveCreateSphere({0, 0, 0.8f}, 0.8f),
                         Surface({1, 0.75f, 0.3f}, "metal", {{"roughness", LiValue::Float(0.2f)}})),
            WithMaterial(LiPrimitiveCreateSphere({2, 0, 0.8f}, 0.8f), Surface({1, 1, 1}, "mirror")),
            WithMaterial(LiPrimitiveCreateSphere({4, 0, 0.8f}, 0.8f),
                         Surface({1, 1, 1}, "glass", {{"transmission factor", LiValue::Float(0.9f)}})),
        };
        SetPrimitives(prims);
        LiHandle spot = ShadowedLight(Light("spot", 1.0f, {-3, -6, 9}, {0, 0, 0}));
        LiShaderSetArg(spot, "cone angle", LiValue::Float(50));
        LiShaderSetArg(spot, "cone delta angle", LiValue::Float(12));
        SetLights({Light("ambient", 0.15f), spot, ShadowedLight(Light("distant", 0.45f, {6, -2, 8}, {0, 0, 0}))});
        Background(0.25f, 0.35f, 0.55f);
        LiControlSet(0x50007, LiValue::Flags(1));
        Perspective({0, -11, 4.5f}, {0, 0, 0.6f}, 48);
    }
    // Kept in one place so that the thread test renders with exactly the settings of the reference
    // picture.
    static std::vector<Arg> SpheresStyle() {
        return {{"anti aliasing", LiValue::Bool(true)}, {"oversampling level", LiValue::Int(3)},
                {"anti alias edges", LiValue::Bool(true)}};
    }
    static LiHandle StyleOf(const char* name, const std::vector<Arg>& args) {
        LiHandle s = Style(name);
        // The argument's name is added to the message, since a refused one would otherwise be hard
        // to tell from the rest of the list.
        for (const Arg& a : args)
            EXPECT_EQ(LiShaderSetArg(s, a.name, a.value), kLiOk) << a.name;
        return s;
    }
};

TEST_F(Golden, SpheresOfEveryReflectance) {
    Spheres();
    LiHandle style = StyleOf("photorealistic", SpheresStyle());
    ExpectGolden("spheres", Photo(style, kWidth, kHeight), kWidth, kHeight);
}

// Scene and style stay the same and only the thread count changes, so a differing byte must come
// from how the work is split. The third picture repeats the run on eight threads, which catches
// results that vary from run to run even when the first comparison happens to pass.
TEST_F(Golden, PicturesDoNotDependOnThreadsOrRuns) {
    Spheres();
    LiHandle style = StyleOf("photorealistic", SpheresStyle());
    ASSERT_EQ(LiControlSet(kLiControlThreads, LiValue::Int(1)), kLiOk);
    const std::vector<uint8_t> one = Photo(style, kWidth, kHeight);
    ASSERT_EQ(LiControlSet(kLiControlThreads, LiValue::Int(8)), kLiOk);
    const std::vector<uint8_t> eight = Photo(style, kWidth, kHeight);
    EXPECT_TRUE(one == eight);
    EXPECT_TRUE(Photo(style, kWidth, kHeight) == eight);
}

TEST_F(Golden, SoftShadowsUnderAnAreaLight) {
    // Blocks and a glass block on a floor under a square area light and a soft point light.
    std::vector<LiHandle> prims = {
        WithMaterial(Floor(10), Surface({0.85f, 0.85f, 0.85f}, "matte")),
        WithMaterial(Box({-3, -1, 0}, {-1.5f, 0.5f, 1.5f}), Surface({0.8f, 0.3f, 0.2f}, "matte")),
        WithMaterial(Box({-0.5f, -0.5f, 0}, {0.5f, 0.5f, 2.5f}), Surface({0.3f, 0.4f, 0.8f}, "plastic")),
        WithMaterial(Box({1.5f, -1, 0.02f}, {3, 0.5f, 1.2f}),
                     Surface({1, 1, 1}, "glass", {{"transmission factor", LiValue::Float(0.6f)}},
                             Shader(kLiClassTransparency, "plain", {{"colour", LiValue::Triple(kLiColour, 0.6f, 1, 0.7f)}}))),
    };
    // The glass block starts at z = 0.02, so its lower face is not in the plane z = 0 where the
    // two opaque blocks stand.
    SetPrimitives(prims);
    // The area light: a 3 x 3 square at height 6 made of two triangles.
    const float quad[] = {-1.5f, -1.5f, 6, 1.5f, -1.5f, 6, 1.5f, 1.5f, 6, -1.5f, 1.5f, 6};
    const int32_t faces[] = {0, 1, 2, 3};
    LiVertexData sets[] = {{kLiVertexPositions, kLiDataFloatTriples, quad}};
    // The panel is not in the primitive list set above; it reaches the renderer only through the
    // area shader. The square is passed as one face of four indices.
    LiHandle panel = LiPrimitiveCreateMesh(4, 1, 4, faces, 1, sets);
    ASSERT_NE(panel, 0u);
    // A grid of two horizontal by two vertical angles needs four values. With all of them 1, the
    // emission is the same in every direction.
    const float h[] = {0, 360}, v[] = {0, 180}, ones[] = {1, 1, 1, 1};
    LiHandle uniform = LiEmissionSetCreate(2, h, 2, v, ones);
    LiHandle gonio = Shader(kLiClassLight, "goniometric", {{"data", LiValue::Handle(uniform)}});
    LiHandle area = Shader(kLiClassLight, "area", {{"primitive", LiValue::Handle(panel)},
                                                   {"intensity", LiValue::Float(0.8f)}});
    // Joins the two shaders made before it: one gives the shape that emits, the other the
    // distribution over directions. Both must exist first, because they are passed as handles.
    LiHandle light = Shader(kLiClassLight, "area goniometric",
                            {{"area shader", LiValue::Handle(area)}, {"goniometric shader", LiValue::Handle(gonio)},
                             {"intensity", LiValue::Float(0.8f)}, {"shadows", LiValue::Bool(true)},
                             {"shadow quality", LiValue::Int(24)}});
    LiHandle soft = Shader(kLiClassLight, "point",
                           {{"location", LiValue::Triple(kLiPoint, 6, -5, 5)}, {"intensity", LiValue::Float(0.35f)},
                            {"shadows", LiValue::Bool(true)}, {"shadow type", LiValue::Int(1)},
                            {"shadow quality", LiValue::Int(16)}, {"shadow softness", LiValue::Float(8)}});
    SetLights({Light("ambient", 0.1f), light, soft});
    Background(0.55f, 0.6f, 0.7f);
    LiControlSet(0x50007, LiValue::Flags(1));
    Perspective({2, -10, 6}, {0, 0, 0.8f}, 50);
    LiHandle style = StyleOf("photorealistic", {{"anti aliasing", LiValue::Bool(true)},
                                                {"oversampling level", LiValue::Int(2)},
                                                {"anti alias shadows", LiValue::Bool(true)}});
    ExpectGolden("soft", Photo(style, kWidth, kHeight), kWidth, kHeight);
}

TEST_F(Golden, ThinLinesAndEdgesWithOversampling) {
    Background(1, 1, 1);
    std::vector<LiHandle> prims;
    LiHandle black = Surface({0, 0, 0}, "matte");
    for (int i = 0; i < 6; ++i) {
        // fans of thin lines of one pixel at rising angles
        const float a = 0.15f + 0.25f * i;
        const float line[] = {-7.5f, -4.5f, 0, -7.5f + 6 * std::cos(a), -4.5f + 6 * std::sin(a), 0};
        LiVertexData sets[] = {{kLiVertexPositions, kLiDataFloatTriples, line}};
        LiHandle l = LiPrimitiveCreatePolyLine(2, 1, sets);
        prims.push_back(WithMaterial(l, black));
    }
    for (int i = 0; i < 3; ++i) {
        // squares turned by 10, 25 and 40 degrees
        const double a = (10 + 15 * i) * 3.14159265358979 / 180;
        // The centres lie at x = 1.5, 4.1 and 6.7. Corners are 1.1 from the centre, so neighbours
        // 2.6 apart cannot touch, and the leftmost square stays clear of the fan, which ends near
        // x = -1.57.
        const float cx = 1.5f + 2.6f * i, cy = 0;
        float pos[12];
        for (int k = 0; k < 4; ++k) {
            // Corners follow at quarter turns; for i = 1 they lie at 25, 115, 205 and 295 degrees,
            // which gives a square with sides of 1.1 * sqrt(2), about 1.56.
            const double t = a + k * 3.14159265358979 / 2;
            pos[3 * k] = cx + static_cast<float>(1.1 * std::cos(t));
            pos[3 * k + 1] = cy + static_cast<float>(1.1 * std::sin(t));
            pos[3 * k + 2] = 0;
        }
        LiVertexData sets[] = {{kLiVertexPositions, kLiDataFloatTriples, pos}};
        prims.push_back(WithMaterial(LiPrimitiveCreatePolygon(4, 1, sets),
                                     Surface({0.1f * i, 0.2f, 0.6f}, "matte")));
    }
    SetPrimitives(prims);
    // Ambient light alone casts no shadows and has no direction, so the picture is about edges and
    // lines and not about shading.
    SetLights({Light("ambient", 1)});
    // Up is +y because this view looks straight down z; the +z used by Perspective would be
    // parallel to the line of sight.
    ASSERT_EQ(LiViewSetPinhole(0, {0, 0, 10}, {0, 0, 0}, {0, 1, 0}, kLiProjectionParallel, 16), kLiOk);
    ASSERT_EQ(LiViewSetResolution(0, kWidth, kHeight, 1.0), kLiOk);
    ExpectGolden("aa", Photo(kWidth, kHeight, {{"anti aliasing", LiValue::Bool(true)},
                                              {"oversampling level", LiValue::Int(4)},
                                              {"anti alias edges", LiValue::Bool(true)}}),
                 kWidth, kHeight);
}

TEST_F(Golden, InteractiveCoarseAndFullPasses) {
    Spheres();
    LiHandle iir = LiIIRObjectCreate();
    ASSERT_NE(iir, 0u);
    // The object has to be the current one before the style runs, since the style is not given its
    // handle.
    ASSERT_EQ(LiIIRObjectSet(iir), kLiOk);
    LiHandle style = StyleOf("IIR", {});
    // The picture as it stands at the end of each pass.
    LiHandle image = LiImageCreate(kWidth, kHeight, 24);
    ASSERT_EQ(LiImageAllocateData(image), kLiOk);
    LiHandle driver = Driver("lidrvimg");
    ASSERT_EQ(LiDriverSet(driver), kLiOk);
    ASSERT_EQ(LiDriverSetControl(driver, kLiControlTargetImage, LiValue::Handle(image)), kLiOk);
    std::vector<std::vector<uint8_t>> passes;
    int starts = 0;
    LiCallback progress;
    progress.report = [&](uint32_t word, const LiValue&) -> uint32_t {
        if (word & kLiReportStart)
            ++starts;
        // The pixels are copied at once, because the next pass draws into the same image and would
        // overwrite them.
        if (word & kLiReportEnd)
            passes.emplace_back(LiImageData(image), LiImageData(image) + kWidth * kHeight * 3);
        return 0;
    };
    ASSERT_EQ(LiCallBackSet(kLiCallbackProgress, progress), kLiOk);
    ASSERT_EQ(LiRenderStyleExecute(style), kLiOk);
    // An ASSERT, since the code below indexes both passes and must not go on with fewer.
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(starts, 2);
    // The coarse pass is flat over each 8 x 8 block.
    const std::vector<uint8_t>& coarse = passes[0];
    // One block stands for the rest: columns 160 to 167 and rows 0 to 7, with the red of each
    // pixel compared to the block's corner. Column 160 is 20 * 8, so the square lies on the block
    // grid; an unaligned start would straddle two blocks.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(coarse[(y * kWidth + x + 160) * 3], coarse[160 * 3]) << x << ", " << y;
    ExpectGolden("iir_coarse", passes[0], kWidth, kHeight);
    ExpectGolden("iir_full", passes[1], kWidth, kHeight);
    // The callback holds references to locals of this test. Clearing it stops the later renders
    // from adding to passes, and leaves nothing behind that points at them once the test returns.
    LiCallBackSet(kLiCallbackProgress, LiCallback{});

    // The IIR object keeps the compiled scene while the primitives stay: a material put on a
    // primitive afterwards shows only once the object is let go.
    passes.clear();
    SetPrimitives({WithMaterial(LiPrimitiveCreateSphere({0, 0, 0}, 2), Material(1, 1, 1))});
    SetLights({Light("ambient", 1)});
    ASSERT_EQ(LiViewSetPinhole(0, {0, 0, 10}, {0, 0, 0}, {0, 1, 0}, kLiProjectionParallel, 6), kLiOk);
    ASSERT_EQ(LiViewSetResolution(0, 60, 60, 1.0), kLiOk);
    // This handle is kept, as the material is changed through it later without setting the
    // primitives again.
    LiHandle sphere = LiPrimitiveCreateSphere({0, 0, 0}, 2);
    SetPrimitives({WithMaterial(sphere, Material(1, 1, 1))});
    // Index 5491 is the green byte of pixel (30, 30), in the middle of the sphere. Green tells the
    // two materials apart: 255 for white, 0 for red.
    EXPECT_EQ(Photo(style, 60, 60)[(30 * 60 + 30) * 3 + 1], 255);
    ASSERT_EQ(LiPrimitiveSetMaterial(sphere, Material(1, 0, 0)), kLiOk);
    // The eye moves but still looks at the origin, so the middle pixel stays on the sphere. The
    // check after it shows that a new view alone does not rebuild the scene.
    ASSERT_EQ(LiViewSetPinhole(0, {0, 1, 10}, {0, 0, 0}, {0, 1, 0}, kLiProjectionParallel, 6), kLiOk);
    EXPECT_EQ(Photo(style, 60, 60)[(30 * 60 + 30) * 3 + 1], 255);  // the kept scene
    // Only the current object is changed before the next picture; primitives, view and style stay
    // as they were, so the change to red comes from this call.
    ASSERT_EQ(LiIIRObjectSet(0), kLiOk);
    EXPECT_EQ(Photo(style, 60, 60)[(30 * 60 + 30) * 3 + 1], 0);  // compiled afresh
    // The object was let go above, yet its handle stays valid until it is destroyed here; after
    // that it can no longer be set.
    EXPECT_EQ(LiIIRObjectDestroy(iir), kLiOk);
    EXPECT_EQ(LiIIRObjectSet(iir), kLiBadHandle);
}

}  // namespace
}  // namespace rttest
