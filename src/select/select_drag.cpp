// Dragging, copying and nudging the selection.
#include "select/select_drag.h"

#include <cmath>
#include <memory>
#include <vector>
#include <string>

#include "base/istring.h"
#include "base/log.h"
#include "base/qen_list.h"
#include "document/doc_extents.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/entity_drag.h"
#include "document/undo/entity_undo.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "input/draft_asst.h"
#include "input/message_line.h"
#include "platform/w32/user.h"
#include "prefs/copying_prefs_group.h"
#include "prefs/prefs_store.h"
#include "select/clipboard_commands.h"
#include "select/xform/xform_apply.h"
#include "shell/app_context.h"
#include "shell/event_pump.h"
#include "shell/message_box.h"
#include "shell/program_flags.h"
#include "shell/window_table.h"
#include "solids/features/xform_copy.h"
#include "model/kernel_report.h"
#include "document/ent_data_draw.h"
#include "solids/features/face_move_regen.h"
#include "solids/features/other_regen.h"
#include "solids/features/feature_classes.h"
#include "solids/solid_class.h"
#include "solids/solid_utils.h"
#include "views/view_class.h"
#include "workplane/cp_class.h"

namespace {

// Moves the selection by dragging or arrow keys, and pulls picked faces or an edge of a solid.
// NudgeSelection builds its own list with DragList_Build; DragSelection is handed one. Both push
// their steps through MoveEntityList, which opens the undo command on the first step, and end in
// FinishMove, which closes it. gState carries the open command, the accumulated translation and
// the wish to ask from one step to the next, so each move has to be finished before another
// starts. MoveFaceInteractive keeps out of that state and runs its own undo command.
constexpr uint32_t kUndoMove = 888;
constexpr uint32_t kConfirmMoveText = 5389;
constexpr uint32_t kConfirmMoveTitle = 25;
constexpr int32_t kAskYesNo = 4;
constexpr double kMinStep = 0.0001;
constexpr uint8_t kLinkGroup = 34;
constexpr uint8_t kLinkAny = 255;
constexpr uint8_t kKindXformCopy = 220;

SelectToolState gState;

// The text is copied before ReleaseString, so callers never hold the table's own pointer. Without
// a string table, or when GetString gives null, the result is empty.
std::string Text(uint32_t id) {
    if (!gIString)
        return std::string();
    const char* t = gIString->GetString(id);
    std::string s = t ? t : "";
    gIString->ReleaseString(id);
    return s;
}

// The entity's own UndoAction gets the first say; the general record is written only when that
// answers false.
void RecordUndo(EntData* entity, int16_t kind, int32_t argument) {
    if (!entity->UndoAction(kind, argument))
        RecordEntityUndo(entity, kind, argument, nullptr, 0, nullptr);
}

bool AutoRegenOn() {
    return gPrefsStore && gPrefsStore->GeneralGroup() &&
           gPrefsStore->GeneralGroup()->GetAutoRegen() != 0;
}

bool ShiftDown() {
    // GetKeyState sets the top bit of its 16-bit result while the key is down, hence the test for
    // a negative value. A positive input cell counts as held too.
    return w32::GetKeyState(w32::VK_SHIFT) < 0 ||
           (gAppContext && gAppContext->inputCells[kCellShift] > 0);
}

bool CtrlDown() {
    return w32::GetKeyState(w32::VK_CONTROL) < 0 ||
           (gAppContext && gAppContext->inputCells[kCellCtrl] > 0);
}

void Repaint() {
    if (gAppContext && gAppContext->activeWindow >= 0)
        Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
}

EntData* At(qenList* list, int32_t i) { return static_cast<EntData*>(list->GetItem(i)); }

// Copy mode 0 and 1: an independent clone beside the source.
EntData* CopyDrag_Clone(EntData* entity) {
    const Matrix3D identity;
    EntData* clone = entity->CloneTransformed(&identity);
    if (!clone)
        return nullptr;
    // The bill-of-materials attribute and the render material would follow the clone here;
    // neither exists in this program yet.
    clone->Links = nullptr;
    // The clone starts unlinked, unselected and live, whatever the source's header held;
    // CopyDragList selects it afterwards.
    clone->Header.linkCount = 0;
    clone->Header.highlight = 0;
    clone->Header.deleted = 0;
    return clone;
}

}  // namespace

