// The value-entry bar's entity mode.
#include "input/entry_bar.h"

namespace {
bool gExists = false;
int16_t gEntityMode = 1;
}  // namespace

bool EntryBar_Exists() { return gExists; }
void EntryBar_SetExists(bool exists) {
    gExists = exists;
    gEntityMode = 1;
}
void EntryBar_SetEntityMode(int16_t mode, int16_t) { gEntityMode = mode; }
int16_t EntryBar_GetEntityMode() { return gEntityMode; }

namespace {
int32_t gFocusCycles = 0;
}  // namespace

void EntryBar_CycleFocus() { ++gFocusCycles; }
int32_t EntryBar_FocusCycles() { return gFocusCycles; }

namespace {
int32_t gEntryBarClicks = 0;
}  // namespace

void EntryBar_Redraw(int16_t /*mode*/) {}

int16_t EntryBar_HandleClick(int16_t /*windowId*/, int16_t /*x*/, int16_t /*y*/) {
    ++gEntryBarClicks;
    return 0;
}

int32_t EntryBar_ClicksReceived() { return gEntryBarClicks; }
void EntryBar_ResetClicks() { gEntryBarClicks = 0; }

namespace {
void* gEntity = nullptr;
}  // namespace

void EntryBar_CommitIfTyped() {}
void EntryBar_SetEntity(void* entity) { gEntity = entity; }
void* EntryBar_GetEntity() { return gEntity; }
int16_t EntryBar_TypeKey(uint8_t /*key*/) { return 0; }
