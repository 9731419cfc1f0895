// XForm > Path: copies along a curve, turned with its tangent.
#include "select/xform/xform_path.h"

#include <algorithm>
#include <cmath>

#include "base/qen_list.h"
#include "curves/curve_class.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "entities/group_class.h"
#include "input/input_event.h"
#include "input/message_line.h"
#include "input/tool_events.h"
#include "math/point_geometry.h"
#include "platform/w32/user.h"
#include "select/xform/xform_apply.h"
#include "select/xform/xform_tool.h"
#include "shell/program_flags.h"
#include "solids/features/xform_copy.h"
#include "workplane/cp_class.h"

namespace {

constexpr uint32_t kPickTemplate = 5463;
constexpr uint32_t kBasePrompt = 960;
constexpr uint32_t kDirectionPrompt = 961;
constexpr uint32_t kCountLabel = 962;
constexpr uint32_t kUndoName = 963;
constexpr uint8_t kCountKind = 2;
constexpr int16_t kMostCopies = 32767;
constexpr int16_t kBreakForCommand = 2;

int16_t gCount = 3;
EntData* gPath = nullptr;
Pt3D gBase, gDirection;

Matrix3D TranslationBy(const Pt3D& t) {
    Matrix3D m;
    m.Translate(t.x, t.y, t.z);
    m.SetOrigin(t);
    m.SetType(MATRIX_TRANSLATION);
    return m;
}

void ShowCountField() {
    const double value = gCount;
    Xform_ShowEntryFields(1, &kCountLabel, &value, &kCountKind, Xform_PathCountEntered);
}

bool InList(qenList* list, const EntData* e) {
    for (int32_t i = 0; list && i < list->GetCount(); ++i)
        if (list->GetItem(i) == e)
            return true;
    return false;
}

// Whether the entity is a member of a group in the list (the group's copy holds its copy).
bool MemberOfListedGroup(qenList* list, EntData* e) {
    EntData* group = nullptr;
    for (int32_t n = 1; LinkMgr::GetChild(e->Links, LINK_GROUP, n, &group); ++n)
        if (group && InList(list, group))
            return true;
    return false;
}

void Record(EntData* e) {
    if (e && !e->UndoAction(UNDO_REMOVE, 18) && DocUndo())
        DocUndo()->SaveRemove(e, 18);
}

// A copy of a group: each member copied under the transform and joined to a new group. The
// source group and its members are left where they are.
int32_t CopyGroup(EntData* source, const Matrix3D& m) {
    auto* sourceGroup = dynamic_cast<GroupClass*>(source);
    if (!sourceGroup)
        return 0;
    qenList members;
    GroupClass::CollectMembers(sourceGroup, &members, 0, nullptr);
    auto* group = new GroupClass();
    FlagData::Copy(&group->Header, &source->Header);
    group->Links = nullptr;
    group->Header.linkCount = 0;
    group->Header.highlight = 0;
    group->Header.deleted = 0;
    if (DocEntities())
        DocEntities()->Add(group);
    int32_t made = 1;
    for (int32_t i = 0; i < members.GetCount(); ++i) {
        auto* member = static_cast<EntData*>(members.GetItem(i));
        if (!member || member->IsDeleted(255))
            continue;
        EntData* copy = member->IsType(QEN_GROUP) ? nullptr : member->CloneTransformed(&m);
        if (!copy)
            continue;
        copy->Links = nullptr;
        copy->Header.linkCount = 0;
        copy->Header.highlight = 0;
        copy->Header.deleted = 0;
        copy->Header.consumed = 0;
        if (DocEntities())
            DocEntities()->Add(copy);
        Record(copy);
        LinkMgr::AddLink(copy, group, LINK_GROUP, 0, 1);
        copy->Draw(1);
        ++made;
    }
    Record(group);
    if (gSelect)
        gSelect->SelectEntity(group, 0, 1, 0);
    return made;
}

}  // namespace

int16_t& Xform_PathCount() { return gCount; }

void Xform_ResetPath() {
    gCount = 3;
    gPath = nullptr;
    gBase = gDirection = Pt3D();
}

bool Xform_PickPathCurve(EntData** path) {
    if (path)
        *path = nullptr;
    if (!gSelect)
        return false;
    MsgLine_Show(1, 0, Xform_Text(958).c_str());
    SelFilter filter = gSelect->filter;
    SelFilter_Set(&filter, 1, SELF_ONLY);
    filter.selectMode = 2;
    filter.requiredCount = 1;
    gSelect->Pick(&filter, 0, 0);
    EntData* found = nullptr;
    for (int32_t i = 0; i < gSelect->GetCount(); ++i)
        if (EntData* e = gSelect->ItemEntity(i); e && e->Header.highlight == 2)
            found = e;
    if (!found || !dynamic_cast<CurveClass*>(found))
        return false;
    gSelect->DeselectEntity(found, 1, 1, 0);
    if (path)
        *path = found;
    return true;
}

