// Trim, 2DBoolean and Join: their picks, the hidden trim node over the pieces, the Boolean
// result of two surfaces, the healed join with its Control hook and the Stitching Options.
#include "surfcmds/surf_cmd_combine.h"

#include <new>

#include "base/alert_sink.h"
#include "base/qen_list.h"
#include "curves/tool_opts.h"
#include "dialogs/exchange/stitch_options_dlg.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "input/message_line.h"
#include "kernel/queries/body_queries.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "shell/app_context.h"
#include "shell/program_flags.h"
#include "surfaces/asurf_class.h"
#include "surfaces/gei_projection.h"
#include "surfaces/surf_from_faces.h"
#include "surfaces/surf_regen.h"
#include "surfaces/surface_heal_skin.h"
#include "surfcmds/surf_palette.h"
#include "surfcmds/surf_quiet_kernel.h"

namespace {

constexpr uint32_t kUndoTrim = 1447;
constexpr uint32_t kUndoJoin = 1454;
constexpr uint32_t kPromptTrimSurface = 1475;
constexpr uint32_t kPromptTrimTools = 1476;
constexpr uint32_t kPromptJoin = 1496;
constexpr uint32_t kJoinFailedText = 1532;
constexpr uint32_t kJoinFailedTitle = 1533;
constexpr uint32_t kJoinClosedText = 1534;
constexpr uint32_t kJoinClosedTitle = 1535;
// Flag actions of the entity's undo operation: hide (the hidden byte) and record.
constexpr int32_t kHideWithUndo = 2;

// The 2D Boolean operations: button picture, label, the two prompts, the undo text.
struct BooleanRow {
    int16_t picture;
    uint32_t label;
    uint32_t firstPrompt;
    uint32_t secondPrompt;
    uint32_t undoText;
};
// The index is the operation 0 to 2, which is also the button's field number and the offset added
// to kSurfKindUnite, so the rows must keep this order.
const BooleanRow kBooleanRows[3] = {
    {5036, 1523, 1485, 1488, 4441},
    {5037, 1524, 1486, 1489, 4442},
    {5038, 1525, 1487, 1490, 4443},
};

SurfJoinOptions gJoinOptions;
// Set while the Stitching Options are open, so that the Control hook cannot open them a second
// time.
bool gStitchDialogOpen = false;

void HideWithUndo(EntData* e) {
    if (e == nullptr)
        return;
    // The draw call comes first, while the entity still counts as displayable; the undo action
    // then hides it. The callers open the undo group that is to hold this step.
    if (e->IsDisplayable())
        e->Draw(5);
    e->UndoAction(UNDO_FLAG, kHideWithUndo);
}

void RemoveHook(AppHook16 hook) {
    // The slot is cleared just when it still holds this hook, so a callback installed by someone
    // else in the meantime survives.
    if (gAppContext && gAppContext->GetCallback2() == hook)
        gAppContext->SetCallback2(nullptr);
}

}  // namespace

// ---- Trim ---------------------------------------------------------------------------------

