// The render class of entities and the filter of the entities a render takes.
#include "renderdata/render_entity_filter.h"

#include <cstring>

#include "base/istring.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/layer_class.h"

int16_t RENDER_EntityClass(const EntData* entity) {
    if (!entity)
        return 0;
    switch (entity->Header.typeCode) {
    case 1: case 5: case 6: case 7: case 8: case 9: case 10: case 11: case 12: case 13:
    case 16: case 17: case 26: case 31: case 32: case 33: case 37: return 1;
    case 2: case 3: case 4: case 15: case 20: case 22: return 2;
    default: return 0;
    }
}

int16_t RENDER_IsEntityRenderable(EntData* entity, const RenderFilter& filter) {
    if (!entity)
        return 0;
    if (filter.sheetLayersOnly) {
        char name[256] = {};
        LayerClass* layers = DocLayers();
        IStringRef sheet(3740);
        if (!layers || !layers->GetLayerName(static_cast<uint16_t>(entity->GetLayer()), name, sizeof name) ||
            !std::strstr(name, sheet.Text()))
            return 0;
    }
    if (entity->Header.drawingViewId != 0)
        return 0;
    const int16_t kind = RENDER_EntityClass(entity);
    // A picture renders as the flat surface it lies on, with the surfaces.
    const bool picture = entity->Header.typeCode == 26;
    const bool passes = (kind == 1 && !picture && filter.curves) ||
                        ((kind == 2 || picture) && filter.surfaces);
    return passes && entity->IsDisplayable() ? 1 : 0;
}
