// The road of the Ordinates, Balloon and Length tools in the running program on the headless
// host: a spline and a line drawn; Ordinates with three clicks along the line (a base and two
// ordinates linked to it, ink at their leaders and texts); a square balloon on the spline with
// the text 7 typed into the entry bar; Length between two points of the line; Edit > Undo three
// times (the length, the balloon's text, the balloon) and Redo three times give back each
// picture; Save As, Close and Open keep the values
// and texts.
// tests/app/real_ordinate_balloon_length_road.sh drives the same road in the real program under
// Xvfb; ZD_ORDROAD_REAL_GRAB and ZD_ORDROAD_REAL_REDONE name its grabs after the length and
// after the undos and redos, compared with the frame here over the drawing area, and
// ZD_ROAD_PICTURES=folder writes the pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/ui/program_road.h"
#include "curves/splines/bspline_class.h"
#include "curves/line_class.h"
#include "curves/tool_opts.h"
#include "dimcmds/dim_tool_popup.h"
#include "dimensions/dimen_class.h"
#include "document/links/link_mgr.h"
#include "document/undo/undo_list.h"
#include "entities/text_class.h"
#include "files/doc_save.h"
#include "input/message_line.h"
#include "menus/popup_class.h"
#include "select/palette_tools.h"
#include "shell/window_table.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) {
    return static_cast<UINT>(menu * 256 + item);
}
constexpr int kSplinesCell = 6;
constexpr uint8_t kLinkOrdinateBase = 46;

const Pt3D kSpline[4] = {Pt3D(-5, 0, 0), Pt3D(-3, 2, 0), Pt3D(-1, 0, 0), Pt3D(1, 2, 0)};
const Pt3D kLine0(-5, -2.5, 0), kLine1(4, -2.5, 0);
const Pt3D kOrdinates[3] = {Pt3D(-4, -2.5, 0), Pt3D(-2, -2.5, 0), Pt3D(0, -2.5, 0)};
const Pt3D kBalloonAt(3.5, 1.5, 0);
const Pt3D kLengthFrom(1.5, -2.5, 0), kLengthTo(3.5, -2.5, 0);
const Pt3D kAside(5.5, -1, 0); // where the pointer rests for the pictures

// What a dimension shows: its kind, value and texts.
struct Shown {
    uint8_t kind;
    double value;
    std::vector<std::string> texts;
};

std::vector<Shown> ShownOf(const std::vector<DimenClass *> &dims) {
    std::vector<Shown> out;
    for (DimenClass *d : dims) {
        Shown s{d->Kind(), d->MeasureValue(), {}};
        for (int32_t i = 0; i < kDimParts; ++i)
            if (TextClass *t = d->GetPart(i))
                s.texts.push_back(t->text ? t->text : "");
        out.push_back(s);
    }
    return out;
}

