// Tests of the document windows and the redraw of their views: the passes chosen by display
// mode, the order of the scene and the overlay entities, the window titles and default names,
// activation and closing, the status area, the saved views and the view command table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/menu_bars.h"
#include "app/shell_fixture.h"
#include "base/ini_file.h"
#include "base/istring.h"
#include "common/scripted_alerts.h"
#include "display/doc_window.h"
#include "display/draw_window_ops.h"
#include "display/frame_window.h"
#include "display/palette_dock.h"
#include "display/render_options.h"
#include "dialogs/explorer/explorer_refresh.h"
#include "display/repaint.h"
#include "display/views/saved_views.h"
#include "display/views/view_commands.h"
#include "display/views/view_environment.h"
#include "display/views/view_redraw.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "entities/surf_class.h"
#include "input/draft_asst.h"
#include "input/entry_bar.h"
#include "input/message_line.h"
#include "menus/menu_bar.h"
#include "platform/w32/controls.h"
#include "shell/event_pump.h"
#include "shell/program_flags.h"
#include "shell/ui_text.h"
#include "shell/window_table.h"
#include "views/saved_view_record.h"
#include "views/view_class.h"
#include "workplane/cp_class.h"

namespace zdtest {
namespace {

// What a probe entity saw each time it was asked to draw itself.
struct DrawSeen {
    int id = 0;
    int mode = 0;       // the display settings' drawing mode
    bool inFrame = false;  // inside the OpenGL frame (false: over the presented picture)
    ViewClass* view = nullptr;
};
std::vector<DrawSeen> gSeen;

class ProbeEntity : public EntData {
public:
    ProbeEntity(int id, int32_t type, uint8_t subtype) : probeId(id) {
        SetType(type);
        SetSubType(subtype);
    }
    void DrawGeometry(int16_t) override {
        gSeen.push_back({probeId, gRenderOptions ? gRenderOptions->DrawingMode : -1,
                         gAppContext && gAppContext->glFrameOpen != 0, gCurrentView});
    }
    int32_t GetNumPts() const override { return 0; }
    int probeId;
};

std::vector<int> IdsSeen() {
    std::vector<int> ids;
    for (const DrawSeen& s : gSeen)
        ids.push_back(s.id);
    return ids;
}

class DocWindows : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        InstallLanguage();
        ASSERT_TRUE(IString_LoadTable());
        ASSERT_EQ(Menu_Text(565), "Top");
        MakeFrame();
        MessageLine_CreateWindow();  // the message line takes the first native slot
        View_InstallEnv(&Display_ViewEnvironment());
        Menu_CreateMenuBars();
        gRenderOptions = new RenderOptions();
        gDrawingSuspended = 0;
        gSeen.clear();
        first = OpenModelWindow(1);
        ASSERT_GT(first, 0);
    }
    void TearDown() override {
        gDrawingSuspended = 1;
        View_InstallEnv(nullptr);
        delete gRenderOptions;
        gRenderOptions = nullptr;
        Menu_DeleteMenuBars();
        ShellTest::TearDown();
    }
    ProbeEntity* Add(int id, int32_t type, uint8_t subtype = 0) {
        auto* e = new ProbeEntity(id, type, subtype);
        DocEntities()->Add(e);
        return e;
    }
    DrawWindow* Record(int16_t id) {
        DrawWindow* w = nullptr;
        FindWindowById(id, &w);
        return w;
    }
    std::string Title(int16_t id) { return DrawWindow_Title(Record(id)); }
    int16_t first = -1;
};

// ---- the passes by display mode -------------------------------------------------------------

