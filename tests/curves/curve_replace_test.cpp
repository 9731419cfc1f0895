// Result curves of a rebuilt owner handed over to their new copies: matching by geometry (in
// either direction, each new curve once), links and attributes carried over, unmatched old
// curves deleted unless a drawing view keeps them, unmatched new curves linked to the owner.
#include "curves/curve_replace.h"

#include <gtest/gtest.h>

#include "base/qen_list.h"
#include "curves/circle_test_support.h"
#include "curves/line_class.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "drafting/aux_view_class.h"

namespace {

using circletest::CircleTest;

// Lines are made on the heap. Those put in the document belong to it; the others stay with the
// test until it deletes them or ReplaceResultCurves adds them to the document.
class ReplaceResultsTest : public CircleTest {
protected:
    LineClass* Line(Pt3D a, Pt3D b, bool inDocument) {
        auto* line = new LineClass(a, b);
        line->Changed();
        if (inDocument)
            DocEntities()->Add(line);
        return line;
    }
    // The parent starts as null, so an entity without a link of this kind reads as having no
    // parent.
    static EntData* ParentOf(EntData* e, uint8_t kind) {
        EntData* parent = nullptr;
        LINK_GetPLink(e->Links, kind, 1, &parent);
        return parent;
    }
    // Entities are compared by address, so a copy with the same geometry does not count as
    // present.
    static bool InDocument(EntData* e) {
        for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
            if (n->GetEnt() == e)
                return true;
        return false;
    }
};

} // namespace

TEST_F(ReplaceResultsTest, CurvesMatchByGeometryOnce) {
    LineClass* old = Line(Pt3D(0, 0, 0), Pt3D(2, 0, 0), true);
    LineClass* same = Line(Pt3D(0, 0, 0), Pt3D(2, 0, 0), false);
    LineClass* reversed = Line(Pt3D(2, 0, 0), Pt3D(0, 0, 0), false);
    // An offset of 0.001 is already too much for a match.
    LineClass* shifted = Line(Pt3D(0, 1e-3, 0), Pt3D(2, 1e-3, 0), false);
    LineClass* longer = Line(Pt3D(0, 0, 0), Pt3D(3, 0, 0), false);
    qenList list;
    list.Append(shifted);
    list.Append(longer);
    list.Append(reversed);
    list.Append(same);
    // The two unfit curves come first and are passed over. Of the two that fit, the one earlier in
    // the list wins, even though it runs the other way.
    EXPECT_EQ(CurveClass_FindMatching(old, &list), reversed);
    // A nonzero linkCount marks a new curve as taken, which is how each one is used only once.
    reversed->Header.linkCount = 1;  // matched already
    EXPECT_EQ(CurveClass_FindMatching(old, &list), same);
    same->Header.linkCount = 1;
    EXPECT_EQ(CurveClass_FindMatching(old, &list), nullptr);
    EXPECT_EQ(CurveClass_FindMatching(nullptr, &list), nullptr);
    EXPECT_EQ(CurveClass_FindMatching(old, nullptr), nullptr);
    // None of these four entered the document, so the test frees them; old is left to the
    // document.
    for (LineClass* e : {same, reversed, shifted, longer})
        delete e;
}

