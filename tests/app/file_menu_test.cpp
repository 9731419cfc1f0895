// The File menu on the built menu bar: open, save and save as through the file dialog, the
// recent files, new, close and exit, and printing the view and the window; the file dialogs'
// filters, names and remembered folders.
#include "shell_fixture.h"

#include <fstream>
#include <regex>
#include <sstream>

#include "app/file_menu.h"
#include "app/alerts.h"
#include "app/program_box.h"
#include "app/ui_open_events.h"
#include "common/thread_companion.h"
#include "links/path_request.h"
#include "platform/plat/services.h"
#include "base/product_table.h"
#include "base/win_folders.h"
#include "display/frame_window.h"
#include "files/open_dispatcher.h"
#include "files/open_events.h"
#include "app/menu_bars.h"
#include "app/menu_dispatch.h"
#include "base/file_spec.h"
#include "base/istring.h"
#include "curves/line_class.h"
#include "document/ent_list.h"
#include "document/file_question.h"
#include "drafting/page_setup_record.h"
#include "drafting/printer_info.h"
#include "input/message_line.h"
#include "menus/menu_bar.h"
#include "platform/w32/controls.h"
#include "prefs/color_prefs_group.h"
#include "prefs/file_prefs_group.h"
#include "shell/app_context.h"
#include "shell/event_pump.h"
#include "shell/file_dialogs.h"
#include "shell/printing.h"
#include "shell/program_flags.h"
#include "shell/ui_text.h"
#include "shell/window_table.h"
#include "toolkit/dialog_class.h"

namespace zdtest {
namespace {

using namespace w32;
using plat::DialogKind;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }

int PdfPages(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    const std::regex page("/Type\\s*/Page[^s]");
    return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), page),
                                          std::sregex_iterator()));
}

class FileMenu : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        InstallLanguage();
        ASSERT_TRUE(IString_LoadTable());
        Menu_CreateMenuBars();
        MakeFrame();
        gMainMenuBar->Attach(1);
        FDLG_InstallDocumentQuestion();
        gStartupDone = 1;
        MessageLine_CreateWindow();
        docId_ = OpenModelWindow(0);
        gAppContext->activeWindow = docId_;
        docWnd_ = Win_GetAppWindow(docId_);
        ShowWindow(docWnd_, SW_SHOW);
        SetFocus(docWnd_);
        PumpAllPending();
        gBreakFlag = 0;
    }
    void TearDown() override {
        PREFS_DestroyStore();
        ShellTest::TearDown();
    }
    // A native document of `lines` lines, written to the test folder; the open one is emptied.
    std::string MakeDocument(const std::string& name, int lines) {
        FILE_ClearDocument();
        for (int i = 0; i < lines; ++i)
            DocEntities()->Add(new LineClass(Pt3D(i, 0, 0), Pt3D(i, 1, 0)));
        const std::string path = SaveDocument(name);
        FILE_ClearDocument();
        FILE_SetDocumentPath("");
        SetDocumentModified(false);
        return path;
    }
    static int32_t Entities() { return DocEntities() ? DocEntities()->Count() : -1; }
    void RunPump() {
        driver().Quit();
        session.Run([] {
            while (true) {
                MSG m;
                if (PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE) && m.message == WM_QUIT)
                    break;
                Win_GetNextEvent(nullptr, nullptr, nullptr, nullptr, nullptr, 0);
                if (gBreakFlag && gAppContext->closeRequest == kCloseAllAndQuit)
                    break;
            }
        });
    }
    int16_t docId_ = -1;
    HWND docWnd_ = nullptr;
};

