// The font lists' item limit and the text-size labels.
#include "entities/font_menus.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include "base/document_units.h"
#include "document/menu_host.h"

namespace {

constexpr int32_t kMaxListed = 250;
constexpr int32_t kTextSizeMenu = 156;

// -1 none yet, 0 inch, 1 metric.
int16_t gLabelledMetric = -1;

}  // namespace

int32_t FontMenu_ItemLimit(const char* setting, int32_t fontCount) {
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
    const long available = fontCount > 0 ? fontCount : 0;
    return static_cast<int32_t>(wanted < available ? wanted : available);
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

uint8_t FONT_GetStyleForMenu(int16_t item, uint8_t style) {
    if (item == 1)
        return 0;
    if (item >= 2 && item <= 6)
        return static_cast<uint8_t>(style ^ (1u << (item - 2)));
    return style;
}
