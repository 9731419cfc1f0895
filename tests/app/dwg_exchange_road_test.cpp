// File > Export and File > Import of DWG drawings in the running program on the headless host:
// a line and a circle; File > Export, "*.DWG" (the version list shows R2000; the R2004 road goes
// back to the version list with Shift+Tab twice and takes the next row, R2004, the list's last),
// the save dialog: the file is a DWG of that version that the program's reader reads with every
// CRC and checksum checked (the peers read such files in dwg_peers_test.cpp and the real road
// real_dwg_z88_peer_road.sh); File > New; File > Import, "*.DWG",
// the open dialog: the line and the circle come back at their places in one undo step, drawn
// where the original was (pixel probes of both pictures).
//
// tests/app/real_dwg_exchange_road.sh (and real_dwg2004_exchange_road.sh) take the same keys in
// the real program under Xvfb and grab the window after the import; with
// ZD_DWG_EXCHANGE_REAL_GRAB (ZD_DWG2004_EXCHANGE_REAL_GRAB) naming the grab the picture here is
// compared with it over the drawing area.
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
#include "files/drawing/database.h"
#include "files/drawing/dwg/dwg_reader.h"
#include "files/filters/dxf_filter.h"
#include "toolkit/dialog_class.h"
#include "toolkit/qen_control.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }

class DwgExchangeRoad : public ProgramRoadTest {
protected:
    DwgExchangeRoad() : ProgramRoadTest(Options{.shippedBitmaps = true}) {}
    static qenImportExportDlgC* Modal() {
        qenDialog* dialog = nullptr;
        if (HWND top = Dlg_ModalTop())
            Win_GetWindowObject(top, &dialog);
        return dynamic_cast<qenImportExportDlgC*>(dialog);
    }
    static qenAutocadFilterC* Filter() {
        return Modal() ? dynamic_cast<qenAutocadFilterC*>(Modal()->CurrentFilter()) : nullptr;
    }
    static int FocusId() {
        qenControl* c = Modal() ? Modal()->FindControlByWindow(GetFocus()) : nullptr;
        return c ? c->GetId() : -1;
    }
    void Road(int rows, const char* grabVariable, const char* grabName);
    // The line from (0, 0) to (4, 2) and the circle of radius 1 about (2, 2).
    static void AddDrawing() {
        DocEntities()->Add(new LineClass(Pt3D(0, 0, 0), Pt3D(4, 2, 0)));
        DocEntities()->Add(new CircleClass(Pt3D(2, 2, 0), 1.0, Pt3D(0, 0, 1)));
    }
    // The pixels that differ from their row's left edge around a model point.
    int InkAround(const plat::Image& picture, const Pt3D& p) {
        const POINT at = PixelOf(p);
        int n = 0;
        for (int y = at.y - 3; y <= at.y + 3; ++y)
            for (int x = at.x - 3; x <= at.x + 3; ++x)
                if (x >= 0 && y >= 0 && x < picture.Width() && y < picture.Height() &&
                    picture.Pixel(x, y) != picture.Pixel(2, y))
                    ++n;
        return n;
    }
    // Where the probes look: on the line, on the circle's top and bottom, beside both.
    const Pt3D probes_[4] = {Pt3D(2, 1, 0), Pt3D(2, 3, 0), Pt3D(1, 2, 0), Pt3D(3.5, 3.5, 0)};
    int ink_[4] = {};
    int32_t undoBefore_ = 0;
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
};

