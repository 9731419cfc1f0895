// The render: simple shaded values, camera scale, sub-image, clipping, determinism across
// thread counts, progress and cancel on the calling thread, refused nested renders, and
// shaders that outlive their handles while installed.
#include "raytrace_fixture.h"

#include <cmath>
#include <thread>

namespace rttest {
namespace {

class Rendering : public Renderer {};

TEST_F(Rendering, WhiteSphereUnderOneDistantLightAndUnderAmbientAlone) {
    LiHandle sphere = LiPrimitiveCreateSphere({0, 0, 0}, 2);
    LiHandle white = Material(1, 1, 1);
    ASSERT_EQ(LiPrimitiveSetMaterial(sphere, white), kLiOk);
    SetPrimitives({sphere});
    TopView(6, 61, 61);
    struct Case {
        const char* light;
        float intensity;
        int centre;
    } cases[] = {{"distant", 1.0f, 255}, {"ambient", 0.2f, 51}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.light);
        // The distant light shines along the view: from z = 10 towards the origin.
        SetLights({Light(c.light, c.intensity, {0, 0, 10}, {0, 0, 0})});
        std::vector<uint8_t> px = Render(61, 61);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(Pixel(px, 61, 30, 30)[k], c.centre, 1);
        EXPECT_EQ(Pixel(px, 61, 0, 0)[0], 0);  // the background stays black
    }
}

TEST_F(Rendering, FacetAndSmoothNormalsOfAMesh) {
    // Two triangles folded along x = 0 with vertex normals all straight up: smoothing 1 lights
    // both halves fully, smoothing 0 lights them by their tilted facets.
    const float pos[] = {-2, -2, -1, 0, -2, 0, 0, 2, 0, -2, 2, -1, 2, -2, -1, 2, 2, -1};
    const float nrm[] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    const int32_t faces[] = {0, 1, 2, 3, 1, 4, 5, 2};
    LiVertexData sets[] = {{kLiVertexPositions, kLiDataFloatTriples, pos},
                           {kLiVertexNormals, kLiDataFloatTriples, nrm}};
    LiHandle mesh = LiPrimitiveCreateMesh(6, 2, 4, faces, 2, sets);
    ASSERT_NE(mesh, 0u);
    SetPrimitives({mesh});
    SetLights({Light("distant", 1.0f, {0, 0, 10}, {0, 0, 0})});
    TopView(4, 40, 40);
    const uint8_t smooth = Pixel(Render(40, 40, nullptr, nullptr, 1), 40, 10, 20)[0];
    const uint8_t facet = Pixel(Render(40, 40, nullptr, nullptr, 0), 40, 10, 20)[0];
    EXPECT_EQ(smooth, 255);
    EXPECT_NEAR(facet, std::lround(255.0 * 2.0 / std::sqrt(5.0)), 1);  // cos of the facet's tilt
}

TEST_F(Rendering, SidednessBackFacesAndTheBackground) {
    // A disk facing down (away from the eye) under a light from above the eye: two-sided it is
    // lit as if it faced the eye, one-sided its back stays unlit; around it the background.
    LiHandle plain = LiShaderCreate(kLiClassBackground, "plain");
    ASSERT_EQ(LiShaderSetArg(plain, "colour", LiValue::Triple(kLiColour, 0, 0, 1)), kLiOk);
    ASSERT_EQ(LiBackgroundSet(plain), kLiOk);
    EXPECT_EQ(LiBackgroundSet(LiShaderCreate(kLiClassLight, "point")), kLiWrongType);
    SetLights({Light("distant", 1.0f, {0, 0, 10}, {0, 0, 0})});
    TopView(10, 20, 20);
    struct Case {
        int32_t sidedness;
        int centre;
    } cases[] = {{1, 255}, {0, 0}};
    for (const Case& c : cases) {
        LiHandle disk = LiPrimitiveCreateDisk({0, 0, 0}, {0, 0, -1}, 0, 3);
        ASSERT_EQ(LiPrimitiveSetSidedness(disk, c.sidedness), kLiOk);
        SetPrimitives({disk});
        std::vector<uint8_t> px = Render(20, 20);
        EXPECT_EQ(Pixel(px, 20, 10, 10)[0], c.centre) << "sidedness " << c.sidedness;
        EXPECT_EQ(Pixel(px, 20, 0, 0)[2], 255);  // the blue background
        EXPECT_EQ(Pixel(px, 20, 0, 0)[0], 0);
    }
    ASSERT_EQ(LiBackgroundSet(0), kLiOk);
    EXPECT_EQ(Pixel(Render(20, 20), 20, 0, 0)[2], 0);
}

TEST_F(Rendering, ParallelSizeGivesTheScaleAndPerspectiveTheFieldOfView) {
    // A sphere of radius 1 on a parallel view 12 wide over 120 pixels spans 20 pixels.
    LiHandle sphere = LiPrimitiveCreateSphere({0, 0, 0}, 1);
    SetPrimitives({sphere});
    SetLights({Light("ambient", 1.0f)});
    TopView(12, 120, 120);
    std::vector<uint8_t> px = Render(120, 120);
    int lit = 0;
    for (int x = 0; x < 120; ++x)
        lit += Pixel(px, 120, x, 60)[0] > 0;
    EXPECT_EQ(lit, 20);

    // Perspective 65 degrees: a small sphere at x = 10 tan(32.5) at distance 10 sits at the
    // right image edge; moved in by 10 % of the half width it is inside.
    const double edge = 10.0 * std::tan(32.5 * 3.14159265358979 / 180.0);
    for (double at : {edge, 0.9 * edge}) {
        LiHandle dot = LiPrimitiveCreateSphere({static_cast<float>(at), 0, 0}, 0.05f);
        SetPrimitives({dot});
        ASSERT_EQ(LiViewSetPinhole(0, {0, 0, 10}, {0, 0, 0}, {0, 1, 0}, kLiProjectionPerspective, 65), kLiOk);
        ASSERT_EQ(LiViewSetResolution(0, 200, 100, 1.0), kLiOk);
        px = Render(200, 100);
        int column = -1;
        for (int x = 0; x < 200; ++x)
            if (Pixel(px, 200, x, 50)[0] > 0 || Pixel(px, 200, x, 49)[0] > 0)
                column = x;
        if (at == edge)
            EXPECT_GE(column, 198);
        else
            EXPECT_NEAR(column, 100 + 0.9 * 100, 2);
    }
}

TEST_F(Rendering, SubImageWritesOnlyItsWindow) {
    LiHandle floor = LiPrimitiveCreateDisk({0, 0, 0}, {0, 0, 1}, 0, 1000);
    SetPrimitives({floor});
    SetLights({Light("ambient", 1.0f)});
    TopView(64, 640, 480);
    LiHandle image = 0;
    Render(640, 480, nullptr, &image);  // a full white frame first
    LiHandle black = LiShaderCreate(kLiClassColour, "plain");
    LiShaderSetArg(black, "colour", LiValue::Triple(kLiColour, 0, 0, 0));
    LiHandle material = LiMaterialCreate();
    LiMaterialSetShader(material, black);
    LiPrimitiveSetMaterial(floor, material);
    ASSERT_EQ(LiViewSetSubImage(0, {10, 619, 30, 439}), kLiOk);
    LiHandle driver = Driver("lidrvimg");
    LiDriverSetControl(driver, 0x1A000C, LiValue::Bool(false));  // keep what is there
    LiDriverSetControl(driver, kLiControlTargetImage, LiValue::Handle(image));
    LiHandle style = LiInterfaceCreate(kLiClassInterface, "simple shaded");
    ASSERT_EQ(LiRenderStyleExecute(style), kLiOk);
    const uint8_t* px = LiImageData(image);
    int inside = 0, outsideWhite = 0, outside = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const bool in = x >= 10 && x <= 619 && y >= 30 && y <= 439;
            const uint8_t v = px[(y * 640 + x) * 3];
            if (in)
                inside += v == 0;
            else {
                ++outside;
                outsideWhite += v == 255;
            }
        }
    EXPECT_EQ(inside, 610 * 410);
    EXPECT_EQ(outsideWhite, outside);
}

