// File > Preferences, Skins in the running program on the headless host, the road that
// tests/app/real_skin_prefs_road.sh takes under Xvfb: the page list's "Skins" row clicked,
// "Blue" chosen in the skin list, Return for OK. The Tools palette's background then shows the
// skin's border colour where it showed the plain palette colour, zdPrefs.ini names the skin,
// and the palette's picture is compared with the real program's screen grab over the
// palette's place (ZD_SKIN_REAL_PICTURE).
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "common/ui/program_road.h"
#include "base/app_folders.h"
#include "base/ini_file.h"
#include "dialogs/prefs/prefs_dlg.h"
#include "dialogs/prefs/skin_prefs_page.h"
#include "prefs/prefs_store.h"
#include "prefs/skin_prefs_group.h"
#include "toolkit/dialog_class.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/list_controls.h"

namespace zdtest {
namespace {

using namespace w32;

// The menu number goes into the high byte and the item into the low one: Cmd(129, 14) is 129 * 256
// + 14 = 33038. An item has to stay below 256, or it would spill into the next menu's numbers.
constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }
// Both colours leave the alpha byte at zero (0x75758F here, 0x26488C below), so they match a
// picture's pixel only after Pixel() has masked it.
constexpr uint32_t kPlain = 117 << 16 | 117 << 8 | 143;  // pictures hold 0xAARRGGBB
constexpr uint32_t kBlueBorder = 38 << 16 | 72 << 8 | 140;

// The test is a chain of idle steps, each queueing the next while the program runs. This fixture
// supplies the skin files and finds the open dialog.
class SkinPrefsRoad : public ProgramRoadTest {
protected:
    void SetUp() override {
        ProgramRoadTest::SetUp();
        InstallLanguage();
        session.host().SetScreenRect(RECT{0, 0, 1280, 1024});
        // The program's own skins, as installed.
        std::filesystem::create_directories(Tree("Environ"));
        // The recursive copy makes the Skins directory itself but not its parent, so Environ has
        // to exist first. The test expects "Blue" and "Graphite" as the first two entries of the
        // list made from these files.
        std::filesystem::copy(SourceDir() + "/data/Environ/Skins", Tree("Environ/Skins"),
                              std::filesystem::copy_options::recursive);
    }
    // Gives null when no dialog is modal and also when the modal one is of another class, so one
    // call serves both to find the open dialog and to see that it has ended.
    static qenPrefsDlgC* Modal() {
        qenDialog* dialog = nullptr;
        if (HWND top = Dlg_ModalTop())
            Win_GetWindowObject(top, &dialog);
        return dynamic_cast<qenPrefsDlgC*>(dialog);
    }
    static uint32_t Pixel(const plat::Image& image, int x, int y) {
        return image.Pixel(x, y) & 0xFFFFFF;
    }
};

TEST_F(SkinPrefsRoad, BlueGivesTheToolsPaletteTheSkinsBorderColour) {
    // Declared ahead of the steps that name them and filled in further down, before Run starts the
    // chain. The lambdas hold these locals by reference, so they must live until Run returns.
    std::function<void()> pageShown, dialogEnded;
    int probeX = -1, probeY = -1;
    WhenStarted([&] {
        // Before: the plain palette colour between the buttons.
        const plat::Image before = ui::SnapshotClient(tools_);
        road::SavePicture(before, "ZD_ROAD_PICTURES", "plain_tools_palette.png");
        // Searches row by row for the first plain pixel. Setting probeX ends both loops, and the
        // same point is read again once the skin is on, so the two readings differ only through
        // the skin.
        for (int y = 0; y < before.Height() && probeX < 0; ++y)
            for (int x = 0; x < before.Width() && probeX < 0; ++x)
                if (Pixel(before, x, y) == kPlain)
                    probeX = x, probeY = y;
        ASSERT_GE(probeX, 0) << "no plain palette background before";
        driver().Menu(Cmd(129, 14));
        driver().OnIdle([&] {
            qenPrefsDlgC* dlg = Modal();
            ASSERT_NE(dlg, nullptr);
            int16_t index = -1;
            // The row is found by its title and not by a fixed index, so pages may be reordered.
            // Only the first 20 rows are tried; with no match index stays -1 and the check below
            // stops the step.
            for (int16_t i = 0; i < 20 && index < 0; ++i) {
                char title[64] = {};
                if (dlg->Pages()->GetItemText(i, title, sizeof title) && std::string(title) == "Skins")
                    index = i;
            }
            ASSERT_GE(index, 0);
            Rect16 row{};
            ASSERT_TRUE(dlg->Pages()->GetItemRect(index, &row));
            HWND list = dlg->Pages()->GetSysObj();
            const POINT at = Screen(list, (row.left + row.right) / 2, (row.top + row.bottom) / 2);
            Note("the Skins row", at);
            ClickAt(list, at.x, at.y);
            driver().OnIdle(pageShown);
        });
    });
    pageShown = [&] {
        qenPrefsDlgC* dlg = Modal();
        ASSERT_NE(dlg, nullptr);
        EXPECT_STREQ(dlg->Pages()->PageMgr()->CurrentPage()->GetTitle(nullptr, 0), "Skins");
        // The cast is unchecked, so the control with this id has to remain a drop-down.
        auto* skins = static_cast<qenDropDownControl*>(dlg->FindControl(qenSkinPrefsPage::kSkinList));
        std::string text;
        EXPECT_FALSE(skins->GetSelectedText(&text)) << "no skin in use: no selection";
        ASSERT_TRUE(skins->GetItemText(0, &text));
        EXPECT_EQ(text, "Blue");
        ASSERT_TRUE(skins->GetItemText(1, &text));
        EXPECT_EQ(text, "Graphite");
        Note("the skin list", Screen(skins->GetSysObj(), 20, 10));
        ASSERT_GE(skins->SelectByText("Blue"), 0);
        driver().Key(VK_RETURN);
        driver().OnIdle(dialogEnded);
    };
    dialogEnded = [&] {
        EXPECT_EQ(Modal(), nullptr) << "OK ended the dialog";
        const qenSkinPrefsGroup* skin = gPrefsStore->SkinGroup();
        EXPECT_EQ(skin->GetSkinName(), "Blue");
        EXPECT_EQ(skin->IsElementEnabled(9), 1);
        // The picture waits for a further idle step, so that repainting still pending when the
        // dialog ends can happen first.
        driver().OnIdle([&] {
            const plat::Image after = ui::SnapshotClient(tools_);
            road::SavePicture(after, "ZD_ROAD_PICTURES", "skin_tools_palette.png");
            EXPECT_EQ(Pixel(after, probeX, probeY), kBlueBorder)
                << "at " << probeX << "," << probeY << ": the skin's border colour";
            // The real run's screen grab over the palette's client area.
            if (const char* grab = std::getenv("ZD_SKIN_REAL_PICTURE")) {
                POINT origin{0, 0};
                ClientToScreen(tools_, &origin);
                const plat::Image real = plat::Image::Load(grab);
                ASSERT_FALSE(real.IsNull()) << grab;
                // The grab covers the whole screen, so it is cut at the palette's client origin.
                // The comparison needs the palette at the same screen place in both runs.
                const plat::Image there =
                    road::Crop(real, origin.x, origin.y, after.Width(), after.Height());
                road::SavePicture(there, "ZD_ROAD_PICTURES", "real_skin_tools_palette.png");
                // The last argument is a fiftieth of the area, or 2 %: a client area of 100 by 200
                // gives 400. An empty result string means that the pictures agree.
                EXPECT_EQ(ui::CompareImagesWithin(after, there, 24, after.Width() * after.Height() / 50), "");
            }
            std::string path;
            FILE_GetIniFilePath(path, 2, 0);
            // The store's own copy was checked above. Here the name is read back from the ini
            // file, so a choice that was applied but not written fails.
            ResetIniFileDocuments();
            IniFile user(path, false);
            EXPECT_EQ(user.GetString("Skins", "SkinName", std::string()), "Blue");
            CloseFrame();
        });
    };
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