int32_t SurfCmd_TrimApply(ASurfClass* surface, const std::vector<EntData*>& tools) {
    // The surface is split by the tools, a piece is made for the resulting bodies, and a hidden
    // node is linked between sources and pieces. Until the node exists nothing is hidden or
    // recorded, so a failure leaves the sources as they were.
    if (surface == nullptr || tools.empty() || DocEntities() == nullptr)
        return 0;
    const SurfQuietKernel quiet;
    // Null tools and the surface itself are filtered out here; if none remain, the split is
    // skipped and the call ends with 0.
    qenList toolList;
    for (EntData* tool : tools)
        if (tool != nullptr && tool != surface)
            toolList.Append(tool);
    qenList bodies, made;
    const bool split = toolList.GetCount() > 0 &&
                       GEI_ImprintAndSplitFaces(surface, &toolList, &bodies) != 0;
    const bool built = split && bodies.GetCount() > 0 &&
                       SurfFromBodyFaces(surface, &bodies, &made) != 0;
    // The pieces own the bodies they took; the rest are still ours.
    for (int32_t i = made.GetCount(); i < bodies.GetCount(); ++i)
        GEI_DeleteAcisEntity(static_cast<BodyData*>(bodies.GetItem(i)));
    // The list is emptied because its bodies now belong to the pieces or have been deleted.
    bodies.RemoveAll(0, 0);
    ASurfClass* node = built && made.GetCount() > 0 ? SurfCmd_NewSurface(kSurfKindTrimNode)
                                                     : nullptr;
    // Pieces may exist even though the build or the node failed. Each leaves the document before
    // it is deleted, so the document keeps no pointer to it.
    if (node == nullptr) {
        for (int32_t i = 0; i < made.GetCount(); ++i) {
            auto* piece = static_cast<EntData*>(made.GetItem(i));
            DocEntities()->RemoveEnt(piece);
            delete piece;
        }
        return 0;
    }
    node->Header.consumed = 1;  // never drawn, picked or counted
    DocEntities()->Add(node);
    // The links run in two stages, from the surface and the tools to the node and from the node to
    // each piece, so the pieces depend on their sources through the node.
    LinkMgr::AddLink(surface, node, LINK_TRIM_SURF, 0, 1);
    for (int32_t i = 0; i < toolList.GetCount(); ++i)
        LinkMgr::AddLink(static_cast<EntData*>(toolList.GetItem(i)), node, LINK_TRIM_SURF, 0, 1);
    // The undo group opens once success is certain, so a failed trim leaves no step behind.
    UndoList* undo = DocUndo();
    if (undo)
        undo->InitList(SurfCmd_Text(kUndoTrim).c_str(), 1);
    // Just the trimmed surface is hidden; the tools stay visible, though they are linked to the
    // node.
    HideWithUndo(surface);
    SurfCmd_RecordCreated(node);
    for (int32_t i = 0; i < made.GetCount(); ++i) {
        auto* piece = static_cast<EntData*>(made.GetItem(i));
        LinkMgr::AddLink(node, piece, LINK_TRIM_SURF, 0, 1);
        piece->Draw(1);
        SurfCmd_RecordCreated(piece);
    }
    if (undo)
        undo->CloseList();
    if (gDocument)
        gDocument->extentsDirty = 1;
    return made.GetCount();
}

void SurfCmd_Trim() {
    while (!gBreakFlag) {
        SelFilter first = gSelect ? gSelect->filter : SelFilter();
        // The first pick forces vertex picking on. The former setting is kept so that the pick of
        // the tools can have it back.
        const uint8_t ownVertices = first.pickVertices;
        first.selectMode = 1;
        first.pickVertices = 1;
        first.multiPrompt = 0;
        SelFilter_Set(&first, QEN_ASURFACE, SELF_ONLY);
        ASurfClass* surface = nullptr;
        if (SurfCmd_Pick(first, kPromptTrimSurface) && !gBreakFlag)
            surface = dynamic_cast<ASurfClass*>(gSelect->ItemEntity(0));
        if (surface != nullptr) {
            // The tool filter starts from the surface filter. SELF_ONLY comes first because it
            // sets a single type, and the SELF_SET calls then add the others.
            SelFilter second = first;
            second.pickVertices = ownVertices;
            second.selectMode = 2;
            second.multiPrompt = 1;
            SelFilter_Set(&second, QEN_SOLID, SELF_ONLY);
            SelFilter_Set(&second, QEN_ASURFACE, SELF_SET);
            SelFilter_Set(&second, QEN_SURFACE, SELF_SET);
            SelFilter_Set(&second, 1, SELF_SET);
            if (SurfCmd_Pick(second, kPromptTrimTools) && !gBreakFlag) {
                // The picked entities are copied out before the trim runs and before the selection
                // is cleared at the end of the turn.
                std::vector<EntData*> tools;
                for (int32_t i = 0; i < gSelect->GetCount(); ++i)
                    if (EntData* e = gSelect->ItemEntity(i); e != nullptr && e != surface)
                        tools.push_back(e);
                SurfCmd_TrimApply(surface, tools);
            } else if (surface->Header.consumed) {
                // The surface waits shown for the next turn.
                surface->Header.consumed = 0;
                surface->Draw(1);
            }
        }
        SurfCmd_Deselect();
        // A pending cancel is cleared so that it does not reach into the next turn; the loop
        // itself ends on gBreakFlag.
        MessageLine::ClearPendingCancel();
    }
}

