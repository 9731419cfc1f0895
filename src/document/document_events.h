// What the interface hears of the document: events the document and model layers raise and
// the interface layer acts on (snap points, menu states, the window title, palettes). Where
// the interface shows a state of the document, the event only says that it changed and the
// interface asks the document for it. The interface installs its implementation at start-up;
// the default does nothing.
#pragma once

#include <cstdint>

class EntData;

class DocumentEvents {
public:
    virtual ~DocumentEvents() = default;
    // An entity's geometry was rebuilt: the drafting assistant rebuilds its snap points.
    virtual void EntityRebuilt(EntData* /*entity*/) {}
    // The active document's modified flag was set or cleared (IsDocumentModified).
    virtual void ModifiedChanged() {}
    // A command was opened, kept, dropped, undone or redone, or a stack was emptied: the Edit
    // menu asks the undo history for its texts (UndoList::UndoMenuText, RedoMenuText).
    virtual void UndoHistoryChanged() {}
    // Whether changed entities wait for Resolve Links was set again (LinkMgr::ResolvePending).
    virtual void ResolvePendingChanged() {}
    // The layer tree changed; kind is one of the kDocChange... values of document/doc_change.h.
    virtual void LayersChanged(int16_t /*kind*/) {}
    // The outermost redraw bracket of the selection closed: the menus and panels that mirror
    // the selection are refreshed.
    virtual void SelectionChanged() {}
    // A message of the selection on the message line (kind 4 shows the text of the id, 5
    // clears the line).
    virtual void SelectionMessage(uint32_t /*id*/, int16_t /*kind*/) {}
    // The selection changed an entity's state: the drafting assistant drops its inferences.
    virtual void SelectionDropsInferences() {}
    // The default fill pattern of new polygons changed: the Patterns pop-up shows it.
    virtual void DefaultFillPatternChanged() {}
    // The current layer gave its pen to the default pen: the pen menus show it.
    virtual void DefaultPenChanged() {}
    // An undo group was closed (kept or dropped): the font lists show the fonts in use.
    virtual void UndoGroupClosed() {}
    // The document's entities are about to be freed (its close): whatever shows them lets go.
    virtual void EntitiesClosing() {}
    // The changed entities were regenerated (LinkMgr::UpdateAll): their states may differ.
    virtual void EntitiesRegenerated() {}
};

// The installed listener (the default while none is).
DocumentEvents& DocEvents();
// Installs a listener (null restores the default); the caller keeps it alive while installed.
// Answers the one installed before.
DocumentEvents* DocEvents_Install(DocumentEvents* events);

// While it lives no listener hears of the document (the display curves a solid or surface
// makes for itself belong to it, not to the document).
class QuietDocumentEvents {
public:
    QuietDocumentEvents() : previous_(DocEvents_Install(&silent_)) {}
    ~QuietDocumentEvents() { DocEvents_Install(previous_); }
    QuietDocumentEvents(const QuietDocumentEvents&) = delete;
    QuietDocumentEvents& operator=(const QuietDocumentEvents&) = delete;

private:
    DocumentEvents silent_;
    DocumentEvents* previous_;
};
