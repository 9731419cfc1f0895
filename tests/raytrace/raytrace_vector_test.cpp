// The renderer's vector pass: which edges of a block and a sphere it draws for its flags, and
// lines of their width and colour over the picture before them.
#include "raytrace_shading_fixture.h"

#include "raytrace/li_driver.h"
#include "raytrace/li_vector.h"

namespace rttest {
namespace {

class Vector : public Shading {
protected:
    void SetUp() override {
        Shading::SetUp();
        image_ = LiImageCreate(kW, kH, 24);
        ASSERT_EQ(LiImageAllocateData(image_), kLiOk);
        LiHandle driver = Driver("lidrvimg");
        ASSERT_EQ(LiDriverSet(driver), kLiOk);
        ASSERT_EQ(LiDriverSetControl(driver, kLiControlTargetImage, LiValue::Handle(image_)), kLiOk);
        Background(0, 0, 1);
        SetLights({Light("ambient", 1)});
    }
    // A shaded picture, then the vector pass over it; the pixels.
    std::vector<uint8_t> Edges(uint32_t visible, uint32_t ignore = 16, LiVec3 colour = {255, 0, 0}) {
        LiHandle photo = Style("photorealistic");
        EXPECT_EQ(LiRenderStyleExecute(photo), kLiOk);
        LiShaderDestroy(photo);
        LiHandle vector = Style("vector", {{"line colour", LiValue::Triple(kLiColour, colour.x, colour.y, colour.z)},
                                           {"show all edges", LiValue::Bool(false)},
                                           {"visible edges", LiValue::Flags(visible)},
                                           {"ignore edges", LiValue::Flags(ignore)}});
        EXPECT_EQ(LiRenderStyleExecute(vector), kLiOk);
        LiShaderDestroy(vector);
        return {LiImageData(image_), LiImageData(image_) + kW * kH * 3};
    }
    static bool Red(const std::vector<uint8_t>& px, int x, int y) {
        const uint8_t* p = &px[(y * kW + x) * 3];
        return p[0] == 255 && p[1] == 0 && p[2] == 0;
    }
    static constexpr int kW = 120, kH = 120;
    LiHandle image_ = 0;
};

TEST_F(Vector, ABlockShowsItsVisibleHiddenAndDiagonalEdgesByFlag) {
    SetPrimitives({WithMaterial(Box({-1, -1, -1}, {1, 1, 1}), Material(0.5f, 0.5f, 0.5f))});
    ASSERT_EQ(LiViewSetPinhole(0, {6, 4, 3}, {0, 0, 0}, {0, 0, 1}, kLiProjectionParallel, 5), kLiOk);
    ASSERT_EQ(LiViewSetResolution(0, kW, kH, 1.0), kLiOk);
    struct Case {
        uint32_t visible, ignore;
        size_t edges;
    };
    // Three faces are seen: 9 of the 12 edges touch them, 3 lie behind; each quad face has a
    // diagonal between its two coplanar triangles.
    for (const Case& c : std::vector<Case>{{8, 16, 9}, {9, 16, 12}, {8, 0, 12}, {9, 0, 18}, {4, 16, 6}, {1, 16, 3}}) {
        Edges(c.visible, c.ignore);
        EXPECT_EQ(detail::LastVectorResult().edges, c.edges) << "visible " << c.visible << " ignore " << c.ignore;
    }
    // The lines lie over the shaded block; what they leave is the picture before them.
    const auto px = Edges(8);
    EXPECT_EQ(px[(2 * kW + 2) * 3 + 2], 255) << "the background stays";
    EXPECT_NEAR(px[(60 * kW + 40) * 3], 128, 2) << "the block's shading stays";
}

TEST_F(Vector, LinesTakeTheDriversThicknessAndEitherFormOfColour) {
    // The outline of a square floor of [-1, 1]^2 seen from above on 120 pixels over 3 units.
    SetPrimitives({WithMaterial(Floor(1), Material(0.5f, 0.5f, 0.5f))});
    TopView(3, kW, kH);
    for (float thickness : {1.0f, 3.0f, 6.0f}) {
        ASSERT_EQ(LiDriverLineThickness(0, thickness), kLiOk);
        for (LiVec3 colour : {LiVec3{255, 0, 0}, LiVec3{1, 0, 0}}) {
            const auto px = Edges(8, 16, colour);
            // Down the middle column the floor's top edge (y = 1, row 20) is crossed once.
            int wide = 0;
            for (int y = 0; y < 40; ++y)
                wide += Red(px, 60, y);
            EXPECT_NEAR(wide, thickness, 1) << thickness << " colour " << colour.x;
            EXPECT_FALSE(Red(px, 60, 60)) << "the floor's middle has no line";
        }
    }
    EXPECT_NE(LiDriverLineThickness(0, 0), kLiOk);
}

TEST_F(Vector, ASpheresOutlineIsASilhouetteOnly) {
    SetPrimitives({WithMaterial(LiPrimitiveCreateSphere({0, 0, 0}, 1), Material(0.5f, 0.5f, 0.5f))});
    TopView(3, kW, kH);
    auto px = Edges(8 | 1);
    EXPECT_EQ(detail::LastVectorResult().pixels, 0u);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            ASSERT_FALSE(Red(px, x, y));
    px = Edges(4);
    EXPECT_GT(detail::LastVectorResult().pixels, 200u);
    // The outline at radius 1 (40 pixels from the centre), nothing inside.
    EXPECT_TRUE(Red(px, 60, 20) || Red(px, 60, 19));
    EXPECT_TRUE(Red(px, 100, 60) || Red(px, 99, 60));
    EXPECT_FALSE(Red(px, 60, 60));
    EXPECT_FALSE(Red(px, 60, 40));
}

}  // namespace
}  // namespace rttest
