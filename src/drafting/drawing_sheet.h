// The steps of the drawing sheet set-up that work on the document itself: the four sheet
// layers, the new entities a title block brought, its prepared drawing views and their sources.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class AuxViewClass;
class EntData;
struct SheetSetup;

// The entities behind the one that was last when the command began (all of them when the
// document was empty then), in list order, deleted ones included.
std::vector<EntData*> DrawingSheet_NewEntities(EntData* lastOld);

// The smallest n from 1 for which no layer is named "<base> <n>".
int32_t DrawingSheet_FreeSheetNumber(const std::string& base);
// Records the layers' visibility and the current layer on the open undo command, makes the
// sheet layer "<base> <n>" under the root and "Title Block <n>", "Dimensions <n>" and
// "Drawing <n>" under it (their numbers into the record), records their removal for undo and
// makes the drawing layer current. False (nothing made) without a layer tree.
bool DrawingSheet_MakeLayers(const std::string& base, SheetSetup* setup);

// Every new entity goes to the layer; one drawn in the background colour takes the foreground
// colour, so that it shows on the sheet.
void DrawingSheet_MoveToLayer(EntData* lastOld, uint16_t layer);
// A scale other than 1 shrinks every new entity by 1 / scale about the origin; the record's
// scale then becomes 1, so that the views are made at full size on the shrunk sheet.
void DrawingSheet_ScaleContents(EntData* lastOld, SheetSetup* setup);
// The new drawing views that are not deleted, in list order (new entities in the background
// colour take the foreground colour on the way).
std::vector<AuxViewClass*> DrawingSheet_CollectTemplateViews(EntData* lastOld);

// The line-pattern scale of drawing views by the document's unit code: 1 unit of feet, feet
// and inches, centimetres and yards, 10 millimetres, 0.1 metres, each in inches; 1.0 for any
// other code.
double DrawingSheet_DefaultPatternScale(int16_t unitCode);
// Gives a prepared drawing view the record's settings: a drawing of subtype 6 at the record's
// scale without border, label or opaque fill, its passes, its own view marked as a drawing
// view's (precise hidden lines from the record), hidden lines on, the pattern scale over the
// scale, the five edge pens when the record gives them (1 the class's own: 255), on the drawing
// layer.
void DrawingSheet_SetUpView(AuxViewClass* view, const SheetSetup& setup, double patternScale);

// Whether a group lists a solid or a kernel surface among its own members.
bool DrawingSheet_GroupHasBody(EntData* group);
// Links every shown, selected model entity that can be drawn (a solid, a kernel surface, a
// group holding one, a curve, a mesh) to the drawing view as its source; answers how many.
int32_t DrawingSheet_LinkSelectedSources(AuxViewClass* view);

// Every new entity other than a drawing view records its removal on the open undo command, so
// that undoing the command takes it away.
void DrawingSheet_RecordNewEntities(EntData* lastOld);

// How the set-up reaches the layer page of the interface to show the new current layer there.
// The interface installs it; until then nothing is shown.
class SheetLayerPage {
public:
    virtual ~SheetLayerPage() = default;
    // Selects a layer in the layer page (kind 20: with refresh).
    virtual void SelectLayer(uint16_t /*layer*/, int16_t /*kind*/) {}
};
SheetLayerPage& DrawingSheet_LayerPage();
// Installs the page (null restores the default); answers the one installed before.
SheetLayerPage* DrawingSheet_InstallLayerPage(SheetLayerPage* page);
