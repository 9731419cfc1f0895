// The resets of each layer's single instances.
#include "common/layer_state.h"

#include "app/app_context.h"
#include "base/app_folders.h"
#include "base/istring.h"
#include "base/memory.h"
#include "base/run_state.h"
#include "common/recording_draw.h"
#include "common/scripted_alerts.h"
#include "constraints/equation_record.h"
#include "dialogs/design_explorer.h"
#include "display/render_options.h"
#include "display/view_commands.h"
#include "display/view_draw.h"
#include "display/window_table.h"
#include "document/byte_scrambler.h"
#include "document/doc_container.h"
#include "document/document.h"
#include "document/document_events.h"
#include "document/ent_list.h"
#include "document/entity_defaults.h"
#include "document/flag_data.h"
#include "document/layer_class.h"
#include "document/link_mgr.h"
#include "document/select_set.h"
#include "document/undo_list.h"
#include "drafting/line_pattern_table.h"
#include "drafting/page_setup_record.h"
#include "drafting/pen_style_table.h"
#include "entities/cp_class.h"
#include "files/doc_reader.h"
#include "files/doc_save.h"
#include "files/doc_sections.h"
#include "files/link_storage.h"
#include "files/open_dispatcher.h"
#include "files/open_events.h"
#include "input/entry_bar.h"
#include "menus/menu_bar.h"
#include "prefs/file_prefs_group.h"
#include "prefs/prefs_store.h"
#include "views/saved_view_record.h"
#include "views/view_record.h"

namespace zdtest {

// Puts the program's global state back to its starting point between tests, with one function for
// each layer and ResetProgramState running them all. Objects deleted here have their global
// pointers set to null, so a second reset does not free them twice.
void ResetFoundationState() {
    delete gIString;
    gIString = nullptr;
    PREFS_DestroyStore();
    RunState_Reset();
    MemSetFailAfter(-1);
    MemoryWatchReset();
    FILE_ResetFolderState();
    PREFS_ResetFilePrefs();
    MSGBOX_Reset(true);
}

void ResetDocumentState() {
    // FreeEntList has to run on the list before the list object itself is deleted, and the check
    // keeps it from being called with null.
    if (gEntList) {
        FreeEntList(gEntList);
        delete gEntList;
        gEntList = nullptr;
    }
    delete gSelect;
    gSelect = nullptr;
    delete gUndo;
    gUndo = nullptr;
    delete gLayers;
    gLayers = nullptr;
    delete gDocument;
    gDocument = nullptr;
    EntityDefaults_Reset();
    ResetEntityIdCounter();
    STRM_ResetContainer();
    PcsResetSettings();
    DocEvents_Install(nullptr);
    TestDraw_Clear();
    Select_RedrawBracket(3);
}

void ResetModelState() {
    PenStyleTable::Reset();
    LinePattern_Reset();
    Equations_ResetTable();
    CPClass::DropPendingPlane();
    // These four pointers are only cleared; whatever they pointed to is not freed here.
    gWorkPlane = nullptr;
    gCurrentPageSetup = nullptr;
    gCurrentPdfOptions = nullptr;
    gCurrentAnalysisSettings = nullptr;
    View_ResetSavedViews();
}

void ResetFilesState() {
    DOC_ResetSections();
    FILE_SetKeepHistoryOnRead(false);
    FILE_ResetBackupCounter();
    FILE_SetMaxBackups(3);
    FILE_SetSaveFault(SaveFault::None);
    FILE_ReleaseAllInUse();
    LinkMgr::ResetUnresolvedReports();
    OpenEvts_Install(nullptr);
}

void ResetInterfaceState() {
    delete gRenderOptions;
    gRenderOptions = nullptr;
    // Unlike the render options above, the application context is not deleted, only forgotten.
    gAppContext = nullptr;
    View_ResetCommandLog();
    qenMenuBar::Reset();
    WindowTable_Reset();
    EntryBar_SetExists(false);
    Palette_ResetRefreshCounts();
}

// The order runs from the interface down to the foundation, so the preferences store still exists
// while the upper layers are reset. The foundation comes last and ends by clearing the message box
// record, which also removes anything the earlier resets may have shown.
void ResetProgramState() {
    ResetInterfaceState();
    ResetFilesState();
    ResetModelState();
    ResetDocumentState();
    ResetFoundationState();
}

}  // namespace zdtest
