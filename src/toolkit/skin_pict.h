// Skin pictures: a small element bitmap recoloured against a background source and colour
// coefficients, built once and kept in one program-wide cache keyed by (element id, size key),
// then stretched into the target rectangle on every paint.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/ds_line_font.h"
#include "platform/w32/types.h"

struct SkinPictSpec {
    int32_t elementId = 0;
    int32_t sizeKey = 0;
    int32_t skinType = 0;          // 0..4
    int32_t background = 0;        // type 1 a colour, 2 a bitmap resource
    std::string backgroundFile;    // type 3: the background picture's file name
    RGB8 keyColour;                // the transparent part of the picture
    int32_t unused1 = 0;
    int32_t unused2 = 0;
    uint8_t vertSeparation = 0;
    uint8_t horzSeparation = 0;
    double bgRed = 1.0, bgGreen = 1.0, bgBlue = 1.0;
    double fgRed = 1.0, fgGreen = 1.0, fgBlue = 1.0;
    int32_t folder = 0;
    uint8_t rowShift = 0;
    int32_t outWidth = 0;          // below 1: the picture's own size
    int32_t outHeight = 0;
};

// A pixel array, red | green << 8 | blue << 16 per pixel, rows top to bottom.
struct SkinPixels {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int32_t x, int32_t y) const;  // clamped to the last column and row
};

// The largest output side a picture is built at; larger requests are refused.
constexpr int32_t kSkinMaxSide = 4096;

// Recolours the element picture into an output of the spec's size (types 0 to 3). The
// background is the picture itself (type 0), the spec's colour (type 1) or `background` (types
// 2 and 3; a missing one counts as black). False for a picture of width or height 1 or less,
// a skin type outside 0..3 or an output side above kSkinMaxSide.
bool Skin_Recolour(const SkinPictSpec& spec, const SkinPixels& picture, const SkinPixels* background,
                   SkinPixels* out);

// ---- the cache ----

// A cache entry: the picture's size and its device bitmap (owned; null when the element picture
// was found nowhere).
struct SkinPict {
    int32_t width = 0;
    int32_t height = 0;
    w32::HBITMAP bitmap = nullptr;
};

// An entry with a bitmap exists for (element id, size key).
bool Skin_HasPict(int32_t elementId, int32_t sizeKey);
// Draws the entry of (|element id|, size key) stretched into the rectangle, or centred at its
// own size when `centred`; false (with an assertion) when there is none.
bool Skin_DrawPict(int16_t left, int16_t top, int16_t right, int16_t bottom, int32_t elementId,
                   int32_t sizeKey, bool centred);
// Deletes every entry's bitmap and empties the cache (skin preferences changed; tests).
void Skin_ClearCache();
// Builds the picture of the spec and stores it under (element id, size key), replacing an
// older entry. Type 4 stores the element picture unchanged.
bool Skin_GetOrCreatePict(const SkinPictSpec& spec);
// The recolouring proper, with the background of types 2 and 3 already loaded (null: black).
bool CreateSkinPict(const SkinPictSpec& spec, const SkinPixels* background);
// The number of entries (with or without a bitmap).
size_t Skin_CacheCount();
// The entry of (element id, size key), or null.
const SkinPict* Skin_FindPict(int32_t elementId, int32_t sizeKey);
