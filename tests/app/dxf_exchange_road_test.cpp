// File > Export and File > Import of DXF drawings in the running program on the headless host:
// a line, a circle and a block; File > Export, "*.DXF", millimetres from the units list, the
// save dialog: ezdxf audits the written drawing clean and counts its objects; File > New; File
// > Import, "*.DXF", create layers on and millimetres, the open dialog: the line and
// the circle come back at their places in one undo step; then File > Open of the same drawing
// opens it in a window of its own, where its curves are drawn.
//
// tests/app/real_dxf_exchange_road.sh takes the same keys in the real program under Xvfb and
// grabs the window after the open; with ZD_DXF_EXCHANGE_REAL_GRAB naming the grab the
// picture here is compared with it over the drawing area.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/test_support.h"
#include "common/ui/program_road.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "dialogs/exchange/import_export_dlg.h"
#include "document/undo/undo_list.h"
#include "files/doc_save.h"
#include "files/filters/dxf_filter.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "toolkit/dialog_class.h"
#include "toolkit/qen_control.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }

// What ezdxf reads of a file (tools/dxf_peer_check.py): its one line, empty when it gave none.
std::string EzdxfLine(const std::string& path) {
    const std::string command = "/usr/bin/python3 '" + SourceDir() + "/tools/dxf_peer_check.py' '" + path + "' 2>&1";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            out.append(buffer, n);
        pclose(pipe);
    }
    const size_t at = out.find("ZDRESULT ");
    return at == std::string::npos ? std::string() : out.substr(at + 9, out.find('\n', at) - at - 9);
}

bool HasEzdxf() { return std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0; }

class DxfExchangeRoad : public ProgramRoadTest {
protected:
    DxfExchangeRoad() : ProgramRoadTest(Options{.shippedBitmaps = true}) {}
    static qenImportExportDlgC* Modal() {
        qenDialog* dialog = nullptr;
        if (HWND top = Dlg_ModalTop())
            Win_GetWindowObject(top, &dialog);
        return dynamic_cast<qenImportExportDlgC*>(dialog);
    }
    static int FocusId() {
        qenImportExportDlgC* dlg = Modal();
        if (!dlg)
            return -1000;
        qenControl* c = dlg->FindControlByWindow(GetFocus());
        return c ? c->GetId() : -999;
    }
    static qenAutocadFilterC* Filter() {
        return Modal() ? dynamic_cast<qenAutocadFilterC*>(Modal()->CurrentFilter()) : nullptr;
    }
    // The line from (0, 0) to (4, 2), the circle of radius 1 about (2, 2), a block beside them.
    static void AddDrawing() {
        DocEntities()->Add(new LineClass(Pt3D(0, 0, 0), Pt3D(4, 2, 0)));
        DocEntities()->Add(new CircleClass(Pt3D(2, 2, 0), 1.0, Pt3D(0, 0, 1)));
        BodyData* block = nullptr;
        ASSERT_TRUE(KernelMakeBlock(Pt3D(5, 0, 0), Pt3D(6, 1, 1), &block).ok());
        auto* solid = new SolidClass();
        GEI_SetEntity(solid, block, 1);
        DocEntities()->Add(solid);
    }
    // What a step keeps for a later one (the steps run after the script that queues them).
    int32_t undoBefore_ = 0;
    HWND before_ = nullptr;
    // The frame against the real program's grab over the drawing area of the window.
    static void CompareFrame(HWND window, const char* variable, const char* name) {
        const plat::Image frame = ui::Snapshot(Win_FrameWindow());
        SavePicture(frame, name);
        RECT client{};
        GetClientRect(window, &client);
        POINT lo{client.left, client.top};
        ClientToScreen(window, &lo);
        RECT outer{};
        GetWindowRect(Win_FrameWindow(), &outer);
        const int left = lo.x - outer.left + 160, upper = lo.y - outer.top + 10;
        const int width = client.right - client.left - 180;
        const int height = client.bottom - client.top - 30;
        CompareWithGrab(frame, variable, left, upper, width, height, 24, width * height / 200);
    }
    // The line and the circle as they were drawn, within 1e-9.
    static void ExpectLineAndCircle() {
        const auto lines = Live<LineClass>();
        const auto circles = Live<CircleClass>();
        ASSERT_EQ(lines.size(), 1u);
        ASSERT_EQ(circles.size(), 1u);
        Pt3D ends[2];
        lines[0]->GetPts(&ends[0], 0);
        lines[0]->GetPts(&ends[1], 1);
        EXPECT_NEAR(ends[0].x, 0, 1e-9);
        EXPECT_NEAR(ends[0].y, 0, 1e-9);
        EXPECT_NEAR(ends[1].x, 4, 1e-9);
        EXPECT_NEAR(ends[1].y, 2, 1e-9);
        Pt3D centre;
        circles[0]->GetCenter(&centre);
        EXPECT_NEAR(centre.x, 2, 1e-9);
        EXPECT_NEAR(centre.y, 2, 1e-9);
        EXPECT_NEAR(circles[0]->GetRadius(), 1, 1e-9);
    }
};

