// The reset of the interface layer's single instances.
#include "common/layer_state.h"

#include "app/app_context.h"
#include "app/menu_dispatch.h"
#include "app/palette_visibility.h"
#include "app/printing.h"
#include "app/win_menus.h"
#include "document/file_question.h"
#include "input/draft_asst.h"
#include "app/view_window.h"
#include "app/win2d.h"
#include "app/win_fonts.h"
#include "app/gdi_wrappers.h"
#include "app/palette_wnd.h"
#include "app/win_table.h"
#include "app/command_line.h"
#include "app/dialog_class.h"
#include "app/demo_player.h"
#include "app/event_pump.h"
#include "app/frame_window.h"
#include "app/main_loop.h"
#include "app/run_trace.h"
#include "app/tooltip_window.h"
#include "app/win_cursors.h"
#include "app/win_layer.h"
#include "dialogs/design_explorer.h"
#include "display/analysis_display.h"
#include "display/render_options.h"
#include "display/sys_gl.h"
#include "display/view_commands.h"
#include "display/view_draw.h"
#include "display/draw_window_ops.h"
#include "display/trackball.h"
#include "display/show_tool.h"
#include "display/view_palette.h"
#include "display/window_table.h"
#include "input/entry_bar.h"
#include "input/message_line.h"
#include "menus/context_menus.h"
#include "menus/menu_bar.h"
#include "menus/menu_bars.h"
#include "render/ambient_light.h"
#include "app/journal.h"
#include "dialogs/render_library_dlg.h"
#include "dialogs/shortcut_mgr_dlg.h"
#include "menus/shortcut_sets.h"
#include "menus/shortcut_table.h"
#include "menus/popup_table.h"
#include "menus/tool_palettes.h"
#include "render/render_driver.h"
#include "curve_tools/crv_tool_families.h"
#include "display/repaint.h"
#include "select/palette_tools.h"
#include "solidcmds/solid_tools.h"
#include "toolkit/qen_dialog.h"
#include "toolkit/skin_pict.h"

namespace zdtest {

void ResetInterfaceState() {
    delete gRenderOptions;
    gRenderOptions = nullptr;
    SYS_ResetModuleState();
    gAppContext = nullptr;
    View_ResetCommandLog();
    AmbientLight_ResetCount();
    Journal_Stop();
    RenderLibraryDlg_ResetCount();
    WindowTable_Reset();
    EntryBar_SetExists(false);
    Palette_ResetRefreshCounts();
    // The dialogs' lists and classes (their windows go with the window system).
    DialogClass_Reset();
    qenDialog_ResetStatics();
    Skin_ClearCache();
    PopUp_ResetHoverTip();
    // The shell.
    MainLoop_Reset();
    WinInput_Reset();
    FrameWindow_Reset();
    Win_ClearWindowTable();
    Win_FreeSmallFont();
    ViewWindow_Reset();
    W2D_Reset();
    W2D_FreeXorLabels();
    PaletteWnd_Reset();
    Menu_ResetCommandsRun();
    Win_ResetCursors();
    WinLayer_Reset();
    RunTrace_Clear();
    CmdLine_FreeFiles();
    Palettes_DestroyToolPalettes();
    PopUp_DeleteHoverTimer();  // deletes the palettes still registered
    PopUp_ResetClickState();
    PopUpTable_Reset();
    Menu_DeleteMenuBars();
    WinMenus_Reset();
    PaletteVisibility_Reset();
    Printing_Reset();
    DraftAsst::ResetSettings();
    Doc_InstallSaveNameQuestion(nullptr);
    Demo_DeleteFrameTimer();
    Trackball_Delete();
    View_ResetDynamicMode();
    ViewPalette_Reset();
    ShowTool_Reset();
    PaletteTools_Reset();
    SolidTools_Reset();
    CrvTool_ResetFamilies();
    MessageLine_Delete();
    // The ids of windows gone with the last test: a new window may take the same id.
    gMsgLineWindow = -1;
    gMessageBarWindow = -1;
    Shortcut_FreeTable();
    ShortCutMgrDlg_SetRunner(nullptr);
    RENDER_Initialise(0);
    gDrawingSuspended = 1;
}

}  // namespace zdtest