TEST_F(FileMenu, OpenSaveSaveAsAndPrintThroughTheMenuBar) {
    const std::string fixture = MakeDocument("bracket.zd", 3);
    const std::string copy = dir.file("copy.zd");
    const std::string pdf = dir.file("view.pdf");
    session.dialogs().ScriptOpen(fixture);
    driver().Menu(Cmd(129, 2)).OnIdle([&] {
        EXPECT_EQ(Entities(), 3);
        EXPECT_EQ(WindowText(docWnd_), "bracket.zd--" + gMainView->name);
        EXPECT_EQ(FILE_GetDocumentPath(), fixture);
        // An edit, then Ctrl+S saves it to its file.
        DocEntities()->Add(new LineClass(Pt3D(9, 9, 0), Pt3D(9, 8, 0)));
        SetDocumentModified(true);
    });
    driver().Key('S', ui::kCtrl).OnIdle([&] {
        EXPECT_FALSE(IsDocumentModified());
        session.dialogs().ScriptSave(copy);
    });
    driver().Menu(Cmd(129, 6)).OnIdle([&] {
        EXPECT_EQ(FILE_GetDocumentPath(), copy);
        EXPECT_EQ(WindowText(docWnd_), "copy.zd--" + gMainView->name);
        // The window's sheet is set here: a new window takes its sheet from the printer's
        // page once the program's page settings are loaded, as earlier sessions of the suite do.
        gCurrentPageSetup->SetSheetWidth(10.5);
        gCurrentPageSetup->SetSheetHeight(8.0);
        gCurrentPageSetup->SetScale(1.0);
        plat::DialogAnswer print;
        print.kind = DialogKind::PrintSetup;
        print.print.outputFile = pdf;
        session.dialogs().Script(print);
    });
    driver().Menu(Cmd(129, 19));
    RunPump();
    // The saved file and its copy reopen with the four lines.
    for (const std::string& path : {fixture, copy}) {
        FILE_ClearDocument();
        ASSERT_TRUE(FILE_OpenDocument(path, false)) << path;
        EXPECT_EQ(Entities(), 4) << path;
    }
    // The sheet (10.5 x 8 inches at scale 1) takes two portrait A4 pages across.
    EXPECT_EQ(PdfPages(pdf), 2);
    const std::vector<plat::DialogQuestion>& q = session.dialogs().Questions();
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[0].kind, DialogKind::OpenFile);
    EXPECT_EQ(q[0].text, "Zandor Files (*.zd)|*.zd|Korvane 3D Modeling Files (*.tv,*.px,*.zd,"
                         "*.rv,*.ds)|*.tv;*.px;*.zd;*.rv;*.ds|Oskith (*.dr6)|*.dr6|DXF Files (*.dxf)|*.dxf|All Files "
                         "(*.*)|*.*|");
    EXPECT_EQ(q[1].kind, DialogKind::SaveFile);
    EXPECT_EQ(q[1].fileName, "bracket") << "the name is proposed without its extension";
}

TEST_F(FileMenu, RecentFilesActivateOpenOrAreDropped) {
    const std::string a = MakeDocument("a.zd", 2);
    const std::string b = MakeDocument("b.zd", 5);
    // a is open; the list holds a (in other spelling) and b.
    ASSERT_TRUE(FILE_OpenDocument(a, false));
    PREFS_FilePrefs().AddRecentFile(FileSpec(b.c_str()));
    const std::string other = dir.path().string() + "/./a.zd";
    PREFS_FilePrefs().AddRecentFile(FileSpec(other.c_str()));
    DocEntities()->Add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 1, 0)));
    DoMenuCommand(129, 24);
    EXPECT_EQ(Entities(), 3) << "the open document is activated, not read again";
    // b is opened (the changed document asked about first: No).
    SetDocumentModified(true);
    MSGBOX_ScriptAnswer(FILE_ANSWER_NO);
    DoMenuCommand(129, 25);
    EXPECT_EQ(Entities(), 5);
    EXPECT_EQ(FILE_GetDocumentPath(), b);
    // A file that went away: 866, a blank line and 867 under 812; OK drops it.
    const std::string gone = dir.file("gone.zd");
    PREFS_FilePrefs().AddRecentFile(FileSpec(gone.c_str()));
    ASSERT_EQ(PREFS_FilePrefs().RecentFiles().front(), gone);
    MSGBOX_Reset(true);
    MSGBOX_ScriptAnswer(0);
    DoMenuCommand(129, 24);
    EXPECT_EQ(PREFS_FilePrefs().RecentFiles().front(), gone) << "Cancel keeps it";
    MSGBOX_ScriptAnswer(1);
    DoMenuCommand(129, 24);
    EXPECT_NE(PREFS_FilePrefs().RecentFiles().front(), gone);
    ASSERT_EQ(MSGBOX_Questions().size(), 2u);
    EXPECT_EQ(MSGBOX_Questions()[0].text,
              "This file no longer exists.\n\nRemove it from the list of recent files?");
    EXPECT_EQ(MSGBOX_Questions()[0].title, "File Not Found");
    // An entry that does not exist does nothing.
    DoMenuCommand(129, 24 + 19);
}

TEST_F(FileMenu, NewCloseAndExit) {
    DocEntities()->Add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 1, 0)));
    SetDocumentModified(true);
    gAppContext->pendingPalette = 120;
    gAppContext->pendingItem = 4;
    // New opens a window of its own with a new empty document; nothing is asked.
    DoMenuCommand(129, 1);
    EXPECT_EQ(Entities(), 0);
    EXPECT_FALSE(IsDocumentModified());
    EXPECT_FALSE(qenMenuBar::IsItemEnabled(129, 5));
    EXPECT_EQ(gAppContext->pendingPalette, 100);
    EXPECT_EQ(gAppContext->pendingItem, 0);
    EXPECT_EQ(gBreakFlag, 1);
    EXPECT_NE(gAppContext->activeWindow, docId_);
    const std::string untitled = Menu_Text(605);
    EXPECT_EQ(WindowText(Win_GetAppWindow(gAppContext->activeWindow)),
              untitled + " 2--" + gMainView->name);
    // The first window keeps its modified document.
    WindowCommand(docId_, 1);
    EXPECT_EQ(Entities(), 1);
    EXPECT_TRUE(IsDocumentModified());
    UpdateWindowTitle(docId_);  // as the document events do on a change of the modified flag
    EXPECT_EQ(WindowText(docWnd_), untitled + " 1*--" + gMainView->name);

    for (auto [item, request] : {std::pair{4, kCloseActiveWindow}, std::pair{22, kCloseAllAndQuit}}) {
        gBreakFlag = 0;
        gAppContext->closeRequest = 0;
        DoMenuCommand(129, static_cast<int16_t>(item));
        EXPECT_EQ(gAppContext->closeRequest, request);
        EXPECT_EQ(gBreakFlag, 1);
        EXPECT_EQ(Entities(), 1) << "only the request is raised";
        EXPECT_TRUE(IsWindow(docWnd_));
    }
}