TEST_F(DocWindows, TheModeChoosesThePassAndEveryRedrawResetsTheAssistant) {
    Add(1, QEN_LINE);
    struct Case {
        const char* what;
        int16_t mode, sceneWireframe, glAvailable, printing;
        std::vector<int> modesSeen;  // the drawing modes the line was drawn in
    };
    const std::vector<Case> cases = {
        {"wireframe without the scene: plain pass", 1, 0, 1, 0, {1}},
        // Without a frame the scene is skipped; the line is no overlay entity.
        {"wireframe through the scene: mode 16", 1, 1, 1, 0, {}},
        {"no OpenGL: wireframe then the shading over it", 3, 1, 0, 0, {3}},
        {"printing takes the plain pass", 16, 0, 1, 1, {16}},
        {"hidden lines without OpenGL", 7, 0, 0, 0, {7}},
        {"rendered modes draw no entity", 22, 0, 1, 0, {}},
        // Without OpenGL every other mode draws the wireframe first.
        {"bounding boxes without OpenGL", 13, 0, 0, 0, {13}},
    };
    for (const Case& c : cases) {
        gSeen.clear();
        gAppContext->glAvailable = c.glAvailable;
        gAppContext->printing = c.printing;
        DraftAsst::Reset(0);
        ViewClass* before = gCurrentView;
        ViewClass::DrawView(gMainView, c.mode, 1, c.sceneWireframe, nullptr);
        std::vector<int> modes;
        for (const DrawSeen& s : gSeen)
            modes.push_back(s.mode);
        EXPECT_EQ(modes, c.modesSeen) << c.what;
        EXPECT_EQ(gCurrentView, before) << c.what;
        EXPECT_EQ(DraftAsst::LastResetHow(), 10) << c.what;
        if (c.mode == 1 && c.sceneWireframe) {
            EXPECT_EQ(gRenderOptions->DrawingMode, 16);
        }
    }
    gAppContext->printing = 0;
}

TEST_F(DocWindows, NothingIsDrawnWhileDrawingIsNotAllowed) {
    Add(1, QEN_LINE);
    gDrawingSuspended = 1;
    ViewClass other;
    ViewClass* before = gCurrentView;
    DraftAsst::Reset(0);
    ViewClass::DrawView(&other, 1, 1, 0, nullptr);
    EXPECT_TRUE(gSeen.empty());
    EXPECT_EQ(gCurrentView, before);
    EXPECT_EQ(DraftAsst::LastResetHow(), 0);
}

TEST_F(DocWindows, HiddenAndDeletedEntitiesAreNotDrawnAndHighlightedOnesComeLast) {
    Add(1, QEN_LINE)->Header.highlight = 1;
    Add(2, QEN_LINE)->Header.deleted = 2;
    Add(3, QEN_LINE)->Header.shown = 0;
    Add(4, QEN_CIRCLE);
    Add(5, QEN_LINE)->Header.drawingViewId = 9;
    gAppContext->glAvailable = 0;
    ViewClass::DrawView(gMainView, 1, 1, 0, nullptr);
    EXPECT_EQ(IdsSeen(), (std::vector<int>{4, 1}));
}

TEST_F(DocWindows, OverlayEntitiesAreChosenByKind) {
    struct Case {
        int32_t type;
        uint8_t subtype;
        bool overlay;
    };
    const Case cases[] = {{QEN_LINE, 0, false},  {QEN_LINE, 3, true},  {QEN_POINT, 0, false},
                          {QEN_POINT, 50, true}, {QEN_POINT, 51, true}, {QEN_SYMBOL, 0, true},
                          {QEN_SOLID, 0, false}, {QEN_TEXT, 0, true},  {QEN_DIMENSION, 0, true}};
    for (const Case& c : cases) {
        ProbeEntity e(0, c.type, c.subtype);
        EXPECT_EQ(View_IsOverlayEntity(&e), c.overlay) << c.type << "/" << int(c.subtype);
    }
}

TEST_F(DocWindows, TheOverlayPassDrawsOnlyTheOverlayColumnAfterTheFrame) {
    Add(1, QEN_LINE);
    Add(2, QEN_LINE, 3);
    Add(3, QEN_POINT, 50);
    Add(4, QEN_POINT, 8);
    gAppContext->glAvailable = 1;
    // The OpenGL pass without a frame (no context here): only the overlay entities are drawn,
    // over the picture.
    ViewClass::DrawView(gMainView, 3, 1, 1, nullptr);
    EXPECT_EQ(IdsSeen(), (std::vector<int>{2, 3}));
    for (const DrawSeen& s : gSeen)
        EXPECT_FALSE(s.inFrame);
}

TEST_F(DocWindows, CurvesAreDrawnAgainOnTopUnlessTheDepthBufferTakesThem) {
    Add(1, QEN_LINE);
    Add(2, QEN_LINE, 3);
    Add(3, QEN_SOLID);
    for (uint8_t zbuf : {0, 1}) {
        gSeen.clear();
        gRenderOptions->ZBufCurves = zbuf;
        const int16_t status = View_DrawScene(gMainView, 3, nullptr);
        EXPECT_EQ(status, 1);  // the construction line waits for the overlay pass
        EXPECT_EQ(IdsSeen(), zbuf ? (std::vector<int>{1, 3}) : (std::vector<int>{1, 3, 1}));
    }
}