TEST_F(Rendering, AutoClippingNeverClipsAndExplicitClippingDoes) {
    // The eye at z = 10 sits inside the scene's height: a disk at z = 50 behind it and a wider
    // one at z = -50. Automatic clipping shows the disk behind the eye too (parallel rays
    // start behind the scene).
    LiHandle cap = LiPrimitiveCreateDisk({0, 0, 50}, {0, 0, 1}, 0, 2);
    LiHandle floor = LiPrimitiveCreateDisk({0, 0, -50}, {0, 0, 1}, 0, 8);
    SetPrimitives({cap, floor});
    SetLights({Light("ambient", 1.0f)});
    TopView(20, 20, 20);
    LiHandle grey = Material(0.5f, 0.5f, 0.5f);
    LiPrimitiveSetMaterial(floor, grey);
    ASSERT_EQ(LiViewAutoClipping(0), kLiOk);
    std::vector<uint8_t> px = Render(20, 20);
    EXPECT_EQ(Pixel(px, 20, 10, 10)[0], 255);  // the cap above the eye
    EXPECT_EQ(Pixel(px, 20, 4, 10)[0], 128);   // the floor beside it
    // Clipping from 1 to 100 in front of the eye: the cap is gone, the floor at 60 stays;
    // 1 to 30 clips the floor too.
    ASSERT_EQ(LiViewSetClipping(0, 1, 100), kLiOk);
    px = Render(20, 20);
    EXPECT_EQ(Pixel(px, 20, 10, 10)[0], 128);
    ASSERT_EQ(LiViewSetClipping(0, 1, 30), kLiOk);
    px = Render(20, 20);
    EXPECT_EQ(Pixel(px, 20, 10, 10)[0], 0);
    EXPECT_EQ(LiViewSetClipping(0, 5, 5), kLiBadArgument);
}

