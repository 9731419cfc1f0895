// The state of one open document and its modified flag.
#include "document/document.h"

#include "document/document_events.h"

Document* gDocument = nullptr;

void SetDocumentModified(bool modified) {
    if (!gDocument)
        return;
    gDocument->modified = modified ? 1 : 0;
    DocEvents().ModifiedChanged();
}

bool IsDocumentModified() { return gDocument && gDocument->modified != 0; }