Matrix3D Xform_PathTransform(const Pt3D& base, const Pt3D& direction, const Pt3D& point,
                             const Pt3D& tangent) {
    Pt3D d = direction, t = tangent;
    d.Normalize();
    t.Normalize();
    Matrix3D turn;
    Pt3D axis = d.Cross(t);
    if (axis.Length() > 1e-9) {
        const double c = std::clamp(d.Dot(t), -1.0, 1.0);
        axis.Normalize();
        MakeAxisRotation(&base, axis, std::acos(c) * 57.29577951308232, &turn);
    } else if (d.Dot(t) < 0) {
        // Opposite: half a turn about an axis square to the direction (the work plane's normal
        // when it is one), which keeps the copy's hand.
        Pt3D n(0, 0, 1);
        if (gWorkPlane)
            gWorkPlane->GetNormal(&n);
        if (std::fabs(n.Dot(d)) > 1e-6 * n.Length())
            n = PerpendicularVector(d.x, d.y, d.z);
        MakeAxisRotation(&base, n, 180.0, &turn);
    }
    const Matrix3D move = TranslationBy(point - base);
    return Matrix3DMultiply(&turn, &move);
}

int32_t Xform_PathCopies(qenList* list, int32_t n, EntData* path, const Pt3D& base,
                         const Pt3D& direction) {
    auto* curve = dynamic_cast<CurveClass*>(path);
    if (!list || !curve || n <= 0)
        return 0;
    const double length = curve->GetLength(0.0, 1.0);
    const double step = n >= 2 ? length / (n - 1) : length / 2;
    Select_RedrawBracket(1);
    if (gSelect)
        gSelect->DeselectAll(1);
    int32_t made = 0;
    double at = 0;
    for (int32_t i = 0; i < n; ++i, at += step) {
        Pt3D p, t;
        double parameter = 0;
        curve->PointAtLength(std::min(at, length), &p, &t, &parameter);
        if (!(t.Length() > 1e-12))
            t = direction;
        const Matrix3D m = Xform_PathTransform(base, direction, p, t);
        qenList made1;
        for (int32_t k = 0; k < list->GetCount(); ++k) {
            auto* e = static_cast<EntData*>(list->GetItem(k));
            if (!e || e == path || MemberOfListedGroup(list, e))
                continue;
            if (e->IsType(QEN_GROUP))
                made += CopyGroup(e, m);
            else  // solids that need one get linked transformed copies, the rest plain ones
                Xform_ApplyToEntity(e, &m, 1,
                                    e->IsType(QEN_SOLID) && XformCopy_IsNeeded(e, &m) ? 1 : 0,
                                    nullptr, &made1);
        }
        made += made1.GetCount();
    }
    Select_RedrawBracket(2);
    return made;
}

int32_t Xform_PathRun(EntData* path, const Pt3D& base, const Pt3D& direction) {
    XformShared& s = Xform_State();
    if (!path || gCount <= 0 || !(direction.Length() > 0.0001))
        return 0;
    Xform_OpenStep(kUndoName);
    EntData* marker = s.oneShot ? Xform_CreateFaceMarker() : nullptr;
    Xform_CollectTransformList();
    const int32_t made = Xform_PathCopies(&s.transformList, gCount, path, base, direction);
    if (s.oneShot)
        Xform_BuildFaceFeature(marker);
    Xform_CloseStep();
    gPath = path;
    gBase = base;
    gDirection = direction;
    s.last.point = base;
    s.last.refDirection = direction;
    s.last.state = s.oneShot ? 0 : 3;
    return made;
}

void Xform_PathCountEntered(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t*,
                            int16_t, int16_t reason) {
    XformShared& s = Xform_State();
    double value = 0;
    if (Xform_ReadField(texts, &value) && value > 0) {
        if (value > kMostCopies)
            w32::MessageBeep(0);  // never wrapped into a negative count
        else
            gCount = static_cast<int16_t>(value);
    }
    if (reason == 0 && s.last.state == 3) {
        if (!Xform_LastStepIsNewest()) {
            // Something else was done since: the command ends.
            if (gSelect)
                gSelect->DeselectAll(1);
            s.last.state = 0;
            gBreakFlag = kBreakForCommand;
        } else if (gPath && s.transformList.GetCount() > 0) {
            Undo_DoUndo(0);
            Xform_OpenStep(kUndoName);
            Xform_PathCopies(&s.transformList, gCount, gPath, gBase, gDirection);
            Xform_CloseStep();
        }
    }
    ShowCountField();
}

void Xform_Path() {
    XformShared& s = Xform_State();
    gPath = nullptr;
    ShowCountField();
    s.last.state = 0;
    if (!Xform_DupTakeSelection(kPickTemplate, nullptr)) {
        EntryBar_SetHandler(nullptr, 1);
        return;
    }
    s.last.undoNumber = -1;
    while (!gBreakFlag) {
        EntData* path = nullptr;
        if (!Xform_PickPathCurve(&path))
            continue;
        MsgLine_Show(1, 0, Xform_Text(kBasePrompt).c_str());
        InputEvent first(1, 1);
        first.Collect(1);
        if (gBreakFlag || first.count < 1)
            continue;
        const Pt3D base = first.RefPts(0);
        MsgLine_Show(1, 0, Xform_Text(kDirectionPrompt).c_str());
        InputEvent two(2, 2);
        two.Collect(1);
        if (gBreakFlag || two.count < 2)
            continue;
        Pt3D direction = two.RefPts(1) - two.RefPts(0);
        if (direction.Length() > 0)
            direction.Normalize();
        Xform_PathRun(path, base, direction);
        if (s.oneShot)
            break;
    }
    EntryBar_SetHandler(nullptr, 1);
    EVT_SetToolCursor(38);
}
