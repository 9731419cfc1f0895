// Catalog parts and the IGES hand-off in the running program on the headless host:
// - File > Insert Catalog Part... with the open dialog answering a ".c3d" file: the part is
//   shown in the model window while the program asks whether to insert it; declined, nothing
//   is kept and the model is drawn again; confirmed, one solid named after the file, drawn in
//   the model window, and Edit > Undo takes it back; with
//   ZD_CATALOG_PART_REAL_GRAB naming the grab of tests/app/real_catalog_part_road.sh (the same
//   road through the keyboard in the real program) the frame is compared with it;
// - with the user's CAM program set ("ExecuteCommand", "ExecutablePath" in zdPrefs.ini [CAM]) the
//   File menu offers Send to CAM Program..., which writes the model as Trevan.igs into the CAM
//   folder (read back by Open CASCADE, and by FreeCAD where it is installed) and starts the CAM
//   program (a recording script of this test) with its import arguments; without a CAM program
//   the item is not there, and a write that fails starts nothing;
// - the settings copy of "-SETIGESEXPORTPREFS" and the command line's conversion
//   ("-SAVETOIGESAS document [IGES file]"), which writes without starting anything.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "base/app_folders.h"
#include "base/file_spec.h"
#include "base/ini_file.h"
#include "base/qen_list.h"
#include "common/ui/program_road.h"
#include "dialogs/general/message_box_dlg.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/undo/undo_list.h"
#include "files/filters/iges_filter.h"
#include "files/iges_files.h"
#include "kernel/kernel_startup.h"
#include "links/c3d_part_file.h"
#include "links/c3d_preview.h"
#include "links/iges_batch.h"
#include "menus/menu_bar.h"
#include "shell/command_line.h"
#include "toolkit/dialog_class.h"
#include "toolkit/qen_control.h"
#include "toolkit/qen_dialog.h"
#include "views/view_class.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr const char kPart[] =
    "box,1,40,40,10\r\ncylinder,2,8,30\r\nsubtract,1,2\r\nbox,3,10,60,6\r\nunion,1,3\r\n";

std::string IniPath(int16_t file) {
    std::string path;
    FILE_GetIniFilePath(path, 2, file);
    return path;
}

// Appends the CAM program's keys to the user's preferences.
void SetCam(const std::string& command, const std::string& folder) {
    const std::string prefs = IniPath(0);
    std::ofstream(prefs, std::ios::app) << "[CAM]\nExecuteCommand=" << command
                                        << "\nExecutablePath=" << folder << "\n";
}

// A CAM program of the test: writes its arguments, one a line, to the file.
std::string RecordingProgram(const std::string& folder, const std::string& record) {
    const std::string path = folder + "/cam.sh";
    std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \""
                        << record << ".part\"\nmv \"" << record << ".part\" \"" << record
                        << "\"\n";
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
}

std::vector<std::string> WaitForLines(const std::string& path) {
    for (int i = 0; i < 100 && !std::filesystem::exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The solids Open CASCADE reads from the IGES file.
int SolidsIn(const std::string& path) {
    if (!KernelStart())
        return -2;
    qenList read;
    if (IgesRead_File(FileSpec(path.c_str()), &read) != 1)
        return -1;
    int solids = 0;
    for (int32_t i = 0; i < read.GetCount(); ++i) {
        auto* e = static_cast<EntData*>(read.GetItem(i));
        if (e->IsType(0) == QEN_SOLID)
            ++solids;
        delete e;
    }
    return solids;
}

// FreeCAD's reading of the file ("ZDRESULT {...}"), empty when FreeCAD is not installed.
std::string FreeCadReads(const std::string& path) {
    if (std::system("command -v freecadcmd >/dev/null 2>&1") != 0)
        return std::string();
    const std::string command = "ZD_STEP_FILE='" + path + "' timeout 120 freecadcmd '" +
                                SourceDir() + "/tools/step_peer_check.py' 2>/dev/null";
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, p))
            if (std::strncmp(buffer, "ZDRESULT", 8) == 0)
                out = buffer;
        pclose(p);
    }
    return out.empty() ? "no result" : out;
}

