// qenFilePrefsGroup: the filing preferences: the recent-files list, network file sharing,
// compact files and the check of kernel bodies on open. (The document's own file is the
// document's: Document::file.)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/file_spec.h"
#include "prefs/prefs_store.h"

class qenFilePrefsGroup final : public qenPrefsGroup {
public:
    static constexpr const char* kSection = "Filing";
    static constexpr uint16_t kId = 13;
    qenFilePrefsGroup();

    // Puts the file at the top of the recent-files list (once; at most 10 entries).
    void AddRecentFile(const FileSpec& spec);
    const std::vector<std::string>& RecentFiles() const { return recent_; }
    // Removes entry n (0 the newest); nothing for an entry that does not exist.
    void RemoveRecentFile(int32_t n);
    // Entry n (0 the newest) into the specification; false (the specification untouched) when
    // there is no such entry.
    bool SetRecentFile(int32_t n, FileSpec* spec) const;
    // Called after every change of the recent-files list (the File menu follows it).
    static void SetRecentChangedHook(void (*hook)());
    bool GetNetFileSharing() const { return Flag(netFileSharing_); }
    void SetNetFileSharing(bool on) { SetFlag(netFileSharing_, on); }
    // "CompactFile": documents store what can be rebuilt (primitive bodies, intermediate
    // features, facets) as its definition only. On by default.
    bool GetCompactFile() const { return Flag(compactFile_); }
    void SetCompactFile(bool on) { SetFlag(compactFile_, on); }
    // "AcisCheckOnOpen": kernel bodies read from documents are checked (off by default).
    bool GetAcisCheckOnOpen() const { return Flag(acisCheckOnOpen_); }
    void SetAcisCheckOnOpen(bool on) { SetFlag(acisCheckOnOpen_, on); }

private:
    std::vector<std::string> recent_;
    size_t netFileSharing_, compactFile_, acisCheckOnOpen_;
};

// The store's filing group; null while there is no store (the program always has one).
qenFilePrefsGroup* PREFS_GetFileGroup();
// The same for code that sets filing values (tests): the store is created first when there is
// none yet.
qenFilePrefsGroup& PREFS_FilePrefs();