// ---- file dialogs ---------------------------------------------------------------------------------

TEST_F(FileMenu, FiltersOfTheKinds) {
    std::string ext;
    const std::string tail = "All Supported Files|*.bmp;*.cut;*.g3;*.gif;*.hdr;*.ico;*.iff;*.jng;"
                             "*.jpg;*.jpeg;*.koa;*.mng;*.pbm;*.pcd;*.pcx;*.pgm;*.png;*.ppm;*.psd;"
                             "*.ras;*.sgi;*.tga;*.tif;*.wbmp;*.xbm;*.xpm;*.lwi|";
    EXPECT_EQ(FDLG_GetKindFilter(20, false, &ext), "Targa Files (*.tga)|*.tga|" + tail);
    EXPECT_EQ(ext, "tga");
    EXPECT_EQ(FDLG_GetKindFilter(20, true, &ext),
              "Targa Files (*.tga)|*.tga|" + tail + "All Files (*.*)|*.*|");
    EXPECT_EQ(plat::ParseFileFilters(FDLG_GetKindFilter(1, true, &ext)).size(), 5u);
    EXPECT_EQ(ext, "zd");
    EXPECT_EQ(FDLG_GetKindFilter(1, false, &ext), "Zandor Files (*.zd)|*.zd|All Files (*.*)|*.*|");
    EXPECT_EQ(FDLG_GetKindFilter(66, true, &ext).find("All Files"), std::string::npos);
    EXPECT_NE(FDLG_GetKindFilter(66, false, &ext).find("All Files"), std::string::npos);
    EXPECT_EQ(FDLG_GetKindFilter(-1, false, &ext), "All Files (*.*)|*.*|");
    EXPECT_EQ(ext, "tv");
    FDLG_GetKindFilter(74, false, &ext);
    EXPECT_EQ(ext, "lwi");
    FDLG_GetKindFilter(3, false, &ext);
    EXPECT_EQ(ext, "dxf");

    std::string folder, name;
    FDLG_SplitPath("/data/parts/b.sat", &folder, &name);
    EXPECT_EQ(folder, "/data/parts/");
    EXPECT_EQ(name, "b.sat");
    FDLG_SplitPath("X:\\parts\\b.sat", &folder, &name);
    EXPECT_EQ(folder, "X:\\parts\\");
    EXPECT_EQ(name, "b.sat");
}

TEST_F(FileMenu, NamesFoldersAndRefusals) {
    const std::string pictures = dir.path().string() + "/pictures/";
    std::filesystem::create_directories(pictures);
    FileSpec spec;
    std::snprintf(spec.name, sizeof spec.name, "part.old.zd");
    session.dialogs().ScriptSave(pictures + "shot.tif");
    ASSERT_EQ(FDLG_GetSaveFileName(21, &spec), 1);
    EXPECT_STREQ(spec.folder, pictures.c_str());
    EXPECT_STREQ(spec.name, "shot.tif");
    EXPECT_EQ(session.dialogs().Questions().back().fileName, "part");
    // The picture kinds share the folder; open keeps its own.
    session.dialogs().ScriptSave(pictures + "a.bmp");
    FDLG_GetSaveFileName(19, &spec);
    EXPECT_EQ(session.dialogs().Questions().back().folder, pictures);
    session.dialogs().ScriptCancel(DialogKind::OpenFile);
    EXPECT_EQ(FDLG_GetOpenFileName(&spec, 19), 0);
    EXPECT_NE(session.dialogs().Questions().back().folder, pictures);
    // A missing file is refused: the dialog says so and nothing is chosen.
    session.dialogs().ScriptOpen(dir.file("missing.zd"));
    session.dialogs().ScriptMessageBox(plat::kIdOk);
    EXPECT_EQ(FDLG_GetOpenFileName(&spec, 1), 0);
    EXPECT_EQ(session.dialogs().Questions().back().kind, DialogKind::MessageBox);
}

