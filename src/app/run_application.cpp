// The run function: brings every part of the program up in a fixed order, opens the files of
// the command line, runs the main loop until the quit flag is set and takes everything down in
// a fixed order. Each service step leaves one entry in the run trace.
#include "app/run_application.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "calc/equation_names.h"
#include "constraints/constraint_record.h"
#include "constraints/equation_record.h"
#include "constraints/sketch_mode.h"
#include "dialogs/palettes/cross_hatch_dlg.h"
#include "dialogs/general/language_dlg.h"
#include "dialogs/render/movie_dialogs.h"
#include "dialogs/palettes/symbol_manager_dlg.h"
#include "document/entity_hooks.h"
#include "select/select_pick.h"
#include "select/symbol_tools.h"
#include "select/xform/xform_dup_exchange.h"
#include "app/alerts.h"
#include "app/demo_player.h"
#include "app/model_to_sheet.h"
#include "app/main_loop.h"
#include "app/menu_bars.h"
#include "app/crash_recovery.h"
#include "app/gesture_commands.h"
#include "app/journal_host.h"
#include "shell/journal.h"
#include "app/menu_dispatch.h"
#include "app/palette_visibility.h"
#include "app/tool_key_actions.h"
#include "app/tool_palettes.h"
#include "app/ui_document_events.h"
#include "app/ui_open_events.h"
#include "app/unit_refresh.h"
#include "base/app_folders.h"
#include "base/ini_file.h"
#include "base/istring.h"
#include "base/log.h"
#include "base/named_color_table.h"
#include "base/product_table.h"
#include "base/progress_sink.h"
#include "calc/eval_expression.h"
#include "curve_tools/crv_tool_families.h"
#include "curves/text_outline_builder.h"
#include "curves/tool_opts.h"
#include "solids/solid_section_cap.h"
#include "solids/hidden_lines/drawing_view_content.h"
#include "drafting/aux_view_content.h"
#include "drafting/aux_view_draw.h"
#include "drafting/aux_view_render.h"
#include "drafting/drawing_sheet.h"
#include "display/drawing_view_paint.h"
#include "dialogs/explorer/design_explorer.h"
#include "dialogs/edit_object/ent_edit_dlg.h"
#include "dialogs/edit_object/features/boss_array_pages.h"
#include "dialogs/commands/line_pattern_dlg.h"
#include "dialogs/render/material_preview.h"
#include "constraints/equation_table.h"
#include "dialogs/palettes/palette_dialogs.h"
#include "dialogs/prefs/prefs_dlg.h"
#include "dialogs/explorer/explorer_refresh.h"
#include "dialogs/commands/selection_dialogs.h"
#include "dialogs/render/skip_textures_dlg.h"
#include "dialogs/general/password_dlg.h"
#include "display/layer_listing.h"
#include "display/picture_place.h"
#include "entities/text_class.h"
#include "dialogs/palettes/snap_filters_dlg.h"
#include "dialogs/general/splash.h"
#include "dialogs/palettes/bom_palette.h"
#include "dimensions/bom_services.h"
#include "dimensions/dim_units.h"
#include "display/display_services.h"
#include "display/views/space_mouse_view.h"
#include "display/draw_window_ops.h"
#include "display/frame_window.h"
#include "display/palette_dock.h"
#include "display/prefs_views.h"
#include "display/views/view_picture.h"
#include "display/render_options.h"
#include "display/gl/sys_gl.h"
#include "display/views/trackball.h"
#include "display/views/view_draw_target.h"
#include "display/views/view_environment.h"
#include "display/views/view_palette.h"
#include "document/active_view.h"
#include "document/document.h"
#include "document/layer_question.h"
#include "document/draw_target.h"
#include "document/selection/select_set.h"
#include "drafting/bom_model.h"
#include "drafting/hatch_lines.h"
#include "drafting/line_pattern_table.h"
#include "curves/hatch_curves.h"
#include "curves/poly_curve_services.h"
#include "drafting/pen_style_table.h"
#include "drafting/printer_info.h"
#include "shell/print_layout.h"
#include "entities/group_class.h"
#include "entities/font_menus.h"
#include "textcmds/font_commands.h"
#include "textcmds/text_tools.h"
#include "entities/font_table.h"
#include "entities/text_metrics.h"
#include "entities/text_style.h"
#include "files/autosave_backup.h"
#include "files/doc_save.h"
#include "shell/frame_picture.h"
#include "files/drm/drm_file.h"
#include "files/open_dispatcher.h"
#include "input/draft_asst.h"
#include "input/entry_bar.h"
#include "input/grid_prefs_link.h"
#include "input/input_display.h"
#include "input/input_set_kinds.h"
#include "input/message_line.h"
#include "input/point_input.h"
#include "input/tool_events.h"
#include "input/tool_keys.h"
#include "input/window_input_routes.h"
#include "kernel/exchange/iges_translator.h"
#include "links/path_request.h"
#include "shell/file_dialogs.h"
#include "kernel/kernel_startup.h"
#include "links/iges_batch.h"
#include "menus/menu_bar.h"
#include "menus/menu_items.h"
#include "app/menu_dim_formats.h"
#include "menus/menu_states.h"
#include "menus/menus_for_shell.h"
#include "menus/palette_wnd.h"
#include "menus/pen_value_dlgs.h"
#include "menus/popup_class.h"
#include "menus/popup_draw.h"
#include "menus/popup_table.h"
#include "menus/shortcut_sets.h"
#include "menus/shortcut_table.h"
#include "platform/plat/file_version_info.h"
#include "platform/plat/gl_context.h"
#include "platform/plat/headless_host.h"
#include "platform/plat/host.h"
#include "platform/plat/services.h"
#include "platform/plat/snapshot.h"
#include "platform/w32/user.h"
#include "prefs/file_prefs_group.h"
#include "prefs/grid_prefs_group.h"
#include "prefs/prefs_store.h"
#include "prefs/skin_prefs_group.h"
#include "prefs/prefs_view_link.h"
#include "prefs/window_placements.h"
#include "render/render_driver.h"
#include "render/render_menu_commands.h"
#include "render/decal_host_impl.h"
#include "render/render_ui_hooks_impl.h"
#include "renderdata/decal_host.h"
#include "render/render_command.h"
#include "render/drawing_view_render.h"
#include "display/views/view_renderer.h"
#include "renderdata/render_ui_hooks.h"
#include "renderdata/render_utils.h"
#include "renderdata/texture_files.h"
#include "display/drawing_view_route.h"
#include "select/drawing_views/drawing_view_edit.h"
#include "select/measure/measure_menu.h"
#include "select/select_tool.h"
#include "select/work_plane_picks.h"
#include "shell/app_context.h"
#include "shell/command_line.h"
#include "shell/event_pump.h"
#include "shell/file_dialogs.h"
#include "shell/menu_marks.h"
#include "shell/message_box.h"
#include "shell/run_trace.h"
#include "shell/small_caption.h"
#include "shell/space_mouse_manager.h"
#include "shell/tooltip_window.h"
#include "shell/win2d.h"
#include "shell/win_layer.h"
#include "shell/win_fonts.h"
#include "shell/window_table.h"
#include "solidcmds/solid_crv.h"
#include "solidcmds/solid_tools.h"
#include "dimcmds/dim_menu_update.h"
#include "dimcmds/modify_value.h"
#include "toolkit/dialog_class.h"
#include "dialogs/exchange/import_export_dlg.h"
#include "dialogs/exchange/pdf_options_dlg.h"
#include "dialogs/exchange/iges_results_dlg.h"
#include "dialogs/exchange/mesh_params_dlg.h"
#include "files/iges_files.h"
#include "files/stl_files.h"
#include "selection_edits/convert_type.h"
#include "toolkit/dialog_wnd.h"
#include "toolkit/mouse_gestures.h"
#include "views/current_view_access.h"
#include "views/drawing_view_views.h"
#include "views/saved_view_record.h"
#include "views/view_env.h"
#include "workplane/cp_class.h"
#include "workplane/cp_plane_commands.h"

