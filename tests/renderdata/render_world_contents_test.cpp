// What a render world puts into the scene: the camera's refusals, end disks of cones and
// cylinders, blocks of negative sizes (seen by rendering), facet meshes, lights from ini
// sections and their clearing.
#include "renderdata/render_world.h"

#include <gtest/gtest.h>

#include <vector>

#include "math/pt3d.h"
#include "raytrace/li_driver.h"
#include "raytrace/li_image.h"
#include "raytrace/li_primitive.h"
#include "raytrace/li_render.h"
#include "raytrace/li_view.h"
#include "renderdata/shader_classes.h"
#include "renderdata_fixture.h"

namespace zdtest {
namespace {

// Fills a render world directly with shapes, meshes, lights and camera values and checks what it
// accepts, mostly by result codes and by counting what it holds. Where the count says too little,
// TopPicture() passes the world's primitives to the ray tracer and reduces the image to lit and
// dark pixels. Primitives and lights pile up from call to call within a test until they are reset,
// so the expected counts are running totals. The fixture writes the renderer's ini file before it
// makes the world and releases the world before the base class cleans up.
class Contents : public RenderData {
protected:
    void SetUp() override {
        RenderData::SetUp();
        // An earlier test may have left the renderer running, so it is stopped and the world state
        // cleared to let the new world start from the ini file written below.
        rt::LiSystemTerminate();
        RENDER_ResetWorldState();
        WriteFile(RENDER_IniPath(), "[LightWorks]\nDeviceConfig=isa=sse2\n");
        world_ = std::make_unique<RenderWorld>();
    }
    void TearDown() override {
        world_.reset();
        RenderData::TearDown();
    }
    static void WriteFile(const std::string& path, const std::string& text) {
        // Documents already read are dropped, so that the new text is what the next reader gets.
        ResetIniFileDocuments();
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::trunc) << text;
    }
    // The world's primitives rendered from above over a 10 x 10 square: which pixels are lit.
    std::vector<bool> TopPicture() {
        using namespace rt;
        const int32_t size = 40;
        // The list is built from the world's primitives as they are now, so shapes added later
        // need another call.
        LiHandle list = LiPrimitiveListCreate(static_cast<int32_t>(world_->Primitives().size()),
                                              world_->Primitives().data());
        EXPECT_EQ(LiPrimitiveListSet(list), kLiOk);
        // Ambient light reaches a surface whatever its slope, so a dark pixel means that nothing
        // was hit and not that it lies in shade.
        LiHandle light = LiShaderCreate(kLiClassLight, "ambient");
        LiHandle lights = LiShaderReferenceCreate(light);
        EXPECT_EQ(LiLightListSet(lights), kLiOk);
        // Seen from z = 10 straight down with y upwards. The parallel view is 10 units wide over
        // 40 pixels, which makes 4 pixels per unit.
        EXPECT_EQ(LiViewSetPinhole(0, {0, 0, 10}, {0, 0, 0}, {0, 1, 0}, kLiProjectionParallel, 10.0), kLiOk);
        EXPECT_EQ(LiViewSetResolution(0, size, size, 1.0), kLiOk);
        LiHandle image = LiImageCreate(size, size, 24);
        EXPECT_EQ(LiImageAllocateData(image), kLiOk);
        LiHandle driver = 0;
        EXPECT_EQ(LiDriverFindFromName("lidrvimg", &driver), kLiOk);
        EXPECT_EQ(LiDriverSet(driver), kLiOk);
        EXPECT_EQ(LiDriverSetControl(driver, kLiControlTargetImage, LiValue::Handle(image)), kLiOk);
        LiHandle style = LiInterfaceCreate(kLiClassInterface, "simple shaded");
        EXPECT_EQ(LiRenderStyleExecute(style), kLiOk);
        LiShaderDestroy(style);
        std::vector<bool> lit;
        const uint8_t* data = LiImageData(image);
        // Three bytes per pixel, added as ints, so the sum cannot wrap round to 0.
        for (int i = 0; i < size * size; ++i)
            lit.push_back(data[3 * i] + data[3 * i + 1] + data[3 * i + 2] > 0);
        LiImageDestroy(image);
        // The list is taken out of the renderer before it is destroyed, so that the renderer is
        // not left with a dead handle. The lights below follow the same order.
        LiPrimitiveListSet(0);
        LiPrimitiveReferenceDestroy(list);
        LiLightListSet(0);
        LiShaderReferenceDestroy(lights, 1);
        return lit;
    }
    std::unique_ptr<RenderWorld> world_;
    RenderPrimitiveFlags flags_;
};

TEST_F(Contents, CameraRefusals) {
    // A refused value gives 0 and leaves the old one standing; the same holds for the parallel
    // size below.
    EXPECT_EQ(world_->SetViewKind(3), 0);
    EXPECT_EQ(world_->viewKind, 1);
    EXPECT_EQ(world_->SetViewKind(2), 1);
    EXPECT_EQ(world_->SetParallelSize(0), 0);
    EXPECT_EQ(world_->parallelSize, 12.0);
    // This setter gives no result, so the refusal shows only in the value that stays.
    world_->SetFieldOfView(-5);
    EXPECT_EQ(world_->fieldOfView, 65.0);
    // The near distance lies beyond the far one, so the pair is refused as a whole and neither
    // value changes.
    world_->SetClipRange(5, 2);
    EXPECT_EQ(world_->Settings().clipNear, 1.0);
    EXPECT_EQ(world_->Settings().clipFar, 100.0);
    world_->SetClipRange(2, 5);
    EXPECT_EQ(world_->Settings().clipFar, 5.0);
}

TEST_F(Contents, ConesAndCylindersAreClosedByDisks) {
    ASSERT_EQ(world_->AddCone(Pt3D(0, 0, 0), Pt3D(0, 0, 2), 1.0, 0.0, 0, flags_), 1);
    EXPECT_EQ(world_->Primitives().size(), 2u);  // the side and the base disk
    // The top radius of 0.5 needs a disk of its own, so this cone adds three primitives to the two
    // of the pointed one.
    ASSERT_EQ(world_->AddCone(Pt3D(0, 0, 0), Pt3D(0, 0, 2), 1.0, 0.5, 0, flags_), 1);
    EXPECT_EQ(world_->Primitives().size(), 5u);
    ASSERT_EQ(world_->AddCylinder(Pt3D(0, 0, 0), Pt3D(0, 0, 2), 1.0, 0, flags_), 1);
    // The side and two disks: 5 + 3 = 8.
    EXPECT_EQ(world_->Primitives().size(), 8u);
    EXPECT_EQ(world_->Primitives3D().size(), 8u);
    // A radius of 0 is refused before anything is added, so the count stays at 8.
    EXPECT_EQ(world_->AddCylinder(Pt3D(0, 0, 0), Pt3D(0, 0, 2), 0.0, 0, flags_), 0);
    EXPECT_EQ(world_->Primitives().size(), 8u);
    // A cylinder under a top view: its top disk faces the viewer, so its circle is seen.
    world_->ResetWorldPrimitives();
    RenderPrimitiveFlags oneSided = flags_;
    // With one-sided surfaces the top disk is seen only if it faces outwards; two-sided ones would
    // hide a wrong direction.
    oneSided.twoSided = 0;
    ASSERT_EQ(world_->AddCylinder(Pt3D(0, 0, 0), Pt3D(0, 0, 2), 3.0, 0, oneSided), 1);
    const std::vector<bool> lit = TopPicture();
    // Row 20, column 20 is the middle of the picture, inside the radius of 3. Pixel 0 is a corner,
    // about 7 units from the middle.
    EXPECT_TRUE(lit[20 * 40 + 20]);
    EXPECT_FALSE(lit[0]);
}

TEST_F(Contents, NegativeBlockSizesCoverTheSameBox) {
    ASSERT_EQ(world_->AddBlock(Pt3D(-2, -1, 0), 3, 2, 1, 0, flags_), 1);
    const std::vector<bool> positive = TopPicture();
    world_->ResetWorldPrimitives();
    // From the opposite corner, x runs from 1 to -2, y from 1 to -1 and z from 1 to 0, which is
    // the box of the first block.
    ASSERT_EQ(world_->AddBlock(Pt3D(1, 1, 1), -3, -2, -1, 0, flags_), 1);
    const std::vector<bool> negative = TopPicture();
    EXPECT_EQ(positive, negative);
    int litCount = 0;
    for (bool b : positive)
        litCount += b ? 1 : 0;
    // 3 x 2 units at 16 pixels per square unit give 96; the margin of 20 allows for pixels on the
    // edges.
    EXPECT_NEAR(litCount, 3 * 2 * 16, 20);  // 3 x 2 of 10 x 10 over 40 x 40 pixels
    EXPECT_EQ(world_->AddBlock(Pt3D(0, 0, 0), 0, 1, 1, 0, flags_), 1);  // a flat box still makes a mesh
}

TEST_F(Contents, FacetMeshesAreOneMeshOnlyWithANormalPerVertex) {
    const Pt3D v[4] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0)};
    const Pt3D n[4] = {Pt3D(0, 0, 1), Pt3D(0, 0, 1), Pt3D(0, 0, 1), Pt3D(0, 0, 1)};
    const RenderTriFacet facets[2] = {{{0, 1, 2, 3}, {0, 1, 2}, {}}, {{0, 2, 3, -1}, {0, 2, 3}, {}}};
    // The first facet has four corners and counts as two triangles. The second has -1 as its
    // fourth corner and counts as one, which makes 3.
    EXPECT_EQ(RENDER_CountMeshFaces(facets, 2), 3);
    ASSERT_EQ(world_->AddTriFacetMesh(facets, 2, v, 4, n, 4, 0, flags_), 1);
    EXPECT_EQ(world_->Primitives().size(), 1u);
    // One normal is given but the facets refer to others, so the mesh is refused and nothing is
    // added.
    ASSERT_EQ(world_->AddTriFacetMesh(facets, 2, v, 4, n, 1, 0, flags_), 0);  // normal indices beyond 0
    const RenderTriFacet flat[2] = {{{0, 1, 2, -1}, {0, 0, 0}, {}}, {{0, 2, 3, -1}, {0, 0, 0}, {}}};
    ASSERT_EQ(world_->AddTriFacetMesh(flat, 2, v, 4, n, 1, 0, flags_), 1);
    // Here a single normal serves four vertices, so each facet becomes a primitive of its own: 1 +
    // 2 = 3.
    EXPECT_EQ(world_->Primitives().size(), 3u);
    EXPECT_EQ(world_->AddTriFacetMesh(flat, 0, v, 4, n, 4, 0, flags_), 0);
    // The second facet refers to vertex 3 while only two vertices are given.
    EXPECT_EQ(world_->AddTriFacetMesh(flat, 2, v, 2, n, 4, 0, flags_), 0);
    EXPECT_EQ(world_->AddTriFacetMesh(flat, 2, v, 4, nullptr, 4, 0, flags_), 0);
}

