// Push buttons, bitmap buttons and the frame buttons of the tolerance dialog: clicks and the
// default button, the pressed and raised picture cells, and the three frame previews.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/folder_search.h"
#include "base/win_folders.h"
#include "common/screen_device.h"
#include "common/test_support.h"
#include "common/ui/session.h"
#include "paint_fixture.h"
#include "dimensions/gdt_symbols.h"
#include "platform/plat/fonts.h"
#include "platform/w32/controls.h"
#include "platform/w32/gdi.h"
#include "toolkit/button_controls.h"
#include "toolkit/toolkit_fixture.h"

namespace zdtest {
namespace {

struct ButtonDialog : qenDialog {
    ButtonDialog() : qenDialog(kIdDialog, "Buttons", Rect16{0, 0, 320, 240}, 0, 0, nullptr) {}
    void HandleItem(int32_t id, qenEvent* e) override {
        if (e->group == kEvGroupPushBtn)
            seen.push_back({id, e->reason});
        qenDialog::HandleItem(id, e);
    }
    struct Seen {
        int32_t id;
        int16_t reason;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
};

class ButtonsTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        // The screen's colours (without render options every colour is drawn as for printing).
        savedOptions = W2D_InstallDevice(&screenDevice_);
        dlg = std::make_unique<ButtonDialog>();
        ASSERT_NE(dlg->GetSysObj(), nullptr);
    }
    void TearDown() override {
        dlg.reset();
        W2D_InstallDevice(savedOptions);
        w32::SetBitmapFolder(std::string());
        ToolkitTest::TearDown();
    }
    // The button's own picture after it painted itself.
    static plat::Image Picture(qenControl* c) {
        w32::RedrawWindow(c->GetSysObj(), nullptr, nullptr,
                          w32::RDW_INVALIDATE | w32::RDW_ERASE | w32::RDW_UPDATENOW);
        PumpAllPending();
        plat::Image shot = ui::SnapshotClient(c->GetSysObj());
        if (const char* out = std::getenv("ZD_SAVE_BUTTON_PICTURES"))
            shot.SavePng(std::string(out) + "/button" + std::to_string(c->GetId()) + ".png");
        return shot;
    }
    std::unique_ptr<ButtonDialog> dlg;
    DrawingDevice* savedOptions = nullptr;
    zdtest::ScreenDrawingDevice screenDevice_;
};

TEST_F(ButtonsTest, PushButtonsReachTheDialogAndTheDefaultButtonIsTheDefaultId) {
    // Bits 1 and 2 asked of a push button are dropped: it stays a plain button with its text.
    auto* ok = new qenPushBtnControl(dlg.get(), 10, 0x1 | kBtnDrawnBits, "OK", Rect16{10, 10, 90, 35});
    auto* other = new qenPushBtnControl(dlg.get(), 11, 0, "Other", Rect16{100, 10, 180, 35});
    dlg->AddControl(ok);
    dlg->AddControl(other);
    EXPECT_FALSE(ok->TestStyle(kBtnDrawnBits));
    EXPECT_EQ(w32::GetWindowLongA(ok->GetSysObj(), w32::GWL_STYLE) & 0xF, w32::BS_DEFPUSHBUTTON);
    char text[16] = {};
    w32::GetWindowTextA(ok->GetSysObj(), text, sizeof text);
    EXPECT_STREQ(text, "OK");
    EXPECT_EQ(w32::LOWORD(w32::SendMessageA(dlg->GetSysObj(), w32::DM_GETDEFID, 0, 0)), 10);

    w32::SendMessageA(other->GetSysObj(), w32::BM_CLICK, 0, 0);
    w32::SendMessageA(ok->GetSysObj(), w32::BM_CLICK, 0, 0);
    EXPECT_EQ(dlg->seen, (std::vector<ButtonDialog::Seen>{{11, kEvPushed}, {10, kEvPushed}}));

    // A drawn button has no text and is owner-drawn whatever it was asked.
    auto* drawn = new qenDrawnBtnControl(dlg.get(), 12, kBtnBitmap, Rect16{10, 40, 40, 60});
    dlg->AddControl(drawn);
    EXPECT_TRUE(drawn->TestStyle(kBtnOwnerDrawn));
    EXPECT_FALSE(drawn->TestStyle(kBtnBitmap));
    EXPECT_EQ(w32::GetWindowLongA(drawn->GetSysObj(), w32::GWL_STYLE) & 0xF, w32::BS_OWNERDRAW);
    EXPECT_EQ(w32::GetWindowTextLengthA(drawn->GetSysObj()), 0);
}

TEST_F(ButtonsTest, APressedBitmapButtonDrawsItsPictureOnePixelFurtherRightAndDown) {
    const std::string folder = root + "pictures";
    std::filesystem::create_directories(folder);
    // 6 x 4: the top-left magenta is the key colour (left untouched), a blue pixel at (2, 1),
    // the rest red.
    constexpr w32::COLORREF kKey = w32::RGB(255, 0, 255), kRed = w32::RGB(255, 0, 0),
                            kBlue = w32::RGB(0, 0, 255);
    auto picture = [&](int x, int y) { return x == 0 && y == 0 ? kKey : x == 2 && y == 1 ? kBlue : kRed; };
    WriteBmp24(folder + "/600.bmp", 6, 4, picture);
    WriteBmp24(folder + "/601.bmp", 6, 4,
               [&](int x, int y) { return x + y == 0 ? kKey : w32::RGB(0, 128, 0); });
    w32::SetBitmapFolder(folder);

    auto* b = new qenBitmapBtnControl(dlg.get(), 20, 600, 0, Rect16{10, 10, 40, 34});
    dlg->AddControl(b);
    dlg->Show(1);
    // The item rectangle 30 x 24 less one on the right and bottom, inset by 2: the picture
    // centred in (2, 2)-(27, 21) lies at (11, 9).
    auto expectPictureAt = [&](const plat::Image& shot, int x0, int y0) {
        const uint32_t face = shot.Pixel(x0 + 3, y0 - 2);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) {
                const w32::COLORREF c = picture(x, y);
                const uint32_t want = c == kKey ? face
                                                : plat::Argb(w32::GetRValue(c), w32::GetGValue(c),
                                                             w32::GetBValue(c));
                EXPECT_EQ(shot.Pixel(x0 + x, y0 + y), want) << x << "," << y;
            }
        EXPECT_EQ(ui::CountPixels(shot, plat::Argb(255, 0, 0)), 22);
    };
    const plat::Image released = Picture(b);
    ASSERT_FALSE(released.IsNull());
    expectPictureAt(released, 11, 9);
    w32::SendMessageA(b->GetSysObj(), w32::BM_SETSTATE, 1, 0);
    const plat::Image pressed = Picture(b);
    expectPictureAt(pressed, 12, 10);
    // The cell's bevel turns from raised to sunken: the top-left corner darkens.
    EXPECT_NE(released.Pixel(0, 0), pressed.Pixel(0, 0));
    EXPECT_GT(released.Pixel(0, 0) & 0xFF, pressed.Pixel(0, 0) & 0xFF);
    w32::SendMessageA(b->GetSysObj(), w32::BM_SETSTATE, 0, 0);

