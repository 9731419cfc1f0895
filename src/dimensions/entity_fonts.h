// The font an entity's text is written in: a text's own font, a dimension's font number, the
// font of a decal's mask text (mask mode 102).
#pragma once

#include <cstdint>

class EntData;

// True with the font id of a text (its font), a dimension (its font number) or a decal whose
// mask is a text (the mask text's font); false for every other entity and for none.
bool GetEntityFontId(EntData* entity, int16_t* font);
// The same, the type and subtype given by the caller (as the entity's own); false when they are
// not those of a text, a dimension or a text-masked decal, or do not match the entity.
bool GetFontOfEntity(int32_t type, int32_t subtype, EntData* entity, int16_t* font);
