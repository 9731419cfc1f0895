// The rebuilders of the surface kinds that make results below the surface (intersection and
// slice curves, crossing points), the net over older linked profiles, the blend bounded by two
// chains, the imprint, the deformed surface that fails honestly and the clipping section that
// gives kernel reports back.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "document/links/link_mgr.h"
#include "entities/surf_class.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_ids.h"
#include "model/kernel_report.h"
#include "surfaces/surf_regen.h"
#include "surfaces/surface_test_support.h"

namespace {

using namespace surftest;

// The tests never delete what they make: the helpers put raw pointers into the document's entity
// list and the tests go on using those pointers.
class SurfRegenResults : public GeiTest {
protected:
    // The order of the parents is their role, counted from 1, so a test that swaps two entries
    // links different roles. Nothing is rebuilt here; callers first set the parameters and then
    // call Regenerate.
    ASurfClass* Surface(uint8_t kind, uint8_t link, std::vector<EntData*> parents) {
        auto* s = new ASurfClass();
        s->SetSubType(kind);
        DocEntities()->Add(s);
        for (EntData* p : parents)
            LinkMgr::AddLink(p, s, link, 0, 1);
        return s;
    }
    template <class T>
    T* Keep(std::unique_ptr<T> e) {
        // Ownership is let go before the entity is added, so the smart pointer doesn't also delete
        // it when the helper returns.
        T* raw = e.release();
        DocEntities()->Add(raw);
        return raw;
    }
    ASurfClass* SheetOf(BodyData* body) {
        auto* s = new ASurfClass();
        GEI_SetEntity(s, body, 0);
        // This kind keeps its body when rebuilt, which makes the sheet a steady parent for the
        // surfaces under test.
        s->SetSubType(ASURF_KIND_SPLINE_DATA);
        DocEntities()->Add(s);
        return s;
    }
    LineClass* Line(Pt3D a, Pt3D b) { return Keep(std::make_unique<LineClass>(a, b)); }
    // The live children of the surface by the link type.
    static std::vector<EntData*> Children(ASurfClass* s, uint8_t link) {
        std::vector<EntData*> out;
        EntData* child = nullptr;
        // Children are numbered from 1 and the loop stops at the first number without one. Deleted
        // children are passed over, so curves that a second rebuild replaced don't count even if
        // their links remain.
        for (int32_t n = 1; LinkMgr::GetChild(s->Links, link, n, &child); ++n)
            if (child && !child->IsDeleted(255))
                out.push_back(child);
        return out;
    }
};

TEST_F(SurfRegenResults, AnOldNetSpansItsTwoFamilies) {
    // Family one: parents 1 and 2 along x; family two from role 3 (first count 2) along y.
    ASurfClass* net = Surface(ASURF_KIND_OLD_NET, LINK_POLY_SURF,
                              {Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0)), Line(Pt3D(0, 1, 0), Pt3D(1, 1, 0)),
                               Line(Pt3D(0, 0, 0), Pt3D(0, 1, 0)), Line(Pt3D(1, 0, 0), Pt3D(1, 1, 0))});
    net->OptionValue[0] = 2;
    ASSERT_EQ(net->Regenerate(), 1);
    // The four lines are the edges of the unit square, two along x at y = 0 and 1, two along y at
    // x = 0 and 1, hence the area 1.
    EXPECT_NEAR(AreaOf(net), 1.0, 1e-3);
    // With any other first count the second family starts at role 6: none here.
    net->OptionValue[0] = 0;
    EXPECT_EQ(net->Regenerate(), 0);
    EXPECT_EQ(net->State, ASURF_STATE_FAILED);
    EXPECT_NEAR(AreaOf(net), 1.0, 1e-3) << "the last net stays";
    // Any other kind passes the net's rebuild by.
    ASurfClass other;
    other.SetSubType(13);
    // The rebuilder is called directly, not through Regenerate; a surface of kind 13 without any
    // parents would fail if the kind weren't looked at first.
    EXPECT_EQ(SurfRegen_Kind16(&other), 1);
}