// Open and Save As get their paths from the file-dialog companion, each over a socket of its
// own that is gone afterwards; a reply naming a file that is not there is said in the
// program's own box, laid out for its text.
TEST_F(FileMenu, TheFileQuestionsGoThroughTheCompanionAndAMissingFileIsSaidInTheProgramsBox) {
    // The companion answers a file that is not there.
    ASSERT_TRUE(Win_RegisterDialogClasses());
    ClientCompanion missing(Replying(dir.file("gone.zd") + std::string(1, '\0')));
    PathRequest_InstallCompanion(&missing);
    AlertSink* sinkBefore = Alerts_Install(&UiAlertSink());
    ShownBox box;
    plat::Image picture;
    driver().OnIdle([&] { picture = ui::SnapshotClient(Dlg_ModalTop()); });
    driver().OnIdle(PressProgramBox(kIdOk, &box));
    FileSpec spec;
    int16_t result = -1;
    ASSERT_TRUE(session.Run([&] { result = FDLG_GetOpenFileName(&spec, 1); }));
    Alerts_Install(sinkBefore);
    PathRequest_InstallCompanion(&TestCompanion());
    EXPECT_EQ(result, 0);
    EXPECT_EQ(box.count, 1);
    EXPECT_EQ(box.text, Menu_Text(812));
    EXPECT_EQ(box.title, Menu_Text(813));
    // One line of 14 characters: 257 x 96, the OK button alone at 91..166 of its row.
    ASSERT_EQ(picture.Width(), 257);
    ASSERT_EQ(picture.Height(), 96);
    const uint32_t face = picture.Pixel(2, 2);
    int left = picture.Width(), right = -1, top = picture.Height(), bottom = -1;
    for (int y = 64; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            if (picture.Pixel(x, y) != face) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    EXPECT_EQ(left, 91);
    EXPECT_EQ(right, 165);
    EXPECT_EQ(top, 68);
    EXPECT_EQ(bottom, 90);
    if (const char* out = std::getenv("ZD_SAVE_BOX_PICTURE"))
        picture.SavePng(out);

    const std::string fixture = MakeDocument("bracket.zd", 3);
    const std::string saved = dir.file("saved.zd");
    const size_t before = TestCompanion().started.size();
    session.dialogs().ScriptOpen(fixture);
    driver().Menu(Cmd(129, 2)).OnIdle([&] {
        EXPECT_EQ(Entities(), 3);
        session.dialogs().ScriptSave(saved);
    });
    driver().Menu(Cmd(129, 6));
    RunPump();
    EXPECT_EQ(FILE_GetDocumentPath(), saved);
    EXPECT_TRUE(std::filesystem::exists(saved));
    const auto& started = TestCompanion().started;
    ASSERT_EQ(started.size(), before + 2);
    for (size_t i = before; i < started.size(); ++i) {
        ASSERT_EQ(started[i].size(), 4u);
        EXPECT_EQ(started[i][0], PathRequest_CompanionPath());
        EXPECT_EQ(started[i][1], "_spawnl");
        EXPECT_EQ(started[i][2], "two");
        EXPECT_EQ(started[i][3].rfind(plat::PrivateRuntimeFolder() + "/", 0), 0u) << started[i][3];
        EXPECT_FALSE(std::filesystem::exists(started[i][3]));
    }
    EXPECT_NE(started[before][3], started[before + 1][3]) << "a fresh socket per request";
}

TEST_F(FileMenu, ASaveWhileASaveIsOpenAnswersZero) {
    // The outer question finds no scripted answer; while it is open, a second save is asked.
    int16_t nested = -1;
    size_t asked = 0;
    session.dialogs().SetFailureHandler([&](const std::string&) {
        asked = session.dialogs().Questions().size();
        FileSpec inner;
        nested = FDLG_GetSaveFileName(1, &inner);
    });
    FileSpec spec;
    EXPECT_EQ(FDLG_GetSaveFileName(1, &spec), 0);
    EXPECT_EQ(nested, 0);
    EXPECT_EQ(session.dialogs().Questions().size(), asked) << "the second save shows no dialog";
    session.dialogs().SetFailureHandler(nullptr);
    // Once the first ended, a save runs again.
    session.dialogs().ScriptSave(dir.file("again.zd"));
    EXPECT_EQ(FDLG_GetSaveFileName(1, &spec), 1);
}

// ---- printing ---------------------------------------------------------------------------------------

class RecordingView : public PrintViewTarget {
public:
    struct Page {
        double x0, y0, x1, y1;
        int32_t left, top, right, bottom;
    };
    void Save() override { ++saves; }
    void Restore() override { ++restores; }
    void DrawPage(double x0, double y0, double x1, double y1, int32_t left, int32_t top,
                  int32_t right, int32_t bottom) override {
        pages.push_back(Page{x0, y0, x1, y1, left, top, right, bottom});
    }
    std::vector<Page> pages;
    int saves = 0, restores = 0;
};

TEST_F(FileMenu, PrintViewTilesThePagesInTheRange) {
    ASSERT_NE(gCurrentPageSetup, nullptr);
    gCurrentPageSetup->SetSheetWidth(20.0);
    gCurrentPageSetup->SetSheetHeight(15.0);
    RecordingView view;
    PrintView_SetTarget(&view);
    PRN_SetResolution(72);
    plat::DialogAnswer print;
    print.kind = DialogKind::PrintSetup;
    print.print.outputFile = dir.file("tiles.pdf");
    session.dialogs().Script(print);
    PrintView();
    // A4 at 72 dpi: 595 x 842 pixels, 8.26 x 11.69 inches: 3 across, 2 down.
    ASSERT_EQ(view.pages.size(), 6u);
    EXPECT_EQ(view.saves, 1);
    EXPECT_EQ(view.restores, 1);
    EXPECT_EQ(PdfPages(dir.file("tiles.pdf")), 6);
    const RecordingView::Page& first = view.pages[0];
    EXPECT_DOUBLE_EQ(first.x0, 0.0);
    EXPECT_NEAR(first.x1, 595 / 72.0, 1e-9);
    EXPECT_EQ(first.right, 594);
    // The last column is cut to the sheet's edge with its device range.
    const RecordingView::Page& last = view.pages[2];
    EXPECT_NEAR(last.x1, 20.0, 1e-9);
    EXPECT_NEAR(last.right, 594 * (20.0 - 2 * 595 / 72.0) / (595 / 72.0), 1.0);
    // The second row is cut at the bottom of the sheet.
    EXPECT_NEAR(view.pages[3].y0, 0.0, 1e-9);
    EXPECT_LT(view.pages[3].bottom, 841);

    // Pages 2 to 3 only.
    view.pages.clear();
    print.print.fromPage = 2;
    print.print.toPage = 3;
    print.print.outputFile = dir.file("range.pdf");
    session.dialogs().Script(print);
    PrintView();
    ASSERT_EQ(view.pages.size(), 2u);
    EXPECT_NEAR(view.pages[0].x0, 595 / 72.0, 1e-9);
    EXPECT_EQ(PdfPages(dir.file("range.pdf")), 2);
    // A cancelled dialog prints nothing.
    view.pages.clear();
    session.dialogs().ScriptCancel(DialogKind::PrintSetup);
    PrintView();
    EXPECT_TRUE(view.pages.empty());
    PrintView_SetTarget(nullptr);
}

TEST_F(FileMenu, PrintJobsPagesAndRanges) {
    plat::DialogAnswer print;
    print.kind = DialogKind::PrintSetup;
    print.print.outputFile = dir.file("job.pdf");
    session.dialogs().Script(print);
    ASSERT_EQ(PRN_PrintSetupDialog(nullptr), 1);
    // A measuring job answers the page queries and starts no page.
    PrintJob* job = PRN_StartJob("@measure");
    ASSERT_NE(job, nullptr);
    int32_t top = 0, bottom = 0, left = 0, right = 0;
    PRN_GetPageRect(job, &top, &bottom, &left, &right);
    EXPECT_GT(right, 0);
    EXPECT_GT(bottom, 0);
    int16_t dx = 0, dy = 0;
    PRN_GetDpi(job, &dx, &dy);
    EXPECT_EQ(dx, 300);
    EXPECT_EQ(PRN_StartPage(job), 0);
    EXPECT_TRUE(PRN_IsPageInRange(job, 1));
    EXPECT_TRUE(PRN_IsPageInRange(job, 32000));
    EXPECT_FALSE(PRN_IsPageInRange(job, 32001));
    PRN_EndJob(&job, 1);
    EXPECT_EQ(job, nullptr);
    // Unfinished, a job leaves no file.
    job = PRN_StartJob(nullptr);
    ASSERT_NE(job, nullptr);
    ASSERT_EQ(PRN_StartPage(job), 1);
    PRN_EndJob(&job, 0);
    EXPECT_FALSE(std::filesystem::exists(dir.file("job.pdf")));
    // Two pages.
    job = PRN_StartJob(nullptr);
    ASSERT_EQ(PRN_StartPage(job), 1);
    ASSERT_EQ(PRN_StartPage(job), 1) << "a new page ends the open one";
    PRN_EndJob(&job, 1);
    EXPECT_EQ(PdfPages(dir.file("job.pdf")), 2);
}

TEST_F(FileMenu, TheWindowPictureIsPlacedByAWholeFactor) {
    struct Case {
        int32_t w, h, pw, ph;
        bool ok;
        double factor;
        int32_t width, height, left, top;
    };
    const Case cases[] = {
        {800, 600, 4800, 6000, true, 6, 4800, 3600, 0, 1200},
        {800, 600, 4000, 3000, true, 5, 4000, 3000, 0, 0},
        {0, 600, 4800, 6000, false, 0, 0, 0, 0, 0},
        {800, -1, 4800, 6000, false, 0, 0, 0, 0, 0},
        {8000, 6000, 4000, 6000, true, 0.5, 4000, 3000, 0, 1500},
    };
    for (const Case& c : cases) {
        const WindowPrintPlacement p = PrintWindow_Place(c.w, c.h, c.pw, c.ph);
        EXPECT_EQ(p.ok, c.ok) << c.w;
        if (!c.ok)
            continue;
        EXPECT_DOUBLE_EQ(p.factor, c.factor) << c.w;
        EXPECT_EQ(std::tuple(p.width, p.height, p.left, p.top),
                  std::tuple(c.width, c.height, c.left, c.top))
            << c.w;
    }
    // Bands: 30 while they fit, more until each fits 16 MB.
    EXPECT_EQ(PrintWindow_BandCount(2000, 3600), 30);
    EXPECT_EQ(PrintWindow_BandCount(4800, 3600), 33) << "4800 x 109 x 32 fits, 4800 x 112 x 32 not";
    const int32_t bands = PrintWindow_BandCount(20000, 3600);
    EXPECT_GT(bands, 30);
    EXPECT_TRUE(PRN_BandFits(20000, 3600 / bands));
    EXPECT_FALSE(PRN_BandFits(20000, 3600 / (bands - 1)));
    EXPECT_FALSE(PRN_BandFits(100000, 100000)) << "no 32-bit overflow";
}

TEST_F(FileMenu, PrintingTheWindowAsksAboutADarkBackground) {
    Win_SizeAppWindow(docId_, 0, 0);
    int16_t w = 0, h = 0;
    Win_GetWindowSize(docId_, &w, &h);
    ASSERT_GT(w, 1);
    ASSERT_GT(h, 24);
    PREFS_CreateStore();
    qenColorPrefsGroup* colours = gPrefsStore->ColorGroup();
    // White: no question.
    plat::DialogAnswer print;
    print.kind = DialogKind::PrintSetup;
    print.print.outputFile = dir.file("white.pdf");
    session.dialogs().Script(print);
    ASSERT_EQ(PRN_PrintSetupDialog(nullptr), 1);
    DoMenuCommand(129, 20);
    EXPECT_EQ(PdfPages(dir.file("white.pdf")), 1);
    // Black: asked; Yes prints on white and puts black back.
    colours->SetBackground(RGB8(0, 0, 0));
    print.print.outputFile = dir.file("black.pdf");
    session.dialogs().Script(print);
    ASSERT_EQ(PRN_PrintSetupDialog(nullptr), 1);
    session.dialogs().ScriptMessageBox(plat::kIdYes);
    DoMenuCommand(129, 20);
    EXPECT_EQ(PdfPages(dir.file("black.pdf")), 1);
    EXPECT_EQ(colours->GetBackground()->red, 0);
    // Cancel prints nothing.
    print.print.outputFile = dir.file("none.pdf");
    session.dialogs().Script(print);
    ASSERT_EQ(PRN_PrintSetupDialog(nullptr), 1);
    session.dialogs().ScriptMessageBox(plat::kIdCancel);
    DoMenuCommand(129, 20);
    EXPECT_FALSE(std::filesystem::exists(dir.file("none.pdf")));
}

}  // namespace
}  // namespace zdtest