// The keys of the real road: Zoom All (E); File > Export, Tab to the list by format, Down twice
// ("*.DWG") (R2004: Shift+Tab twice to the version list, Down once), Return; the
// save dialog. File >
// New; File > Import, Tab, Down three times ("*.DWG"), Return; the open dialog; Zoom All.
void DwgExchangeRoad::Road(int rows, const char* grabVariable, const char* grabName) {
    static const char* const kWritten[] = {"AC1015", "AC1018"};
    InstallLanguage();
    const std::string dwg = dir.file("drawing.dwg");
    WhenStarted([&] {
        AddDrawing();
        driver().Key('E');  // Zoom All
        driver().Move(Win_FrameWindow(), 5, 5).Move(Win_FrameWindow(), 6, 6);
        driver().OnIdle([&] {
            const plat::Image picture = ui::SnapshotClient(DocWindow());
            SavePicture(picture, "dwg_original.png");
            for (int k = 0; k < 4; ++k)
                ink_[k] = InkAround(picture, probes_[k]);
            EXPECT_GT(ink_[0] + ink_[1], 0) << "the original is drawn";
        });
        driver().Menu(Cmd(129, 10));
        driver().OnIdle([&] { ASSERT_NE(Modal(), nullptr) << "File > Export shows the dialog"; });
        driver().Key(VK_TAB).Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN);
        driver().OnIdle([&] {
            ASSERT_NE(Filter(), nullptr);
            EXPECT_EQ(Filter()->Description(), "*.DWG");
            EXPECT_EQ(Filter()->VersionEntries(), (std::vector<int32_t>{1, 2, 3, 4}));
            session.dialogs().ScriptSave(dwg);
        });
        if (rows > 0) {
            driver().Key(VK_TAB, ui::kShift).Key(VK_TAB, ui::kShift);
            driver().OnIdle([&] { EXPECT_EQ(FocusId(), qenAutocadFilterC::kVersionList) << "the version list"; });
            for (int k = 0; k < rows; ++k)
                driver().Key(VK_DOWN);
        }
        driver().Key(VK_RETURN);
        driver().OnIdle([&] {
            EXPECT_EQ(Modal(), nullptr) << "OK ended the dialog";
            ASSERT_TRUE(std::filesystem::exists(dwg));
            const std::string bytes = ReadFileBytes(dwg);
            EXPECT_EQ(bytes.substr(0, 6), kWritten[rows]) << "R2000 is the list's default";
            std::unique_ptr<drawing::Database> db;
            EXPECT_NO_THROW(db = drawing::readDwg(bytes)) << "every CRC and checksum verifies";
            if (rows > 0 && db)
                EXPECT_EQ(db->summaryInfo().comments, "File was created by Korvane Dorrin");
        });
        driver().Menu(Cmd(129, 1));
        driver().OnIdle([&] { EXPECT_TRUE(Live<LineClass>().empty()) << "a new document"; });
        driver().Menu(Cmd(129, 9));
        driver().OnIdle([&] {
            ASSERT_NE(Modal(), nullptr) << "File > Import shows the dialog";
            session.dialogs().ScriptOpen(dwg);
        });
        driver().Key(VK_TAB).Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN);
        driver().OnIdle([&] {
            ASSERT_NE(Filter(), nullptr);
            EXPECT_EQ(Filter()->Description(), "*.DWG");
            undoBefore_ = DocUndo()->CountUndo();
        });
        driver().Key(VK_RETURN);
        driver().Key('E');  // Zoom All
        driver().Move(Win_FrameWindow(), 5, 5).Move(Win_FrameWindow(), 6, 6);
        driver().OnIdle([&] {
            EXPECT_EQ(Modal(), nullptr);
            ExpectLineAndCircle();
            EXPECT_EQ(DocUndo()->CountUndo(), undoBefore_ + 1) << "one undo step";
            const plat::Image picture = ui::SnapshotClient(DocWindow());
            SavePicture(picture, "dwg_imported.png");
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(InkAround(picture, probes_[k]) > 0, ink_[k] > 0) << "probe " << k;
            EXPECT_EQ(ink_[3], 0) << "nothing beside the curves";
            CompareFrame(DocWindow(), grabVariable, grabName);
        });
        QuitWithoutSaving();
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(DwgExchangeRoad, ALineAndACircleGoOutAsDwgAndComeBack) {
    Road(0, "ZD_DWG_EXCHANGE_REAL_GRAB", "dwg_exchange_real_road.png");
}

TEST_F(DwgExchangeRoad, ALineAndACircleGoOutAsR2004DwgAndComeBack) {
    Road(1, "ZD_DWG2004_EXCHANGE_REAL_GRAB", "dwg2004_exchange_real_road.png");
}

// The document the real road opens first (tests/app/real_dwg_exchange_road.sh), written where
// ZD_DWG_EXCHANGE_DOC_OUT says.
TEST_F(DwgExchangeRoad, REAL_WritesTheDocumentOfTheRealRun) {
    const char* out = std::getenv("ZD_DWG_EXCHANGE_DOC_OUT");
    if (!out)
        GTEST_SKIP() << "ZD_DWG_EXCHANGE_DOC_OUT names the document to write";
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
