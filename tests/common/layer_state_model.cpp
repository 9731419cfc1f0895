// The reset of the model layer's single instances.
#include "common/layer_state.h"

#include "constraints/equation_record.h"
#include "drafting/line_pattern_table.h"
#include "drafting/page_setup_record.h"
#include "drafting/pen_style_table.h"
#include "entities/cp_class.h"
#include "views/saved_view_record.h"
#include "curves/tool_opts.h"
#include "views/current_view_access.h"
#include "views/view_class.h"
#include "views/view_env.h"
#include "views/view_record.h"

namespace zdtest {

void ResetModelState() {
    PenStyleTable::Reset();
    LinePattern_Reset();
    Equations_ResetTable();
    CPClass::DropPendingPlane();
    gWorkPlane = nullptr;
    gCurrentPageSetup = nullptr;
    gCurrentPdfOptions = nullptr;
    gCurrentAnalysisSettings = nullptr;
    View_ResetSavedViews();
    gMainView = nullptr;
    gCurrentView = nullptr;
    View_InstallEnv(nullptr);
    // The document sees the current view, as test_main installs it (the program's shut-down
    // takes the access away).
    Doc_InstallActiveView(&Views_CurrentViewAccess());
    View_SetModelBoxFixed(false);
    View_SetRememberedZoomFactor(2.0);
    ToolOpts_SetDefaults();
}

}  // namespace zdtest
