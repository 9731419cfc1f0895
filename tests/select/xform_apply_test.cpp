// The transform application of the XForm commands on a document: what moves in place and what a
// transformed copy replaces, copy mode, a feature moved with its selected parent, the long-move
// question, the roll-back of a failed regeneration, the link hand-over, and undo of it all.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/scripted_alerts.h"
#include "curves/bspline_class.h"
#include "curves/circle_class.h"
#include "curves/line_class.h"
#include "curves/tool_opts.h"
#include "display/view_tools_fixture.h"
#include "document/doc_extents.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "document/link_mgr.h"
#include "document/select_set.h"
#include "document/undo_list.h"
#include "facets/facet_cache.h"
#include "kernel/kernel_body.h"
#include "math/matrix3d.h"
#include "model/gei_entity.h"
#include "model/gei_queries.h"
#include "prefs/copying_prefs_group.h"
#include "prefs/prefs_store.h"
#include "select/xform_apply.h"
#include "select/xform_tool.h"
#include "solids/boolean_regen.h"
#include "solids/prim_classes.h"
#include "solids/solid_class.h"
#include "solids/solid_regen.h"
#include "solids/xform_copy.h"
#include "surfaces/asurf_class.h"
#include "surfaces/curve_loops_surface.h"

namespace zdtest {
namespace {

Matrix3D Translation(double x, double y, double z) {
    Matrix3D m;
    m.Translate(x, y, z);
    m.SetType(MATRIX_TRANSLATION);
    m.SetOrigin(Pt3D(x, y, z));
    return m;
}

Matrix3D Stretch(double sx, double sy, double sz) {
    Matrix3D m;
    m.Scale(sx, sy, sz);
    m.SetType(MATRIX_SCALE);
    m.SetScale(sx);
    return m;
}

void BodyBox(EntData* e, Pt3D* lo, Pt3D* hi) {
    *lo = Pt3D(1e12, 1e12, 1e12);
    *hi = Pt3D(-1e12, -1e12, -1e12);
    GEI_GetBoundingBox(e, 0, lo, hi);
}

double Volume(EntData* e) {
    double v = 0.0;
    GEI_IsClosedEntity(e, &v);
    return v;
}

int16_t FailingRebuild(SolidClass*) { return 0; }

class XformApplyTest : public ViewToolsTest {
protected:
    void SetUp() override {
        ViewToolsTest::SetUp();
        TopWindow(20, 15);
        if (!gSelect)
            gSelect = new SelectSet();
        if (!gPrefsStore)
            PREFS_CreateStore();
        BooleanRegen_EnsureRegistered();
        Xform_ResetAll();
        MSGBOX_Reset();
    }
    void TearDown() override {
        Xform_ResetAll();
        delete gSelect;
        gSelect = nullptr;
        ViewToolsTest::TearDown();
    }
    template <class T>
    T* Add(T* e) {
        DocEntities()->Add(e);
        e->Changed();
        return e;
    }
    SolidClass* Box(const Pt3D& a, const Pt3D& b) {
        BodyData* body = nullptr;
        EXPECT_TRUE(KernelMakeBlock(a, b, &body).ok());
        auto* solid = new SolidClass();
        solid->SetKind(SOLID_KIND_BODY);
        DocEntities()->Add(solid);
        GEI_SetEntity(solid, body, 1);
        solid->SyncFaceLists(false);
        return solid;
    }
    // The union of two boxes; its inputs hidden as the Boolean commands leave them.
    SolidClass* Union(const Pt3D& at, bool hideInputs = true) {
        SolidClass* a = Box(at, at + Pt3D(2, 2, 2));
        SolidClass* b = Box(at + Pt3D(1, 1, 1), at + Pt3D(3, 3, 3));
        auto* sum = new SolidClass();
        sum->SetKind(SOLID_KIND_UNION);
        DocEntities()->Add(sum);
        LinkMgr::AddLink(a, sum, LINK_SOLID_UNION, 0, 4);
        LinkMgr::AddLink(b, sum, LINK_SOLID_UNION, 0, 1);
        EXPECT_EQ(sum->Regenerate(), 1);
        if (hideInputs)
            a->Header.consumed = b->Header.consumed = 1;
        return sum;
    }
    ASurfClass* CircleSurface(const Pt3D& centre) {
        auto* circle = Add(new CircleClass(centre, 1.0, Pt3D(0, 0, 1)));
        circle->Header.consumed = 1;
        auto* surface = new ASurfClass();
        surface->SetSubType(ASURF_KIND_PROFILE);
        qenList curves;
        curves.Append(circle);
        EXPECT_EQ(BuildSurfaceLoops(&curves, surface, nullptr, false), 1);
        DocEntities()->Add(surface);
        LinkMgr::AddLink(circle, surface, LINK_PROFILE, 0, 1);
        return surface;
    }
    // Selects the entities and refills the transform list.
    static void Select(std::initializer_list<EntData*> entities) {
        gSelect->DeselectAll(1);
        for (EntData* e : entities)
            gSelect->SelectEntity(e, 0, 1, 0);
        Xform_CollectTransformList();
    }
    static qenList& List() { return Xform_State().transformList; }
    // Applies the matrix inside an undo command of its own; the result flag.
    static int16_t Apply(const Matrix3D& m, int16_t copy, qenList* results = nullptr) {
        DocUndo()->InitList("Step", 1);
        const int16_t ok = Xform_ApplyToSelection(&List(), &m, copy, 0, results);
        DocUndo()->CloseList();
        return ok;
    }
    static EntData* CopySource(EntData* copy) {
        EntData* source = nullptr;
        XformCopy_FindRecord(copy, &source);
        return source;
    }
    static std::vector<EntData*> LiveOfKind(int32_t type, int kind) {
        std::vector<EntData*> out;
        for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
            if (EntData* e = n->GetEnt();
                e && !e->IsDeleted(255) && e->IsType(type) && e->IsSubType(255) == kind)
                out.push_back(e);
        return out;
    }
};

}  // namespace

TEST_F(XformApplyTest, AMoveOfEveryKindAndItsUndoAndRedo) {
    auto* a = Add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    auto* b = Add(new LineClass(Pt3D(0, 1, 0), Pt3D(1, 2, 0)));
    auto* block = Add(new BlockClass(Pt3D(3, 0, 0), 1.0, 1.0, 1.0));
    block->Facet();
    const FaceListClass* blockFaces = block->FaceList;
    const uint8_t blockKind = block->GetKind();
    ASSERT_TRUE(SolidClass::IsPrimitiveKind(blockKind));
    SolidClass* feature = Union(Pt3D(6, 0, 0));
    ASurfClass* surface = CircleSurface(Pt3D(0, 5, 0));
    const Pt3D control[4] = {Pt3D(0, 8, 0), Pt3D(1, 9, 0), Pt3D(2, 9, 0), Pt3D(3, 8, 0)};
    BSplClass* spline = BSplClass::BSplClassFromPoints(control, 4, 3);
    Add(spline);
    Pt3D unionLo, unionHi, surfLo, surfHi, blockLo, blockHi;
    BodyBox(feature, &unionLo, &unionHi);
    BodyBox(surface, &surfLo, &surfHi);
    BodyBox(block, &blockLo, &blockHi);
    Select({a, b, block, feature, surface});
    spline->AddRef(1, 1);
    spline->AddRef(2, 1);
    Xform_CollectTransformList();
    ASSERT_EQ(List().GetCount(), 6);
    const int32_t unionParents = LinkMgr::CountLinked(feature, LINK_DIR_TO_PARENT, LINK_ALL);

    ASSERT_EQ(Apply(Translation(2, 0, 0), 0), 1);
    // Curves: their points moved.
    EXPECT_NEAR(a->Pts[0].x, 2, 1e-12);
    EXPECT_NEAR(b->Pts[1].x, 3, 1e-12);
    // The block in place: kind kept, body and facets moved, not rebuilt.
    EXPECT_EQ(block->GetKind(), blockKind);
    EXPECT_FALSE(block->IsDeleted(255));
    EXPECT_EQ(block->FaceList, blockFaces);
    EXPECT_EQ(block->FacetsStale, 0);
    Pt3D lo, hi;
    BodyBox(block, &lo, &hi);
    EXPECT_NEAR(lo.x, blockLo.x + 2, 1e-6);
    // The union: replaced by a transformed copy; the source hidden.
    std::vector<EntData*> solidCopies = LiveOfKind(QEN_SOLID, 220);
    ASSERT_EQ(solidCopies.size(), 1u);
    EntData* unionCopy = solidCopies[0];
    EXPECT_EQ(CopySource(unionCopy), feature);
    EXPECT_EQ(XformCopy_FindRecord(unionCopy, nullptr)->flag, 4);
    EXPECT_EQ(feature->Header.consumed, 1);
    EXPECT_EQ(unionCopy->Header.highlight, 1);
    BodyBox(unionCopy, &lo, &hi);
    EXPECT_NEAR(lo.x, unionLo.x + 2, 1e-6);
    EXPECT_NEAR(hi.x, unionHi.x + 2, 1e-6);
    // The surface: a kind-22 copy linked with role 1.
    std::vector<EntData*> surfaceCopies = LiveOfKind(QEN_ASURFACE, 22);
    ASSERT_EQ(surfaceCopies.size(), 1u);
    EXPECT_EQ(CopySource(surfaceCopies[0]), surface);
    EXPECT_EQ(XformCopy_FindRecord(surfaceCopies[0], nullptr)->flag, 1);
    EXPECT_EQ(surface->Header.consumed, 1);
    BodyBox(surfaceCopies[0], &lo, &hi);
    EXPECT_NEAR(lo.x, surfLo.x + 2, 1e-6);
    // Only the picked points of the spline.
    EXPECT_NEAR(spline->Pts[0].x, 0, 1e-12);
    EXPECT_NEAR(spline->Pts[1].x, 3, 1e-12);
    EXPECT_NEAR(spline->Pts[2].x, 4, 1e-12);
    EXPECT_NEAR(spline->Pts[3].x, 3, 1e-12);

    // One undo gives everything back as it was.
    ASSERT_EQ(DocUndo()->CountUndo(), 1);
    Undo_DoUndo(0);
    EXPECT_NEAR(a->Pts[0].x, 0, 1e-12);
    EXPECT_NEAR(b->Pts[1].x, 1, 1e-12);
    BodyBox(block, &lo, &hi);
    EXPECT_NEAR(lo.x, blockLo.x, 1e-6);
    EXPECT_EQ(feature->Header.consumed, 0);
    EXPECT_EQ(surface->Header.consumed, 0);
    EXPECT_TRUE(unionCopy->IsDeleted(255));
    EXPECT_TRUE(surfaceCopies[0]->IsDeleted(255));
    EXPECT_EQ(LinkMgr::CountLinked(feature, LINK_DIR_TO_CHILD, LINK_COPY), 0);
    EXPECT_EQ(LinkMgr::CountLinked(surface, LINK_DIR_TO_CHILD, LINK_COPY), 0);
    EXPECT_EQ(LinkMgr::CountLinked(feature, LINK_DIR_TO_PARENT, LINK_ALL), unionParents);
    BodyBox(feature, &lo, &hi);
    EXPECT_NEAR(lo.x, unionLo.x, 1e-6);
    EXPECT_NEAR(spline->Pts[1].x, 1, 1e-12);
    EXPECT_NEAR(spline->Pts[2].x, 2, 1e-12);
    EXPECT_EQ(feature->Header.highlight, 1);

    // Redo repeats it.
    Undo_DoRedo(0);
    EXPECT_NEAR(a->Pts[0].x, 2, 1e-12);
    EXPECT_EQ(feature->Header.consumed, 1);
    EXPECT_FALSE(unionCopy->IsDeleted(255));
    BodyBox(block, &lo, &hi);
    EXPECT_NEAR(lo.x, blockLo.x + 2, 1e-6);
    EXPECT_NEAR(spline->Pts[1].x, 3, 1e-12);
}

TEST_F(XformApplyTest, CopyModeLeavesTheSourcesAndSelectsTheCopies) {
    const int16_t layer = static_cast<int16_t>(DocLayers()->AddLayer("Copies", 0));
    auto* line = Add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    auto* circle = Add(new CircleClass(Pt3D(5, 0, 0), 1.0, Pt3D(0, 0, 1)));
    DocLayers()->SetCurrentLayer(static_cast<uint16_t>(layer));
    Select({line, circle});
    qenList results;
    // A non-uniform scale: only the copy of the circle becomes a spline.
    ASSERT_EQ(Apply(Stretch(2, 1, 1), 1, &results), 1);
    ASSERT_EQ(results.GetCount(), 2);
    EXPECT_TRUE(circle->IsType(QEN_CIRCLE));
    EXPECT_FALSE(circle->IsDeleted(255));
    EXPECT_NEAR(circle->Pts[0].x, 5, 1e-12);
    EXPECT_NEAR(line->Pts[1].x, 1, 1e-12);
    EXPECT_EQ(line->Header.highlight, 0);
    EXPECT_EQ(circle->Header.highlight, 0);
    for (int32_t i = 0; i < results.GetCount(); ++i) {
        auto* copy = static_cast<EntData*>(results.GetItem(i));
        EXPECT_EQ(copy->Header.highlight, 1);
        EXPECT_GE(gSelect->FindItem(copy), 0);
        EXPECT_EQ(copy->Header.layer, layer);
    }
    auto* spline = static_cast<EntData*>(results.GetItem(1));
    EXPECT_TRUE(spline->IsType(QEN_ACURVE));
    Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
    spline->GetExtents(1, &lo, &hi);
    EXPECT_NEAR(hi.x - lo.x, 4.0, 1e-2);
    EXPECT_NEAR(hi.y - lo.y, 2.0, 1e-2);
    // Undo takes the copies away.
    Undo_DoUndo(0);
    EXPECT_TRUE(spline->IsDeleted(255));
    EXPECT_EQ(circle->Header.highlight, 1);
}

TEST_F(XformApplyTest, ANonUniformScaleReplacesCirclesAndCopiesBlocks) {
    auto* circle = Add(new CircleClass(Pt3D(0, 0, 0), 1.0, Pt3D(0, 0, 1)));
    auto* block = Add(new BlockClass(Pt3D(3, 0, 0), 1.0, 1.0, 1.0));
    Select({circle, block});
    ASSERT_EQ(Apply(Stretch(2, 1, 1), 0), 1);
    EXPECT_TRUE(circle->IsDeleted(255));
    std::vector<EntData*> splines = LiveOfKind(QEN_ACURVE, 20);
    ASSERT_EQ(splines.size(), 1u);
    std::vector<EntData*> copies = LiveOfKind(QEN_SOLID, 220);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(static_cast<SolidClass*>(copies[0])->S1, 1);
    Pt3D lo, hi;
    BodyBox(copies[0], &lo, &hi);
    EXPECT_NEAR(hi.x - lo.x, 2.0, 1e-6);
    EXPECT_NEAR(hi.y - lo.y, 1.0, 1e-6);
    EXPECT_EQ(block->Header.consumed, 1);
    Undo_DoUndo(0);
    EXPECT_FALSE(circle->IsDeleted(255));
    EXPECT_TRUE(splines[0]->IsDeleted(255));
    EXPECT_EQ(block->Header.consumed, 0);
}

TEST_F(XformApplyTest, AFeatureOfASelectedSolidFollowsItsParent) {
    SolidClass* feature = Union(Pt3D(0, 0, 0), false);
    EntData* blank = nullptr;
    ASSERT_TRUE(LINK_GetPLink(feature->Links, LINK_SOLID_UNION, 1, &blank));
    const double volume = Volume(feature);
    Select({blank, feature});
    ASSERT_EQ(List().GetCount(), 2);
    ASSERT_EQ(Apply(Translation(0, 0, 10), 0), 1);
    // No copy of the feature: it was rebuilt from its moved blank.
    EXPECT_TRUE(LiveOfKind(QEN_SOLID, 220).empty());
    EXPECT_EQ(feature->Header.consumed, 0);
    Pt3D lo, hi;
    BodyBox(feature, &lo, &hi);
    EXPECT_NEAR(hi.z, 12, 1e-6);
    EXPECT_NEAR(lo.z, 1, 1e-6);
    EXPECT_NEAR(Volume(feature), 16.0, 1e-6);
    EXPECT_NE(Volume(feature), volume);
}

TEST_F(XformApplyTest, ALongMoveIsAskedAbout) {
    qenCopyingPrefsGroup* copying = PREFS_GetCopyingGroup();
    copying->SetConfirmMove(true);
    copying->SetMovePercent(50);
    copying->SetMinLength(0);
    // Two lines whose box has a diagonal of 10.
    auto* a = Add(new LineClass(Pt3D(0, 0, 0), Pt3D(6, 0, 0)));
    auto* b = Add(new LineClass(Pt3D(0, 8, 0), Pt3D(6, 8, 0)));
    Select({a, b});
    ASSERT_NEAR(Xform_ExtentsDiagonal(&List()), 10.0, 1e-9);
    struct Case {
        const char* what;
        int16_t item;
        Matrix3D m;
        bool asked;
    };
    Matrix3D turn;
    const Pt3D origin;
    MakeAxisRotation(&origin, Pt3D(0, 0, 1), 90, &turn);
    turn.Translate(6, 0, 0);
    const Case cases[] = {
        {"6 asks", kXformTranslate, Translation(6, 0, 0), true},
        {"5 does not", kXformTranslate, Translation(5, 0, 0), false},
        {"a rotation never", kXformRotate, turn, false},
    };
    for (const Case& c : cases) {
        MSGBOX_Reset();
        MSGBOX_ScriptAnswer(0);
        Xform_State().currentItem = c.item;
        const int32_t undo = DocUndo()->CountUndo();
        ASSERT_EQ(Apply(c.m, 0), 1) << c.what;
        EXPECT_EQ(MessageBox_Count(), c.asked ? 1 : 0) << c.what;
        if (c.asked) {
            EXPECT_EQ(MessageBox_LastText(), IStringRef(5389).Text());
            EXPECT_EQ(MessageBox_LastTitle(), IStringRef(25).Text());
            EXPECT_NEAR(a->Pts[0].x, 0, 1e-12) << "nothing moved";
            EXPECT_EQ(DocUndo()->CountUndo(), undo) << "the empty command is dropped";
        } else {
            EXPECT_EQ(DocUndo()->CountUndo(), undo + 1) << c.what;
            Undo_DoUndo(0);
        }
    }
    // An empty list has a diagonal of 0: a move past MinLength is still asked about.
    Xform_State().currentItem = kXformTranslate;
    gSelect->DeselectAll(1);
    Xform_CollectTransformList();
    MSGBOX_Reset();
    MSGBOX_ScriptAnswer(0);
    ASSERT_EQ(Apply(Translation(1, 0, 0), 0), 1);
    EXPECT_EQ(MessageBox_Count(), 1);
    copying->SetConfirmMove(false);
}

TEST_F(XformApplyTest, AFailedRegenerationUndoesTheStepAlone) {
    // The command before: a line drawn in its own step.
    DocUndo()->InitList("Draw Line", 1);
    auto* line = Add(new LineClass(Pt3D(0, 5, 0), Pt3D(1, 5, 0)));
    line->UndoAction(UNDO_REMOVE, 0);
    DocUndo()->CloseList();
    // A block with a dependant that cannot be rebuilt.
    constexpr int kStubKind = 199;
    ASSERT_EQ(SolidRegen_GetHandler(kStubKind), nullptr);
    SolidRegen_RegisterHandler(kStubKind, FailingRebuild);
    SolidClass* block = Box(Pt3D(0, 0, 0), Pt3D(1, 1, 1));
    auto* dependant = new SolidClass();
    dependant->SetKind(kStubKind);
    DocEntities()->Add(dependant);
    LinkMgr::AddLink(block, dependant, LINK_SOLID_SPLIT, 0, 1);
    block->SetDirty(0);
    dependant->SetDirty(0);
    // The dependants are rebuilt after a move while "AutoRegen" is on.
    gPrefsStore->GeneralGroup()->SetAutoRegen(1);
    Select({block});
    DocUndo()->InitList("Step", 1);
    const Matrix3D m = Translation(2, 0, 0);
    EXPECT_EQ(Xform_ApplyToSelection(&List(), &m, 0, 0, nullptr), 0);
    // The step is gone; the caller's close closes nothing.
    EXPECT_EQ(DocUndo()->CloseList(), 0);
    Pt3D lo, hi;
    BodyBox(block, &lo, &hi);
    EXPECT_NEAR(lo.x, 0, 1e-6);
    ASSERT_EQ(DocUndo()->CountUndo(), 1);
    Undo_DoUndo(0);
    EXPECT_TRUE(line->IsDeleted(255));
    EXPECT_TRUE(DocUndo()->IsUndoEmpty());
    SolidRegen_RegisterHandler(kStubKind, nullptr);
    gPrefsStore->GeneralGroup()->SetAutoRegen(0);
}

TEST_F(XformApplyTest, RenderAndLightLinksGoToTheCopy) {
    ASurfClass* surface = CircleSurface(Pt3D(0, 0, 0));
    auto* copy = new ASurfClass();
    DocEntities()->Add(copy);
    struct Child {
        uint8_t kind;
        uint8_t role;
        EntData* entity;
    };
    std::vector<Child> children = {{127, 2, nullptr}, {99, 3, nullptr}, {87, 3, nullptr}};
    for (Child& c : children) {
        c.entity = Add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 1, 1)));
        LinkMgr::AddLink(surface, c.entity, c.kind, 0, 1);
    }
    DocUndo()->InitList("Copy", 1);
    Xform_CopyLinks(surface, copy);
    DocUndo()->CloseList();
    for (const Child& c : children) {
        EXPECT_EQ(LinkMgr::FindLinkRecord(c.entity, surface, c.kind), nullptr) << int(c.kind);
        LinkRecord* r = LinkMgr::FindLinkRecord(c.entity, copy, c.kind);
        ASSERT_NE(r, nullptr) << int(c.kind);
        EXPECT_EQ(r->flag, c.role) << int(c.kind);
    }
    // Missing or equal entities are refused with the assertions' texts.
    Xform_CopyLinks(surface, surface);
    Xform_CopyLinks(nullptr, copy);
    Undo_DoUndo(0);
    for (const Child& c : children)
        EXPECT_NE(LinkMgr::FindLinkRecord(c.entity, surface, c.kind), nullptr) << int(c.kind);
}

