// The format submenus of the Dimension menu.
#include "app/menu_dim_formats.h"

#include <cstring>

#include "app/menu_bars.h"
#include "app/menus_file_edit.h"
#include "dimcmds/dim_menu_update.h"
#include "menus/menu_bar.h"
#include "textcmds/font_commands.h"

namespace {

constexpr int32_t kLinearMenu = 176;
// The degree sign of the angle samples (the menus' texts are Windows-1252).
constexpr char kDegreeSign = '\xB0';

// A built item whose text is a literal with its third character replaced by the degree sign.
void AppendAngleSample(qenMenu* menu, int32_t item, const char* literal) {
    char text[16] = {};
    std::strncpy(text, literal, sizeof text - 1);
    if (std::strlen(text) >= 3)
        text[2] = kDegreeSign;
    menu->AppendItem(Menu_NewItem(195, item, text));
}

}  // namespace

qenMenu* Menu_Create176() {
    qenMenu* menu = Menu_NewMenu(kLinearMenu, 2023);
    Menu_Build176(menu, 0);
    return menu;
}

qenMenu* Menu_Create177() {
    qenMenu* menu = Menu_NewMenu(177, 3161);
    Menu_Build177(menu);
    return menu;
}

qenMenu* Menu_Build195() {
    qenMenu* menu = Menu_NewMenu(195, 2008);
    Menu_AppendRows(menu, {{1, 2009}});
    AppendAngleSample(menu, 2, "xxDxx'");
    AppendAngleSample(menu, 3, "xxDxx'xx\"");
    Menu_AppendRows(menu, {{4, 2012}, {5, 2013}, {6, 2014}});
    return menu;
}

qenMenu* Menu_Build174() {
    qenMenu* menu = Menu_NewMenu(174, 2002);
    Menu_AppendRows(menu, {{1, 2003}, {2, 2004}, {3, 2005}, {4, 2006}});
    return menu;
}

qenMenu* Menu_Build179() {
    qenMenu* menu = Menu_NewMenu(179, 1985);
    for (int32_t n = 1; n <= 9; ++n)
        Menu_AppendTextItem(menu, n, static_cast<uint32_t>(1985 + n));
    menu->AppendSeparator();
    for (int32_t n = 11; n <= 15; ++n)
        Menu_AppendTextItem(menu, n, static_cast<uint32_t>(1984 + n));
    menu->AppendSeparator();
    Menu_AppendTextItem(menu, 17, 2000);
    return menu;
}

qenMenu* Menu_Build180() {
    qenMenu* menu = Menu_NewMenu(180, 1979);
    Menu_AppendRows(menu, {{1, 1980}, {2, 1981}, {3, 1982}, {4, 1983}});
    return menu;
}

qenMenu* Menu_Build184() {
    qenMenu* menu = Menu_NewMenu(184, 2063);
    Menu_AppendRows(menu, {{1, 2064}, {2, 2065}, {3, 2067}, {4, 2068}, {5, 2069}, {6, 2071},
                           {7, 2072}, {8, 2073}, {9, 5101}});
    return menu;
}

qenMenu* Menu_Build186() {
    qenMenu* menu = Menu_NewMenu(186, 5693);
    Menu_AppendTextItem(menu, 1, 4787);
    menu->CheckNativeItem(1, 1);
    menu->AppendSeparator();
    Menu_AppendTextItem(menu, 3, 5694);
    return menu;
}

void DimMenu_Rebuild176(int16_t fractional) {
    qenMenuBar::TruncateMenu(kLinearMenu, 1);
    for (qenMenuBar* bar : {gMainMenuBar, gAltMenuBar})
        if (qenMenu* menu = bar ? bar->FindMenu(kLinearMenu) : nullptr)
            Menu_Build176(menu, fractional);
}

namespace {

class BarDimensionLists : public DimensionMenuLists {
public:
    void RebuildLinearFormat(int16_t fractional) override { DimMenu_Rebuild176(fractional); }
    void RebuildFontLists() override { FontMenus_Rebuild(); }
};

}  // namespace

DimensionMenuLists& App_DimensionMenuLists() {
    static BarDimensionLists lists;
    return lists;
}
