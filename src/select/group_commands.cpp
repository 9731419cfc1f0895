// The commands of the Group submenu: Group, Ungroup, Lock and Unlock of the selection.
#include "select/group_commands.h"

#include <string>
#include <vector>

#include "base/alert_sink.h"
#include "base/qen_list.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "entities/group_class.h"
#include "input/message_line.h"
#include "shell/ui_text.h"

namespace {

constexpr uint32_t kTextNothingSelected = 696;
constexpr uint32_t kUndoGroup = 914;
constexpr uint32_t kUndoUngroup = 915;
constexpr uint32_t kUndoLock = 916;
constexpr uint32_t kUndoUnlock = 917;
constexpr uint32_t kPromptUnlock = 918;
constexpr uint32_t kAskUngroupBuilt = 3111;
constexpr uint32_t kTitleUngroup = 3112;
constexpr uint32_t kAskMembersToLayer = 3116;

bool Selected(EntData* e) {
    return e && e->IsDeleted(255) == 0 && e->IsDisplayable() && e->IsHighlighted(255) != 0;
}

// The displayable, highlighted entities in document order.
std::vector<EntData*> SelectedEntities() {
    std::vector<EntData*> out;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
        if (Selected(n->GetEnt()))
            out.push_back(n->GetEnt());
    return out;
}

bool NeedsSelection() {
    if (Select_Count(1) > 0)
        return true;
    MsgLine_Show(1, 0, Menu_Text(kTextNothingSelected).c_str());
    return false;
}

void OpenUndo(uint32_t text) {
    if (DocUndo())
        DocUndo()->InitList(Menu_Text(text).c_str(), 1);
}

void CloseUndo() {
    if (DocUndo())
        DocUndo()->CloseList();
}

bool Live(const EntData* e) { return e && e->IsDeleted(255) == 0; }

void GroupSelection() {
    qenList picked;
    Select_CollectSelected(1, &picked);
    std::vector<EntData*> members;
    for (int32_t i = 0; i < picked.GetCount(); ++i) {
        auto* e = static_cast<EntData*>(picked.GetItem(i));
        if (Selected(e) && e->NumRefs <= 0)
            members.push_back(e);
    }
    OpenUndo(kUndoGroup);
    if (!members.empty()) {
        auto* group = new GroupClass();
        group->SetSubType(1);
        RGB8 common{};
        bool same = true;
        uint8_t display = 0;
        for (size_t i = 0; i < members.size(); ++i) {
            EntData* e = members[i];
            RGB8 c{};
            e->GetEffectivePen(&c);
            if (i == 0)
                common = c;
            else if (!(c.red == common.red && c.green == common.green && c.blue == common.blue))
                same = false;
            if (display == 0)
                display = e->AuxByte;
            e->UndoAction(UNDO_FLAGS, 0);
            LinkMgr::AddLink(e, group, LINK_GROUP, 0, 1);
            e->Header.groupKind = 1;
            // Out of the selection without a redraw: the group draws it next.
            if (gSelect)
                gSelect->RemoveEntity(e, 0);
            e->SetHighlighted(0);
            e->Header.consumed = 2;
        }
        if (same)
            group->Header.lineStyle.SetColor(common);
        group->AuxByte = display;
        group->UpdateExtents(17);
        DocEntities()->Add(group);
        if (gSelect)
            gSelect->SelectEntity(group);
        group->UndoAction(UNDO_REMOVE, 0);
        group->Draw(1);
    }
    CloseUndo();
}

bool BuiltOn(EntData* group) {
    EntData* child = nullptr;
    for (int32_t n = 1; LinkMgr::GetChild(group->Links, LINK_ALL, n, &child); ++n)
        if (Live(child) && (child->IsType(QEN_SOLID) || child->IsType(QEN_ASURFACE)))
            return true;
    return false;
}

void UngroupSelection() {
    std::vector<GroupClass*> groups;
    for (EntData* e : SelectedEntities())
        if (auto* g = dynamic_cast<GroupClass*>(e))
            groups.push_back(g);
    bool opened = false;
    bool askLayers = true;
    bool moveLayers = false;
    const std::string title = Menu_Text(kTitleUngroup);
    for (GroupClass* group : groups) {
        if (BuiltOn(group) &&
            !AlertBox(kMessageBoxOkCancel, Menu_Text(kAskUngroupBuilt).c_str(), title.c_str()))
            continue;
        if (!opened) {
            OpenUndo(kUndoUngroup);
            Select_RedrawBracket(1);
            opened = true;
        }
        const std::vector<EntData*> members = group->Members();
        if (askLayers) {
            bool otherLayer = false;
            for (EntData* m : members)
                otherLayer = otherLayer || (Live(m) && m->Header.layer != group->Header.layer);
            if (otherLayer &&
                AlertBox(kMessageBoxOkCancel, Menu_Text(kAskMembersToLayer).c_str(), title.c_str())) {
                askLayers = false;
                moveLayers = true;
            }
        }
        if (moveLayers)
            for (EntData* m : members)
                if (Live(m) && m->Header.layer != group->Header.layer) {
                    m->UndoAction(UNDO_FLAG, 11);
                    m->SetLayer(group->Header.layer, m);
                }
        group->UndoAction(UNDO_FLAGS, 0);
        group->UndoAction(UNDO_FLAG, 1);
        group->Draw(0);
        group->SetDeleted(2);
        if (gSelect)
            gSelect->DeselectEntity(group, 1, 1, 0);
        for (EntData* m : members) {
            if (!Live(m))
                continue;
            m->UndoAction(UNDO_FLAGS, 0);
            m->Header.consumed = 0;
            m->Header.groupKind = 0;
            m->Header.drawn = 1;
            if (gSelect)
                gSelect->SelectEntity(m, 0, 1, 0);
            m->Draw(1);
            m->UpdateExtents(17);
            LinkMgr::Unlink(m, group);
            if (DocUndo())
                DocUndo()->SaveUngroup(group, m);
        }
        // What was built on the group goes with it; undo brings it back.
        LinkMgr::InvalidateChildren(group, 1, 0);
        LinkMgr::UnlinkEntity(group, 1, 0);
    }
    if (opened) {
        Select_RedrawBracket(2);
        CloseUndo();
    }
}

void LockSelection() {
    OpenUndo(kUndoLock);
    for (EntData* e : SelectedEntities()) {
        e->UndoAction(UNDO_FLAGS, 0);
        e->Header.locked = 1;
        if (gSelect)
            gSelect->DeselectEntity(e, 1, 1, 1);
    }
    CloseUndo();
}

void UnlockPicked() {
    const char* prompt = MsgLine_GetPrompt();
    const std::string kept = prompt ? prompt : "";
    MsgLine_Show(1, 0, Menu_Text(kPromptUnlock).c_str());
    if (gSelect) {
        SelFilter filter = gSelect->filter;
        filter.pickLocked = 1;
        if (gSelect->Pick(&filter, 0, 0)) {
            const std::vector<EntData*> picked = SelectedEntities();
            if (!picked.empty()) {
                OpenUndo(kUndoUnlock);
                for (EntData* e : picked) {
                    e->UndoAction(UNDO_FLAGS, 0);
                    e->Header.locked = 0;
                }
                CloseUndo();
            }
        }
    }
    MsgLine_Show(1, 0, kept.c_str());
}

}  // namespace

void Group_MenuCommand(int16_t item) {
    if (!gDocument || !DocEntities())
        return;
    switch (item) {
    case 1:
        if (NeedsSelection())
            GroupSelection();
        break;
    case 2:
        if (NeedsSelection())
            UngroupSelection();
        break;
    case 3:
        if (NeedsSelection())
            LockSelection();
        break;
    case 4: UnlockPicked(); break;
    default: break;
    }
}
