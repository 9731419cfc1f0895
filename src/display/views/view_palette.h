// The view-tools palette (palette and menu 115: zoom window, dynamic pan, zoom and rotation,
// four display modes and the perspective switch) and the show/hide palette (palette 114) as the
// shell calls them.
#pragma once

#include <cstdint>

class PopUpClass;

constexpr int16_t kViewPaletteId = 115;
// Items of the view-tools palette.
enum ViewPaletteItem : int16_t {
    kViewItemZoomWindow = 0,
    kViewItemDynPan = 1,
    kViewItemDynZoom = 2,
    kViewItemDynRotate = 3,
    kViewItemWireframe = 4,
    kViewItemHiddenDimmed = 5,
    kViewItemHidden = 6,
    kViewItemShaded = 7,
    kViewItemPerspective = 8,
    kViewItemCount = 9,
};

// The palette, null before ViewPalette_Create.
extern PopUpClass* gViewPalette;
// Builds the palette (once, with the tool palettes), its window hidden.
// The tool a plain click on the palette's own cell runs between the view tools: the Select tool.
// The selection commands install it at start-up; until then nothing runs.
class ViewPaletteDefaultTool {
public:
    virtual ~ViewPaletteDefaultTool() = default;
    virtual void Run() {}
};
// The installed tool (the default while none is).
ViewPaletteDefaultTool& ViewPalette_DefaultTool();
// Installs a tool (null restores the default); the caller keeps it alive while installed.
// Answers the one installed before.
ViewPaletteDefaultTool* ViewPalette_InstallDefaultTool(ViewPaletteDefaultTool* tool);

void ViewPalette_Create();
// Forgets the palette (its window and the palette-table slot are the table's).
void ViewPalette_Forget();
// Runs an item: 0 the palette's current item (a double click acts on the last one chosen), a
// negative code item -code (menu 115 and shortcuts), a positive code that saved item.
void ViewToolPalette_Run(int16_t item);
// The palette's click callback: with a non-zero event word runs the current item, then draws.
int16_t ViewPalette_OnClick(PopUpClass* palette, int16_t event);
// The palette's draw callback: the tool items released (the pending one pressed) and the display
// items by their marks.
int16_t ViewPalette_Draw(PopUpClass* palette);
// Sets the display items' marks from the display settings and the current view; 0 when the
// palette, the settings or the view is missing.
int16_t ViewPalette_SetMarks();
// Refreshes the view palette's items.
void ViewPalette_RefreshItems(int16_t flag);
// Sets the marks and redraws the display items.
void ViewPalette_UpdateMarks();
// Operation 3 switches the main view's perspective over (no redraw).
void ViewPalette_Perspective(int16_t operation);
// The item whose tool loop runs (-1 none) and the item chosen last.
int16_t ViewPalette_RunningItem();
int16_t ViewPalette_LastItem();
// Back to the start state (tests).
void ViewPalette_Reset();

// Runs the show/hide tool palette.
void ShowTool_RunPalette();
// The view palette items run so far, oldest first (a diagnostic record).
const int16_t* ViewPalette_RunLog(int32_t* count);
void ViewPalette_ResetLog();
