// Curves projected onto faces, tools imprinted on copies of bodies and split into face sheets,
// and curves laid onto bodies by sampling.
#include "model/model_test_support.h"

#include <cmath>
#include <memory>
#include <vector>

#include "base/qen_list.h"
#include "curves/curve_class.h"
#include "curves/line_class.h"
#include "entities/surf_class.h"
#include "kernel/queries/body_queries.h"
#include "model/gei_entity.h"
#include "solids/solid_class.h"
#include "surfaces/gei_projection.h"

namespace {

// Wraps a finished kernel body in a solid. The block helper below and the cylinder test both go
// through it.
std::unique_ptr<SolidClass> Solid(BodyData* body) {
    auto solid = std::make_unique<SolidClass>();
    GEI_SetEntity(solid.get(), body, 0);
    return solid;
}
std::unique_ptr<SolidClass> BlockSolid(Pt3D a, Pt3D b) {
    BodyData* body = nullptr;
    EXPECT_TRUE(KernelMakeBlock(a, b, &body).ok());
    return Solid(body);
}

// Owns the kernel bodies put in its list and deletes them at the end of the scope.
struct Sheets {
    qenList list;
    ~Sheets() {
        for (int32_t i = 0; i < list.GetCount(); ++i)
            GEI_DeleteAcisEntity(static_cast<BodyData*>(list.GetItem(i)));
    }
    BodyData* at(int32_t i) const { return static_cast<BodyData*>(list.GetItem(i)); }
    // Splitting a face leaves the summed area as it was, so the total shows whether a piece was
    // lost or added.
    double Area() const {
        double total = 0.0;
        for (int32_t i = 0; i < list.GetCount(); ++i) {
            double a = 0.0;
            EXPECT_EQ(KernelGetArea(at(i), &a), 1);
            total += a;
        }
        return total;
    }
};

class GeiProjectionTest : public GeiTest {};

TEST_F(GeiProjectionTest, LineProjectedOntoACylinderFace) {
    BodyData* cyl = nullptr;
    ASSERT_TRUE(KernelMakeCylinderCone(Pt3D(0, 0, -5), Pt3D(0, 0, 5), 2, 2, &cyl).ok());
    auto target = Solid(cyl);
    const double volume = [&] { double v = 0; GEI_BodyMassProps(cyl, &v); return v; }();
    // The line runs at y = 3, outside the cylinder of radius 2, so a curve that was merely copied
    // would fail the distance check below.
    LineClass line(Pt3D(-1, 3, -1), Pt3D(1, 3, 1));
    const int32_t living = KernelLiveBodyCount();
    EntData* made = nullptr;
    ASSERT_EQ(GEI_ProjectCurveToFace(&line, target.get(),
                                     -1, &made),
              1);
    // From here held owns the curve, and made is only a second pointer to it.
    std::unique_ptr<EntData> held(made);
    auto* curve = dynamic_cast<CurveClass*>(made);
    ASSERT_NE(curve, nullptr);
    for (int32_t i = 0; i <= 10; ++i) {
        Pt3D p;
        ASSERT_EQ(curve->Evaluate(0, i / 10.0, &p, nullptr), 1);
        EXPECT_NEAR(std::hypot(p.x, p.y), 2.0, 1e-5) << i;  // the projection is approximated
    }
    EXPECT_EQ(GEI_GetEntity(target.get()), cyl);
    double v = 0;
    GEI_BodyMassProps(cyl, &v);
    EXPECT_NEAR(v, volume, 1e-9);
    held.reset();
    EXPECT_LE(KernelLiveBodyCount(), living + 1);  // the working copy is gone
    // After the reset, made still holds the address of the deleted curve. The failing call must
    // therefore set it to null itself, which the next line checks.
    EXPECT_EQ(GEI_ProjectCurveToFace(&line, target.get(), 987654, &made), 0);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(MessageBox_Count(), 0);
}

TEST_F(GeiProjectionTest, ToolsImprintedIntoFaceSheets) {
    auto block = BlockSolid(Pt3D(0, 0, 0), Pt3D(2, 2, 2));
    BodyData* body = GEI_GetEntity(block.get());
    auto overlapping = BlockSolid(Pt3D(1, 1, 1), Pt3D(3, 3, 3));
    SurfClass plane;
    plane.AssignPts(nullptr, 1);
    plane.SetPts(0, Pt3D(1, 1, 1));
    plane.PlaneNormal = Pt3D(0, 0, 1);
    LineClass across(Pt3D(0, 1, 2), Pt3D(2, 1, 2));
    LineClass above(Pt3D(0, 1, 2.5), Pt3D(2, 1, 2.5));
    // The block starts with 6 faces. A line across the top splits one face, giving 7, and so does
    // the line at z = 2.5, which is first brought down to the face. The plane z = 1 splits the
    // four sides, giving 10. The overlapping block marks a corner square on each of the faces x =
    // 2, y = 2 and z = 2, giving 9.
    struct Case {
        const char* name;
        EntData* tool;
        int32_t sheets;
    } cases[] = {
        {"line on the top face", &across, 7},
        {"line above the top face", &above, 7},
        {"plane through the middle", &plane, 10},
        {"overlapping block", overlapping.get(), 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qenList tools;
        tools.Append(c.tool);
        Sheets sheets;
        ASSERT_EQ(GEI_ImprintAndSplitFaces(block.get(), &tools, &sheets.list), 1);
        EXPECT_EQ(sheets.list.GetCount(), c.sheets);
        // Six faces of 2 * 2 make 24. Faces of the tool left among the sheets would push the sum
        // above that.
        EXPECT_NEAR(sheets.Area(), 24.0, 1e-9);
        for (int32_t i = 0; i < sheets.list.GetCount(); ++i) {
            EXPECT_GE(GEI_GetEntityId(KernelRef{sheets.at(i), KernelKind::Face, 1}), 0);
            for (int32_t e = 1; e <= KernelCount(sheets.at(i), KernelKind::Edge); ++e)
                EXPECT_GE(GEI_GetEntityId(KernelRef{sheets.at(i), KernelKind::Edge, e}), 0);
        }
        // The block must keep its body and six faces, as the next case starts from the same block.
        EXPECT_EQ(GEI_GetEntity(block.get()), body);
        EXPECT_EQ(KernelCount(body, KernelKind::Face), 6);
    }
    // The four sides keep their ids when the top face is split.
    {
        qenList tools;
        tools.Append(&across);
        Sheets sheets;
        ASSERT_EQ(GEI_ImprintAndSplitFaces(block.get(), &tools, &sheets.list), 1);
        int32_t kept = 0;
        for (int32_t f = 1; f <= 6; ++f) {
            const int32_t id = GEI_GetEntityId(KernelRef{body, KernelKind::Face, f});
            int32_t found = 0;
            for (int32_t i = 0; i < sheets.list.GetCount(); ++i)
                found += GEI_GetEntityId(KernelRef{sheets.at(i), KernelKind::Face, 1}) == id;
            // An id counts only if exactly one sheet has it. If one half of the split top keeps
            // the old id, kept reaches 6, otherwise 5, and both pass.
            kept += found == 1;
        }
        EXPECT_GE(kept, 5);  // every face but the split top one appears once
    }
    qenList none;
    Sheets sheets;
    EXPECT_EQ(GEI_ImprintAndSplitFaces(block.get(), &none, &sheets.list), 0);
    EXPECT_EQ(sheets.list.GetCount(), 0);
    EXPECT_EQ(MessageBox_Count(), 0);
}

TEST_F(GeiProjectionTest, PlaneDiskSizeFollowsTheTargetsExtents) {
    auto small = BlockSolid(Pt3D(0, 0, 0), Pt3D(2, 2, 2));
    // An edge of 2500 / sqrt(3), about 1443.4, gives a body diagonal of 2500. From the point (1,
    // 1, 1) the far corner of the section is about 2040 away, against 1.4 in the small block.
    auto large = BlockSolid(Pt3D(0, 0, 0), Pt3D(2500 / std::sqrt(3.0), 2500 / std::sqrt(3.0),
                                                2500 / std::sqrt(3.0)));
    SurfClass plane;
    plane.AssignPts(nullptr, 1);
    plane.SetPts(0, Pt3D(1, 1, 1));
    plane.PlaneNormal = Pt3D(0, 0, 1);
    for (SolidClass* target : {small.get(), large.get()}) {
        BodyData* copy = nullptr;
        ASSERT_TRUE(KernelCopyBody(GEI_GetEntity(target), &copy).ok());
        BodyHolder held(copy);
        EXPECT_TRUE(GEI_ImprintPlane(&plane, &held.body, target).ok());
        // All four sides are split, 6 + 4 = 10, only if the disk reaches past the whole section.
        // The count reads held.body and not copy, because the call was given the address of
        // held.body and can replace the body there.
        EXPECT_EQ(KernelCount(held.body, KernelKind::Face), 10);
    }
}

TEST_F(GeiProjectionTest, CurveSampledOntoABody) {
    auto block = BlockSolid(Pt3D(0, 0, 0), Pt3D(2, 2, 2));
    LineClass above(Pt3D(0.5, 1, 3), Pt3D(1.5, 1, 3));
    EntData* made = nullptr;
    ASSERT_EQ(GEI_CurveOnBodyBySampling(&above, block.get(), &made), 1);
    std::unique_ptr<EntData> held(made);
    auto* curve = dynamic_cast<CurveClass*>(made);
    ASSERT_NE(curve, nullptr);
    Pt3D p;
    ASSERT_EQ(curve->Evaluate(0, 0.5, &p, nullptr), 1);
    // The line lies at z = 3, one above the block, and its middle must land on the top face at z =
    // 2.
    EXPECT_NEAR(p.z, 2.0, 1e-6);
    qenList out;
    ASSERT_EQ(GEI_ProjectEdgesOnBody(nullptr, &above, block.get(), Pt3D(0, 0, 0), &out), 1);
    ASSERT_EQ(out.GetCount(), 1);
    // The list does not delete its entities, so the one curve it was given is deleted here.
    delete static_cast<EntData*>(out.GetItem(0));
    SolidClass empty;
    // The first curve stays with held, so it is still deleted whatever this failing call does to
    // made.
    EXPECT_EQ(GEI_CurveOnBodyBySampling(&above, &empty, &made), 0);
}

}  // namespace
