// The Boolean commands of the Solids palette.
#include "solidcmds/solid_boolean_cmd.h"

#include <algorithm>
#include <string>

#include "base/istring.h"
#include "document/document.h"
#include "document/ent_data_draw.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "input/message_line.h"
#include "kernel/kernel_ids.h"
#include "model/gei_entity.h"
#include "shell/program_flags.h"
#include "solids/features/boolean_regen.h"
#include "solids/solid_class.h"
#include "solids/solid_utils.h"

namespace {

struct BooleanOp {
    uint8_t kind;
    uint8_t link;
    uint32_t name;         // the kind's name: the undo group's text
    uint32_t blankPrompt;  // pick the blank (intersect: the first solid)
    uint32_t toolPrompt;   // pick the tools (intersect: the second solid)
};

constexpr BooleanOp kOps[3] = {
    {SOLID_KIND_UNION, LINK_SOLID_UNION, 3796, 5759, 5760},
    {SOLID_KIND_SUBTRACT, LINK_SOLID_SUBTRACT, 3798, 5761, 5762},
    {SOLID_KIND_INTERSECT, LINK_SOLID_INTERSECT, 3797, 5763, 5764},
};

constexpr int16_t kLinkRoleBlank = 4;
constexpr int16_t kLinkRoleTool = 1;
constexpr uint8_t kHideWithUndo = 2;  // the flag action that hides an entity and records it

std::string Text(uint32_t id) {
    if (!gIString || !id)
        return std::string();
    std::string text = gIString->GetString(id);
    gIString->ReleaseString(id);
    return text;
}

bool Usable(EntData* e) {
    return e != nullptr && e->IsType(QEN_SOLID) && !e->IsDeleted(255) && e->Header.shown != 0 &&
           e->Header.consumed == 0 && e->IsDisplayable();
}

// Picks solids (one press: a click or a box) into the selection; false when the pick was
// ended by the break flag.
bool PickSolids(uint32_t prompt, uint8_t selectMode) {
    if (gSelect == nullptr)
        return false;
    SelFilter filter = gSelect->filter;
    SelFilter_Set(&filter, QEN_SOLID, SELF_ONLY);
    filter.selectMode = selectMode;
    filter.requiredCount = 1;
    MsgLine_Show(1, 0, Text(prompt).c_str());
    const bool picked = gSelect->Pick(&filter, 0, 0);
    return picked && gBreakFlag == 0;
}

// The whole body of a result: a Boolean that gave nothing (disjoint intersection) made none.
bool HasSolidBody(SolidClass* s) {
    BodyData* body = s ? GEI_GetEntity(s) : nullptr;
    return body != nullptr && KernelCount(body, KernelKind::Face) > 0;
}

// One turn: the inputs from the selection, else picked; then the result.
void Turn(int16_t op) {
    std::vector<SolidClass*> inputs = SolidBoolean_SelectedSolids();
    if (inputs.size() < 2) {
        if (gSelect)
            gSelect->DeselectAll(1);
        if (!PickSolids(kOps[op].blankPrompt, 1))
            return;
        inputs = SolidBoolean_SelectedSolids();
        if (inputs.empty())
            return;
        SolidClass* blank = inputs.front();
        // The blank cannot be a tool: it stays selected while the tools are added.
        do {
            if (!PickSolids(kOps[op].toolPrompt, 2))
                return;
            inputs = SolidBoolean_SelectedSolids();
            inputs.erase(std::remove(inputs.begin(), inputs.end(), blank), inputs.end());
            inputs.insert(inputs.begin(), blank);
        } while (inputs.size() < 2 && gBreakFlag == 0);
        if (gBreakFlag)
            return;
    }
    SolidClass* blank = inputs.front();
    std::vector<SolidClass*> tools(inputs.begin() + 1, inputs.end());
    // Made or refused, the next turn starts from an empty selection (a refused preselection
    // would otherwise be tried again and again).
    if (!SolidBoolean_Apply(op, blank, tools) && gSelect)
        gSelect->DeselectAll(1);
}

}  // namespace

std::vector<SolidClass*> SolidBoolean_SelectedSolids() {
    std::vector<SolidClass*> out;
    if (gSelect == nullptr)
        return out;
    for (int32_t i = 0; i < gSelect->GetCount(); ++i) {
        EntData* e = gSelect->ItemEntity(i);
        if (!Usable(e))
            continue;
        auto* s = static_cast<SolidClass*>(e);
        if (std::find(out.begin(), out.end(), s) == out.end())
            out.push_back(s);
    }
    return out;
}

SolidClass* SolidBoolean_Apply(int16_t op, SolidClass* blank,
                               const std::vector<SolidClass*>& given) {
    if (op < 0 || op > 2 || !Usable(blank) || DocEntities() == nullptr)
        return nullptr;
    BooleanRegen_EnsureRegistered();
    std::vector<SolidClass*> tools;
    for (SolidClass* t : given)
        if (t != blank && Usable(t) && std::find(tools.begin(), tools.end(), t) == tools.end())
            tools.push_back(t);
    if (op == kSolidBooleanIntersect && tools.size() > 1)
        tools.resize(1);
    if (tools.empty())
        return nullptr;

    const BooleanOp& o = kOps[op];
    auto* result = new SolidClass();
    result->SetKind(o.kind);
    LinkMgr::AddLink(blank, result, o.link, 0, kLinkRoleBlank);
    for (SolidClass* t : tools)
        LinkMgr::AddLink(t, result, o.link, 0, kLinkRoleTool);
    DocEntities()->Add(result);
    if (result->Regenerate() != 1 || !HasSolidBody(result)) {
        // Nothing made: the result goes before anything else changed.
        LinkMgr::UnlinkEntity(result, 0, 0);
        result->SetDeleted(1);
        return nullptr;
    }

    UndoList* undo = DocUndo();
    if (undo)
        undo->InitList(Text(o.name).c_str(), 1);
    result->UndoAction(UNDO_REMOVE, 0);
    CopySolidData(blank, result);
    blank->Draw(DRAW_ERASE);
    blank->UndoAction(UNDO_FLAG, kHideWithUndo);
    for (SolidClass* t : tools) {
        t->Draw(DRAW_ERASE);
        t->UndoAction(UNDO_FLAG, kHideWithUndo);
    }
    if (undo)
        undo->CloseList();
    result->Draw(1);
    if (gSelect)
        gSelect->DeselectAll(1);
    return result;
}

void SolidCmd_Boolean(int16_t op) {
    if (op < 0 || op > 2)
        return;
    do {
        if (gBreakFlag == 2)
            gBreakFlag = 0;
        Turn(op);
        MessageLine::ClearPendingCancel();
    } while (gBreakFlag == 0 || gBreakFlag == 2);
    if (gSelect)
        gSelect->DeselectAll(1);
}

void SolidCmd_Unite() { SolidCmd_Boolean(kSolidBooleanUnite); }
void SolidCmd_Subtract() { SolidCmd_Boolean(kSolidBooleanSubtract); }
void SolidCmd_Intersect() { SolidCmd_Boolean(kSolidBooleanIntersect); }
