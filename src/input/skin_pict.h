// Two small routines of the dialog toolkit's skin-picture cache: the order of its keys and the
// release of one entry. The cache itself (look-up, creation, drawing) is the toolkit's.
#pragma once

#include <cstdint>

#include "platform/w32/types.h"

// The key of a cached skin picture: two numbers in the order the cache's look-up passes them.
struct SkinPictKey {
    int32_t first = 0;
    int32_t second = 0;
};

// The cache's only ordering: by the second number, then by the first (signed throughout).
bool SkinPictKey_Less(const SkinPictKey& a, const SkinPictKey& b);

// One cache entry: two words the cache fills when it creates the picture, the picture's
// bitmap (null when none) and a fourth word.
struct SkinPict {
    int32_t word0 = 0;
    int32_t word1 = 0;
    w32::HBITMAP bitmap = nullptr;
    int32_t word3 = 0;

    // Deletes the bitmap when there is one, then zeroes the entry; harmless when repeated.
    void Clear();
};
