// The road of the dimension tools in the running program on the headless host: two lines and a
// circle drawn; the Dimension cell held and Horizontal chosen, chain mode clicked on the message
// line and three clicks: two chained dimensions, their arrows and texts on the screen; Radial In
// on the circle; Angular on the two lines; Edit > Undo takes back the angle, the radius and the
// second chain dimension in that order; Save As, Close and Open keep the rest.
// tests/app/real_dimension_tools_road.sh drives the same road in the real program under Xvfb;
// ZD_DIMTOOLS_REAL_CHAIN names its grab of the chain and ZD_DIMTOOLS_REAL_OPENED its grab of
// the document opened again, compared with the frame here over the drawing area, and
// ZD_ROAD_PICTURES=folder writes the pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/ui/program_road.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "curves/tool_opts.h"
#include "dimcmds/dim_tool_popup.h"
#include "dimcmds/dim_tools_linear.h"
#include "dimensions/dimen_class.h"
#include "document/undo/undo_list.h"
#include "files/doc_save.h"
#include "input/message_line.h"
#include "menus/popup_class.h"
#include "select/palette_tools.h"
#include "shell/window_table.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }

const Pt3D kLineA0(-5, -2, 0), kLineA1(-1, -2, 0), kLineB1(-3, 0.5, 0);
const Pt3D kCentre(2.5, -1.5, 0), kRim(3.5, -1.5, 0);
const Pt3D kPickA(-2, -2, 0), kPickB(-3.8, -0.5, 0);
const Pt3D kChain[3] = {Pt3D(0, 1, 0), Pt3D(2, 1, 0), Pt3D(4.5, 1, 0)};

class DimensionToolsRoad : public RealRoad {
protected:
    void SetUp() override {
        RealRoad::SetUp();
        // The texts are in the stroke font, whose glyphs the program ships.
        std::filesystem::create_directories(Tree("Environ"));
        std::filesystem::copy_file(zdtest::SourceDir() + "/data/Environ/plotter.txt",
                                   Tree("Environ/plotter.txt"),
                                   std::filesystem::copy_options::overwrite_existing);
        gLastHorzOption = 0;
    }
    static std::vector<DimenClass*> Dimensions() { return Live<DimenClass>(); }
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
    // An item of the "Dimen:" pop-up through the Tools palette's Dimension cell.
    void ChooseDimensionItem(int16_t item, const char* name) {
        PopUpClass* tools = PopUp_MainToolPalette();
        ASSERT_NE(tools, nullptr);
        const POINT cell = ItemOnScreen(tools, 8);
        const POINT at{cell.x + 32 + 30 * item, cell.y};
        Note("Dimension cell", cell);
        Note(name, at);
        driver().Advance(1000);
        ChooseAt(tools_, cell, at);
        driver().OnIdle([item] {
            EXPECT_STREQ(PaletteTools_Running(), "DimensionToolDispatch");
            ASSERT_NE(DimensionTool_Popup(), nullptr);
            EXPECT_EQ(DimensionTool_Popup()->GetCurrentItem(), item);
        });
    }
    // A field of the message line, clicked near its middle.
    void ClickMessageField(int field, const char* what) {
        ASSERT_NE(gMsgLine, nullptr);
        const MessageLine::Rect16 f = gMsgLine->fields[field];
        HWND line = Win_GetAppWindow(gMsgLineWindow);
        const POINT at = Screen(line, (f.left + f.right) / 2, (f.top + f.bottom) / 2);
        Note(what, at);
        ClickAt(line, at.x, at.y);
    }
};

