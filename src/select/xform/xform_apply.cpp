// Applying one transform to the XForm commands' entities: moves, transformed copies, selected
// points, the regeneration that follows, long-move confirmation and the link hand-over.
#include "select/xform/xform_apply.h"

#include <cmath>
#include <string>

#include "base/istring.h"
#include "base/log.h"
#include "base/qen_list.h"
#include "base/run_state.h"
#include "curves/acurve_class.h"
#include "curves/curve_kernel.h"
#include "curves/splines/nurb_data_class.h"
#include "document/doc_extents.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/undo/entity_undo.h"
#include "document/layer_class.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "drafting/bom_attribute.h"
#include "prefs/copying_prefs_group.h"
#include "prefs/prefs_store.h"
#include "select/xform/xform_tool.h"
#include "shell/message_box.h"
#include "solids/features/xform_copy.h"
#include "surfaces/asurf_class.h"

namespace {

constexpr uint32_t kConfirmMoveText = 5389;
constexpr uint32_t kConfirmMoveTitle = 25;
constexpr int32_t kYesNo = 4;
constexpr uint8_t kLinkLights = 127;
constexpr int16_t kSurfaceFromCurvesKind = 36;

Matrix3D gApplying;

std::string Text(uint32_t id) {
    IStringRef text(id);
    return text.Text();
}

EntData* At(qenList* list, int32_t i) { return static_cast<EntData*>(list->GetItem(i)); }

void Record(EntData* e, int16_t kind, int32_t argument) {
    if (e && !e->UndoAction(kind, argument))
        RecordEntityUndo(e, kind, argument, nullptr, 0, nullptr);
}

bool HasRefs(const EntData* e) { return e->NumRefs > 0 || e->Refs != nullptr; }
bool HasRefEntries(const EntData* e) { return e->NumRefs > 0 && e->Refs != nullptr; }

bool IsSolidOrSurface(const EntData* e) {
    return e->IsType(QEN_SOLID) || e->IsType(QEN_ASURFACE);
}

bool IsNonUniformScale(const Matrix3D* m) {
    return m->type == MATRIX_SCALE && !(m->m[0][0] == m->m[1][1] && m->m[1][1] == m->m[2][2]);
}

int16_t CurrentLayer() {
    return DocLayers() ? static_cast<int16_t>(DocLayers()->GetCurrentLayer()) : 0;
}

// A clone that starts on its own: no links, no selection, shown and live.
void MakeIndependent(EntData* clone) {
    clone->Links = nullptr;
    clone->Header.linkCount = 0;
    clone->Header.highlight = 0;
    clone->Header.deleted = 0;
    clone->Header.consumed = 0;
    clone->Header.groupKind = 0;
}

// The kernel spline that stands for a circle or ellipse under a non-uniform scale; null when
// the entity is none of those, the transform keeps them what they are, or no spline can be had.
EntData* SplineOf(EntData* e, const Matrix3D* m) {
    if (!e || !m || (!e->IsType(QEN_CIRCLE) && !e->IsType(QEN_ELLIPSE)))
        return nullptr;
    if (m->type != MATRIX_SCALE || (m->scale == m->m[1][1] && m->m[1][1] == m->m[2][2]))
        return nullptr;
    NurbDataClass record;
    if (!GEI_GetCurveSplineData(e, &record, true))
        return nullptr;
    ACurveClass* spline = ACurveClass::ACurveClassFromNurbs(record);
    if (!spline)
        return nullptr;
    FlagData::Copy(&spline->Header, &e->Header);
    MakeIndependent(spline);
    spline->SetType(QEN_ACURVE);
    spline->SetSubType(20);
    if (!spline->Changed()) {
        delete spline;
        return nullptr;
    }
    return spline;
}

// The copy of one entity for copy mode (not in the document yet).
EntData* CopyOf(EntData* e, const Matrix3D* m, int16_t associative) {
    if (associative && e->IsType(QEN_SOLID)) {
        EntData* copy = nullptr;
        if (!XformCopy_CreateForEntity(e, &copy, m) || !copy)
            return nullptr;
        copy->Header.highlight = 0;
        copy->Header.consumed = 0;
        copy->Header.deleted = 0;
        return copy;
    }
    // A circle under a non-uniform scale: only the copy becomes a spline.
    if (EntData* spline = SplineOf(e, m)) {
        spline->Transform(XFORM_ALL_POINTS, m);
        return spline;
    }
    EntData* copy = e->CloneTransformed(m);
    if (copy)
        MakeIndependent(copy);
    return copy;
}

bool HighlightedGroupOf(EntData* q) {
    EntData* group = nullptr;
    for (int32_t n = 1; LinkMgr::GetChild(q->Links, LINK_GROUP, n, &group); ++n)
        if (group && group->Header.highlight != 0)
            return true;
    return false;
}

}  // namespace

const Matrix3D& Xform_ApplyingTransform() { return gApplying; }