TEST_F(DocWindows, AtMostSixClippingPlanesInDocumentOrder) {
    gRenderOptions->UseClipPlanes = 1;
    std::vector<SurfClass*> planes;
    for (int i = 0; i < 8; ++i) {
        auto* p = new SurfClass();
        p->SetSubType(kSurfPlaneSubtype);
        p->Header.consumed = 0;
        p->clipping = i == 1 ? 0 : 1;  // the second one does not clip
        p->capHighlightedOnly = i == 3 ? 1 : 0;
        DocEntities()->Add(p);
        planes.push_back(p);
    }
    View_SetupClipPlanes();
    const std::vector<int> expected = {0, -1, 1, 2, 3, 4, 5, -1};
    for (size_t i = 0; i < planes.size(); ++i)
        EXPECT_EQ(planes[i]->clipIndex, expected[i]) << i;
    // The fourth plane (clip plane 2) cuts highlighted entities only.
    for (int16_t k = 0; k < 6; ++k)
        EXPECT_EQ(View_ClipPlaneCutsHighlightedOnly(k), k == 2) << k;
}

// ---- windows, titles and names --------------------------------------------------------------

TEST_F(DocWindows, NewDocumentsAreNumberedAndTheFreedNumberIsTakenAgain) {
    const std::string base = Menu_Text(605);
    const int16_t second = OpenModelWindow(0);
    const int16_t third = OpenModelWindow(0);
    EXPECT_EQ(Record(first)->defaultName, base + " 1");
    EXPECT_EQ(Record(second)->defaultName, base + " 2");
    EXPECT_EQ(Record(third)->defaultName, base + " 3");
    EXPECT_NE(Record(second)->document, Record(first)->document);
    DrawWindow_CloseById(second);
    EXPECT_EQ(Record(second), nullptr);
    const int16_t fourth = OpenModelWindow(0);
    EXPECT_EQ(Record(fourth)->defaultName, base + " 2");
}

TEST_F(DocWindows, TheTitleShowsNameModifiedMarkViewAndReadOnly) {
    DrawWindow* w = Record(first);
    const std::string view = gMainView->name;
    EXPECT_EQ(Title(first), w->defaultName + "--" + view);
    SetDocumentModified(true);
    EXPECT_EQ(Title(first), w->defaultName + "*--" + view);
    SetDocumentModified(false);
    gDocument->file.SetFullPath((dir.file("part.zd")).c_str());
    gDocument->file.openReadOnly = 1;
    EXPECT_EQ(Title(first), "part.zd--" + view + Menu_Text(604));
}

TEST_F(DocWindows, ANewWindowTakesTheCurrentRectangleOrMovesBackToTheCorner) {
    for (int16_t x : {20, 200, 380}) {
        for (int16_t y : {30, 360, 400}) {
            w32::MoveWindow(Win_GetAppWindow(first), x, y, 300, 200, 1);
            int16_t l0 = 0, t0 = 0, r0 = 0, b0 = 0;
            Win_GetWindowRect16(first, &l0, &t0, &r0, &b0);
            const bool reset = l0 > 370 || t0 > 370;
            int16_t l = 0, t = 0, r = 0, b = 0;
            DrawWindow_NewWindowRect(&l, &t, &r, &b);
            EXPECT_EQ(l, reset ? 50 : l0) << x << "," << y;
            EXPECT_EQ(t, reset ? 84 : t0) << x << "," << y;
            EXPECT_EQ(r, r0);
            EXPECT_EQ(b, b0);
        }
    }
}

