// A document listener for the tests: it counts what the document tells the interface and
// installs itself while it lives (the fixtures' resets put the default back as well).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "document/document_events.h"

namespace zdtest {

class RecordingDocEvents : public DocumentEvents {
public:
    RecordingDocEvents() { before_ = DocEvents_Install(this); }
    ~RecordingDocEvents() override { DocEvents_Install(before_); }
    RecordingDocEvents(const RecordingDocEvents&) = delete;
    RecordingDocEvents& operator=(const RecordingDocEvents&) = delete;

    void EntityRebuilt(EntData* entity) override { rebuilt.push_back(entity); }
    void ModifiedChanged() override { ++modified; }
    void UndoHistoryChanged() override { ++undoHistory; }
    void ResolvePendingChanged() override { ++resolvePending; }
    void LayersChanged(int16_t kind) override { layers.push_back(kind); }
    void SelectionChanged() override { ++selectionChanged; }
    void SelectionMessage(uint32_t id, int16_t kind) override {
        messages.push_back({id, kind});
    }

    std::vector<EntData*> rebuilt;
    int modified = 0;
    int undoHistory = 0;
    int resolvePending = 0;
    std::vector<int16_t> layers;
    int selectionChanged = 0;
    std::vector<std::pair<uint32_t, int16_t>> messages;

private:
    DocumentEvents* before_ = nullptr;
};

}  // namespace zdtest
