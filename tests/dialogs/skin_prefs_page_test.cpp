// The Skins page: the skins of the skins folder in its list with the one in use selected, a
// choice of skin and icon set taking effect at OK and written, and the press-effect box
// clearing the skin pictures when it changes.
#include <functional>
#include <string>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "dialogs/prefs/prefs_dlg.h"
#include "dialogs/prefs/skin_prefs_page.h"
#include "display/view_tools_fixture.h"
#include "platform/w32/user.h"
#include "prefs/prefs_store.h"
#include "prefs/skin_prefs_group.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/list_controls.h"
#include "toolkit/qen_event.h"
#include "toolkit/skin_pict.h"

namespace zdtest {
namespace {

using Page = qenSkinPrefsPage;

class SkinPrefsPage : public ViewToolsTest {
protected:
    void SetUp() override {
        ViewToolsTest::SetUp();
        ASSERT_TRUE(Win_RegisterDialogClasses());
        makerBefore_ = PREFS_InstallPageMaker(&PrefsDlg_PageMaker());
        FILE_GetIniFilePath(user_, 2, 0);
        for (const char* name : {"Blue", "Graphite"}) {
            std::string path;
            FILE_ResolvePath(path, qenSkinPrefsGroup::kSkinsFolder, std::string(name) + ".ini", false, false);
            Put(path, "[Main options]\nTlbBorderColor=40,70,140\nTLB_ITEM_HORZ.Enable=TRUE\n");
        }
    }
    void TearDown() override {
        PREFS_InstallPageMaker(makerBefore_);
        Skin_ClearCache();
        ViewToolsTest::TearDown();
    }
    // A new store over a user file with these lines in [Skins].
    void Store(const std::string& lines) {
        PREFS_DestroyStore();
        ResetIniFileDocuments();
        Put(user_, "[Skins]\n" + lines);
        PREFS_CreateStore();
    }
    static void Push(qenDialog* dlg, int32_t id) {
        qenEventPushBtn e(kEvPushed, dlg->FindControl(id));
        qenDialog::DispatchEvent(dlg, id, &e);
        w32::PostMessageA(dlg->GetSysObj(), w32::WM_NULL, 0, 0);
    }
    static qenPrefsDlgC* Modal() {
        qenDialog* dialog = nullptr;
        if (w32::HWND top = Dlg_ModalTop())
            Win_GetWindowObject(top, &dialog);
        return dynamic_cast<qenPrefsDlgC*>(dialog);
    }
    void Open(std::function<void(qenPrefsDlgC*)> step) {
        driver().OnIdle([step] {
            qenPrefsDlgC* dlg = Modal();
            ASSERT_NE(dlg, nullptr);
            ASSERT_TRUE(dlg->Pages()->SelectPageByTitle("Skins"));
            step(dlg);
            if (!dlg->IsEnded())
                Push(dlg, kIdCancel);
        });
        EXPECT_TRUE(session.Run([&] { qenPrefsDlgC_Run(); }));
    }
    static qenDropDownControl* List(qenDialog* dlg, int32_t id) {
        return static_cast<qenDropDownControl*>(dlg->FindControl(id));
    }
    static std::string Selected(qenDialog* dlg, int32_t id) {
        std::string text;
        return List(dlg, id)->GetSelectedText(&text) ? text : "(none)";
    }
    static void Choose(qenDialog* dlg, int32_t id, const char* text) {
        ASSERT_GE(List(dlg, id)->SelectByText(text), 0) << text;
    }
    static qenCheckBtnControl* Box(qenDialog* dlg) {
        return static_cast<qenCheckBtnControl*>(dlg->FindControl(Page::kPressEffect));
    }
    std::string Saved(const char* key) {
        ResetIniFileDocuments();
        IniFile ini(user_, false);
        return ini.GetString("Skins", key, std::string("(none)"));
    }
    // An entry of the skin picture cache, to see whether the cache is cleared.
    static void CacheSomething() {
        SkinPictSpec spec;
        spec.elementId = 1;
        spec.sizeKey = 0;
        spec.skinType = 4;
        Skin_GetOrCreatePict(spec);
        ASSERT_GT(Skin_CacheCount(), 0u);
    }

    std::string user_;

private:
    PrefsPageMaker* makerBefore_ = nullptr;
};

TEST_F(SkinPrefsPage, TheListsShowTheSkinsAndTheOneInUse) {
    Store("SkinName=Graphite\nIconsName=Modern\nPressEffect=TRUE\n");
    Open([&](qenPrefsDlgC* dlg) {
        std::string item;
        ASSERT_TRUE(List(dlg, Page::kSkinList)->GetItemText(0, &item));
        EXPECT_EQ(item, "Blue");
        ASSERT_TRUE(List(dlg, Page::kSkinList)->GetItemText(1, &item));
        EXPECT_EQ(item, "Graphite");
        EXPECT_FALSE(List(dlg, Page::kSkinList)->GetItemText(2, &item));
        EXPECT_EQ(Selected(dlg, Page::kSkinList), "Graphite");
        EXPECT_EQ(Selected(dlg, Page::kIconsList), "Modern");
        EXPECT_TRUE(Box(dlg)->IsChecked());
    });
    // Without a skin the skin list has no selection.
    Store("");
    Open([&](qenPrefsDlgC* dlg) {
        EXPECT_EQ(Selected(dlg, Page::kSkinList), "(none)");
        EXPECT_EQ(Selected(dlg, Page::kIconsList), "Classic");
        EXPECT_FALSE(Box(dlg)->IsChecked());
    });
}

TEST_F(SkinPrefsPage, OkTakesTheChosenSkinAndIconSetAndWritesThem) {
    Store("SkinName=Blue\n");
    qenSkinPrefsGroup* skin = gPrefsStore->SkinGroup();
    ASSERT_EQ(skin->GetIconFolderName(), "Classic");
    Open([&](qenPrefsDlgC* dlg) {
        Choose(dlg, Page::kSkinList, "Graphite");
        Choose(dlg, Page::kIconsList, "Modern");
        EXPECT_EQ(skin->GetSkinName(), "Blue") << "nothing before OK";
        Push(dlg, kIdOk);
    });
    EXPECT_EQ(skin->GetSkinName(), "Graphite");
    EXPECT_EQ(skin->GetIconFolderName(), "Default");
    EXPECT_EQ(skin->GetToolbarOptions().blue, 140);
    EXPECT_EQ(Saved("SkinName"), "Graphite");
    EXPECT_EQ(Saved("IconsName"), "Modern");
}

TEST_F(SkinPrefsPage, ThePressEffectBoxClearsTheSkinPicturesWhenItChanges) {
    Store("SkinName=Blue\nPressEffect=TRUE\n");
    CacheSomething();
    Open([&](qenPrefsDlgC* dlg) { Push(dlg, kIdOk); });
    const size_t kept = Skin_CacheCount();
    Open([&](qenPrefsDlgC* dlg) {
        Box(dlg)->SetCheck(0);
        CacheSomething();
        Push(dlg, kIdOk);
    });
    EXPECT_EQ(Skin_CacheCount(), 0u) << "cleared although the skin stayed";
    EXPECT_GT(kept, 0u) << "an unchanged box leaves the pictures";
    EXPECT_FALSE(gPrefsStore->SkinGroup()->GetPressEffect());
    EXPECT_EQ(Saved("PressEffect"), "FALSE");
}

}  // namespace
}  // namespace zdtest