SelectToolState& SelectTool_State() { return gState; }

// Only overwrites the fields: an undo command still open is not closed by this, so a running move
// must go through FinishMove first.
void SelectTool_ResetState() { gState = SelectToolState(); }

namespace {

constexpr uint32_t kUndoMoveFace = 3836;  // "Move Face"
constexpr int16_t kRoleFace = 6, kRoleEdge = 5;
constexpr int16_t kMoveEdge = 2, kMoveFaces = 3;
constexpr uint8_t kHideWithUndo = 2;

SolidClass* FirstSelectedSolid() {
    EntData* first = gSelect && gSelect->GetCount() > 0 ? gSelect->ItemEntity(0) : nullptr;
    return first && first->IsType(QEN_SOLID) && first->Header.deleted == 0
               ? static_cast<SolidClass*>(first)
               : nullptr;
}

// The picked faces of the solid, else its one picked edge.
void PickedFacesOf(SolidClass* solid, std::vector<int32_t>* faces, std::vector<int32_t>* edges) {
    // Faces and edges are both collected; the callers give faces precedence and accept edges only
    // when there is exactly one and no face.
    for (int32_t i = 0; solid && solid->Refs && i < solid->NumRefs; ++i) {
        if (solid->Refs[i].role == kRoleFace)
            faces->push_back(solid->Refs[i].index);
        else if (solid->Refs[i].role == kRoleEdge)
            edges->push_back(solid->Refs[i].index);
    }
}

}  // namespace

namespace {

// The next point of a drag in the active window: 1 with the point, 0 for an input that gives
// none (another window, no point under the pixel), -1 when the drag ends (no more input, a
// break).
int NextDragPoint(int16_t active, Pt3D* point) {
    int16_t px = 0, py = 0, buttons = 0, window = -1;
    uint8_t key = kKeyNone;
    if (Win_GetNextEvent(&px, &py, &key, &buttons, &window, 0) < 0)
        return -1;
    // A break noticed here gives 0, not -1; the callers' loop conditions test gBreakFlag again and
    // end the drag.
    if (gBreakFlag || window != active)
        return 0;
    SelectDrawWindow(window, 0);
    return DraftAsst::PixelPoint(px, py, point) ? 1 : 0;
}

}  // namespace

bool MoveFace_HasPickedFaces() {
    std::vector<int32_t> faces, edges;
    PickedFacesOf(FirstSelectedSolid(), &faces, &edges);
    return !faces.empty() || edges.size() == 1;
}

