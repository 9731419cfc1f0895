// The model layers' menu requests, carried out on both bars as the bar's own operations do.
#include "app/menu_host_bar.h"

#include "app/menu_bars.h"
#include "document/menu_host.h"
#include "menus/menu_bar.h"
#include "shell/win_menus.h"

namespace {

class BarMenus : public MenuHost {
public:
    bool HasMenu(int32_t menu) const override {
        for (qenMenuBar* bar : {gMainMenuBar, gAltMenuBar})
            if (bar && bar->FindMenu(menu))
                return true;
        return false;
    }
    void CheckItem(int32_t menu, int32_t item, int16_t flag) override {
        qenMenuBar::CheckItem(menu, item, flag);
    }
    void EnableItem(int32_t menu, int32_t item, int16_t flag) override {
        qenMenuBar::EnableItem(menu, item, flag);
    }
    void EnableMenu(int32_t menu, int16_t flag) override {
        bool changed = false;
        for (qenMenuBar* bar : {gMainMenuBar, gAltMenuBar}) {
            qenMenu* root = bar ? bar->GetMenuList() : nullptr;
            for (int32_t p = 1; root && p <= root->GetCount(); ++p)
                if (qenMenu* m = root->GetSubMenuAt(p); m && m->GetBaseId() == menu * 256) {
                    root->EnableNativeItem(p, flag);
                    changed = true;
                }
        }
        if (changed)
            Win_DrawMenuBar();
    }
    void SetItemText(int32_t menu, int32_t item, const char* text) override {
        qenMenuBar::SetItemText(menu, item, text);
    }
    std::string ItemText(int32_t menu, int32_t item) const override {
        return qenMenuBar::ItemText(menu, item);
    }
    bool IsItemChecked(int32_t menu, int32_t item) const override {
        return qenMenuBar::IsItemChecked(menu, item);
    }
    void UncheckMenu(int32_t menu) override { qenMenuBar::UncheckMenu(menu); }
    void TruncateMenu(int32_t menu, int32_t first) override {
        for (qenMenuBar* bar : {gMainMenuBar, gAltMenuBar})
            if (bar)
                bar->TruncateBarMenu(menu, first);
    }
    void AppendItem(int32_t menu, int32_t item, const char* text,
                    MenuHostCallback callback) override {
        for (qenMenuBar* bar : {gMainMenuBar, gAltMenuBar}) {
            qenMenu* target = bar ? bar->FindMenu(menu) : nullptr;
            if (!target)
                continue;
            if (callback)
                target->AppendItem(new qenMenuItem(text ? text : "", menu * 256 + item, 0, 0,
                                                   callback, menu, item));
            else
                target->AppendItem(Menu_NewItem(menu, item, text));
        }
    }
    void AppendItemWithId(int32_t menu, int32_t item, int32_t commandId, const char* text,
                          MenuHostCallback callback) override {
        for (qenMenuBar* bar : {gMainMenuBar, gAltMenuBar})
            if (qenMenu* target = bar ? bar->FindMenu(menu) : nullptr)
                target->AppendItem(new qenMenuItem(text ? text : "", commandId, 0, 0, callback,
                                                   menu, item));
    }
    void AppendSeparator(int32_t menu) override {
        for (qenMenuBar* bar : {gMainMenuBar, gAltMenuBar})
            if (qenMenu* target = bar ? bar->FindMenu(menu) : nullptr)
                target->AppendSeparator();
    }
};

BarMenus gBarMenus;
bool gInstalled = false;

}  // namespace

void MenuHostBar_Install() {
    Menus_Install(&gBarMenus);
    gInstalled = true;
}

void MenuHostBar_Uninstall() {
    if (!gInstalled)
        return;
    if (&Menus() == &gBarMenus)
        Menus_Install(nullptr);
    gInstalled = false;
}
