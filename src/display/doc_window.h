// The state of the active drawing window's document that commands change: the modified mark.
#pragma once

#include <cstdint>

#include "display/window_table.h"  // SetDocumentModified

// True while the active document has unsaved changes.
bool IsDocumentModified();