bool MoveFaceInteractive(int16_t x, int16_t y) {
    SolidClass* solid = FirstSelectedSolid();
    std::vector<int32_t> faces, edges;
    PickedFacesOf(solid, &faces, &edges);
    EntListClass* list = DocEntities();
    if (!solid || (faces.empty() && edges.size() != 1) || !gCurrentView || !list)
        return false;
    // The form that moves: a move-face feature of the solid (the faces picked, or the one edge).
    auto form = std::make_unique<SolidClass>();
    form->SetKind(SOLID_KIND_MOVE_FACE);
    if (!faces.empty()) {
        form->S1 = kMoveFaces;
        for (int32_t id : faces)
            TaperSolidClass::SetFaceParam(form.get(), id, -1, 0.0);
    } else {
        form->S1 = kMoveEdge;
        form->RefId1 = edges.front();
    }
    EntData::CopyAttributes(solid, form.get());
    Pt3D start;
    if (!DraftAsst::PixelPoint(x, y, &start))
        return false;
    // Start and end begin as the same point, a move of zero length; each step then replaces the
    // pair with the press point and the current one.
    const Pt3D both[2] = {start, start};
    form->AssignPts(both, 2);
    Pt3D last = start;
    // While the pointer moves the form stands in the document in the solid's place, so that
    // every repaint shows the preview.
    const uint8_t shownBefore = solid->Header.shown;
    bool previewed = false;
    Doc_BeginEntityDrag();
    const int16_t active = gAppContext ? gAppContext->activeWindow : -1;
    {
        // A step the kernel refuses keeps the last good preview; the reason is told once, at
        // the release.
        const int16_t reporting = GEI_SetErrorReporting(0);
        while (gWinInput.buttonState != kButtonNone && !gBreakFlag) {
            Pt3D point;
            const int next = NextDragPoint(active, &point);
            if (next < 0)
                break;
            if (next == 0)
                continue;
            // Only a point that moved is tried (a repaint's message brings the same one).
            const Pt3D d(point.x - last.x, point.y - last.y, point.z - last.z);
            // Compared with the last tried point, not with the start. With last.x at 5.0, a point
            // at 5.00005 is skipped and one at 5.0002 is tried. As last stays put on a skip, slow
            // movement adds up until it counts.
            if (std::fabs(d.x) <= kMinStep && std::fabs(d.y) <= kMinStep && std::fabs(d.z) <= kMinStep)
                continue;
            last = point;
            const Pt3D ends[2] = {start, point};
            // The form keeps these ends even if the kernel refuses them, so the Regenerate after
            // the release works from the last point tried, with error reporting back on.
            form->AssignPts(ends, 2);
            if (GEI_MoveFaceFeature(solid, form.get()) != 1)
                continue;
            // The swap waits for the first step that succeeds: until then the solid stays visible
            // and the form is not in the list. Later steps only change the form already standing
            // there.
            if (!previewed) {
                solid->Draw(DRAW_ERASE);
                solid->Header.shown = 0;
                list->Add(form.get());
                previewed = true;
            }
            Doc_SetEntityDragCursor(point, false);
            Repaint();
        }
        GEI_SetErrorReporting(reporting);
    }
    Doc_EndEntityDrag();
    // The solid gets its earlier visibility back on every way out of the loop, before the undo
    // command below records its hiding.
    solid->Header.shown = shownBefore;
    if (previewed)
        list->RemoveEnt(form.get());
    if (gBreakFlag || !previewed) {
        Repaint();
        return false;
    }
    // The feature the document keeps: linked to the solid and made again from the last step,
    // with its report, in one undo command.
    UndoList* undo = DocUndo();
    if (undo)
        undo->InitList(Text(kUndoMoveFace).c_str(), 1);
    // From here the pointer is managed by hand: the document's list takes the feature, and the
    // failure branch has to unlink it, take it out of the list and delete it, in that order, so
    // that no link or list entry points to a freed object.
    SolidClass* made = form.release();
    list->Add(made);
    LinkMgr::AddLink(solid, made, LINK_SOLID_MOVE_FACE, 0, 4);
    if (made->Regenerate() != 1) {
        LinkMgr::UnlinkEntity(made, 0, 0);
        list->RemoveEnt(made);
        delete made;
        if (undo)
            undo->CloseList();
        Repaint();
        return false;
    }
    made->UndoAction(UNDO_REMOVE, 0);
    CopySolidData(solid, made);
    solid->Draw(DRAW_ERASE);
    solid->UndoAction(UNDO_FLAG, kHideWithUndo);
    if (undo)
        undo->CloseList();
    // gSelect needs no null test here, because FirstSelectedSolid finds a solid only when gSelect
    // exists.
    gSelect->DeselectAll(1);
    gSelect->SelectEntity(made);
    Repaint();
    return true;
}

// Walks up the parent links until a selected one turns up. If T is made from S and S from the
// selected P, T finds S unselected, recurses into S, and meets P. Entities that are neither solids
// nor surfaces answer false at once. A non-zero linkCount also answers false, so the marks must be
// cleared before a pass, as DragList_Build does.
bool IsDependentOfSelected(EntData* entity) {
    if (!entity || (!entity->IsType(QEN_SOLID) && !entity->IsType(QEN_ASURFACE)))
        return false;
    if (entity->Header.linkCount != 0)
        return false;  // visited
    // Marked before the recursion, so that links leading back to this entity end the walk instead
    // of repeating it forever.
    entity->Header.linkCount = 1;
    qenList parents;
    LinkMgr::CollectLinked(&parents, entity, 2, kLinkAny);
    for (int32_t i = 0; i < parents.GetCount(); ++i) {
        EntData* parent = At(&parents, i);
        if (!parent)
            continue;
        if (parent->Header.highlight != 0 && parent->IsDisplayable())
            return true;
        // A group parent is judged by its members: one highlighted member is enough. The walk does
        // not climb further through a group.
        if (parent->Header.groupKind != 0) {
            qenList members;
            LinkMgr::CollectLinked(&members, parent, 1, kLinkGroup);
            for (int32_t k = 0; k < members.GetCount(); ++k)
                if (At(&members, k) && At(&members, k)->Header.highlight != 0)
                    return true;
        } else if (IsDependentOfSelected(parent)) {
            return true;
        }
    }
    return false;
}

