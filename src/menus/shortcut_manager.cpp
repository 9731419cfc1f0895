// The Short Cut Manager's operations on the shortcut table.
#include "menus/shortcut_manager.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/ini_file.h"
#include "base/log.h"
#include "menus/shortcut_sets.h"
#include "menus/shortcut_table.h"

namespace {

constexpr size_t kTitleLimit = 59;  // titles and "title:item" names fit the 60-byte fields

// With no buffer or a size below 1 nothing is written; without the size test a negative size would
// turn into a huge size_t.
void CopyCut(char* buffer, int16_t size, const char* text) {
    if (buffer && size > 0)
        std::snprintf(buffer, static_cast<size_t>(size), "%s", text);
}

// The bound is the table's capacity, not its count. Rows past the count are blanked when the list
// is rebuilt, so a blank name gives null here and ends the walks below.
const char* DisplayNameAt(int16_t row) {
    const ShortcutTable* table = Shortcut_Table();
    if (!table || row < 0 || row >= kShortcutMaxRows)
        return nullptr;
    return table->rows[row].displayName[0] ? table->rows[row].displayName : nullptr;
}

// The title of a row (up to 59 bytes); false when the row has none.
bool TitleOf(int16_t row, std::string* title) {
    char buffer[kShortcutNameSize] = {};
    if (!Shortcut_SplitDisplayName(row, buffer, sizeof buffer, nullptr, 0))
        return false;
    *title = buffer;
    return true;
}

bool StartsWith(const char* text, const std::string& prefix) {
    return text && std::strncmp(text, prefix.c_str(), prefix.size()) == 0;
}

}  // namespace

int16_t Shortcut_GetSetNameAt(int16_t index, char* buffer, int16_t size) {
    if (index < 0) {
        LOGGER_Assert("Ndx >= 0", __FILE__, __LINE__);
        return 0;
    }
    if (!buffer) {
        LOGGER_Assert("KeySetName", __FILE__, __LINE__);
        return 0;
    }
    if (size < 1) {
        LOGGER_Assert("Size > 0", __FILE__, __LINE__);
        return 0;
    }
    std::vector<std::string> names;
    {
        IniFile file(Shortcut_IniPath(), false);
        file.GetSectionNames(names);
    }
    if (names.empty())
        return 0;
    // With three sections, index 2 gives the third name and 1, and index 3 gives the same name and
    // 0. A loop over the sets must therefore end on the result, not on the buffer.
    if (static_cast<size_t>(index) >= names.size()) {
        CopyCut(buffer, size, names.back().c_str());
        return 0;
    }
    CopyCut(buffer, size, names[static_cast<size_t>(index)].c_str());
    return 1;
}

int16_t Shortcut_FirstSetName(int16_t* cursor, char* buffer, int16_t size) {
    if (!cursor)
        return 0;
    *cursor = 0;
    return Shortcut_GetSetNameAt(*cursor, buffer, size);
}

int16_t Shortcut_NextSetName(int16_t* cursor, char* buffer, int16_t size) {
    if (!cursor)
        return 0;
    ++*cursor;
    return Shortcut_GetSetNameAt(*cursor, buffer, size);
}

int16_t Shortcut_SplitDisplayName(int16_t row, char* title, int16_t titleSize, char* item,
                                  int16_t itemSize) {
    const char* name = DisplayNameAt(row);
    if (!name)
        return 0;
    if (title && titleSize > 0) {
        // The colon is looked for in the cut copy, so the title buffer may be smaller than the
        // name: with size 4, "Edit:Cut" gives "Edi".
        CopyCut(title, titleSize, name);
        if (char* colon = std::strchr(title, ':'))
            *colon = '\0';
    }
    const char* colon = std::strchr(name, ':');
    // Only the first colon separates: "A:B:C" gives the item "B:C".
    if (colon && item && itemSize > 0)
        CopyCut(item, itemSize, colon + 1);
    return 1;
}

int16_t Shortcut_FirstTitle(int16_t* cursor, char* title, int16_t size) {
    if (!cursor)
        return 0;
    *cursor = 0;
    return Shortcut_SplitDisplayName(0, title, size, nullptr, 0);
}

