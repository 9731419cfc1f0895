// Test fixture for the folder, string-table and unit suites: a program tree, a user root and a
// shared root in a private temporary folder (never the real home), and a builder of language
// files. Every kept folder value and global table is reset afterwards.
#pragma once

#include "base/app_folders.h"
#include "base/folder_search.h"
#include "base/ini_file.h"
#include "base/ini_log_capture.h"
#include "base/istring.h"
#include "base/win_folders.h"
#include "common/scripted_alerts.h"
#include "common/test_support.h"
#ifdef ZD_TEST_HAS_PREFS
#include "prefs/prefs_store.h"
#endif

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace zdtest {

// A language file of the given texts (the k-th text has id k + 1), big-endian.
inline std::string BuildLanguageFile(const std::vector<std::string>& texts,
                                     uint32_t version = 1) {
    std::string bytes;
    auto put = [&bytes](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<char>((v >> shift) & 0xFF));
    };
    put(version);
    put(static_cast<uint32_t>(texts.size()));
    for (size_t k = 0; k < texts.size(); ++k) {
        put(static_cast<uint32_t>(k + 1));
        put(static_cast<uint32_t>(texts[k].size()));
        bytes += texts[k];
    }
    return bytes;
}

// count texts "t1".."tN" with the given ids replaced.
inline std::vector<std::string> LanguageTexts(size_t count,
                                              const std::map<uint32_t, std::string>& texts) {
    std::vector<std::string> out;
    for (size_t k = 1; k <= count; ++k) {
        auto it = texts.find(static_cast<uint32_t>(k));
        out.push_back(it != texts.end() ? it->second : "t" + std::to_string(k));
    }
    return out;
}

class AppTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        root = dir.path().string() + "/";
        fs::create_directories(root + "tree/bin");
        WINF_SetProgramDir(root + "tree/bin/");
        WINF_SetAppDataDir(root + "xdg-user/");
        WINF_SetCommonAppDataDir(root + "xdg-shared/");
        FILE_ResetFolderState();
        FILE_SetUserRoot(root + "user/");
        FILE_SetSharedRoot(root + "shared/");
        FILE_ResetFolderCache();
        MSGBOX_Reset(true);
    }

    void TearDown() override {
        IString_UnloadTable();
#ifdef ZD_TEST_HAS_PREFS
        PREFS_DestroyStore();
#endif
        ResetIniFileDocuments();
        FILE_ResetFolderCache();
        FILE_ResetFolderState();
        WINF_SetProgramDir("");
        WINF_SetAppDataDir("");
        WINF_SetCommonAppDataDir("");
        MSGBOX_Reset();
    }

    // Paths below the program tree ("tree/"), the user root and the shared root.
    std::string Tree(const std::string& rel = "") const { return root + "tree/" + rel; }
    std::string Program() const { return root + "tree/bin/"; }
    std::string User(const std::string& rel = "") const { return root + "user/" + rel; }
    std::string Shared(const std::string& rel = "") const { return root + "shared/" + rel; }

    // Writes a file, creating its folders.
    static void Put(const std::string& path, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(WriteFileBytes(path, bytes)) << path;
    }
    static bool IsFile(const std::string& path) { return std::filesystem::is_regular_file(path); }
    static bool IsDir(const std::string& path) { return std::filesystem::is_directory(path); }

    // Installs a language: StrSysIds.ini naming it the default and its language file.
    void InstallLanguage(const std::string& language, const std::string& bytes) {
        Put(Tree("Strings/StrSysIds.ini"), "[Common]\nDefaultLanguage=" + language + "\n");
        Put(Tree("Strings/win/Strings_" + language + ".lng"), bytes);
    }

    // Asserted texts posted to the log (level 4).
    std::vector<std::string> Assertions() const {
        std::vector<std::string> out;
        for (const CapturedRecord& r : log.AtLevel(4))
            out.push_back(r.text);
        return out;
    }

    TempDir dir;
    std::string root;
    LogCapture log;
};

} // namespace zdtest
