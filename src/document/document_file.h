// Reading a native document file into the open document.
#pragma once

#include <cstdint>

#include "base/ds_line_font.h"

class FileSpec;

// What the reader found besides the entities.
struct DocReadResult {
    RGB8 background;
    int16_t hasBackground = 0;
    int16_t showStoredView = 0;
    int16_t colorScheme = 0;  // 0, 1 or 3
};

// Reads the document from the stream open in spec.stream into a new document, or for mode 102
// into the open one; 1 on success.
int16_t FILE_ReadDocument(FileSpec* spec, uint8_t streamKind, DocReadResult* result,
                          double version, int16_t mode, int16_t flag);