TEST_F(DimensionToolsRoad, ChainedRadialAndAngularDimensionsAreUndoneInOrderAndKept) {
    InstallLanguage();
    const std::string path = dir.file("dimension_tools_road.zd");
    int32_t undoBefore = 0;
    WhenStarted([&] {
        ChooseLineTool(0);
        for (const Pt3D& p : {kLineA0, kLineA1, kLineA0, kLineB1}) {
            ClickOn(p, "line end");
            driver().Advance(600);
        }
        driver().Key(VK_ESCAPE);
        driver().OnIdle([&] {
            ClickAt(tools_, 15, 157);  // the Circles cell
            ClickOn(kCentre, "circle centre");
            const POINT rim = ScreenOf(kRim);
            MoveAt(window_, rim.x - 10, rim.y);
            ClickOn(kRim, "circle rim");
            driver().Key(VK_ESCAPE);
            driver().OnIdle([&] {
                ASSERT_EQ(Live(QEN_LINE).size(), 2u);
                ASSERT_EQ(Live<CircleClass>().size(), 1u);
                undoBefore = DocUndo()->CountUndo();
                ChooseDimensionItem(1, "Horizontal item");
                driver().OnIdle([&] {
                    ASSERT_NE(gMsgLine, nullptr);
                    EXPECT_EQ(gMsgLine->fieldCount, 3) << "the three modes";
                    ClickMessageField(kLinearChain, "chain mode");
                    for (const Pt3D& p : kChain) {
                        ClickOn(p, "chain point");
                        driver().Advance(600);
                    }
                    MoveTo(Pt3D(1, -3.5, 0));
                    driver().OnIdle([&] {
                        EXPECT_EQ(gLastHorzOption, kLinearChain) << "remembered";
                        const std::vector<DimenClass*> dims = Dimensions();
                        ASSERT_EQ(dims.size(), 2u);
                        for (DimenClass* d : dims)
                            EXPECT_EQ(d->Kind(), kDimHorizontal);
                        EXPECT_NEAR(dims[0]->MeasureValue(), 2.0, 0.02);
                        EXPECT_NEAR(dims[1]->MeasureValue(), 2.5, 0.02);
                        EXPECT_EQ(DocUndo()->CountUndo(), undoBefore + 2);
                        const plat::Image chain = ui::SnapshotClient(window_);
                        SavePicture(chain, "dimension_tools_road-chain.png");
                        for (DimenClass* d : dims) {
                            EXPECT_GT(InkAround(chain, d->DimLinePts[0], 2), 2) << "arrow tip";
                            EXPECT_GT(InkAround(chain, d->DimLinePts[3], 2), 2) << "arrow tip";
                            EXPECT_GT(TextInk(chain, d), 10) << "text";
                        }
                        CompareWithGrab("ZD_DIMTOOLS_REAL_CHAIN",
                                        "dimension_tools_road-chain-frame.png");
                    });
                    ChooseDimensionItem(5, "Radial in item");
                    ClickOn(kRim, "on the circle");
                    MoveTo(Pt3D(1, -3.6, 0));
                    driver().OnIdle([&] {
                        const std::vector<DimenClass*> dims = Dimensions();
                        ASSERT_EQ(dims.size(), 3u);
                        EXPECT_EQ(dims[2]->Kind(), kDimRadius);
                        EXPECT_NEAR(dims[2]->MeasureValue(), 1.0, 1e-6);
                        EXPECT_EQ(DocUndo()->CountUndo(), undoBefore + 3);
                    });
                    ChooseDimensionItem(9, "Angular item");
                    ClickOn(kPickA, "first line");
                    MoveTo(Pt3D(-3, -1.5, 0));
                    ClickOn(kPickB, "second line");
                    MoveTo(Pt3D(1, -3.7, 0));
                    driver().OnIdle([&] {
                        const std::vector<DimenClass*> dims = Dimensions();
                        ASSERT_EQ(dims.size(), 4u);
                        EXPECT_EQ(dims[3]->Kind(), kDimAngular);
                        EXPECT_EQ(DocUndo()->CountUndo(), undoBefore + 4);
                        const plat::Image angle = ui::SnapshotClient(window_);
                        SavePicture(angle, "dimension_tools_road-angle.png");
                        EXPECT_GT(TextInk(angle, dims[3]), 10) << "the angle's text";
                    });
                    driver().Key(VK_ESCAPE);
                    driver().Menu(Cmd(130, 1));
                    driver().OnIdle([&] {
                        const std::vector<DimenClass*> dims = Dimensions();
                        ASSERT_EQ(dims.size(), 3u);
                        EXPECT_EQ(dims[2]->Kind(), kDimRadius) << "the angle went first";
                    });
                    driver().Menu(Cmd(130, 1));
                    driver().OnIdle([&] {
                        const std::vector<DimenClass*> dims = Dimensions();
                        ASSERT_EQ(dims.size(), 2u);
                        for (DimenClass* d : dims)
                            EXPECT_EQ(d->Kind(), kDimHorizontal) << "the radius went first";
                    });
                    driver().Menu(Cmd(130, 1));
                    driver().OnIdle([&] {
                        const std::vector<DimenClass*> dims = Dimensions();
                        ASSERT_EQ(dims.size(), 1u);
                        EXPECT_NEAR(dims[0]->MeasureValue(), 2.0, 0.02) << "the first stays";
                        session.dialogs().ScriptSave(path);
                    });
                    driver().Menu(Cmd(129, 6));  // Save As
                    driver().Menu(Cmd(129, 4));  // Close
                    driver().Menu(Cmd(129, 1));  // a new window, to open into
                    driver().OnIdle([&] { session.dialogs().ScriptOpen(path); });
                    driver().Menu(Cmd(129, 2));
                    driver().Move(Win_FrameWindow(), 5, 5).Move(Win_FrameWindow(), 6, 6);
                    // The pointer rests where the real run rests it (screen points).
                    driver().Move(nullptr, 1456, 542).Move(nullptr, 1460, 546);
                    driver().OnIdle([&] {
                        const std::vector<DimenClass*> dims = Dimensions();
                        ASSERT_EQ(dims.size(), 1u) << "the dimension is back";
                        EXPECT_EQ(dims[0]->Kind(), kDimHorizontal);
                        EXPECT_NEAR(dims[0]->MeasureValue(), 2.0, 0.02);
                        EXPECT_EQ(Live(QEN_LINE).size(), 2u);
                        EXPECT_EQ(Live<CircleClass>().size(), 1u);
                        // The whole drawing area beside the palettes: the lines, the circle
                        // and the one dimension left.
                        CompareWithGrab("ZD_DIMTOOLS_REAL_OPENED",
                                        "dimension_tools_road-opened-frame.png", 380, 90, 1500,
                                        910);
                    });
                    driver().Quit();
                });
            });
        });
    });
    EXPECT_EQ(Run(), 0);
}

// The document the real road saved and opened again: the lines, the circle and the first chain
// dimension.
TEST_F(DimensionToolsRoad, REAL_TheRealRunsDocumentKeepsTheFirstChainDimension) {
    const char* doc = std::getenv("ZD_DIMTOOLS_REAL_DOC");
    if (!doc)
        GTEST_SKIP() << "ZD_DIMTOOLS_REAL_DOC names the real run's document";
    InstallLanguage();
    WhenStarted([&] {
        FILE_ClearDocument();
        ASSERT_TRUE(FILE_OpenDocument(doc, false));
        EXPECT_EQ(Live(QEN_LINE).size(), 2u);
        EXPECT_EQ(Live<CircleClass>().size(), 1u);
        const std::vector<DimenClass*> dims = Dimensions();
        ASSERT_EQ(dims.size(), 1u);
        EXPECT_EQ(dims[0]->Kind(), kDimHorizontal);
        EXPECT_NEAR(dims[0]->MeasureValue(), 2.0, 0.02);
        SetDocumentModified(true);  // the quit asks, and is told not to save
        QuitWithoutSaving();
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
