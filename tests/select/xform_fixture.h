// The fixture of the XForm suites: a model window seen from the top, a selection, the
// preferences, the Boolean rebuilds, and the XForm tool's state reset around each test; makers
// of lines, boxes, unions, bounded surfaces and a block with a boss (its faces selected as a
// face pick leaves them), and the selection turned into the transform list.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/scripted_alerts.h"
#include "curves/splines/bspline_class.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "curves/tool_opts.h"
#include "display/view_tools_fixture.h"
#include "document/doc_extents.h"
#include "input/draft_asst.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "facets/facet_cache.h"
#include "kernel/ops/body_boolean.h"
#include "kernel/queries/body_queries.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_ids.h"
#include "math/matrix3d.h"
#include "model/gei_entity.h"
#include "model/gei_queries.h"
#include "prefs/copying_prefs_group.h"
#include "prefs/prefs_store.h"
#include "select/xform/xform_apply.h"
#include "select/xform/xform_tool.h"
#include "solids/features/boolean_regen.h"
#include "solids/primitives/prim_classes.h"
#include "solids/solid_class.h"
#include "solids/solid_regen.h"
#include "solids/features/xform_copy.h"
#include "surfaces/asurf_class.h"
#include "surfaces/curve_loops_surface.h"

namespace zdtest {
namespace xformtest {

inline Matrix3D Translation(double x, double y, double z) {
    Matrix3D m;
    m.Translate(x, y, z);
    m.SetType(MATRIX_TRANSLATION);
    m.SetOrigin(Pt3D(x, y, z));
    return m;
}

inline Matrix3D Stretch(double sx, double sy, double sz) {
    Matrix3D m;
    m.Scale(sx, sy, sz);
    m.SetType(MATRIX_SCALE);
    m.SetScale(sx);
    return m;
}

inline void BodyBox(EntData* e, Pt3D* lo, Pt3D* hi) {
    *lo = Pt3D(1e12, 1e12, 1e12);
    *hi = Pt3D(-1e12, -1e12, -1e12);
    GEI_GetBoundingBox(e, 0, lo, hi);
}

inline double Volume(EntData* e) {
    double v = 0.0;
    GEI_IsClosedEntity(e, &v);
    return v;
}

inline int16_t FailingRebuild(SolidClass*) { return 0; }

class XformTest : public ViewToolsTest {
protected:
    void SetUp() override {
        ViewToolsTest::SetUp();
        TopWindow(20, 15);
        if (!gSelect)
            gSelect = new SelectSet();
        if (!gPrefsStore)
            PREFS_CreateStore();
        // The clicks land on grid points, as with the shipped settings' grid snap.
        DraftAsst::SetSnapEnabled(SNAP_GRID, 1, 0);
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
    // A 4 x 4 x 1 block with a 1 x 1 x 1 boss on its top at (1, 1), as a plain body.
    SolidClass* BossBlock() {
        BodyData* block = nullptr;
        BodyData* boss = nullptr;
        BodyData* joined = nullptr;
        EXPECT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(4, 4, 1), &block).ok());
        EXPECT_TRUE(KernelMakeBlock(Pt3D(1, 1, 1), Pt3D(2, 2, 2), &boss).ok());
        EXPECT_TRUE(KernelBoolean(KernelBooleanOp::Unite, block, boss, &joined).ok());
        GEI_DeleteAcisEntity(block);
        GEI_DeleteAcisEntity(boss);
        auto* solid = new SolidClass();
        solid->SetKind(SOLID_KIND_BODY);
        DocEntities()->Add(solid);
        GEI_SetEntity(solid, joined, 1);
        solid->SyncFaceLists(false);
        solid->SetDirty(0);
        return solid;
    }
    // The ids of the faces that lie above z = 1 (the boss's).
    static std::vector<int32_t> BossFaces(SolidClass* s) {
        std::vector<int32_t> ids;
        for (int32_t i = 1; i <= KernelCount(s->Body, KernelKind::Face); ++i) {
            const KernelRef face{s->Body, KernelKind::Face, i};
            BodyData* piece = nullptr;
            if (!KernelCopyEntity(face, &piece).ok())
                continue;
            Pt3D low, high;
            const bool boxed = KernelBodyBox(piece, &low, &high) == 1;
            GEI_DeleteAcisEntity(piece);
            if (boxed && low.z > 1 - 1e-9 && high.z > 1 + 1e-6)
                ids.push_back(GEI_GetEntityId(face));
        }
        return ids;
    }
    // The faces selected as one item of the solid, as a face pick leaves them.
    static void SelectFaces(SolidClass* s, const std::vector<int32_t>& ids) {
        gSelect->DeselectAll(1);
        SelHit hit;
        hit.entity = s;
        hit.kind = 6;
        SelHit_GrowIndices(&hit, static_cast<int32_t>(ids.size()));
        for (size_t k = 0; k < ids.size(); ++k)
            hit.indices[k] = ids[k];
        hit.indexCount = static_cast<int32_t>(ids.size());
        ASSERT_TRUE(gSelect->AddItem(&hit, 1, 0));
    }
    // What the command's start does with faces selected in face mode.
    static void StartFaceMode(SolidClass* base) {
        gCopyType = 1;
        XformShared& st = Xform_State();
        st.oneShot = 1;
        st.baseSolid = base;
        ASSERT_TRUE(Xform_CollectFeatureFaces());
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

}  // namespace xformtest
}  // namespace zdtest
