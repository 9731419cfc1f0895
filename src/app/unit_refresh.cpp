// The interface's listener of unit changes.
#include "app/unit_refresh.h"

#include "curve_tools/poly_tools.h"
#include "dialogs/edit_object/ent_edit_dlg.h"
#include "dimcmds/dim_menu_update.h"
#include "dimensions/dim_units.h"
#include "drafting/pen_style_table.h"
#include "textcmds/font_commands.h"
#include "input/entry_bar.h"
#include "input/message_line.h"
#include "menus/pen_weights.h"

void UnitRefresh::UnitsChanged() {
    PEN_ReloadWeights();
    // The built-in pen styles' widths are round in the new unit.
    PenStyleTable::InitDefaults();
    FontMenus_Init();
    DIM_OnDocumentUnitsChanged();
    DIM_UpdateDimensionMenu();
    EntEditDlg_Update(0);
    MsgLine_ShowCoordinates(2, 0, 0);
    EntryBar_ShowValuesAgain();
    // The polygon tools' remembered sizes are round in the new unit.
    PolygonTool_SetUnitDefaults();
}
