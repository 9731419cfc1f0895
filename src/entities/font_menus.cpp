// The font lists and the text-size labels.
#include "entities/font_menus.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include "base/app_folders.h"
#include "base/document_units.h"
#include "base/ini_file.h"
#include "base/istring.h"
#include "document/menu_host.h"
#include "entities/font_table.h"

namespace {

constexpr int32_t kPaletteItem = 255;
constexpr uint32_t kPaletteText = 3160;
constexpr int32_t kMaxListed = 250;
constexpr int32_t kTextSizeMenu = 156;

// -1 none yet, 0 inch, 1 metric.
int16_t gLabelledMetric = -1;

std::string Text(uint32_t id) {
    const char* text = gIString ? gIString->GetString(id) : nullptr;
    return text ? text : "";
}

}  // namespace

int32_t FontMenu_ListedCount(const char* setting, int32_t fontCount) {
    long wanted = kMaxListed;
    if (setting && *setting) {
        char* end = nullptr;
        errno = 0;
        const long value = std::strtol(setting, &end, 10);
        while (end && (*end == ' ' || *end == '\t'))
            ++end;
        if (errno == 0 && end != setting && end && *end == '\0')
            wanted = value;
    }
    if (wanted < 1)
        wanted = 1;
    if (wanted > kMaxListed)
        wanted = kMaxListed;
    const long available = fontCount > 1 ? fontCount - 1 : 0;
    return static_cast<int32_t>(wanted < available ? wanted : available);
}

void FontMenus_Init() {
    BuildFontMenu(kTextFontMenuId);
    BuildFontMenu(kDimFontMenuId);
    TextSizeMenu_SetUnitLabels();
}

void FontTable_MarkUsedFonts() {}

void BuildFontMenu(int16_t menuId) {
    MenuHost& menus = Menus();
    if (!menus.HasMenu(menuId))
        return;
    menus.TruncateMenu(menuId, 1);
    std::string setting = "250";
    bool trueTypeOnly = false;
    std::string path;
    if (FILE_GetIniFilePath(path, 2, 2) && !path.empty()) {
        IniFile file(path, false);
        setting = file.GetString("Fonts", "NumFontItemsInMenu", setting);
        trueTypeOnly = file.GetBOOL("Fonts", "OnlyShowTTFonts", false);
    }
    const std::string palette = Text(kPaletteText);
    menus.AppendItem(menuId, kPaletteItem, palette.c_str());
    menus.AppendSeparator(menuId);
    const int32_t listed = FontMenu_ListedCount(setting.c_str(), FontTable_Count());
    for (int32_t n = 1; n <= listed; ++n) {
        const FontRecord* font = FontTable_Get(static_cast<int16_t>(n));
        if (!font || (trueTypeOnly && !font->trueType))
            continue;
        menus.AppendItem(menuId, n, font->name);
    }
    menus.AppendSeparator(menuId);
    menus.AppendItem(menuId, kPaletteItem, palette.c_str());
}

void TextSizeMenu_SetUnitLabels() {
    const int16_t metric = IsMetricUnit(GetCurrentUnit()) ? 1 : 0;
    if (metric == gLabelledMetric || !Menus().HasMenu(kTextSizeMenu))
        return;
    gLabelledMetric = metric;
    static const char* const kMetric[] = {"3.5 mm", "5.0", "7.0", "10.0", "15.0"};
    static const char* const kInch[] = {"0.125 inches", "0.140", "0.156", "0.180", "0.250"};
    for (int32_t k = 0; k < 5; ++k)
        Menus().SetItemText(kTextSizeMenu, 11 + k, metric ? kMetric[k] : kInch[k]);
}

void TextSizeMenu_ResetUnitLabels() { gLabelledMetric = -1; }
