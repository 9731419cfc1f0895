// The modified mark of the active document, kept in the application context.
#include "display/doc_window.h"

#include "base/app_context.h"

void SetDocumentModified(int16_t modified) {
    if (gAppContext)
        gAppContext->documentModified = modified ? 1 : 0;
}

bool IsDocumentModified() { return gAppContext && gAppContext->documentModified != 0; }
