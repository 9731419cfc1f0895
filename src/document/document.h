// Document: one open document — its entity list, layer tree and undo history (the links live in
// its entities), whether it holds unsaved changes, the file it is bound to, the cached box of its displayable entities and whether entity extents must be
// recomputed, the propagation of changes over links (and whether changes wait for Resolve
// Links), and what is being edited (a drawing view, a symbol definition, a sketch). gDocument
// is the active document.
#pragma once

#include <cstdint>

#include "base/file_spec.h"

class EntData;
class EntListClass;
class FileSharingListener;
class LayerClass;
class UndoList;

class Document {
public:
    Document();
    // Deletes the entities with their list, the undo history and the layer tree.
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // The parts the document owns; the creator fills them (null while missing).
    EntListClass* entities = nullptr;  // the entity list, deleted entities marked in it
    LayerClass* layers = nullptr;      // the layer tree
    UndoList* undo = nullptr;          // the undo and redo history

    uint8_t modified = 0;          // the document holds unsaved changes (SetDocumentModified)
    FileSpec file;                 // the document's file; an empty name while it has none
    uint8_t extentsDirty = 0;      // entity extents must be recomputed
    uint8_t docBoxValid = 0;       // the cached document box is current
    double docBoxMin[3] = {-10, -10, -10};  // cached box of the displayable entities
    double docBoxMax[3] = {10, 10, 10};
    uint8_t linkPropagation = 1;   // changes propagate over links only while set
    uint8_t propagationState = 0;  // 0 normal, 1 in a batch, 2 batch refreshed the interface
    bool resolvePending = false;   // changed entities wait for Resolve Links (LinkMgr)
    EntData* activeDrawingView = nullptr;  // the drawing view being edited, null for the model
    uint8_t symbolEditing = 0;     // set while a symbol definition is edited
    uint8_t sketchMode = 0;        // set while a sketch is edited
};

// True for a document that exists (made and not yet deleted); windows use it to let go of the
// documents they show.
bool Document_IsLive(const Document* doc);

// Follows a change of network file sharing: every live document bound to a file it did not
// open read-only takes (on) or lets go of (off) the file's in-use lock.
FileSharingListener& Document_SharingLocks();

// The active document; null while none is open.
extern Document* gDocument;

// Makes a new empty document the active one (an entity list, the default layer tree and an
// empty undo history) and answers it; a document that was active stays the caller's.
Document* Document_CreateActive();

// The active document's entity list, layer tree and undo history; null without a document or
// while the part is missing.
inline EntListClass* DocEntities() { return gDocument ? gDocument->entities : nullptr; }
inline LayerClass* DocLayers() { return gDocument ? gDocument->layers : nullptr; }
inline UndoList* DocUndo() { return gDocument ? gDocument->undo : nullptr; }

// Sets or clears the active document's modified flag (nothing without a document) and tells
// the interface (DocumentEvents::ModifiedChanged).
void SetDocumentModified(bool modified);
// True while the active document holds unsaved changes.
bool IsDocumentModified();
