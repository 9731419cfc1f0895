// Stitched solids from surface entities (enclosed, else healed) and lofted solids through
// sections and between two faces.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "base/ini_log_capture.h"
#include "base/qen_list.h"
#include "common/scripted_alerts.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "document/links/link_mgr.h"
#include "kernel/ops/body_heal.h"
#include "kernel/queries/body_queries.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_ids.h"
#include "model/gei_entity.h"
#include "model/model_test_support.h"
#include "solids/solid_class.h"
#include "solids/features/solid_stitch_loft.h"
#include "surfaces/asurf_class.h"

namespace {

constexpr double kPi = std::numbers::pi;

class StitchLoft : public GeiTest {
protected:
    // The heal check probe is global and outlives a test. Left in place, it would make the heal
    // check fail in whichever test ran next.
    void TearDown() override {
        KernelSetHealCheckProbe(nullptr);
        GeiTest::TearDown();
    }
    SolidClass* NewSolid(uint8_t kind) {
        auto* solid = new SolidClass();
        DocEntities()->Add(solid);
        solid->SetKind(kind);
        return solid;
    }
    SolidClass* BodySolid(BodyData* body) {
        // The solid takes the pointer itself, so a caller may go on reading the same body while
        // the solid holds it.
        SolidClass* solid = NewSolid(16);
        GEI_SetEntity(solid, body, 0);
        return solid;
    }
    // The stitched solid linked to one surface entity per face of a 10 x 10 x 10 block (the
    // first `faces` of them).
    SolidClass* StitchedBox(int32_t faces) {
        BodyData* block = nullptr;
        EXPECT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(10, 10, 10), &block).ok());
        SolidClass* solid = NewSolid(223);
        // Kernel faces are numbered from 1, so the loop runs up to and including the requested
        // count.
        for (int32_t i = 1; i <= faces; ++i) {
            BodyData* sheet = nullptr;
            EXPECT_TRUE(KernelSheetFromFace(block, i, &sheet).ok());
            auto* surface = new ASurfClass();
            DocEntities()->Add(surface);
            GEI_SetEntity(surface, sheet, 0);
            // The surface is the parent and the solid the child. These links are the only way the
            // stitch learns its sources, since the tests pass it nothing but the solid.
            LinkMgr::AddLink(surface, solid, LINK_SOLID_STITCH_SOURCE, 0, 1);
        }
        // The block served only as a pattern. Each sheet is a body of its own, so the surfaces
        // outlast it.
        GEI_DeleteAcisEntity(block);
        return solid;
    }
    CircleClass* Circle(double z, double r = 1.0) {
        auto* circle = new CircleClass(Pt3D(0, 0, z), r, Pt3D(0, 0, 1));
        DocEntities()->Add(circle);
        return circle;
    }
    static double Volume(SolidClass* s) {
        // A failed query does not end the test here, so the start value of -1 keeps it from
        // passing as a real volume.
        double v = -1.0;
        EXPECT_EQ(GEI_BodyMassProps(s->Body, &v), 1);
        return v;
    }
    // The id of the solid's face lying flat at height z.
    static int32_t CapId(SolidClass* s, double z) {
        // Each face is copied to a sheet and its box is compared with z at both ends. On a
        // cylinder from 0 to 2, the side spans 0 to 2 and fails, so only the top cap matches z =
        // 2.
        for (int32_t i = 1; i <= KernelCount(s->Body, KernelKind::Face); ++i) {
            BodyData* sheet = nullptr;
            if (!KernelSheetFromFace(s->Body, i, &sheet).ok())
                continue;
            Pt3D lo, hi;
            const bool flat = KernelBodyBox(sheet, &lo, &hi) && std::abs(lo.z - z) < 1e-6 &&
                              std::abs(hi.z - z) < 1e-6;
            // Freed before the result is acted on, so the early return does not leak the sheet.
            GEI_DeleteAcisEntity(sheet);
            if (flat)
                return GEI_GetEntityId(KernelRef{s->Body, KernelKind::Face, i});
        }
        // No flat face at that height; callers check for an id of at least 0 before using it.
        return -1;
    }
    // Ids are listed in body order, so comparing two lists checks the order as well as the values.
    static std::vector<int32_t> FaceIds(SolidClass* s) {
        std::vector<int32_t> ids;
        for (int32_t i = 1; i <= KernelCount(s->Body, KernelKind::Face); ++i)
            ids.push_back(GEI_GetEntityId(KernelRef{s->Body, KernelKind::Face, i}));
        return ids;
    }
};

}  // namespace

TEST_F(StitchLoft, SixFacesEncloseABoxAndRebuildWithTheSameIds) {
    SolidClass* solid = StitchedBox(6);
    ASSERT_EQ(GEI_SolidFromSurfaces(solid), 1);
    EXPECT_NEAR(Volume(solid), 1000.0, 1e-9 * 1000.0);
    // Option 3 reads 1 for an enclosed result; the open result recorded in the next test leaves 2.
    EXPECT_EQ(solid->S3, 1);
    const std::vector<int32_t> first = FaceIds(solid);
    // Builds again from the same links on a solid that already has a body. The faces must keep
    // their ids, because stored references name faces by id.
    ASSERT_EQ(GEI_SolidFromSurfaces(solid), 1);
    EXPECT_EQ(FaceIds(solid), first);
}

