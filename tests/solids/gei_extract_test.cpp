// Entity bodies taken apart into face sheets and sliced against each other into tagged curves;
// the sheets made here round-trip through the kernel-data entry points.
#include "model/model_test_support.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <memory>
#include <vector>

#include "base/qen_list.h"
#include "curves/curve_class.h"
#include "document/stream/document_stream.h"
#include "entities/surf_class.h"
#include "kernel/queries/body_queries.h"
#include "kernel/queries/face_queries.h"
#include "kernel/curves/kernel_edges.h"
#include "kernel/exchange/nurbs_export.h"
#include "model/gei_acis_data.h"
#include "model/gei_entity.h"
#include "solids/primitives/prim_classes.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"
#include "surfaces/gei_extract.h"

namespace {

// Makes a solid that holds a kernel block with opposite corners a and b. EXPECT is used because a
// gtest ASSERT needs a function returning void, so after a failed build the code runs on with
// whatever body holds.
std::unique_ptr<SolidClass> BlockSolid(Pt3D a, Pt3D b) {
    auto solid = std::make_unique<SolidClass>();
    BodyData* body = nullptr;
    EXPECT_TRUE(KernelMakeBlock(a, b, &body).ok());
    GEI_SetEntity(solid.get(), body, 0);
    return solid;
}

double AreaOf(BodyData* body) {
    double a = 0.0;
    EXPECT_EQ(KernelGetArea(body, &a), 1);
    return a;
}

// Owns the sheets (kernel bodies) or curves (entities) a list was given.
struct Sheets {
    qenList list;
    ~Sheets() {
        // A test that takes a sheet over must first set its slot to nullptr, as the round-trip
        // test does, or the sheet would be deleted twice.
        for (int32_t i = 0; i < list.GetCount(); ++i)
            GEI_DeleteAcisEntity(static_cast<BodyData*>(list.GetItem(i)));
    }
    // The index counts from 0, while KernelRef numbers faces and edges from 1, so sheet f - 1 is
    // set beside face f.
    BodyData* at(int32_t i) const { return static_cast<BodyData*>(list.GetItem(i)); }
};
struct Curves {
    qenList list;
    ~Curves() {
        for (int32_t i = 0; i < list.GetCount(); ++i)
            delete static_cast<EntData*>(list.GetItem(i));
    }
    // The list holds untyped pointers, so the item is first read as EntData and then checked. The
    // result is null when the entity is not a curve, which callers assert before use.
    CurveClass* at(int32_t i) const {
        return dynamic_cast<CurveClass*>(static_cast<EntData*>(list.GetItem(i)));
    }
};

// A plane given only by one point, in slot 0, and a normal. No kernel body is attached here, so a
// slice has to make its own.
SurfClass PlaneEntity(Pt3D point, Pt3D normal) {
    SurfClass plane;
    plane.AssignPts(nullptr, 1);
    plane.SetPts(0, point);
    plane.PlaneNormal = normal;
    return plane;
}

class GeiExtractTest : public GeiTest {};

TEST_F(GeiExtractTest, BlockFacesBecomeNumberedSheetsAndTheBlockStaysAsItWas) {
    auto block = BlockSolid(Pt3D(0, 0, 0), Pt3D(2, 2, 2));
    BodyData* body = GEI_GetEntity(block.get());
    // Counted after the block exists, so the block's own body is part of the baseline and only the
    // six sheets may add to it.
    const int32_t livingBefore = KernelLiveBodyCount();
    Sheets sheets;
    ASSERT_EQ(GEI_ExtractFacesAsSurfaces(block.get(), &sheets.list), 1);
    ASSERT_EQ(sheets.list.GetCount(), 6);
    EXPECT_EQ(KernelLiveBodyCount(), livingBefore + 6);  // the working copy is gone
    EXPECT_EQ(GEI_GetEntity(block.get()), body);
    for (int32_t f = 1; f <= 6; ++f) {
        BodyData* sheet = sheets.at(f - 1);
        // Sheets come in the face order of the block, and each sheet's single face carries the id
        // of the face it was taken from.
        EXPECT_EQ(GEI_GetEntityId(KernelRef{sheet, KernelKind::Face, 1}),
                  GEI_GetEntityId(KernelRef{body, KernelKind::Face, f}));
        EXPECT_NEAR(AreaOf(sheet), 4.0, 1e-9);
    }
    // Faces and edges without ids get the next ones.
    SolidClass bare;
    BodyData* raw = nullptr;
    ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(1, 1, 1), &raw).ok());
    GEI_StoreEntity(&bare, raw);
    // Read before extraction. The first sheet's face must take exactly this number, while the
    // edges are only required not to fall below it, which leaves their numbering order open.
    const int32_t next = GEI_GetIdCounter();
    Sheets numbered;
    ASSERT_EQ(GEI_ExtractFacesAsSurfaces(&bare, &numbered.list), 1);
    ASSERT_EQ(numbered.list.GetCount(), 6);
    EXPECT_EQ(GEI_GetEntityId(KernelRef{numbered.at(0), KernelKind::Face, 1}), next);
    for (int32_t i = 0; i < 6; ++i)
        for (int32_t e = 1; e <= KernelCount(numbered.at(i), KernelKind::Edge); ++e)
            EXPECT_GE(GEI_GetEntityId(KernelRef{numbered.at(i), KernelKind::Edge, e}), next);
    GEI_DetachEntity(&bare);

    SolidClass empty;
    EXPECT_EQ(GEI_ExtractFacesAsSurfaces(&empty, &sheets.list), 0);
    EXPECT_EQ(GEI_ExtractFacesAsSurfaces(nullptr, &sheets.list), 0);
    // The refused calls above, with an empty solid and with null, report through their return
    // value alone and raise no message box.
    EXPECT_EQ(MessageBox_Count(), 0);
}