TEST_F(Contents, LightsFromIniSectionsAndTheirClearing) {
    WriteFix("[None]\nA=NoType\nB=Missing\n[NoType]\nintensity=1\n"
             "[Two]\nKey=KeyLight\nBad=BadLight\nAmbient=AmbientLight\n"
             "[KeyLight]\nType=distant\nintensity=0.75\nshadows=TRUE\n[BadLight]\nType=no such light\n[AmbientLight]\nType=ambient\n");
    IniFile ini(SHADER_RenderFixPath(), false);
    // The entries of a section name other sections. One of these has no Type and the other does
    // not exist, so no light is made.
    EXPECT_EQ(world_->AddLightsFromIni(ini, "None", 1), 0);
    EXPECT_TRUE(world_->Lights().empty());
    // The unknown type is skipped without stopping the rest, so two of the three entries become
    // lights.
    EXPECT_EQ(world_->AddLightsFromIni(ini, "Two", 1), 2);
    ASSERT_EQ(world_->Lights().size(), 2u);
    // A light is named after its key, "Key", and not after the section KeyLight that describes it.
    EXPECT_STREQ(world_->Lights()[0]->GetName(), "Key");
    // The section's arguments reach the light.
    float intensity = 0;
    ASSERT_EQ(world_->Lights()[0]->GetArgReal("intensity", &intensity), 1);
    EXPECT_FLOAT_EQ(intensity, 0.75f);
    EXPECT_EQ(world_->Lights()[0]->GetShadows(), 1);
    EXPECT_EQ(world_->Lights()[1]->IsShadowCapable(), 0);

    qenShaderLight* spot = nullptr;
    ASSERT_EQ(world_->AddSpotLight(2.0, 1, 0.5, 0, Pt3D(0, 0, 5), Pt3D(0, 0, 0), 30, &spot), 1);
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(spot->GetShadows(), 1);
    double angle = 0;
    ASSERT_EQ(spot->GetArgAsDouble("cone angle", &angle), 1);
    EXPECT_EQ(angle, 30);
    ASSERT_EQ(world_->AddDistantLight(1, 1, 1, 1, Pt3D(9, 0.5, 9), Pt3D(0, 0, 0)), 1);
    const std::string folder = FILE_RootFolderPath(FILE_GetUserRoot(), 12);
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "slide.bmp") << "x";
    qenShaderLight* projector = nullptr;
    ASSERT_EQ(world_->AddProjectorLight(1, 1, 1, 1, "d:\\slides\\Slide.bmp", Pt3D(0, 0, 5), Pt3D(0, 0, 0),
                                        Pt3D(0, 1, 0), 20, &projector), 1);
    char file[256];
    ASSERT_EQ(projector->GetArgString("file name", file, sizeof file), 1);
    // Just the file name of the given path is used. It is looked up in the user's folder without
    // regard to case, so Slide.bmp finds slide.bmp.
    EXPECT_EQ(std::string(file), folder + "slide.bmp");
    // Two lights from the ini file, then the spot, the distant and the projector light.
    EXPECT_EQ(world_->Lights().size(), 5u);
    qenShaderBackground plain("plain");
    EXPECT_EQ(world_->SetBackgroundShader(plain), 1);
    qenShaderForeground fog("fog");
    EXPECT_EQ(world_->SetForegroundShader(fog), 1);
    ASSERT_EQ(world_->ResetWorld(), 1);
    EXPECT_TRUE(world_->Lights().empty());
}

}  // namespace
}  // namespace zdtest
