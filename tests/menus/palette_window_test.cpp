// A palette in the program's windows: the picture of a skinned Tools-style column and a caption
// drag that ends snapped beside another palette.
#include "app/shell_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/screen_device.h"
#include "common/test_support.h"
#include "menus/popup_class.h"
#include "menus/popup_table.h"
#include "platform/plat/image.h"
#include "platform/w32/gdi.h"
#include "shell/small_caption.h"
#include "shell/window_table.h"

namespace zdtest {
namespace {

using namespace w32;

// The golden picture: tests/fixtures/palettes/ (ZD_PALETTE_PICTURES_OUT=folder writes the
// picture drawn, to be checked by eye before it replaces the golden one).
constexpr const char* kGolden = "tools_column.png";

class PaletteWindow : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        MakeFrame();
        savedOptions_ = W2D_InstallDevice(&screenDevice_);
        SetBitmapFolder(zdtest::SourceDir() + "/data/bitmaps");
        WindowRecord* first = WindowTable_AddRecord(WINDOW_KIND_TIP);  // slot 0, as the program's
        ASSERT_TRUE(first && Win_CreateAppWindow(first));
        PumpAllPending();
    }
    void TearDown() override {
        SetBitmapFolder(std::string());
        W2D_InstallDevice(savedOptions_);
        ShellTest::TearDown();
    }

    // The Tools palette's look: 13 skinned cells of 30 x 24 in one column, shown.
    static PopUpClass* ToolsColumn(int16_t menuId, int16_t x, int16_t y) {
        auto* p = new PopUpClass(3, POPUP_SKINNED, 3, 1, x, y);
        p->SetCellSize(0, 30, 24);
        const int16_t icons[] = {129, 400, 506, 501, 600, 1400, 705, 300, 224, 1300, 207, 1800, 1500};
        int16_t item = 0;
        for (int16_t icon : icons) {
            p->AddItem({icon, "", "", ""});
            p->SetItemLink(item, item);
            ++item;
        }
        p->SetMenuId(menuId);
        EXPECT_TRUE(p->Create(0));
        PopUp_Command(menuId, -1, -1, kPopUpOpen);
        return p;
    }
    static HWND Window(const PopUpClass* p) { return Win_GetAppWindow(p->WindowId); }
    static RECT Screen(const PopUpClass* p) {
        RECT r{};
        GetWindowRect(Window(p), &r);
        return r;
    }

private:
    DrawingDevice* savedOptions_ = nullptr;
    zdtest::ScreenDrawingDevice screenDevice_;
};

TEST_F(PaletteWindow, ASkinnedColumnShowsItsGoldenPicture) {
    PopUpClass* tools = ToolsColumn(100, 0, 72);
    tools->SelectItem(0, 0);  // the first cell pressed, as the program starts
    PumpAllPending();
    const plat::Image shown = ui::SnapshotClient(Window(tools));
    ASSERT_EQ(shown.Width(), 34);
    ASSERT_EQ(shown.Height(), 316);
    if (const char* out = std::getenv("ZD_PALETTE_PICTURES_OUT"))
        shown.SavePng((std::filesystem::path(out) / kGolden).string());
    const plat::Image golden =
        plat::Image::Load(zdtest::FixturesDir() + "/palettes/" + kGolden);
    ASSERT_FALSE(golden.IsNull()) << "no golden picture";
    EXPECT_EQ(ui::CompareImages(shown, golden), "");

    // A repaint of the window draws the same picture again.
    InvalidateRect(Window(tools), nullptr, 1);
    PumpAllPending();
    EXPECT_EQ(ui::CompareImages(ui::SnapshotClient(Window(tools)), golden), "");
}

TEST_F(PaletteWindow, ACaptionDragEndsFlushBesideAnotherPalette) {
    PopUpClass* anchor = ToolsColumn(100, 300, 150);
    PopUpClass* moving = ToolsColumn(101, 600, 150);
    PumpAllPending();
    HWND hwnd = Window(moving);
    const RECT a = Screen(anchor);
    const RECT before = Screen(moving);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    const plat::Image frameBefore = ui::Snapshot(Win_FrameWindow());
    const plat::Image anchorBefore = ui::Snapshot(Window(anchor));

    // Grab the caption and bring the window's left edge 4 px right of the anchor's right edge,
    // 10 px lower than its top.
    const int gx = 10, gy = -Win_GetCaptionSize(hwnd) / 2;
    const int offsetX = origin.x + gx - before.left, offsetY = origin.y + gy - before.top;
    const int targetX = a.right + 4 + offsetX - origin.x;
    const int targetY = a.top + 10 + offsetY - origin.y;
    bool outlineSeen = false;
    driver()
        .Press(hwnd, gx, gy)
        .Move(hwnd, gx - 30, gy + 5)
        .OnIdle([&] {
            outlineSeen = ui::CountDifferences(ui::Snapshot(Win_FrameWindow()), frameBefore) > 0;
        })
        .Move(hwnd, targetX, targetY)
        .Release(hwnd, targetX, targetY)
        .Quit();
    ASSERT_TRUE(session.RunMessageLoop());
    const RECT after = Screen(moving);
    EXPECT_TRUE(outlineSeen) << "the outline shows while dragging";
    EXPECT_EQ(after.left, a.right) << "4 px away ends flush";
    EXPECT_EQ(after.top, a.top + 10);
    EXPECT_EQ(after.right - after.left, before.right - before.left);
    POINT moved{0, 0};
    ClientToScreen(hwnd, &moved);
    EXPECT_EQ(moving->PosX, moved.x) << "the palette keeps its new place";
    EXPECT_EQ(moving->PosY, moved.y);
    EXPECT_EQ(ui::CompareImages(ui::Snapshot(Win_FrameWindow()), frameBefore), "")
        << "the outline leaves no trace";
    EXPECT_EQ(ui::CompareImages(ui::Snapshot(Window(anchor)), anchorBefore), "");
    EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
}  // namespace zdtest
