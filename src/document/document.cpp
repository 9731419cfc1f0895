// One open document: its parts and its modified flag.
#include "document/document.h"

#include "document/document_events.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "document/undo_list.h"

Document* gDocument = nullptr;

Document::~Document() {
    if (entities) {
        entities->Clear(true);
        delete entities;
    }
    delete undo;
    delete layers;
}

void SetDocumentModified(bool modified) {
    if (!gDocument)
        return;
    gDocument->modified = modified ? 1 : 0;
    DocEvents().ModifiedChanged();
}

bool IsDocumentModified() { return gDocument && gDocument->modified != 0; }