class CatalogPartRoad : public OpenedDocumentRoad {
protected:
    // The document of the road: the real check's when it names one, else the block.
    std::string Document() {
        if (const char* real = std::getenv("ZD_CATALOG_PART_DOC"))
            return real;
        const std::string path = dir.file("block.zd");
        WriteBlockDocument(path);
        return path;
    }
};

TEST_F(CatalogPartRoad, REAL_WritesTheDocumentAndPartOfTheRealRun) {
    const char* out = std::getenv("ZD_CATALOG_PART_OUT");
    ASSERT_NE(out, nullptr);
    std::filesystem::create_directories(out);
    WriteBlockDocument(std::string(out) + "/block.zd");
    std::ofstream(std::string(out) + "/Flange.C3D", std::ios::binary) << kPart;
}

// The program's own question box when it is the modal dialog on top.
qenDialog* QuestionBox() {
    qenDialog* dialog = nullptr;
    const w32::HWND top = Dlg_ModalTop();
    if (!top || !Win_GetWindowObject(top, &dialog) || !dialog || !dialog->GetIniName() ||
        std::string(dialog->GetIniName()) != "MessageBox")
        return nullptr;
    return dialog;
}

// Pixels where two frames differ.
int Differing(const plat::Image& a, const plat::Image& b) {
    if (a.IsNull() || b.IsNull() || a.Width() != b.Width() || a.Height() != b.Height())
        return -1;
    int n = 0;
    for (size_t i = 0; i < a.Pixels().size(); ++i)
        n += a.Pixels()[i] != b.Pixels()[i] ? 1 : 0;
    return n;
}

TEST_F(CatalogPartRoad, InsertCatalogPartMakesOneNamedSolidThatUndoTakesBack) {
    const std::string document = Document();
    const std::string part = std::getenv("ZD_CATALOG_PART_FILE") ? std::getenv("ZD_CATALOG_PART_FILE")
                                                                 : dir.file("Flange.C3D");
    if (!std::getenv("ZD_CATALOG_PART_FILE"))
        std::ofstream(part, std::ios::binary) << kPart;
    size_t before = 0;
    int32_t stepsBefore = -1;
    plat::Image shown, previewed, declined;
    std::string question;
    WhenStarted([&] {
        before = Solids().size();
        stepsBefore = DocUndo()->CountUndo();
        ASSERT_EQ(qenMenuBar::ItemText(129, 12), "Insert Ca&talog Part...");
        // The question stands open with the part shown in the model window; its text, the
        // frame, then a button.
        auto answer = [&](int32_t button, bool look) {
            driver().OnIdle([&, button, look] {
                qenDialog* box = QuestionBox();
                ASSERT_NE(box, nullptr) << "no question";
                char text[256] = {};
                box->GetItemText(kMsgBoxMessageId, text, sizeof text);
                question = text;
                if (look)
                    previewed = ui::Snapshot(ModelWindow());
                qenControl* c = box->FindControl(button);
                ASSERT_NE(c, nullptr);
                w32::SendMessageA(c->GetSysObj(), w32::BM_CLICK, 0, 0);
            });
        };
        // First declined: nothing is kept and the model is drawn again.
        driver().OnIdle([] { ViewClass::HandleViewCommand(gCurrentView, 25); });  // redraw all
        driver().Move(window_, 5, 5).Advance(600);
        driver().OnIdle([&] {
            shown = ui::Snapshot(ModelWindow());
            session.dialogs().ScriptOpen(part);
        });
        driver().Key('F', ui::kAlt).Key('T');
        answer(kIdCancel, true);
        driver().Move(window_, 5, 5).Advance(600);
        driver().OnIdle([&] {
            EXPECT_EQ(Solids().size(), before) << "declined: no solid";
            EXPECT_EQ(DocUndo()->CountUndo(), stepsBefore) << "declined: no undo step";
            declined = ui::Snapshot(ModelWindow());
            session.dialogs().ScriptOpen(part);
        });
        driver().Key('F', ui::kAlt).Key('T');
        answer(kIdOk, false);
        driver().Move(window_, 5, 5).Advance(600);
        driver().OnIdle([&] {
            const std::vector<SolidClass*> solids = Solids();
            ASSERT_EQ(solids.size(), before + 1) << "one solid more";
            SolidClass* flange = solids.back();
            EXPECT_STREQ(flange->Name, "Flange");
            EXPECT_EQ(flange->IsSubType(255), SOLID_KIND_BODY) << "the Boolean's kind kept";
            // 40 x 40 x 10 less the bore of radius 8, with the bar 10 x 60 x 6 across it,
            // which fills the bore where they meet (a of the bore's disc within |x| < 5): in
            // inches.
            const double pi = 3.14159265358979;
            const double a = 4 * (2.5 * std::sqrt(39.0) + 32 * std::asin(0.625));
            const double mm3 = 40 * 40 * 10 - pi * 64 * 10 + 10 * 60 * 6 - (10 * 40 * 6 - 6 * a);
            EXPECT_NEAR(Volume(flange), mm3 / (25.4 * 25.4 * 25.4), 1e-4);
            EXPECT_EQ(DocUndo()->CountUndo() > 0, true);
            const plat::Image frame = FramePicture("catalog_part_inserted");
            // The part's ink at the model window's centre region (the bar crosses it).
            if (const char* grab = std::getenv("ZD_CATALOG_PART_REAL_GRAB"))
                CompareWithRealGrab(frame, grab);
        });
        driver().Menu(Cmd(130, 1));
        driver().OnIdle([&] { EXPECT_EQ(Solids().size(), before) << "Edit > Undo"; });
        QuitWithoutSaving();
    });
    EXPECT_EQ(Run(document), 0);
    EXPECT_EQ(question, "Insert the part shown in the model window?");
    EXPECT_GT(Differing(shown, previewed), 1000) << "the part is shown in place of the model";
    EXPECT_EQ(Differing(shown, declined), 0) << "declined: the model is drawn again as it was";
}

