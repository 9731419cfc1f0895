// Regeneration of drawing views from their sources: flat copies of curve sources, shaded copies,
// hidden lines of solids flattened or not, dimensions linked back, the kinds that keep their
// members, a failed computation, attached notes kept across a rebuild, and the pen of members.
#include "model/model_test_support.h"

#include <cmath>
#include <memory>
#include <vector>

#include "curves/curve_class.h"
#include "curves/line_class.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "drafting/aux_view_class.h"
#include "drafting/drawing_views.h"
#include "drafting/pen_style_table.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "renderdata/render_decal.h"
#include "renderdata/render_material.h"
#include "renderdata/render_props.h"
#include "renderdata/render_utils.h"
#include "solids/solid_class.h"
#include "views/view_class.h"

namespace {

using zdtest::PlainEntity;

const Pt3D kCorner = Pt3D(1, -1, 1) * (1.0 / std::sqrt(3.0));
const RGB8 kRed(255, 0, 0);

class AuxViewRegen : public GeiTest {
protected:
    void SetUp() override {
        GeiTest::SetUp();
        PenStyleTable_Create();
    }

    static SolidClass* AddBox(double length = 100) {
        BodyData* b = nullptr;
        EXPECT_TRUE(KernelMakeBlock(Pt3D(1, -1, 1), Pt3D(1 + length, 59, 41), &b).ok());
        auto* solid = new SolidClass();
        GEI_SetEntity(solid, b, 1);
        DocEntities()->Add(solid);
        return solid;
    }
    static LineClass* AddLine(const Pt3D& a, const Pt3D& b) {
        auto* line = new LineClass(a, b);
        DocEntities()->Add(line);
        return line;
    }
    // A standard drawing view looking at the box's centre from a direction.
    static AuxViewClass* AddView(const Pt3D& from, int16_t mode, std::vector<EntData*> sources,
                                 bool perspective = false) {
        auto* v = new AuxViewClass();
        v->SetSubType(AUXVIEW_DRAWING);
        auto owned = std::make_unique<ViewClass>();
        const Pt3D centre(51, 29, 21);
        const Pt3D eye = centre + from * 400.0;
        EXPECT_EQ(owned->SetCamera(eye, centre, std::abs(from.z) > 0.99 ? Pt3D(0, 1, 0)
                                                                        : Pt3D(0, 0, 1)),
                  1);
        owned->viewMin = Pt3D(-100, -100, -1000);
        owned->viewMax = Pt3D(100, 100, 1000);
        owned->preciseHiddenLine = 1;
        owned->perspDistance = perspective ? 400 : -400;
        v->SetOwnedView(std::move(owned));
        v->settings.displayMode = mode;
        const uint8_t pens[5] = {3, 255, 255, 0, 0};
        for (int i = 0; i < 5; ++i)
            v->settings.edgePens[i] = pens[i];
        v->Header.layer = 7;
        DocEntities()->Add(v);
        for (EntData* s : sources)
            LinkMgr::AddLink(s, v, LINK_AUXVIEW_PARENT, 0, 1);
        return v;
    }
    static std::vector<EntData*> Members(AuxViewClass* v) {
        std::vector<EntData*> m;
        v->ForEachViewEntity(LINK_AUXVIEW_CHILD, &m);
        return m;
    }
    static double MostOffPlane(const std::vector<EntData*>& members, const Pt3D& normal) {
        double most = 0;
        for (EntData* e : members) {
            auto* c = dynamic_cast<CurveClass*>(e);
            if (!c)
                continue;
            for (double t : {0.0, 0.5, 1.0}) {
                Pt3D p;
                EXPECT_TRUE(c->Evaluate(0, t, &p, nullptr));
                most = std::max(most, std::abs(p.Dot(normal)));
            }
        }
        return most;
    }
};

} // namespace

