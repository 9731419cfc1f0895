// The shaded drawing of solids and surfaces that entity drawing asks the renderer for: the
// interface installs it; without it nothing draws shaded.
#pragma once

#include <cstdint>

class EntData;

struct ShadedDrawHooks {
    // Kind 0 the faces in the display mode, kind 38 the analysis overlays; what was drawn.
    int32_t (*draw)(EntData* entity, int16_t kind, int16_t mode) = nullptr;
    // Whether facet edges are drawn in the facet-edge display mode.
    bool (*facetEdges)() = nullptr;
    // Whether the view draws transparency.
    bool (*transparency)() = nullptr;
};

// Installs the hooks; the previous ones are answered.
ShadedDrawHooks Doc_InstallShadedDraw(const ShadedDrawHooks& hooks);
int32_t Doc_DrawShaded(EntData* entity, int16_t kind, int16_t mode);
bool Doc_FacetEdgesShown();
bool Doc_TransparencyShown();