// The model window's place in the user file: a rectangle puts its client area there in the
// frame (and is written back as it is), "Iconic" minimises it, and "Maximized", a missing or a
// damaged entry maximise it.
TEST_F(DocWindows, TheModelWindowComesBackWhereTheUserFileKeepsIt) {
    int16_t position = -1;
    for (int16_t i = 0; i < DRAW_WINDOW_MAX; ++i)
        if (gWindows[i] && gWindows[i]->id == first)
            position = i;
    ASSERT_GE(position, 0);
    const std::string settings = dir.file("zdPrefs.ini");
    auto place = [&](const char* value) {
        {
            IniFile ini(settings);
            if (value)
                ini.SetString("PalletPositions", "DrawWin", value);
            else
                ini.DeleteEntry("PalletPositions", "DrawWin");
        }
        DrawWindow_RestoreModelPlacement(position, settings);
        Win_PumpUntilIdle();
    };
    w32::HWND hwnd = Win_GetAppWindow(first);
    Win_PumpUntilIdle();  // the window opened maximised
    ASSERT_TRUE(Win_IsAppWindowZoomed(first));
    place("40, 30, 300, 200");
    EXPECT_FALSE(Win_IsAppWindowZoomed(first));
    int16_t l = 0, t = 0, r = 0, b = 0;
    ASSERT_TRUE(Win_GetWindowRect16(first, &l, &t, &r, &b));
    w32::POINT corner{l, t};
    w32::ScreenToClient(Win_MdiClient(), &corner);
    EXPECT_EQ(corner.x, 40);
    EXPECT_EQ(corner.y, 30);
    EXPECT_EQ(r - l, 300);
    EXPECT_EQ(b - t, 200);
    // Written back as it stands.
    const std::string saved = dir.file("saved.ini");
    WindowPlacements_Save(saved);
    {
        IniFile ini(saved, false);
        int16_t sl = 0, st = 0, sw = 0, sh = 0;
        ASSERT_TRUE(ini.GetRect("PalletPositions", "DrawWin", &sl, &st, &sw, &sh));
        EXPECT_EQ(sl, 40);
        EXPECT_EQ(st, 30);
        EXPECT_EQ(sw, 300);
        EXPECT_EQ(sh, 200);
    }
    place("Iconic");
    EXPECT_TRUE(w32::IsIconic(hwnd));
    for (const char* value : {"Maximized", "12, x, 4", static_cast<const char*>(nullptr)}) {
        w32::ShowWindow(hwnd, w32::SW_RESTORE);
        Win_PumpUntilIdle();
        place(value);
        EXPECT_TRUE(Win_IsAppWindowZoomed(first)) << (value ? value : "missing");
    }
    WindowPlacements_Save(saved);
    IniFile ini(saved, false);
    EXPECT_EQ(ini.GetString("PalletPositions", "DrawWin", std::string()), "Maximized");
}

TEST_F(DocWindows, EachWindowActivatesItsOwnDocumentAndClosingOneActivatesTheOther) {
    Document* firstDoc = gDocument;
    Add(1, QEN_LINE);
    const int16_t second = OpenModelWindow(0);
    Document* secondDoc = gDocument;
    ASSERT_NE(secondDoc, firstDoc);
    EXPECT_EQ(DocEntities()->Count(), 0);
    EXPECT_EQ(WindowCommand(first, 7), 0);  // another operation does nothing
    EXPECT_EQ(gDocument, secondDoc);
    WindowCommand(first, 1);
    EXPECT_EQ(gDocument, firstDoc);
    EXPECT_EQ(gAppContext->activeWindow, first);
    ViewClass* firstView = gMainView;

    // Repainting the other window draws it with its own document and leaves this one current.
    MessageLine_Create();
    DrawWindow_Repaint(Record(second));
    EXPECT_EQ(gDocument, firstDoc);
    EXPECT_EQ(gMainView, firstView);

    DrawWindow_CloseById(first);
    EXPECT_EQ(gDocument, secondDoc);
    EXPECT_EQ(gAppContext->activeWindow, second);
    DrawWindow_CloseById(12345);  // no such window: nothing happens
    EXPECT_EQ(gAppContext->activeWindow, second);
}

TEST_F(DocWindows, ClosingTheLastWindowReturnsToTheNoDocumentState) {
    ASSERT_NE(gAltMenuBar, nullptr);  // made with the menu bars at the set-up
    EXPECT_EQ(CloseDrawWindowById(first), 1);
    EXPECT_EQ(gAppContext->activeWindow, -1);
    EXPECT_EQ(gDocument, nullptr);
    EXPECT_EQ(gMainView, nullptr);
    EXPECT_TRUE(gSavedViews.empty());
    EXPECT_EQ(qenMenuBar::Attached(), gAltMenuBar);
}

TEST_F(DocWindows, ACancelledSaveQuestionStopsCloseAll) {
    OpenModelWindow(0);
    SetDocumentModified(true);
    TestAlerts().answers.push_back(FILE_ANSWER_CANCEL);
    App_CloseAllAndQuit();
    // The unmodified first window closed; the question on the second was cancelled.
    EXPECT_EQ(gQuitRequest, 0);
    EXPECT_EQ(DrawWindow_CountModelWindows(), 1);
    EXPECT_EQ(Record(first), nullptr);
}