// ---- 2DBoolean ----------------------------------------------------------------------------

int16_t SurfCmd_Boolean2DOperation(int32_t stored) {
    // Anything outside 0 to 2 becomes 1, so a stored value of 7 gives 1 and the result can index
    // kBooleanRows directly.
    return stored >= 0 && stored <= 2 ? static_cast<int16_t>(stored) : 1;
}

ASurfClass* SurfCmd_Boolean2DApply(EntData* first, EntData* second, int16_t operation) {
    if (first == nullptr || second == nullptr || first == second || DocEntities() == nullptr)
        return nullptr;
    operation = SurfCmd_Boolean2DOperation(operation);
    // The surface kind is the unite kind plus the operation, which requires the three Boolean
    // kinds to be consecutive and in the order of the rows.
    ASurfClass* result = SurfCmd_NewSurface(static_cast<uint8_t>(kSurfKindUnite + operation));
    if (result == nullptr)
        return nullptr;
    // The operands are linked before Regenerate is called, since that call is not given them in
    // any other way.
    LinkMgr::AddLink(first, result, LINK_SURFACE_BOOLEAN, 0, 1);
    LinkMgr::AddLink(second, result, LINK_SURFACE_BOOLEAN, 0, 1);
    const SurfQuietKernel quiet;
    if (result->Regenerate() <= 0) {
        // The result is unlinked before it is deleted so that the operands keep no link to it. It
        // is not in the document yet, so nothing has to be removed there.
        LinkMgr::UnlinkEntity(result, 0, 0);
        delete result;
        return nullptr;
    }
    DocEntities()->Add(result);
    EntData::CopyAttributes(first, result);
    // These steps go into the undo group that SurfCmd_Boolean2DTurn opens around this call; a
    // direct caller has to supply its own.
    HideWithUndo(first);
    HideWithUndo(second);
    SurfCmd_RecordCreated(result);
    result->Draw(1);
    if (gDocument)
        gDocument->extentsDirty = 1;
    return result;
}

ASurfClass* SurfCmd_Boolean2DTurn(EntData* first, EntData* second, int16_t operation) {
    if (first == nullptr || second == nullptr || first == second)
        return nullptr;
    // The operation is brought into range before it picks the undo text, as the table has just
    // three rows.
    operation = SurfCmd_Boolean2DOperation(operation);
    UndoList* undo = DocUndo();
    if (undo)
        undo->InitList(SurfCmd_Text(kBooleanRows[operation].undoText).c_str(), 1);
    ASurfClass* result = SurfCmd_Boolean2DApply(first, second, operation);
    if (undo)
        undo->CloseList();  // an empty group is dropped
    return result;
}