TEST_F(GeiExtractTest, TorusSolidGivesTwoSplineSheets) {
    TorusClass torus(Pt3D(0, 0, 0), 5.0, 1.0);
    ASSERT_NE(GEI_GetEntity(&torus), nullptr);
    Sheets sheets;
    ASSERT_EQ(GEI_ExtractFacesAsSurfaces(&torus, &sheets.list), 1);
    ASSERT_EQ(sheets.list.GetCount(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(KernelFaceSurfaceKind(KernelRef{sheets.at(i), KernelKind::Face, 1}),
                  kNurbsSurfSpline);
        EXPECT_GE(GEI_GetEntityId(KernelRef{sheets.at(i), KernelKind::Face, 1}), 0);
    }
    // A block handed straight to the spline path converts into six faces: nothing.
    auto block = BlockSolid(Pt3D(0, 0, 0), Pt3D(1, 1, 1));
    Sheets none;
    EXPECT_EQ(GEI_ExtractSplineFaces(GEI_GetEntity(block.get()), &none.list), 0);
    EXPECT_EQ(none.list.GetCount(), 0);
}

TEST_F(GeiExtractTest, PlaneThroughABlockGivesFourTaggedCurves) {
    auto block = BlockSolid(Pt3D(0, 0, 0), Pt3D(2, 2, 2));
    BodyData* body = GEI_GetEntity(block.get());
    SurfClass plane = PlaneEntity(Pt3D(1, 1, 1), Pt3D(0, 0, 1));
    const int32_t living = KernelLiveBodyCount();
    {
        // The disk made for the plane and the section wire are deleted with the slice.
        Curves curves;
        // The inner scope ends before the living bodies are counted again, so the curves are
        // already deleted at that point.
        EXPECT_EQ(GEI_SliceBodies(block.get(), &plane, &curves.list), 1);
    }
    EXPECT_EQ(KernelLiveBodyCount(), living);
    Curves curves;
    EXPECT_EQ(GEI_SliceBodies(block.get(), &plane, &curves.list), 1);
    ASSERT_EQ(curves.list.GetCount(), 4);
    double length = 0.0;
    for (int32_t i = 0; i < 4; ++i) {
        CurveClass* curve = curves.at(i);
        ASSERT_NE(curve, nullptr);
        // The plane z = 1 cuts the block in a square of side 2, so the four lengths must add up to
        // 4 * 2 = 8. The parameters 0 to 1 cover a whole curve.
        length += curve->GetLength(0.0, 1.0);
        // Tagged with a side face of the block (one of the four faces x or y = 0 or 2).
        const KernelRef face = GEI_FindFace(body, curve->faceId1, 0);
        ASSERT_NE(face.body, nullptr);
        Pt3D key, normal;
        EXPECT_EQ(KernelFaceGeometry(face, &key, &normal), KFACE_PLANE);
        // Top and bottom have normals with z = 1 or -1, so a z near 0 leaves only the side faces.
        EXPECT_NEAR(normal.z, 0.0, 1e-9);
        // With a plane that has no body, both tags hold the same id, that of the block's side
        // face.
        EXPECT_EQ(curve->faceId2, curve->faceId1);
    }
    EXPECT_NEAR(length, 8.0, 1e-9);
    // The block is untouched.
    EXPECT_EQ(GEI_GetEntity(block.get()), body);
    EXPECT_EQ(KernelCount(body, KernelKind::Face), 6);

    // At z = 50 the plane misses the block. That is a success with no curves, unlike the calls
    // further down, which return 0 because an argument is null, has no body or is the block
    // itself.
    SurfClass missing = PlaneEntity(Pt3D(1, 1, 50), Pt3D(0, 0, 1));
    Curves none;
    EXPECT_EQ(GEI_SliceBodies(block.get(), &missing, &none.list), 1);
    EXPECT_EQ(none.list.GetCount(), 0);
    EXPECT_EQ(MessageBox_Count(), 0);
    EXPECT_EQ(GEI_SliceBodies(block.get(), block.get(), &none.list), 0);
    EXPECT_EQ(GEI_SliceBodies(nullptr, &plane, &none.list), 0);
    SolidClass bodiless;
    EXPECT_EQ(GEI_SliceBodies(block.get(), &bodiless, &none.list), 0);
}

TEST_F(GeiExtractTest, BodilessPlaneCutsOnlyWithinTwentyOfItsPoint) {
    // A bar 100 long along x and the plane z = 1 through a point at x = 10: the disk of
    // radius 20 about the point cuts the bar only up to x = 30.
    auto bar = BlockSolid(Pt3D(0, 0, 0), Pt3D(100, 1, 2));
    // The cut is made along the bar's sides y = 0 and y = 1, each 0.5 from the point, so there the
    // disk reaches x = 10 + sqrt(400 - 0.25), about 29.994. The limits 29 and 30 below leave room
    // for that.
    SurfClass plane = PlaneEntity(Pt3D(10, 0.5, 1), Pt3D(0, 0, 1));
    Curves curves;
    EXPECT_EQ(GEI_SliceBodies(bar.get(), &plane, &curves.list), 1);
    ASSERT_FALSE(curves.list.GetCount() == 0);
    // Starts far below any x on the bar, so the first sampled point replaces it.
    double xmax = -1e9;
    for (int32_t i = 0; i < curves.list.GetCount(); ++i) {
        CurveClass* curve = curves.at(i);
        ASSERT_NE(curve, nullptr);
        // Both ends and the middle are sampled, since the largest x of a straight piece lies at
        // one of its ends.
        for (double t : {0.0, 0.5, 1.0}) {
            Pt3D p;
            ASSERT_EQ(curve->Evaluate(0, t, &p, nullptr), 1);
            xmax = std::max(xmax, p.x);
        }
    }
    EXPECT_LT(xmax, 30.0 + 1e-6);
    EXPECT_GT(xmax, 29.0);
}

TEST_F(GeiExtractTest, ExtractedSheetRoundTripsThroughKernelData) {
    // Three different edge lengths give face areas of 2, 3 and 6, so an area that matches after
    // reading says more than it would for a cube.
    auto block = BlockSolid(Pt3D(0, 0, 0), Pt3D(1, 2, 3));
    Sheets sheets;
    ASSERT_EQ(GEI_ExtractFacesAsSurfaces(block.get(), &sheets.list), 1);
    ASSERT_EQ(sheets.list.GetCount(), 6);
    ASurfClass surface;
    BodyData* sheet = static_cast<BodyData*>(sheets.list.GetItem(5));
    // The surface takes the sheet over in the next line. Clearing the slot keeps the destructor of
    // sheets from deleting the same body.
    sheets.list.SetAt(5, nullptr);
    GEI_StoreEntity(&surface, sheet);
    const double area = AreaOf(sheet);
    const int32_t faceId = GEI_GetEntityId(KernelRef{sheet, KernelKind::Face, 1});
    const std::string path = Temp().path().string() + "/sheet.bin";
    // The same type value goes to each open and close call, for writing as well as for reading.
    const uint8_t type = 2;
    DocumentStream* s = STRM_OpenFile(type, STRM_MODE_WRITE, path.c_str(), nullptr, 0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(GEI_WriteAcisData(&surface, s), 1);
    // The writer is closed before the file is opened again, so that the reader finds all of the
    // data.
    STRM_CloseFile(s, type);
    ASurfClass back;
    s = STRM_OpenFile(type, STRM_MODE_READ, path.c_str(), nullptr, 0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(GEI_ReadAcisData(&back, s), 1);
    STRM_CloseFile(s, type);
    BodyData* got = GEI_GetEntity(&back);
    ASSERT_NE(got, nullptr);
    EXPECT_NEAR(AreaOf(got), area, 1e-9);
    EXPECT_EQ(KernelCount(got, KernelKind::Face), 1);
    // The face id must come back unchanged, so it has to travel with the kernel data and not be
    // given out anew on reading.
    EXPECT_EQ(GEI_GetEntityId(KernelRef{got, KernelKind::Face, 1}), faceId);
}

}  // namespace
