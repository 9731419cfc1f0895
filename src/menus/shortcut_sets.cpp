// Keyboard shortcut key sets in Shortcuts.ini.
#include "menus/shortcut_sets.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "base/log.h"
#include "menus/shortcut_keys.h"
#include "menus/shortcut_table.h"
#include "prefs/prefs_store.h"
#include "shell/message_box.h"
#include "shell/ui_text.h"

namespace {

// Serves both as the section that holds the current set's name and as the name of the default set,
// so that set's keys share a section with the CurKeySetName entry.
constexpr const char* kMainSection = "Shortcuts";
constexpr const char* kCurrentSetEntry = "CurKeySetName";
constexpr int16_t kSettingsFolder = 2;
constexpr int16_t kShortcutsFile = 12;
constexpr size_t kKeyValueSize = 8;  // key names are read up to 7 characters

// Whether an entry name survives a round trip through the file: no section brackets, no
// equals sign, no comment mark in front and no blanks at either end.
bool WritableEntryName(const char* name) {
    const size_t n = std::strlen(name);
    // The empty name is tested first, since name[n - 1] would otherwise read outside the text.
    if (n == 0 || name[0] == ';' || name[0] == ' ' || name[0] == '\t' || name[n - 1] == ' ' ||
        name[n - 1] == '\t')
        return false;
    return std::strpbrk(name, "[]=\r\n") == nullptr;
}

}  // namespace

std::string Shortcut_IniPath() {
    std::string path;
    FILE_GetIniFilePath(path, kSettingsFolder, kShortcutsFile);
    return path;
}

bool Shortcut_KeysEnabled() {
    return !gPrefsStore || !gPrefsStore->GeneralGroup() ||
           gPrefsStore->GeneralGroup()->GetShortCutKeys();
}

bool Shortcut_IsValidSetName(const char* setName) {
    // A "]" or a line break would end the section header early when the file is read back.
    return setName && *setName && std::strpbrk(setName, "]\r\n") == nullptr;
}

void Shortcut_LoadSet() {
    if (!Shortcut_CreateTable())
        return;
    {
        // The block closes this file object before Shortcut_ReadSetSection opens the same file
        // again.
        IniFile file(Shortcut_IniPath(), false);
        const std::string current = file.GetString(kMainSection, kCurrentSetEntry, kMainSection);
        Shortcut_SetSetName(current.c_str());
    }
    // The result can be ignored: when the section gives no key, the default keys from the
    // registration stay in place.
    Shortcut_ReadSetSection(nullptr);
    Shortcut_SortTable();
}

bool Shortcut_ReadSetSection(const char* setName) {
    ShortcutTable* table = Shortcut_Table();
    if (!table)
        return false;
    if (setName) {
        if (!Shortcut_IsValidSetName(setName))
            return false;
        table->setName = setName;
    }
    const std::string section = table->setName;
    // Sets each command back to its default key before the file's entries are applied, so a
    // command the section doesn't name keeps its default unless another command claims that key.
    Shortcut_RegisterPaletteCommands(1);
    IniFile file(Shortcut_IniPath(), false);
    std::vector<std::string> entries;
    file.GetSectionEntries(section.c_str(), entries);
    int applied = 0;
    for (const std::string& entry : entries) {
        char value[kKeyValueSize] = {};
        file.GetString(section.c_str(), entry.c_str(), "", value, sizeof value);
        if (!value[0])
            continue;
        const uint8_t key = Shortcut_ParseKeyName(value);
        int16_t row = -1;
        if (key == 0 || !Shortcut_FindByDisplayName(entry.c_str(), &row))
            continue;
        // The old holder must give the key up before the new row gets it. If an entry gives 'i' to
        // "Cut", "Isolate Layer" loses its default 'i'. In the reverse order the search could find
        // the new row and clear it. When two entries name the same key, the later one wins.
        Shortcut_FindByKey(key, 0, 1);
        table->rows[row].key = key;
        ++applied;
    }
    // False doesn't mean that nothing changed: the list has been rebuilt and the table's set name
    // replaced by then.
    return applied > 0;
}

