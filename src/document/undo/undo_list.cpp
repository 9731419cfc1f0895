// The undo history: the two stacks of undo commands, opening and closing a command, undo and
// redo, the Edit menu texts and the recorders of the undo actions.
#include "document/undo/undo_list.h"
#include "document/undo/undo_group_holder.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/istring.h"
#include "base/log.h"
#include "base/memory.h"
#include "base/text_utils.h"
#include "document/doc_extents.h"
#include "document/ent_data.h"
#include "document/layer_class.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/document.h"
#include "document/document_events.h"
#include "prefs/autosave.h"
#include "prefs/file_prefs_group.h"


namespace {

void Trace(const char* text) { LOGGER_TraceIn("Trace_Undo", text, __FILE__, __LINE__); }

const char* UndoText(uint32_t id) { return gIString ? gIString->GetString(id) : ""; }

void HistoryChanged() { DocEvents().UndoHistoryChanged(); }

// A command's name as the Edit menu shows it: a name that does not begin with the undo word
// (text 3771, which the redo item swaps for its own) gets it in front, so the item never reads
// as the bare name of the command ("Insert Catalog Part"). The command's number is not shown.
std::string MenuName(const char* name) {
    const char* word = UndoText(3771);
    const size_t n = std::strlen(word);
    if (!name || !*name)
        return std::string(word);
    if (n == 0 || std::strncmp(name, word, n) == 0)
        return std::string(name);
    return std::string(word) + " " + name;
}

UndoGroupHolder* gGroupHolder = nullptr;

// The holder of an open command ends it before another change of the history; true when one
// did.
bool EndHeldGroup() {
    UndoGroupHolder* holder = gGroupHolder;
    if (!holder)
        return false;
    gGroupHolder = nullptr;
    holder->EndHeldGroup();
    return true;
}

void SetPropagationState(uint8_t state) {
    if (gDocument)
        gDocument->propagationState = state;
}

} // namespace

// ---- commands -------------------------------------------------------------------------------

UndoCommand::UndoCommand(UndoList* owner, const char* text, int16_t counter, int16_t redo)
    : list(owner), number(counter), redoable(redo) {
    StrCopyN(name, text ? text : "", sizeof name);
}

UndoCommand::~UndoCommand() {
    while (UndoAction* a = first) {
        first = a->next;
        if (!first)
            last = nullptr;
        Trace("DeleteAction");
        delete a;
    }
}

void UndoCommand::AppendAction(UndoAction* action) {
    if (!action) {
        LOGGER_Assert("action", __FILE__, __LINE__);
        return;
    }
    action->command = this;
    action->next = nullptr;
    if (last)
        last->next = action;
    else
        first = action;
    last = action;
}

int32_t UndoCommand::CountActions() const {
    int32_t n = 0;
    for (UndoAction* a = first; a; a = a->next)
        ++n;
    return n;
}

UndoAction* UndoCommand::FindAction(int32_t kind, const EntData* entity) const {
    for (UndoAction* a = first; a; a = a->next)
        if (a->kind == kind && a->entity == entity)
            return a;
    return nullptr;
}

bool UndoCommand::Invariant() const {
    if (!list || (first == nullptr) != (last == nullptr) || (last && last->next))
        return false;
    for (UndoAction* a = first; a; a = a->next)
        if (a->command != this)
            return false;
    return true;
}

void UndoCommand::InvertTransform() {
    Matrix3D inverse;
    if (!Matrix3DInverse(&transform, &inverse)) {
        inverse = Matrix3D();
    } else if (inverse.GetType() == 4) {
        inverse.SetScale(transform.GetScale() != 0.0 ? 1.0 / transform.GetScale() : 1.0);
        inverse.SetOrigin(transform.GetOrigin());
    } else if (inverse.GetType() != 1) {
        inverse.SetType(64);
    }
    transform = inverse;
}

// ---- the history ----------------------------------------------------------------------------

UndoList::~UndoList() { ClearAll(); }

bool UndoList::Invariant() const {
    bool ok = counter_ >= 0 && (counter_ != 0 || (!undoTop_ && !redoTop_));
    for (UndoCommand* c = undoTop_; c; c = c->next)
        ok = ok && c->list == this && c->Invariant();
    for (UndoCommand* c = redoTop_; c; c = c->next)
        ok = ok && c->list == this && c->Invariant();
    if (!ok)
        LOGGER_Assert("Invariant()", __FILE__, __LINE__);
    return ok;
}

UndoGroupHolder* Undo_InstallGroupHolder(UndoGroupHolder* holder) {
    UndoGroupHolder* before = gGroupHolder;
    gGroupHolder = holder;
    return before;
}