TEST_F(AuxViewRegen, CurveSourcesBecomeFlatCopiesAndShadedModesCopyTheModel) {
    LineClass* a = AddLine(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    LineClass* b = AddLine(Pt3D(0, 5, 0), Pt3D(10, 5, 3));
    AuxViewClass* v = AddView(Pt3D(0, 0, 1), 7, {a, b});
    ASSERT_EQ(v->RegenerateStandard(), 1);
    std::vector<EntData*> members = Members(v);
    ASSERT_EQ(members.size(), 2u);
    for (EntData* m : members) {
        EXPECT_NE(m, a);
        EXPECT_NE(m, b);
        EXPECT_TRUE(m->IsType(QEN_LINE));
        EXPECT_NE(m->Header.flagMask & ENT_FLAG_DRAWING_VIEW, 0u);
        EXPECT_TRUE(m->Header.lineStyle.GetColor().Equals(kRed));  // the visible pen, style 3
        EXPECT_EQ(m->Header.drawingViewId, v->GetId());
    }
    // Without the hidden-line flag the copies stay where the sources are.
    EXPECT_NEAR(MostOffPlane(members, Pt3D(0, 0, 1)), 3.0, 1e-9);

    // In a shaded mode the members are copies of the model sources only.
    SolidClass* box = AddBox();
    LinkMgr::AddLink(box, v, LINK_AUXVIEW_PARENT, 0, 1);
    v->settings.displayMode = 17;
    ASSERT_EQ(v->RegenerateStandard(), 1);
    members = Members(v);
    ASSERT_EQ(members.size(), 1u);
    EXPECT_TRUE(members[0]->IsType(QEN_SOLID));
    EXPECT_NE(members[0], box);
    EXPECT_EQ(members[0]->Header.layer, 7);
    EXPECT_EQ(members[0]->Header.drawingViewId, v->GetId());
}

// The shaded copies wear copies of their sources' materials, and a rebuild or a switch to a line
// mode lets the replaced copies' materials go with them: the document keeps no material without
// an owner.
TEST_F(AuxViewRegen, ShadedCopiesWearTheirSourcesMaterials) {
    const auto liveMaterials = [] {
        int n = 0;
        for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext())
            if (e->GetEnt()->IsType(QEN_RENDERPROPS) && e->GetEnt()->IsDeleted(255) == 0)
                ++n;
        return n;
    };
    SolidClass* red = AddBox();
    SolidClass* plain = AddBox(50);
    qenRenderProps* own = nullptr;
    ASSERT_EQ(RENU_SetEntityMaterial(red, new qenRenderMaterial(), &own), 1);
    AuxViewClass* v = AddView(Pt3D(0, 0, 1), 17, {red, plain});
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_EQ(v->RegenerateStandard(), 1);
        const std::vector<EntData*> members = Members(v);
        ASSERT_EQ(members.size(), 2u);
        int worn = 0;
        for (EntData* m : members) {
            qenRenderProps* props = nullptr;
            if (!RENU_GetEntityMaterial(m, &props))
                continue;
            ++worn;
            EXPECT_NE(props, own) << "a copy of its own";
            EXPECT_NE(props->GetMaterial(), own->GetMaterial());
        }
        EXPECT_EQ(worn, 1) << "pass " << pass << ": the red box's copy alone";
        EXPECT_EQ(liveMaterials(), 2) << "pass " << pass << ": the source's and its copy's";
    }
    v->settings.displayMode = 7;
    ASSERT_EQ(v->RegenerateStandard(), 1);
    EXPECT_EQ(liveMaterials(), 1) << "the lines wear none";
    EXPECT_EQ(RENU_FindRenderProps(red), own);
}

// The shaded copy of a decalled source carries copies of its decals, drawn in the view alone; a
// rebuild lets the replaced copy's decals go with it (the document keeps no decal without a
// carrier however often the view is rebuilt), and so does a switch to a line mode.
TEST_F(AuxViewRegen, ShadedCopiesCarryTheirSourcesDecals) {
    const auto liveDecals = [] {
        std::vector<EntData*> live;
        for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext())
            if (e->GetEnt()->IsType(QEN_DECAL) && e->GetEnt()->IsDeleted(255) == 0)
                live.push_back(e->GetEnt());
        return live;
    };
    const auto decalsOn = [](EntData* carrier) {
        std::vector<EntData*> decals;
        EntData* child = nullptr;
        for (int32_t n = 1; LinkMgr::GetChild(carrier->Links, LINK_RENDER_DECAL, n, &child); ++n)
            decals.push_back(child);
        return decals;
    };
    SolidClass* box = AddBox();
    SolidClass* bare = AddBox(50);
    auto* decal = new qenRenderDecal();
    decal->SetWidth(7);
    DocEntities()->Add(decal);
    LinkMgr::AddLink(box, decal, LINK_RENDER_DECAL, 0, 1);
    AuxViewClass* v = AddView(Pt3D(0, 0, 1), 17, {box, bare});
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        ASSERT_EQ(v->RegenerateStandard(), 1);
        const std::vector<EntData*> members = Members(v);
        ASSERT_EQ(members.size(), 2u);
        std::vector<EntData*> carried;
        for (EntData* m : members)
            for (EntData* d : decalsOn(m))
                carried.push_back(d);
        ASSERT_EQ(carried.size(), 1u) << "the decalled box's copy alone";
        auto* worn = dynamic_cast<qenRenderDecal*>(carried[0]);
        ASSERT_NE(worn, nullptr);
        EXPECT_NE(worn, decal) << "a copy of its own";
        EXPECT_EQ(worn->GetWidth(), 7.0);
        EXPECT_EQ(worn->Header.drawingViewId, v->GetId()) << "drawn in the view, not the model";
        EXPECT_EQ(worn->Header.layer, 7);
        EXPECT_EQ(liveDecals().size(), 2u) << "the source's and its copy's";
    }
    EXPECT_EQ(decalsOn(box), std::vector<EntData*>{decal});
    v->settings.displayMode = 7;
    ASSERT_EQ(v->RegenerateStandard(), 1);
    EXPECT_EQ(liveDecals(), std::vector<EntData*>{decal}) << "the lines carry none";
}

