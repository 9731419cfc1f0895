// File > Preferences in the running program on the headless host, the road that
// tests/app/real_prefs_road.sh takes under Xvfb: the Units page, millimetres, 2 decimals, OK;
// the user's zdPrefs.ini holds the unit, lengths show in millimetres with 2 decimals, and the
// dialog opened again shows the Units page. ZD_PREFS_REAL_PICTURE=file (the real program's
// grab of the reopened dialog) compares the headless picture with it.
#include <cstdlib>
#include <string>

#include "common/ui/program_road.h"
#include "drafting/pen_style_table.h"
#include "base/app_folders.h"
#include "base/document_units.h"
#include "base/ini_file.h"
#include "dialogs/prefs/prefs_dlg.h"
#include "prefs/prefs_store.h"
#include "toolkit/dialog_class.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/list_controls.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }

class PrefsRoad : public ProgramRoadTest {
protected:
    PrefsRoad() : ProgramRoadTest(Options{.shippedBitmaps = false}) {}
    static qenPrefsDlgC* Modal() {
        qenDialog* dialog = nullptr;
        if (HWND top = Dlg_ModalTop())
            Win_GetWindowObject(top, &dialog);
        return dynamic_cast<qenPrefsDlgC*>(dialog);
    }
};

TEST_F(PrefsRoad, UnitsPageMillimetresTwoDecimals) {
    InstallLanguage();
    WhenStarted([&] {
        // The keys the real road types: the page list has the focus; End picks the Units page,
        // whose first field (the decimals) takes the focus; Shift+Tab goes back to the unit list
        // (Down three times: Millimeters), Tab to the decimals, Return is OK.
        driver().Menu(Cmd(129, 14));
        driver().OnIdle([&] {
            qenPrefsDlgC* dlg = Modal();
            ASSERT_NE(dlg, nullptr);
        });
        driver().Key(VK_END).Key(VK_TAB, zdtest::ui::kShift).Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN).Key(VK_TAB);
        driver().Type("2");
        driver().Key(VK_RETURN);
        driver().OnIdle([&] {
            EXPECT_EQ(Modal(), nullptr) << "OK ended the dialog";
            std::string path;
            FILE_GetIniFilePath(path, 2, 0);
            ResetIniFileDocuments();
            IniFile user(path, false);
            EXPECT_EQ(user.GetINT16("Units", "UnitType", 0), 4);
            EXPECT_EQ(user.GetINT16("Units", "DisplayDecimalDigits", 0), 2);
            EXPECT_EQ(GetCurrentUnit(), 4);
            char text[64] = {};
            FormatLengthText(1.0, GetCurrentUnit(), 3, BasePrefs().DisplayDecimalDigits(), text,
                             sizeof text);
            EXPECT_NE(std::string(text).find("25.40"), std::string::npos) << text;
            // The unit change gave the built-in pen styles round millimetre widths.
            ASSERT_NE(PenStyleTable::GetStyle(2), nullptr);
            EXPECT_FLOAT_EQ(PenStyleTable::GetStyle(2)->weight, static_cast<float>(-0.7 / 25.4));
        });
        driver().Menu(Cmd(129, 14));
        driver().OnIdle([&] {
            qenPrefsDlgC* dlg = Modal();
            ASSERT_NE(dlg, nullptr);
            qenCtlPage* page = dlg->Pages()->PageMgr()->CurrentPage();
            ASSERT_NE(page, nullptr);
            EXPECT_STREQ(page->GetTitle(nullptr, 0), "Units");
            std::string unit;
            static_cast<qenDropDownControl*>(dlg->FindControl(qenUnitPrefsPage::kUnitList))
                ->GetSelectedText(&unit);
            EXPECT_EQ(unit, "Millimeters");
            const plat::Image picture = ui::Snapshot(dlg->GetSysObj());
            road::SavePicture(picture, "ZD_ROAD_PICTURES", "prefs_dialog.png");
            if (const char* real = std::getenv("ZD_PREFS_REAL_PICTURE"))
                road::ExpectLikeGrab(picture, real, 0, 0, picture.Width(), picture.Height(), 24,
                                     picture.Width() * picture.Height() / 100);
        });
        driver().Key(VK_ESCAPE);
        CloseFrame();
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