// ---- status area ------------------------------------------------------------------------------

TEST_F(DocWindows, StatusAreaClicksByPlace) {
    int16_t bar = -1;
    ASSERT_EQ(CreateDrawWindow(0, 400, 1000, 442, WINDOW_KIND_MESSAGE_BAR, nullptr, &bar), 1);
    gMessageBarWindow = bar;
    EntryBar_SetExists(true);
    LayerClass* layers = DocLayers();
    layers->AddLayer("Below", 0);
    const auto start = static_cast<uint16_t>(layers->AddLayer("Middle", 0));
    layers->AddLayer("Above", 0);
    struct Case {
        int16_t x, y;
        int16_t answer;
        int entryClicks;
        int layerStep;  // -1 previous, 1 next, 0 unchanged
    };
    // The layer buttons follow the memory box, which is as wide as its figures.
    const StatusAreaLayout& l = StatusBar_Layout(bar);
    const auto previous = static_cast<int16_t>((l.previous.left + l.previous.right) / 2);
    const auto next = static_cast<int16_t>((l.next.left + l.next.right) / 2);
    EXPECT_LT(l.memory.right, l.next.left);
    const Case cases[] = {{600, 30, 1, 0, 0}, {600, 10, 0, 1, 0},      {600, 22, 0, 1, 0},
                          {30, 30, 1, 0, 0},  {previous, 30, 1, 0, -1}, {next, 30, 1, 0, 1}};
    for (const Case& c : cases) {
        layers->SetCurrentLayer(start);
        EntryBar_ResetClicks();
        EXPECT_EQ(StatusBar_HandleClick(bar, c.x, c.y), c.answer) << c.x << "," << c.y;
        EXPECT_EQ(EntryBar_ClicksReceived(), c.entryClicks) << c.x << "," << c.y;
        if (c.layerStep == 0)
            EXPECT_EQ(layers->GetCurrentLayer(), start) << c.x;
        else
            EXPECT_NE(layers->GetCurrentLayer(), start) << c.x;
    }
    EXPECT_EQ(StatusBar_HandleClick(first, 600, 30), 0);  // not the bar
}

TEST_F(DocWindows, TheLayerNameIsCutAndTheLayerMenuListsAtMost250) {
    LayerClass* layers = DocLayers();
    const int32_t longLayer = layers->AddLayer(std::string(30, 'L').c_str(), 0);
    ASSERT_GT(longLayer, 0);
    layers->SetCurrentLayer(static_cast<uint16_t>(longLayer));
    EXPECT_EQ(StatusBar_LayerText(), std::string(22, 'L'));
    const int32_t group = layers->AddItem(LAYER_KIND_GROUP, "Group", 0);
    layers->AddLayer("Child", static_cast<uint16_t>(group));
    for (int i = 0; i < 300; ++i)
        layers->AddLayer(("Layer " + std::to_string(i)).c_str(), 0);
    const std::vector<LayerMenuItem> items = StatusBar_LayerMenuItems();
    EXPECT_EQ(items.size(), 250u);
    bool childIndented = false, currentChecked = false;
    for (const LayerMenuItem& item : items) {
        childIndented = childIndented || item.text == "   Child";
        currentChecked = currentChecked || (item.layer == longLayer && item.checked);
    }
    EXPECT_TRUE(childIndented);
    EXPECT_TRUE(currentChecked);
    // The menu lists what the layer page lists: layers only leaves the group and its child
    // out; nothing while the page lists nothing.
    ASSERT_EQ(DELayerMgr_SelectLayer(LAYER_KIND_DRAWING, 1), 6u);
    for (const LayerMenuItem& item : StatusBar_LayerMenuItems())
        EXPECT_TRUE(item.layer != group && item.text != "   Child") << item.text;
    DELayerMgr_SelectLayer(0, 1);
    EXPECT_TRUE(StatusBar_LayerMenuItems().empty());
    DELayerMgr_SelectLayer(6, 1);
    gDocument->symbolEditing = 1;
    EXPECT_EQ(StatusBar_LayerText(), "");
}

// ---- saved views ------------------------------------------------------------------------------

