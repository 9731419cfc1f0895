// The least of what the view drawing calls before its owners exist.
#include "display/view_overlay_calls.h"

#include "document/ent_data.h"
#include "document/ent_list.h"
#include "entities/cp_class.h"
#include "views/view_class.h"

void ViewClass::DrawAxis() {}
void ViewClass::DrawTriad() {}
void ViewClass::DrawPageFrame() {}
void ViewClass::DrawSunGlyph() {}
void CPClass::UpdateGlyph(int16_t /*mode*/) {}
int16_t CPClass::IsFacingView() { return 1; }
void CPClass::FitToView() {}

void ViewDrawBox(const Pt3D* /*min*/, const Pt3D* /*max*/) {}
void RENDER_DrawDisplayMode(int16_t /*mode*/) {}
void ren2_MenuRender(int16_t /*kind*/) {}
bool SunGlyphShown() { return false; }
bool TextIsInStrokeFont(EntData* /*text*/) { return false; }
bool PolygonDrawnInScene(EntData* /*polygon*/) { return false; }
void VisitGroupTextMembers(EntData* /*group*/) {}

void CollectOverlayEntities(EntListClass* /*list*/, int16_t /*kind*/) {}

void DrawingViewScenePass(EntData* drawingView) {
    if (drawingView)
        drawingView->DrawGeometry(1);
}
