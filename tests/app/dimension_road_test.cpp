// The road of a document with dimensions: opened with File > Open, each dimension's text is drawn
// inside its text box, a click on a text selects its dimension, a drag moves its dimension line
// with its text and Ctrl+Z gives the text back where it was.
//
// tests/app/real_dimension_road.sh opens the same document in the real program under Xvfb,
// clicks and drags the first text as this road does and grabs the window as opened and after
// the drag; with ZD_DIM_REAL_GRAB and ZD_DIM_REAL_DRAGGED naming the grabs this road compares
// its pictures with them over the drawing area.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/ui/program_road.h"
#include "dimensions/dimen_class.h"
#include "document/undo/undo_list.h"
#include "entities/text_class.h"
#include "select/select_tool.h"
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

class DimensionRoadTest : public ProgramRoadTest {
protected:
    DimensionRoadTest() : ProgramRoadTest(Options{.shippedBitmaps = false, .flatBackground = true}) {}
    void SetUp() override {
        ProgramRoadTest::SetUp();
        // The stroke font's glyphs as the program ships them: the texts are in that font.
        std::filesystem::create_directories(Tree("Environ"));
        std::filesystem::copy_file(zdtest::SourceDir() + "/data/Environ/plotter.txt",
                                   Tree("Environ/plotter.txt"),
                                   std::filesystem::copy_options::overwrite_existing);
    }

    // The pixel rectangle of a dimension's main text box in the model window.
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
    // Pixels of the rectangle (grown by the margin) that are not the window's background.
    static int InkIn(const plat::Image& img, const ui::Box& b, int margin = 0) {
        const uint32_t paper = img.Pixel(2, 2);
        int n = 0;
        for (int y = std::max(0, b.top - margin); y < std::min(img.Height(), b.bottom + margin); ++y)
            for (int x = std::max(0, b.left - margin); x < std::min(img.Width(), b.right + margin); ++x)
                n += road::Near(img.Pixel(x, y), paper, 60) ? 0 : 1;
        return n;
    }
    static POINT Middle(const ui::Box& b) { return {(b.left + b.right) / 2, (b.top + b.bottom) / 2}; }
};

TEST_F(DimensionRoadTest, AnOpenedDocumentsDimensionIsPickedByItsTextMovedAndUndone) {
    InstallLanguage();
    const std::string file = zdtest::FixturesDir() + "/document/dimensions_three_kinds.zd";
    std::vector<DimenClass*> dims;
    POINT at{0, 0};
    ui::Box before;
    Pt3D textAt, pointAt, lineAt;
    std::function<void()> steps = [&] {
        ASSERT_GE(gAppContext->activeWindow, 0);
        window_ = Win_GetAppWindow(gAppContext->activeWindow);
        SelectDrawWindow(gAppContext->activeWindow, 0);
        dims = Dimensions();
        ASSERT_EQ(dims.size(), 3u) << "the document's dimensions";
        // The frame is rebuilt from its record: without a count it has no component 0, and
        // its row's tolerance text stands for it.
        for (DimenClass* d : dims)
            ASSERT_NE(d->GetPart(d->Kind() == kDimGdt ? 10 : 0), nullptr);
        // The whole document in the window: View > Zoom All (the real run takes its key, e).
        driver().Move(window_, 1000, 700).Menu(132 * 256 + 25).Move(window_, 1001, 700);
        driver().OnIdle([&] {
            // Each text's ink inside its own box.
            const plat::Image opened = ui::SnapshotClient(window_);
            SavePicture(opened, "dimension_road-opened.png");
            for (size_t i = 0; i < dims.size(); ++i) {
                const ui::Box b = TextBoxOf(dims[i]);
                ASSERT_FALSE(b.empty) << i;
                ASSERT_GT(b.right - b.left, 10) << i << ": a text box in view";
                const int ink = InkIn(opened, b, 2);
                EXPECT_GT(ink, 40) << "the text of dimension " << i << " has ink in its box";
            }
            CompareWithGrab("ZD_DIM_REAL_GRAB", "dimension_road-frame.png");
            before = TextBoxOf(dims[0]);
            at = Middle(before);
            Note("the first text", Screen(window_, at.x, at.y));
            textAt = dims[0]->GetPart(0)->Pts[0];
            pointAt = dims[0]->Pts[0];
            ASSERT_EQ(dims[0]->NumDefPts, 3) << "the linear dimension has its third point";
            lineAt = dims[0]->Pts[2];
            driver().Click(window_, at.x, at.y);
            driver().Move(window_, 1000, 700);
            driver().OnIdle([&] {
                EXPECT_EQ(dims[0]->Header.highlight, 1) << "picked by its text";
                const plat::Image picked = ui::SnapshotClient(window_);
                SavePicture(picked, "dimension_road-picked.png");
            });
            driver().Advance(1000).Drag(window_, at.x, at.y, at.x + 60, at.y);
            driver().Move(window_, 1000, 700);
            driver().OnIdle([&] {
                // A linear dimension dragged moves its dimension line, not its measured points.
                EXPECT_NEAR((dims[0]->Pts[0] - pointAt).Length(), 0.0, 1e-9);
                EXPECT_GT((dims[0]->Pts[2] - lineAt).Length(), 1e-6) << "the drag moved the line";
                EXPECT_GT((dims[0]->GetPart(0)->Pts[0] - textAt).Length(), 1e-6) << "with its text";
            });
            // Escape lets the selection go (a selected stroke-font dimension's text is not
            // drawn yet); then the text shows in its new box, 60 pixels to the right.
            driver().Key(VK_ESCAPE).Move(window_, 1001, 700);
            driver().OnIdle([&] {
                const plat::Image dragged = ui::SnapshotClient(window_);
                SavePicture(dragged, "dimension_road-dragged.png");
                const ui::Box moved = TextBoxOf(dims[0]);
                EXPECT_NEAR(moved.left - before.left, 60, 2) << "the box followed the pointer";
                EXPECT_GT(InkIn(dragged, moved, 2), 40) << "ink in the moved box";
                // The strip of the old box that the new one no longer covers is empty (its last
                // rows left out: the dimension line, which stays, runs along the box's bottom).
                const ui::Box strip{before.left - 2, before.top, std::min<int>(moved.left - 3, before.right),
                                    before.bottom - 3, false};
                if (strip.right > strip.left + 4) {
                    EXPECT_EQ(InkIn(dragged, strip), 0) << "nothing left where the text was";
                }
                CompareWithGrab("ZD_DIM_REAL_DRAGGED", "dimension_road-dragged-frame.png");
            });
            driver().Key('Z', ui::kCtrl);
            driver().OnIdle([&] {
                ASSERT_NE(dims[0]->GetPart(0), nullptr);
                EXPECT_NEAR((dims[0]->Pts[2] - lineAt).Length(), 0.0, 1e-9);
                EXPECT_NEAR((dims[0]->GetPart(0)->Pts[0] - textAt).Length(), 0.0, 1e-9)
                    << "the text is back";
                const plat::Image undone = ui::SnapshotClient(window_);
                SavePicture(undone, "dimension_road-undone.png");
                EXPECT_GT(InkIn(undone, before, 2), 40) << "drawn in its first box again";
            });
            driver().OnIdle([&] {
                session.dialogs().ScriptMessageBox(plat::kIdNo);
                CloseFrame();
            });
        });
    };
    int waits = 0;
    std::function<void()> waitForDocument = [&] {
        if (Dimensions().size() < 3 && ++waits < 50) {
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