TEST_F(Rendering, SameBytesForAnyThreadCountAndEveryRun) {
    std::vector<LiHandle> prims = {
        LiPrimitiveCreateSphere({-3, 0, 0}, 1.5f),
        LiPrimitiveCreateTorus({3, 0, 0}, {0.3f, 0.2f, 1}, 0.5f, 1.5f),
        LiPrimitiveCreateCone({0, -3, -1}, {0, -3, 1}, 1, 0.2f),
        LiPrimitiveCreateCylinder({0, 3, -1}, {0.5f, 3, 1}, 0.8f),
        LiPrimitiveCreateDisk({0, 0, -2}, {0, 0.2f, 1}, 1, 9),
    };
    SetPrimitives(prims);
    SetLights({Light("ambient", 0.1f), Light("distant", 0.6f, {3, 4, 9}, {0, 0, 0}),
               Light("point", 0.5f, {-4, 4, 5}), Light("spot", 0.7f, {0, 0, 8}, {0, 0, 0})});
    ASSERT_EQ(LiViewSetPinhole(0, {6, -9, 8}, {0, 0, 0}, {0, 0, 1}, kLiProjectionPerspective, 50), kLiOk);
    ASSERT_EQ(LiViewSetResolution(0, 150, 100, 1.0), kLiOk);
    ASSERT_EQ(LiControlSet(kLiControlThreads, LiValue::Int(1)), kLiOk);
    const std::vector<uint8_t> one = Render(150, 100);
    ASSERT_EQ(LiControlSet(kLiControlThreads, LiValue::Int(8)), kLiOk);
    const std::vector<uint8_t> eight = Render(150, 100);
    const std::vector<uint8_t> again = Render(150, 100);
    EXPECT_TRUE(one == eight);
    EXPECT_TRUE(eight == again);
    int lit = 0;
    for (size_t i = 0; i < one.size(); i += 3)
        lit += one[i] > 0;
    EXPECT_GT(lit, 3000);  // the scene is really there
}

