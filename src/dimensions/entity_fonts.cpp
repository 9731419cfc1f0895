// The fonts of entities.
#include "dimensions/entity_fonts.h"

#include "dimensions/dimen_class.h"
#include "document/ent_data.h"
#include "entities/text_class.h"
#include "renderdata/render_decal.h"

// Reads the font id of a text, dimension or decal entity, once the caller's type and subtype equal
// the entity's own and the cast to the class for that type succeeds.
bool GetFontOfEntity(int32_t type, int32_t subtype, EntData* entity, int16_t* font) {
    if (entity == nullptr || entity->IsType(0) != type ||
        static_cast<int32_t>(entity->IsSubType(255)) != subtype)
        return false;
    int16_t id = 0;
    if (type == QEN_TEXT) {
        auto* text = dynamic_cast<TextClass*>(entity);
        if (text == nullptr)
            return false;
        id = text->GetFontId();
    } else if (type == QEN_DIMENSION) {
        auto* dimension = dynamic_cast<DimenClass*>(entity);
        if (dimension == nullptr)
            return false;
        id = dimension->GetFontNumber();
    } else if (type == QEN_DECAL) {
        // A decal has a font only while its mask is a text.
        auto* decal = dynamic_cast<qenRenderDecal*>(entity);
        if (decal == nullptr || !decal->GetMaskFont(&id))
            return false;
    } else {
        return false;
    }
    // The id goes out only on success, so a false return leaves the caller's value untouched; a
    // null font turns the call into a plain test.
    if (font)
        *font = id;
    return true;
}

bool GetEntityFontId(EntData* entity, int16_t* font) {
    // Null is tested first because the entity is asked for its own type here.
    return entity != nullptr &&
           GetFontOfEntity(entity->IsType(0), entity->IsSubType(255), entity, font);
}