TEST_F(DocWindows, TheStandardViewsEndWithTheTopViewAsMainView) {
    EXPECT_EQ(gSavedViews.size(), 8u);
    EXPECT_EQ(gMainView->Header.subtype, 3);  // SetViewFromMenu(5) chose kind 3
    ViewClass* top = View_FindSavedViewByName(Menu_Text(565).c_str());
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->Header.subtype, 3);
    // A user view named like a standard view is taken as it and re-oriented.
    top->SetSubType(VIEW_SUBTYPE_NAMED);
    top->SetStandardOrientation(1, 0);
    EXPECT_EQ(View_StandardView(3, 0), top);
    ViewClass reference;
    reference.SetStandardOrientation(3, 0);
    EXPECT_NEAR(top->ViewDirection().z, reference.ViewDirection().z, 1e-9);
}

TEST_F(DocWindows, SavedViewsAreFoundLiveAndWithoutCase) {
    auto add = [](const char* name, uint8_t deleted, uint8_t shown) {
        auto v = std::make_unique<ViewClass>();
        v->name = name;
        v->SetSubType(VIEW_SUBTYPE_NAMED);
        v->Header.deleted = deleted;
        v->Header.shown = shown;
        ViewClass* raw = v.get();
        gSavedViews.push_back(std::move(v));
        return raw;
    };
    add("Detail", 2, 1);
    add("Detail", 0, 0);
    ViewClass* live = add("DETAIL", 0, 1);
    ViewClass* second = add("detail", 0, 1);
    EXPECT_EQ(View_FindSavedViewByName("detail"), live);
    EXPECT_EQ(View_FindSavedViewByName("Detail"), live);
    EXPECT_NE(second, live);
    // Menu item -2 is the second live named view.
    SetViewFromMenu(-2);
    EXPECT_EQ(gMainView, live);  // both live ones share the name: the first is found
    UpdateViewsMenu();
    EXPECT_TRUE(qenMenuBar::IsItemEnabled(VIEW_MENU, 18));
}

TEST_F(DocWindows, WithoutNamedViewsTheViewItemsAreGrey) {
    UpdateViewsMenu();
    EXPECT_FALSE(qenMenuBar::IsItemEnabled(VIEW_MENU, 18));
    EXPECT_FALSE(qenMenuBar::IsItemEnabled(VIEW_MENU, 19));
}

TEST_F(DocWindows, ActivatingInModeThreeLeavesRecordAndMarksAlone) {
    DrawWindow* w = Record(first);
    ViewClass* stored = w->curView;
    const auto marks = [] {
        std::vector<bool> checked;
        for (int16_t item : {3, 4, 5, 6, 7, 8, 9, 10, 18})
            checked.push_back(qenMenuBar::IsItemChecked(VIEW_MENU, item));
        return checked;
    };
    const std::vector<bool> checks = marks();
    EXPECT_EQ(ActivateSavedView(3, 2, nullptr), 2);
    EXPECT_EQ(gMainView->Header.subtype, 2);
    EXPECT_EQ(w->curView, stored);
    EXPECT_EQ(marks(), checks);
    EXPECT_EQ(ActivateSavedView(1, 5, nullptr), 5);
    EXPECT_EQ(w->curView, gMainView);
    EXPECT_EQ(ActivateSavedView(4, 5, nullptr), 0);
}

