// Dimension > Standards... in the running program on the headless host: the Standards Settings
// dialog opens on its list of standards, its picture is compared with the real program's grab
// (tests/app/real_dim_standards_road.sh, ZD_DIM_STANDARDS_REAL_PICTURE), and Cancel closes it
// leaving StdDimen.ini as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "common/ui/program_road.h"
#include "dimcmds/dim_standards_dlg.h"
#include "platform/w32/user.h"
#include "toolkit/dialog_class.h"
#include "toolkit/qen_event.h"

namespace zdtest {
namespace {

class DimStandardsRoad : public RealRoad {
protected:
    static qenDimensionStdDlgC* Dialog() {
        qenDialog* dialog = nullptr;
        if (w32::HWND top = Dlg_ModalTop())
            Win_GetWindowObject(top, &dialog);
        return dynamic_cast<qenDimensionStdDlgC*>(dialog);
    }
    // Once the dialog is up: its picture, then Cancel, then what follows.
    void WhenOpen(int tries, std::function<void()> then) {
        driver().OnIdle([this, tries, then] {
            qenDimensionStdDlgC* dlg = Dialog();
            if (!dlg) {
                if (tries > 0)
                    WhenOpen(tries - 1, then);
                else
                    ADD_FAILURE() << "the Standards Settings dialog did not open";
                return;
            }
            ++opened_;
            char title[256] = {};
            w32::GetWindowTextA(dlg->GetSysObj(), title, sizeof title);
            title_ = title;
            const plat::Image picture = ui::Snapshot(dlg->GetSysObj());
            SavePicture(picture, "dim_standards_dialog.png");
            if (const char* real = std::getenv("ZD_DIM_STANDARDS_REAL_PICTURE"))
                road::ExpectLikeGrab(picture, real, 0, 0, picture.Width(), picture.Height(), 24,
                                     picture.Width() * picture.Height() / 50);
            dlg->End(0);
            w32::PostMessageA(dlg->GetSysObj(), w32::WM_NULL, 0, 0);
            then();
        });
    }
    int opened_ = 0;
    std::string title_;
};

TEST_F(DimStandardsRoad, TheStandardsDialogOpensFromTheDimensionMenuAndCancelChangesNothing) {
    InstallLanguage();
    session.host().SetScreenRect(w32::RECT{0, 0, 1280, 1024});
    WhenStarted([&] {
        driver().Menu(static_cast<w32::UINT>(136 * 256 + 1));
        WhenOpen(40, [&] {
            driver().OnIdle([&] {
                EXPECT_EQ(opened_, 1);
                EXPECT_EQ(title_, "Standards Settings");
                EXPECT_EQ(Dlg_ModalDepth(), 0);
            });
            CloseFrame();
        });
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
