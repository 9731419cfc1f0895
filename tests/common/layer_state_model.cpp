// The reset of the model layer's single instances.
#include "common/layer_state.h"

#ifdef ZD_TEST_HAS_CONSTRAINTS
#include "constraints/equation_record.h"
#include "constraints/constraint_record.h"
#include "constraints/equation_table.h"
#endif
#ifdef ZD_TEST_HAS_DIMENSIONS
#include "dimensions/dim_defaults.h"
#include "dimensions/dim_standards.h"
#endif
#ifdef ZD_TEST_HAS_DRAFTING
#include "drafting/bom_table.h"
#include "drafting/line_pattern_table.h"
#include "drafting/page_setup_record.h"
#include "drafting/pen_style_table.h"
#include "drafting/printer_info.h"
#include "drafting/symbol_class.h"
#endif
#ifdef ZD_TEST_HAS_SOLIDS
#include "solids/material_db.h"
#endif
#ifdef ZD_TEST_HAS_RENDERDATA
#include "renderdata/render_settings.h"
#include "renderdata/render_world.h"
#include "renderdata/shader_classes.h"
#include "renderdata/texture_files.h"
#include "renderdata/wireframe_settings.h"
#endif
#ifdef ZD_TEST_HAS_WORKPLANE
#include "workplane/cp_class.h"
#endif
#ifdef ZD_TEST_HAS_VIEWS
#include "views/saved_view_record.h"
#endif
#ifdef ZD_TEST_HAS_CURVES
#include "curves/tool_opts.h"
#endif
#ifdef ZD_TEST_HAS_ENTITIES
#include "entities/font_table.h"
#include "entities/stroke_font.h"
#endif
#ifdef ZD_TEST_HAS_VIEWS
#include "views/current_view_access.h"
#include "views/view_class.h"
#include "views/view_env.h"
#include "views/view_record.h"
#endif

namespace zdtest {

void ResetModelState() {
#ifdef ZD_TEST_HAS_RENDERDATA
    RENDER_DestroyAppWorld();
    RENDER_ResetWorldState();
    RENDER_ResetSharedSettings();
    SHADER_ResetShadowEdgeDefaults();
    RENU_ResetModelRenderSettings();
    RENDER_ResetTextureQuestions();
#endif
#ifdef ZD_TEST_HAS_DIMENSIONS
    DimDefaults_Reset();
    DimStdDefs_Free();
#endif
#ifdef ZD_TEST_HAS_DRAFTING
    PenStyleTable::Reset();
    LinePattern_Reset();
    Symbol_ResetState();
    BOM_TableSettings() = BomTableSettings();
#endif
#ifdef ZD_TEST_HAS_SOLIDS
    MaterialDB_Forget();
#endif
#ifdef ZD_TEST_HAS_CONSTRAINTS
    EquationTable_Destroy();
    EquationList_MakeCurrent(nullptr);
    DCMPrefs_Reset();
#endif
#ifdef ZD_TEST_HAS_WORKPLANE
    CPClass::DropPendingPlane();
    CPClass::ResetShared();
    gWorkPlane = nullptr;
#endif
#ifdef ZD_TEST_HAS_DRAFTING
    gCurrentPageSetup = nullptr;
    gCurrentPdfOptions = nullptr;
    PrintLayout_SetUsePrinterResolution(0);
#endif
#ifdef ZD_TEST_HAS_VIEWS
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
#endif
#ifdef ZD_TEST_HAS_CURVES
    ToolOpts_SetDefaults();
#endif
#ifdef ZD_TEST_HAS_ENTITIES
    // The built-in font table, no stroke glyphs, and no text-size dialog (tests script one).
    FONT_ResetFaces();
    PlotterFonts_Free();
    FONT_InstallSizeDialog(nullptr);
#endif
}

}  // namespace zdtest
