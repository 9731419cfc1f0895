// The document side of the drawing sheet set-up: sheet layers with their undo, the title
// block's new entities moved, scaled and collected, the prepared views set up and linked.
#include "drafting/drawing_sheet.h"

#include <cstdio>

#include "base/document_units.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "document/links/link_mgr.h"
#include "document/undo/undo_list.h"
#include "drafting/aux_view_class.h"
#include "drafting/aux_view_views.h"
#include "drafting/sheet_setup.h"
#include "math/matrix3d.h"
#include "prefs/color_prefs_group.h"
#include "prefs/prefs_store.h"

namespace {

// Carries out the document steps of a sheet set-up, with a SheetSetup record passing values from
// one step to the next. DrawingSheet_MakeLayers writes the layer numbers and
// DrawingSheet_SetUpView reads the drawing layer, so the layers come first. What a title block
// brought is found by list position alone: everything behind lastOld counts as new, so a caller
// must note the last entity before inserting. DrawingSheet_ScaleContents resets the record's scale
// to 1, which changes the scale and pattern of views set up afterwards. The layer page is
// replaceable, and gPage points to gNoPage until one is installed.
SheetLayerPage gNoPage;
SheetLayerPage* gPage = &gNoPage;

std::string Numbered(const std::string& base, int32_t n) {
    char text[300] = {};
    std::snprintf(text, sizeof text, "%s %ld", base.c_str(), static_cast<long>(n));
    return text;
}

// A new entity drawn in the background colour would not show on the sheet.
void ForegroundForBackground(EntData* e) {
    if (!gPrefsStore || !gPrefsStore->ColorGroup())
        return;
    const RGB8* back = gPrefsStore->ColorGroup()->GetBackground();
    const RGB8* fore = gPrefsStore->ColorGroup()->GetForeground();
    if (back && fore && e->Header.lineStyle.GetColor().Equals(*back))
        e->Header.lineStyle.SetColor(*fore);
}

}  // namespace

// The list is walked afresh on each call and the result is a separate vector, so callers may
// change the entities while looping, and anything added between two steps counts as new for the
// later one.
std::vector<EntData*> DrawingSheet_NewEntities(EntData* lastOld) {
    std::vector<EntData*> out;
    EntListClass* list = DocEntities();
    if (!list)
        return out;
    for (EntListElement* n = lastOld ? list->GetNextAfter(lastOld) : list->GetFirst(); n;
         n = n->GetNext())
        if (EntData* e = n->GetEnt())
            out.push_back(e);
    return out;
}

int32_t DrawingSheet_FreeSheetNumber(const std::string& base) {
    LayerClass* layers = DocLayers();
    int32_t n = 1;
    // Tests the sheet name alone, not the three names below it. With "Sheet 1" and "Sheet 2" taken
    // the answer is 3; with only "Sheet 2" taken it is 1, so gaps are filled.
    while (layers && layers->FindByName(Numbered(base, n).c_str(), LAYER_KIND_SYSTEM | LAYER_KIND_DRAWING | LAYER_KIND_GROUP) >= 0)
        ++n;
    return n;
}

bool DrawingSheet_MakeLayers(const std::string& base, SheetSetup* setup) {
    LayerClass* layers = DocLayers();
    if (!layers || !setup)
        return false;
    UndoList* undo = DocUndo();
    // Saved before the first AddLayer, so the recorded state is the one without the new layers.
    if (undo)
        undo->SaveLayerState();
    const int32_t n = DrawingSheet_FreeSheetNumber(base);
    const int32_t sheet = layers->AddLayer(Numbered(base, n).c_str(), 0);
    if (sheet < 0)
        return false;
    const auto parent = static_cast<uint16_t>(sheet);
    const int32_t title = layers->AddLayer(Numbered("Title Block", n).c_str(), parent);
    const int32_t dims = layers->AddLayer(Numbered("Dimensions", n).c_str(), parent);
    const int32_t drawing = layers->AddLayer(Numbered("Drawing", n).c_str(), parent);
    if (title < 0 || dims < 0 || drawing < 0)
        return false;
    setup->sheetLayer = parent;
    setup->titleBlockLayer = static_cast<uint16_t>(title);
    setup->dimensionsLayer = static_cast<uint16_t>(dims);
    setup->drawingLayer = static_cast<uint16_t>(drawing);
    if (undo)
        for (uint16_t layer : {setup->sheetLayer, setup->titleBlockLayer, setup->drawingLayer,
                               setup->dimensionsLayer})
            undo->SaveLayerRemove(static_cast<int16_t>(layer));
    layers->SetCurrentLayer(setup->drawingLayer);
    return true;
}

void DrawingSheet_MoveToLayer(EntData* lastOld, uint16_t layer) {
    for (EntData* e : DrawingSheet_NewEntities(lastOld)) {
        e->SetLayer(static_cast<int16_t>(layer), nullptr);
        ForegroundForBackground(e);
    }
}

void DrawingSheet_ScaleContents(EntData* lastOld, SheetSetup* setup) {
    // The negated test refuses a NaN scale along with zero and negative ones.
    if (!setup || !(setup->scale > 0) || setup->scale == 1.0)
        return;
    Matrix3D shrink;
    shrink.ScaleUniform(1.0 / setup->scale);
    for (EntData* e : DrawingSheet_NewEntities(lastOld))
        if (!e->IsDeleted(255))
            e->Transform(2, &shrink);
    // With a scale of 4, a 20 inch line is now 5 inches long. The 1 also makes a second call do
    // nothing, so the contents cannot shrink twice.
    setup->scale = 1.0;
}

