// The font an entity's text is written in: a text's own font, a dimension's font number. A
// decal masked by a text (mask mode 102) keeps only the text's characters in this program, no
// font of its own, so it names none.
#pragma once

#include <cstdint>

class EntData;

// True with the font id of a text (its font) or a dimension (its font number); false for every
// other entity and for none.
bool GetEntityFontId(EntData* entity, int16_t* font);
// The same, the type and subtype given by the caller (as the entity's own); false when they are
// not those of a text or a dimension, or do not match the entity.
bool GetFontOfEntity(int32_t type, int32_t subtype, EntData* entity, int16_t* font);