bool Shortcut_SaveSet(const char* setName) {
    ShortcutTable* table = Shortcut_Table();
    if (!table)
        return false;
    const std::string section = setName ? setName : table->setName;
    if (!Shortcut_IsValidSetName(section.c_str()))
        return false;
    IniFile file(Shortcut_IniPath());
    // The deletion removes keys that were taken away since the last save. It has to come before
    // the current set's entry is written, because saving the set "Shortcuts" deletes the very
    // section that holds this entry.
    file.DeleteSection(section.c_str());
    file.SetString(kMainSection, kCurrentSetEntry, section);
    for (int16_t r = 0; r < table->count; ++r) {
        const ShortcutEntry& row = table->rows[r];
        if (row.key == 0)
            continue;
        // A name the file can't hold costs only its own key; the remaining rows are still written
        // and the result stays that of the write.
        if (!WritableEntryName(row.keyName)) {
            LOGGER_Message((std::string("The key of \"") + row.keyName +
                            "\" is not saved: the name cannot stand in Shortcuts.ini.")
                               .c_str(),
                           __FILE__, __LINE__);
            continue;
        }
        file.SetString(section.c_str(), row.keyName, Shortcut_KeyName(row.key));
    }
    return file.WriteNow();
}

bool Shortcut_DeleteSet(const char* setName) {
    if (!Shortcut_Table() || !setName || !Shortcut_IsValidSetName(setName))
        return false;
    IniFile file(Shortcut_IniPath());
    // The CurKeySetName entry is not adjusted. If it names the deleted set, the next start finds
    // no entries there and the default keys apply.
    file.DeleteSection(setName);
    return file.WriteNow();
}

bool Shortcut_SetSetName(const char* setName) {
    ShortcutTable* table = Shortcut_Table();
    if (!table)
        return false;
    // A refused name leaves the table's present set name as it was.
    if (setName && !Shortcut_IsValidSetName(setName))
        return false;
    table->setName = setName ? setName : kMainSection;
    return true;
}

bool Shortcut_GetSetName(char* buffer, size_t size) {
    const ShortcutTable* table = Shortcut_Table();
    if (!table)
        return false;
    if (buffer && size > 0)
        std::snprintf(buffer, size, "%s", table->setName.c_str());
    return true;
}

bool Shortcut_FindByDisplayName(const char* text, int16_t* row) {
    const ShortcutTable* table = Shortcut_Table();
    if (!table || !text)
        return false;
    for (int16_t r = 0; r < table->count; ++r) {
        if (std::strcmp(table->rows[r].keyName, text) == 0 ||
            std::strcmp(table->rows[r].displayName, text) == 0) {
            if (row)
                *row = r;
            return true;
        }
    }
    return false;
}

int16_t Shortcut_FindByKey(uint8_t key, int16_t ask, int16_t release) {
    ShortcutTable* table = Shortcut_Table();
    if (!table)
        return 0;
    ShortcutEntry* holder = nullptr;
    // Stops at the first holder, so at most one row is released. Key 0 would match a row without a
    // key, which is why Shortcut_ReadSetSection sorts out 0 beforehand.
    for (int16_t r = 0; r < table->count && !holder; ++r)
        if (table->rows[r].key == key)
            holder = &table->rows[r];
    if (!holder)
        return 1;
    if (ask) {
        const std::string title = Menu_Text(4166);
        std::string text;
        if (release) {
            text = "'" + Shortcut_KeyName(key) + "' " + Menu_Text(4167) + " '" +
                   holder->displayName + "'\n " + Menu_Text(4168);
            // A refusal turns the release off, so the holder keeps its key and the caller gets 0.
            if (!ShowMessageBox(2, text.c_str(), title.c_str()))
                release = 0;
        } else {
            // Without release there is nothing to decide: the box only names the holder, and the
            // result is 0.
            text = Menu_Text(4167) + " '" + holder->displayName + "'";
            ShowMessageBox(1, text.c_str(), title.c_str());
        }
    }
    if (release)
        holder->key = 0;
    return release ? 1 : 0;
}

int16_t Shortcut_RunKey(uint8_t key) {
    const ShortcutTable* table = Shortcut_Table();
    // Key 0 marks a command without a key, so without this test it would run the first such row.
    if (!table || key == 0 || !Shortcut_KeysEnabled())
        return 0;
    for (int16_t r = 0; r < table->count; ++r) {
        if (table->rows[r].key == key) {
            Shortcut_Execute(r);
            return 1;
        }
    }
    return 0;
}

int16_t Shortcut_KeyOfCommand(int16_t id, int16_t subItem, int16_t item, uint8_t* key) {
    // Cleared before the other tests, so the caller reads 0 and not an old value whenever the
    // result is 0.
    if (key)
        *key = 0;
    const ShortcutTable* table = Shortcut_Table();
    if (!key || !table || !Shortcut_KeysEnabled())
        return 0;
    for (int16_t r = 0; r < table->count; ++r) {
        const ShortcutEntry& row = table->rows[r];
        // The sub item must match as registered: 0 for menu commands, -1 for items of a top
        // palette, the option's index for a child palette.
        if (row.id == id && row.item == item && row.subItem == subItem && row.key != 0) {
            *key = row.key;
            return 1;
        }
    }
    return 0;
}