int32_t DragList_Build(qenList* list) {
    if (!list)
        return 0;
    // The link-count field is this pass's visit mark; the writer fills it again when it saves.
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
        if (EntData* e = n->GetEnt())
            e->Header.linkCount = 0;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!e || e->Header.deleted != 0 || !e->IsDisplayable())
            continue;
        // Unselected entities get in when they hold references, so the list is not purely the
        // selection; MoveEntityList and CopyDragList look at highlight again for that reason.
        if (e->Header.highlight == 0 && e->NumRefs <= 0)
            continue;
        if (gState.copyMode || !IsDependentOfSelected(e))
            list->Append(e);
    }
    return list->GetCount();
}

// Must run before the entity is transformed, since it saves the state to return to. Entities moved
// by their points save those; in categories 2, 4 and 15 an entity without points saves its
// transform instead.
void RecordMoveUndo(EntData* entity) {
    UndoList* undo = DocUndo();
    if (!entity || !undo)
        return;
    const int16_t category = entity->GetCategory();
    // IsSubType(255) is used for the number it returns, not as a yes or no; that number selects
    // the branches below.
    const uint8_t subtype = static_cast<uint8_t>(entity->IsSubType(255));
    const bool noPoints = entity->GetNumPts() == 0;
    switch (category) {
    case 2:
    case 4:
        // This subtype gets two records: its misc data here, and then its transform or points from
        // the chain below.
        if (category == 2 && subtype == 10)
            RecordUndo(entity, UNDO_MISC_DATA, 0);
        if (subtype == kKindXformCopy || noPoints)
            undo->SaveXform(entity);
        else if (subtype == 16)
            RecordUndo(entity, UNDO_MISC_DATA, 0);
        else
            RecordUndo(entity, UNDO_PTS, 0);
        break;
    case 15:
        // The cast to void gives both arms of the conditional the same type, as RecordUndo returns
        // nothing.
        if (subtype == 225)
            entity->NumRefs > 0 ? RecordUndo(entity, UNDO_PTS, 0) : (void)undo->SaveXform(entity);
        else if (subtype == 22 || subtype == 57 || noPoints)
            undo->SaveXform(entity);
        else
            RecordUndo(entity, UNDO_PTS, 0);
        break;
    case 22: undo->SaveXform(entity); break;
    case 33: RecordUndo(entity, UNDO_MISC_DATA, 0); break;
    default: RecordUndo(entity, UNDO_PTS, 0); break;
    }
}