namespace zdtest {
namespace {

using namespace w32;

// The file menu with the interface's side of opening installed, as in the running program.
class FileMenuOpening : public FileMenu {
protected:
    void SetUp() override {
        FileMenu::SetUp();
        OpenEvts_Install(&UiOpenEvts());
        // The program's own row of the product table, as the start-up fills it.
        if (ProductTable::IsEmpty())
            ProductTable::Add(gThisProduct);
    }
    void TearDown() override {
        OpenEvts_Install(nullptr);
        FileMenu::TearDown();
    }
    // The active window's document holds three lines nobody saved.
    static void ThreeUnsavedLines() {
        for (int i = 0; i < 3; ++i)
            DocEntities()->Add(new LineClass(Pt3D(i, 0, 0), Pt3D(i, 1, 0)));
        SetDocumentModified(true);
    }
    static Document* ActiveDocument() { return gDocument; }
    // A document of `lines` lines written to the test folder, the open document left as it is.
    std::string MakeDocumentKeeping(const std::string& name, int lines) {
        Document* open = gDocument;
        gDocument = Document_CreateActive();
        for (int i = 0; i < lines; ++i)
            DocEntities()->Add(new LineClass(Pt3D(i, 0, 0), Pt3D(i, 2, 0)));
        const std::string path = SaveDocument(name);
        delete gDocument;
        gDocument = open;
        return path;
    }
};

TEST_F(FileMenuOpening, AnOpenBesideUnsavedWorkAsksNothingAndKeepsIt) {
    const std::string other = MakeDocument("other.zd", 2);
    for (const char* how : {"File > Open", "a second start"}) {
        SCOPED_TRACE(how);
        MSGBOX_Reset(true);
        ThreeUnsavedLines();
        Document* before = ActiveDocument();
        const int32_t lines = Entities();
        const int16_t windowBefore = gAppContext->activeWindow;
        const int16_t windows = DrawWindow_CountModelWindows();
        if (std::string(how) == "File > Open") {
            session.dialogs().ScriptOpen(other);
            DoMenuCommand(129, 2);
        } else {
            ASSERT_TRUE(Win_OpenFromShell(other, false));
        }
        // The file came in a window of its own; the edits stay in theirs, still unsaved, and
        // nobody was asked about a document the open does not replace.
        EXPECT_TRUE(MSGBOX_Questions().empty()) << MSGBOX_Questions()[0].text;
        EXPECT_EQ(DrawWindow_CountModelWindows(), windows + 1);
        EXPECT_NE(ActiveDocument(), before);
        EXPECT_EQ(Entities(), 2);
        EXPECT_EQ(FILE_GetDocumentPath(), other);
        EXPECT_EQ(before->entities->Count(), lines);
        EXPECT_TRUE(before->modified);
        WindowCommand(windowBefore, 1);
        SelectDrawWindow(windowBefore, 2);
    }
}

TEST_F(FileMenuOpening, AnOpenThatReplacesADocumentAsksAboutItWithTheProductsName) {
    const std::string other = MakeDocument("other.zd", 2);
    // Emptied but changed: the open takes this window, so the question is about it.
    ThreeUnsavedLines();
    DocEntities()->Clear(true);
    SetDocumentModified(true);
    const int16_t windows = DrawWindow_CountModelWindows();
    MSGBOX_Reset(true);
    MSGBOX_ScriptAnswer(FILE_ANSWER_NO);
    ASSERT_TRUE(Win_OpenFromShell(other, false));
    ASSERT_EQ(MSGBOX_Questions().size(), 1u);
    EXPECT_EQ(MSGBOX_Questions()[0].text.rfind("Do you want to save the changes to", 0), 0u);
    const char* product = ProductTable::Current().GetName(nullptr, 0);
    EXPECT_EQ(MSGBOX_Questions()[0].title, product ? product : "");
    EXPECT_FALSE(MSGBOX_Questions()[0].title.empty());
    EXPECT_EQ(DrawWindow_CountModelWindows(), windows);
    EXPECT_EQ(Entities(), 2);
}

TEST_F(FileMenuOpening, AFailedOpenLeavesTheWindowsAsTheyWereAndSaysWhy) {
    const std::string junk = dir.file("random.zd");
    ASSERT_TRUE(WriteFileBytes(junk, std::string(2000, '\x5a')));
    const std::string damaged = dir.file("damaged.zd");
    const std::string whole = ReadFileBytes(MakeDocument("whole.zd", 40));
    ASSERT_TRUE(WriteFileBytes(damaged, whole.substr(0, whole.size() / 2)));
    // Two windows, the second active: a failed open comes back to that one.
    ThreeUnsavedLines();
    ASSERT_TRUE(Win_OpenFromShell(MakeDocumentKeeping("second.zd", 4), false));
    PumpAllPending();
    ThreeUnsavedLines();
    Document* before = ActiveDocument();
    const int16_t windowBefore = gAppContext->activeWindow;
    const int16_t windows = DrawWindow_CountModelWindows();
    ASSERT_EQ(windows, 2);
    HWND activeWnd = Win_GetAppWindow(windowBefore);
    docWnd_ = activeWnd;
    ASSERT_NE(gCurrentView, nullptr);
    const Pt3D viewMin = gCurrentView->viewMin, viewMax = gCurrentView->viewMax;
    RECT frameBefore{};
    GetWindowRect(docWnd_, &frameBefore);
    for (const std::string& path : {junk, damaged, dir.file("missing.zd")}) {
        SCOPED_TRACE(path);
        MSGBOX_Reset(true);
        EXPECT_FALSE(Win_OpenFromShell(path, false));
        ASSERT_EQ(MSGBOX_Questions().size(), 1u);
        EXPECT_FALSE(MSGBOX_Questions()[0].text.empty());
        EXPECT_EQ(DrawWindow_CountModelWindows(), windows);
        EXPECT_EQ(gAppContext->activeWindow, windowBefore);
        EXPECT_EQ(ActiveDocument(), before);
        EXPECT_EQ(Entities(), 7);
        EXPECT_TRUE(IsDocumentModified());
        // The window shows what it showed, where it showed it.
        PumpAllPending();
        ASSERT_NE(gCurrentView, nullptr);
        EXPECT_NEAR(gCurrentView->viewMin.x, viewMin.x, 1e-9);
        EXPECT_NEAR(gCurrentView->viewMax.x, viewMax.x, 1e-9);
        EXPECT_NEAR(gCurrentView->viewMin.y, viewMin.y, 1e-9);
        EXPECT_NEAR(gCurrentView->viewMax.y, viewMax.y, 1e-9);
        RECT frame{};
        GetWindowRect(docWnd_, &frame);
        EXPECT_EQ(frame.right - frame.left, frameBefore.right - frameBefore.left);
        EXPECT_EQ(frame.bottom - frame.top, frameBefore.bottom - frameBefore.top);
    }
    EXPECT_NE(MSGBOX_Questions()[0].text.find(dir.file("missing.zd")), std::string::npos);
}

// Where the file dialogs start: the user's documents folder before anything was chosen (never
// the program's folder), then the folder last chosen for that kind; Save As of a document that
// has a file starts beside it.
TEST_F(FileMenu, TheFileDialogsStartInTheDocumentsFolderThenWhereTheUserWent) {
    const std::string docs = dir.file("home/Documents");
    std::filesystem::create_directories(docs);
    const char* homeBefore = std::getenv("HOME");
    const std::string keptHome = homeBefore ? homeBefore : "";
    ::setenv("HOME", dir.file("home").c_str(), 1);
    ::unsetenv("XDG_DOCUMENTS_DIR");
    ::setenv("XDG_CONFIG_HOME", dir.file("home/.config").c_str(), 1);
    struct Restore {
        std::string home;
        ~Restore() {
            ::setenv("HOME", home.c_str(), 1);
            ::unsetenv("XDG_CONFIG_HOME");
        }
    } restore{keptHome};
    const std::string program = WINF_GetProgramDir();
    FileSpec spec;
    session.dialogs().ScriptCancel(DialogKind::OpenFile);
    EXPECT_EQ(FDLG_GetOpenFileName(&spec, 1), 0);
    EXPECT_EQ(session.dialogs().Questions().back().folder, docs + "/");
    EXPECT_NE(session.dialogs().Questions().back().folder, program);
    // The folder user-dirs.dirs names comes first.
    std::filesystem::create_directories(dir.file("home/.config"));
    std::filesystem::create_directories(dir.file("home/Papers"));
    ASSERT_TRUE(WriteFileBytes(dir.file("home/.config/user-dirs.dirs"),
                               "# the user's folders\nXDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n"));
    session.dialogs().ScriptCancel(DialogKind::OpenFile);
    EXPECT_EQ(FDLG_GetOpenFileName(&spec, 1), 0);
    EXPECT_EQ(session.dialogs().Questions().back().folder, dir.file("home/Papers") + "/");
    // Opened from a folder: the next open starts there.
    std::filesystem::create_directories(dir.file("parts"));
    const std::string part = MakeDocument("part.zd", 1);
    std::filesystem::rename(part, dir.file("parts/part.zd"));
    session.dialogs().ScriptOpen(dir.file("parts/part.zd"));
    DoMenuCommand(129, 2);
    EXPECT_EQ(FILE_GetDocumentPath(), dir.file("parts/part.zd"));
    session.dialogs().ScriptCancel(DialogKind::OpenFile);
    EXPECT_EQ(FDLG_GetOpenFileName(&spec, 1), 0);
    EXPECT_EQ(session.dialogs().Questions().back().folder, dir.file("parts") + "/");
    // Save As of the opened document starts beside its file, whatever was saved elsewhere.
    std::filesystem::create_directories(dir.file("elsewhere"));
    session.dialogs().ScriptSave(dir.file("elsewhere/copy.zd"));
    DoMenuCommand(129, 6);
    EXPECT_EQ(session.dialogs().Questions().back().folder, dir.file("parts") + "/");
    EXPECT_EQ(FILE_GetDocumentPath(), dir.file("elsewhere/copy.zd"));
    session.dialogs().ScriptCancel(DialogKind::SaveFile);
    DoMenuCommand(129, 6);
    EXPECT_EQ(session.dialogs().Questions().back().folder, dir.file("elsewhere") + "/");
}

}  // namespace
}  // namespace zdtest

