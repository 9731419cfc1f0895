// The interface's side of the document events: snap points of rebuilt entities, the Edit
// menu's Undo, Redo and Resolve Links items, the File menu and the Edit Object palette follow
// what the document tells and are set from what they ask of it. Installed at start-up.
#pragma once

#include "document/document_events.h"

class UiDocumentEvents : public DocumentEvents {
public:
    // The drafting assistant rebuilds the entity's snap points.
    void EntityRebuilt(EntData* entity) override;
    // The File menu's item 7 is offered once the document holds changes.
    void ModifiedChanged() override;
    // The Edit menu's Undo and Redo texts from the undo history's state.
    void UndoHistoryChanged() override;
    // The Edit menu's Resolve Links item is offered while changes wait for it.
    void ResolvePendingChanged() override;
    // The Edit Object palette refreshes its page for a new or renamed layer and reloads its
    // pages when a layer went or its visibility changed.
    void LayersChanged(int16_t kind) override;
    // The menus that mirror the selection, the open pen pop-ups (while a document window is
    // active) and the feature tree.
    void SelectionChanged() override;
    // The selection's messages on the message line.
    void SelectionMessage(uint32_t id, int16_t kind) override;
    // The drafting assistant drops its inferences.
    void SelectionDropsInferences() override;
    // The Patterns pop-up shows the new default fill pattern.
    void DefaultFillPatternChanged() override;
    // The pen menus show the new default pen.
    void DefaultPenChanged() override;
    // The font lists show the fonts in use again.
    void UndoGroupClosed() override;
    // The feature tree lets go of the document's entities.
    void EntitiesClosing() override;
    // The feature tree shows the entities' new states.
    void EntitiesRegenerated() override;
};

// The instance installed at start-up.
UiDocumentEvents& UiDocEvents();
