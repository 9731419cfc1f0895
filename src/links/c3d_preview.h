// The preview of a catalog part file: the part the file builds, drawn shaded from the side in
// a rectangle of the active model window, then taken away again; nothing reaches the document.
#pragma once

#include <cstdint>

#include "platform/w32/types.h"

class FileSpec;

// Draws the part of the file (folder and name of the spec) in the rectangle (pixels of the
// active model window) from the preview view "c3dView" fitted to the part; the document's
// entities, the current view and the model window's drawing are left as they were. 1 when a
// part was drawn; 0 without a document or a model window, or when the file makes no solid.
int16_t Catalog_PreviewPartFile(const FileSpec* file, const w32::RECT& rect);