std::vector<AuxViewClass*> DrawingSheet_CollectTemplateViews(EntData* lastOld) {
    std::vector<AuxViewClass*> views;
    for (EntData* e : DrawingSheet_NewEntities(lastOld)) {
        if (e->IsType(QEN_DRAWINGVIEW) && !e->IsDeleted(255))
            if (auto* view = dynamic_cast<AuxViewClass*>(e))
                views.push_back(view);
        ForegroundForBackground(e);
    }
    return views;
}

double DrawingSheet_DefaultPatternScale(int16_t unitCode) {
    switch (unitCode) {
    case kUnitFeet:
    case kUnitFeetInches:
    case kUnitCentimeters:
    case kUnitYards: return UnitsToInches(1.0, unitCode);
    // Ten units instead of one: 10 mm is about 0.394 inches, the same length as the 1 cm case
    // above.
    case kUnitMillimeters: return UnitsToInches(10.0, unitCode);
    case kUnitMeters: return UnitsToInches(0.1, unitCode);
    default: return 1.0;
    }
}

void DrawingSheet_SetUpView(AuxViewClass* view, const SheetSetup& setup, double patternScale) {
    if (!view)
        return;
    AuxViewSettings& s = view->settings;
    view->SetSubType(AUXVIEW_DRAWING);
    s.scale = setup.scale;
    s.opaque = 0;
    s.showLabel = 0;
    s.showBorder = 0;
    s.lineMode = static_cast<int16_t>(setup.wireframeMode);
    s.renderMode = static_cast<int16_t>(setup.shadedMode);
    // A line mode other than 0 wins; the render mode counts only when the line mode is 0.
    s.displayMode = static_cast<int16_t>(s.lineMode ? s.lineMode : s.renderMode);
    if (EntData* own = view->OwnedView()) {
        DrawingView_Views().MarkOwned(own);
        DrawingView_Views().SetPreciseHiddenLine(own, setup.preciseHiddenLines != 0);
    }
    // A pattern scale of 12 at view scale 0.5 is stored as 24, and 24 × 0.5 is 12 again. A scale
    // of zero or less is left out of the division.
    s.patternScale = setup.scale > 0 ? patternScale / setup.scale : patternScale;
    s.hiddenLineFlag = 1;
    if (setup.applyPenStyles)
        for (int i = 0; i < 5; ++i)
            s.edgePens[i] = SheetSetup_ViewPen(setup.penStyles[i]);
    view->SetLayer(static_cast<int16_t>(setup.drawingLayer), nullptr);
}

namespace {

// The flag is only ever set to true, so the caller must start it at false; a member of another
// type leaves it untouched.
int16_t FindBody(EntData* member, void* found) {
    if (member->IsType(QEN_SOLID) || member->IsType(QEN_ASURFACE)) {
        *static_cast<bool*>(found) = true;
        return 0;
    }
    return 1;
}

bool IsSource(EntData* e) {
    if (e->IsType(QEN_SOLID) || e->IsType(QEN_ASURFACE) || e->IsType(QEN_MESH))
        return true;
    // A group of nothing but meshes or curves is no source, although a single mesh or curve is,
    // because FindBody accepts solids and surfaces only.
    if (e->IsType(QEN_GROUP))
        return DrawingSheet_GroupHasBody(e);
    return e->GetCategory() == ENT_CATEGORY_CURVE;
}

}  // namespace

bool DrawingSheet_GroupHasBody(EntData* group) {
    if (!group || !group->IsType(QEN_GROUP))
        return false;
    bool found = false;
    LinkMgr::ForEachParent(group, LINK_GROUP, &FindBody, &found);
    return found;
}

int32_t DrawingSheet_LinkSelectedSources(AuxViewClass* view) {
    EntListClass* list = DocEntities();
    if (!view || !list)
        return 0;
    int32_t linked = 0;
    for (EntListElement* n = list->GetFirst(); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!e || e == view || e->IsDeleted(255) || !e->IsHighlighted(255) ||
            e->Header.drawingViewId != 0 || !e->IsDisplayable() || !IsSource(e))
            continue;
        LinkMgr::AddLink(e, view, LINK_AUXVIEW_PARENT, 0, 1);
        ++linked;
    }
    return linked;
}

void DrawingSheet_RecordNewEntities(EntData* lastOld) {
    // Deleted ones (the dissolved views' own members) have nothing to take away.
    for (EntData* e : DrawingSheet_NewEntities(lastOld))
        if (!e->IsType(QEN_DRAWINGVIEW) && !e->IsDeleted(255))
            e->UndoAction(UNDO_REMOVE, 0);
}

SheetLayerPage& DrawingSheet_LayerPage() { return *gPage; }

SheetLayerPage* DrawingSheet_InstallLayerPage(SheetLayerPage* page) {
    // Answers null in place of the built-in page, so the result can be handed back later to
    // restore the earlier state. No page is deleted here: whoever installs one keeps it alive
    // until it is replaced.
    SheetLayerPage* before = gPage == &gNoPage ? nullptr : gPage;
    gPage = page ? page : &gNoPage;
    return before;
}