namespace {

constexpr const char* kProductTitleFormat = "%s v8";
constexpr const char* kHeadlessPicture = "MainWindow.png";
constexpr int16_t kStartupTemplateFile = 18;
constexpr int32_t kNativeDocumentType = 1;
constexpr int16_t kOpenAsDocument = 103;
constexpr int16_t kStringsIniFile = 19;
constexpr int16_t kLanguageFolder = 9;
constexpr int16_t kRenderMenu = 139;
constexpr int16_t kEditMenu = 130;
constexpr int16_t kFileMenu = 129;
constexpr int16_t kWorkPlaneMenu = 133;
constexpr int16_t kViewMenu = 132;
constexpr int16_t kDisplayModeMenu = 143;
constexpr uint32_t kTextNoSharedAccess = 5578;
constexpr int kExitLogFailed = 1;
constexpr int kExitLanguageFailed = 2;
constexpr int kExitSharedSettingsFailed = 3;

// Answers of FirstRunSetup.
constexpr int16_t kFirstRunGoOn = 0;
constexpr int16_t kFirstRunRestart = 1;
constexpr int16_t kFirstRunNoSharedFile = 2;

void Step(const char* name) { RunTrace_Add(name); }

// The interface's listeners of the lower layers (unit changes, document events, opened files,
// progress, questions and alerts) and of the shell (menu marks, the windows' input routes),
// installed for the length of the run.
// The Symbol Manager dialog as the symbol tools open it.
SymbolManager& Dialogs_SymbolManager() {
    struct ByDialog : SymbolManager {
        int16_t Run() override { return SymbolManager_Run(); }
    };
    static ByDialog manager;
    return manager;
}

// The symbol tools as the Symbol Manager reaches them: the picture of the current definition,
// framed, and its deletion.
SymbolManagerTools& Select_SymbolManagerTools() {
    struct Tools : SymbolManagerTools {
        void DrawPreview(int16_t left, int16_t top, int16_t right, int16_t bottom) override {
            DrawSymbolPreview(left, top, right, bottom, 0);
        }
        void DeleteCurrent() override { DeleteSymbol(); }
    };
    static Tools tools;
    return tools;
}

class InterfaceListeners {
public:
    InterfaceListeners()
        : unitsBefore_(UnitEvents_Install(&units_)), alertsBefore_(Alerts_Install(&UiAlertSink())) {
        DocEvents_Install(&UiDocEvents());
        OpenEvts_Install(&UiOpenEvts());
        Progress_Install(&MsgLine_ProgressSink());
        marksBefore_ = Marks_Install(&Menus_MenuMarks());
        snapBefore_ = Caption_InstallSnap(&Menus_PaletteSnap());
        routesBefore_ = EventPump_InstallWindowRoutes(&Input_WindowRoutes());
        EVT_SetDropTargetFinder(Select_DropTargetAt);
        deviceBefore_ = W2D_InstallDevice(&Display_DrawingDevice());
        promptsBefore_ = InputSet_InstallPrompts(&Input_SetPrompts());
        commandsBefore_ = Menu_InstallCommands(&App_MenuCommands());
        keysBefore_ = EVT_InstallKeyActions(&App_ToolKeyActions());
        inputDisplayBefore_ = Input_InstallDisplay(&Display_ForInput());
        entryBarBefore_ = EntryBar_InstallListener(&EntEditDlg_EntryBarListener());
        paletteRoutesBefore_ = PaletteWnd_InstallRoutes(&Display_PaletteRoutes());
        assistantBefore_ = DraftAsst_InstallListener(&SnapFilters_Listener());
        EquationDlg_InstallTableMaker();
        defaultToolBefore_ = ViewPalette_InstallDefaultTool(&SelectTool_AsDefaultTool());
        curveEditorBefore_ = SelectTool_InstallCurveEditor(&CrvTool_ValueEditor());
        textBoxEditorBefore_ = SelectTool_InstallTextBoxEditor(&Text_EditBoxInPlace);
        renderHooksBefore_ = RENDER_SetUiHooks(&Render_UiHooks());
        textureFixerBefore_ = RENDER_SetTextureFileFixer(&Dialogs_TextureFileFixer());
        decalHostBefore_ = RENDER_SetDecalHost(&Render_DecalHost());
        groupMembersBefore_ = RENU_InstallGroupMembers(&GroupClass::CollectMembersDeep);
        viewRendererBefore_ = View_InstallRenderer(&Render_ViewRenderer());
        previewObjectsBefore_ = MaterialDlg_InstallObjects(&Render_MaterialPreviewObjects());
        // Drawing views in the rendered modes show their members rendered.
        drawingViewRendererBefore_ = DrawingView_InstallRenderer(&Render_DrawingViewRenderer());
        solidEditorBefore_ = SelectTool_InstallSolidEditor(&SolidCmd_ValueEditor());
        dimensionEditorBefore_ = SelectTool_InstallDimensionEditor(&ModifyValue_Editor());
        layerQuestionBefore_ = LayerQuestions_Install(&Dialogs_LayerQuestion());
        layerListingBefore_ = Layer_InstallListing(&Dialogs_LayerListing());
        measureStatesBefore_ = MenuStates_InstallMeasure(&Measure_MenuStates());
        fontStatesBefore_ = MenuStates_InstallFont(&TextCmd_FontMenuStates());
        dimensionStatesBefore_ = MenuStates_InstallDimension(&DIM_MenuStates());
        dimensionListsBefore_ = DIM_InstallMenuLists(&App_DimensionMenuLists());
        textMetricsBefore_ = Text_InstallMetrics(&Win_TextMetrics());
        outlineCurvesBefore_ = Text_InstallOutlineCurves(&Curves_TextOutlineBuilder());
        outlineConverterBefore_ = TextClass::InstallOutlineConverter(&ConvertType_TextToOutlines);
        pictureReaderBefore_ = FILE_SetKindReader(kPictureHandler, &PICT_PlacePictureReader);
        sectionCapsBefore_ = Surf_InstallSectionCapFill(&Solids_SectionCapFill());
        viewContentBefore_ = DrawingView_InstallContent(&Solids_DrawingViewContent());
        viewEditingBefore_ = DrawingView_InstallEditing(&Select_DrawingViewEditing());
        igesReaderBefore_ = Surf_InstallIgesFileReader(&Files_IgesFileReader());
        textDefaultsBefore_ = Text_InstallDefaults(&App_TextDefaults());
        sizeDialogBefore_ = FONT_InstallSizeDialog(&Menus_TextSizeDialog());
        planeInputBefore_ = PlaneInput_Install(&Select_WorkPlaneInput());
        duplicateExchangeBefore_ = EntEdit_InstallDuplicateExchange(&Xform_DuplicateExchange());
        toolOptionsBefore_ = PREFS_InstallToolOptions(&ToolOpts_ForPrefs());
        pageMakerBefore_ = PREFS_InstallPageMaker(&PrefsDlg_PageMaker());
        fileQuestionBefore_ = FILTER_InstallFileQuestion(&Dialogs_FilterFileQuestion());
        pdfOptionsBefore_ = PdfFilter_InstallOptionsEditor(&Dialogs_PdfOptionsEditor());
        equationNamesBefore_ = ExprEval_InstallEquationNames(&Equations_NamesForEvaluator());
        badgeBefore_ = Sketch_InstallCornerBadge(&Select_SymbolCornerBadge());
        symbolManagerBefore_ = SymbolTool_InstallManager(&Dialogs_SymbolManager());
        symbolToolsBefore_ = SymbolManager_InstallTools(&Select_SymbolManagerTools());
        backupBefore_ = PREFS_InstallAutoSaveBackupWriter(&FILE_DocumentBackupWriter());
        layoutBefore_ = PREFS_InstallWindowLayout(&App_WindowLayout());
        prefsViewsBefore_ = PREFS_InstallViewLink(&Display_PrefsViews());
        gridLinkBefore_ = PREFS_InstallGridLink(&Input_GridPrefsLink());
        pictureFilesBefore_ = PREFS_InstallPictureFiles(&Display_BackgroundPictureFiles());
        viewPictureBefore_ = PictureFilter_InstallViewPicture(&Display_ActiveViewPicture());
        igesResultsBefore_ = IGES_InstallResultsDialog(&Dialogs_IgesResults());
        pathAskerBefore_ = FDLG_InstallPathAsker(&Links_PathRequestAsker());
        pickerBefore_ = Doc_InstallEntityPicker(&Select_EntityPicker);
        stlMeshBefore_ = STL_InstallMeshQuestion(&Dialogs_StlMeshQuestion());
        convertUiBefore_ = ConvertType_InstallUi(&Dialogs_ConvertTypeUi());
        patternChooserBefore_ = LinePattern_InstallChooser(&Dialogs_LinePatternChooser());
        hatchCurvesBefore_ = HatchLines_InstallCurves(&Curves_HatchServices());
        polyCurvesBefore_ = Poly_InstallCurves(&Curves_PolyServices());
        bomModelBefore_ = BOM_InstallModel(&Dimensions_BomServices());
        sharingBefore_ = qenFilePrefsGroup::InstallFileSharingListener(&Document_SharingLocks());
        journalHostBefore_ = Journal_InstallHost(&App_JournalHost());
        movieHostBefore_ = Movie_InstallHost(&Dialogs_MovieHost());
        captureQuestionBefore_ = Movie_InstallCaptureQuestion(&Dialogs_MovieCaptureQuestion());
        gesturesBefore_ = Gesture_InstallCommands(&App_GestureCommands());
        sheetLayerPageBefore_ = DrawingSheet_InstallLayerPage(&ModelToSheet_LayerPage());
        printerPageBefore_ = PrinterInfo_InstallSource(&Shell_PrinterPageSource());
        painterBefore_ = DrawingView_InstallPainter(&Display_DrawingViewPainter());
        constraintColoursBefore_ = PREFS_InstallConstraintColours(&Constraints_PrefsColours());
        spaceMouseBefore_ = PREFS_InstallSpaceMouse(&SpaceMouseManager::Instance());
        skinPicturesBefore_ = PREFS_InstallSkinPictures(&Menus_SkinPictures());
        spaceMouseViewBefore_ = SpaceMouse_InstallView(&SpaceMouse_DisplayView());
        // The drawing readers ask for the password of a protected drawing through the dialog.
        passwordAskerBefore_ = drawing::installPasswordAsker(&Dialogs_PasswordAsker());
        // The Cross Hatch palette shows open boundaries the way the profile commands do.
        openEndsBefore_ = CrossHatch_InstallOpenEndsReport(&SolidCrv_CheckProfiles);
    }
    ~InterfaceListeners() {
        SpaceMouseManager::Instance().Disable();
        CrossHatch_InstallOpenEndsReport(openEndsBefore_);
        drawing::installPasswordAsker(passwordAskerBefore_);
        SpaceMouse_InstallView(spaceMouseViewBefore_);
        PREFS_InstallSkinPictures(skinPicturesBefore_);
        PREFS_InstallSpaceMouse(spaceMouseBefore_);
        PREFS_InstallConstraintColours(constraintColoursBefore_);
        DrawingSheet_InstallLayerPage(sheetLayerPageBefore_);
        PrinterInfo_InstallSource(printerPageBefore_);
        DrawingView_InstallPainter(painterBefore_);
        Gesture_InstallCommands(gesturesBefore_);
        Journal_InstallHost(journalHostBefore_);
        Movie_InstallHost(movieHostBefore_);
        Movie_InstallCaptureQuestion(captureQuestionBefore_);
        qenFilePrefsGroup::InstallFileSharingListener(sharingBefore_);
        PictureFilter_InstallViewPicture(viewPictureBefore_);
        PREFS_InstallPictureFiles(pictureFilesBefore_);
        PREFS_InstallGridLink(gridLinkBefore_);
        PREFS_InstallViewLink(prefsViewsBefore_);
        HatchLines_InstallCurves(hatchCurvesBefore_);
        Poly_InstallCurves(polyCurvesBefore_);
        BOM_InstallModel(bomModelBefore_);
        LinePattern_InstallChooser(patternChooserBefore_);
        STL_InstallMeshQuestion(stlMeshBefore_);
        ConvertType_InstallUi(convertUiBefore_);
        FDLG_InstallPathAsker(pathAskerBefore_);
        Doc_InstallEntityPicker(pickerBefore_);
        IGES_InstallResultsDialog(igesResultsBefore_);
        PREFS_InstallWindowLayout(layoutBefore_);
        PREFS_InstallAutoSaveBackupWriter(backupBefore_);
        SymbolTool_InstallManager(symbolManagerBefore_);
        SymbolManager_InstallTools(symbolToolsBefore_);
        Sketch_InstallCornerBadge(badgeBefore_);
        ExprEval_InstallEquationNames(equationNamesBefore_);
        PdfFilter_InstallOptionsEditor(pdfOptionsBefore_);
        FILTER_InstallFileQuestion(fileQuestionBefore_);
        PREFS_InstallPageMaker(pageMakerBefore_);
        PREFS_InstallToolOptions(toolOptionsBefore_);
        PlaneInput_Install(planeInputBefore_);
        EntEdit_InstallDuplicateExchange(duplicateExchangeBefore_);
        FONT_InstallSizeDialog(sizeDialogBefore_);
        Text_InstallDefaults(textDefaultsBefore_);
        Surf_InstallSectionCapFill(sectionCapsBefore_);
        DrawingView_InstallContent(viewContentBefore_);
        DrawingView_InstallEditing(viewEditingBefore_);
        Surf_InstallIgesFileReader(igesReaderBefore_);
        Text_InstallOutlineCurves(outlineCurvesBefore_);
        TextClass::InstallOutlineConverter(outlineConverterBefore_);
        FILE_SetKindReader(kPictureHandler, pictureReaderBefore_);
        Text_InstallMetrics(textMetricsBefore_);
        DIM_InstallMenuLists(dimensionListsBefore_);
        MenuStates_InstallDimension(dimensionStatesBefore_);
        MenuStates_InstallFont(fontStatesBefore_);
        MenuStates_InstallMeasure(measureStatesBefore_);
        Layer_InstallListing(layerListingBefore_);
        LayerQuestions_Install(layerQuestionBefore_);
        SelectTool_InstallDimensionEditor(dimensionEditorBefore_);
        SelectTool_InstallSolidEditor(solidEditorBefore_);
        SelectTool_InstallCurveEditor(curveEditorBefore_);
        SelectTool_InstallTextBoxEditor(textBoxEditorBefore_);
        RENDER_SetTextureFileFixer(textureFixerBefore_);
        RENDER_SetUiHooks(renderHooksBefore_);
        RENDER_SetDecalHost(decalHostBefore_);
        RENU_InstallGroupMembers(groupMembersBefore_);
        View_InstallRenderer(viewRendererBefore_);
        MaterialDlg_InstallObjects(previewObjectsBefore_);
        DrawingView_InstallRenderer(drawingViewRendererBefore_);
        ViewPalette_InstallDefaultTool(defaultToolBefore_);
        DraftAsst_InstallListener(assistantBefore_);
        EquationTable_InstallMaker(nullptr);
        PaletteWnd_InstallRoutes(paletteRoutesBefore_);
        Input_InstallDisplay(inputDisplayBefore_);
        EntryBar_InstallListener(entryBarBefore_);
        EVT_InstallKeyActions(keysBefore_);
        Menu_InstallCommands(commandsBefore_);
        InputSet_InstallPrompts(promptsBefore_);
        W2D_InstallDevice(deviceBefore_);
        EventPump_InstallWindowRoutes(routesBefore_);
        EVT_SetDropTargetFinder(nullptr);
        Caption_InstallSnap(snapBefore_);
        Marks_Install(marksBefore_);
        Progress_Install(nullptr);
        OpenEvts_Install(nullptr);
        DocEvents_Install(nullptr);
        Alerts_Install(alertsBefore_);
        UnitEvents_Install(unitsBefore_);
    }
    InterfaceListeners(const InterfaceListeners&) = delete;
    InterfaceListeners& operator=(const InterfaceListeners&) = delete;

private:
    PrefsSpaceMouse* spaceMouseBefore_ = nullptr;
    PrefsSkinPictures* skinPicturesBefore_ = nullptr;
    SpaceMouseView* spaceMouseViewBefore_ = nullptr;
    drawing::PasswordAsker* passwordAskerBefore_ = nullptr;
    CrossHatchOpenEndsReport openEndsBefore_ = nullptr;
    PrefsViewLink* prefsViewsBefore_ = nullptr;
    BackgroundPictureFiles* pictureFilesBefore_ = nullptr;
    ActiveViewPicture* viewPictureBefore_ = nullptr;
    MenuMarks* marksBefore_ = nullptr;
    SheetLayerPage* sheetLayerPageBefore_ = nullptr;
    const PrinterPageSource* printerPageBefore_ = nullptr;
    const DrawingViewPainter* painterBefore_ = nullptr;
    WindowSnap* snapBefore_ = nullptr;
    WindowInputRoutes* routesBefore_ = nullptr;
    DrawingDevice* deviceBefore_ = nullptr;
    InputSetPrompts* promptsBefore_ = nullptr;
    MenuCommands* commandsBefore_ = nullptr;
    ToolKeyActions* keysBefore_ = nullptr;
    InputDisplay* inputDisplayBefore_ = nullptr;
    EntryBarListener* entryBarBefore_ = nullptr;
    LayerListing* layerListingBefore_ = nullptr;
    PaletteClassRoutes* paletteRoutesBefore_ = nullptr;
    DraftAsstListener* assistantBefore_ = nullptr;
    GridPrefsLink* gridLinkBefore_ = nullptr;
    MeasureMenuStates* measureStatesBefore_ = nullptr;
    FontMenuStates* fontStatesBefore_ = nullptr;
    DimensionMenuStates* dimensionStatesBefore_ = nullptr;
    DimensionMenuLists* dimensionListsBefore_ = nullptr;
    PrefsToolOptions* toolOptionsBefore_ = nullptr;
    PrefsPageMaker* pageMakerBefore_ = nullptr;
    FilterFileQuestion* fileQuestionBefore_ = nullptr;
    PdfOptionsEditor* pdfOptionsBefore_ = nullptr;
    const EquationNames* equationNamesBefore_ = nullptr;
    const CornerBadge* badgeBefore_ = nullptr;
    SymbolManager* symbolManagerBefore_ = nullptr;
    SymbolManagerTools* symbolToolsBefore_ = nullptr;
    AutoSaveBackupWriter* backupBefore_ = nullptr;
    WindowLayout* layoutBefore_ = nullptr;
    IgesResultsDialog* igesResultsBefore_ = nullptr;
    FilePathAsker* pathAskerBefore_ = nullptr;
    EntityPicker pickerBefore_ = nullptr;
    StlMeshQuestion* stlMeshBefore_ = nullptr;
    ConvertTypeUi* convertUiBefore_ = nullptr;
    LinePatternChooser* patternChooserBefore_ = nullptr;
    HatchCurves* hatchCurvesBefore_ = nullptr;
    PolyCurves* polyCurvesBefore_ = nullptr;
    BomModel* bomModelBefore_ = nullptr;
    RenuGroupMembersFn groupMembersBefore_ = nullptr;
    FileSharingListener* sharingBefore_ = nullptr;
    JournalHost* journalHostBefore_ = nullptr;
    MovieHost* movieHostBefore_ = nullptr;
    MovieCaptureQuestion* captureQuestionBefore_ = nullptr;
    GestureCommands* gesturesBefore_ = nullptr;
    PrefsConstraintColours* constraintColoursBefore_ = nullptr;
    WorkPlaneInput* planeInputBefore_ = nullptr;
    DuplicateExchange* duplicateExchangeBefore_ = nullptr;
    ViewPaletteDefaultTool* defaultToolBefore_ = nullptr;
    CurveValueEditor* curveEditorBefore_ = nullptr;
    TextBoxEditor textBoxEditorBefore_ = nullptr;
    RenderUiHooks* renderHooksBefore_ = nullptr;
    TextureFileFixer* textureFixerBefore_ = nullptr;
    DecalHost* decalHostBefore_ = nullptr;
    ViewRenderer* viewRendererBefore_ = nullptr;
    MaterialPreviewObjects* previewObjectsBefore_ = nullptr;
    DrawingViewRenderer* drawingViewRendererBefore_ = nullptr;
    SolidValueEditor* solidEditorBefore_ = nullptr;
    DimensionValueEditor* dimensionEditorBefore_ = nullptr;
    LayerQuestion* layerQuestionBefore_ = nullptr;
    TextMetrics* textMetricsBefore_ = nullptr;
    TextOutlineCurves* outlineCurvesBefore_ = nullptr;
    TextClass::OutlineConverter outlineConverterBefore_ = nullptr;
    // The open dispatcher's handler of pictures.
    static constexpr int16_t kPictureHandler = 3;
    FileKindReader pictureReaderBefore_ = nullptr;
    SectionCapFill* sectionCapsBefore_ = nullptr;
    const DrawingViewContent* viewContentBefore_ = nullptr;
    DrawingViewEditing* viewEditingBefore_ = nullptr;
    IgesFileReader* igesReaderBefore_ = nullptr;
    TextDefaults* textDefaultsBefore_ = nullptr;
    TextSizeDialog* sizeDialogBefore_ = nullptr;
    UnitRefresh units_;
    UnitEvents* unitsBefore_;
    AlertSink* alertsBefore_;
};

// The log file: emptied at every start. False (after the alert) when it cannot be opened.
bool OpenApplicationLog(std::string& logPath) {
    FILE_GetTempFilePath(logPath, "AppLog.log");
    Step("Log::IAppender");
    auto* appender = new Log::FileAppender(logPath, 2);
    if (!appender->IsOpen()) {
        const std::string text =
            std::string("Can't open file 'AppLog.log'. System error: ") + std::strerror(errno);
        ALERT_Show(kAlertWarning, text.c_str(), "LogManager.");
        delete appender;
        return false;
    }
    Step("LOG_AddSink");
    LogManager::Instance().AddSink(new Log::Sink(appender, new Log::LineFormatter));
    AppLog_Remember(appender);
    return true;
}

// The preferences: built-in defaults, then the factory file of the program tree, then the
// user's own file; the store reads or resets the tools' remembered options.
void CreatePreferences() {
    // The drafting assistant reads its settings from the store's group; the grid group has
    // set its grid snap from "SnapOnAtStart".
    PREFS_CreateStore();
}

// Saves the composed picture of the frame beside the log (a start without a display).
// The native window of the first drawing window of a kind, or null.
w32::HWND FirstWindowOfKind(int16_t kind) {
    for (int16_t i = 0; i < gWindowCount; ++i)
        if (gWindows[i] && gWindows[i]->kind == kind)
            return Win_GetAppWindow(gWindows[i]->id);
    return nullptr;
}

// The frame as the screen shows it: the palettes it owns lie over it.
std::string SaveHeadlessPicture() {
    const plat::Image picture = Win_ComposedFramePicture();
    if (picture.IsNull())
        return std::string();
    std::string path;
    FILE_GetTempFilePath(path, kHeadlessPicture);
    return picture.SavePng(path) ? path : std::string();
}

void OpenCommandLineFiles() {
    for (const CmdLineFileEntry& entry : gCmdLineFiles) {
        // A file of the older 3D format opens as File > Open opens it; documents as before.
        const std::string path = (std::filesystem::path(entry.folder) / entry.name).string();
        if (DrmFile_CheckPath(path.c_str(), nullptr))
            FILE_OpenDocumentPath(path);
        else
            FILE_OpenFromShell(entry.folder, entry.name, false);
    }
    CmdLine_FreeFiles();
}

// Shut-down in order; every deletion tests its object first, so a start that ended early
// takes down what it made.
void ShutDown() {
    Step("Win_SelectAppWindow");
    Win_SelectAppWindow(APP_FRAME_SLOT, 4);
    Step("EvalExpression");
    EvalExpression(nullptr, nullptr, nullptr);
    Step("SelectMaskDlg_Show, SelectFontDlg_Create, SelectDimFontDlg_Create");
    SelectMaskDlg_Show(nullptr);
    SelectFontDlg_Create(nullptr);
    SelectDimFontDlg_Create(nullptr);
    Step("CrossHatchDlg_Command");
    CrossHatchDlg_Command(99, 99);
    Step("EntEditDlg_Command");
    EntEditDlg_Command(0);
    Step("DraftAsstFilters_Command");
    DraftAsstFilters_Command(0);
    Step("AttBomDlg_Command");
    AttBomDlg_Command(0);
    Step("Win_ToolTipCommand");
    Win_ToolTipCommand(kToolTipDestroy);
    Step("PenStyleTable_Write");
    PenStyleTable_Write();
    Step("DesignExplorer_Command");
    DesignExplorer_Command(0, 0);
    Step("EquationDlg_Command");
    EquationDlg_Command(0);
    Step("Demo_DeleteFrameTimer");
    Demo_DeleteFrameTimer();
    Step("Trackball");
    Trackball_Delete();
    Step("IgesTranslator_Close");
    IgesTranslator_Terminate();
    Step("RenderLibraryDlg_Destroy");
    RenderLibraryDlg_Destroy(0);
    Step("RENDER_Initialise");
    RENDER_Initialise(0);
    Step("FreeImage_DeInitialise");
    Step("EntryBar");
    EntryBar_SetExists(false);
    Step("Win_UnregisterDialogClasses");
    Win_UnregisterDialogClasses();
    Step("IString_Unload");
    IString_UnloadTable();
    Step("RenderOptions");
    delete gRenderOptions;
    gRenderOptions = nullptr;
    Step("PREFS_DestroyStore");
    PREFS_DestroyStore();
    // Old systems ended the process here; the rest runs on every system.
    Step("Win_IsNtBeforeVista");
    Step("PopUp_DeleteHoverTimer");
    PopUp_DeleteHoverTimer();
    Step("DrawWindow_DeleteAll");
    DrawWindow_DeleteAll();
    // The palettes are window records too, and the windows showed the document.
    Palettes_DestroyToolPalettes();
    // The document's views went with its window.
    View_SetMainView(nullptr);
    View_ResetSavedViews();
    delete gDocument;
    gDocument = nullptr;
    Step("MessageLine_Delete");
    MessageLine_Delete();
    Step("Shortcut_FreeTable");
    Shortcut_FreeTable();
    Step("LinePattern_Free");
    LinePattern_Free();
    Step("SelectSet");
    Select_Destroy();
    Step("DraftAsst");
    DraftAsst_Delete();
    Step("NamedColorTable");
    NamedColorTable_Delete();
    Step("AppContext");
    delete gAppContext;
    gAppContext = nullptr;
    Step("Menu_DeleteMenuBars");
    Menu_DeleteMenuBars();
    Step("GEI_StopKernel");
    GEI_StopKernel();
    Step("SYS_ReleaseCurrentContext");
    SYS_ReleaseCurrentContext();
    Step("Win_ShutDown");
    Win_ShutDown();
}

}  // namespace