struct Recorder {
    static inline std::vector<uint32_t> kinds;
    static inline std::vector<double> percents;
    static inline bool otherThread = false;
    static inline std::thread::id caller;
    static inline int stopAfter = -1;
    static inline LiStatus nested = kLiOk;
    static inline LiHandle style = 0;
    static void Reset() {
        kinds.clear();
        percents.clear();
        otherThread = false;
        caller = std::this_thread::get_id();
        stopAfter = -1;
        nested = kLiOk;
        style = 0;
    }
};

TEST_F(Rendering, ProgressOnTheCallingThreadAndANestedRenderRefused) {
    Recorder::Reset();
    SetPrimitives({LiPrimitiveCreateSphere({0, 0, 0}, 3)});
    SetLights({Light("ambient", 1.0f)});
    TopView(8, 256, 256);
    Recorder::style = LiInterfaceCreate(kLiClassInterface, "simple shaded");
    LiCallBackSet(kLiCallbackProgress, {nullptr, [](uint32_t word, const LiValue& value) -> uint32_t {
        if (std::this_thread::get_id() != Recorder::caller)
            Recorder::otherThread = true;
        Recorder::kinds.push_back(word & 0xFE);
        if ((word & 0xFE) == kLiReportProgress) {
            EXPECT_EQ(value.type, kLiDouble);
            Recorder::percents.push_back(value.d);
            if (Recorder::percents.size() == 1)  // a paint re-entering the renderer
                Recorder::nested = LiRenderStyleExecute(Recorder::style);
        }
        return 0;
    }});
    std::vector<uint8_t> px = Render(256, 256);
    EXPECT_EQ(Recorder::nested, kLiNestedExecute);
    EXPECT_FALSE(Recorder::otherThread);
    ASSERT_GE(Recorder::kinds.size(), 3u);
    EXPECT_EQ(Recorder::kinds.front(), kLiReportStart);
    EXPECT_EQ(Recorder::kinds.back(), kLiReportEnd);
    ASSERT_FALSE(Recorder::percents.empty());
    EXPECT_TRUE(std::is_sorted(Recorder::percents.begin(), Recorder::percents.end()));
    EXPECT_EQ(Recorder::percents.back(), 100.0);
    EXPECT_EQ(Pixel(px, 256, 128, 128)[0], 255);  // the outer render completed
    LiCallBackSet(kLiCallbackProgress, {});
}

TEST_F(Rendering, FrameCallbackAnswering64StopsAndKeepsWhatWasDrawn) {
    Recorder::Reset();
    SetPrimitives({LiPrimitiveCreateDisk({0, 0, 0}, {0, 0, 1}, 0, 1000)});
    // Lights that cast shadows make the whole render last long enough (about 0.4 s on one
    // thread) that it does not end before the calling thread has looked at its frames, however
    // loaded the machine; stopped, it lasts a few tiles.
    std::vector<LiHandle> lights;
    for (int i = 0; i < 48; ++i) {
        const float a = 0.13f * static_cast<float>(i);
        LiHandle light = Light("distant", 0.02f, {std::cos(a), std::sin(a), 10}, {0, 0, 0});
        ASSERT_EQ(LiShaderSetArg(light, "shadows", LiValue::Bool(true)), kLiOk);
        lights.push_back(light);
    }
    lights.push_back(Light("ambient", 1.0f));
    SetLights(lights);
    TopView(8, 1024, 1024);
    ASSERT_EQ(LiControlSet(kLiControlThreads, LiValue::Int(1)), kLiOk);
    // The stop comes at the first frame after a tile was drawn: the frame before it may come
    // before the worker has drawn anything (it is asked at least every 50 ms).
    LiCallBackSet(kLiCallbackFrame, {nullptr, [](uint32_t, const LiValue& value) -> uint32_t {
        if (std::this_thread::get_id() != Recorder::caller)
            Recorder::otherThread = true;
        return value.d > 0.0 ? kLiStopped : 0u;
    }});
    LiStatus status = kLiOk;
    std::vector<uint8_t> px = Render(1024, 1024, &status);
    EXPECT_EQ(status, kLiStopped);
    EXPECT_FALSE(Recorder::otherThread);
    size_t white = 0;
    for (size_t i = 0; i < px.size(); i += 3)
        white += px[i] == 255;
    EXPECT_LT(white, px.size() / 3);  // stopped before the end
    // The tiles drawn before the stop stay: the first tile row begins white.
    EXPECT_EQ(Pixel(px, 1024, 0, 0)[0], 255);
    LiCallBackSet(kLiCallbackFrame, {});
}

