// What the view drawing calls of the drawing primitives, the overlays, the renderer and the
// entity kinds that are not built yet. Each answers honestly for what exists now: the
// overlays and the box draw nothing until they are built, texts and polygons are drawn over
// the picture, there is no renderer and no sun. The display modes and the software shading
// are display/analysis/analysis_display.h's.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

class EntData;
class EntListClass;

// The display-mode drawing command (display/analysis/analysis_display.h).
void RENDER_DrawDisplayMode(int16_t mode);
// Renders the active view in a render choice (1-6, -1), into a file or over a dragged region
// (display/views/view_renderer.h).
void ren2_MenuRender(int32_t code, int16_t toFile = 0, int16_t region = 0);
// The interactive re-render of a choice 7 to 12 (ViewRenderer::Rerender).
int16_t ren2_InteractiveRender(int32_t code);
// Whether the model's sun settings ask for the sun glyph.
bool SunGlyphShown();
// A text drawn in the stroke font (32000) belongs to the depth-tested scene.
bool TextIsInStrokeFont(EntData* text);
// A polygon whose first option byte is set and second clear is drawn in the scene.
bool PolygonDrawnInScene(EntData* polygon);
// The overlay entities of a drawing view's scene: kind 1 texts, dimensions and symbols of kind
// 6; kind 2 hatches and texts.
void CollectOverlayEntities(EntListClass* list, int16_t kind);
// A drawing view draws its own geometry between its two partial scenes.
void DrawingViewScenePass(EntData* drawingView);
