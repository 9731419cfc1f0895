// The Colours, Display and Selection pages of the Preferences dialog: what each shows of its
// group, what its controls change and what OK saves; and the gradient fill of the preview.
#include <functional>
#include <string>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "dialogs/prefs/color_prefs_page.h"
#include "dialogs/prefs/display_prefs_page.h"
#include "dialogs/prefs/prefs_dlg.h"
#include "dialogs/prefs/select_prefs_page.h"
#include "display/prefs_views.h"
#include "display/gl/sys_gl.h"
#include "display/view_tools_fixture.h"
#include "platform/plat/system_dialogs.h"
#include "platform/w32/gdi.h"
#include "platform/w32/user.h"
#include "prefs/color_prefs_group.h"
#include "prefs/display_prefs_group.h"
#include "prefs/prefs_store.h"
#include "prefs/select_prefs_group.h"
#include "shell/win2d.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/list_controls.h"
#include "toolkit/qen_event.h"
#include "toolkit/slider_control.h"

namespace zdtest {
namespace {

class ViewPrefsPages : public ViewToolsTest {
protected:
    void SetUp() override {
        ViewToolsTest::SetUp();
        ASSERT_TRUE(Win_RegisterDialogClasses());
        makerBefore_ = PREFS_InstallPageMaker(&PrefsDlg_PageMaker());
    }
    void TearDown() override {
        PREFS_InstallPageMaker(makerBefore_);
        ViewToolsTest::TearDown();
    }
    static void Push(qenDialog* dlg, int32_t id) {
        qenEventPushBtn e(kEvPushed, dlg->FindControl(id));
        qenDialog::DispatchEvent(dlg, id, &e);
        w32::PostMessageA(dlg->GetSysObj(), w32::WM_NULL, 0, 0);
    }
    static void SelChange(qenDialog* dlg, int32_t id) {
        qenEvent change(kEvSelChange, kEvGroupList, dlg->FindControl(id));
        qenDialog::DispatchEvent(dlg, id, &change);
    }
    static qenPrefsDlgC* Modal() {
        qenDialog* dialog = nullptr;
        if (w32::HWND top = Dlg_ModalTop())
            Win_GetWindowObject(top, &dialog);
        return dynamic_cast<qenPrefsDlgC*>(dialog);
    }
    int16_t Open(std::function<void(qenPrefsDlgC*)> step) {
        driver().OnIdle([step] {
            qenPrefsDlgC* dlg = Modal();
            ASSERT_NE(dlg, nullptr);
            step(dlg);
            if (!dlg->IsEnded())
                Push(dlg, kIdCancel);
        });
        int16_t result = -1;
        EXPECT_TRUE(session.Run([&] { result = qenPrefsDlgC_Run(); }));
        return result;
    }
    void ScriptColour(uint8_t r, uint8_t g, uint8_t b) {
        plat::DialogAnswer a;
        a.kind = plat::DialogKind::ChooseColor;
        a.color = w32::RGB(r, g, b);
        session.dialogs().Script(a);
    }
    static std::string Field(qenDialog* dlg, int32_t id) {
        char text[64] = {};
        dlg->GetItemText(id, text, sizeof text);
        return text;
    }
    static std::string Selected(qenDialog* dlg, int32_t id) {
        std::string text;
        static_cast<qenDropDownControl*>(dlg->FindControl(id))->GetSelectedText(&text);
        return text;
    }
    static bool Visible(qenDialog* dlg, int32_t id) {
        return w32::IsWindowVisible(dlg->FindControl(id)->GetSysObj()) != 0;
    }
    std::string UserFile() {
        std::string path;
        FILE_GetIniFilePath(path, 2, 0);
        return path;
    }
    std::string UserBytes() {
        ResetIniFileDocuments();
        return ReadFileBytes(UserFile());
    }
    void Start(const std::string& userText) {
        PREFS_DestroyStore();
        ResetIniFileDocuments();
        if (!userText.empty())
            Put(UserFile(), userText);
        PREFS_CreateStore();
    }