class OrdinateBalloonLengthRoad : public RealRoad {
protected:
    void SetUp() override {
        RealRoad::SetUp();
        // The texts are in the stroke font, whose glyphs the program ships.
        std::filesystem::create_directories(Tree("Environ"));
        std::filesystem::copy_file(zdtest::SourceDir() + "/data/Environ/plotter.txt",
                                   Tree("Environ/plotter.txt"),
                                   std::filesystem::copy_options::overwrite_existing);
        gLastOrdOption = 0;
        gLastBalloonOption = 0;
    }
    static std::vector<DimenClass *> Dimensions() { return Live<DimenClass>(); }
    static int InkAround(const plat::Image &img, const Pt3D &p, int half) {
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
    static int TextInk(const plat::Image &img, DimenClass *d) {
        Pt3D box[5];
        if (!d->GetTextBoxExtents(0, box))
            return 0;
        int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
        for (const Pt3D &p : box) {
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
    void ChooseDimensionItem(int16_t item, const char *name) {
        PopUpClass *tools = PopUp_MainToolPalette();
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
    void ClickMessageField(int field, const char *what) {
        ASSERT_NE(gMsgLine, nullptr);
        const MessageLine::Rect16 f = gMsgLine->fields[field];
        HWND line = Win_GetAppWindow(gMsgLineWindow);
        const POINT at = Screen(line, (f.left + f.right) / 2, (f.top + f.bottom) / 2);
        Note(what, at);
        ClickAt(line, at.x, at.y);
    }
    // The model window's picture with the pointer resting aside.
    plat::Image Picture(const char *name) {
        const plat::Image img = ui::SnapshotClient(window_);
        SavePicture(img, name);
        return img;
    }
    // The picture less the square around the resting pointer, where the snap marks show.
    static plat::Image WithoutPointer(plat::Image img) {
        const POINT at = PixelOf(kAside);
        for (int y = std::max(0, static_cast<int>(at.y) - 24);
             y < std::min(img.Height(), static_cast<int>(at.y) + 24); ++y)
            for (int x = std::max(0, static_cast<int>(at.x) - 24);
                 x < std::min(img.Width(), static_cast<int>(at.x) + 24); ++x)
                img.SetPixel(x, y, 0xFF000000u);
        return img;
    }
    // After an undo or redo: the count of dimensions, and the picture (or, without one, the
    // balloon back at its first text).
    void CheckState(size_t count, const plat::Image *want, const char *what) {
        const std::vector<DimenClass *> dims = Dimensions();
        ASSERT_EQ(dims.size(), count) << what;
        const plat::Image got = Picture((std::string("ordinate_road-") + what + ".png").c_str());
        if (want) {
            EXPECT_EQ(ui::CompareImagesWithin(WithoutPointer(got), WithoutPointer(*want), 16, 20),
                      "")
                << what;
            return;
        }
        ASSERT_NE(dims[3]->GetPart(0), nullptr);
        EXPECT_STRNE(dims[3]->GetPart(0)->text, "7") << what << ": the balloon's first text";
        EXPECT_GT(TextInk(got, dims[3]), 5) << what;
    }
};

TEST_F(OrdinateBalloonLengthRoad, OrdinatesABalloonAndALengthAreUndoneRedoneAndKept) {
    InstallLanguage();
    const std::string path = dir.file("ordinate_balloon_length_road.zd");
    plat::Image ordinates, balloon, length;
    std::vector<Shown> shown;
    WhenStarted([&] {
        // The spline: the Splines cell (B-spline), four clicks and Enter.
        Note("Splines cell", Screen(tools_, 15, 1 + kSplinesCell * 24 + 12));
        Note("the resting place", ScreenOf(kAside));
        driver().Click(tools_, 15, 1 + kSplinesCell * 24 + 12);
        for (const Pt3D &p : kSpline) {
            ClickOn(p, "spline point");
            driver().Advance(600);
        }
        driver().Key(VK_RETURN);
        ChooseLineTool(0);
        for (const Pt3D &p : {kLine0, kLine1}) {
            ClickOn(p, "line end");
            driver().Advance(600);
        }
        driver().Key(VK_ESCAPE);
        driver().OnIdle([&] {
            ASSERT_EQ(Live(QEN_BSPLINE).size(), 1u);
            ASSERT_EQ(Live(QEN_LINE).size(), 1u);
            ChooseDimensionItem(4, "Ordinates item");
            for (const Pt3D &p : kOrdinates) {
                ClickOn(p, "ordinate point");
                driver().Advance(600);
            }
            MoveTo(kAside);
            driver().OnIdle([&] {
                const std::vector<DimenClass *> dims = Dimensions();
                ASSERT_EQ(dims.size(), 3u);
                EXPECT_NE(dims[0]->GetDimFlags() & 0x10, 0) << "the first is the base";
                for (int i = 0; i < 3; ++i) {
                    SCOPED_TRACE(i);
                    EXPECT_EQ(dims[i]->Kind(), kDimOrdinateX);
                    EXPECT_NEAR(dims[i]->MeasureValue(), 2.0 * i, 0.01);
                    EntData *base = nullptr;
                    LinkMgr::FindNextMatching(dims[i], nullptr, LINK_DIR_TO_PARENT,
                                              kLinkOrdinateBase, &base);
                    EXPECT_EQ(base, i == 0 ? nullptr : dims[0]) << "linked to the base";
                }
            });
            driver().Key(VK_ESCAPE);
            MoveTo(kAside);
            driver().OnIdle([&] {
                ordinates = Picture("ordinate_road-ordinates.png");
                for (DimenClass *d : Dimensions()) {
                    // The leader runs from the measured point up to the text at P2.
                    Pt3D p1, p2;
                    d->GetPts(&p1, 1);
                    d->GetPts(&p2, 2);
                    EXPECT_GT(InkAround(ordinates, p1 + (p2 - p1) * 0.1, 2), 1) << "leader";
                    EXPECT_GT(TextInk(ordinates, d), 5) << "text";
                }
            });
            // A square balloon: its arrow on the spline, the text 7 typed into the bar.
            ChooseDimensionItem(11, "Balloon item");
            driver().OnIdle([&] { ClickMessageField(1, "square balloon"); });
            driver().OnIdle([&] {
                Pt3D on;
                ASSERT_TRUE(static_cast<CurveClass *>(Live(QEN_BSPLINE)[0])
                                ->Evaluate(0, 0.5, &on, nullptr));
                ClickOn(on, "balloon arrow");
                driver().Advance(600);
                ClickOn(kBalloonAt, "balloon place");
                driver().Advance(600);
                driver().Key('7').Key(VK_RETURN);
                MoveTo(kAside);
                driver().OnIdle([&] {
                    const std::vector<DimenClass *> dims = Dimensions();
                    ASSERT_EQ(dims.size(), 4u);
                    EXPECT_EQ(dims[3]->Kind(), kDimBalloonFirst + 1);
                    ASSERT_NE(dims[3]->GetPart(0), nullptr);
                    EXPECT_STREQ(dims[3]->GetPart(0)->text, "7");
                });
                driver().Key(VK_ESCAPE);
                MoveTo(kAside);
                driver().OnIdle([&] {
                    balloon = Picture("ordinate_road-balloon.png");
                    EXPECT_GT(TextInk(balloon, Dimensions()[3]), 5) << "the balloon's 7";
                });
                // Length between two points of the line. (With the grid snap on, as the
                // program starts, a pick beside the spline takes the grid point, which is off
                // the spline: no length is made there.)
                ChooseDimensionItem(12, "Length item");
                ClickOn(kLengthFrom, "length start");
                driver().Advance(600);
                ClickOn(kLengthTo, "length end");
                driver().Advance(600);
                driver().Key(VK_ESCAPE);
                MoveTo(kAside);
                driver().OnIdle([&] {
                    const std::vector<DimenClass *> dims = Dimensions();
                    ASSERT_EQ(dims.size(), 5u);
                    EXPECT_EQ(dims[4]->Kind(), kDimLength);
                    EXPECT_NEAR(dims[4]->MeasureValue(), 2.0, 0.02);
                    length = Picture("ordinate_road-length.png");
                    EXPECT_GT(TextInk(length, dims[4]), 5) << "the length's text";
                    CompareWithGrab("ZD_ORDROAD_REAL_GRAB", "ordinate_road-length-frame.png");
                    shown = ShownOf(dims);
                });
                // Undo: the length, the balloon's text, the balloon; Redo brings them back.
                // (The balloon with its first text was only seen selected: its text is
                // checked, not its picture.)
                const struct {
                    size_t count;
                    const plat::Image *want;
                } undone[3] = {{4, &balloon}, {4, nullptr}, {3, &ordinates}};
                for (const auto &u : undone) {
                    driver().Menu(Cmd(130, 1)).Move(window_, 3, 3);
                    MoveTo(kAside);
                    driver().OnIdle([&, u] { CheckState(u.count, u.want, "undo"); });
                }
                const struct {
                    size_t count;
                    const plat::Image *want;
                } redone[3] = {{4, nullptr}, {4, &balloon}, {5, &length}};
                for (const auto &r : redone) {
                    driver().Menu(Cmd(130, 2)).Move(window_, 3, 3);
                    MoveTo(kAside);
                    driver().OnIdle([&, r] { CheckState(r.count, r.want, "redo"); });
                }
                driver().OnIdle([&] {
                    CompareWithGrab("ZD_ORDROAD_REAL_REDONE", "ordinate_road-redone-frame.png");
                    const std::vector<Shown> again = ShownOf(Dimensions());
                    ASSERT_EQ(again.size(), shown.size());
                    for (size_t i = 0; i < again.size(); ++i) {
                        EXPECT_EQ(again[i].kind, shown[i].kind) << i;
                        EXPECT_NEAR(again[i].value, shown[i].value, 1e-9) << i;
                        EXPECT_EQ(again[i].texts, shown[i].texts) << i;
                    }
                    session.dialogs().ScriptSave(path);
                });
                driver().Menu(Cmd(129, 6)); // Save As
                driver().Menu(Cmd(129, 4)); // Close
                driver().Menu(Cmd(129, 1)); // a new window, to open into
                driver().OnIdle([&] { session.dialogs().ScriptOpen(path); });
                driver().Menu(Cmd(129, 2));
                driver().Move(Win_FrameWindow(), 5, 5).Move(Win_FrameWindow(), 6, 6);
                driver().OnIdle([&] {
                    // The links are cut on reading (no history is kept): the ordinates keep
                    // the base's origin, the length the polyline it showed, all their texts.
                    const std::vector<DimenClass *> dims = Dimensions();
                    ASSERT_EQ(dims.size(), shown.size()) << "the dimensions are back";
                    const std::vector<Shown> read = ShownOf(dims);
                    for (size_t i = 0; i < read.size(); ++i) {
                        SCOPED_TRACE(i);
                        EXPECT_EQ(read[i].kind, shown[i].kind);
                        EXPECT_EQ(read[i].texts, shown[i].texts);
                        if (read[i].kind != kDimLength) {
                            EXPECT_NEAR(read[i].value, shown[i].value, 1e-9);
                        }
                    }
                    EXPECT_GT(dims[4]->NumDefPts, 3) << "the length frozen into its polyline";
                    EXPECT_EQ(Live(QEN_BSPLINE).size(), 1u);
                    EXPECT_EQ(Live(QEN_LINE).size(), 1u);
                });
                driver().Quit();
            });
        });
    });
    EXPECT_EQ(Run(), 0);
}

// The document the real road saved and opened again: the spline, the line and the five
// dimensions with their texts.
TEST_F(OrdinateBalloonLengthRoad, REAL_TheRealRunsDocumentKeepsTheFiveDimensions) {
    const char *doc = std::getenv("ZD_ORDROAD_REAL_DOC");
    if (!doc)
        GTEST_SKIP() << "ZD_ORDROAD_REAL_DOC names the real run's document";
    InstallLanguage();
    WhenStarted([&] {
        FILE_ClearDocument();
        ASSERT_TRUE(FILE_OpenDocument(doc, false));
        EXPECT_EQ(Live(QEN_BSPLINE).size(), 1u);
        EXPECT_EQ(Live(QEN_LINE).size(), 1u);
        const std::vector<DimenClass *> dims = Dimensions();
        ASSERT_EQ(dims.size(), 5u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(dims[i]->Kind(), kDimOrdinateX);
            EXPECT_NEAR(dims[i]->MeasureValue(), 2.0 * i, 0.01);
        }
        EXPECT_EQ(dims[3]->Kind(), kDimBalloonFirst + 1);
        ASSERT_NE(dims[3]->GetPart(0), nullptr);
        EXPECT_STREQ(dims[3]->GetPart(0)->text, "7");
        EXPECT_EQ(dims[4]->Kind(), kDimLength);
        EXPECT_GT(dims[4]->NumDefPts, 3);
        SetDocumentModified(true); // the quit asks, and is told not to save
        QuitWithoutSaving();
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
} // namespace zdtest
