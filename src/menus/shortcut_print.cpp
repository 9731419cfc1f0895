// The printed shortcut list.
#include "menus/shortcut_print.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "entities/font_table.h"
#include "menus/shortcut_keys.h"
#include "menus/shortcut_table.h"
#include "shell/app_context.h"
#include "shell/print_view_guard.h"
#include "shell/printing.h"
#include "shell/ui_text.h"
#include "shell/win2d.h"
#include "shell/win_fonts.h"
#include "views/view_class.h"

namespace {

constexpr int16_t kFontSize = 10;

// Values beyond 16 bits stop at the limit: 40000 becomes 32767, where a bare cast would wrap it to
// -25536.
int16_t Clamp16(int32_t v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

// Measures in the font and on the target selected at the time of the call, so callers must select
// both first.
int32_t TextWidth(const char* text, int16_t* height = nullptr) {
    int16_t h = 0;
    const int16_t w = W2D_GetTextExtent(text, &h);
    if (height)
        *height = h;
    return w;
}

}  // namespace

ShortcutPrintLayout Shortcut_PrintLayout(int32_t left, int32_t top, int32_t right,
                                         int32_t bottom, int32_t columnWidth,
                                         int32_t lineHeight, int32_t count) {
    ShortcutPrintLayout layout;
    // Both sizes are divisors below, so 0 or a negative value is raised to 1.
    columnWidth = std::max(columnWidth, 1);
    lineHeight = std::max(lineHeight, 1);
    layout.columns = std::max((right - left) / columnWidth, 1);
    // Three line heights are kept free at the top for the header; Shortcut_PrintList puts its
    // first row at 3 * h to match.
    layout.rows = std::max((bottom - top) / lineHeight - 3, 1);
    const int32_t perPage = layout.columns * layout.rows;
    // Rounds up. A page 2400 wide and 3000 high with columns of 700 and lines of 40 has 3 columns
    // of 75 - 3 = 72 rows, or 216 places: 216 commands need 1 page, 217 need 2.
    layout.pages = (std::max(count, 0) + perPage - 1) / perPage;
    // Spreads the unused width over the columns: 2400 / 3 gives a step of 800 for columns that
    // need 700.
    layout.columnStep = std::max((right - left) / layout.columns, 1);
    return layout;
}

ShortcutPrintPlace Shortcut_PrintPlace(const ShortcutPrintLayout& layout, int32_t k) {
    const int32_t rows = std::max(layout.rows, 1);
    const int32_t perPage = std::max(layout.columns, 1) * rows;
    const int32_t within = std::max(k, 0) % perPage;
    return ShortcutPrintPlace{std::max(k, 0) / perPage + 1, within / rows, within % rows};
}

std::string Shortcut_PrintHeader(int16_t all, int32_t page, int32_t pages) {
    const ShortcutTable* table = Shortcut_Table();
    const std::string setName = table ? table->setName : std::string("Shortcuts");
    char header[512];
    std::snprintf(header, sizeof header, "%s (%s, %s %s)   %s: %d  of  %d",
                  Menu_Text(4172).c_str(), setName.c_str(), Menu_Text(4173).c_str(),
                  Menu_Text(all ? 4174 : 4175).c_str(), Menu_Text(2994).c_str(), page, pages);
    return header;
}

bool Shortcut_PrintList(int16_t all) {
    PrintJob* job = PRN_StartJob(nullptr);
    if (!job || !job->dc) {
        PRN_EndJob(&job, 0);
        return false;
    }
    const ShortcutTable* table = Shortcut_Table();
    const int16_t count = table ? table->count : 0;
    const int16_t font = FindFontByName("Courier New");
    PrintViewGuard savedView;
    int32_t top = 0, bottom = 0, left = 0, right = 0;
    PRN_GetPageRect(job, &top, &bottom, &left, &right);
    ViewClass::SetViewportRect(Clamp16(left), Clamp16(right), Clamp16(top), Clamp16(bottom));

    // Sizes are measured on the printer in the plain font at its screen size, then scaled the
    // way the fonts are while printing.
    const float s = gAppContext ? gAppContext->printScale : 1.0f;
    int32_t printed = 0;
    int16_t longest = -1;
    size_t longestLength = 0;
    // The first pass counts the rows to print and finds the longest name by bytes. Courier New has
    // a fixed pitch, so one measurement of that name serves for the column width.
    for (int16_t r = 0; r < count; ++r) {
        const ShortcutEntry& row = table->rows[r];
        if (!all && row.key == 0)
            continue;
        ++printed;
        const size_t length = std::strlen(row.displayName);
        if (longest < 0 || length > longestLength) {
            longest = r;
            longestLength = length;
        }
    }
    const w32::HDC previousTarget = W2D_SetTargetDC(job->dc);
    W2D_SelectFont(font, kFontSize, kFontForceNew);
    int16_t nameHeight = 0;
    const int32_t sampleWidth = TextWidth("....F15");
    const int32_t nameWidth = longest >= 0 ? TextWidth(table->rows[longest].displayName,
                                                       &nameHeight)
                                           : TextWidth("", &nameHeight);
    W2D_SetTargetDC(previousTarget);
    // The lower limit of 1 keeps a small scale from giving a line height or column width of 0.
    const auto scaled = [s](int32_t v) { return std::max(static_cast<int32_t>(v * s), 1); };
    const int32_t h = scaled(nameHeight);
    const int32_t columnWidth = scaled(sampleWidth) + scaled(nameWidth);
    const ShortcutPrintLayout layout =
        Shortcut_PrintLayout(left, top, right, bottom, columnWidth, h, printed);
    // One leader serves all rows: six dots more than the longest name, so dots still show behind
    // that name and the keys of a column line up.
    const std::string leader(longestLength + 6, '.');
    const int32_t margin = static_cast<int32_t>(10 * s);

    // Set only after the sizes above were measured and multiplied by s; the widths taken in the
    // row loop below are used as they come, without that factor.
    if (gAppContext)
        gAppContext->printing = 1;
    bool result = true;
    int32_t page = 0;
    const auto startPage = [&](int32_t next) {
        page = next;
        if (!PRN_StartPage(job))
            return false;
        W2D_SelectFont(font, kFontSize, kFontBold);
        W2D_TextOut(Clamp16(margin), Clamp16(h),
                    Shortcut_PrintHeader(all, page, layout.pages).c_str());
        return true;
    };
    if (printed == 0)
        result = startPage(1);
    int32_t k = 0;
    for (int16_t r = 0; r < count && result; ++r) {
        const ShortcutEntry& row = table->rows[r];
        // Must skip the same rows as the counting pass, or the page total in the header would no
        // longer fit. k counts printed rows only, so skipped ones leave no gap.
        if (!all && row.key == 0)
            continue;
        const ShortcutPrintPlace place = Shortcut_PrintPlace(layout, k++);
        // The page starts at 0 and places count from 1, so the first printed row opens page 1.
        if (place.page != page && !startPage(place.page)) {
            result = false;
            break;
        }
        const int32_t x = left + place.column * layout.columnStep;
        const int32_t y = 3 * h + place.line * h;
        if (row.key != 0) {
            W2D_SelectFont(font, kFontSize, kFontBold);
            W2D_TextOut(Clamp16(x), Clamp16(y), leader.c_str());
        }
        W2D_SelectFont(font, kFontSize, 0);
        const int32_t width = TextWidth(row.displayName);
        // The order matters: the leader is drawn from the column's left edge, this rectangle
        // covers the dots where the name goes, and the name is drawn last.
        W2D_FillRect(1, Clamp16(x - 1), Clamp16(y - margin - 1), Clamp16(x + width + 1),
                     Clamp16(y - 1), 0);
        W2D_TextOut(Clamp16(x), Clamp16(y), row.displayName);
        if (row.key != 0) {
            // Bold is selected again before measuring because the leader was drawn in bold and the
            // key has to start where it ends.
            W2D_SelectFont(font, kFontSize, kFontBold);
            const int32_t leaderWidth = TextWidth(leader.c_str());
            W2D_TextOut(Clamp16(x + leaderWidth), Clamp16(y), Shortcut_KeyName(row.key).c_str());
        }
    }
    PRN_EndPage(job);
    if (gAppContext)
        gAppContext->printing = 0;
    PRN_EndJob(&job, result ? 1 : 0);
    return result;
}