int16_t FirstRunSetup() {
    std::string stringsPath;
    FILE_GetIniFilePath(stringsPath, kLanguageFolder, kStringsIniFile);
    std::string installPath;
    FILE_GetSharedFilePath(installPath, -1, "installinit.ini");
    // The language the program starts with, "Auto" (the language in use) when none is stored.
    const auto storedLanguage = [&stringsPath] {
        IniFile strings(stringsPath, false);
        return strings.GetString("IString", IString::LanguageKey(), std::string("Auto"));
    };
    const std::string chosen = storedLanguage();
    bool firstTime = true;
    bool asked = false;
    {
        IniFile install(installPath, true);
        bool missing = true;
        firstTime = install.GetBOOL("IString", "FirstTime", true, &missing);
        // The installation asks for the language question by its flag; without the file (a
        // tree no installation set up) the language in use is kept.
        asked = firstTime && !missing;
        if (firstTime)
            install.SetBOOL("IString", "FirstTime", 0);
    }
    if (firstTime) {
        if (asked && !IGESX_HasHideArg())
            LanguageSelectDlg_Run(stringsPath);
        ResetIniFileDocuments();
        return storedLanguage() != chosen ? kFirstRunRestart : kFirstRunGoOn;
    }
    ResetIniFileDocuments();
    IniFile again(installPath, false);
    return again.GetBOOL("IString", "FirstTime", true) ? kFirstRunNoSharedFile : kFirstRunGoOn;
}

