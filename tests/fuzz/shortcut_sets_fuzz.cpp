// libFuzzer target for the shortcut key sets as the program takes them: any bytes as
// Shortcuts.ini are loaded into the command table without a crash; no key is then held by two
// commands, every key held reads back from its own name, and the set saved and loaded again
// gives every command the key it had.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "fuzz_temp_folder.h"
#include "base/app_folders.h"
#include "base/istring.h"
#include "base/win_folders.h"
#include "menus/shortcut_keys.h"
#include "menus/shortcut_sets.h"
#include "menus/shortcut_table.h"

namespace {

// The key of every row, by display name.
std::vector<std::pair<std::string, uint8_t>> Keys() {
    std::vector<std::pair<std::string, uint8_t>> out;
    const ShortcutTable* table = Shortcut_Table();
    if (!table)
        return out;
    bool held[256] = {};
    for (int16_t r = 0; r < table->count; ++r) {
        const ShortcutEntry& row = table->rows[r];
        if (row.key != 0) {
            if (held[row.key] || Shortcut_ParseKeyName(Shortcut_KeyName(row.key).c_str()) != row.key)
                std::abort();
            held[row.key] = true;
        }
        out.emplace_back(row.displayName, row.key);
    }
    return out;
}

} // namespace

// A program tree whose language file gives text k the words "t<k>", so that every command
// has a display name of its own, and a user root, both in the run's folder.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string root = zdfuzz::TempFolder("shortcuts") + "/";
    std::filesystem::create_directories(root + "tree/bin");
    std::filesystem::create_directories(root + "tree/Strings/win");
    WINF_SetProgramDir(root + "tree/bin/");
    FILE_SetUserRoot(root + "user/");
    std::string bytes;
    auto put = [&bytes](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<char>((v >> shift) & 0xFF));
    };
    constexpr uint32_t kTexts = 10000;
    put(1);
    put(kTexts);
    for (uint32_t k = 1; k <= kTexts; ++k) {
        const std::string text = "t" + std::to_string(k);
        put(k);
        put(static_cast<uint32_t>(text.size()));
        bytes += text;
    }
    std::FILE* f = std::fopen((root + "tree/Strings/win/Strings_English USA.lng").c_str(), "wb");
    if (!f)
        std::abort();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    if (!IString_LoadTable())
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    const std::string path = Shortcut_IniPath();
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    const bool written = std::fwrite(data, 1, size, f) == size;
    if (std::fclose(f) != 0 || !written)
        return 0;
    Shortcut_FreeTable();
    Shortcut_LoadSet();
    const auto loaded = Keys();
    if (Shortcut_SaveSet(nullptr)) {
        Shortcut_FreeTable();
        Shortcut_LoadSet();
        if (Keys() != loaded)
            std::abort();
    }
    Shortcut_FreeTable();
    return 0;
}
