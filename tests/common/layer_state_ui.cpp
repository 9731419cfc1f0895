// The reset of the interface layer's single instances.
#include "common/layer_state.h"

#ifdef ZD_TEST_HAS_APP
#include "app/app_context.h"
#include "app/menu_dispatch.h"
#include "app/palette_visibility.h"
#include "app/printing.h"
#include "app/win_menus.h"
#endif
#ifdef ZD_TEST_HAS_DOCUMENT
#include "document/file_question.h"
#endif
#ifdef ZD_TEST_HAS_INPUT
#include "input/draft_asst.h"
#endif
#ifdef ZD_TEST_HAS_APP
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
#endif
#ifdef ZD_TEST_HAS_DIALOGS
#include "dialogs/design_explorer.h"
#endif
#ifdef ZD_TEST_HAS_DISPLAY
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
#endif
#ifdef ZD_TEST_HAS_INPUT
#include "input/entry_bar.h"
#include "input/message_line.h"
#endif
#ifdef ZD_TEST_HAS_MENUS
#include "menus/context_menus.h"
#include "menus/menu_bar.h"
#include "menus/menu_bars.h"
#endif
#ifdef ZD_TEST_HAS_RENDER
#include "render/ambient_light.h"
#endif
#ifdef ZD_TEST_HAS_APP
#include "app/journal.h"
#endif
#ifdef ZD_TEST_HAS_DIALOGS
#include "dialogs/render_library_dlg.h"
#include "dialogs/shortcut_mgr_dlg.h"
#endif
#ifdef ZD_TEST_HAS_MENUS
#include "menus/shortcut_sets.h"
#include "menus/shortcut_table.h"
#include "menus/popup_table.h"
#include "menus/tool_palettes.h"
#endif
#ifdef ZD_TEST_HAS_RENDER
#include "render/render_driver.h"
#endif
#ifdef ZD_TEST_HAS_CURVE_TOOLS
#include "curve_tools/crv_tool_families.h"
#endif
#ifdef ZD_TEST_HAS_DISPLAY
#include "display/repaint.h"
#endif
#ifdef ZD_TEST_HAS_SELECT
#include "select/palette_tools.h"
#endif
#ifdef ZD_TEST_HAS_SOLIDCMDS
#include "solidcmds/solid_tools.h"
#endif
#ifdef ZD_TEST_HAS_TOOLKIT
#include "toolkit/qen_dialog.h"
#include "toolkit/skin_pict.h"
#endif

namespace zdtest {

void ResetInterfaceState() {
#ifdef ZD_TEST_HAS_DISPLAY
    delete gRenderOptions;
    gRenderOptions = nullptr;
    SYS_ResetModuleState();
#endif
#ifdef ZD_TEST_HAS_APP
    gAppContext = nullptr;
#endif
#ifdef ZD_TEST_HAS_DISPLAY
    View_ResetCommandLog();
#endif
#ifdef ZD_TEST_HAS_RENDER
    AmbientLight_ResetCount();
#endif
#ifdef ZD_TEST_HAS_APP
    Journal_Stop();
#endif
#ifdef ZD_TEST_HAS_DIALOGS
    RenderLibraryDlg_ResetCount();
#endif
#ifdef ZD_TEST_HAS_DISPLAY
    WindowTable_Reset();
#endif
#ifdef ZD_TEST_HAS_INPUT
    EntryBar_SetExists(false);
#endif
#ifdef ZD_TEST_HAS_DIALOGS
    Palette_ResetRefreshCounts();
#endif
#ifdef ZD_TEST_HAS_APP
    // The dialogs' lists and classes (their windows go with the window system).
    DialogClass_Reset();
#endif
#ifdef ZD_TEST_HAS_TOOLKIT
    qenDialog_ResetStatics();
    Skin_ClearCache();
#endif
#ifdef ZD_TEST_HAS_MENUS
    PopUp_ResetHoverTip();
#endif
#ifdef ZD_TEST_HAS_APP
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
#endif
#ifdef ZD_TEST_HAS_MENUS
    Palettes_DestroyToolPalettes();
    PopUp_DeleteHoverTimer();  // deletes the palettes still registered
    PopUp_ResetClickState();
    PopUpTable_Reset();
    Menu_DeleteMenuBars();
#endif
#ifdef ZD_TEST_HAS_APP
    WinMenus_Reset();
    PaletteVisibility_Reset();
    Printing_Reset();
#endif
#ifdef ZD_TEST_HAS_INPUT
    DraftAsst::ResetSettings();
#endif
#ifdef ZD_TEST_HAS_DOCUMENT
    Doc_InstallSaveNameQuestion(nullptr);
#endif
#ifdef ZD_TEST_HAS_APP
    Demo_DeleteFrameTimer();
#endif
#ifdef ZD_TEST_HAS_DISPLAY
    Trackball_Delete();
    View_ResetDynamicMode();
    ViewPalette_Reset();
    ShowTool_Reset();
#endif
#ifdef ZD_TEST_HAS_SELECT
    PaletteTools_Reset();
#endif
#ifdef ZD_TEST_HAS_SOLIDCMDS
    SolidTools_Reset();
#endif
#ifdef ZD_TEST_HAS_CURVE_TOOLS
    CrvTool_ResetFamilies();
#endif
#ifdef ZD_TEST_HAS_INPUT
    MessageLine_Delete();
    // The ids of windows gone with the last test: a new window may take the same id.
    gMsgLineWindow = -1;
#endif
#ifdef ZD_TEST_HAS_DISPLAY
    gMessageBarWindow = -1;
#endif
#ifdef ZD_TEST_HAS_MENUS
    Shortcut_FreeTable();
#endif
#ifdef ZD_TEST_HAS_DIALOGS
    ShortCutMgrDlg_SetRunner(nullptr);
#endif
#ifdef ZD_TEST_HAS_RENDER
    RENDER_Initialise(0);
#endif
#ifdef ZD_TEST_HAS_DISPLAY
    gDrawingSuspended = 1;
#endif
}

}  // namespace zdtest
