// The state of one open document.
#include "document/document.h"

Document* gDocument = nullptr;