TEST_F(ReplaceResultsTest, MatchesTakeOverLinksAndTheRestIsDeletedOrLinked) {
    // Both rounds run in the same document, so what the first leaves behind is still there in the
    // second. The checks therefore ask about particular entities and not about totals.
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "render pass keeps unmatched curves" : "line pass drops them");
        auto* view = new AuxViewClass();
        view->settings.passIndex = keep ? 1 : 0;
        DocEntities()->Add(view);
        LineClass* oldA = Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0), true);
        LineClass* oldB = Line(Pt3D(0, 1, 0), Pt3D(1, 1, 0), true);
        LineClass* dependant = Line(Pt3D(0, 5, 0), Pt3D(1, 5, 0), true);
        // Layers 3 and 4 differ so that the checks can tell what the matched curve passed on from
        // what an unmatched new curve receives.
        oldA->Header.layer = 3;
        oldA->Header.displayQuality = 4;
        oldB->Header.layer = 4;
        LinkMgr::AddLink(view, oldA, LINK_AUXVIEW_CHILD, 0, 1);
        LinkMgr::AddLink(view, oldB, LINK_AUXVIEW_CHILD, 0, 1);
        // This link goes out from the old curve, where the two above come in to it. Both
        // directions have to move to the replacement, or dependants would lose their parent.
        LinkMgr::AddLink(oldA, dependant, 11, 0, 2);
        // Runs opposite to oldA and goes into the list after extra, so pairing by position or by
        // direction would fail.
        LineClass* newA = Line(Pt3D(1, 0, 0), Pt3D(0, 0, 0), false);
        LineClass* extra = Line(Pt3D(5, 5, 0), Pt3D(6, 5, 0), false);
        qenList oldList, newList;
        oldList.Append(oldA);
        oldList.Append(oldB);
        newList.Append(extra);
        newList.Append(newA);
        ReplaceResultCurves(&oldList, &newList, view, 1, LINK_AUXVIEW_CHILD);
        // The match took the old curve's place and attributes.
        EXPECT_EQ(oldA->IsDeleted(255), 1);
        EXPECT_EQ(oldA->Links, nullptr);
        EXPECT_EQ(ParentOf(newA, LINK_AUXVIEW_CHILD), view);
        EXPECT_EQ(ParentOf(dependant, 11), newA);
        EXPECT_EQ(newA->Header.layer, 3);
        EXPECT_EQ(newA->Header.displayQuality, 4);
        EXPECT_TRUE(InDocument(newA));
        // The old curve without a match.
        EXPECT_EQ(oldB->IsDeleted(255), keep ? 0 : 1);
        // Keeping an unmatched curve means keeping its owner link too; dropping it removes both.
        EXPECT_EQ(ParentOf(oldB, LINK_AUXVIEW_CHILD), keep ? view : nullptr);
        // The new curve without a match joins the owner on the last old curve's layer.
        EXPECT_EQ(ParentOf(extra, LINK_AUXVIEW_CHILD), view);
        // The value is oldB's layer, and it is carried over even in the round where oldB itself is
        // deleted.
        EXPECT_EQ(extra->Header.layer, 4);
        EXPECT_TRUE(InDocument(extra));
        EXPECT_EQ(newA->Header.linkCount, 0);  // no mark left behind
        EXPECT_EQ(gDocument->propagationState, 0);
    }
}

TEST_F(ReplaceResultsTest, ModeTwoCarriesTheLayerOnly) {
    // A plain line as owner shows that the replacement also works for owners that are not drawing
    // views.
    auto* owner = Line(Pt3D(0, 9, 0), Pt3D(1, 9, 0), true);
    LineClass* old = Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0), true);
    old->Header.layer = 6;
    old->Header.displayQuality = 5;
    LinkMgr::AddLink(owner, old, 24, 0, 1);
    LineClass* fresh = Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0), false);
    // Noted before the call, so the check compares with whatever value a new line starts with, not
    // with a fixed number.
    const uint8_t quality = fresh->Header.displayQuality;
    qenList oldList, newList;
    oldList.Append(old);
    newList.Append(fresh);
    // The last argument is the link kind and has to agree with the one that ties the old curve to
    // its owner, here 24; the new curve is linked under it as well.
    ReplaceResultCurves(&oldList, &newList, owner, 2, 24);
    EXPECT_EQ(fresh->Header.layer, 6);
    EXPECT_EQ(fresh->Header.displayQuality, quality);
    EXPECT_EQ(ParentOf(fresh, 24), owner);
    // Null lists change nothing.
    ReplaceResultCurves(nullptr, &newList, owner, 1, 24);
    ReplaceResultCurves(&oldList, nullptr, owner, 1, 24);
    EXPECT_EQ(ParentOf(fresh, 24), owner);
}