void SurfCmd_Boolean2D() {
    // The remembered operation is brought into range first because it also selects which button
    // starts as the clicked one.
    gLastBooleanSelect = static_cast<uint8_t>(SurfCmd_Boolean2DOperation(gLastBooleanSelect));
    if (gMsgLine) {
        gMsgLine->ResetFields();
        gMsgLine->clickedField = gLastBooleanSelect;
        for (int i = 0; i < 3; ++i)
            gMsgLine->SetField(kMsgFieldPictureButton, static_cast<int16_t>(i), 1,
                               kBooleanRows[i].picture, 0, "",
                               SurfCmd_Text(kBooleanRows[i].label).c_str());
        gMsgLine->ResetFocusField();
        MsgLine_Draw();
    }
    SelFilter filter = gSelect ? gSelect->filter : SelFilter();
    SelFilter_Set(&filter, QEN_ASURFACE, SELF_ONLY);
    SelFilter_Set(&filter, QEN_SOLID, SELF_SET);
    while (!gBreakFlag) {
        // The operation is fixed for the whole turn. A button clicked during the picks is read
        // after the Boolean and so counts from the next turn on.
        const int16_t operation = SurfCmd_Boolean2DOperation(gLastBooleanSelect);
        const BooleanRow& row = kBooleanRows[operation];
        EntData* first = nullptr;
        EntData* second = nullptr;
        if (SurfCmd_Pick(filter, row.firstPrompt) && !gBreakFlag) {
            // The first entity is kept in a variable because the selection is cleared before the
            // second pick, which then again finds its entity at index 0.
            first = gSelect->ItemEntity(0);
            SurfCmd_Deselect();
            if (SurfCmd_Pick(filter, row.secondPrompt) && !gBreakFlag)
                second = gSelect->ItemEntity(0);
        }
        if (first != nullptr && second != nullptr)
            SurfCmd_Boolean2DTurn(first, second, operation);
        // A field number outside the three buttons, such as -1, leaves the remembered operation
        // unchanged.
        if (gMsgLine && gMsgLine->clickedField >= 0 && gMsgLine->clickedField <= 2)
            gLastBooleanSelect = static_cast<uint8_t>(gMsgLine->clickedField);
        MessageLine::ClearPendingCancel();
        SurfCmd_Deselect();
    }
    if (gMsgLine)
        gMsgLine->Clear();
}

// ---- Join ---------------------------------------------------------------------------------

SurfJoinOptions& SurfCmd_JoinOptions() { return gJoinOptions; }

void SurfCmd_JoinStart() {
    // The options and both tolerances return to their defaults each time the command starts, so
    // changes made in the dialog last for one run of Join.
    gJoinOptions = SurfJoinOptions();
    SurfCmd_Settings().joinHeal = 0.1;
    SurfCmd_Settings().joinStitch = 0.0;
}

int16_t SurfCmd_JoinApply(const std::vector<EntData*>& surfaces, ASurfClass** made) {
    // Clearing the output first means that each failure return leaves it null.
    if (made)
        *made = nullptr;
    if (surfaces.size() < 2 || surfaces[0] == nullptr || surfaces[0] == surfaces[1] ||
        DocEntities() == nullptr)
        return 0;
    ASurfClass* result = SurfCmd_NewSurface(kSurfKindJoin);
    if (result == nullptr)
        return 0;
    // The regeneration reads its settings from these fields.
    result->JoinMode = gJoinOptions.option1;
    result->JoinTolerance = SurfCmd_Settings().joinHeal;
    result->JoinTolerance2 = SurfCmd_Settings().joinStitch;
    result->JoinSetting3 = gJoinOptions.option2;
    qenList list;
    for (EntData* e : surfaces)
        if (e != nullptr)
            list.Append(e);
    int16_t answer = 0;
    {
        // The inner block ends the quiet object's life right after healing, before any of the
        // message boxes below can appear.
        const SurfQuietKernel quiet;
        answer = GEI_HealSurfaces(&list, result);
    }
    // Faces that sewing left apart (a gap wider than the tolerance) are no join.
    if ((answer == 1 || answer == 2) && KernelCountTopology(GEI_GetEntity(result), 2) != 1)
        answer = 0;
    // Just 1 and 2 count as success. On failure the new surface is unlinked and deleted, and the
    // sources have not yet been hidden or linked.
    if (answer != 1 && answer != 2) {
        LinkMgr::UnlinkEntity(result, 0, 0);
        delete result;
        Alerts().Ask(kMessageBoxOk, SurfCmd_Text(kJoinFailedText).c_str(),
                     SurfCmd_Text(kJoinFailedTitle).c_str());
        return 0;
    }
    // The display attributes are copied just from a first entity that is an ASurfClass, while the
    // layer is taken from it whatever its type.
    if (auto* first = dynamic_cast<ASurfClass*>(surfaces[0]))
        ASurfClass::CopyDisplayAttrs(first, result);
    result->Header.layer = surfaces[0]->Header.layer;
    result->Reversed = 0;
    result->SetSubType(kSurfKindJoin);
    DocEntities()->Add(result);
    result->EnsureDisplayData();
    result->UpdateExtents(17);
    result->Draw(1);
    UndoList* undo = DocUndo();
    if (undo)
        undo->InitList(SurfCmd_Text(kUndoJoin).c_str(), 1);
    // Null entries are skipped here as they were when the list was built, so the entities linked
    // and hidden are those that were healed.
    for (EntData* e : surfaces) {
        if (e == nullptr)
            continue;
        LinkMgr::AddLink(e, result, LINK_SURFACE_JOIN, 0, 1);
        HideWithUndo(e);
    }
    SurfCmd_RecordCreated(result);
    if (undo)
        undo->CloseList();
    if (gDocument)
        gDocument->extentsDirty = 1;
    // Answer 2 is a success with a notice: the join is already in the document and recorded when
    // the message appears, and it stays.
    if (answer == 2)
        Alerts().Ask(kMessageBoxOk, SurfCmd_Text(kJoinClosedText).c_str(),
                     SurfCmd_Text(kJoinClosedTitle).c_str());
    if (made)
        *made = result;
    return answer;
}

