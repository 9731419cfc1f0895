// Tests of curves that follow body edges and of space curves: making them, following a body
// whose edges were renumbered, the tracking step, and the space curve of two swept curves.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "base/qen_list.h"
#include "curves/acurve_class.h"
#include "curves/circle_test_support.h"
#include "curves/curve_kernel.h"
#include "curves/line_class.h"
#include "curves/splines/nurb_data_class.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "kernel/kernel_ids.h"
#include "math/matrix3d.h"
#include "model/gei_entity.h"
#include "model/gei_queries.h"
#include "model/history_result_solid.h"
#include "solids/primitives/prim_classes.h"

namespace {

using circletest::ExpectNear;

class ACurveLinkedTest : public circletest::CircleTest {
protected:
    // A 2 x 3 x 4 block in the document, its base centred on the origin.
    BlockClass* Block() {
        auto* block = new BlockClass(Pt3D(0, 0, 0), 2, 3, 4);
        DocEntities()->Add(block);
        EXPECT_NE(block->Body, nullptr);
        return block;
    }
    static std::vector<int32_t> EdgeIds(EntData* body) {
        qenList ids(static_cast<int32_t>(sizeof(int32_t)), 16);
        GEI_GetEntityIds(body, 2, &ids);
        std::vector<int32_t> out;
        for (int32_t i = 0; i < ids.GetCount(); ++i)
            out.push_back(*static_cast<const int32_t*>(ids.GetItem(i)));
        return out;
    }
    // The id of the block edge from a to b (either way); 0 when there is none.
    static int32_t EdgeBetween(EntData* body, const Pt3D& a, const Pt3D& b) {
        for (int32_t id : EdgeIds(body)) {
            int16_t kind = 0;
            Pt3D s, e, ts, te;
            double len = 0;
            if (!GEI_GetEdgeInfo(body, id, &kind, &s, &e, &ts, &te, &len, nullptr))
                continue;
            if ((Pt3DDistance(&s, &a) < 1e-9 && Pt3DDistance(&e, &b) < 1e-9) ||
                (Pt3DDistance(&s, &b) < 1e-9 && Pt3DDistance(&e, &a) < 1e-9))
                return id;
        }
        return 0;
    }
    static int32_t Count() { return DocEntities()->Count(); }
    static EntData* Nth(int i) {
        EntListElement* n = DocEntities()->GetFirst();
        for (; n && i > 0; --i)
            n = n->GetNext();
        return n ? n->GetEnt() : nullptr;
    }
    static std::pair<Pt3D, Pt3D> Ends(CurveClass* c) {
        Pt3D a, b;
        EXPECT_EQ(c->Evaluate(1, 0, &a, nullptr), 1);
        EXPECT_EQ(c->Evaluate(1, 1, &b, nullptr), 1);
        return {a, b};
    }
    static void ExpectSameEnds(CurveClass* c, const Pt3D& a, const Pt3D& b) {
        const auto [s, e] = Ends(c);
        const bool forward = Pt3DDistance(&s, &a) < 1e-9 && Pt3DDistance(&e, &b) < 1e-9;
        const bool backward = Pt3DDistance(&s, &b) < 1e-9 && Pt3DDistance(&e, &a) < 1e-9;
        EXPECT_TRUE(forward || backward) << s.x << " " << s.y << " " << s.z << " / " << e.x << " "
                                         << e.y << " " << e.z;
    }
};

TEST_F(ACurveLinkedTest, LinkedCurveFollowsItsEdgeOnlyOnBodies) {
    auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    DocEntities()->Add(line);
    const int32_t before = Count();
    EXPECT_EQ(MakeLinkedACurve(line, 1), nullptr);
    EXPECT_EQ(MakeLinkedACurve(nullptr, 1), nullptr);
    EXPECT_EQ(Count(), before);
    EXPECT_EQ(line->Links, nullptr);

    BlockClass* block = Block();
    EXPECT_EQ(GetHistoryResultSolid(block, 1), block);
    EXPECT_EQ(GetHistoryResultSolid(block, 0), nullptr);
    const Pt3D a(-1, -1.5, 4), b(1, -1.5, 4);
    const int32_t id = EdgeBetween(block, a, b);
    ASSERT_NE(id, 0);
    ACurveClass* curve = MakeLinkedACurve(block, id);
    ASSERT_NE(curve, nullptr);
    DocEntities()->Add(curve);
    EXPECT_EQ(curve->Header.subtype, 1);
    EXPECT_EQ(curve->Header.systemMade, 1);
    EXPECT_EQ(curve->PId, id);
    EntData* parent = nullptr;
    ASSERT_TRUE(LINK_GetPLink(curve->Links, LINK_EDGE_SURF, 1, &parent));
    EXPECT_EQ(parent, block);
    ASSERT_NE(curve->KernelCurve, nullptr);
    ExpectSameEnds(curve, a, b);
}

TEST_F(ACurveLinkedTest, LinkedCurveFindsItsEdgeAgainAfterRenumbering) {
    BlockClass* block = Block();
    const Pt3D a(1, -1.5, 0), b(1, 1.5, 0);
    const int32_t id = EdgeBetween(block, a, b);
    ACurveClass* curve = MakeLinkedACurve(block, id);
    ASSERT_NE(curve, nullptr);
    DocEntities()->Add(curve);

    // Every edge of the body gets a new id: the unchanged edge is found by its shape.
    GEI_AssignIds(block->Body, 1);
    const int32_t renumbered = EdgeBetween(block, a, b);
    ASSERT_NE(renumbered, id);
    EXPECT_EQ(curve->Changed(), 1);
    EXPECT_EQ(curve->PId, renumbered);
    ExpectSameEnds(curve, a, b);

    // The body moved farther than the match tolerance and renumbered: nothing matches, the
    // rebuild fails and the old edge stays.
    GEI_TranslateBody(block->Body, 0.1, 0, 0);
    GEI_AssignIds(block->Body, 1);
    EXPECT_EQ(curve->Changed(), 0);
    EXPECT_EQ(curve->PId, renumbered);
    ExpectSameEnds(curve, a, b);
}

TEST_F(ACurveLinkedTest, DirectCurveWithoutLinksBecomesFreeNurbs) {
    BlockClass* block = Block();
    const Pt3D a(-1, 1.5, 0), b(-1, 1.5, 4);
    ACurveClass* curve = MakeLinkedACurve(block, EdgeBetween(block, a, b));
    ASSERT_NE(curve, nullptr);
    DocEntities()->Add(curve);
    LinkMgr::Unlink(block, curve);
    EXPECT_EQ(curve->Changed(), 1);
    EXPECT_EQ(curve->Header.subtype, 20);
    ASSERT_NE(curve->Nurbs, nullptr);
    EXPECT_EQ(curve->NumDefPts, curve->Nurbs->numCtrlPts);
    ExpectSameEnds(curve, a, b);
}

TEST_F(ACurveLinkedTest, TrackingCurveReplacesItsChildWhenTheBodyChanges) {
    BlockClass* block = Block();
    const int32_t id = EdgeBetween(block, Pt3D(-1, -1.5, 0), Pt3D(-1, -1.5, 4));
    const int32_t before = Count();
    ACurveClass* tracking = nullptr;
    EntData* made = MakeCurveFromBodyEdge(block, &tracking, id);
    ASSERT_NE(made, nullptr);
    ASSERT_NE(tracking, nullptr);
    EXPECT_EQ(Count(), before + 2);
    EXPECT_TRUE(made->IsType(QEN_LINE));
    EXPECT_EQ(tracking->S4, 1);
    EXPECT_EQ(tracking->Header.shown, 0);
    EXPECT_EQ(MakeCurveFromBodyEdge(made, &tracking, id), nullptr);
    EXPECT_EQ(tracking, nullptr);
    tracking = dynamic_cast<ACurveClass*>(Nth(before));
    ASSERT_NE(tracking, nullptr);
    made->Header.layer = 5;
    made->Header.displayQuality = 4;

    block->Dim[2] = 6;
    ASSERT_EQ(block->Regenerate(), 1);
    EXPECT_EQ(tracking->Changed(), 1);
    EXPECT_EQ(made->Header.deleted, 1);
    EntData* child = nullptr;
    for (LinkRecord* r = tracking->Links; r; r = r->next)
        if (r->direction == LINK_DIR_TO_CHILD && r->kind == LINK_EDGE_SURF)
            child = r->other;
    ASSERT_NE(child, nullptr);
    ASSERT_NE(child, made);
    EXPECT_EQ(child->Header.layer, 5);
    EXPECT_EQ(child->Header.displayQuality, 4);
    ExpectSameEnds(static_cast<CurveClass*>(child), Pt3D(-1, -1.5, 0), Pt3D(-1, -1.5, 6));
}

TEST_F(ACurveLinkedTest, SpaceCurveOfTwoSweptCurves) {
    auto* circle = new CircleClass(Pt3D(0, 0, 0), 1.0);
    auto* line = new LineClass(Pt3D(-1, 0, -1), Pt3D(1, 0, 1));
    auto* placeholder = new LineClass(Pt3D(5, 5, 5), Pt3D(6, 5, 5));
    auto* space = new ACurveClass();
    space->SetSubType(5);
    space->S4 = 1;
    space->R3 = 1;  // the circle along z
    space->R5 = 1;  // the line along y
    for (EntData* e : std::initializer_list<EntData*>{circle, line, space, placeholder})
        DocEntities()->Add(e);
    LinkMgr::AddLink(circle, space, LINK_SPACE_SPLINE, 1, 1);
    LinkMgr::AddLink(line, space, LINK_SPACE_SPLINE, 2, 1);
    LinkMgr::AddLink(space, placeholder, LINK_SPACE_SPLINE, 1, 1);

    ASSERT_EQ(space->Changed(), 1);
    EXPECT_EQ(placeholder->Header.deleted, 1);
    EntData* child = nullptr;
    for (LinkRecord* r = space->Links; r; r = r->next)
        if (r->direction == LINK_DIR_TO_CHILD && r->kind == LINK_SPACE_SPLINE)
            child = r->other;
    auto* curve = dynamic_cast<CurveClass*>(child);
    ASSERT_NE(curve, nullptr);
    for (int i = 0; i <= 40; ++i) {
        Pt3D p;
        ASSERT_EQ(curve->Evaluate(1, i / 40.0, &p, nullptr), 1);
        EXPECT_NEAR(p.x * p.x + p.y * p.y, 1.0, 1e-6) << i;
        EXPECT_NEAR(p.z, p.x, 1e-6) << i;
    }

    // Sources moved so that the sheets miss: the previous child stays.
    Matrix3D away;
    away.Translate(10, 0, 10);
    line->Transform(XFORM_ALL_POINTS, &away);
    EXPECT_EQ(space->Changed(), 0);
    EXPECT_EQ(curve->Header.deleted, 0);
}

} // namespace
