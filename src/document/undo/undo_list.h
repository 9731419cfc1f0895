// UndoList: the undo history of a document, two stacks of undo commands; each command holds
// the typed undo actions its command recorded, in recording order. A state block with restore
// and free functions keeps what goes beyond points, header and links.
#pragma once

#include <cstdint>
#include <string>

#include "document/flag_data.h"
#include "math/matrix3d.h"
#include "math/pt3d.h"
#include "document/document.h"

class EntData;
class UndoCommand;
class UndoList;
struct LinkRecord;

// Action kinds; valid kinds lie strictly between the two limits.
constexpr int16_t UNDO_MIN_ACTION_TYPE = 0;
constexpr int16_t UNDO_PTS = 1;
constexpr int16_t UNDO_FLAGS = 2;
constexpr int16_t UNDO_REMOVE = 3;
constexpr int16_t UNDO_XFORM = 4;
constexpr int16_t UNDO_FLAG = 5;
constexpr int16_t UNDO_MISC_DATA = 6;
constexpr int16_t UNDO_MISC = UNDO_MISC_DATA;
constexpr int16_t UNDO_LINKS = 7;
constexpr int16_t UNDO_UNGROUP = 8;
constexpr int16_t UNDO_REPLACE_LINKS = 9;
constexpr int16_t UNDO_VIEW = 10;
constexpr int16_t UNDO_REDO_DELETE = 11;
constexpr int16_t UNDO_LAYER_VISIBLE = 12;
constexpr int16_t UNDO_LAYER_WORK = 13;
constexpr int16_t UNDO_LAYER_REMOVE = 14;
constexpr int16_t UNDO_ACURVE_COPY = 15;
constexpr int16_t UNDO_MAX_ACTION_TYPE = 16;

// Restores a state block into its entity (1 when it did; it takes over what the block owns);
// frees a block's own resources when the block is discarded unused.
using UndoRestoreFunc = int16_t (*)(EntData* entity, void* data, int32_t size);
using UndoFreeFunc = void (*)(void* data, int32_t size);

class UndoAction {
public:
    UndoAction() = default;
    ~UndoAction();
    UndoAction(const UndoAction&) = delete;
    UndoAction& operator=(const UndoAction&) = delete;

    UndoAction* Next() const { return next; }
    // Perform the action backwards or forwards; only a view action asks for a repaint.
    void Undo(bool* repaintNeeded);
    void Redo(bool* repaintNeeded);
    // Forgets every pointer to the entity (it is being destroyed): the action then does nothing
    // for it.
    void ForgetEntity(const EntData* gone);

    int32_t kind = 0;
    int32_t mode = 0;
    UndoCommand* command = nullptr;
    int32_t pointCount = 0;
    int32_t value = 0;
    int32_t afterValue = 0;       // UNDO_FLAG modes 10 and 11: the value after the change
    bool hasAfterValue = false;
    Pt3D* points = nullptr;
    FlagData* header = nullptr;
    EntData* entity = nullptr;
    EntData* second = nullptr;
    UndoAction* next = nullptr;
    LinkRecord* copyLinks = nullptr;
    LinkRecord* otherLinks = nullptr;
    bool otherLinksSet = false;   // otherLinks holds a chain taken at the last run (maybe empty)
    uint8_t* misc = nullptr;
    int32_t miscSize = 0;
    UndoRestoreFunc restore = nullptr;
    UndoFreeFunc freeFunc = nullptr;
    int16_t layer = 0;

private:
    void RunPts();
    void RunFlags();
    void RunLinks();
    void RunReplaceLinks();
    void RunView(bool* repaintNeeded);
    void RunTransform();
    void RunMisc();
    void UndoFlag();
    void RedoFlag();
};

class UndoCommand {
public:
    UndoCommand(UndoList* owner, const char* name, int16_t number, int16_t redoable);
    ~UndoCommand();
    UndoCommand(const UndoCommand&) = delete;
    UndoCommand& operator=(const UndoCommand&) = delete;

    UndoList* List() const { return list; }
    void AppendAction(UndoAction* action);
    UndoAction* FirstAction() const { return first; }
    int32_t CountActions() const;
    UndoAction* FindAction(int32_t kind, const EntData* entity) const;
    bool Invariant() const;
    // Replaces the transform by its inverse (identity for a singular matrix).
    void InvertTransform();
    // After the actions ran: the far ends of the link chains they put back agree with them.
    void MendLinks();

