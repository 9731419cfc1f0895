// The road of the Smart Dimension tool in the running program on the headless host: a line drawn
// with Single Line, the Tools palette's Dimension cell held and Smart Dimension chosen, a click
// on the line, the cursor above it and a click: a horizontal dimension of the line's length with
// its arrows and its text; Modify Value's field typed and Enter; Edit > Undo twice and Redo;
// Save As, Close and Open bring the dimension back. tests/app/real_smart_dimension_road.sh
// drives the same road in the real program under Xvfb; ZD_SMARTDIM_REAL_PLACED names its grab
// of the placed dimension, compared with the frame here over the drawing area, and
// ZD_ROAD_PICTURES=folder writes the pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/ui/program_road.h"
#include "curves/line_class.h"
#include "dimcmds/dim_tool_popup.h"
#include "dimensions/dimen_class.h"
#include "document/undo/undo_list.h"
#include "files/doc_save.h"
#include "input/entry_bar.h"
#include "select/palette_tools.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }

const Pt3D kStart(0, 0, 0), kEnd(4, 0, 0);

class SmartDimensionRoad : public RealRoad {
protected:
    void SetUp() override {
        RealRoad::SetUp();
        // The texts are in the stroke font, whose glyphs the program ships.
        std::filesystem::create_directories(Tree("Environ"));
        std::filesystem::copy_file(zdtest::SourceDir() + "/data/Environ/plotter.txt",
                                   Tree("Environ/plotter.txt"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    static std::vector<DimenClass*> Dimensions() { return Live<DimenClass>(); }
    // Pixels that are not the paper's in the square of half-side `half` around a model point.
    static int InkAround(const plat::Image& img, const Pt3D& p, int half) {
        const POINT at = PixelOf(p);
        const uint32_t paper = img.Pixel(2, 2);
        int n = 0;
        for (int y = std::max(0, static_cast<int>(at.y) - half);
             y <= std::min(img.Height() - 1, static_cast<int>(at.y) + half); ++y)
            for (int x = std::max(0, static_cast<int>(at.x) - half);
                 x <= std::min(img.Width() - 1, static_cast<int>(at.x) + half); ++x)
                n += road::Near(img.Pixel(x, y), paper, 60) ? 0 : 1;
        return n;
    }
    // The ink inside the dimension's text box.
    static int TextInk(const plat::Image& img, DimenClass* d) {
        Pt3D box[5];
        if (!d->GetTextBoxExtents(0, box))
            return 0;
        int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
        for (const Pt3D& p : box) {
            const POINT at = PixelOf(p);
            left = std::min<int>(left, at.x);
            top = std::min<int>(top, at.y);
            right = std::max<int>(right, at.x + 1);
            bottom = std::max<int>(bottom, at.y + 1);
        }
        const uint32_t paper = img.Pixel(2, 2);
        int n = 0;
        for (int y = std::max(0, top); y < std::min(img.Height(), bottom); ++y)
            for (int x = std::max(0, left); x < std::min(img.Width(), right); ++x)
                n += road::Near(img.Pixel(x, y), paper, 60) ? 0 : 1;
        return n;
    }
    static std::string FieldText() {
        char text[256] = {};
        GetWindowTextA(EntryBar_Edit(0), text, sizeof text);
        return text;
    }
};

TEST_F(SmartDimensionRoad, AClickOnALineDimensionsItsLengthAndTheDocumentKeepsIt) {
    InstallLanguage();
    const std::string path = dir.file("smart_dimension_road.zd");
    int32_t undoBefore = 0;
    WhenStarted([&] {
        ChooseLineTool(0);
        for (const Pt3D& p : {kStart, kEnd}) {
            ClickOn(p, "line end");
            driver().Advance(600);
        }
        driver().Key(VK_ESCAPE);
        driver().OnIdle([&] {
            const std::vector<EntData*> lines = Live(QEN_LINE);
            ASSERT_EQ(lines.size(), 1u);
            Pt3D a, b;
            lines[0]->GetPts(&a, 0);
            lines[0]->GetPts(&b, 1);
            EXPECT_LT((a - kStart).Length(), 1e-9);
            EXPECT_LT((b - kEnd).Length(), 1e-9);
            undoBefore = DocUndo()->CountUndo();
        });
        PopUpClass* tools = PopUp_MainToolPalette();
        ASSERT_NE(tools, nullptr);
        const POINT cell = ItemOnScreen(tools, 8);
        const POINT smart{cell.x + 32, cell.y};
        Note("Dimension cell", cell);
        Note("Smart Dimension item", smart);
        driver().Advance(1000);
        ChooseAt(tools_, cell, smart);
        driver().OnIdle([&] {
            EXPECT_STREQ(PaletteTools_Running(), "DimensionToolDispatch");
            ASSERT_NE(DimensionTool_Popup(), nullptr);
            EXPECT_EQ(DimensionTool_Popup()->GetCurrentItem(), kDimItemSmart);
        });
        ClickOn(Pt3D(1.3, 0, 0), "on the line");
        const POINT above = ScreenOf(Pt3D(2, 1, 0));
        for (int k = 8; k >= 0; k -= 2)
            MoveAt(window_, above.x + k, above.y + k);
        Note("above the line", above);
        ClickAt(window_, above.x, above.y);
        MoveAt(window_, above.x + 200, above.y + 150);
        driver().OnIdle([&] {
            const std::vector<DimenClass*> dims = Dimensions();
            ASSERT_EQ(dims.size(), 1u);
            DimenClass* d = dims[0];
            EXPECT_EQ(d->Kind(), kDimHorizontal);
            EXPECT_NEAR(d->MeasureValue(), 4.0, 1e-9);
            EXPECT_EQ(d->GetTextString(), "#");
            EXPECT_EQ(d->AttachPoint[0], -1);
            EXPECT_EQ(d->AttachPoint[1], -3);
            EXPECT_EQ(DocUndo()->CountUndo(), undoBefore + 1) << "one undo step";
            EXPECT_EQ(FieldText(), "#") << "Modify Value holds the text";
            EXPECT_EQ(EntryBar_GetEntity(1), d);
            Pt3D text;
            d->GetPts(&text, 2);
            EXPECT_GT(text.y, 0.5) << "placed above the line";
            const plat::Image placed = ui::SnapshotClient(window_);
            SavePicture(placed, "smart_dimension_road-placed.png");
            EXPECT_GT(InkAround(placed, d->DimLinePts[0], 2), 2) << "first arrow tip";
            EXPECT_GT(InkAround(placed, d->DimLinePts[3], 2), 2) << "second arrow tip";
            EXPECT_GT(TextInk(placed, d), 20) << "the text 4";
            CompareWithGrab("ZD_SMARTDIM_REAL_PLACED", "smart_dimension_road-placed-frame.png");
        });
        // Modify Value: the field's end clicked, a suffix typed and Enter.
        driver().OnIdle([&] {
            HWND edit = EntryBar_Edit(0);
            ASSERT_NE(edit, nullptr);
            RECT r{};
            GetClientRect(edit, &r);
            POINT end{r.right - 3, (r.top + r.bottom) / 2};
            ClientToScreen(edit, &end);
            Note("Modify Value field", end);
            ClickAt(edit, end.x, end.y);
            driver().Key(VK_END).Type("  TYP").Key(VK_RETURN);
            MoveAt(window_, above.x + 201, above.y + 150);
            driver().OnIdle([&] {
                const std::vector<DimenClass*> dims = Dimensions();
                ASSERT_EQ(dims.size(), 1u);
                EXPECT_EQ(dims[0]->GetTextString(), "#  TYP");
                EXPECT_EQ(DocUndo()->CountUndo(), undoBefore + 2);
                driver().Menu(Cmd(130, 1));
                driver().Menu(Cmd(130, 1));
                driver().OnIdle([&] {
                    EXPECT_TRUE(Dimensions().empty()) << "both steps undone";
                    EXPECT_EQ(DocUndo()->CountUndo(), undoBefore);
                });
                driver().Menu(Cmd(130, 2));
                driver().OnIdle([&] {
                    const std::vector<DimenClass*> dims = Dimensions();
                    ASSERT_EQ(dims.size(), 1u) << "redone";
                    EXPECT_EQ(dims[0]->GetTextString(), "#");
                    session.dialogs().ScriptSave(path);
                });
                driver().Key(VK_ESCAPE);
                driver().Menu(Cmd(129, 6));  // Save As
                driver().Menu(Cmd(129, 4));  // Close
                driver().Menu(Cmd(129, 1));  // a new window, to open into
                driver().OnIdle([&] { session.dialogs().ScriptOpen(path); });
                driver().Menu(Cmd(129, 2));
                driver().Move(Win_FrameWindow(), 5, 5).Move(Win_FrameWindow(), 6, 6);
                driver().OnIdle([&] {
                    const std::vector<DimenClass*> dims = Dimensions();
                    ASSERT_EQ(dims.size(), 1u) << "the dimension is back";
                    EXPECT_EQ(dims[0]->Kind(), kDimHorizontal);
                    EXPECT_NEAR(dims[0]->MeasureValue(), 4.0, 1e-9);
                    EXPECT_EQ(dims[0]->GetTextString(), "#");
                });
                driver().Quit();
            });
        });
    });
    EXPECT_EQ(Run(), 0);
}

// The document the real road saved and opened again: the line and its dimension, redone.
TEST_F(SmartDimensionRoad, REAL_TheRealRunsDocumentHoldsItsDimension) {
    const char* doc = std::getenv("ZD_SMARTDIM_REAL_DOC");
    if (!doc)
        GTEST_SKIP() << "ZD_SMARTDIM_REAL_DOC names the real run's document";
    InstallLanguage();
    WhenStarted([&] {
        FILE_ClearDocument();
        ASSERT_TRUE(FILE_OpenDocument(doc, false));
        ASSERT_EQ(Live(QEN_LINE).size(), 1u);
        const std::vector<DimenClass*> dims = Dimensions();
        ASSERT_EQ(dims.size(), 1u);
        EXPECT_EQ(dims[0]->Kind(), kDimHorizontal);
        EXPECT_NEAR(dims[0]->MeasureValue(), 4.0, 1e-9);
        EXPECT_EQ(dims[0]->GetTextString(), "#");
        SetDocumentModified(true);  // the quit asks, and is told not to save
        QuitWithoutSaving();
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