void LoadStartupTemplate() {
    std::string path;
    FILE_GetIniFilePath(path, -1, kStartupTemplateFile);
    WindowRecord* record = nullptr;
    if (gAppContext && IsPlainFile(path) && FindWindowById(gAppContext->activeWindow, &record)) {
        // The window stays unnamed: the template is read into it, not opened as a document.
        const std::string kept = FILE_GetDocumentPath();
        const std::filesystem::path p(path);
        FileSpec spec;
        spec.SetFolderAndName(p.parent_path().c_str(), p.filename().c_str());
        FILE_OpenOrImport(&spec, kNativeDocumentType, kOpenAsDocument);
        FILE_SetDocumentPath(kept);
        SetDocumentModified(false);
        UpdateWindowTitle(gAppContext->activeWindow);
        if (qenFilePrefsGroup* filing = PREFS_GetFileGroup())
            filing->RemoveRecentFile(0);
    }
    {
        // Sun, environment map and wireframe settings of the model: off until rendering exists.
        for (int16_t item = 13; item <= 15; ++item)
            qenMenuBar::CheckItem(kRenderMenu, item, 0);
    }
}

void InitMenuStates() {
    qenMenuBar::CheckItem(kEditMenu, 11, gSelect && gSelect->GetSourceFlag() ? 1 : 0);
    const qenGeneralPrefsGroup* general = gPrefsStore ? gPrefsStore->GeneralGroup() : nullptr;
    qenMenuBar::CheckItem(kViewMenu, 32, general && general->AxisShown() ? 1 : 0);
    qenMenuBar::CheckItem(kWorkPlaneMenu, 16, general && general->TriadShown() ? 1 : 0);
    qenMenuBar::CheckItem(kWorkPlaneMenu, 17,
                          PREFS_GetGridGroup() && PREFS_GetGridGroup()->IsGridShown() ? 1 : 0);
    qenMenuBar::CheckItem(kWorkPlaneMenu, 18, gWorkPlane && gWorkPlane->IsShown() ? 1 : 0);
    RenderMenu_SetMarks();
    if (gRenderOptions)
        qenMenuBar::CheckItem(kDisplayModeMenu, gRenderOptions->StaticMode, 1);
    qenMenuBar::EnableItem(kEditMenu, 1, 1);
    qenMenuBar::EnableItem(kEditMenu, 6, 1);
    qenMenuBar::EnableItem(kFileMenu, 7, 0);
    qenMenuBar::EnableItem(kFileMenu, 5, 0);
    qenMenuBar::EnableItem(kFileMenu, 6, 1);
}

