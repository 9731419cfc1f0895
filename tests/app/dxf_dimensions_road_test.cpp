// Dimensions of a DXF drawing in the running program on the headless host: File > Import,
// "*.DXF", of the drawing ezdxf wrote with an aligned dimension of 40 on its line and a radius
// dimension of 15 on its circle (tools/make_dxf_dimension_fixtures.py, road.dxf, millimetres):
// both come in as program dimensions that measure their own values and are drawn with their
// texts; File > Export "*.DXF" of the model, File > New, File > Import of what was written: the
// two dimensions come back with the same kinds, points and values.
//
// tests/app/real_dxf_dimensions_road.sh takes the import in the real program under Xvfb and
// grabs the window; with ZD_DXF_DIMENSIONS_REAL_GRAB naming the grab the picture here is
// compared with it over the drawing area.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/program_box.h"
#include "common/ui/program_road.h"
#include "curves/circles/circle_class.h"
#include "dialogs/exchange/import_export_dlg.h"
#include "dimensions/dim_defaults.h"
#include "dimensions/dimen_class.h"
#include "document/undo/undo_list.h"
#include "entities/text_class.h"
#include "files/filters/dxf_filter.h"
#include "toolkit/dialog_class.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }

class DxfDimensionsRoad : public ProgramRoadTest {
protected:
    DxfDimensionsRoad() : ProgramRoadTest(Options{.shippedBitmaps = true}) {}
    void SetUp() override {
        ProgramRoadTest::SetUp();
        // The stroke font's glyphs as the program ships them (the dimension texts use it).
        std::filesystem::create_directories(Tree("Environ"));
        std::filesystem::copy_file(SourceDir() + "/data/Environ/plotter.txt", Tree("Environ/plotter.txt"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    static qenImportExportDlgC* Modal() {
        qenDialog* dialog = nullptr;
        if (HWND top = Dlg_ModalTop())
            Win_GetWindowObject(top, &dialog);
        return dynamic_cast<qenImportExportDlgC*>(dialog);
    }
    // The program's message box when one is open (the question whether to see the import's
    // log): No.
    static void AnswerLogQuestion() {
        qenDialog* box = nullptr;
        const HWND top = Dlg_ModalTop();
        if (top && Win_GetWindowObject(top, &box) && box && box->GetIniName() &&
            std::string(box->GetIniName()) == "MessageBox")
            PressProgramBox(kIdCancel)();
    }
    // File > Import (or Export, item 10) through the keys: the list by format, Down `downs`
    // times to "*.DXF", Shift+Tab to the units list and Down `units` times (Up for a negative
    // count: the import starts from "as in the drawing", the last entry, three above which
    // stand millimetres; the export from the document's inches, two below; the dialog comes
    // back with the last choice), the file dialog answering with the path, Return.
    void ThroughTheDialog(int item, const std::string& file, int downs, int units) {
        driver().Menu(Cmd(129, item));
        driver().OnIdle([&, file, item] {
            ASSERT_NE(Modal(), nullptr) << "the exchange dialog";
            if (item == 10)
                session.dialogs().ScriptSave(file);
            else
                session.dialogs().ScriptOpen(file);
        });
        driver().Key(VK_TAB);
        for (int i = 0; i < downs; ++i)
            driver().Key(VK_DOWN);
        driver().Key(VK_TAB, ui::kShift);
        for (int i = 0; i < units; ++i)
            driver().Key(VK_DOWN);
        for (int i = 0; i < -units; ++i)
            driver().Key(VK_UP);
        driver().OnIdle([&] {
            ASSERT_NE(Modal(), nullptr);
            ASSERT_NE(Modal()->CurrentFilter(), nullptr);
            EXPECT_EQ(Modal()->CurrentFilter()->Description(), "*.DXF");
        });
        driver().Key(VK_RETURN);
        driver().OnIdle([] { AnswerLogQuestion(); });
        driver().Move(Win_FrameWindow(), 5, 5).Move(Win_FrameWindow(), 6, 6);
    }
    static std::vector<DimenClass*> Dimensions() {
        std::vector<DimenClass*> out;
        for (EntData* e : Live(QEN_DIMENSION))
            out.push_back(static_cast<DimenClass*>(e));
        return out;
    }
    // The aligned dimension of 40 and the radius of 15 drawing units, in that order.
    void ExpectTheTwo(double unit) {
        const std::vector<DimenClass*> dims = Dimensions();
        ASSERT_EQ(dims.size(), 2u);
        EXPECT_EQ(dims[0]->Kind(), kDimOblique);
        EXPECT_EQ(dims[1]->Kind(), kDimRadius);
        EXPECT_NEAR(dims[0]->MeasureValue(), 40.0 * unit, 1e-9);
        EXPECT_NEAR(dims[1]->MeasureValue(), 15.0 * unit, 1e-9);
    }
    void CompareFrame(const char* variable, const char* name) {
        const plat::Image frame = ui::Snapshot(Win_FrameWindow());
        SavePicture(frame, name);
        RECT client{};
        GetClientRect(window_, &client);
        POINT lo{client.left, client.top};
        ClientToScreen(window_, &lo);
        RECT outer{};
        GetWindowRect(Win_FrameWindow(), &outer);
        const int left = lo.x - outer.left + 160, upper = lo.y - outer.top + 10;
        const int width = client.right - client.left - 180;
        const int height = client.bottom - client.top - 30;
        CompareWithGrab(frame, variable, left, upper, width, height, 24, width * height / 200);
    }
    double unit_ = 1.0;
    std::vector<Pt3D> texts_;
};

TEST_F(DxfDimensionsRoad, AnAlignedAndARadiusDimensionComeInGoOutAndComeBack) {
    InstallLanguage();
    const std::string drawing = dir.file("road.dxf");
    const std::string written = dir.file("written.dxf");
    std::filesystem::copy_file(FixturePath("dxf/dimensions/road.dxf"), drawing);
    plat::Image imported;
    WhenStarted([&] {
        driver().Move(Win_FrameWindow(), 5, 5).Move(Win_FrameWindow(), 6, 6);
        driver().OnIdle([&] {
            window_ = DocWindow();
            ASSERT_NE(window_, nullptr);
            driver().Move(window_, 5, 5);
        });
        ThroughTheDialog(9, drawing, 4, -3);
        driver().OnIdle([&] {
            EXPECT_EQ(Modal(), nullptr);
            // Model units of one drawing unit, from the circle of radius 15.
            const auto circles = Live<CircleClass>();
            ASSERT_FALSE(circles.empty());
            for (CircleClass* c : circles)
                if (!c->Header.consumed)
                    unit_ = c->GetRadius() / 15.0;
            EXPECT_NEAR(unit_, 1.0 / 25.4, 1e-12) << "millimetres";
            ExpectTheTwo(unit_);
            texts_.clear();
            for (DimenClass* d : Dimensions()) {
                // The middle of the value's laid-out text.
                Pt3D box[5];
                ASSERT_TRUE(d->GetPartTextBox(kDimPartMain, box));
                texts_.push_back((box[0] + box[2]) * 0.5);
            }
            imported = ui::SnapshotClient(window_);
            SavePicture(imported, "dxf_dimensions_imported.png");
            CompareFrame("ZD_DXF_DIMENSIONS_REAL_GRAB", "dxf_dimensions_real_road.png");
        });
        // The dimensions keep the sizes of the defaults: their texts stand as high as new ones.
        driver().OnIdle([&] {
            for (DimenClass* d : Dimensions()) {
                EXPECT_NEAR(d->GetFontHeight(true), DimDefaults().FontHeight, 1e-12);
                EXPECT_NEAR(d->GetArrowLength(true), DimDefaults().ArrowLength, 1e-12);
                EXPECT_NEAR(d->GetPart(kDimPartMain)->GetHeight(nullptr, true), DimDefaults().FontHeight, 1e-9);
            }
        });
        // The dimensions' texts are drawn: each against the window after Undo took them away.
        driver().Menu(Cmd(130, 1));
        driver().OnIdle([&] {
            EXPECT_TRUE(Dimensions().empty()) << "Edit > Undo takes the import back";
            const plat::Image undone = ui::SnapshotClient(window_);
            SavePicture(undone, "dxf_dimensions_undone.png");
            for (const Pt3D& at : texts_)
                EXPECT_GT(ChangedAround(undone, imported, PixelOf(at), 25), 0) << "a dimension's text";
        });
        // In again, out through File > Export, File > New and in from the written file.
        ThroughTheDialog(9, drawing, 0, 0);
        driver().OnIdle([&] { ExpectTheTwo(unit_); });
        ThroughTheDialog(10, written, 4, 2);
        driver().OnIdle([&] { ASSERT_TRUE(std::filesystem::exists(written)); });
        driver().Menu(Cmd(129, 1));
        driver().OnIdle([&] { EXPECT_TRUE(Dimensions().empty()) << "a new document"; });
        ThroughTheDialog(9, written, 0, 0);
        driver().OnIdle([&] {
            window_ = DocWindow();
            ExpectTheTwo(unit_);
        });
        // Two documents hold what was read: the quit asks about each, No.
        driver().OnIdle([&] { session.dialogs().ScriptMessageBox(IDNO); });
        QuitWithoutSaving();
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