    // Ids below 1 and the current id change nothing; another id is shown at once.
    for (int32_t id : {0, -5, 600}) {
        b->SetBitmap(id);
        EXPECT_EQ(b->GetBitmap(), 600);
    }
    b->SetBitmap(601);
    EXPECT_EQ(b->GetBitmap(), 601);
    EXPECT_FALSE(w32::GetUpdateRect(b->GetSysObj(), nullptr, 0));  // painted already
    PumpAllPending();
    const plat::Image green = ui::SnapshotClient(b->GetSysObj());
    EXPECT_EQ(ui::CountPixels(green, plat::Argb(0, 128, 0)), 23);
    EXPECT_EQ(ui::CountPixels(green, plat::Argb(255, 0, 0)), 0);

    // Without a picture only the cell is drawn.
    auto* empty = new qenBitmapBtnControl(dlg.get(), 21, 0, 0, Rect16{50, 10, 80, 34});
    dlg->AddControl(empty);
    const plat::Image bare = Picture(empty);
    EXPECT_EQ(ui::CountPixels(bare, plat::Argb(255, 0, 0)), 0);
    EXPECT_EQ(bare.Pixel(15, 12), released.Pixel(4, 4));  // the cell's face
}

TEST_F(ButtonsTest, FrameButtonsPreviewTheirStyleAndCheckItsRadioButton) {
    // The shipped symbol table and face, in a program tree of the test's own.
    namespace fs = std::filesystem;
    TempDir tree;
    const fs::path data = fs::path(SourceDir()) / "data";
    fs::create_directories(tree.path() / "bin");
    fs::create_directories(tree.path() / "Environ");
    fs::create_directories(tree.path() / "fonts");
    fs::copy_file(data / "Environ/gdt.ini", tree.path() / "Environ/gdt.ini");
    fs::copy_file(data / "fonts/ZandorGDT.ttf", tree.path() / "fonts/ZandorGDT.ttf");
    WINF_SetProgramDir((tree.path() / "bin").string() + "/");
    FILE_ResetFolderCache();
    ASSERT_EQ(plat::RegisterFontFiles((tree.path() / "fonts").string()), 1);
    GDT_ResetSymbolTable();
    ASSERT_STREQ(GDT_GetSymbol(3), "D");
    for (int32_t id : {kFrameRadioNone, kFrameStyleSingle, kFrameStyleDouble, kFrameStyleShared})
        dlg->AddControl(new qenRadioBtnControl(dlg.get(), id, 0, "frame",
                                               Rect16{200, static_cast<int16_t>(id - 300) * 20, 300,
                                                      static_cast<int16_t>((id - 300) * 20 + 18)}));
    Win_SetCheck(w32::GetDlgItem(dlg->GetSysObj(), kFrameRadioNone), 1);
    qenFrameBtnControl* frames[3];
    const int32_t styles[3] = {kFrameStyleSingle, kFrameStyleDouble, kFrameStyleShared};
    for (int i = 0; i < 3; ++i) {
        frames[i] = new qenFrameBtnControl(dlg.get(), 30 + i, styles[i], 0,
                                           Rect16{10, static_cast<int16_t>(10 + 40 * i), 70,
                                                  static_cast<int16_t>(38 + 40 * i)});
        dlg->AddControl(frames[i]);
    }
    dlg->Show(1);

    // 60 x 28 buttons: the frame spans x 0..56 (3 short of the right edge 59); the cell of the
    // symbol ends at x 17; rows 2..25, or 7..20 for the single-row style.
    constexpr uint32_t kBlack = 0xFF000000u;
    struct Case {
        int top, bottom;
        bool middleFromLeft, middleFromCell;
        int symbols;  // rows of the cell that hold a symbol
        int braceY;   // a point of the brace's vertical stroke at x 59
    };
    const Case cases[3] = {{7, 20, false, false, 1, 9}, {2, 25, true, false, 2, 6},
                           {2, 25, false, true, 1, 6}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(styles[i]);
        const Case& c = cases[i];
        const plat::Image shot = Picture(frames[i]);
        ASSERT_FALSE(shot.IsNull());
        ASSERT_EQ(shot.Width(), 60);
        // Top, left and bottom edges, not past 3 pixels short of the right edge.
        EXPECT_EQ(shot.Pixel(30, c.top), kBlack);
        EXPECT_EQ(shot.Pixel(30, c.bottom), kBlack);
        EXPECT_EQ(shot.Pixel(0, (c.top + c.bottom) / 2 + 2), kBlack);
        EXPECT_EQ(shot.Pixel(56, c.top), kBlack);
        EXPECT_NE(shot.Pixel(58, c.top), kBlack);
        EXPECT_NE(shot.Pixel(30, c.top - 1), kBlack);
        // The cell's closing line.
        EXPECT_EQ(shot.Pixel(17, c.bottom - 1), kBlack);
        // The middle line: from the left edge, from the cell, or none.
        const int middle = (c.top + c.bottom) / 2;
        EXPECT_EQ(shot.Pixel(1, middle) == kBlack, c.middleFromLeft);
        EXPECT_EQ(shot.Pixel(30, middle) == kBlack, c.middleFromLeft || c.middleFromCell);
        // The symbols: dark pixels in the upper and in the lower half of the cell.
        auto inked = [&](int y0, int y1) {
            int n = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = 1; x < 17; ++x)
                    n += shot.Pixel(x, y) == kBlack && y != middle ? 1 : 0;
            return n;
        };
        if (c.symbols == 2) {
            EXPECT_GT(inked(c.top + 1, middle), 0);
            EXPECT_GT(inked(middle + 1, c.bottom), 0);
        } else {
            EXPECT_GT(inked(c.top + 1, c.bottom), 0);
        }
        // The brace closes the right side at x 59, beyond the edges.
        EXPECT_EQ(shot.Pixel(59, c.braceY), kBlack);
        EXPECT_NE(shot.Pixel(59, 14), kBlack);  // its middle point lies further left
    }

    // A click checks exactly the radio button of its style.
    auto checked = [&] {
        std::vector<int32_t> ids;
        for (int32_t id : {kFrameRadioNone, kFrameStyleSingle, kFrameStyleDouble, kFrameStyleShared})
            if (Win_IsChecked(w32::GetDlgItem(dlg->GetSysObj(), id)))
                ids.push_back(id);
        return ids;
    };
    EXPECT_EQ(checked(), std::vector<int32_t>{kFrameRadioNone});
    for (int i : {1, 2, 0}) {
        w32::SendMessageA(frames[i]->GetSysObj(), w32::BM_CLICK, 0, 0);
        EXPECT_EQ(checked(), std::vector<int32_t>{styles[i]});
    }
    // The frame buttons keep their clicks from the dialog.
    EXPECT_TRUE(dlg->seen.empty() ||
                std::none_of(dlg->seen.begin(), dlg->seen.end(),
                             [](const ButtonDialog::Seen& s) { return s.reason == kEvPushed; }));
    GDT_ResetSymbolTable();
    WINF_SetProgramDir("");
    FILE_ResetFolderCache();
}

}  // namespace
}  // namespace zdtest