// The keys of the real road: File > Export, Tab to the list by format, Down three times ("*.DXF"),
// Shift+Tab to the units list, Down twice (millimetres), Return; the save dialog. File > New;
// File > Import, Tab, Down three times ("*.DXF"), Shift+Tab to the units list, Down twice
// (millimetres: the first version, R12, keeps no unit of its own), Return; the open dialog. File > Open, the open dialog.
TEST_F(DxfExchangeRoad, ALineACircleAndABlockGoOutAsDxfAndComeBack) {
    InstallLanguage();
    const std::string dxf = dir.file("drawing.dxf");
    WhenStarted([&] {
        AddDrawing();
        driver().Menu(Cmd(129, 10));
        driver().OnIdle([&] { ASSERT_NE(Modal(), nullptr) << "File > Export shows the dialog"; });
        driver().Key(VK_TAB).Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN);
        driver().Key(VK_TAB, ui::kShift);
        driver().Key(VK_DOWN).Key(VK_DOWN);
        driver().OnIdle([&] {
            ASSERT_NE(Filter(), nullptr);
            EXPECT_EQ(Filter()->Description(), "*.DXF");
            EXPECT_EQ(FocusId(), qenAutocadFilterC::kUnitsList);
            session.dialogs().ScriptSave(dxf);
        });
        driver().Key(VK_RETURN);
        driver().OnIdle([&] {
            EXPECT_EQ(Modal(), nullptr) << "OK ended the dialog";
            ASSERT_TRUE(std::filesystem::exists(dxf));
            const std::string bytes = ReadFileBytes(dxf);
            EXPECT_NE(bytes.find("101.6"), std::string::npos) << "the line's end in millimetres";
            if (HasEzdxf()) {
                const std::string peer = EzdxfLine(dxf);
                std::printf("ezdxf: %s\n", peer.c_str());
                EXPECT_NE(peer.find("\"errors\": []"), std::string::npos) << peer;
                EXPECT_NE(peer.find("\"LINE\": 1"), std::string::npos) << peer;
                EXPECT_NE(peer.find("\"CIRCLE\": 1"), std::string::npos) << peer;
            } else {
                std::printf("ezdxf is not installed: the peer's audit is left out\n");
            }
        });
        driver().Menu(Cmd(129, 1));
        driver().OnIdle([&] { EXPECT_TRUE(Live<LineClass>().empty()) << "a new document"; });
        driver().Menu(Cmd(129, 9));
        driver().OnIdle([&] {
            ASSERT_NE(Modal(), nullptr) << "File > Import shows the dialog";
            session.dialogs().ScriptOpen(dxf);
        });
        driver().Key(VK_TAB).Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN);
        driver().Key(VK_TAB, ui::kShift);
        // The import's units start from "as in the drawing", the last entry: millimetres stand
        // three above it.
        driver().Key(VK_UP).Key(VK_UP).Key(VK_UP);
        driver().OnIdle([&] {
            ASSERT_NE(Filter(), nullptr);
            EXPECT_EQ(Filter()->Description(), "*.DXF");
            EXPECT_EQ(FocusId(), qenAutocadFilterC::kUnitsList);
            const FilterOptionsPage::Control create = Filter()->Control(qenAutocadFilterC::kCreateLayersBox);
            EXPECT_NE(create, 0);
            undoBefore_ = DocUndo()->CountUndo();
        });
        driver().Key(VK_RETURN);
        driver().Move(Win_FrameWindow(), 5, 5).Move(Win_FrameWindow(), 6, 6);
        driver().OnIdle([&] {
            EXPECT_EQ(Modal(), nullptr);
            ExpectLineAndCircle();
            EXPECT_EQ(DocUndo()->CountUndo(), undoBefore_ + 1) << "one undo step";
        });
        // File > Open of the drawing: a window of its own, the curves drawn in it.
        driver().OnIdle([&] {
            before_ = DocWindow();
            session.dialogs().ScriptOpen(dxf);
        });
        driver().Menu(Cmd(129, 2));
        driver().Move(Win_FrameWindow(), 5, 5).Move(Win_FrameWindow(), 6, 6);
        driver().OnIdle([&] {
            HWND opened = DocWindow();
            ASSERT_NE(opened, nullptr);
            EXPECT_NE(opened, before_) << "a window of its own";
            ExpectLineAndCircle();
            const plat::Image picture = ui::SnapshotClient(opened);
            SavePicture(picture, "dxf_opened.png");
            // The window's background may run in a gradient from top to bottom: each row is
            // compared with its own left edge.
            int ink = 0, beside = 0;
            const auto inkAround = [&](const Pt3D& p) {
                const POINT at = PixelOf(p);
                int n = 0;
                for (int y = at.y - 3; y <= at.y + 3; ++y)
                    for (int x = at.x - 3; x <= at.x + 3; ++x)
                        if (x >= 0 && y >= 0 && x < picture.Width() && y < picture.Height() &&
                            picture.Pixel(x, y) != picture.Pixel(2, y))
                            ++n;
                return n;
            };
            ink = inkAround(Pt3D(2, 1, 0)) + inkAround(Pt3D(2, 3, 0));  // the line, the circle's top
            beside = inkAround(Pt3D(3.5, 3.5, 0));
            EXPECT_GT(ink, 0) << "the line and the circle are drawn";
            EXPECT_EQ(beside, 0) << "nothing beside them";
            CompareFrame(opened, "ZD_DXF_EXCHANGE_REAL_GRAB", "dxf_exchange_real_road.png");
        });
        // Two documents hold what was read: the quit asks about each, No.
        driver().OnIdle([&] { session.dialogs().ScriptMessageBox(IDNO); });
        QuitWithoutSaving();
    });
    EXPECT_EQ(Run(), 0);
}