// The preview over the model window's client area (what Insert Catalog Part asks for) draws the
// part there and leaves the document as it was; a file that builds no solid, or none at all,
// draws nothing.
TEST_F(CatalogPartRoad, APreviewDrawsTheBuiltPartInTheModelWindowAndKeepsNothing) {
    const std::string document = Document();
    const std::string part = dir.file("Flange.C3D"), empty = dir.file("Boxes.c3d");
    std::ofstream(part, std::ios::binary) << kPart;
    std::ofstream(empty, std::ios::binary) << "boxes,1,10,10,10\n";
    plat::Image before, after;
    int16_t drawn = -1, drawnEmpty = -1, drawnMissing = -1;
    int32_t entities = -1, entitiesAfter = -2;
    w32::RECT box{};
    WhenStarted([&] {
        driver().OnIdle([] { ViewClass::HandleViewCommand(gCurrentView, 25); });
        driver().Move(window_, 5, 5).Advance(600);
        driver().OnIdle([&] {
            w32::GetClientRect(ModelWindow(), &box);
            before = ui::Snapshot(ModelWindow());
            entities = DocEntities()->Count();
            const FileSpec missing(dir.file("Missing.c3d").c_str());
            drawnMissing = Catalog_PreviewPartFile(&missing, box);
            const FileSpec nothing(empty.c_str());
            drawnEmpty = Catalog_PreviewPartFile(&nothing, box);
            const FileSpec flange(part.c_str());
            drawn = Catalog_PreviewPartFile(&flange, box);
            after = ui::Snapshot(ModelWindow());
            entitiesAfter = DocEntities()->Count();
            SetDocumentModified(true);
            QuitWithoutSaving();
        });
    });
    EXPECT_EQ(Run(document), 0);
    EXPECT_EQ(drawnMissing, 0);
    EXPECT_EQ(drawnEmpty, 0);
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(entitiesAfter, entities) << "nothing of the preview is left in the document";
    ASSERT_FALSE(before.IsNull());
    ASSERT_EQ(before.Width(), after.Width());
    // The model window's client area lies inside its snapshot at the window's own offset.
    w32::RECT outer{}, client{};
    w32::GetWindowRect(ModelWindow(), &outer);
    w32::POINT origin{0, 0};
    w32::ClientToScreen(ModelWindow(), &origin);
    const int dx = origin.x - outer.left, dy = origin.y - outer.top;
    int inside = 0, outside = 0;
    for (int y = 0; y < before.Height(); ++y)
        for (int x = 0; x < before.Width(); ++x) {
            if (before.Pixel(x, y) == after.Pixel(x, y))
                continue;
            const int cx = x - dx, cy = y - dy;
            (cx >= box.left && cx < box.right && cy >= box.top && cy < box.bottom ? inside : outside)++;
        }
    EXPECT_GT(inside, 500) << "the part is drawn in the model window";
    EXPECT_EQ(outside, 0) << "and nowhere else";
}

