// The fixture of the program's roads on the headless host (see program_road.h).
#include "common/ui/program_road.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/run_application.h"
#include "base/app_folders.h"
#include "common/scripted_alerts.h"
#include "common/test_support.h"
#include "display/views/view_palette.h"
#include "document/document.h"
#include "files/doc_save.h"
#include "kernel/queries/body_queries.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_startup.h"
#include "menus/main_tool_palette.h"
#include "menus/popup_class.h"
#include "model/gei_entity.h"
#include "model/gei_queries.h"
#include "platform/w32/controls.h"
#include "platform/w32/gdi.h"
#include "platform/w32/user.h"
#include "select/palette_tools.h"
#include "shell/command_line.h"
#include "shell/program_flags.h"
#include "shell/win_layer.h"
#include "shell/window_table.h"
#include "solidcmds/solid_tools.h"
#include "solids/solid_class.h"
#include "views/view_class.h"

namespace zdtest {

namespace road {

plat::Image Crop(const plat::Image& image, int left, int top, int width, int height) {
    plat::Image c(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            c.SetPixel(x, y, image.Pixel(left + x, top + y));
    return c;
}

void SavePicture(const plat::Image& image, const char* folderVariable, const std::string& name) {
    if (const char* d = std::getenv(folderVariable))
        image.SavePng((std::filesystem::path(d) / name).string());
}

void ExpectLikeGrab(const plat::Image& frame, const std::string& grabFile, int left, int top,
                    int width, int height, int tolerance, int allowed, const std::string& what) {
    const plat::Image grab = plat::Image::Load(grabFile);
    ASSERT_FALSE(grab.IsNull()) << grabFile;
    EXPECT_EQ(ui::CompareImagesWithin(Crop(frame, left, top, width, height),
                                      Crop(grab, left, top, width, height), tolerance, allowed),
              "")
        << what << " against " << grabFile;
}

bool Near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) -
                     static_cast<int>((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

bool WriteRenderIni(const std::string& extra) {
    std::string ini;
    FILE_GetIniFilePath(ini, 2, 7);
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(ini).parent_path(), error);
    return WriteFileBytes(ini, "[LightWorks]\nDeviceConfig=isa=sse2\n" + extra);
}

}  // namespace road

// ---- ProgramRoadTest ----------------------------------------------------------------------

void ProgramRoadTest::SetUp() {
    ShellTest::SetUp();
    if (options_.shippedBitmaps)
        w32::SetBitmapFolder(SourceDir() + "/data/bitmaps");
    // The shipped factory file turns the grid snap on at start; the roads start the same way.
    std::string settings = "[Grid]\nSnapOnAtStart=TRUE\n";
    if (options_.inchPerPixel)
        settings += "[View]\nPageScale=0\n";
    if (options_.flatBackground)
        settings += "[Colors]\nEnable_Gradient=FALSE\n";
    if (options_.classicViews)
        settings += "[General]\nAerospaceViewDefs=FALSE\n";
    if (options_.shippedFactorySettings) {
        std::string factory;
        FILE_GetFolderPath(factory, 2, "zdFactoryPrefs.ini");
        ASSERT_FALSE(factory.empty());
        std::filesystem::create_directories(std::filesystem::path(factory).parent_path());
        const std::string shipped = ReadFileBytes(SourceDir() + "/data/Environ/zdFactoryPrefs.ini");
        ASSERT_FALSE(shipped.empty());
        ASSERT_TRUE(WriteFileBytes(factory, shipped)) << factory;
    }
    if (!settings.empty()) {
        std::string user;
        FILE_GetIniFilePath(user, 2, 0);
        std::filesystem::create_directories(std::filesystem::path(user).parent_path());
        ASSERT_TRUE(WriteFileBytes(user, settings)) << user;
    }
}

void ProgramRoadTest::TearDown() {
    if (options_.shippedBitmaps)
        w32::SetBitmapFolder(std::string());
    ShellTest::TearDown();
}

int ProgramRoadTest::Run() {
    int rc = -1;
    EXPECT_TRUE(session.Run([&] { rc = RunApplication(0, nullptr); }));
    return rc;
}

void ProgramRoadTest::CloseFrame() {
    driver().OnIdle([] {
        plat::HostEvent e;
        e.kind = plat::HostEvent::Close;
        e.window = Win_FrameWindow();
        w32::InjectHostEvent(e);
    });
}

void ProgramRoadTest::QuitWithoutSaving() {
    driver().Key(w32::VK_ESCAPE);
    driver().OnIdle([&] { session.dialogs().ScriptMessageBox(w32::IDNO); }).Quit();
}

void ProgramRoadTest::WhenStarted(std::function<void()> action, int tries) {
    driver().OnIdle([this, action, tries] {
        if (PopUp_MainToolPalette() && gStartupDone && *PaletteTools_Running()) {
            tools_ = Win_GetAppWindow(PopUp_MainToolPalette()->WindowId);
            window_ = DocWindow();
            if (options_.drawInModelWindow)
                SelectDrawWindow(gAppContext->activeWindow, 0);
            if (options_.focusModelWindow)
                w32::SetFocus(window_);
            action();
        } else if (tries > 0) {
            WhenStarted(action, tries - 1);
        } else {
            ADD_FAILURE() << "the program never waited in its main loop";
        }
    });
}

w32::HWND ProgramRoadTest::DocWindow() {
    return gAppContext && gAppContext->activeWindow >= 0
               ? Win_GetAppWindow(gAppContext->activeWindow)
               : nullptr;
}

w32::POINT ProgramRoadTest::PixelOf(const Pt3D& p) {
    int16_t x = 0, y = 0;
    gCurrentView->WorldToScreen(p.x, p.y, p.z, &x, &y);
    return {x, y};
}

w32::POINT ProgramRoadTest::ScreenOf(const Pt3D& p) const {
    const POINT px = PixelOf(p);
    return Screen(window_, px.x, px.y);
}

w32::POINT ProgramRoadTest::Local(HWND window, int x, int y) {
    POINT o{0, 0};
    w32::ClientToScreen(window, &o);
    return {x - o.x, y - o.y};
}

w32::POINT ProgramRoadTest::Screen(HWND window, int x, int y) {
    POINT p{x, y};
    w32::ClientToScreen(window, &p);
    return p;
}

void ProgramRoadTest::MoveAt(HWND window, int x, int y) {
    const POINT p = Local(window, x, y);
    driver().Move(window, p.x, p.y);
}

void ProgramRoadTest::ClickAt(HWND window, int x, int y) {
    const POINT p = Local(window, x, y);
    driver().Move(window, p.x, p.y).Click(window, p.x, p.y);
}

void ProgramRoadTest::MoveTo(const Pt3D& p) {
    const POINT px = PixelOf(p);
    driver().Move(window_, px.x, px.y);
}

void ProgramRoadTest::ClickAt(const Pt3D& p) {
    const POINT px = PixelOf(p);
    driver().Move(window_, px.x, px.y).Click(window_, px.x, px.y);
}

void ProgramRoadTest::ClickOn(const Pt3D& p, const char* what) {
    const POINT s = ScreenOf(p);
    Note(what, s);
    MoveAt(window_, s.x - 4, s.y - 4);
    ClickAt(s);
}

void ProgramRoadTest::Note(const char* what, const POINT& p) {
    std::fprintf(stderr, "road: %s at %ld %ld\n", what, static_cast<long>(p.x),
                 static_cast<long>(p.y));
}

std::vector<SolidClass*> ProgramRoadTest::Solids(int kind) {
    std::vector<SolidClass*> out;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
        if (auto* s = dynamic_cast<SolidClass*>(n->GetEnt());
            s && s->IsDeleted(255) == 0 && (kind == 255 || s->GetKind() == kind))
            out.push_back(s);
    return out;
}

std::vector<EntData*> ProgramRoadTest::Live(int32_t type) {
    std::vector<EntData*> out;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
        if (EntData* e = n->GetEnt(); e && !e->IsDeleted(255) && e->IsType(type))
            out.push_back(e);
    return out;
}

double ProgramRoadTest::Volume(SolidClass* solid) {
    double record[kMassRecordSize] = {};
    GEI_MassProperties(solid, record);
    return record[0];
}

int ProgramRoadTest::ChangedAround(const plat::Image& a, const plat::Image& b, POINT at,
                                   int half) {
    int n = 0;
    for (int y = at.y - half; y <= at.y + half; ++y)
        for (int x = at.x - half; x <= at.x + half; ++x)
            n += a.Pixel(x, y) != b.Pixel(x, y);
    return n;
}

void ProgramRoadTest::ShipStrokeFont() {
    std::filesystem::create_directories(Tree("Environ"));
    std::filesystem::copy_file(SourceDir() + "/data/Environ/plotter.txt", Tree("Environ/plotter.txt"),
                               std::filesystem::copy_options::overwrite_existing);
}

w32::POINT ProgramRoadTest::ItemOnScreen(PopUpClass* palette, int16_t item) {
    int16_t x = 0, y = 0;
    palette->GetItemPos(item, &x, &y);
    return Screen(Win_GetAppWindow(palette->WindowId), x + 15, y + 12);
}

void ProgramRoadTest::ChooseAt(HWND cells, POINT cell, POINT item) {
    const POINT c = Local(cells, cell.x, cell.y), i = Local(cells, item.x, item.y);
    driver().Move(cells, c.x, c.y).Press(cells, c.x, c.y).Advance(300);
    driver().Move(cells, i.x - 1, i.y).Move(cells, i.x, i.y).Release(cells, i.x, i.y);
}

void ProgramRoadTest::ChooseLineTool(int item) {
    const POINT cell = Local(tools_, 15, 109);
    const POINT at = Local(tools_, 47 + 30 * item, 109);
    driver().Advance(1000).Press(tools_, cell.x, cell.y).Advance(300);
    driver().Move(tools_, at.x - 1, at.y).Move(tools_, at.x, at.y).Release(tools_, at.x, at.y);
}

void ProgramRoadTest::ClickShaded() {
    int16_t sx = 0, sy = 0;
    ASSERT_NE(gViewPalette, nullptr);
    gViewPalette->GetItemPos(kViewItemShaded, &sx, &sy);
    HWND views = Win_GetAppWindow(gViewPalette->WindowId);
    const POINT shaded = Screen(views, sx + 15, sy + 12);
    Note("Shaded cell", shaded);
    ClickAt(views, shaded.x, shaded.y);
}

void ProgramRoadTest::ShowSolidsPalette() {
    driver().Key('W', ui::kAlt).Key(w32::VK_DOWN).Key(w32::VK_DOWN).Key(w32::VK_DOWN);
    driver().Key(w32::VK_RETURN);
}

void ProgramRoadTest::WorkPlaneItem(int item) {
    driver().Key('P', ui::kAlt);
    for (int i = 1; i < item; ++i)
        driver().Key(w32::VK_DOWN);
    driver().Key(w32::VK_RETURN);
}

void ProgramRoadTest::ClickSolidsCell(int16_t cell, const char* name) {
    PopUpClass* palette = SolidMenus_Palette();
    ASSERT_NE(palette, nullptr);
    HWND cells = Win_GetAppWindow(palette->WindowId);
    int16_t cx = 0, cy = 0;
    palette->GetItemPos(cell, &cx, &cy);
    Note(name, Screen(cells, cx + 15, cy + 12));
    // Well after any earlier click on the cell, so that it is no double click.
    driver().Advance(1000).Move(cells, cx + 15, cy + 12).Click(cells, cx + 15, cy + 12);
}

void ProgramRoadTest::ChooseFromSolidsCell(int16_t cell, int16_t item, const char* cellName,
                                           const char* itemName, std::function<void()> then) {
    PopUpClass* palette = SolidMenus_Palette();
    ASSERT_NE(palette, nullptr);
    HWND cells = Win_GetAppWindow(palette->WindowId);
    int16_t cx = 0, cy = 0;
    palette->GetItemPos(cell, &cx, &cy);
    Note(cellName, Screen(cells, cx + 15, cy + 12));
    driver().Advance(1000).Press(cells, cx + 15, cy + 12).Advance(300);
    driver().OnIdle([=, this] {
        PopUpClass* pop = SolidMenus_PopUp(cell);
        ASSERT_NE(pop, nullptr);
        HWND out = Win_GetAppWindow(pop->WindowId);
        int16_t px = 0, py = 0;
        pop->GetItemPos(item, &px, &py);
        const POINT at = Screen(out, px + 15, py + 12);
        Note(itemName, at);
        const POINT over = Local(cells, at.x, at.y);
        driver().Move(cells, over.x - 1, over.y).Move(cells, over.x, over.y);
        driver().Release(cells, over.x, over.y);
        driver().OnIdle([=] {
            EXPECT_EQ(SolidMenus_PopUp(cell)->GetCurrentItem(), item);
            then();
        });
    });
}

void ProgramRoadTest::SavePicture(const plat::Image& image, const std::string& name) {
    road::SavePicture(image, "ZD_ROAD_PICTURES", name);
}

void ProgramRoadTest::CompareWithGrab(const plat::Image& frame, const char* variable, int left,
                                      int top, int width, int height, int tolerance,
                                      int allowed) {
    if (const char* real = std::getenv(variable))
        road::ExpectLikeGrab(frame, real, left, top, width, height, tolerance, allowed, variable);
}

void ProgramRoadTest::CompareWithGrab(const char* variable, const char* name, int left, int top,
                                      int width, int height) {
    const plat::Image frame = ui::Snapshot(Win_FrameWindow());
    SavePicture(frame, name);
    CompareWithGrab(frame, variable, left, top, width, height, 16, 40);
}

// ---- OpenedDocumentRoad -------------------------------------------------------------------

void OpenedDocumentRoad::SetUp() {
    ProgramRoadTest::SetUp();
    InstallLanguage();
    session.host().SetScreenRect(w32::RECT{0, 0, 1280, 1024});
}

int OpenedDocumentRoad::Run(const std::string& document) {
    ParseCommandLineFiles({document});
    const int rc = ProgramRoadTest::Run();
    CmdLine_FreeFiles();
    return rc;
}

void OpenedDocumentRoad::WriteBlockDocument(const std::string& path) {
    ASSERT_TRUE(KernelStart());
    Document_CreateActive();
    auto* solid = new SolidClass();
    solid->SetKind(SOLID_KIND_BODY);
    BodyData* body = nullptr;
    ASSERT_TRUE(KernelMakeBlock(Pt3D(-2, -1, -0.5), Pt3D(2, 1, 0.5), &body).ok());
    GEI_SetEntity(solid, body, 1);
    solid->Header.lineStyle.color = RGB8(200, 200, 200);
    DocEntities()->Add(solid);
    ASSERT_TRUE(FILE_SaveDocumentAs(path, 1, 2));
    delete gDocument;
    gDocument = nullptr;
}

std::string OpenedDocumentRoad::RoadDocument(const char* variable) {
    if (const char* real = std::getenv(variable))
        return real;
    const std::string path = dir.file("block.zd");
    WriteBlockDocument(path);
    return path;
}

int OpenedDocumentRoad::PixelsOf(const plat::Image& img, uint32_t argb) {
    int n = 0;
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x)
            n += Near(img.Pixel(x, y), argb, 12) ? 1 : 0;
    return n;
}

plat::Image OpenedDocumentRoad::FramePicture(const char* name) {
    const plat::Image frame = ui::Snapshot(Win_FrameWindow());
    SavePicture(frame, name);
    return frame;
}

void OpenedDocumentRoad::CompareWithRealGrab(const plat::Image& frame, const char* grabPath,
                                             std::vector<w32::RECT> masked) {
    const plat::Image grab = plat::Image::Load(grabPath);
    ASSERT_FALSE(grab.IsNull()) << grabPath;
    w32::RECT outer{};
    w32::GetWindowRect(Win_FrameWindow(), &outer);
    w32::RECT client{};
    HWND model = ModelWindow();
    w32::GetClientRect(model, &client);
    POINT lo{client.left, client.top}, hi{client.right, client.bottom};
    w32::ClientToScreen(model, &lo);
    w32::ClientToScreen(model, &hi);
    for (int16_t i = 0; i < DRAW_WINDOW_MAX; ++i) {
        const DrawWindow* w = gWindows[i];
        if (!w || w->kind == WINDOW_KIND_MODEL || w->kind == WINDOW_KIND_MESSAGE_LINE ||
            w->kind == WINDOW_KIND_MESSAGE_BAR || !w32::IsWindowVisible(Win_GetAppWindow(w->id)))
            continue;
        // The whole window: a palette's caption sits above it or, laid out in a row, at its
        // left.
        w32::RECT r{};
        if (w32::GetWindowRect(Win_GetAppWindow(w->id), &r))
            masked.push_back(w32::RECT{r.left - 4, r.top - 4, r.right + 4, r.bottom + 4});
    }
    auto isMasked = [&](int x, int y) {
        for (const w32::RECT& r : masked)
            if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
                return true;
        return false;
    };
    int compared = 0, off = 0;
    for (int y = lo.y; y < hi.y; ++y)
        for (int x = lo.x; x < hi.x; ++x) {
            const int fx = x - outer.left, fy = y - outer.top;
            if (isMasked(x, y) || fx < 0 || fy < 0 || fx >= frame.Width() ||
                fy >= frame.Height() || x >= grab.Width() || y >= grab.Height())
                continue;
            ++compared;
            off += Near(frame.Pixel(fx, fy), grab.Pixel(x, y), 24) ? 0 : 1;
        }
    std::fprintf(stderr, "road: %d of %d pixels differ from the real grab by more than 24\n",
                 off, compared);
    EXPECT_GT(compared, 500000);
    EXPECT_LE(off, compared / 1000) << "against " << grabPath;
}

}  // namespace zdtest
