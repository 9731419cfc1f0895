// The Select tool in the running program on the headless host: clicks, Shift-clicks, empty
// clicks and a box in a document window select the lines under them, the selection is drawn in
// the select colour with its marks, and the Edit menu follows it until Escape empties it.
#include <gtest/gtest.h>

#include "common/ui/program_road.h"
#include "document/doc_extents.h"
#include "menus/menu_bar.h"
#include "solids/primitives/prim_classes.h"

namespace zdtest {
namespace {

using namespace w32;

class SelectSessionTest : public ProgramRoadTest {
protected:
    SelectSessionTest() : ProgramRoadTest(Options{.shippedBitmaps = false}) {}
    EntData* Line(int x0, int y0, int x1, int y1) {
        Pt3D p[2];
        gCurrentView->PixelToModel(static_cast<int16_t>(x0), static_cast<int16_t>(y0), &p[0].x,
                                   &p[0].y, &p[0].z);
        gCurrentView->PixelToModel(static_cast<int16_t>(x1), static_cast<int16_t>(y1), &p[1].x,
                                   &p[1].y, &p[1].z);
        auto* e = new EntData();
        e->SetType(QEN_LINE);
        e->SetSubType(1);
        e->AssignPts(p, 2);
        e->AssignDPts(p, 1, 2);
        DocEntities()->Add(e);
        return e;
    }
};

bool Enabled(int16_t menu, int16_t item) { return qenMenuBar::IsItemEnabled(menu, item); }

// Pixels of the picture whose red is high and green and blue low (the select colour).
int RedPixels(const plat::Image& image) {
    int n = 0;
    for (uint32_t argb : image.Pixels()) {
        const uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
        if (r > 200 && g < 80 && b < 80)
            ++n;
    }
    return n;
}

TEST_F(SelectSessionTest, ClicksShiftClicksAndABoxSelectTheLines) {
    InstallLanguage();
    EntData* first = nullptr;
    SolidClass* block = nullptr;
    plat::Image before;
    // Everything is queued from the first idle turn, once the document window exists.
    driver().OnIdle([&] {
        ASSERT_GE(gAppContext->activeWindow, 0);
        window_ = Win_GetAppWindow(gAppContext->activeWindow);
        ASSERT_NE(window_, nullptr);
        SelectDrawWindow(gAppContext->activeWindow, 0);
        ASSERT_NE(gCurrentView, nullptr);
        first = Line(60, 60, 200, 60);
        Line(60, 120, 200, 120);
        UpdateAllExtents(1);
        Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
        driver().OnIdle([&] { before = ui::SnapshotClient(window_); });
        driver().Click(window_, 130, 60);
        driver().OnIdle([&] {
            ASSERT_EQ(gSelect->GetCount(), 1);
            EXPECT_EQ(gSelect->ItemEntity(0), first);
            EXPECT_EQ(first->IsHighlighted(1), 1);
            const plat::Image after = ui::SnapshotClient(window_);
            EXPECT_GT(RedPixels(after), RedPixels(before)) << "drawn in the select colour";
            // The marks stand at the line's ends: the 5 x 5 squares change the picture there.
            int changed = 0;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    changed += after.Pixel(200 + dx, 60 + dy) != before.Pixel(200 + dx, 60 + dy);
            EXPECT_GT(changed, 10);
            EXPECT_TRUE(Enabled(130, 13));
            EXPECT_TRUE(Enabled(130, 17));
        });
        driver().KeyDown(VK_SHIFT).Click(window_, 130, 120).KeyUp(VK_SHIFT);
        driver().OnIdle([&] { EXPECT_EQ(gSelect->GetCount(), 2); });
        driver().Click(window_, 130, 250);
        driver().OnIdle([&] {
            EXPECT_EQ(gSelect->GetCount(), 0) << "a click on empty space";
            EXPECT_FALSE(Enabled(130, 13));
        });
        driver().Drag(window_, 40, 40, 230, 140);
        driver().OnIdle([&] {
            EXPECT_EQ(gSelect->GetCount(), 2) << "a box around both lines";
            EXPECT_TRUE(Enabled(130, 14));
        });
        driver().Key(VK_ESCAPE);
        driver().OnIdle([&] {
            EXPECT_EQ(gSelect->GetCount(), 0);
            EXPECT_EQ(Select_Count(1), 0);
            EXPECT_FALSE(Enabled(130, 13));
            EXPECT_FALSE(Enabled(130, 17));
            // A block beside the lines: a click inside its face, then a box around it.
            Pt3D centre, rim;
            gCurrentView->PixelToModel(400, 200, &centre.x, &centre.y, &centre.z);
            gCurrentView->PixelToModel(460, 200, &rim.x, &rim.y, &rim.z);
            const double size = (rim - centre).Length();
            block = new BlockClass(Pt3D(centre.x, centre.y, 0), size, size, size);
            DocEntities()->Add(block);
            UpdateAllExtents(1);
            Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
        });
        driver().Click(window_, 410, 190);
        driver().OnIdle([&] {
            ASSERT_EQ(gSelect->GetCount(), 1) << "a click on the block's face";
            EXPECT_EQ(gSelect->ItemEntity(0), block);
        });
        driver().Click(window_, 130, 250);
        driver().Drag(window_, 340, 140, 470, 260);
        driver().OnIdle([&] {
            ASSERT_EQ(gSelect->GetCount(), 1) << "a box around the block";
            EXPECT_EQ(gSelect->ItemEntity(0), block);
        });
        driver().Drag(window_, 380, 140, 470, 260);
        driver().OnIdle([&] {
            EXPECT_EQ(gSelect->GetCount(), 0) << "a box that cuts the block takes nothing";
        });
        CloseFrame();
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
