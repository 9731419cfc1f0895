// The modeless palettes as start-up and shut-down reach them that are not built yet: none of
// them is ever open, so the destroy commands find nothing to destroy, and the commands that
// would show one or use it say on the message line that it is not available yet. The snap
// filters palette, the text font palette and the Cross Hatch palette have their own files
// (snap_filters_dlg.cpp, text_font_palette.cpp, cross_hatch_dlg.cpp).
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
    std::string file;
    FILE_GetIniFilePath(file, 2, 1);
    if (!file.empty())
        IniFile(file).SetBOOL(section, "DisplayAtStartup", false);
}

}  // namespace

void ModelessPalettes_StartupSettings(int16_t read) {
    DraftAsstFilters_Command(read ? 99 : 100);
    EntEditDlg_Command(read ? 99 : 100);
    DesignExplorer_Command(read ? 99 : 100, 0);
    SelectFontDlg_Command(read ? kFontPaletteReadStartup : kFontPaletteWriteStartup, 0);
    EquationDlg_Command(read ? 99 : 100);
    SelectMaskDlgNotify(read ? kSelectMaskStartup : kSelectMaskSave);
    if (read)
        return;
    for (const char* section : {"SelectDimFontDlg", "Render Library"})
        StandInStartupSetting(section);
}
