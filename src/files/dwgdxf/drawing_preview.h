// The preview picture the DWG export gives a drawing: model space from above in a small BMP.
#pragma once

#include "files/drawing/group.h"

namespace drawing {
class Database;
}

// The picture (an 8-bit BMP without its file header, 256 by 192 pixels, white on black) of the
// database's model space; empty when model space draws nothing.
drawing::Bytes DrawingPreview(const drawing::Database& db);
