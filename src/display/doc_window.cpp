// The modified mark of the active document, kept in the application context.
#include "display/doc_window.h"

#include "base/app_context.h"

bool IsDocumentModified() { return gAppContext && gAppContext->documentModified != 0; }