// Relies on the table's sort order, which keeps the rows of a title together. With the rows
// "Edit:Copy", "Edit:Cut" and "File:Open", the cursor goes from row 0 to row 2 and the title is
// "File".
int16_t Shortcut_NextTitle(int16_t* cursor, char* title, int16_t size) {
    std::string first;
    if (!cursor || !TitleOf(*cursor, &first))
        return 0;
    for (;;) {
        // Tested before the step, so the cursor never passes the last row. When the next row is
        // blank the cursor stays on it, and a further call fails at once.
        if (*cursor + 1 >= kShortcutMaxRows)
            return 0;
        ++*cursor;
        std::string next;
        if (!TitleOf(*cursor, &next))
            return 0;
        if (next != first) {
            CopyCut(title, size, next.c_str());
            return 1;
        }
    }
}

int16_t Shortcut_FirstCommandOfTitle(int16_t* cursor, const char* title, char* item,
                                     int16_t itemSize) {
    if (!cursor || !title || std::strlen(title) >= kTitleLimit || !DisplayNameAt(0))
        return 0;
    const std::string prefix = std::string(title) + ":";
    *cursor = 0;
    // Goes from title to title through Shortcut_NextTitle, so each row tested is the first one of
    // its title. A failed search leaves the cursor where the walk ended.
    for (;;) {
        if (StartsWith(DisplayNameAt(*cursor), prefix))
            return Shortcut_SplitDisplayName(*cursor, nullptr, 0, item, itemSize);
        char next[kShortcutNameSize];
        if (!Shortcut_NextTitle(cursor, next, sizeof next))
            return 0;
    }
}

int16_t Shortcut_NextCommandOfTitle(int16_t* cursor, char* item, int16_t itemSize) {
    if (!cursor || *cursor < 0 || *cursor + 1 >= kShortcutMaxRows)
        return 0;
    std::string title;
    // The title must be read before the cursor moves. The cursor advances even when 0 is returned,
    // so after a title's last command it stands on the row behind it.
    const bool read = TitleOf(*cursor, &title);
    ++*cursor;
    if (!read || title.size() >= kTitleLimit)
        return 0;
    if (!StartsWith(DisplayNameAt(*cursor), title + ":"))
        return 0;
    Shortcut_SplitDisplayName(*cursor, nullptr, 0, item, itemSize);
    return 1;
}

namespace {
// The row named "title:item"; -1 when none (or the name would not fit a row).
int16_t RowOf(const char* title, const char* item) {
    // Title, colon and item have to fit 59 bytes plus the closing zero: 58 bytes for the two texts
    // are accepted, 59 are refused.
    if (!title || !item || std::strlen(title) + std::strlen(item) >= kTitleLimit)
        return -1;
    const std::string name = std::string(title) + ":" + item;
    int16_t row = -1;
    return Shortcut_FindByDisplayName(name.c_str(), &row) ? row : -1;
}
}  // namespace

int16_t Shortcut_FindByName(const char* title, const char* item, uint8_t* key,
                            char* description) {
    const int16_t row = RowOf(title, item);
    if (row < 0)
        return 0;
    const ShortcutEntry& entry = Shortcut_Table()->rows[row];
    if (key)
        *key = entry.key;
    // The whole field is copied and no size is passed, so the caller's buffer must be at least as
    // large as the field.
    if (description)
        std::memcpy(description, entry.description, sizeof entry.description);
    return 1;
}

int16_t Shortcut_SetKeyByTitleItem(const char* title, const char* item, uint8_t key) {
    const int16_t row = RowOf(title, item);
    if (row < 0)
        return 0;
    // No other holder of the key is looked for here; Shortcut_FindByKey finds and releases one.
    Shortcut_Table()->rows[row].key = key;
    return 1;
}

int16_t Shortcut_BeginEdit() {
    ShortcutTable* table = Shortcut_Table();
    // A second start during an edit is refused because it would save the edited keys over the
    // original ones, and cancel could no longer restore them.
    if (!table || table->count <= 0 || table->editing)
        return 0;
    table->editing = 1;
    for (ShortcutEntry& row : table->rows)
        row.savedKey = row.key;
    return 1;
}

int16_t Shortcut_IsModified() {
    const ShortcutTable* table = Shortcut_Table();
    if (!table || !table->editing)
        return 0;
    for (const ShortcutEntry& row : table->rows)
        if (row.key != row.savedKey)
            return 1;
    return 0;
}

void Shortcut_EndEdit(int16_t commit) {
    ShortcutTable* table = Shortcut_Table();
    if (!table || !table->editing)
        return;
    table->editing = 0;
    // Neither way writes Shortcuts.ini; Shortcut_SaveSet does that. The saved keys lie in the rows
    // themselves, so a sort during the edit moves them along with their commands.
    for (ShortcutEntry& row : table->rows) {
        if (commit)
            row.savedKey = 0;
        else
            row.key = row.savedKey;
    }
}