TEST_F(StitchLoft, OpenSetsTakeTheHealRoute) {
    struct Case {
        const char* name;
        double acceptOpen;  // dimension 4
        int16_t written;    // option 3 afterwards
    };
    const Case cases[] = {
        {"open accepted and recorded", 1.0, 2},
        {"open stored, not recorded", 0.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Four of the six faces cannot enclose a volume, so the stitch has to fall back to
        // healing.
        SolidClass* solid = StitchedBox(4);
        solid->Dim[3] = c.acceptOpen;
        // A value that neither case expects. The second case therefore shows that option 3 is
        // reset to 0 and not merely left alone.
        solid->S3 = 7;
        ASSERT_EQ(GEI_SolidFromSurfaces(solid), 1);
        ASSERT_NE(solid->Body, nullptr);
        EXPECT_EQ(KernelCount(solid->Body, KernelKind::Face), 4);
        EXPECT_EQ(solid->S3, c.written);
    }
}

TEST_F(StitchLoft, AHealedResultFailingTheCheckIsShownAndNotStored) {
    // Rejects every healed body, which forces the failure whatever the geometry is.
    KernelSetHealCheckProbe([](const BodyData*) { return false; });
    MessageBox_Reset();
    SolidClass* solid = StitchedBox(4);
    EXPECT_EQ(GEI_SolidFromSurfaces(solid), 0);
    EXPECT_EQ(solid->Body, nullptr);
    // Both attempts (forward, then reversed) show the box.
    EXPECT_GE(MessageBox_Count(), 1);
    // No second attempt with option 2 set.
    MessageBox_Reset();
    // The surfaces are still linked, so the same solid can be tried again. One attempt now gives
    // exactly one message.
    solid->S2 = 1;
    EXPECT_EQ(GEI_SolidFromSurfaces(solid), 0);
    EXPECT_EQ(MessageBox_Count(), 1);
}

TEST_F(StitchLoft, LoftThroughTwoCirclesIsCapped) {
    SolidClass* solid = NewSolid(224);
    qenList sections;
    sections.Append(Circle(0));
    sections.Append(Circle(5));
    ASSERT_EQ(GEI_LoftSolid(&sections, nullptr, solid), 1);
    // Two unit circles 5 apart bound a cylinder of volume 5 * pi, about 15.708; without its caps
    // the loft would not enclose it.
    EXPECT_NEAR(Volume(solid), 5 * kPi, 1e-6);
    const std::vector<int32_t> first = FaceIds(solid);
    ASSERT_EQ(GEI_LoftSolid(&sections, nullptr, solid), 1);
    EXPECT_EQ(FaceIds(solid), first);
}

TEST_F(StitchLoft, GuidedAndDraftedLoftsFollowTheirOptions) {
    // Two unit circles five apart: a guide along the axis, and end drafts of zero degrees
    // (360 in the dimensions), both give the cylinder between them.
    struct Case {
        const char* name;
        bool guided;
        double startDraft, endDraft;  // dimensions 5 and 6
    };
    const Case cases[] = {
        {"guided by the axis", true, 0.0, 0.0},
        {"drafted at both ends", false, 360.0, 360.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* solid = NewSolid(224);
        // Dimensions are counted from 1 in the comments and from 0 in the array, so dimension 5 is
        // Dim[4].
        solid->Dim[4] = c.startDraft;
        solid->Dim[5] = c.endDraft;
        qenList sections, guides;
        sections.Append(Circle(0));
        sections.Append(Circle(5));
        if (c.guided) {
            // The guide runs through the circle centres and touches neither section.
            auto* axis = new LineClass(Pt3D(0, 0, 0), Pt3D(0, 0, 5));
            DocEntities()->Add(axis);
            guides.Append(axis);
        }
        // Without a guide the list is passed as null, not as an empty list.
        ASSERT_EQ(GEI_LoftSolid(&sections, c.guided ? &guides : nullptr, solid), 1);
        // The tolerance is a thousandth of the volume, about 0.016, much wider than the 1e-6 of
        // the plain loft.
        EXPECT_NEAR(Volume(solid), 5 * kPi, 1e-3 * 5 * kPi);
    }
}

TEST_F(StitchLoft, ALoftUsesAtMostItsSectionLimitAndSaysSo) {
    SolidClass* solid = NewSolid(224);
    qenList sections;
    // Two sections more than the limit, which is the number the log text must name.
    const int32_t count = kMaxLoftSections + 2;
    for (int32_t i = 0; i < count; ++i)
        sections.Append(Circle(0.05 * i));
    // Has to exist before the loft runs, or the message would not be captured.
    zdtest::LogCapture log;
    ASSERT_EQ(GEI_LoftSolid(&sections, nullptr, solid), 1);
    // The sections past the limit are left out: the loft ends at the last one used.
    Pt3D lo, hi;
    ASSERT_TRUE(KernelBodyBox(solid->Body, &lo, &hi));
    // Heights grow by 0.05 per section, so the top tells which section was last. Using all of them
    // would end the loft 0.1 higher.
    EXPECT_NEAR(hi.z, 0.05 * (kMaxLoftSections - 1), 1e-6);
    bool said = false;
    for (const auto& record : log.records)
        said = said || record.text.find("2 further ones are left out") != std::string::npos;
    EXPECT_TRUE(said);
}

TEST_F(StitchLoft, LoftsThatCannotBeCappedOrHaveOneSectionStoreNothing) {
    MessageBox_Reset();
    SolidClass* solid = NewSolid(224);
    qenList one;
    one.Append(Circle(0));
    EXPECT_EQ(GEI_LoftSolid(&one, nullptr, solid), 0);
    // A single straight line bounds no area, so neither end of a loft between two of them can be
    // capped.
    auto* a = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    auto* b = new LineClass(Pt3D(0, 0, 5), Pt3D(1, 0, 5));
    DocEntities()->Add(a);
    DocEntities()->Add(b);
    qenList open;
    open.Append(a);
    open.Append(b);
    EXPECT_EQ(GEI_IsCappableSection(a), 0);
    EXPECT_EQ(GEI_IsCappableSection(Circle(1)), 1);
    EXPECT_EQ(GEI_LoftSolid(&open, nullptr, solid), 0);
    // Still null after both failures, so neither left a partial body behind.
    EXPECT_EQ(solid->Body, nullptr);
    // Quiet unless dimension 2 asks for reports.
    EXPECT_EQ(MessageBox_Count(), 0);
    // Dim[1] is dimension 2. The same one-section failure that was silent above now shows one
    // message.
    solid->Dim[1] = 1.0;
    EXPECT_EQ(GEI_LoftSolid(&one, nullptr, solid), 0);
    EXPECT_EQ(MessageBox_Count(), 1);
}

TEST_F(StitchLoft, LoftBetweenTwoFacesJoinsTheBodies) {
    BodyData* lowerBody = nullptr;
    BodyData* upperBody = nullptr;
    ASSERT_TRUE(KernelMakeCylinderCone(Pt3D(0, 0, 0), Pt3D(0, 0, 2), 1, 1, &lowerBody).ok());
    ASSERT_TRUE(KernelMakeCylinderCone(Pt3D(0, 0, 5), Pt3D(0, 0, 7), 1, 1, &upperBody).ok());
    SolidClass* lower = BodySolid(lowerBody);
    SolidClass* upper = BodySolid(upperBody);
    SolidClass* solid = NewSolid(226);
    // The references name the two caps that face each other across the gap: the top of the lower
    // cylinder at z = 2 and the bottom of the upper one at z = 5.
    solid->RefId1 = CapId(lower, 2.0);
    solid->RefId2 = CapId(upper, 5.0);
    ASSERT_GE(solid->RefId1, 0);
    ASSERT_GE(solid->RefId2, 0);
    ASSERT_EQ(GEI_LoftFaces(lower, upper, solid), 1);
    // The cylinders give 2 * pi each and the loft across the gap 3 * pi, together 7 * pi.
    EXPECT_NEAR(Volume(solid), 7 * kPi, 1e-6);
    // The source solid keeps its own body and volume; the join does not consume it.
    EXPECT_NEAR(Volume(lower), 2 * kPi, 1e-6);
    const std::vector<int32_t> first = FaceIds(solid);
    ASSERT_EQ(GEI_LoftFaces(lower, upper, solid), 1);
    EXPECT_EQ(FaceIds(solid), first);
    // A face id that names no face.
    BodyData* before = solid->Body;
    solid->RefId2 = 999999;
    EXPECT_EQ(GEI_LoftFaces(lower, upper, solid), 0);
    // The same pointer as before: a failed loft leaves the body of the last success in place.
    EXPECT_EQ(solid->Body, before);
}

TEST_F(StitchLoft, FreeEdgesOfASheetBecomeCurves) {
    BodyData* block = nullptr;
    ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(2, 3, 4), &block).ok());
    SolidClass* closed = BodySolid(block);
    qenList curves;
    GEI_FreeEdgesToCurves(closed, &curves);
    // Every edge of a closed block lies between two faces, so none is free.
    EXPECT_EQ(curves.GetCount(), 0);
    BodyData* sheet = nullptr;
    ASSERT_TRUE(KernelSheetFromFace(block, 1, &sheet).ok());
    auto* surface = new ASurfClass();
    DocEntities()->Add(surface);
    GEI_SetEntity(surface, sheet, 0);
    GEI_FreeEdgesToCurves(surface, &curves);
    // A single rectangular face has four edges with no neighbour. The list was empty before, so
    // all four curves come from the sheet.
    EXPECT_EQ(curves.GetCount(), 4);
    for (int32_t i = 0; i < curves.GetCount(); ++i) {
        auto* curve = static_cast<EntData*>(curves.GetItem(i));
        EXPECT_EQ(curve->GetCategory(), ENT_CATEGORY_CURVE);
        // The curves are the caller's to free, so the list's entries are deleted one by one.
        delete curve;
    }
}