TEST(ScrollFraction, ByWindowAndModel) {
    struct Case {
        double w, e, v, e0, want;
    };
    const Case cases[] = {
        {10, 0, -5, 0, 0.5},     // an empty model in the middle of the window
        {10, 0, -2, 0, 0.2},     // (0 - v) / W
        {10, 0, 3, 0, 0.0},      // clamped
        {4, 4 + 1e-7, 1, 1, 0.5},  // as wide as the model
        {2, 10, 0, 0, 1.0},      // at the model's left edge (the bar then shows 0)
        {2, 10, 8, 0, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(View_ScrollFraction(c.w, c.e, c.v, c.e0), c.want, 1e-9) << c.w << " " << c.v;
}

// ---- view commands ----------------------------------------------------------------------------

TEST_F(DocWindows, CommandsRedrawKeepOrRebuildTheTitle) {
    Add(1, QEN_LINE);
    gAppContext->glAvailable = 0;
    DrawWindow* w = Record(first);
    gRenderOptions->StaticMode = 1;
    gSeen.clear();
    ViewClass::HandleViewCommand(gMainView, 1000);
    ASSERT_EQ(gSeen.size(), 1u);
    EXPECT_EQ(gSeen[0].mode, 12);
    for (int16_t code : {1, 110, 1000}) {
        const int32_t titles = w->titleUpdates;
        ViewClass::HandleViewCommand(gMainView, code);
        EXPECT_EQ(w->titleUpdates, titles) << code;
    }
    const int32_t titles = w->titleUpdates;
    ViewClass::HandleViewCommand(gMainView, 1001);
    EXPECT_GT(w->titleUpdates, titles);
}

TEST_F(DocWindows, TheOppositeOfTheFrontViewIsTheBackView) {
    ASSERT_EQ(ActivateSavedView(1, 2, nullptr), 2);
    ViewClass::HandleViewCommand(gMainView, 14);
    EXPECT_EQ(gMainView->Header.subtype, 5);
    ViewClass::HandleViewCommand(gMainView, 15);
    EXPECT_EQ(gMainView->Header.subtype, 2);
}

TEST_F(DocWindows, MirroredAndTurnedOppositesAgreeForAnUprightUserView) {
    ASSERT_TRUE(View_CreateNamedView(Pt3D(3, -4, 5), Pt3D(0, 0, 0), Pt3D(0, 0, 1),
                                     VIEW_SUBTYPE_NAMED, "Mine"));
    ViewClass* mine = gMainView;
    const Pt3D eye = mine->eyePt, ref = mine->refPt;
    ViewClass::HandleViewCommand(mine, 14);
    const Pt3D mirrored = gMainView->eyePt;
    ASSERT_TRUE(View_ActivateByName("Mine", 0));
    ViewClass::HandleViewCommand(gMainView, 15);
    const Pt3D turned = gMainView->eyePt;
    EXPECT_NEAR(mirrored.x, turned.x, 1e-6);
    EXPECT_NEAR(mirrored.y, turned.y, 1e-6);
    EXPECT_NEAR(mirrored.z, turned.z, 1e-6);
    EXPECT_NEAR(mirrored.x, 2 * ref.x - eye.x, 1e-6);
}

TEST_F(DocWindows, TheWorkPlaneViewIsMadeOnceAndReused) {
    CPClass plane;
    CPClass* saved = gWorkPlane;
    gWorkPlane = &plane;
    const size_t before = gSavedViews.size();
    ViewClass::HandleViewCommand(gMainView, 12);
    ViewClass* made = gMainView;
    EXPECT_EQ(made->Header.subtype, VIEW_SUBTYPE_WORK_PLANE);
    EXPECT_EQ(made->name, Menu_Text(576));
    ViewClass::HandleViewCommand(gMainView, 3 + 0);  // any other code leaves it
    ActivateSavedView(1, 3, nullptr);
    ViewClass::HandleViewCommand(gMainView, 12);
    EXPECT_EQ(gMainView, made);
    EXPECT_EQ(gSavedViews.size(), before + 1);
    gWorkPlane = saved;
}

TEST_F(DocWindows, DeletingTheShownViewIsRefused) {
    ASSERT_TRUE(View_CreateNamedView(Pt3D(0, 0, 10), Pt3D(0, 0, 0), Pt3D(0, 1, 0),
                                     VIEW_SUBTYPE_NAMED, "Shown"));
    const size_t before = gSavedViews.size();
    MSGBOX_Reset();
    EXPECT_FALSE(View_DeleteSavedViewNamed("Shown"));
    EXPECT_EQ(gSavedViews.size(), before);
    EXPECT_EQ(MessageBox_Count(), 1);
    EXPECT_EQ(MessageBox_LastText(), Menu_Text(574));
    ActivateSavedView(1, 3, nullptr);
    EXPECT_TRUE(View_DeleteSavedViewNamed("Shown"));
    EXPECT_EQ(gSavedViews.size(), before - 1);
}

TEST_F(DocWindows, ZoomInUpdatesTheScrollBarsAndBackDoesNot) {
    const int16_t id = first;
    Win_SetAppScrollBar(id, 1, 7);
    ViewClass::HandleViewCommand(gMainView, 24);
    w32::HWND hwnd = Win_GetAppWindow(id);
    EXPECT_EQ(w32::GetScrollPos(hwnd, w32::SB_HORZ), 7);
    ViewClass::HandleViewCommand(gMainView, 22);
    EXPECT_EQ(w32::GetScrollPos(hwnd, w32::SB_HORZ), 50);  // an empty model in the middle
}

}  // namespace
}  // namespace zdtest
