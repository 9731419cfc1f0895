// Layer > Model to Sheet: the wizard on a sheet set-up record, then the sheet layers, the title
// block and its prepared drawing views of the selection, dissolved onto the sheet as plain 2D
// entities in one undo step.
#pragma once

#include <cstdint>

class EntData;
class SheetLayerPage;
struct SheetSetup;

enum class DrawingSheetResult : uint8_t {
    Made,          // the sheet is there, one undo step
    BadName,       // the title-block name is no plain file name; nothing changed
    NoTitleBlock,  // the title block could not be read; everything was undone
    Failed,        // a drawing view could not be made; everything was undone
};

// The command of the menu item. Nothing selected: text 3741 on the message line, nothing else;
// the wizard cancelled: nothing. A failure is told in a message box.
void DrawingSheet_Create();

// Builds the sheet from a confirmed record in one undo step (lastOld: the document's last entity
// before the command); a failure undoes what it did.
DrawingSheetResult DrawingSheet_Build(SheetSetup* setup, EntData* lastOld);

// Inside the open undo step: the four layers, the title block merged and filled, moved to its
// layer and scaled, and its drawing views made and dissolved; count receives the number of
// views plus one.
DrawingSheetResult DrawingSheet_MakeLayersAndContents(EntData* lastOld, SheetSetup* setup,
                                                      int32_t* count);

// The set-up's way to the layer page, installed at start-up.
SheetLayerPage& ModelToSheet_LayerPage();
