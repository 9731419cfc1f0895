/*
 * Orders picture-cache keys and empties entries, nulling the bitmap handle so a repeated release
 * skips the deletion.
 */
#include "input/skin_pict.h"

#include "app/win2d.h"

bool SkinPictKey_Less(const SkinPictKey& a, const SkinPictKey& b) {
    if (a.second != b.second)
        return a.second < b.second;
    return a.first < b.first;
}

void SkinPict::Clear() {
    if (bitmap)
        W2D_DeleteObject(bitmap);
    word0 = 0;
    word1 = 0;
    bitmap = nullptr;
    word3 = 0;
}