TEST_F(XformApplyTest, StepsBuiltFromPoints) {
    Matrix3D m;
    XformTranslateAlongPoints(&m, Pt3D(1, 1, 0), Pt3D(1, 1, 0), 5);
    EXPECT_NEAR(m.m[3][0], 5, 1e-12);
    EXPECT_NEAR(m.m[3][1], 0, 1e-12);
    m = Matrix3D();
    XformTranslateAlongPoints(&m, Pt3D(0, 0, 0), Pt3D(2, 0, 0), 3);
    EXPECT_NEAR(m.m[3][0], 3, 1e-12);
    Pt3D w;
    XformVectorAlongPoints(&w, Pt3D(0, 0, 0), Pt3D(0, 4, 0), 2);
    EXPECT_NEAR(w.y, 2, 1e-12);
    MSGBOX_Reset();
    Pt3D n(7, 7, 7);
    EXPECT_FALSE(Xform_PlaneNormal3Pt(Pt3D(0, 0, 0), Pt3D(1, 1, 1), Pt3D(2, 2, 2), &n));
    EXPECT_EQ(MessageBox_Count(), 1);
    EXPECT_EQ(MessageBox_LastText(), IStringRef(5602).Text());
    EXPECT_EQ(MessageBox_LastTitle(), "Error");
    EXPECT_NEAR(n.x, 7, 0);
    EXPECT_TRUE(Xform_PlaneNormal3Pt(Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(0, 3, 0), &n));
    EXPECT_NEAR(n.z, 6, 1e-12);
}