// OpenGL made ready on a thread of its own while the rest starts up (windows shown only), and
// waited for on every way out of the run.
struct GlPreparation {
    GlPreparation() {
        if (plat::HasHost() && !plat::CurrentHost().IsHeadless())
            plat::GlContext::PrepareInBackground();
    }
    ~GlPreparation() { plat::GlContext::FinishPreparation(); }
};

int RunApplication(int, char**) {
    GlPreparation glPreparation;
    InterfaceListeners listeners;
    Step("gStartupDone");
    gStartupDone = 0;
    std::string logPath;
    if (!OpenApplicationLog(logPath))
        return kExitLogFailed;
    CrashRecoveryScope recovery(logPath);
    Step("Win_StartUp");
    Win_StartUp();
    Step("ProductTable::Add");
    if (ProductTable::IsEmpty())
        ProductTable::Add(gThisProduct);
    Step("LOGGER_Message");
    const std::string product = std::string("Product: ") +
                                ProductTable::Current().GetName(nullptr, 0) + " v" +
                                FileVersionInfo_ProgramVersion();
    LOGGER_Message(product.c_str(), nullptr, -1);
    Step("IString_LoadLanguageFile");
    if (!IString_LoadTable()) {
        ALERT_Show(kAlertWarning, "Unable to load 'strings' file.", "Installation problem!");
        IString_UnloadTable();
        Step("Win_ShutDown");
        Win_ShutDown();
        return kExitLanguageFailed;
    }
    Step("Win_RegisterDialogClasses");
    Win_RegisterDialogClasses();
    Step("Menu_CreateMenuBars");
    Menu_CreateMenuBars();
    FDLG_InstallDocumentQuestion();
    Step("Win_CreateMainFrame");
    Win_CreateMainFrame();
    Step("FreeImage_Initialise");
    Step("DrawWindow_ClearTable");
    DrawWindow_ClearTable();
    Step("RenderOptions");
    delete gRenderOptions;
    gRenderOptions = new RenderOptions();
    Step("MessageLine_CreateWindow, MessageBarWindow_Create");
    MessageLine_CreateWindow();
    MessageBarWindow_Create();
    // The frame keeps both in place from now on.
    Win_SetFrameBars(FirstWindowOfKind(WINDOW_KIND_MESSAGE_LINE),
                     FirstWindowOfKind(WINDOW_KIND_MESSAGE_BAR));
    Step("qenMenuBar::Attach");
    if (gMainMenuBar)
        gMainMenuBar->Attach(1);
    Step("PREFS_CreateStore");
    CreatePreferences();
    Step("Win_SetFrameTitle");
    char title[64];
    std::snprintf(title, sizeof title, kProductTitleFormat, ProductTable::Current().GetName(nullptr, 0));
    Win_SetFrameTitle(title);
    Step("gQuitRequest, gBreakFlag");
    gQuitRequest = 0;
    gBreakFlag = 0;
    Step("AppContext");
    delete gAppContext;
    gAppContext = new AppContext();
    gAppContext->OpenErrorLog();
    // Entity drawing goes to the views; the document sees the current view.
    DrawOut_Install(&View_DrawTarget());
    Doc_InstallActiveView(&Views_CurrentViewAccess());
    DrawingView_InstallViews(&Views_ForDrawingViews());
    View_InstallEnv(&Display_ViewEnvironment());
    Step("FirstRunSetup");
    const int16_t firstRun = FirstRunSetup();
    if (firstRun != kFirstRunGoOn) {
        int rc = 0;
        if (firstRun == kFirstRunNoSharedFile) {
            const std::string text = gIString ? gIString->GetString(kTextNoSharedAccess) : "";
            if (gIString)
                gIString->ReleaseString(kTextNoSharedAccess);
            RunMessageBox(text.c_str(), "Error", 1);
            LOGGER_Assert("no access to All users path", __FILE__, __LINE__);
            rc = kExitSharedSettingsFailed;
        } else {
            // Another language was chosen: a fresh copy of the program loads it from the start.
            WINF_ShellOpenWithArgs(plat::ExecutablePath().c_str(), {});
        }
        ShutDown();
        View_InstallEnv(nullptr);
        DrawingView_InstallViews(nullptr);
        Doc_InstallActiveView(nullptr);
        DrawOut_Install(nullptr);
        return rc;
    }
    Step("Splash_Show");
    Splash_Show(0);
    Win_PumpUntilIdle();
    Step("Splash_Pump");
    Splash_Pump();
    Win_PumpUntilIdle();
    Step("SelectSet");
    Select_Create();
    Step("NamedColorTable");
    NamedColorTable_Create();
    Step("PenStyleTable_Create");
    PenStyleTable_Create();
    Step("PrinterInfo_Update, PrintLayout_RecomputeAll");
    PrinterInfo_Update();
    PrintLayout_RecomputeAll();
    Step("EntryBar");
    EntryBar_SetExists(true);
    Step("RENDER_Initialise");
    RENDER_Initialise(1);
    Step("OpenModelWindow");
    if (!gDocument)
        Document_CreateActive();
    gAppContext->activeWindow = OpenModelWindow(1);
    Step("LoadStartupTemplate");
    LoadStartupTemplate();
    Step("LinePattern_Load");
    LinePattern_Load();
    Step("Palettes_CreateToolPalettes");
    Palettes_CreateToolPalettes();
    Step("InitMenuStates");
    InitMenuStates();
    Step("MessageLine_Create");
    MessageLine_Create();
    Step("Demo_CreateFrameTimer");
    Demo_CreateFrameTimer();
    Step("Shortcut_LoadSet");
    Shortcut_LoadSet();
    Step("RENDER_InitCheckerTexture");
    RENDER_InitCheckerTexture();
    Step("SelectDrawWindow, SYS_DetectPlatform");
    SelectDrawWindow(gAppContext->activeWindow, 6);
    gAppContext->glAvailable = SYS_DetectPlatform(1) ? 1 : 0;
    Step("UpdateEditMenus");
    gStartupDone = 1;
    UpdateEditMenus(0);
    Step("AppContext::SetCallback3, AppContext::SetItemHook");
    gAppContext->SetCallback3(EVT_ChordHook);
    gAppContext->SetItemHook(PopUp_ItemHook);
    gAppContext->SetPaletteDoubleClickHook(PopUp_OnDoubleClick);
    Step("Trackball");
    Trackball_Create();
    Step("Win_ToolTipCommand, EVT_Cursor");
    Win_ToolTipCommand(kToolTipCreate);
    EVT_Cursor(2, 0, 0);
    Step("Splash_Close");
    Splash_Close();
    Step("UpdateEditMenus, qenMenuBar::Redraw");
    UpdateEditMenus(0);
    if (qenMenuBar* bar = qenMenuBar::Attached())
        bar->Redraw();
    const bool hidden = IGESX_HasHideArg();
    if (!hidden) {
        Step("LoadWindowPlacements, EnsureFrameOnMonitor");
        do {
            Win_GetNextEvent(nullptr, nullptr, nullptr, nullptr, nullptr, kEventPeek);
        } while (!gAppContext->queueIdle);
        gAppContext->queueIdle = 0;
        if (gPrefsStore && gPrefsStore->GeneralGroup())
            gPrefsStore->GeneralGroup()->LoadWindowPlacements(0);
        ModelessPalettes_StartupSettings(1);
        EnsureFrameOnMonitor();
    }
    if (IgesExport_SaveToIgesAs()) {
        Step("IgesExport_CommandLine");
        App_SetUiHidden(1);
        IgesExport_CommandLine();
        gQuitRequest = 1;
    } else {
        Step("FILE_OpenFromShell, SelectDrawWindow");
        OpenCommandLineFiles();
        SelectDrawWindow(gAppContext->activeWindow, 2);
        Win_SelectAppWindow(gAppContext->activeWindow, 2);
    }
    Step("FontTable_MarkUsedFonts, BuildFontMenu, ViewPalette_UpdateMarks");
    FontMenus_Rebuild();
    TextSizeMenu_SetUnitLabels();
    DIM_OnDocumentUnitsChanged();
    DIM_UpdateDimensionMenu();
    ViewPalette_UpdateMarks();
    if (PopUpClass* main = PopUp_MainToolPalette())
        main->SelectItem(0, 0);
    Step("SpaceMouseManager::IsEnabled");
    if (SpaceMouseManager::IsEnabled())
        SpaceMouseManager::Instance().Enable();
    Step("gDrawingSuspended");
    gDrawingSuspended = 0;

    if (plat::CurrentHost().IsHeadless() && !gQuitRequest && !hidden) {
        Win_PumpUntilIdle();
        const std::string picture = SaveHeadlessPicture();
        if (!picture.empty()) {
            std::printf("Zandor %s: no display; the main window's picture is %s and the log %s\n",
                        ZD_VERSION_STRING, picture.c_str(), logPath.c_str());
            std::fflush(stdout);
        }
        // Without a display and without a script no input can come: the run ends in order.
        auto* headless = dynamic_cast<plat::HeadlessHost*>(&plat::CurrentHost());
        if (headless && !headless->HasScript())
            w32::PostQuitMessage(0);
    }
    CrashRecovery_TellLastFault();
    // The changes an earlier run could not save (it was killed, faulted or stopped) are offered
    // back, each in a window of its own.
    CrashRecovery_OfferKept();
    Step("RunMainLoop");
    RunMainLoop();

    ShutDown();
    View_InstallEnv(nullptr);
    DrawingView_InstallViews(nullptr);
    Doc_InstallActiveView(nullptr);
    DrawOut_Install(nullptr);
    return 0;
}