TEST_F(SurfRegenResults, SurfacesThatDoNotMeetGiveNoCurvesAndTheHiddenOneIsShownAgain) {
    ASurfClass* first = SheetOf(SquareSheet(0, 0, 2));
    // An upright rectangle in the plane x = 1. The flat sheet covers 0 to 2 in x and y, so the two
    // cross in one unbroken segment.
    ASurfClass* across = SheetOf(Sheet({Pt3D(1, -1, -1), Pt3D(1, 3, -1), Pt3D(1, 3, 1), Pt3D(1, -1, 1)}));
    ASurfClass* meet = Surface(51, LINK_ISECT_SURFSURF, {first, across});
    ASSERT_EQ(meet->Regenerate(), 1);
    ASSERT_EQ(Children(meet, LINK_ISECT_SURFSURF).size(), 1u) << "the line x = 1 across the sheet";
    ASSERT_EQ(meet->Regenerate(), 1);
    EXPECT_EQ(Children(meet, LINK_ISECT_SURFSURF).size(), 1u) << "replaced, not added";

    ASurfClass* far = SheetOf(SquareSheet(10, 10, 1));
    // Hidden beforehand, so the check of the flag below can only pass if the rebuild itself shows
    // the surface.
    far->Header.shown = 0;
    ASurfClass* apart = Surface(51, LINK_ISECT_SURFSURF, {first, far});
    // Finding no intersection counts as success with no children, whereas a missing second parent
    // is a failure.
    EXPECT_EQ(apart->Regenerate(), 1);
    EXPECT_TRUE(Children(apart, LINK_ISECT_SURFSURF).empty());
    EXPECT_EQ(far->Header.shown, 1) << "the hidden second surface is shown again";
    EXPECT_EQ(Surface(51, LINK_ISECT_SURFSURF, {first})->Regenerate(), 0) << "one parent";
}

TEST_F(SurfRegenResults, APlaneSlicesSolidsAndSurfacesAndRefusesOtherEntities) {
    auto* plane = Keep(std::make_unique<SurfClass>());
    const Pt3D origin(1, 0, 0);
    plane->AssignPts(&origin, 1);
    // One point and a normal fix the plane x = 1, which runs through the middle of the sheet and
    // so gives a single curve.
    plane->PlaneNormal = Pt3D(1, 0, 0);
    ASurfClass* sheet = SheetOf(SquareSheet(0, 0, 2));
    ASurfClass* cut = Surface(52, LINK_ISECT_PLNSURF, {plane, sheet});
    ASSERT_EQ(cut->Regenerate(), 1);
    EXPECT_EQ(Children(cut, LINK_ISECT_PLNSURF).size(), 1u);

    // Meshes are cut by their facets (surf_from_faces_test); an entity without a body or
    // facets, such as a group, is refused.
    auto* other = new EntData();
    other->SetType(QEN_GROUP);
    DocEntities()->Add(other);
    EXPECT_EQ(Surface(52, LINK_ISECT_PLNSURF, {plane, other})->Regenerate(), 0);
}

TEST_F(SurfRegenResults, ACurveThroughASheetGivesItsCrossingPoint) {
    ASurfClass* sheet = SheetOf(SquareSheet(0, 0, 2));
    // The line stands upright at (0.5, 0.5) and runs from z = -1 to z = 1, so it pierces the sheet
    // at z = 0 exactly once.
    ASurfClass* crossing =
        Surface(53, LINK_ISECT_CRVSURF, {Line(Pt3D(0.5, 0.5, -1), Pt3D(0.5, 0.5, 1)), sheet});
    ASSERT_EQ(crossing->Regenerate(), 1);
    const std::vector<EntData*> points = Children(crossing, LINK_ISECT_CRVSURF);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_TRUE(points[0]->IsType(QEN_POINT));
    Pt3D p;
    points[0]->GetPts(&p, 0);
    EXPECT_NEAR(Pt3DSubtract(p, Pt3D(0.5, 0.5, 0)).Length(), 0.0, 1e-6);
}

TEST_F(SurfRegenResults, ABlendOfTwoChainsIsBoundedByBoth) {
    LineClass* a = Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    LineClass* b = Line(Pt3D(0, 2, 1), Pt3D(1, 2, 1));
    ASurfClass* blend = Surface(25, LINK_BLEND_SURF, {a, b});
    blend->KindValue2 = 1;
    ASSERT_EQ(blend->Regenerate(), 1);
    // The two unit lines lie 2 apart in y and 1 in z, so the flat strip between them is 1 by
    // sqrt(4 + 1), about 2.236.
    EXPECT_NEAR(AreaOf(blend), std::sqrt(5.0), 1e-6);
    ASurfClass* lonely = Surface(25, LINK_BLEND_SURF, {a});
    // Set as on the first blend, so that the missing second chain is the only difference between
    // success and failure.
    lonely->KindValue2 = 1;
    EXPECT_EQ(lonely->Regenerate(), 0);
}

