// The colour and selection preferences in the running program on the headless host: the
// Colours page's background chosen in the colour dialog with the gradient off fills the model
// window once OK is pressed, the Selection page's colour draws a clicked line in it, and both
// pages show what was saved when the dialog is opened again. tests/app/real_view_prefs_road.sh
// takes the gradient through the real program under Xvfb.
#include <cstdlib>

#include "common/ui/program_road.h"
#include "curves/line_class.h"
#include "dialogs/prefs/color_prefs_page.h"
#include "dialogs/prefs/prefs_dlg.h"
#include "dialogs/prefs/select_prefs_page.h"
#include "platform/plat/system_dialogs.h"
#include "prefs/color_prefs_group.h"
#include "prefs/select_prefs_group.h"
#include "toolkit/check_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/list_controls.h"
#include "toolkit/qen_event.h"

namespace zdtest {
namespace {

using namespace w32;

class ViewPrefsRoad : public InchPerPixelRoad {
protected:
    static qenPrefsDlgC* Modal() {
        qenDialog* dialog = nullptr;
        if (HWND top = Dlg_ModalTop())
            Win_GetWindowObject(top, &dialog);
        return dynamic_cast<qenPrefsDlgC*>(dialog);
    }
    static void Push(qenDialog* dlg, int32_t id) {
        qenEventPushBtn e(kEvPushed, dlg->FindControl(id));
        qenDialog::DispatchEvent(dlg, id, &e);
    }
    void ScriptColour(uint8_t r, uint8_t g, uint8_t b) {
        plat::DialogAnswer a;
        a.kind = plat::DialogKind::ChooseColor;
        a.color = RGB(r, g, b);
        session.dialogs().Script(a);
    }
    // File > Preferences on a page; the step runs with the dialog up.
    void OnPage(const char* title, std::function<void(qenPrefsDlgC*)> step) {
        driver().Menu(129 * 256 + 14);
        driver().OnIdle([title, step] {
            qenPrefsDlgC* dlg = Modal();
            ASSERT_NE(dlg, nullptr);
            ASSERT_TRUE(dlg->Pages()->SelectPageByTitle(title));
            step(dlg);
        });
    }
};

uint32_t Argb(int r, int g, int b) { return 0xFF000000u | (r << 16) | (g << 8) | b; }

TEST_F(ViewPrefsRoad, ColoursAndTheSelectionColourReachTheModelWindow) {
    InstallLanguage();
    WhenStarted([&] {
        OnPage("Colors", [&](qenPrefsDlgC* dlg) {
            ScriptColour(0, 64, 0);
            Push(dlg, qenColorPrefsPage::kBackgroundButton);
            auto* gradient =
                static_cast<qenCheckBtnControl*>(dlg->FindControl(qenColorPrefsPage::kGradientBox));
            gradient->SetCheck(0);
            qenEventCheckBtn click(kEvCheckClicked, gradient);
            qenDialog::DispatchEvent(dlg, qenColorPrefsPage::kGradientBox, &click);
            Push(dlg, kIdOk);
        });
        driver().OnIdle([&] {
            EXPECT_EQ(Modal(), nullptr);
            const plat::Image frame = ui::SnapshotClient(window_);
            EXPECT_EQ(frame.Pixel(2, 2), Argb(0, 64, 0)) << "the corner of the model window";
            EXPECT_EQ(frame.Pixel(2, frame.Height() - 30), Argb(0, 64, 0)) << "flat to the foot";
        });
        OnPage("Select", [&](qenPrefsDlgC* dlg) {
            ScriptColour(0, 255, 0);
            Push(dlg, qenSelectPrefsPage::kColourButton);
            Push(dlg, kIdOk);
        });
        ChooseLineTool(0);
        const Pt3D a(0, 0, 0), b(60, 0, 0);
        for (const Pt3D& p : {a, b}) {
            const POINT s = ScreenOf(p);
            MoveAt(window_, s.x - 4, s.y - 4);
            ClickAt(s);
        }
        driver().Key(VK_ESCAPE);
        driver().OnIdle([&] { ASSERT_EQ(Live<LineClass>().size(), 1u); });
        // The Select tool's click on the line selects it: drawn in the selection colour.
        const POINT mid = ScreenOf(Pt3D(30, 0, 0));
        MoveAt(window_, mid.x - 3, mid.y - 3);
        ClickAt(mid);
        driver().OnIdle([&] {
            const plat::Image frame = ui::SnapshotClient(window_);
            // Away from the snap mark at the pointer.
            const POINT quarter = ScreenOf(Pt3D(12, 0, 0));
            const POINT at = Local(window_, quarter.x, quarter.y);
            int green = 0;
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx)
                    if (frame.Pixel(at.x + dx, at.y + dy) == Argb(0, 255, 0))
                        ++green;
            EXPECT_GT(green, 2) << "the selected line is green";
        });
        // Reopened, each page shows what was saved.
        OnPage("Colors", [&](qenPrefsDlgC* dlg) {
            EXPECT_FALSE(static_cast<qenCheckBtnControl*>(dlg->FindControl(qenColorPrefsPage::kGradientBox))->IsChecked());
            auto* page = dynamic_cast<qenColorPrefsPage*>(dlg->Pages()->PageMgr()->CurrentPage());
            ASSERT_NE(page, nullptr);
            EXPECT_TRUE(page->WorkingBackground().Equals(RGB8(0, 64, 0)));
            ASSERT_TRUE(dlg->Pages()->SelectPageByTitle("Select"));
            auto* select = dynamic_cast<qenSelectPrefsPage*>(dlg->Pages()->PageMgr()->CurrentPage());
            ASSERT_NE(select, nullptr);
            EXPECT_TRUE(select->WorkingColour().Equals(RGB8(0, 255, 0)));
            Push(dlg, kIdCancel);
        });
        QuitWithoutSaving();
    });
    EXPECT_EQ(Run(), 0);
}

// The keys the real check types: File > Preferences, Home for the first page (Colours, its
// gradient on by default), Return for OK. The model window then shows the vertical gradient
// from white at its top to 0,64,128 at its foot; ZD_VIEW_PREFS_REAL_GRAB (the real program's
// screen grab) is compared over a part of the model window's drawing area.
class ViewPrefsRealRoad : public ProgramRoadTest {
protected:
    ViewPrefsRealRoad()
        : ProgramRoadTest(Options{.shippedBitmaps = false, .drawInModelWindow = true}) {}
    void SetUp() override {
        ProgramRoadTest::SetUp();
        InstallLanguage();
        session.host().SetScreenRect(RECT{0, 0, 1280, 1024});
    }
};

TEST_F(ViewPrefsRealRoad, TheColoursPagesGradientFillsTheModelWindow) {
    WhenStarted([&] {
        driver().Menu(129 * 256 + 14);
        driver().OnIdle([&] {
            qenDialog* dialog = nullptr;
            if (HWND top = Dlg_ModalTop())
                Win_GetWindowObject(top, &dialog);
            ASSERT_NE(dynamic_cast<qenPrefsDlgC*>(dialog), nullptr);
        });
        driver().Key(VK_HOME).Key(VK_RETURN);
        driver().OnIdle([&] {
            EXPECT_EQ(Dlg_ModalTop(), nullptr) << "OK ended the dialog";
            const plat::Image client = ui::SnapshotClient(window_);
            const int h = client.Height();
            ASSERT_GT(h, 100);
            EXPECT_TRUE(road::Near(client.Pixel(5, 0), 0xFFFFFFFFu, 3)) << std::hex << client.Pixel(5, 0);
            EXPECT_TRUE(road::Near(client.Pixel(5, h - 1), 0xFF003F7Fu, 3))
                << std::hex << client.Pixel(5, h - 1);
            EXPECT_TRUE(road::Near(client.Pixel(5, h / 2), 0xFF80A0BFu, 4))
                << std::hex << client.Pixel(5, h / 2);
            const plat::Image frame = ui::Snapshot(Win_FrameWindow());
            road::SavePicture(frame, "ZD_ROAD_PICTURES", "view_prefs_gradient.png");
            if (const char* real = std::getenv("ZD_VIEW_PREFS_REAL_GRAB"))
                road::ExpectLikeGrab(frame, real, 850, 120, 350, 800, 24, 350 * 800 / 100,
                                     "the gradient of the model window");
        });
        CloseFrame();
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