void MoveEntityList(qenList* list, const Matrix3D& transform, int16_t* step, int16_t noRedraw) {
    if (!list)
        return;
    // Kept in a local because the caller's step is cleared at the end, while the loop below still
    // has to know whether this is the first step.
    const int16_t first = step ? *step : 0;
    UndoList* undo = DocUndo();
    if (first) {
        if (undo && !gState.commandOpen) {
            undo->InitList(Text(kUndoMove).c_str(), 1);
            gState.commandOpen = 1;
            gState.total = Matrix3D();
        }
        // The list of a copy-drag also holds unselected originals; only the highlighted entries,
        // the new copies, are recorded for removal.
        if (first == 2)
            for (int32_t i = 0; i < list->GetCount(); ++i)
                if (EntData* e = At(list, i); e && e->Header.highlight != 0)
                    RecordUndo(e, UNDO_REMOVE, 18);
    }
    // A long step asks before it is kept (FinishMove).
    const double dx = transform.m[3][0], dy = transform.m[3][1], dz = transform.m[3][2];
    // Only the translation row counts here and in the total: a row of (3, 4, 0) gives a distance
    // of 5. The flag is raised but never lowered in this method, so one long step is enough to
    // bring the question at the end.
    const double distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (PREFS_MoveAsksToConfirm(distance, Xform_ExtentsDiagonal(list)))
        gState.confirm = 1;
    gState.total.Translate(dx, dy, dz);
    gState.total.type = MATRIX_TRANSLATION;
    gState.total.origin = Pt3D(gState.total.m[3][0], gState.total.m[3][1], gState.total.m[3][2]);
    // The command receives the whole movement so far, not the single step: steps of 2 and 3 along
    // x hand over 2 and then 5.
    if (undo && gState.commandOpen)
        undo->SetCommandTransform(gState.total);
    for (int32_t i = 0; i < list->GetCount(); ++i) {
        EntData* e = At(list, i);
        if (!e)
            continue;
        // Highlight is set aside while the entity is drawn and possibly replaced, then put back on
        // whichever entity was moved.
        const uint8_t highlight = e->Header.highlight;
        e->Header.highlight = 0;
        if (!noRedraw)
            e->Draw(0);
        // A solid or surface that cannot be moved in place is replaced by a transformed copy,
        // which the later steps of the drag move on.
        EntData* out = e;
        const Matrix3D identity;
        if (ConvertSolidEntity(e, &out, &identity, 1, first ? 1 : 0, 0) && out && out != e) {
            // The list entry is exchanged too; otherwise the next step would move the replaced
            // entity, and FinishMove would look at its links.
            list->SetAt(i, out);
            if (gSelect) {
                gSelect->DeselectEntity(e, 1, 1, 0);
                gSelect->SelectEntity(out, 0, 1, 0);
            }
        }
        if (!out)
            continue;
        if (first)
            RecordMoveUndo(out);
        out->Transform(XFORM_REFS_ONLY, &transform);
        out->Header.highlight = highlight;
        out->UpdateExtents(17);
    }
    SetExtentsStale(1);
    // Clearing the caller's step makes later calls skip the undo records. The first ones already
    // hold the state before the move, and recording again would store positions from the middle of
    // the drag.
    if (step)
        *step = 0;
}

void CopyDragList(qenList* list, qenList* copyList) {
    if (!list || !copyList)
        return;
    const qenCopyingPrefsGroup* copying = PREFS_GetCopyingGroup();
    for (int32_t i = 0; i < list->GetCount(); ++i) {
        EntData* e = At(list, i);
        if (!e)
            continue;
        if (e->Header.highlight == 0) {
            // Unselected entries are passed on as they are, so they move along with the copies
            // without being duplicated.
            copyList->Append(e);
            continue;
        }
        int32_t mode = 0;
        if (e->IsType(QEN_SOLID))
            mode = copying ? copying->GetSolidDragCopyMode() : 0;
        else if (e->IsType(QEN_ASURFACE))
            mode = copying ? copying->GetSurfaceDragCopyMode() : 0;
        if (gSelect)
            gSelect->DeselectEntity(e, 1, 1, 0);
        EntData* copy = nullptr;
        if (mode != 0 && mode != 1 && mode != 2) {
            // A mode from a damaged file still copies: as an independent copy.
            LOGGER_Assert("CopyDragList: undefined CopyMode", __FILE__, __LINE__);
            mode = 0;
        }
        // Modes 0 and 1 take the same path; types other than solids and surfaces always arrive
        // with mode 0.
        if (mode == 0 || mode == 1) {
            copy = CopyDrag_Clone(e);
        } else {
            // With an identity transform the copy is created exactly on its source; the drag steps
            // move it away afterwards.
            const Matrix3D identity;
            if (!XformCopy_CreateForEntity(e, &copy, &identity))
                copy = nullptr;
            else if (copy)
                copy->Header.consumed = 0;
        }
        if (!copy)
            continue;
        DocEntities()->Add(copy);
        copyList->Append(copy);
        if (gSelect)
            gSelect->SelectEntity(copy, 0, 1, 0);
    }
}

void FinishMove(qenList* list, bool broken) {
    UndoList* undo = DocUndo();
    // The command is closed on every way out, so the document knows it changed and Undo takes
    // the whole move back.
    if (gState.commandOpen) {
        if (undo)
            undo->CloseList();
        gState.commandOpen = 0;
    }
    if (!broken) {
        bool linked = false;
        for (int32_t i = 0; list && i < list->GetCount(); ++i)
            linked = linked || (At(list, i) && At(list, i)->Links);
        // A failed regeneration undoes without asking; the question comes only when that branch is
        // not taken. A broken-off drag skips both.
        if (AutoRegenOn() && linked && !LinkMgr::UpdateAll(0))
            Undo_DoUndo(1);
        else if (gState.confirm &&
                 RunMessageBox(Text(kConfirmMoveText).c_str(), Text(kConfirmMoveTitle).c_str(),
                               kAskYesNo) == 0)
            Undo_DoUndo(1);
    }
    gState.confirm = 0;
    Repaint();
}

