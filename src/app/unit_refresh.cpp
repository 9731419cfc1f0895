// The interface's listener of unit changes.
#include "app/unit_refresh.h"

#include "dialogs/ent_edit_dlg.h"
#include "dimensions/dim_units.h"
#include "textcmds/font_commands.h"
#include "input/message_line.h"
#include "menus/pen_weights.h"

void UnitRefresh::UnitsChanged() {
    PEN_ReloadWeights();
    FontMenus_Init();
    DIM_OnDocumentUnitsChanged();
    EntEditDlg_Update(0);
    MsgLine_ShowCoordinates(2, 0, 0);
}