TEST_F(XformApplyTest, TheCopyStateHookFollowsControl) {
    MsgLine_Show(1, 0, "Click the point [hold Control]");
    XformShared& s = Xform_State();
    s.hookStamp = -1;
    int32_t& cell = gAppContext->inputCells[kCellCtrl];
    cell = 1234;
    EXPECT_EQ(Xform_CopyStateHook(0), 2);
    EXPECT_EQ(s.last.copyState, 1);
    EXPECT_STREQ(MsgLine_GetShown(), "Click the point ");
    // The same stamp again changes nothing, and neither does no key action at all.
    s.last.copyState = 0;
    EXPECT_EQ(Xform_CopyStateHook(0), 0);
    EXPECT_EQ(s.last.copyState, 0);
    s.last.copyState = 1;
    cell = 0;
    EXPECT_EQ(Xform_CopyStateHook(0), 0);
    EXPECT_EQ(s.last.copyState, 1);
    // Released.
    cell = -1;
    EXPECT_EQ(Xform_CopyStateHook(0), 0);
    EXPECT_EQ(s.last.copyState, 0);
    cell = 0;
}

TEST_F(XformApplyTest, PickPromptsAndTheFaceModeStored) {
    Xform_BuildPickPrompts("Pick the [OpItemType] to move.");
    EXPECT_EQ(Xform_State().objectPrompt, std::string("Pick the ") + IStringRef(5467).Text() + " to move.");
    EXPECT_EQ(Xform_State().facePrompt, std::string("Pick the ") + IStringRef(5466).Text() + " to move.");
    Xform_BuildPickPrompts("Pick something.");
    EXPECT_EQ(Xform_State().objectPrompt, "Pick something.");
    EXPECT_EQ(Xform_State().facePrompt, "Pick something.");
    for (int32_t stored : {0, 1, 2, -1, 7}) {
        gCopyType = stored;
        EXPECT_EQ(Xform_GetFaceMode(), stored == 1 ? 1 : 0) << stored;
    }
    gCopyType = 0;
    double v = 3;
    EXPECT_TRUE(Xform_ReadField("2.5", &v));
    EXPECT_EQ(v, 2.5);
    EXPECT_TRUE(Xform_ReadField("junk", &v));
    EXPECT_EQ(v, 0.0);
    v = 3;
    EXPECT_FALSE(Xform_ReadField("inf", &v));
    EXPECT_FALSE(Xform_ReadField("nan", &v));
    EXPECT_EQ(v, 3.0);
}

}  // namespace zdtest
