// The state of the active drawing window's document that commands change: the modified mark.
#pragma once

#include <cstdint>

// Marks (non-zero) or clears the modified state of the active document.
void SetDocumentModified(int16_t modified);
bool IsDocumentModified();