TEST_F(Rendering, ShaderDestroyedWhileInstalledStillRendersAndGoesWithItsMaterial) {
    LiHandle colour = LiShaderCreate(kLiClassColour, "plain");
    ASSERT_EQ(LiShaderSetArg(colour, "colour", LiValue::Triple(kLiColour, 0, 1, 0)), kLiOk);
    LiHandle material = LiMaterialCreate();
    ASSERT_EQ(LiMaterialSetShader(material, colour), kLiOk);
    ASSERT_EQ(LiShaderDestroy(colour), kLiOk);
    EXPECT_EQ(LiShaderDestroy(colour), kLiBadHandle);
    LiValue v;
    EXPECT_EQ(LiShaderGetArg(colour, "colour", &v), kLiBadHandle);
    EXPECT_EQ(LiShaderSetArg(colour, "colour", LiValue::Triple(kLiColour, 1, 0, 0)), kLiBadHandle);
    EXPECT_EQ(LiMaterialSetShader(material, colour), kLiBadHandle);
    EXPECT_EQ(LiShaderCopy(colour), 0u);
    EXPECT_EQ(LiMaterialGetShader(material, kLiClassColour), 0u);  // no live handle any more

    LiHandle sphere = LiPrimitiveCreateSphere({0, 0, 0}, 2);
    LiPrimitiveSetMaterial(sphere, material);
    ASSERT_EQ(LiMaterialDestroy(material), kLiOk);  // the primitive still holds it
    SetPrimitives({sphere});
    SetLights({Light("ambient", 1.0f)});
    TopView(6, 31, 31);
    std::vector<uint8_t> px = Render(31, 31);
    EXPECT_EQ(Pixel(px, 31, 15, 15)[0], 0);
    EXPECT_EQ(Pixel(px, 31, 15, 15)[1], 255);
    // Letting go of the primitive and the list frees the shader (the sanitizer build checks).
    LiPrimitiveDestroy(sphere);
    LiPrimitiveListSet(0);
}

TEST_F(Rendering, RefusedWithoutStartInterfaceOrTarget) {
    static std::vector<uint32_t> diagnosed;
    diagnosed.clear();
    LiCallBackSet(kLiCallbackDiagnostics, {[](uint32_t flags, uint32_t code, uint32_t module) {
        diagnosed.insert(diagnosed.end(), {flags, code, module});
    }, nullptr});
    LiHandle style = LiInterfaceCreate(kLiClassInterface, "simple shaded");
    EXPECT_EQ(LiRenderStyleExecute(style), kLiNoScene);  // no current driver
    EXPECT_EQ(diagnosed, (std::vector<uint32_t>{kLiSeverityWarning, kLiNoScene, kLiModuleRenderer}));
    ASSERT_EQ(LiDriverSet(Driver("lidrvimg")), kLiOk);
    EXPECT_EQ(LiRenderStyleExecute(style), kLiNoScene);  // the memory driver has no image
    EXPECT_EQ(LiRenderStyleExecute(0), kLiBadHandle);
    EXPECT_EQ(LiInterfaceCreate(kLiClassInterface, "wireframe"), 0u);
    EXPECT_EQ(LiInterfaceCreate(kLiClassColour, "simple shaded"), 0u);
    LiShaderDestroy(style);
    EXPECT_EQ(LiRenderStyleExecute(style), kLiBadHandle);
    LiSystemTerminate();
    EXPECT_EQ(LiRenderStyleExecute(style), kLiNotStarted);
}

}  // namespace
}  // namespace rttest