// Each pass turns pointer travel into a small translation for MoveEntityList. FinishMove runs
// however the loop ends, with the break flag deciding whether it may regenerate and ask.
bool DragSelection(qenList* list, int16_t x, int16_t y) {
    if (!list || !gCurrentView)
        return false;
    Pt3D previous;
    DraftAsst::PixelPoint(x, y, &previous);
    qenList copies;
    int16_t step = 1;
    bool copyChecked = false;
    bool moved = false;
    Doc_BeginEntityDrag();
    Select_RedrawBracket(1);
    const int16_t active = gAppContext ? gAppContext->activeWindow : -1;
    while (gWinInput.buttonState != kButtonNone && !gBreakFlag) {
        Pt3D point;
        const int next = NextDragPoint(active, &point);
        if (next < 0)
            break;
        if (next == 0)
            continue;
        const Pt3D d(point.x - previous.x, point.y - previous.y, point.z - previous.z);
        if (std::fabs(d.x) <= kMinStep && std::fabs(d.y) <= kMinStep && std::fabs(d.z) <= kMinStep)
            continue;
        if (!copyChecked) {
            // Ctrl at the first step makes this a copy-drag. The copies are made only once
            // the pointer moves: a Control-click without a drag leaves no copy behind.
            copyChecked = true;
            gState.copyMode = CtrlDown() ? 1 : 0;
        }
        if (gState.copyMode && copies.GetCount() == 0) {
            CopyDragList(list, &copies);
            // Step 2 tells MoveEntityList that the highlighted entries are new; copies is filled
            // before that call, so the same list serves every later step.
            step = 2;
        }
        moved = true;
        Doc_SetEntityDragCursor(point, ShiftDown());
        MoveEntityList(copies.GetCount() ? &copies : list, Matrix_Translation(d), &step, 0);
        // Steps are relative to the previous point: x at 10, 12 and 15 gives moves of 2 and 3.
        // Left at 10, the second move would be 5 and the entities would overshoot.
        previous = point;
        Repaint();
    }
    Doc_EndEntityDrag();
    FinishMove(copies.GetCount() ? &copies : list, gBreakFlag != 0);
    Select_RedrawBracket(2);
    gState.copyMode = 0;
    return moved;
}

bool NudgeStep(qenList* list, uint8_t key) {
    // The range test relies on the four arrow codes being consecutive, from left to down, and lets
    // the default case below stand for the down key.
    if (!list || key < kKeyLeft || key > kKeyDown)
        return false;
    const double distance =
        gPrefsStore && gPrefsStore->GeneralGroup() ? gPrefsStore->GeneralGroup()->GetNudgeDistance() : 0;
    // Leaving before MoveEntityList means that no undo command is opened, so NudgeSelection can
    // skip FinishMove on false.
    if (distance == 0)
        return false;
    // A nudge distance of 0.5 gives 0.5, or 5 with Shift.
    const double stepLength = ShiftDown() ? distance * 10 : distance;
    // Without a work plane the arrows follow the model's x and y axes.
    Pt3D xAxis(1, 0, 0), yAxis(0, 1, 0);
    if (gWorkPlane) {
        gWorkPlane->GetXAxis(&xAxis);
        gWorkPlane->GetYAxis(&yAxis);
    }
    Pt3D v;
    switch (key) {
    case kKeyLeft: v = xAxis * -stepLength; break;
    case kKeyRight: v = xAxis * stepLength; break;
    case kKeyUp: v = yAxis * stepLength; break;
    default: v = yAxis * -stepLength; break;
    }
    int16_t step = 1;
    MoveEntityList(list, Matrix_Translation(v), &step, 1);
    return true;
}

void NudgeSelection(uint8_t key) {
    qenList list;
    if (DragList_Build(&list) == 0)
        return;
    // Each key press is finished at once, so every nudge is its own undo step.
    if (NudgeStep(&list, key)) {
        if (gAppContext && gAppContext->activeWindow >= 0)
            DraftAsst::Reset(2);
        FinishMove(&list, false);
    }
}
