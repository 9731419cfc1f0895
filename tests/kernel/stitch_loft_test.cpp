// Stitching sheets into solids, the free edges of a body and the loft between two faces.
#include <cmath>
#include <numbers>

#include "kernel/queries/body_queries.h"
#include "kernel/ops/body_stitch_loft.h"
#include "kernel_test_support.h"

namespace {

// The tests take solids apart into one-face sheets, stitch such sheets back into a solid, look for
// free edges and loft between the end caps of two cylinders. Results are judged mostly by volume,
// face count and ids. Sheets owns the bodies it returns, while Raw only borrows their pointers for
// the kernel calls, so the owning vector must outlive the raw one.
class StitchLoftTest : public KernelTest {
protected:
    // One sheet per face of the body, in kernel order.
    static std::vector<BodyPtr> Sheets(const BodyPtr& body) {
        std::vector<BodyPtr> sheets;
        // Kernel face indices start at 1. The list gets an entry for each face even when a call
        // fails, so sheet k stays at position k - 1.
        for (int32_t i = 1; i <= KernelCount(body.get(), KernelKind::Face); ++i) {
            BodyData* sheet = nullptr;
            EXPECT_TRUE(KernelSheetFromFace(body.get(), i, &sheet).ok());
            sheets.emplace_back(sheet);
        }
        return sheets;
    }
    static std::vector<const BodyData*> Raw(const std::vector<BodyPtr>& bodies) {
        std::vector<const BodyData*> raw;
        for (const BodyPtr& b : bodies)
            raw.push_back(b.get());
        return raw;
    }
    static double Volume(BodyData* body) {
        double v = -1.0;
        EXPECT_EQ(GEI_BodyMassProps(body, &v), 1);
        return v;
    }
    // The face of the body whose box is flat at height z (a cap of a cylinder along z).
    static KernelRef CapAt(const BodyPtr& body, double z) {
        // Each face is copied to a sheet of its own to get its box. A cap has the same z at both
        // ends of the box, while the cylinder's side spans the full height and never matches. With
        // no match the result is a null reference, which the caller must check.
        for (int32_t i = 1; i <= KernelCount(body.get(), KernelKind::Face); ++i) {
            BodyData* sheet = nullptr;
            if (!KernelSheetFromFace(body.get(), i, &sheet).ok())
                continue;
            BodyPtr held(sheet);
            Pt3D lo, hi;
            if (KernelBodyBox(sheet, &lo, &hi) && std::abs(lo.z - z) < 1e-6 &&
                std::abs(hi.z - z) < 1e-6)
                return KernelRef{body.get(), KernelKind::Face, i};
        }
        return KernelRef{};
    }
};

TEST_F(StitchLoftTest, SixSheetsOfABoxEncloseItsVolumeAndKeepTheirIds) {
    BodyPtr box = Block(0, 0, 0, 10, 10, 10);
    GEI_AssignIds(box.get(), 1);
    std::vector<BodyPtr> sheets = Sheets(box);
    ASSERT_EQ(sheets.size(), 6u);
    // Reversed order as well: the seed is whichever sheet comes first.
    for (bool reversed : {false, true}) {
        std::vector<const BodyData*> raw = Raw(sheets);
        if (reversed)
            std::reverse(raw.begin(), raw.end());
        BodyData* out = nullptr;
        double volume = 0.0;
        const KernelResult r = KernelEncloseVoid(raw, &out, &volume);
        ASSERT_TRUE(r.ok()) << r.Message();
        BodyPtr solid(out);
        EXPECT_NEAR(volume, 1000.0, 1e-9 * 1000.0);
        EXPECT_NEAR(Volume(solid.get()), 1000.0, 1e-9 * 1000.0);
        EXPECT_EQ(KernelCount(solid.get(), KernelKind::Face), 6);
        std::vector<int32_t> want = Ids(box.get(), KernelKind::Face);
        std::vector<int32_t> got = Ids(solid.get(), KernelKind::Face);
        // The stitched solid may number its faces in another order, so the ids are compared as
        // sorted lists.
        std::sort(want.begin(), want.end());
        std::sort(got.begin(), got.end());
        // After sorting, the front is the smallest id, so this one check covers all six.
        ASSERT_GE(want.front(), 0);
        EXPECT_EQ(got, want);
    }
}

TEST_F(StitchLoftTest, EncloseRefusesOpenSetsAndBadLists) {
    BodyPtr box = Block(0, 0, 0, 10, 10, 10);
    std::vector<BodyPtr> sheets = Sheets(box);
    std::vector<const BodyData*> four = Raw(sheets);
    // Four of the six faces can't close a box, whichever two are left out.
    four.resize(4);
    BodyData* out = nullptr;
    EXPECT_EQ(KernelEncloseVoid(four, &out).code, KERR_NOT_DONE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(KernelEncloseVoid({}, &out).code, KERR_BAD_ARGUMENT);
    // One entry over the limit; repeating one sheet's pointer is enough to reach that length.
    std::vector<const BodyData*> tooMany(kMaxEncloseSheets + 1, sheets.front().get());
    EXPECT_EQ(KernelEncloseVoid(tooMany, &out).code, KERR_BAD_ARGUMENT);
    EXPECT_EQ(out, nullptr);
    // A sheet that touches nothing is left out; the seed's box still closes.
    BodyPtr far = Block(50, 50, 50, 51, 51, 51);
    std::vector<BodyPtr> stray = Sheets(far);
    std::vector<const BodyData*> withStray = Raw(sheets);
    withStray.push_back(stray.front().get());
    ASSERT_TRUE(KernelEncloseVoid(withStray, &out).ok());
    BodyPtr solid(out);
    EXPECT_NEAR(Volume(solid.get()), 1000.0, 1e-6);
}

TEST_F(StitchLoftTest, FreeEdgesAreTheEdgesOfFewerThanTwoFaces) {
    BodyPtr box = UnitCube();
    // In a closed cube each edge lies on two faces, so none is free; a single square sheet has all
    // 4 edges free.
    EXPECT_TRUE(KernelFreeEdges(box.get()).empty());
    std::vector<BodyPtr> sheets = Sheets(box);
    EXPECT_EQ(KernelFreeEdges(sheets.front().get()).size(), 4u);
    EXPECT_TRUE(KernelFreeEdges(nullptr).empty());
}

TEST_F(StitchLoftTest, LoftBetweenCylinderCapsJoinsBothBodies) {
    BodyPtr lower = Cylinder(Pt3D(0, 0, 0), Pt3D(0, 0, 2), 1.0);
    BodyPtr upper = Cylinder(Pt3D(0, 0, 5), Pt3D(0, 0, 7), 1.0);
    const KernelRef top = CapAt(lower, 2.0);
    const KernelRef bottom = CapAt(upper, 5.0);
    ASSERT_FALSE(top.IsNull());
    ASSERT_FALSE(bottom.IsNull());
    BodyData* out = nullptr;
    const KernelResult r = KernelLoftFaces(top, bottom, &out);
    ASSERT_TRUE(r.ok()) << r.Message();
    BodyPtr joined(out);
    // The loft fills the gap from z = 5 down to z = 2, so the joined length is 2 + 3 + 2 = 7 at
    // radius 1, which gives 7 pi.
    EXPECT_NEAR(Volume(joined.get()), 7.0 * std::numbers::pi, 1e-6);
    // The inputs are untouched.
    EXPECT_NEAR(Volume(lower.get()), 2.0 * std::numbers::pi, 1e-6);
    EXPECT_NEAR(Volume(upper.get()), 2.0 * std::numbers::pi, 1e-6);
    // Missing faces and non-faces are refused.
    EXPECT_EQ(KernelLoftFaces(KernelRef{}, bottom, &out).code, KERR_NOT_FOUND);
    EXPECT_EQ(KernelLoftFaces(top, KernelRef::Of(upper.get()), &out).code, KERR_NOT_FOUND);
    // Before the refused calls this still pointed at the joined body, so null here shows that a
    // refusal clears the output.
    EXPECT_EQ(out, nullptr);
}

}  // namespace