TEST_F(CatalogPartRoad, SendToCamWritesTheModelIntoTheCamFolderAndStartsTheProgram) {
    const std::string document = Document();
    const std::string cam = dir.file("cam");
    std::filesystem::create_directories(cam);
    const std::string record = dir.file("argv.txt");
    const std::string program = RecordingProgram(dir.path().string(), record);
    SetCam(program, cam);
    WhenStarted([&] {
        ASSERT_EQ(qenMenuBar::ItemText(129, 11), "Send to CAM Program...");
        driver().Menu(Cmd(129, 11));
        driver().OnIdle([&] { EXPECT_EQ(Dlg_ModalTop(), nullptr) << "no dialog opens"; });
        driver().Key(VK_ESCAPE).Quit();
    });
    EXPECT_EQ(Run(document), 0);
    const std::string iges = cam + "/Trevan.igs";
    ASSERT_TRUE(std::filesystem::exists(iges));
    EXPECT_EQ(SolidsIn(iges), 1);
    const std::vector<std::string> argv = WaitForLines(record);
    const std::vector<std::string> expected = {"-ExtImport", "-POSTFIX", "Trevan", "-HOST",
                                               "Trevan", "-DOCTITLE", "TrevanExport",
                                               "-DELETEIMPORTFILE", iges};
    EXPECT_EQ(argv, expected);
    const std::string peer = FreeCadReads(iges);
    if (!peer.empty()) {
        EXPECT_NE(peer.find("\"solids\": 1"), std::string::npos) << peer;
        EXPECT_NE(peer.find("\"valid\": true"), std::string::npos) << peer;
    }
}

TEST_F(CatalogPartRoad, WithoutACamProgramThereIsNoItemAndAFailedWriteStartsNothing) {
    const std::string document = Document();
    WhenStarted([&] {
        EXPECT_EQ(qenMenuBar::ItemText(129, 11), "");
        // A CAM folder that cannot take the file: nothing is started.
        const std::string record = dir.file("argv.txt");
        SetCam(RecordingProgram(dir.path().string(), record), dir.file("no/such/folder"));
        session.dialogs().ScriptMessageBox(plat::kIdOk);
        EXPECT_FALSE(IgesExport_HandOff(std::string(), std::string(), 1));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_FALSE(std::filesystem::exists(record));
        driver().Key(VK_ESCAPE).Quit();
    });
    EXPECT_EQ(Run(document), 0);
}