    PrefsPageMaker* makerBefore_ = nullptr;
};

bool Same(const RGB8& a, const RGB8& b) { return a.Equals(b) != 0; }

// The page's swatches drawn into a bitmap of the dialog's size; the colour at a point.
class SwatchPicture {
public:
    SwatchPicture() {
        dc_ = w32::CreateCompatibleDC(nullptr);
        bitmap_ = w32::CreateBitmap(700, 500, 1, 32, nullptr);
        old_ = w32::SelectObject(dc_, bitmap_);
        previous_ = W2D_SetTargetDC(dc_);
    }
    ~SwatchPicture() {
        W2D_SetTargetDC(previous_);
        w32::SelectObject(dc_, old_);
        w32::DeleteObject(bitmap_);
        w32::DeleteDC(dc_);
    }
    RGB8 At(int x, int y) const {
        const w32::COLORREF c = w32::GetPixel(dc_, x, y);
        return RGB8(w32::GetRValue(c), w32::GetGValue(c), w32::GetBValue(c));
    }

private:
    w32::HDC dc_ = nullptr, previous_ = nullptr;
    w32::HBITMAP bitmap_ = nullptr;
    w32::HGDIOBJ old_ = nullptr;
};

// The rows of the gradient into a small bitmap.
TEST_F(ViewPrefsPages, TheGradientRunsRowByRowAndAnUpsideDownRectangleDrawsNothing) {
    w32::HDC dc = w32::CreateCompatibleDC(nullptr);
    w32::HBITMAP bitmap = w32::CreateBitmap(8, 8, 1, 32, nullptr);
    w32::HGDIOBJ old = w32::SelectObject(dc, bitmap);
    w32::RECT all{0, 0, 8, 8};
    w32::HBRUSH black = w32::CreateSolidBrush(w32::RGB(0, 0, 0));
    w32::FillRect(dc, &all, black);
    w32::DeleteObject(black);
    w32::HDC previous = W2D_SetTargetDC(dc);
    PREFS_DrawGradient(Rect16{0, 0, 5, 2}, RGB8(255, 255, 255), RGB8(0, 64, 128));
    const w32::COLORREF want[3] = {w32::RGB(255, 255, 255), w32::RGB(170, 191, 212),
                                   w32::RGB(85, 127, 170)};
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(w32::GetPixel(dc, 2, row) & 0xFFFFFF, want[row]) << row;
    EXPECT_EQ(w32::GetPixel(dc, 2, 3) & 0xFFFFFF, 0u) << "nothing below the bottom";
    PREFS_DrawGradient(Rect16{0, 6, 5, 4}, RGB8(255, 255, 255), RGB8(255, 255, 255));
    for (int row = 4; row < 8; ++row)
        EXPECT_EQ(w32::GetPixel(dc, 2, row) & 0xFFFFFF, 0u) << row;
    W2D_SetTargetDC(previous);
    w32::SelectObject(dc, old);
    w32::DeleteObject(bitmap);
    w32::DeleteDC(dc);
}

TEST_F(ViewPrefsPages, TheColoursPageChoosesSavesAndShowsTheColours) {
    Start("");
    qenColorPrefsGroup& colours = *gPrefsStore->ColorGroup();
    Open([&](qenPrefsDlgC* dlg) {
        ASSERT_TRUE(dlg->Pages()->SelectPageByTitle(colours.DisplayName().c_str()));
        auto* gradient =
            static_cast<qenCheckBtnControl*>(dlg->FindControl(qenColorPrefsPage::kGradientBox));
        EXPECT_TRUE(gradient->IsChecked());
        EXPECT_TRUE(w32::IsWindowEnabled(dlg->FindControl(qenColorPrefsPage::kBackground2Button)->GetSysObj()));
        ScriptColour(0, 64, 0);
        Push(dlg, qenColorPrefsPage::kBackgroundButton);
        EXPECT_EQ(Field(dlg, qenColorPrefsPage::kBackgroundName), "0,64,0");
        auto* page = dynamic_cast<qenColorPrefsPage*>(dlg->Pages()->PageMgr()->CurrentPage());
        ASSERT_NE(page, nullptr);
        const Rect16 preview = page->SwatchRect(3), swatch = page->SwatchRect(0);
        {
            // The preview runs from the new background down to the second colour.
            SwatchPicture picture;
            page->DrawSwatches();
            EXPECT_TRUE(Same(picture.At(swatch.left + 3, swatch.top + 3), RGB8(0, 64, 0)));
            EXPECT_TRUE(Same(picture.At(preview.left + 3, preview.top), RGB8(0, 64, 0)));
            const RGB8 foot = picture.At(preview.left + 3, preview.bottom - 1);
            // Each share is truncated on its own: 64 can come out as 63.
            EXPECT_TRUE(foot.red == 0 && foot.green >= 63 && foot.blue > 110) << int(foot.green) << " " << int(foot.blue);
        }
        // Gradient off: the second colour's row is disabled.
        gradient->SetCheck(0);
        qenEventCheckBtn click(kEvCheckClicked, gradient);
        qenDialog::DispatchEvent(dlg, qenColorPrefsPage::kGradientBox, &click);
        EXPECT_FALSE(w32::IsWindowEnabled(dlg->FindControl(qenColorPrefsPage::kBackground2Button)->GetSysObj()));
        {
            // Flat now.
            SwatchPicture picture;
            page->DrawSwatches();
            EXPECT_TRUE(Same(picture.At(preview.left + 3, preview.bottom - 1), RGB8(0, 64, 0)));
        }
        // A cancelled chooser keeps the colour.
        const std::string foreground = Field(dlg, qenColorPrefsPage::kForegroundName);
        session.dialogs().ScriptCancel(plat::DialogKind::ChooseColor);
        Push(dlg, qenColorPrefsPage::kForegroundButton);
        EXPECT_EQ(Field(dlg, qenColorPrefsPage::kForegroundName), foreground);
        Push(dlg, kIdOk);
    });
    EXPECT_TRUE(Same(*colours.GetBackground(), RGB8(0, 64, 0)));
    EXPECT_EQ(colours.IsGradientEnabled(), 0);
    EXPECT_TRUE(Same(*colours.GetForeground(), RGB8(0, 0, 0)));
    const std::string bytes = UserBytes();
    EXPECT_NE(bytes.find("Background=0,64,0"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("Background2=0,64,128"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("Enable_Gradient=FALSE"), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find("Foreground="), std::string::npos) << bytes;
    // Reopened, the page shows what was saved.
    Open([&](qenPrefsDlgC* dlg) {
        ASSERT_TRUE(dlg->Pages()->SelectPageByTitle(colours.DisplayName().c_str()));
        EXPECT_EQ(Field(dlg, qenColorPrefsPage::kBackgroundName), "0,64,0");
        EXPECT_FALSE(static_cast<qenCheckBtnControl*>(dlg->FindControl(qenColorPrefsPage::kGradientBox))->IsChecked());
    });
}

TEST_F(ViewPrefsPages, TheDisplayPageShowsItsRowsByKindAndSavesWhatChanged) {
    Start("[Display]\nSPTransparency=33.7\nSolid_Resolution=4\n");
    qenDisplayPrefsGroup& display = *gPrefsStore->DisplayGroup();
    // A kind stored in another language: Curve.
    {
        qenPrefsDlgC probe(gPrefsStore, 0, 0);
        IniFile ini(std::string(probe.GetIniFileName(nullptr, 0)), true);
        ini.SetString(qenPrefsDlgC::kIniSection, qenDisplayPrefsPage::kLastKindKey, "Volumenkörper");
    }
    ResetIniFileDocuments();
    Open([&](qenPrefsDlgC* dlg) {
        ASSERT_TRUE(dlg->Pages()->SelectPageByTitle(display.DisplayName().c_str()));
        auto* page = dynamic_cast<qenDisplayPrefsPage*>(dlg->Pages()->PageMgr()->CurrentPage());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->CurrentKind(), qenDisplayPrefsGroup::kCurve);
        // Curves show the resolution only.
        EXPECT_TRUE(Visible(dlg, qenDisplayPrefsPage::kResolution));
        EXPECT_TRUE(Visible(dlg, qenDisplayPrefsPage::kKindLabel));
        for (int32_t id : {802, 803, 804, 805, 806, 807, 808, 809, 810, 811, 812, 813, 814})
            EXPECT_FALSE(Visible(dlg, id)) << id;
        // The moving frames' faces-only box holds for every kind: checked on curves, still
        // checked on solids.
        auto* facesOnly = static_cast<qenCheckBtnControl*>(
            dlg->FindControl(qenDisplayPrefsPage::kFacesOnlyWhileMoving));
        ASSERT_NE(facesOnly, nullptr);
        EXPECT_TRUE(Visible(dlg, qenDisplayPrefsPage::kFacesOnlyWhileMoving));
        EXPECT_EQ(Field(dlg, qenDisplayPrefsPage::kFacesOnlyWhileMoving),
                  "Faces only while the view moves");
        EXPECT_FALSE(facesOnly->IsChecked());
        facesOnly->SetCheck(1);
        // Solids: every row; the edge colour button with edge mode 3.
        static_cast<qenDropDownControl*>(dlg->FindControl(qenDisplayPrefsPage::kKindList))->SetSelection(2);
        SelChange(dlg, qenDisplayPrefsPage::kKindList);
        EXPECT_EQ(page->CurrentKind(), qenDisplayPrefsGroup::kSolid);
        for (int32_t id : {802, 803, 804, 805, 806, 807, 808, 809, 810, 811, 812})
            EXPECT_TRUE(Visible(dlg, id)) << id;
        EXPECT_EQ(Selected(dlg, qenDisplayPrefsPage::kResolution), PrefsDlg_Text(2106)) << "4";
        EXPECT_TRUE(facesOnly->IsChecked());
        ScriptColour(0, 0, 255);
        Push(dlg, qenDisplayPrefsPage::kEdgeColourButton);
        EXPECT_EQ(Field(dlg, qenDisplayPrefsPage::kEdgeColourName), "0,0,255");
        // Edge mode 2 (the pen colour) hides the button and the name.
        static_cast<qenDropDownControl*>(dlg->FindControl(qenDisplayPrefsPage::kEdgeMode))->SetSelection(2);
        SelChange(dlg, qenDisplayPrefsPage::kEdgeMode);
        EXPECT_FALSE(Visible(dlg, qenDisplayPrefsPage::kEdgeColourButton));
        EXPECT_FALSE(Visible(dlg, qenDisplayPrefsPage::kEdgeColourName));
        static_cast<qenDropDownControl*>(dlg->FindControl(qenDisplayPrefsPage::kEdgeMode))->SetSelection(3);
        SelChange(dlg, qenDisplayPrefsPage::kEdgeMode);
        Push(dlg, kIdOk);
    });
    EXPECT_EQ(display.GetPlaneTransparency(), 33.0) << "the page holds whole percent";
    EXPECT_EQ(display.GetResolution(4), 4);
    EXPECT_TRUE(Same(display.GetKind(qenDisplayPrefsGroup::kSolid).edgeColor, RGB8(0, 0, 255)));
    const std::string bytes = UserBytes();
    EXPECT_NE(bytes.find("Solid_EdgeColor=0,0,255"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("SPTransparency=33"), std::string::npos) << bytes;
    EXPECT_TRUE(display.GetFacesOnlyWhileMoving());
    EXPECT_NE(bytes.find("MovingFacesOnly=TRUE"), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find("Curve_"), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find("Solid_EdgeMode"), std::string::npos) << "back at 3" << bytes;
}

TEST_F(ViewPrefsPages, TheSelectionPageOffersTheSizesAndPreviewsTheTransparency) {
    Start("[Select]\nPickBoxSize=7\nSelectTransparency=37.6\nNameTracking=FALSE\nMaxPickSize=12\n");
    qenSelectPrefsGroup& select = *gPrefsStore->SelectGroup();
    Open([&](qenPrefsDlgC* dlg) {
        ASSERT_TRUE(dlg->Pages()->SelectPageByTitle(select.DisplayName().c_str()));
        auto* pick = static_cast<qenDropDownControl*>(dlg->FindControl(qenSelectPrefsPage::kPickBox));
        int16_t count = 0;
        pick->GetItemCount(&count);
        EXPECT_EQ(count, 6) << "2 ... 12";
        EXPECT_EQ(Selected(dlg, qenSelectPrefsPage::kPickBox), "2") << "7 is not offered";
        EXPECT_EQ(Field(dlg, qenSelectPrefsPage::kTransparencyText), "37");
        // The slider at 0 shows "Off" and makes selected objects opaque at once; Cancel puts
        // the old alpha back.
        auto* slider = static_cast<qenSliderControl*>(dlg->FindControl(qenSelectPrefsPage::kTransparency));
        slider->MoveToValue(0.0);
        qenEvent moved(2305, kEvGroupSlider, slider);
        qenDialog::DispatchEvent(dlg, qenSelectPrefsPage::kTransparency, &moved);
        EXPECT_EQ(Field(dlg, qenSelectPrefsPage::kTransparencyText), "Off");
        EXPECT_EQ(SYS_GetAlphaB(), 255);
        Push(dlg, kIdCancel);
    });
    EXPECT_EQ(SYS_GetAlphaB(), SYS_AlphaOfPercent(37));
    Open([&](qenPrefsDlgC* dlg) {
        ASSERT_TRUE(dlg->Pages()->SelectPageByTitle(select.DisplayName().c_str()));
        ScriptColour(0, 255, 0);
        Push(dlg, qenSelectPrefsPage::kColourButton);
        static_cast<qenRadioBtnControl*>(dlg->FindControl(qenSelectPrefsPage::kEntireOff))->SetChecked(1);
        static_cast<qenRadioBtnControl*>(dlg->FindControl(qenSelectPrefsPage::kEntireOn))->SetChecked(0);
        Push(dlg, kIdOk);
    });
    EXPECT_TRUE(Same(select.GetSelectColor(), RGB8(0, 255, 0)));
    EXPECT_EQ(select.GetPickBoxSize(), 2);
    EXPECT_EQ(select.GetSelectTransparency(), 37.0);
    EXPECT_EQ(select.GetEntireExtents(), 0);
    const std::string bytes = UserBytes();
    EXPECT_NE(bytes.find("SelectColor=0,255,0"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("PickBoxSize=2"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("NameTracking=FALSE"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("EntireExtents=FALSE"), std::string::npos) << bytes;
}

}  // namespace
}  // namespace zdtest
