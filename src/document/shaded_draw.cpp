// The installed shaded drawing.
#include "document/shaded_draw.h"

namespace {
// Starts with null pointers, so drawing answers 0 and both questions false until hooks are
// installed.
ShadedDrawHooks gHooks;
}

ShadedDrawHooks Doc_InstallShadedDraw(const ShadedDrawHooks& hooks) {
    // Copied before being overwritten, so a caller can put the earlier set back later.
    const ShadedDrawHooks old = gHooks;
    gHooks = hooks;
    return old;
}

int32_t Doc_DrawShaded(EntData* entity, int16_t kind, int16_t mode) {
    return gHooks.draw ? gHooks.draw(entity, kind, mode) : 0;
}

bool Doc_FacetEdgesShown() { return gHooks.facetEdges && gHooks.facetEdges(); }

bool Doc_TransparencyShown() { return gHooks.transparency && gHooks.transparency(); }