    UndoList* list = nullptr;
    char name[50] = {};
    int16_t number = 0;
    int16_t redoable = 1;
    bool open = false;  // opened by InitList and not closed yet
    Matrix3D transform;
    UndoAction* first = nullptr;
    UndoAction* last = nullptr;
    UndoCommand* next = nullptr;
};

class UndoList {
public:
    UndoList() = default;
    ~UndoList();
    UndoList(const UndoList&) = delete;
    UndoList& operator=(const UndoList&) = delete;

    // Opens a command (the name cut to 49 characters) and empties the redo stack.
    bool InitList(const char* name, int16_t redoable);
    // 1 when the command was kept (or none was open), 0 when it was empty and dropped, or when
    // AbortOpen had already taken it (the close then closes nothing).
    int16_t CloseList();
    // Undoes and discards the open command (the newest, opened by InitList and not closed):
    // the next CloseList closes nothing. A second abort before that close, or one without an
    // open command, changes nothing, so an earlier command is never undone. True when it did.
    bool AbortOpen();
    void PerformUndo(int16_t flags);
    void PerformRedo();

    void PushUndo(UndoCommand* command);
    void PushRedo(UndoCommand* command);
    UndoCommand* PopUndo();
    UndoCommand* PopRedo();
    UndoCommand* TopUndoCmd() const { return undoTop_; }
    UndoCommand* TopRedoCmd() const { return redoTop_; }
    bool IsUndoEmpty() const { return !undoTop_; }
    bool IsRedoEmpty() const { return !redoTop_; }
    int32_t CountUndo() const;
    int32_t CountRedo() const;
    void ClearUndo();
    void ClearRedo();
    void ClearAll();
    void Reset() { ClearAll(); }
    void DiscardTopUndo();
    void SetCommandTransform(const Matrix3D& matrix);
    // The Edit menu's Undo and Redo texts: the newest command's name and number (for Redo
    // with text 3771 of the name replaced by text 3985), or the plain text 1618 or 3984 while
    // the stack is empty; each followed by its shortcut. Every change of the stacks is told to
    // the interface (DocumentEvents::UndoHistoryChanged), which asks for them.
    std::string UndoMenuText() const;
    std::string RedoMenuText() const;
    int16_t CommandCounter() const { return counter_; }
    bool Invariant() const;

    // Recorders: each appends to the newest command of the undo stack; false without one.
    bool SavePts(EntData* entity);
    bool SaveFlags(EntData* entity);
    bool SaveRemove(EntData* entity, int32_t mode);
    bool SaveXform(EntData* entity);
    bool SaveFlag(EntData* entity, int32_t mode);
    bool SaveMiscData(EntData* entity, const void* data, int32_t size, UndoRestoreFunc restore,
                      UndoFreeFunc free);
    bool SaveLinks(EntData* entity);
    bool SaveUngroup(EntData* group, EntData* member);
    bool SaveReplaceLinks(EntData* oldEntity, EntData* newEntity);
    bool SaveView();
    bool SaveLayerVisible(int16_t layer);
    bool SaveLayerWork(int16_t layer);
    bool SaveLayerRemove(int16_t layer);
    bool SaveLayerState();
    bool SaveACurveCopy(EntData* curve);
    // Appended by the undo of UNDO_REMOVE for a child that it deleted.
    bool SaveRedoDelete(EntData* child);

    // Every action of both stacks forgets the entity (called when an entity is destroyed).
    void ForgetEntity(const EntData* gone);

    // While an action runs its state block, the class's new state block is caught here.
    UndoAction* captureFor = nullptr;

private:
    UndoAction* NewAction(int32_t kind, EntData* entity);
    static void FreeStack(UndoCommand* top);

    UndoCommand* undoTop_ = nullptr;
    UndoCommand* redoTop_ = nullptr;
    int16_t counter_ = 0;
    int16_t abortedCloses_ = 0;  // CloseList calls that belong to aborted commands
};

// The undo history of the active document; null without one.

// The Edit menu's Undo and Redo: nothing without an active history or with an empty stack.
void Undo_DoUndo(int16_t flags);
void Undo_DoRedo(int16_t flags);
