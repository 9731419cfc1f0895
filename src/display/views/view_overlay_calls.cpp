// The least of what the view drawing calls before its owners exist.
#include "display/views/view_overlay_calls.h"

#include "renderdata/sun_settings.h"
#include "display/views/view_renderer.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "entities/font_table.h"
#include "entities/text_class.h"
#include "views/view_class.h"
#include "workplane/cp_class.h"


namespace {
// Sends render requests to whichever renderer is installed, with a default ViewRenderer in its
// place until then, so callers need no null test, and answers small questions about the sun glyph
// and text fonts.
ViewRenderer g_noRenderer;
ViewRenderer* g_renderer = &g_noRenderer;
}  // namespace

ViewRenderer& View_Renderer() { return *g_renderer; }
// Returns the renderer replaced, or null if the default was in place, so handing the result back
// later restores the former state. Only the pointer is kept; the caller's object must outlive its
// installation.
ViewRenderer* View_InstallRenderer(ViewRenderer* renderer) {
    ViewRenderer* before = g_renderer == &g_noRenderer ? nullptr : g_renderer;
    g_renderer = renderer ? renderer : &g_noRenderer;
    return before;
}

void ren2_MenuRender(int32_t code, int16_t toFile, int16_t region) { View_Renderer().Render(code, toFile, region); }
int16_t ren2_InteractiveRender(int32_t code) { return View_Renderer().Rerender(code); }
bool SunGlyphShown() {
    const SunSettings* sun = RENU_GetModelSunSettings(0);
    return sun && sun->draw_compass && sun->is_on;
}
bool TextIsInStrokeFont(EntData* text) {
    // The cast gives null for a null entity or another kind, which answers false.
    const auto* t = dynamic_cast<const TextClass*>(text);
    return t && t->GetFontId() == kFontPlotterId;
}
bool PolygonDrawnInScene(EntData* /*polygon*/) { return false; }

void CollectOverlayEntities(EntListClass* /*list*/, int16_t /*kind*/) {}

void DrawingViewScenePass(EntData* drawingView) {
    if (drawingView)
        drawingView->DrawGeometry(1);
}