bool UndoList::InitList(const char* name, int16_t redoable) {
    Trace("--->InitList");
    EndHeldGroup();
    counter_ = static_cast<int16_t>(static_cast<uint16_t>(counter_) + 1);
    auto* command = new (std::nothrow) UndoCommand(this, name, counter_, redoable);
    if (!command)
        return false;
    command->open = true;
    PushUndo(command);
    ClearRedo();
    HistoryChanged();
    Invariant();
    return true;
}

int16_t UndoList::CloseList() {
    Trace("<---CloseList");
    if (abortedCloses_ > 0) {
        --abortedCloses_;
        return 0;
    }
    UndoCommand* command = undoTop_;
    if (!command)
        return 1;
    command->open = false;
    int16_t kept = 1;
    // Subtype and layer changes keep the value they set, so that a redo can set it again.
    for (UndoAction* a = command->first; a; a = a->next)
        if (a->kind == UNDO_FLAG && (a->mode == 10 || a->mode == 11) && a->entity &&
            !a->hasAfterValue) {
            a->afterValue = a->mode == 10 ? a->entity->IsSubType(255) : a->entity->Header.layer;
            a->hasAfterValue = true;
        }
    if (command->first) {
        SetDocumentModified(true);
    } else {
        DiscardTopUndo();
        HistoryChanged();
        kept = 0;
    }
    if (gDocument)
        gDocument->docBoxValid = 0;
    double box[6];
    ComputeDocumentExtents(1, &box[0], &box[1], &box[2], &box[3], &box[4], &box[5], 0);
    Invariant();
    DocEvents().UndoGroupClosed();
    return kept;
}

void UndoList::PushUndo(UndoCommand* command) {
    if (!command)
        return;
    Trace((std::string("PushUndo...") + command->name).c_str());
    command->next = undoTop_;
    undoTop_ = command;
}

void UndoList::PushRedo(UndoCommand* command) {
    if (!command)
        return;
    Trace((std::string("PushRedo...") + command->name).c_str());
    command->next = redoTop_;
    redoTop_ = command;
}

UndoCommand* UndoList::PopUndo() {
    UndoCommand* c = undoTop_;
    if (c) {
        undoTop_ = c->next;
        c->next = nullptr;
    }
    return c;
}

UndoCommand* UndoList::PopRedo() {
    UndoCommand* c = redoTop_;
    if (c) {
        redoTop_ = c->next;
        c->next = nullptr;
    }
    return c;
}

int32_t UndoList::CountUndo() const {
    int32_t n = 0;
    for (UndoCommand* c = undoTop_; c; c = c->next)
        ++n;
    return n;
}

int32_t UndoList::CountRedo() const {
    int32_t n = 0;
    for (UndoCommand* c = redoTop_; c; c = c->next)
        ++n;
    return n;
}

void UndoList::FreeStack(UndoCommand* top) {
    while (top) {
        UndoCommand* next = top->next;
        delete top;
        top = next;
    }
}

void UndoList::ClearUndo() {
    Trace("ClearUndo");
    UndoCommand* top = undoTop_;
    undoTop_ = nullptr;  // off the stack before any entity a command owns is destroyed
    FreeStack(top);
    HistoryChanged();
}

void UndoList::ClearRedo() {
    Trace("ClearRedo");
    UndoCommand* top = redoTop_;
    redoTop_ = nullptr;
    FreeStack(top);
    HistoryChanged();
}

void UndoList::ClearAll() {
    ClearUndo();
    ClearRedo();
    abortedCloses_ = 0;
}

void UndoList::DiscardTopUndo() { delete PopUndo(); }

bool UndoList::AbortOpen() {
    if (!undoTop_ || !undoTop_->open)
        return false;
    Trace("AbortOpen");
    undoTop_->open = false;
    PerformUndo(1);
    ++abortedCloses_;
    return true;
}

void UndoList::SetCommandTransform(const Matrix3D& matrix) {
    if (!undoTop_)
        return;
    undoTop_->transform = matrix;
    undoTop_->InvertTransform();
}

std::string UndoList::UndoMenuText() const {
    std::string text;
    if (!undoTop_) {
        text = UndoText(1618);
    } else {
        text = MenuName(undoTop_->name);
    }
    text += "\tCtrl+Z";
    return text;
}

