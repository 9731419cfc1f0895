// The window table of the document windows.
#include "display/window_table.h"

#include <memory>
#include <vector>

#include "app/app_context.h"
#include "app/frame_window.h"
#include "app/win_table.h"

namespace {
std::vector<std::unique_ptr<WindowRecord>>& Windows() {
    static std::vector<std::unique_ptr<WindowRecord>> windows;
    return windows;
}
int16_t gNextId = 1;
}  // namespace

int16_t OpenModelWindow(int16_t /*flags*/) {
    auto record = std::make_unique<WindowRecord>();
    record->id = gNextId++;
    const int16_t id = record->id;
    WindowRecord* made = record.get();
    Windows().push_back(std::move(record));
    // Inside the frame the record gets its document window.
    if (Win_MdiClient())
        Win_CreateAppWindow(made);
    if (gAppContext)
        gAppContext->activeWindow = id;
    return id;
}

int16_t FindWindowById(int16_t windowId, WindowRecord** out) {
    for (auto& w : Windows()) {
        if (w->id == windowId) {
            if (out)
                *out = w.get();
            return 1;
        }
    }
    return 0;
}

int16_t WindowCommand(int16_t windowId, int16_t operation) {
    WindowRecord* w = nullptr;
    if (!FindWindowById(windowId, &w))
        return 0;
    if (operation == 2)
        ++w->refreshCount;
    return 1;
}

void UpdateWindowTitle(int16_t windowId) {
    WindowRecord* w = nullptr;
    if (FindWindowById(windowId, &w))
        ++w->titleUpdates;
}

void View_UpdateViewMenuMarks() {}

int16_t SelectDrawWindow(int16_t windowId, int16_t mode) {
    if (!FindWindowById(windowId, nullptr))
        return 0;
    if (mode != 0 && mode != 6)
        Win_SelectAppWindow(windowId, mode);
    return 1;
}

void DrawWindow_ClearTable() { WindowTable_Reset(); }

void DrawWindow_DeleteAll() { WindowTable_Reset(); }

WindowRecord* WindowTable_AddRecord(int16_t kind) {
    auto record = std::make_unique<WindowRecord>();
    record->id = gNextId++;
    record->kind = kind;
    WindowRecord* made = record.get();
    Windows().push_back(std::move(record));
    return made;
}

bool WindowTable_Holds(const WindowRecord* record) {
    for (auto& w : Windows())
        if (w.get() == record)
            return true;
    return false;
}

void WindowTable_Reset() {
    for (auto& w : Windows())
        if (w->windowIndex >= 0)
            Win_DestroyAppWindow(w->windowIndex);
    Windows().clear();
    gNextId = 1;
}

int32_t WindowTable_Count() { return static_cast<int32_t>(Windows().size()); }