int16_t JoinCmd_CtrlHook(int16_t code) {
    // Without an application context the value is 0, so the test below returns before the context
    // is used. The hook answers 1 on each path, whether or not it opened the dialog.
    const int32_t ctrl = gAppContext ? gAppContext->inputCells[kCellCtrl] : 0;
    if (code != 0 || ctrl != -1 || gStitchDialogOpen)
        return 1;
    // The tap is used up.
    gAppContext->inputCells[kCellCtrl] = 0;
    // The flag is raised before the modal dialog runs and lowered after the dialog object is gone,
    // so a hook call arriving in between returns at once.
    gStitchDialogOpen = true;
    {
        qenStitchOptsDlgC dialog(0, 1);
        dialog.SetHealTol(SurfCmd_Settings().joinHeal);
        dialog.SetStitchTol(SurfCmd_Settings().joinStitch);
        dialog.SetOption1(gJoinOptions.option1);
        dialog.SetOption2(gJoinOptions.option2);
        dialog.SetOption3(2);
        // Any other way of closing the dialog keeps the old settings. Accepted values are used
        // from the next SurfCmd_JoinApply on.
        if (dialog.DoModal() == 1) {
            SurfCmd_Settings().joinHeal = dialog.GetHealTol();
            SurfCmd_Settings().joinStitch = dialog.GetStitchTol();
            gJoinOptions.option1 = dialog.GetOption1();
            gJoinOptions.option2 = dialog.GetOption2();
        }
    }
    gStitchDialogOpen = false;
    return 1;
}

void SurfCmd_Join() {
    // The hook is installed for the length of the command and removed at its end, so a Control tap
    // opens the options just while Join is running.
    if (gAppContext)
        gAppContext->SetCallback2(JoinCmd_CtrlHook);
    SelFilter filter = gSelect ? gSelect->filter : SelFilter();
    filter.requiredCount = 2;
    SelFilter_Set(&filter, QEN_ASURFACE, SELF_ONLY);
    // The defaults are restored once, before the loop, so settings changed in the dialog carry
    // over from one join to the next within the command.
    SurfCmd_JoinStart();
    while (!gBreakFlag) {
        if (SurfCmd_Pick(filter, kPromptJoin) && !gBreakFlag) {
            // The selection is copied into a vector because SurfCmd_JoinApply takes its surfaces
            // as a list; their order matters, as the first one supplies the layer and display
            // attributes.
            std::vector<EntData*> picked;
            for (int32_t i = 0; i < gSelect->GetCount(); ++i)
                if (EntData* e = gSelect->ItemEntity(i))
                    picked.push_back(e);
            SurfCmd_JoinApply(picked);
        }
        MessageLine::ClearPendingCancel();
        SurfCmd_Deselect();
    }
    if (gMsgLine)
        gMsgLine->Clear();
    RemoveHook(JoinCmd_CtrlHook);
}

void SurfCmdCombine_Reset() {
    // Just this file's own state is reset; the join tolerances in SurfCmd_Settings keep their
    // values until SurfCmd_JoinStart sets them.
    gJoinOptions = SurfJoinOptions();
    gStitchDialogOpen = false;
}
