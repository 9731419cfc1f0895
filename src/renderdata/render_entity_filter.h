// Which entities of the document a render takes: the render class of an entity (curve-like or
// surface-like) and the filter of the render command's entity collection.
#pragma once

#include <cstdint>

class EntData;

// 1 curve-like, 2 surface-like and solid, 0 not rendered.
int16_t RENDER_EntityClass(const EntData* entity);

// Curve-like entities pass with curves, surface-like and solid ones with surfaces; with
// sheetLayersOnly only those on layers whose name contains text 3740.
struct RenderFilter {
    int16_t curves = 0;
    int16_t surfaces = 1;
    int16_t sheetLayersOnly = 0;
};
// Refuses entities of a drawing view, entities that are not displayable and those the filter
// leaves out.
int16_t RENDER_IsEntityRenderable(EntData* entity, const RenderFilter& filter);
