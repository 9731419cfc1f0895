// The start-up order of the tool palettes of every command family, and their shut-down.
#include "app/tool_palettes.h"

#include "constraints/sketch_mode.h"
#include "dimensions/dim_standards.h"
#include "entities/font_table.h"
#include "entities/stroke_font.h"
#include "menus/main_tool_palette.h"
#include "menus/menu_bar.h"
#include "shell/hover_tips.h"

#include "curve_tools/corner_tools.h"
#include "curve_tools/mesh_tools.h"
#include "curve_tools/poly_tools.h"
#include "dimcmds/dim_tool_popup.h"
#include "render/light_tools.h"
#include "display/views/view_palette.h"
#include "menus/pen_defaults.h"
#include "menus/popup_class.h"
#include "menus/popup_table.h"
#include "model/kernel_report.h"
#include "select/select_tool.h"
#include "select/show_tool.h"
#include "select/tool_popups.h"
#include "shell/app_context.h"
#include "solidcmds/solid_tools.h"
#include "surfcmds/surf_palette.h"
#include "asmcmds/asm_tools.h"
#include "textcmds/text_tools.h"
#include "workplane/cp_class.h"

namespace {

constexpr int16_t kWindowMenu = 138;
std::vector<std::string> gTrace;

template <typename F>
void Run(const char* name, F&& step) {
    gTrace.emplace_back(name);
    step();
}

}  // namespace

void Palettes_CreateToolPalettes() {
    gTrace.clear();
    if (gAppContext) {
        gAppContext->pendingPalette = kToolsPaletteId;
        gAppContext->pendingItem = 0;
    }
    Run("ToolsPalette_Build", ToolsPalette_Build);
    Run("SurfMenus_Build", SurfMenus_Build);
    Run("MeshMenu_Build", MeshMenu_Build);
    Run("SolidMenus_Build", SolidMenus_Build);
    Run("AssemblyMenu_Build", AssemblyMenu_Build);
    Run("PEN_LoadDefaults", PEN_LoadDefaults);
    Run("ToolPopups_Build", ToolPopups_Build);
    Run("CPClass::UpdateMenu", [] { CPClass::UpdateMenu(nullptr, 0); });
    Run("GEI_StartKernel", GEI_StartKernel);
    Run("ViewPalette_Create", ViewPalette_Create);
    // Until the palette placements are restored at start-up, the Tools and view palettes open
    // where they were built.
    PopUp_Command(kToolsPaletteId, -1, -1, kPopUpOpen);
    PopUp_Command(kViewPaletteId, -1, -1, kPopUpOpen);
    // The Tools palette is open: its Window menu item is marked, and chosen it hides it.
    if (gAppContext && PopUp_MainToolPalette()) {
        gAppContext->SetWindowSlotChecked(kToolsWindowSlot, 1);
        qenMenuBar::CheckItem(kWindowMenu, kToolsWindowSlot, 1);
    }
}

const std::vector<std::string>& ToolPalettes_BuildTrace() { return gTrace; }

void ToolPopups_Build() {
    Run("HoverTimer", PopUp_CreateHoverTimer);
    Run("SelectMenu_Build", SelectMenu_Build);
    Run("CrvTool_BuildLinesPopup", CrvTool_BuildLinesPopup);
    Run("CrvTool_BuildPointsPopup", CrvTool_BuildPointsPopup);
    Run("CrvTool_BuildCirclesPopup", CrvTool_BuildCirclesPopup);
    Run("CrvTool_BuildArcsPopup", CrvTool_BuildArcsPopup);
    Run("CrvTool_BuildEllipsesPopup", CrvTool_BuildEllipsesPopup);
    Run("CrvTool_BuildSplinesPopup", CrvTool_BuildSplinesPopup);
    Run("CornerToolPopup", CornerToolPopup);
    Run("CrvTool_BuildCurveUtilsPopup", CrvTool_BuildCurveUtilsPopup);
    Run("CrvTool_BuildTrimsPopup", CrvTool_BuildTrimsPopup);
    Run("XFormMenu_Build", XFormMenu_Build);
    Run("TextModeMenu_Build", TextModeMenu_Build);
    Run("DimensionToolPopup", DimensionToolPopup);
    Run("PolygonToolPopup", [] {
        PolygonToolPopup();
        PolygonTool_SetUnitDefaults();
    });
    Run("SymbolToolPopup", SymbolToolPopup);
    Run("HideShowToolPopup", HideShowToolPopup);
    Run("LightToolPopup", [] { LightToolPopup(1); });
    Run("Sketch_NoOp16", Sketch_NoOp16);
}

void Palettes_DestroyToolPalettes() {
    for (PopUpClass* p : {gViewPalette, gShowPalette}) {
        if (p) {
            p->DestroyWindow();
            delete p;
        }
    }
    ViewPalette_Forget();
    ShowTool_ForgetPalette();
    SelectMenu_Destroy();
    ToolsPalette_Destroy();
}

void Palettes_ForgetToolPalettes() {
    ViewPalette_Forget();
    ShowTool_ForgetPalette();
    SelectMenu_Forget();
    ToolsPalette_Forget();
}

void PopUp_DeleteHoverTimer() {
    PopUp_FreeHoverTimer();
    Palettes_ForgetToolPalettes();
    PopUpTable_DeleteAll();
    DimensionTool_ForgetPopup();
    PolygonTool_ForgetPopup();
    LightToolPopup(0);
    PlotterFonts_Free();
    DimStdDefs_Free();
}
