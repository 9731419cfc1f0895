// The road of a document with a circle and its radius, diameter and centre mark, and two lines
// with their angular dimension: opened with File > Open, each draws its leader, arc, arrows and
// marks where its rebuild put them; a drag of the radius text lengthens the leader's shoulder
// (NextOffset) and Edit > Undo gives it back.
//
// tests/app/real_radial_dimension_road.sh opens the same document in the real program under
// Xvfb and grabs the window after View > Zoom All; with ZD_RADDIM_REAL_GRAB naming the grab this
// road compares its picture with it over the drawing area.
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

std::vector<DimenClass*> Dimensions() {
    std::vector<DimenClass*> out;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
        if (auto* d = dynamic_cast<DimenClass*>(n->GetEnt()); d && d->Header.deleted == 0)
            out.push_back(d);
    return out;
}

class RadialDimensionRoadTest : public ProgramRoadTest {
protected:
    RadialDimensionRoadTest() : ProgramRoadTest(Options{.shippedBitmaps = false, .flatBackground = true}) {}
    void SetUp() override {
        ProgramRoadTest::SetUp();
        // The texts are in the stroke font, whose glyphs the program ships.
        std::filesystem::create_directories(Tree("Environ"));
        std::filesystem::copy_file(zdtest::SourceDir() + "/data/Environ/plotter.txt",
                                   Tree("Environ/plotter.txt"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // Pixels of the square of half-side `half` around the point that are not the background.
    static int InkAround(const plat::Image& img, POINT at, int half) {
        const uint32_t paper = img.Pixel(2, 2);
        int n = 0;
        for (int y = std::max(0, static_cast<int>(at.y) - half);
             y <= std::min(img.Height() - 1, static_cast<int>(at.y) + half); ++y)
            for (int x = std::max(0, static_cast<int>(at.x) - half);
                 x <= std::min(img.Width() - 1, static_cast<int>(at.x) + half); ++x)
                n += road::Near(img.Pixel(x, y), paper, 60) ? 0 : 1;
        return n;
    }
    static Pt3D Display(const DimenClass* d, int i) { return Pt3D(&d->DPts[i]); }
    static ui::Box TextBoxOf(DimenClass* d) {
        Pt3D box[5];
        ui::Box b;
        if (!d->GetTextBoxExtents(0, box))
            return b;
        for (const Pt3D& p : box) {
            const POINT at = PixelOf(p);
            if (b.empty)
                b = ui::Box{at.x, at.y, at.x + 1, at.y + 1, false};
            b.left = std::min<int>(b.left, at.x);
            b.top = std::min<int>(b.top, at.y);
            b.right = std::max<int>(b.right, at.x + 1);
            b.bottom = std::max<int>(b.bottom, at.y + 1);
        }
        return b;
    }
};

TEST_F(RadialDimensionRoadTest, TheLeadersArcsAndMarksDrawAndARadiusTextDragLengthensTheShoulder) {
    InstallLanguage();
    const std::string file = zdtest::FixturesDir() + "/document/radial_dimensions.zd";
    std::vector<DimenClass*> dims;
    double firstOffset = 0, nextOffset = 0;
    std::function<void()> steps = [&] {
        ASSERT_GE(gAppContext->activeWindow, 0);
        window_ = Win_GetAppWindow(gAppContext->activeWindow);
        SelectDrawWindow(gAppContext->activeWindow, 0);
        dims = Dimensions();
        ASSERT_EQ(dims.size(), 4u);
        const uint8_t kinds[4] = {92, 95, 82, 83};
        for (size_t i = 0; i < 4; ++i)
            ASSERT_EQ(dims[i]->Kind(), kinds[i]);
        driver().Move(window_, 1000, 700).Menu(132 * 256 + 25).Move(window_, 1001, 700);
        driver().OnIdle([&] {
            const plat::Image opened = ui::SnapshotClient(window_);
            SavePicture(opened, "radial_dimension_road-opened.png");
            for (size_t i = 0; i < dims.size(); ++i) {
                SCOPED_TRACE(testing::Message() << "dimension " << i);
                ASSERT_GT(dims[i]->NumDPts, 2);
            }
            // The radius: its arrow tip on the circle and its shoulder; the diameter: both
            // arrow tips and the centre it runs through.
            DimenClass* radius = dims[0];
            EXPECT_GT(InkAround(opened, PixelOf(Display(radius, 0)), 2), 2) << "radius arrow";
            EXPECT_GT(InkAround(opened, PixelOf(PositionLerp(0.5, Display(radius, 1),
                                                             Display(radius, 2))), 1), 0)
                << "radius shoulder";
            DimenClass* diameter = dims[1];
            EXPECT_GT(InkAround(opened, PixelOf(Display(diameter, 0)), 2), 2) << "first arrow";
            EXPECT_GT(InkAround(opened, PixelOf(Display(diameter, 2)), 2), 2) << "second arrow";
            // The centre mark's cross and the ends of its lines past the circle.
            DimenClass* mark = dims[2];
            EXPECT_GT(InkAround(opened, PixelOf(Display(mark, 1)), 1), 0) << "cross";
            for (int i = 9; i <= 12; ++i)
                EXPECT_GT(InkAround(opened, PixelOf(Display(mark, i)), 1), 0) << "end " << i;
            // The angular dimension's arc and both arrows at its ends.
            DimenClass* angle = dims[3];
            const int n = static_cast<int>(angle->DimLinePts[0].x);
            ASSERT_GE(n, 2);
            EXPECT_GT(InkAround(opened, PixelOf(Display(angle, 0)), 2), 2) << "arc start";
            EXPECT_GT(InkAround(opened, PixelOf(Display(angle, n - 1)), 2), 2) << "arc end";
            EXPECT_GT(InkAround(opened, PixelOf(Display(angle, 3)), 1), 0) << "the arc";
            // Far from every entity: paper.
            EXPECT_EQ(InkAround(opened, PixelOf(Pt3D(-200, -250, 0)), 3), 0);
            CompareWithGrab("ZD_RADDIM_REAL_GRAB", "radial_dimension_road-frame.png");
            firstOffset = radius->GetFirstOffset(true);
            nextOffset = radius->GetNextOffset(true);
            const ui::Box text = TextBoxOf(radius);
            ASSERT_FALSE(text.empty);
            const POINT at{(text.left + text.right) / 2, (text.top + text.bottom) / 2};
            Note("the radius text", Screen(window_, at.x, at.y));
            driver().Click(window_, at.x, at.y);
            driver().Move(window_, 1000, 700);
            driver().Advance(1000).Drag(window_, at.x, at.y, at.x + 40, at.y);
            driver().Key(VK_ESCAPE).Move(window_, 1001, 700);
            driver().OnIdle([&, radius] {
                SavePicture(ui::SnapshotClient(window_), "radial_dimension_road-dragged.png");
                EXPECT_GT(radius->GetNextOffset(true) - nextOffset, 1.0) << "a longer shoulder";
                EXPECT_NEAR(radius->GetFirstOffset(true), firstOffset, 1e-6)
                    << "the radial leg stays";
                EXPECT_NEAR(radius->MeasureValue(), 120.0, 1e-9);
            });
            driver().Key('Z', ui::kCtrl);
            driver().OnIdle([&, radius] {
                EXPECT_NEAR(radius->GetNextOffset(true), nextOffset, 1e-9) << "Undo gives it back";
            });
            driver().OnIdle([&] {
                session.dialogs().ScriptMessageBox(plat::kIdNo);
                CloseFrame();
            });
        });
    };
    int waits = 0;
    std::function<void()> waitForDocument = [&] {
        if (Dimensions().size() < 4 && ++waits < 50) {
            driver().Advance(100).OnIdle(waitForDocument);
            return;
        }
        steps();
    };
    session.dialogs().ScriptOpen(file);
    driver().Menu(129 * 256 + 2).OnIdle(waitForDocument);
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
