// UndoList: the undo history of a document. Commands record typed undo actions of the entities
// they change; a state block with restore and free functions keeps what goes beyond points,
// header and links.
#pragma once

#include <cstdint>
#include <vector>

#include "document/flag_data.h"
#include "math/pt3d.h"

class EntData;

// Action kinds; valid kinds lie strictly between the two limits.
constexpr int16_t UNDO_MIN_ACTION_TYPE = 0;
constexpr int16_t UNDO_PTS = 1;
constexpr int16_t UNDO_FLAGS = 2;
constexpr int16_t UNDO_REMOVE = 3;
constexpr int16_t UNDO_FLAG = 5;
constexpr int16_t UNDO_MISC = 6;
constexpr int16_t UNDO_MAX_ACTION_TYPE = 16;

// Restores a state block into its entity (1 when it did); frees a block's own resources.
using UndoRestoreFunc = int16_t (*)(EntData* entity, void* data, int32_t size);
using UndoFreeFunc = void (*)(void* data, int32_t size);

struct UndoAction {
    int16_t kind = 0;
    EntData* entity = nullptr;
    int32_t value = 0;
    std::vector<Pt3D> points;   // UNDO_PTS
    FlagData header;            // UNDO_FLAGS
    std::vector<uint8_t> data;  // state block
    UndoRestoreFunc restore = nullptr;
    UndoFreeFunc free = nullptr;
};

class UndoList {
public:
    UndoList() = default;
    ~UndoList();
    UndoList(const UndoList&) = delete;
    UndoList& operator=(const UndoList&) = delete;

    void SavePts(EntData* entity);
    void SaveFlags(EntData* entity);
    void SaveRemove(EntData* entity, int32_t value);
    void SaveFlag(EntData* entity, int32_t value);
    // Keeps a copy of size bytes of data with the functions that restore and free it.
    void SaveMiscData(EntData* entity, const void* data, int32_t size, UndoRestoreFunc restore,
                      UndoFreeFunc free);

    // The actions recorded, oldest first.
    const std::vector<UndoAction>& Actions() const { return actions_; }
    // Frees every action.
    void ClearAll();

private:
    std::vector<UndoAction> actions_;
};

// The undo history of the active document; null without one.
extern UndoList* gUndo;
