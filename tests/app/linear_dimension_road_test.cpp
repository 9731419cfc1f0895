// The road of a document with the four linear dimension kinds in several placements and standards:
// opened with File > Open, each draws its arrows at its tips, its extension lines and its texts
// where its rebuild put them; a drag of the horizontal dimension's text moves only its dimension
// line, and Edit > Undo gives it back.
//
// tests/app/real_linear_dimension_road.sh opens the same document in the real program under
// Xvfb, grabs the window after View > Zoom All and after the same drag; with ZD_LINDIM_REAL_GRAB
// and ZD_LINDIM_REAL_DRAGGED naming the grabs this road compares its pictures with them over the
// drawing area.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/ui/program_road.h"
#include "dimensions/dimen_class.h"
#include "entities/text_class.h"
#include "math/point_geometry.h"
#include "shell/app_context.h"

namespace zdtest {
namespace {

using namespace w32;

// Collects the dimensions that are not marked deleted, in the order of the document's entity list.
// The test below matches them by index with its tables of kinds and standards, so that order
// matters. The pointers are borrowed from the list and the caller must not delete them.
std::vector<DimenClass*> Dimensions() {
    std::vector<DimenClass*> out;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
        if (auto* d = dynamic_cast<DimenClass*>(n->GetEnt()); d && d->Header.deleted == 0)
            out.push_back(d);
    return out;
}

class LinearDimensionRoadTest : public ProgramRoadTest {
protected:
    // The ink counters below take one pixel as the colour of the paper, which works only against a
    // background of a single colour.
    LinearDimensionRoadTest() : ProgramRoadTest(Options{.shippedBitmaps = false, .flatBackground = true}) {}
    void SetUp() override {
        ProgramRoadTest::SetUp();
        // The texts are in the stroke font, whose glyphs the program ships.
        std::filesystem::create_directories(Tree("Environ"));
        // The folder has to exist first, since copy_file does not create it, and without
        // overwrite_existing a file already in place would make the copy throw.
        std::filesystem::copy_file(zdtest::SourceDir() + "/data/Environ/plotter.txt",
                                   Tree("Environ/plotter.txt"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // Pixels of the square of half-side `half` around the point that are not the background.
    static int InkAround(const plat::Image& img, POINT at, int half) {
        // The pixel near the corner stands for the paper, so nothing may be drawn over it in a
        // picture that is measured.
        const uint32_t paper = img.Pixel(2, 2);
        int n = 0;
        // Both ends are included: a half of 2 covers 5 by 5 pixels. The clamping cuts the square
        // at the picture's edge, and a point well outside leaves the loops nothing to visit, which
        // gives 0.
        for (int y = std::max(0, static_cast<int>(at.y) - half);
             y <= std::min(img.Height() - 1, static_cast<int>(at.y) + half); ++y)
            for (int x = std::max(0, static_cast<int>(at.x) - half);
                 x <= std::min(img.Width() - 1, static_cast<int>(at.x) + half); ++x)
                n += road::Near(img.Pixel(x, y), paper, 60) ? 0 : 1;
        return n;
    }
    // Turns the corners of the text box into window pixels and returns the upright box around
    // them. Right and bottom are exclusive: corners at x 10 and 30 give left 10 and right 31. If
    // the dimension reports no extents the box stays empty, which callers must test before using
    // it.
    static ui::Box TextBoxOf(DimenClass* d) {
        Pt3D box[5];
        ui::Box b;
        if (!d->GetTextBoxExtents(0, box))
            return b;
        for (const Pt3D& p : box) {
            const POINT at = PixelOf(p);
            // The first corner replaces the default box whole, so the edges of that default never
            // enter the minimum and maximum below.
            if (b.empty)
                b = ui::Box{at.x, at.y, at.x + 1, at.y + 1, false};
            b.left = std::min<int>(b.left, at.x);
            b.top = std::min<int>(b.top, at.y);
            b.right = std::max<int>(b.right, at.x + 1);
            b.bottom = std::max<int>(b.bottom, at.y + 1);
        }
        return b;
    }
    // Counts like InkAround, but over a box whose right and bottom are exclusive, as TextBoxOf
    // builds it.
    static int InkIn(const plat::Image& img, const ui::Box& b) {
        const uint32_t paper = img.Pixel(2, 2);
        int n = 0;
        for (int y = std::max(0, b.top); y < std::min(img.Height(), b.bottom); ++y)
            for (int x = std::max(0, b.left); x < std::min(img.Width(), b.right); ++x)
                n += road::Near(img.Pixel(x, y), paper, 60) ? 0 : 1;
        return n;
    }
};

TEST_F(LinearDimensionRoadTest, TheFourKindsDrawTheirPartsAndADragMovesOnlyTheLine) {
    InstallLanguage();
    const std::string file = zdtest::FixturesDir() + "/document/linear_dimensions.zd";
    // These live in the test's body because the idle steps capture them by reference and run after
    // the step that queued them has returned.
    std::vector<DimenClass*> dims;
    Pt3D p0, p1, p2;
    std::function<void()> steps = [&] {
        ASSERT_GE(gAppContext->activeWindow, 0);
        window_ = Win_GetAppWindow(gAppContext->activeWindow);
        SelectDrawWindow(gAppContext->activeWindow, 0);
        dims = Dimensions();
        ASSERT_EQ(dims.size(), 4u);
        const uint8_t kinds[4] = {kDimHorizontal, kDimVertical, kDimOblique, kDimLinear};
        const int32_t standards[4] = {1, 3, 6, 7};
        for (size_t i = 0; i < 4; ++i) {
            ASSERT_EQ(dims[i]->Kind(), kinds[i]);
            EXPECT_EQ(dims[i]->GetSettings().Standard, standards[i]) << "named as the program names it";
        }
        // A command number is the menu's number times 256 plus the item, here 132 * 256 + 25 =
        // 33817.
        driver().Move(window_, 1000, 700).Menu(132 * 256 + 25).Move(window_, 1001, 700);
        // Pixel positions are worked out inside the idle step, so they follow the view that the
        // menu command left behind.
        driver().OnIdle([&] {
            const plat::Image opened = ui::SnapshotClient(window_);
            SavePicture(opened, "linear_dimension_road-opened.png");
            for (size_t i = 0; i < dims.size(); ++i) {
                SCOPED_TRACE(testing::Message() << "dimension " << i);
                DimenClass* d = dims[i];
                EXPECT_GT(InkAround(opened, PixelOf(d->DimLinePts[0]), 2), 2) << "first arrow tip";
                EXPECT_GT(InkAround(opened, PixelOf(d->DimLinePts[3]), 2), 2) << "second arrow tip";
                // The witness points come in pairs, 0 with 1 and 2 with 3, one pair for each
                // extension line. The midpoint is sampled, away from the arrows and the ends.
                for (int w = 0; w <= 2; w += 2) {
                    const Pt3D middle = PositionLerp(0.5, d->WitnessPts[w], d->WitnessPts[w + 1]);
                    EXPECT_GT(InkAround(opened, PixelOf(middle), 1), 0) << "extension line " << w;
                }
                const ui::Box text = TextBoxOf(d);
                ASSERT_FALSE(text.empty);
                EXPECT_GT(InkIn(opened, text), 20) << "the texts in their box";
            }
            // Far from every dimension: paper.
            EXPECT_EQ(InkAround(opened, PixelOf(Pt3D(-40, 0, 0)), 3), 0);
            CompareWithGrab("ZD_LINDIM_REAL_GRAB", "linear_dimension_road-frame.png");
            DimenClass* d = dims[0];
            // Copied before the drag, because the dimension's own points change in place.
            p0 = d->Pts[0];
            p1 = d->Pts[1];
            p2 = d->Pts[2];
            const ui::Box text = TextBoxOf(d);
            const POINT at{(text.left + text.right) / 2, (text.top + text.bottom) / 2};
            Note("the horizontal text", Screen(window_, at.x, at.y));
            driver().Click(window_, at.x, at.y);
            driver().Move(window_, 1000, 700);
            driver().Advance(1000).Drag(window_, at.x, at.y, at.x + 40, at.y + 30);
            driver().Key(VK_ESCAPE).Move(window_, 1001, 700);
            // The pointer d is captured by value, since the local variable is gone when this step
            // runs; the saved points belong to the test's body and can be captured by reference.
            driver().OnIdle([&, d] {
                const plat::Image dragged = ui::SnapshotClient(window_);
                SavePicture(dragged, "linear_dimension_road-dragged.png");
                CompareWithGrab("ZD_LINDIM_REAL_DRAGGED", "linear_dimension_road-dragged-frame.png");
                EXPECT_EQ(d->Pts[0].x, p0.x) << "the measured points stay";
                EXPECT_EQ(d->Pts[1].x, p1.x);
                EXPECT_EQ(d->Pts[0].y, p0.y);
                EXPECT_GT(d->Pts[2].x - p2.x, 1e-6) << "the dimension line's location moved";
                EXPECT_LT(d->Pts[2].y - p2.y, -1e-6) << "down the screen: lower";
                EXPECT_NEAR(d->DimLinePts[0].y, d->Pts[2].y, 1e-9) << "the line through it";
                // A horizontal dimension measures the x distance of its first two points, so
                // moving the third leaves the value alone.
                EXPECT_NEAR(d->MeasureValue(), p1.x - p0.x, 1e-9);
            });
            // Queued after the step above, so the dragged state is checked before Undo takes it
            // away.
            driver().Key('Z', ui::kCtrl);
            driver().OnIdle([&, d] {
                EXPECT_NEAR((d->Pts[2] - p2).Length(), 0.0, 1e-9) << "Undo gives P2 back";
                EXPECT_NEAR(d->DimLinePts[0].y, p2.y, 1e-9);
            });
            driver().OnIdle([&] {
                // The answer must be in place before the frame closes, because the question comes
                // up during the close.
                session.dialogs().ScriptMessageBox(plat::kIdNo);
                CloseFrame();
            });
        });
    };
    int waits = 0;
    // Looks for the four dimensions and queues itself again while they are missing. At most 49
    // waits of 100 are made; the fiftieth look goes on to the steps regardless, where the check
    // for four dimensions then reports the failure.
    std::function<void()> waitForDocument = [&] {
        if (Dimensions().size() < 4 && ++waits < 50) {
            driver().Advance(100).OnIdle(waitForDocument);
            return;
        }
        steps();
    };
    // The file choice is scripted before the menu command that opens the dialog asking for it.
    session.dialogs().ScriptOpen(file);
    driver().Menu(129 * 256 + 2).OnIdle(waitForDocument);
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