TEST_F(AuxViewRegen, HiddenLinesOfASolidFlattenedInParallelViewsOnly) {
    struct Case {
        const char* name;
        int16_t mode;
        bool perspective;
        int16_t hiddenLineFlag;
        bool flat;
    };
    const Case cases[] = {
        {"exact", 7, false, 0, false},
        {"exact flattened", 7, false, 1, true},
        {"facets flattened", 20, false, 1, true},
        {"perspective never flattened", 7, true, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* box = AddBox();
        AuxViewClass* v = AddView(kCorner, c.mode, {box}, c.perspective);
        v->settings.hiddenLineFlag = c.hiddenLineFlag;
        v->settings.detailLevel = 1;
        ASSERT_EQ(v->RegenerateStandard(), 1);
        const std::vector<EntData*> members = Members(v);
        if (c.mode == 7)
            EXPECT_EQ(members.size(), 12u);  // 9 visible, 3 hidden
        else
            EXPECT_GE(members.size(), 9u);
        for (EntData* m : members) {
            EXPECT_NE(m->Header.flagMask & ENT_FLAG_DRAWING_VIEW, 0u);
            EXPECT_EQ(m->Header.drawingViewId, v->GetId());
            EXPECT_TRUE(m->IsType(QEN_LINE));  // straight results stay lines
        }
        const double off = MostOffPlane(members, kCorner);
        if (c.flat)
            EXPECT_LT(off, 1e-6);
        else
            EXPECT_GT(off, 1.0);
    }
}

TEST_F(AuxViewRegen, DimensionsLinkedBackInRed) {
    SolidClass* box = AddBox();
    AuxViewClass* v = AddView(kCorner, 7, {box});
    auto* cut = new PlainEntity(QEN_DIMENSION, 1);
    auto* linked = new PlainEntity(QEN_DIMENSION, 1);
    auto* elsewhere = new PlainEntity(QEN_DIMENSION, 1);
    for (PlainEntity* d : {cut, linked, elsewhere}) {
        d->Header.lineStyle.SetColor(RGB8(0, 0, 255));
        DocEntities()->Add(d);
    }
    cut->Header.drawingViewId = v->GetId();
    linked->Header.drawingViewId = v->GetId();
    LinkMgr::AddLink(v, linked, LINK_AUXVIEW_VIEWDEPEND, 0, 1);
    ASSERT_EQ(v->RegenerateStandard(), 1);
    EXPECT_NE(LinkMgr::FindLinkRecord(cut, v, LINK_AUXVIEW_VIEWDEPEND), nullptr);
    EXPECT_TRUE(cut->Header.lineStyle.GetColor().Equals(kRed));
    EXPECT_TRUE(linked->Header.lineStyle.GetColor().Equals(RGB8(0, 0, 255)));
    EXPECT_EQ(LinkMgr::FindRecordFor(elsewhere, v), nullptr);
    EXPECT_TRUE(elsewhere->Header.lineStyle.GetColor().Equals(RGB8(0, 0, 255)));
}

TEST_F(AuxViewRegen, KindsThatKeepTheirMembersAndAFailedComputation) {
    for (uint8_t subtype : {uint8_t(3), uint8_t(5)}) {
        SCOPED_TRACE(int(subtype));
        SolidClass* box = AddBox();
        AuxViewClass* v = AddView(kCorner, 7, {box});
        v->SetSubType(subtype);
        LineClass* member = AddLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
        LinkMgr::AddLink(v, member, LINK_AUXVIEW_CHILD, 0, 1);
        EXPECT_EQ(v->RegenerateByKind(), 1);
        EXPECT_EQ(Members(v), std::vector<EntData*>{member});
        EXPECT_EQ(member->IsDeleted(255), 0);
    }
    // The hidden lines fail (no precise flag): the curve sources' copies are still installed.
    SolidClass* box = AddBox();
    LineClass* curve = AddLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    AuxViewClass* v = AddView(kCorner, 7, {box, curve});
    static_cast<ViewClass*>(v->OwnedView())->preciseHiddenLine = 0;
    EXPECT_EQ(v->RegenerateStandard(), 0);
    const std::vector<EntData*> members = Members(v);
    ASSERT_EQ(members.size(), 1u);
    EXPECT_TRUE(members[0]->IsType(QEN_LINE));
    EXPECT_NE(members[0], curve);
}

TEST_F(AuxViewRegen, NoteOnAnEdgeStaysAttachedWhenTheSolidChanges) {
    SolidClass* box = AddBox(100);
    AuxViewClass* v = AddView(kCorner, 7, {box});
    ASSERT_EQ(v->RebuildPasses(), 1);
    // The visible edge along z at x = 1, y = -1 stays where it is when the box grows in x.
    EntData* edgeCurve = nullptr;
    for (EntData* m : Members(v))
        if (m->IsType(QEN_LINE) && std::abs(m->Pts[0].x - 1) < 1e-9 &&
            std::abs(m->Pts[1].x - 1) < 1e-9 && std::abs(m->Pts[0].y + 1) < 1e-9 &&
            std::abs(m->Pts[1].y + 1) < 1e-9)
            edgeCurve = m;
    ASSERT_NE(edgeCurve, nullptr);
    auto* note = new PlainEntity(QEN_TEXT, 1);
    DocEntities()->Add(note);
    LinkMgr::AddLink(edgeCurve, note, 11, 0, 2);

    BodyData* longer = nullptr;
    ASSERT_TRUE(KernelMakeBlock(Pt3D(1, -1, 1), Pt3D(121, 59, 41), &longer).ok());
    GEI_SetEntity(box, longer, 1);
    ASSERT_EQ(v->RebuildPasses(), 1);
    EntData* parent = nullptr;
    ASSERT_NE(LinkMgr::FindNextMatching(note, nullptr, LINK_DIR_TO_PARENT, 11, &parent), nullptr);
    ASSERT_NE(parent, nullptr);
    EXPECT_NE(parent, edgeCurve);
    EXPECT_EQ(parent->IsDeleted(255), 0);
    EXPECT_NE(LinkMgr::FindLinkRecord(parent, v, LINK_AUXVIEW_CHILD), nullptr);
    EXPECT_EQ(edgeCurve->IsDeleted(255), 1);
    // The edges that moved with the box were replaced, not kept beside the new ones.
    int lines = 0;
    for (EntData* m : Members(v))
        lines += m->IsType(QEN_LINE) ? 1 : 0;
    EXPECT_EQ(lines, 12);
}

TEST_F(AuxViewRegen, DefaultMemberPenTakesTheHeavyStyleWeightWhenThereIsOne) {
    AuxViewClass* v = AddView(kCorner, 7, {});
    LineClass line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    line.Header.lineStyle.SetWeight(5.0f);
    line.Header.lineStyle.SetColor(RGB8(1, 2, 3));
    v->SetMemberPen(&line, 255);
    EXPECT_FLOAT_EQ(line.Header.lineStyle.GetWeight(), PenStyleTable::GetStyle(2)->weight);
    EXPECT_TRUE(line.Header.lineStyle.GetColor().Equals(RGB8(1, 2, 3)));
    // Without the style (an empty table) the pen stays as it is.
    PenStyleTable::Reset();
    line.Header.lineStyle.SetWeight(5.0f);
    v->SetMemberPen(&line, 255);
    EXPECT_FLOAT_EQ(line.Header.lineStyle.GetWeight(), 5.0f);
}

TEST_F(AuxViewRegen, CurvesOfAViewLeadBackToTheirModelEdge) {
    BodyData* block = nullptr;
    BodyData* drill = nullptr;
    ASSERT_TRUE(KernelMakeBlock(Pt3D(1, -1, 1), Pt3D(101, 59, 41), &block).ok());
    ASSERT_TRUE(KernelMakeCylinderCone(Pt3D(51, 29, 0), Pt3D(51, 29, 50), 10, 10, &drill).ok());
    BodyHolder a(block), b(drill);
    BodyData* drilled = nullptr;
    ASSERT_TRUE(KernelBoolean(KernelBooleanOp::Subtract, block, drill, &drilled).ok());
    auto* solid = new SolidClass();
    GEI_SetEntity(solid, drilled, 1);
    DocEntities()->Add(solid);
    AuxViewClass* v = AddView(kCorner, 7, {solid});
    ASSERT_EQ(v->RegenerateStandard(), 1);
    int32_t circleId = 0;
    LineClass* straight = nullptr;
    for (EntData* m : Members(v)) {
        EXPECT_EQ(GetViewSourceCurve(m), solid);
        const int32_t id = static_cast<CurveClass*>(m)->GetEdgeId();
        EXPECT_GT(id, 0);
        if (m->IsType(QEN_CIRCLE))
            circleId = id;
        else if (m->IsType(QEN_LINE) && !straight)
            straight = static_cast<LineClass*>(m);
    }
    ASSERT_GT(circleId, 0);
    ASSERT_NE(straight, nullptr);
    Pt3D centre, normal;
    double radius = 0, sweep = 0;
    // A line of a straight edge shows no circle.
    EXPECT_EQ(GetCurveViewEdge(straight, &centre, &radius, &sweep, &normal), 0);
    EXPECT_EQ(radius, 0.0);
    // A line that shows a circle seen edge-on (its source edge a circle) gives that circle.
    straight->SetEdgeId(circleId);
    ASSERT_EQ(GetCurveViewEdge(straight, &centre, &radius, &sweep, &normal), 10);
    EXPECT_NEAR(radius, 10, 1e-9);
    EXPECT_NEAR(sweep, 360, 1e-9);
    EXPECT_NEAR(centre.x, 51, 1e-9);
    EXPECT_NEAR(centre.y, 29, 1e-9);
    EXPECT_NEAR(std::abs(normal.z), 1, 1e-9);
    // A curve of the model is its own source and shows no model edge.
    LineClass* model = AddLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    model->SetEdgeId(circleId);
    EXPECT_EQ(GetViewSourceCurve(model), model);
    EXPECT_EQ(GetCurveViewEdge(model, nullptr, &radius, nullptr, nullptr), 0);
    EXPECT_EQ(radius, 0.0);
}

// A view of a box far from the origin, rebuilt and centred on its members: the window's centre
// is the box's centre as the view's own projection sees it, in a shaded mode (a copy of the
// solid) and in a line mode (its hidden lines) alike, for a slanted view as for the top.
TEST_F(AuxViewRegen, CentringFollowsMembersFarFromTheOrigin) {
    struct Case {
        const char* name;
        int16_t mode;
        Pt3D from;
    };
    const Case cases[] = {
        {"shaded, slanted", 17, kCorner},
        {"hidden lines, slanted", 7, kCorner},
        {"shaded, top", 17, Pt3D(0, 0, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Pt3D lo(5000, 5000, 0), hi(5100, 5060, 40);
        BodyData* b = nullptr;
        ASSERT_TRUE(KernelMakeBlock(lo, hi, &b).ok());
        auto* box = new SolidClass();
        GEI_SetEntity(box, b, 1);
        DocEntities()->Add(box);
        AuxViewClass* v = AddView(c.from, c.mode, {box});
        v->settings.windowMinX = -30;
        v->settings.windowMaxX = 30;
        v->settings.windowMinY = -20;
        v->settings.windowMaxY = 20;
        ASSERT_EQ(v->RegenerateStandard(), 1);
        ASSERT_FALSE(Members(v).empty());
        v->CenterWindowOnMembers(0);
        Pt3D centre = (lo + hi) * 0.5;
        static_cast<ViewClass*>(v->OwnedView())->ProjectPoints(1, &centre, 0);
        EXPECT_NEAR((v->settings.windowMinX + v->settings.windowMaxX) / 2, centre.x, 1e-6);
        EXPECT_NEAR((v->settings.windowMinY + v->settings.windowMaxY) / 2, centre.y, 1e-6);
        EXPECT_NEAR(v->settings.windowMaxX - v->settings.windowMinX, 60, 1e-9) << "the size stays";
    }
}