// File > Export and File > Import of "*.X_T, *.X_B": the Parasolid row shows the dialog's note
// and OK says once that Parasolid files cannot be exchanged here, before any file is asked for
// (an unscripted file question fails the road); nothing is written or read.
TEST_F(DxfExchangeRoad, TheParasolidRowSaysPlainlyThatItCannotBeExchanged) {
    InstallLanguage();
    WhenStarted([&] {
        AddDrawing();
        SetDocumentModified(true);  // the quit asks, and is told not to save
        for (const auto& [item, downs] : {std::pair{10, 8}, std::pair{9, 8}}) {
            driver().Menu(Cmd(129, item));
            driver().Key(VK_TAB);
            for (int i = 0; i < downs; ++i)
                driver().Key(VK_DOWN);
            driver().OnIdle([&] {
                ASSERT_NE(Modal(), nullptr);
                ASSERT_NE(Modal()->CurrentFilter(), nullptr);
                EXPECT_EQ(Modal()->CurrentFilter()->Description(), "*.X_T, *.X_B");
                undoBefore_ = DocUndo()->CountUndo();
                session.dialogs().ScriptMessageBox(IDOK);
            });
            driver().Key(VK_RETURN);
            driver().OnIdle([&] {
                EXPECT_EQ(Modal(), nullptr);
                EXPECT_EQ(Dlg_ModalTop(), nullptr) << "one box only";
                EXPECT_EQ(DocUndo()->CountUndo(), undoBefore_);
                EXPECT_EQ(Live<LineClass>().size(), 1u);
            });
        }
        driver().OnIdle([&] {
            int boxes = 0;
            for (const plat::DialogQuestion& q : session.dialogs().Questions()) {
                EXPECT_EQ(q.kind, plat::DialogKind::MessageBox) << "no file question";
                if (q.kind != plat::DialogKind::MessageBox)
                    continue;
                ++boxes;
                EXPECT_EQ(q.title, "Parasolid");
                EXPECT_NE(q.text.find("cannot be read or written on this system"), std::string::npos) << q.text;
            }
            EXPECT_EQ(boxes, 2) << "one box for the export, one for the import";
            for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path())) {
                const std::string ext = e.path().extension().string();
                EXPECT_TRUE(ext != ".x_t" && ext != ".x_b" && ext != ".sat") << e.path();
            }
        });
        QuitWithoutSaving();
    });
    EXPECT_EQ(Run(), 0);
}

// The document the real road opens first (tests/app/real_dxf_exchange_road.sh), written where
// ZD_DXF_EXCHANGE_DOC_OUT says.
TEST_F(DxfExchangeRoad, REAL_WritesTheDocumentOfTheRealRun) {
    const char* out = std::getenv("ZD_DXF_EXCHANGE_DOC_OUT");
    if (!out)
        GTEST_SKIP() << "ZD_DXF_EXCHANGE_DOC_OUT names the document to write";
    InstallLanguage();
    WhenStarted([&] {
        AddDrawing();
        ASSERT_TRUE(FILE_SaveDocumentAs(out, 1, 2));
        SetDocumentModified(true);  // the quit asks, and is told not to save
        QuitWithoutSaving();
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
