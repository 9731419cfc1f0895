// The start-up and shut-down settings of the modeless palettes, and the Render Library palette,
// which is not built yet: it is never open, so its destroy command finds nothing to destroy.
// The snap filters, text font, selection mask and Cross Hatch palettes have their own files
// (snap_filters_dlg.cpp, text_font_palette.cpp, select_mask_dlg.cpp, cross_hatch_dlg.cpp).
#include "dialogs/palette_dialogs.h"

#include "base/alert_sink.h"
#include "base/app_folders.h"
#include "base/ini_file.h"
#include "dialogs/edit_object/ent_edit_dlg.h"
#include "dialogs/explorer/design_explorer.h"
#include "dialogs/select_mask_dlg.h"

void RenderLibraryDlg_Destroy(int16_t) {}

namespace {

// A palette that is never shown records that it was not shown; at start-up it has nothing to
// show, so its setting is not read.
void StandInStartupSetting(const char* section) {
    const std::string file = FILE_DialogsIniPath();
    if (!file.empty())
        IniFile(file).SetBOOL(section, "DisplayAtStartup", false);
}

}  // namespace

void ModelessPalettes_StartupSettings(int16_t read) {
    DraftAsstFilters_Command(read ? 99 : 100);
    EntEditDlg_Command(read ? 99 : 100);
    DesignExplorer_Command(read ? 99 : 100, 0);
    SelectFontDlg_Command(read ? kFontPaletteReadStartup : kFontPaletteWriteStartup, 0);
    SelectDimFontDlg_Command(read ? kFontPaletteReadStartup : kFontPaletteWriteStartup, 0);
    EquationDlg_Command(read ? 99 : 100);
    SelectMaskDlgNotify(read ? kSelectMaskStartup : kSelectMaskSave);
    if (read)
        return;
    for (const char* section : {"Render Library"})
        StandInStartupSetting(section);
}
