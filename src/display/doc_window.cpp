// The modified mark of the active document, kept by the document.
#include "display/doc_window.h"

#include "document/document.h"

bool IsDocumentModified() { return gDocument && gDocument->modified != 0; }