double Xform_ExtentsDiagonal(qenList* list) {
    if (!list || list->GetCount() == 0)
        return 0.0;
    double lo[3] = {ENT_EMPTY_BOX, ENT_EMPTY_BOX, ENT_EMPTY_BOX};
    double hi[3] = {-ENT_EMPTY_BOX, -ENT_EMPTY_BOX, -ENT_EMPTY_BOX};
    EntList_GetExtents(list, 1, &lo[0], &lo[1], &lo[2], &hi[0], &hi[1], &hi[2]);
    if (lo[0] > hi[0] || lo[1] > hi[1] || lo[2] > hi[2])
        return 0.0;
    const double dx = hi[0] - lo[0], dy = hi[1] - lo[1], dz = hi[2] - lo[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool Xform_ConfirmLargeMove(const Pt3D& t, qenList* list) {
    const double d = t.Length();
    const double s = Xform_ExtentsDiagonal(list);
    const int16_t item = Xform_State().currentItem;
    if (item == kXformRotate || item == kXformScale || item == kXformMirror)
        return true;
    if (!PREFS_MoveAsksToConfirm(d, s))
        return true;
    return RunMessageBox(Text(kConfirmMoveText).c_str(), Text(kConfirmMoveTitle).c_str(),
                         kYesNo) != 0;
}

bool Xform_HasSelectedAncestor(EntData* e, int16_t copy) {
    if (copy || !e || !IsSolidOrSurface(e))
        return false;
    EntData* p = nullptr;
    for (int32_t n = 1; LINK_GetPLink(e->Links, LINK_ALL, n, &p); ++n) {
        if (!p)
            continue;
        if (p->IsType(QEN_ASURFACE) && p->IsSubType(kSurfaceFromCurvesKind)) {
            EntData* q = nullptr;
            for (int32_t k = 1; LINK_GetPLink(p->Links, LINK_ALL, k, &q); ++k)
                if (q && (q->Header.highlight != 0 || HighlightedGroupOf(q)))
                    return true;
        }
        if (p->IsDisplayable() && p->Header.highlight != 0)
            return true;
        if (Xform_HasSelectedAncestor(p, 0))
            return true;
    }
    return false;
}

EntData* Xform_SplineForNonUniformScale(EntData* e, const Matrix3D* m) {
    EntData* spline = SplineOf(e, m);
    if (!spline)
        return e;
    Record(e, UNDO_FLAG, 1);
    e->Header.deleted = 2;
    Record(spline, UNDO_REMOVE, 19);
    if (DocUndo())
        DocUndo()->SaveReplaceLinks(e, spline);
    LinkMgr::ReplaceLinkedEntity(e, spline);
    spline->Header.highlight = e->Header.highlight;
    e->Header.highlight = 0;
    if (gSelect && gSelect->FindItem(e) >= 0) {
        gSelect->DeselectEntity(e, 1, 1, 0);
        gSelect->SelectEntity(spline, 0, 1, 0);
    }
    if (DocEntities())
        DocEntities()->Add(spline);
    return spline;
}

void Xform_MoveSelectedPoints(EntData* e, const Matrix3D* m) {
    if (!e || !m)
        return;
    if (m->type == MATRIX_TRANSLATION) {
        e->Transform(XFORM_REFS_ONLY, m);
        return;
    }
    for (int32_t r = 0; r < e->NumRefs && e->Refs; ++r) {
        const int32_t i = e->Refs[r].index;
        if (i >= 0 && i < e->GetNumPts() && e->Pts)
            e->Pts[i] = TransformPoint(&e->Pts[i], m);
    }
    if (auto* surface = dynamic_cast<ASurfClass*>(e))
        surface->SyncSplinePoints();
    e->Changed();
}

void Xform_ApplyToSelectedPoints(const Matrix3D* m, int16_t copy) {
    qenList& list = Xform_State().transformList;
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        EntData* e = At(&list, i);
        if (!e || !HasRefEntries(e))
            continue;
        Record(e, UNDO_PTS, 0);
        if (copy) {
            const Matrix3D identity;
            EntData* c = e->CloneTransformed(&identity);
            if (!c)
                continue;
            MakeIndependent(c);
            for (int32_t r = 0; r < e->NumRefs; ++r)
                c->AddRef(e->Refs[r].index, e->Refs[r].role);
            c->SetLayer(CurrentLayer(), c);
            c->Transform(XFORM_REFS_ONLY, m);
            if (DocEntities())
                DocEntities()->Add(c);
            if (gSelect)
                gSelect->DeselectEntity(e, 1, 1, 1);
            c->Draw(1);
            Record(c, UNDO_REMOVE, 18);
        } else {
            e->Draw(0);
            Xform_MoveSelectedPoints(e, m);
            e->Draw(1);
        }
    }
}

int16_t Xform_ApplyToEntity(EntData* e, const Matrix3D* m, int16_t copy, int16_t associative,
                            EntData** out, qenList* results) {
    if (out)
        *out = nullptr;
    if (!e || !m)
        return 1;
    if (HasRefs(e) || Xform_HasSelectedAncestor(e, copy))
        return 1;
    EntData* n = nullptr;
    if (copy) {
        Record(e, UNDO_FLAG, 6);
        e->Header.highlight = 0;
        n = CopyOf(e, m, associative);
        if (n) {
            n->SetLayer(CurrentLayer(), n);
            if (DocEntities())
                DocEntities()->Add(n);
            if (results)
                results->Append(n);
            BOM_LinkAttribute(e, n);
            if (gSelect) {
                gSelect->DeselectEntity(e, 1, 1, 0);
                gSelect->SelectEntity(n, 0, 1, 0);
            }
            n->Draw(1);
        }
    } else {
        const int16_t nonUniform = IsNonUniformScale(m) ? 1 : 0;
        e->Draw(0);
        Record(e, UNDO_MISC_DATA, 0);
        const Matrix3D identity;
        ConvertSolidEntity(e, &n, &identity, 1, 1, nonUniform);
        if (n && n != e) {
            Record(e, UNDO_FLAG, 6);
            e->Header.highlight = 0;
            if (gSelect) {
                gSelect->DeselectEntity(e, 1, 1, 0);
                gSelect->SelectEntity(n, 0, 1, 0);
            }
            if (out)
                *out = n;
            if (e->IsType(QEN_ASURFACE))
                Xform_CopyLinks(e, n);
        } else if (e->IsType(QEN_ASURFACE) && DocUndo()) {
            DocUndo()->SaveXform(e);
        }
        if (!n)
            n = e;
        n = Xform_SplineForNonUniformScale(n, m);
        n->Transform(XFORM_ALL_POINTS, m);
        n->Draw(1);
    }
    if (n && n != e)
        Record(n, UNDO_REMOVE, 18);
    return 1;
}

int16_t Xform_UpdateAfterMove(qenList* list, int16_t copy) {
    if (copy)
        return 1;
    bool any = false;
    for (int32_t i = 0; list && i < list->GetCount() && !any; ++i)
        if (EntData* e = At(list, i); e && !HasRefs(e))
            any = Xform_HasSelectedAncestor(e, 0);
    const bool autoRegen = gPrefsStore && gPrefsStore->GeneralGroup() &&
                           gPrefsStore->GeneralGroup()->GetAutoRegen() != 0;
    if (!any && !autoRegen)
        return 1;
    return LinkMgr::UpdateAll(0) ? 1 : 0;
}

int16_t Xform_ApplyToSelection(qenList* list, const Matrix3D* m, int16_t copy,
                               int16_t associative, qenList* results) {
    if (!list || !m)
        return 0;
    Select_RedrawBracket(1);
    qenList entities;
    for (int32_t i = 0; i < list->GetCount(); ++i)
        entities.Append(list->GetItem(i));
    if (!Xform_ConfirmLargeMove(Pt3D(m->m[3][0], m->m[3][1], m->m[3][2]), &entities)) {
        Select_RedrawBracket(2);
        return 1;
    }
    if (DocUndo())
        DocUndo()->SetCommandTransform(*m);
    if (gDocument)
        gDocument->propagationState = 1;
    for (int32_t i = 0; i < entities.GetCount(); ++i) {
        EntData* replacement = nullptr;
        Xform_ApplyToEntity(At(&entities, i), m, copy, associative, &replacement, results);
    }
    if (gDocument)
        gDocument->propagationState = 0;
    Xform_ApplyToSelectedPoints(m, copy);
    gApplying = *m;
    const int16_t result = Xform_UpdateAfterMove(&entities, copy);
    gApplying = Matrix3D();
    if (!result) {
        gRunState.errorCode = 0;
        if (DocUndo())
            DocUndo()->AbortOpen();
    }
    Select_RedrawBracket(2);
    return result;
}

void Xform_CopyLinks(EntData* from, EntData* to) {
    if (to == from)
        LOGGER_Assert("pEntTo!=pEntFrom", __FILE__, __LINE__);
    if (!to)
        LOGGER_Assert("pEntTo", __FILE__, __LINE__);
    if (!from)
        LOGGER_Assert("pEntFrom", __FILE__, __LINE__);
    if (!from || !to || from == to)
        return;
    struct Kind {
        uint8_t kind;
        uint8_t role;
        qenList children;
    };
    Kind kinds[3] = {{kLinkLights, 2, {}}, {LINK_RENDER_DECAL, 3, {}}, {LINK_RENDER_PROPS, 3, {}}};
    bool any = false;
    for (Kind& k : kinds)
        any = LinkMgr::CollectLinked(&k.children, from, LINK_DIR_TO_CHILD, k.kind) > 0 || any;
    if (!any)
        return;
    if (UndoList* undo = DocUndo()) {
        undo->SaveLinks(from);
        undo->SaveLinks(to);
    }
    for (Kind& k : kinds)
        for (int32_t i = 0; i < k.children.GetCount(); ++i) {
            EntData* child = At(&k.children, i);
            if (!child)
                continue;
            if (UndoList* undo = DocUndo())
                undo->SaveLinks(child);
            LinkMgr::Unlink(child, from);
            LinkMgr::AddLink(to, child, k.kind, 0, k.role);
        }
}