namespace zdtest {
namespace {

// Assistant > page scale: the sheet becomes one printer page (its automatic size), the pages
// show, and the drawing takes the scale that fits the document on it; an empty document gets
// scale 1, and without printer data nothing changes.
TEST_F(FileMenu, TheAssistantsPageScaleFitsTheDocumentOnOnePage) {
    ASSERT_NE(gCurrentPageSetup, nullptr);
    const double margins[4] = {0.5, 0.5, 0.5, 0.5};
    struct Case {
        const char* what;
        bool printer;
        bool lines;
        double sheetWidth, sheetHeight, scale;
        int16_t pagesShown;
    };
    const Case cases[] = {
        {"no printer", false, true, 20.0, 15.0, 3.0, 0},
        {"an empty document", true, false, -8.0, -10.0, 1.0, 1},
        // 40 x 20 grown by 2 percent at each end, 41.6 x 20.8, on 8 x 10: the width decides.
        {"a 40 x 20 drawing", true, true, -8.0, -10.0, 8.0 / 41.6, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FILE_ClearDocument();
        if (c.lines)
            DocEntities()->Add(new LineClass(Pt3D(0, 0, 0), Pt3D(40, 20, 0)));
        PrinterInfo_SetPage(c.printer ? PrinterPage_FromInches(8, 10, margins, 100)
                                      : PrinterPageInfo{});
        gCurrentPageSetup->SetSheetWidth(20.0);
        gCurrentPageSetup->SetSheetHeight(15.0);
        gCurrentPageSetup->SetScale(3.0);
        gCurrentPageSetup->switches[0] = 0;
        DoMenuCommand(166, 12);
        EXPECT_NEAR(gCurrentPageSetup->sheetWidth, c.sheetWidth, 1e-9);
        EXPECT_NEAR(gCurrentPageSetup->sheetHeight, c.sheetHeight, 1e-9);
        EXPECT_NEAR(gCurrentPageSetup->GetScale(), c.scale, 1e-9);
        EXPECT_EQ(gCurrentPageSetup->switches[0], c.pagesShown);
    }
    PrinterInfo_SetPage(PrinterPageInfo{});
}

}  // namespace
}  // namespace zdtest