TEST_F(CatalogPartRoad, TheSettingsCopyGoesToTheDialogsFileAndTheCamSwitchToItsOwn) {
    const std::string prefs = dir.file("p.ini");
    std::ofstream(prefs) << "[IGES]\nAutoHeal=5\nUnits=5\nFlavorExport=3\nEnableSprut=1\n";
    IgesExport_CopyPrefs(prefs);
    {
        const IniFile dialogs(IniPath(1), false);
        EXPECT_EQ(dialogs.GetINT16("IGES", "AutoHeal", 0), 1);
        EXPECT_EQ(dialogs.GetINT16("IGES", "Units", 0), 5);
        EXPECT_EQ(dialogs.GetUINT32("IGES", "TrimCrvOpt", 0), 4294967295u);
        EXPECT_EQ(dialogs.GetUINT32("IGES", "FlavorExport", 0), 3u);
        const IniFile sprut(IniPath(15), false);
        EXPECT_EQ(sprut.GetINT16("IGES", "EnableSprut", 0), 1);
    }
    qenIGSFilterC filter(nullptr, nullptr);
    filter.LoadSettingsFrom();
    EXPECT_EQ(filter.units, 5) << "the filter writes with the copied settings";
    EXPECT_EQ(filter.exportFlavour, 3);

    IgesExport_CopyPrefs(dir.file("missing.ini"));
    const IniFile dialogs(IniPath(1), false);
    EXPECT_EQ(dialogs.GetINT16("IGES", "AutoHeal", 0), 1);
    EXPECT_EQ(dialogs.GetINT16("IGES", "Units", 7), 0);
    EXPECT_EQ(dialogs.GetUINT32("IGES", "FlavorExport", 9), 0u);
    EXPECT_EQ(dialogs.GetINT16("IGES", "WriteMSBO", 0), 1);
    EXPECT_EQ(IniFile(IniPath(15), false).GetINT16("IGES", "EnableSprut", 7), 0);
}

TEST_F(CatalogPartRoad, TheCommandLineCopiesTheSettingsFirstAndConvertsWithoutStartingAnything) {
    const std::string folder = dir.file("Mixed Case");
    std::filesystem::create_directories(folder);
    const std::string document = folder + "/Part.zd";
    WriteBlockDocument(document);
    const std::string prefs = dir.file("p.ini");
    std::ofstream(prefs) << "[IGES]\nUnits=2\n";
    const std::string out = dir.file("o.igs");
    const std::string record = dir.file("argv.txt");
    const std::string cam = dir.file("cam");
    std::filesystem::create_directories(cam);
    SetCam(RecordingProgram(dir.path().string(), record), cam);
    CommandLine_Set({"-hide", "-SaveToIgesAs", document, out, "-SETIGESEXPORTPREFS", prefs});
    EXPECT_EQ(ProgramRoadTest::Run(), 0) << "the program ends by itself";
    EXPECT_EQ(IniFile(IniPath(1), false).GetINT16("IGES", "Units", 0), 2);
    ASSERT_TRUE(std::filesystem::exists(out));
    EXPECT_EQ(SolidsIn(out), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(std::filesystem::exists(record)) << "nothing is started";
    CommandLine_Set({});
}

TEST_F(CatalogPartRoad, OnePathAfterTheSwitchWritesTrevanIntoTheCamFolder) {
    const std::string document = dir.file("part.zd");
    WriteBlockDocument(document);
    const std::string cam = dir.file("cam");
    std::filesystem::create_directories(cam);
    SetCam("/bin/true", cam);
    CommandLine_Set({"-HIDE", "-SAVETOIGESAS", document});
    EXPECT_EQ(ProgramRoadTest::Run(), 0);
    EXPECT_EQ(SolidsIn(cam + "/Trevan.igs"), 1);
    // A path that is not a word, and a document that is not there.
    EXPECT_FALSE(IgesExport_RunArguments({"hideout.zd"}));
    EXPECT_FALSE(IgesExport_RunArguments({"-SAVETOIGESAS", dir.file("PART.zd")}))
        << "the path's letter case is kept";
    CommandLine_Set({"hideout.zd"});
    EXPECT_FALSE(IGESX_HasHideArg());
    CommandLine_Set({});
}

}  // namespace
}  // namespace zdtest

namespace zdtest {
namespace {

// The IGES file the real program's hidden conversion wrote, read back by Open CASCADE.
TEST_F(CatalogPartRoad, REAL_TheConvertedFileReadsBack) {
    const char* iges = std::getenv("ZD_CATALOG_PART_IGES");
    ASSERT_NE(iges, nullptr);
    EXPECT_EQ(SolidsIn(iges), 1);
}

}  // namespace
}  // namespace zdtest
