// Shared set-up of the renderer suites: a started system on the portable device, and helpers
// that build small scenes and render them into memory.
#pragma once

#include "raytrace/li_driver.h"
#include "raytrace/li_image.h"
#include "raytrace/li_primitive.h"
#include "raytrace/li_render.h"
#include "raytrace/li_shader.h"
#include "raytrace/li_system.h"
#include "raytrace/li_view.h"

#include <gtest/gtest.h>

#include <vector>

namespace rttest {

using namespace rt;

class Renderer : public ::testing::Test {
protected:
    void SetUp() override {
        LiSystemTerminate();
        ASSERT_EQ(LiSystemInitialise(), 0u);
        ASSERT_EQ(LiControlSet(kLiControlDeviceConfig, LiValue::Text("isa=sse2")), kLiOk);
        ASSERT_EQ(LiSystemStart(), kLiOk);
    }
    void TearDown() override { LiSystemTerminate(); }

    static LiHandle Driver(const char* name) {
        LiHandle d = 0;
        EXPECT_EQ(LiDriverFindFromName(name, &d), kLiOk) << name;
        return d;
    }
    // A material of a plain colour.
    static LiHandle Material(float r, float g, float b) {
        LiHandle colour = LiShaderCreate(kLiClassColour, "plain");
        LiShaderSetArg(colour, "colour", LiValue::Triple(kLiColour, r, g, b));
        LiHandle m = LiMaterialCreate();
        LiMaterialSetShader(m, colour);
        LiShaderDestroy(colour);  // the material holds it
        return m;
    }
    static LiHandle Light(const char* type, float intensity, LiVec3 location = {0, 0, 1},
                          LiVec3 to = {0, 0, 0}) {
        LiHandle l = LiShaderCreate(kLiClassLight, type);
        LiShaderSetArg(l, "intensity", LiValue::Float(intensity));
        LiShaderSetArg(l, "location", LiValue::Triple(kLiPoint, location.x, location.y, location.z));
        LiShaderSetArg(l, "to", LiValue::Triple(kLiPoint, to.x, to.y, to.z));
        return l;
    }
    // Sets the lights: a reference list of the given shaders.
    static void SetLights(const std::vector<LiHandle>& lights) {
        LiHandle list = 0;
        for (LiHandle l : lights)
            list = LiShaderReferenceAppend(list, LiShaderReferenceCreate(l));
        ASSERT_EQ(LiLightListSet(list), kLiOk);
    }
    static void SetPrimitives(const std::vector<LiHandle>& primitives) {
        LiHandle list = LiPrimitiveListCreate(static_cast<int32_t>(primitives.size()), primitives.data());
        ASSERT_NE(list, 0u);
        ASSERT_EQ(LiPrimitiveListSet(list), kLiOk);
    }
    // A parallel view straight down -z from z = 10 over a square of that size.
    static void TopView(double size, int32_t width, int32_t height) {
        ASSERT_EQ(LiViewSetPinhole(0, {0, 0, 10}, {0, 0, 0}, {0, 1, 0}, kLiProjectionParallel, size), kLiOk);
        ASSERT_EQ(LiViewSetResolution(0, width, height, 1.0), kLiOk);
    }
    // Renders with "simple shaded" into a new image of the view's size; the image's pixels.
    static std::vector<uint8_t> Render(int32_t width, int32_t height, LiStatus* status = nullptr,
                                       LiHandle* keep = nullptr, int32_t smoothing = 1) {
        LiHandle image = LiImageCreate(width, height, 24);
        EXPECT_EQ(LiImageAllocateData(image), kLiOk);
        LiHandle driver = Driver("lidrvimg");
        EXPECT_EQ(LiDriverSet(driver), kLiOk);
        EXPECT_EQ(LiDriverSetControl(driver, kLiControlTargetImage, LiValue::Handle(image)), kLiOk);
        LiHandle style = LiInterfaceCreate(kLiClassInterface, "simple shaded");
        LiShaderSetArg(style, "smoothing effect", LiValue::Int(smoothing));
        LiStatus s = LiRenderStyleExecute(style);
        if (status)
            *status = s;
        else
            EXPECT_EQ(s, kLiOk);
        LiShaderDestroy(style);
        std::vector<uint8_t> pixels(LiImageData(image), LiImageData(image) + width * height * 3);
        if (keep)
            *keep = image;
        else
            LiImageDestroy(image);
        return pixels;
    }
    static const uint8_t* Pixel(const std::vector<uint8_t>& pixels, int32_t width, int x, int y) {
        return pixels.data() + (static_cast<size_t>(y) * width + x) * 3;
    }
};

}  // namespace rttest