TEST_F(SurfRegenResults, AnImprintSplitsTheCopiedFace) {
    ASurfClass* sheet = SheetOf(SquareSheet(0, 0, 2));
    ASurfClass* imprint =
        Surface(60, LINK_BODY_IMPRINT, {sheet, Line(Pt3D(1, -1, 1), Pt3D(1, 3, 1))});
    // The two points give the projection direction, straight down. The line lies at z = 1 above
    // the sheet and runs from y = -1 to 3, past both edges of the 0 to 2 square, so its projection
    // cuts the face right through into two.
    const Pt3D along[2] = {Pt3D(0, 0, 1), Pt3D(0, 0, 0)};
    imprint->AssignPts(along, 2);
    imprint->FaceId = 0;
    imprint->Dimension[0] = 1;  // projected onto the body
    ASSERT_EQ(imprint->Regenerate(), 1);
    EXPECT_EQ(Faces(imprint), 2);
    EXPECT_EQ(Faces(sheet), 1) << "the source keeps its body";
    EXPECT_EQ(Surface(60, LINK_BODY_IMPRINT, {})->Regenerate(), 0) << "no body to imprint";
}

TEST_F(SurfRegenResults, ADeformedSurfaceFailsAndKeepsItsBody) {
    ASurfClass* source = SheetOf(SquareSheet(0, 0, 1));
    // The outcome must be the same with and without a parent, so the failure doesn't come from a
    // missing source.
    for (bool withParent : {false, true}) {
        SCOPED_TRACE(withParent);
        ASurfClass* s = Surface(58, LINK_SOLID_DEFORM, withParent ? std::vector<EntData*>{source}
                                                                  : std::vector<EntData*>{});
        GEI_SetEntity(s, SquareSheet(3, 3, 1), 0);
        BodyData* body = s->Body;
        EXPECT_EQ(s->Regenerate(), 0);
        EXPECT_EQ(s->State, ASURF_STATE_FAILED);
        // The pointers are compared, so an equal copy of the body wouldn't pass.
        EXPECT_EQ(s->Body, body);
    }
}

TEST_F(SurfRegenResults, TheClippingSectionGivesKernelReportsBackOnEveryPath) {
    auto* plane = Keep(std::make_unique<SurfClass>());
    const Pt3D origin(0, 0, 1);
    plane->AssignPts(&origin, 1);
    // Both settings are tried because a rebuild that simply turned reports on, or off, at its end
    // would pass with one of them.
    for (int16_t before : {1, 0}) {
        SCOPED_TRACE(before);
        GEI_SetErrorReporting(before);
        ASurfClass* unclipped = Surface(72, LINK_SURFACE_CLIP, {});
        GEI_SetEntity(unclipped, SquareSheet(0, 0, 1), 0);
        EXPECT_EQ(unclipped->Regenerate(), 1);
        EXPECT_NE(unclipped->Body, nullptr) << "no clipping plane: unchanged";
        ASurfClass* clipped = Surface(72, LINK_SURFACE_CLIP, {plane});
        GEI_SetEntity(clipped, SquareSheet(0, 0, 1), 0);
        // Success here comes with the body removed, unlike the unclipped surface above, which
        // keeps its sheet.
        EXPECT_EQ(clipped->Regenerate(), 1);
        EXPECT_EQ(clipped->Body, nullptr) << "no solid to cut: no section";
        EXPECT_EQ(GEI_GetErrorReporting(), before);
        // A hidden plane is one more path through the rebuild. The surface has no body by now, so
        // only the return value and the report setting are checked.
        plane->Header.shown = 0;
        EXPECT_EQ(clipped->Regenerate(), 1);
        EXPECT_EQ(GEI_GetErrorReporting(), before);
        // Both rounds share the plane, so it must be visible again before the second one.
        plane->Header.shown = 1;
    }
    // The last round leaves reports off, so they are turned on for the tests that follow.
    GEI_SetErrorReporting(1);
}

}  // namespace