std::string UndoList::RedoMenuText() const {
    std::string text;
    if (!redoTop_) {
        text = UndoText(3984);
    } else {
        const std::string name = MenuName(redoTop_->name);
        char replaced[256];
        const char* pattern = UndoText(3771);
        if (!*pattern || !STR_ReplaceFirst(name.c_str(), replaced, pattern, UndoText(3985), sizeof replaced))
            StrCopyN(replaced, name.c_str(), sizeof replaced);
        text = replaced;
    }
    text += "\tCtrl+Y";
    return text;
}

void UndoList::PerformUndo(int16_t flags) {
    Trace("PerformUndo");
    // An undo while a held command is open takes back that command, and only it.
    if (EndHeldGroup())
        return;
    UndoCommand* command = undoTop_;
    if (!command) {
        LOGGER_Assert("topUndoCmd", __FILE__, __LINE__);
        return;
    }
    Select_RedrawBracket(1);
    bool repaintNeeded = false;
    SetPropagationState(1);
    // Actions appended while this runs (deleted children) are reached by the same walk.
    for (UndoAction* a = command->first; a; a = a->next)
        a->Undo(&repaintNeeded);
    command->MendLinks();
    SetPropagationState(0);
    PopUndo();
    HistoryChanged();
    SetPropagationState(1);
    for (UndoAction* a = command->first; a; a = a->next)
        if (a->kind == UNDO_LINKS && a->entity)
            LinkMgr::PropagateChange(1, a->entity);
    SetPropagationState(0);
    if (command->redoable && !(flags & 1)) {
        bool hasXform = false;
        for (UndoAction* a = command->first; a; a = a->next)
            hasXform = hasXform || a->kind == UNDO_XFORM;
        if (hasXform)
            command->InvertTransform();
        PushRedo(command);
        HistoryChanged();
    } else {
        ClearRedo();
        delete command;
    }
    LinkMgr::UpdateAll(0);
    UpdateAllExtents(1);
    if (gDocument)
        gDocument->docBoxValid = 0;
    {
        // An undo takes a command back from the automatic backup's count instead of adding one.
        AutoSaveSuspension uncounted;
        SetDocumentModified(true);
    }
    if (qenFilePrefsGroup* filing = PREFS_GetFileGroup())
        filing->UncountCommand(0);
    Select_RedrawBracket(2);
    Invariant();
}

void UndoList::PerformRedo() {
    Trace("PerformRedo");
    // Taking back a held command empties the redo stack: nothing is left to redo.
    if (EndHeldGroup())
        return;
    UndoCommand* command = redoTop_;
    if (!command) {
        LOGGER_Assert("topRedoCmd", __FILE__, __LINE__);
        return;
    }
    Select_RedrawBracket(1);
    bool repaintNeeded = false;
    SetPropagationState(1);
    for (UndoAction* a = command->first; a; a = a->next)
        a->Redo(&repaintNeeded);
    command->MendLinks();
    SetPropagationState(0);
    PopRedo();
    HistoryChanged();
    SetPropagationState(1);
    bool hasXform = false;
    for (UndoAction* a = command->first; a; a = a->next) {
        if (a->kind == UNDO_LINKS && a->entity)
            LinkMgr::PropagateChange(1, a->entity);
        hasXform = hasXform || a->kind == UNDO_XFORM;
    }
    SetPropagationState(0);
    if (hasXform)
        command->InvertTransform();
    PushUndo(command);
    HistoryChanged();
    LinkMgr::UpdateAll(0);
    UpdateAllExtents(1);
    if (gDocument)
        gDocument->docBoxValid = 0;
    SetDocumentModified(true);
    Select_RedrawBracket(2);
    Invariant();
}

void UndoList::ForgetEntity(const EntData* gone) {
    if (!gone)
        return;
    for (UndoCommand* c = undoTop_; c; c = c->next)
        for (UndoAction* a = c->first; a; a = a->next)
            a->ForgetEntity(gone);
    for (UndoCommand* c = redoTop_; c; c = c->next)
        for (UndoAction* a = c->first; a; a = a->next)
            a->ForgetEntity(gone);
}

void Undo_DoUndo(int16_t flags) {
    if (!DocUndo() || DocUndo()->IsUndoEmpty())
        return;
    DocUndo()->PerformUndo(flags);
    double box[6];
    ComputeDocumentExtents(1, &box[0], &box[1], &box[2], &box[3], &box[4], &box[5], 0);
}

void Undo_DoRedo(int16_t /*flags*/) {
    if (!DocUndo() || DocUndo()->IsRedoEmpty())
        return;
    DocUndo()->PerformRedo();
    double box[6];
    ComputeDocumentExtents(1, &box[0], &box[1], &box[2], &box[3], &box[4], &box[5], 0);
}
