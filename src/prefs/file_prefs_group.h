// qenFilePrefsGroup: the filing preferences (how documents are written and read, the automatic
// backup's settings) and the recent-files list of the File menu, kept between runs in the
// user's settings file. (The document's own file is the document's: Document::file.)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/file_spec.h"
#include "base/qen_timer.h"
#include "prefs/prefs_store.h"

// What follows the recent-files list (the File menu); installed by the interface.
// What follows a change of network file sharing: the files of the open documents take or let
// go of their in-use locks at once.
class FileSharingListener {
public:
    virtual ~FileSharingListener() = default;
    virtual void SharingChanged(bool on) = 0;
};

class RecentFilesListener {
public:
    virtual ~RecentFilesListener() = default;
    virtual void RecentFilesChanged() = 0;
};

class qenFilePrefsGroup final : public qenPrefsGroup {
public:
    static constexpr const char* kSection = "Filing";
    static constexpr const char* kRecentSection = "RecentFiles";
    static constexpr uint16_t kId = 13;
    // Slots of the recent-files list; "MenuMaxFiles" is kept within 0..kMaxRecent.
    static constexpr int32_t kMaxRecent = 20;
    static constexpr int16_t kMaxTmpFilesLimit = 10;
    qenFilePrefsGroup();
    // Writes the recent-files list into the user's file.
    ~qenFilePrefsGroup() override;

    void Load() override;
    // Writes what changed; a change of the capacity or of "ShowPath" rebuilds the File menu
    // once; "MaxTmpFiles" is limited to 10 before it is written.
    int Save() override;

    // ---- the recent-files list (0 the newest) ----
    // Puts the file at the top (a copy of the same folder and name moves up; when the list is
    // full the oldest entry is dropped); nothing with capacity 0. Then the menu follows.
    void AddRecentFile(const FileSpec& spec);
    // Removes entry n; false (nothing changed) when n is not below the capacity.
    bool RemoveRecentFile(int32_t n);
    // Entry n into the file spec; false (the file spec untouched) for n outside the
    // 20 slots or an empty entry.
    bool GetRecentFile(int32_t n, FileSpec* spec) const;
    bool SetRecentFile(int32_t n, FileSpec* spec) const { return GetRecentFile(n, spec); }
    // The number of used entries (the first empty slot).
    int32_t CountRecentFiles() const;
    // The used entries as full paths (newest first).
    std::vector<std::string> RecentFiles() const;
    // The capacity; false (nothing changed) above 20.
    bool SetMenuMaxFiles(int32_t count);
    int16_t GetMenuMaxFiles() const { return Number(menuMaxFiles_); }
    bool GetShowPath() const { return Flag(showPath_); }
    void SetShowPath(bool on) { SetFlag(showPath_, on); }
    // Reads the list from the user's file (oldest first, so "FilePath01" ends on top); entries
    // that do not fit a file specification are skipped with a message.
    void LoadRecentFiles();
    // Replaces the section "RecentFiles" of the user's file with the list, "01" the newest.
    void SaveRecentFiles() const;
    // Tells what follows the list (the File menu) that the list is what it shows now.
    void AnnounceRecentFiles() const { RebuildRecentFilesMenu(); }
    // Installs what follows the list (null: nothing); answers the one installed before.
    static RecentFilesListener* InstallRecentFilesListener(RecentFilesListener* listener);
    // Installs what follows a change of network file sharing (null: nothing); answers the one
    // installed before.
    static FileSharingListener* InstallFileSharingListener(FileSharingListener* listener);

    // ---- the filing values ----
    bool GetNativeOnly() const { return Flag(nativeOnly_); }
    void SetNativeOnly(bool on) { SetFlag(nativeOnly_, on); }
    bool GetClearUndoOnSave() const { return Flag(clearUndoOnSave_); }
    void SetClearUndoOnSave(bool on) { SetFlag(clearUndoOnSave_, on); }
    // "CompactFile": documents store what can be rebuilt (primitive bodies, intermediate
    // features, facets) as its definition only. On by default.
    bool GetCompactFile() const { return Flag(compactFile_); }
    void SetCompactFile(bool on) { SetFlag(compactFile_, on); }
    // Read from the settings files only; never written.
    bool GetSaveWithSATFile() const { return Flag(saveWithSATFile_); }
    bool GetNetFileSharing() const { return Flag(netFileSharing_); }
    void SetNetFileSharing(bool on) { SetFlag(netFileSharing_, on); }
    // "AcisCheckOnOpen": kernel bodies read from documents are checked (off by default).
    bool GetAcisCheckOnOpen() const { return Flag(acisCheckOnOpen_); }
    void SetAcisCheckOnOpen(bool on) { SetFlag(acisCheckOnOpen_, on); }
    bool GetAutoSave() const { return Flag(autoSave_); }
    void SetAutoSave(bool on) { SetFlag(autoSave_, on); }
    int16_t GetAutoSaveCommands() const { return Number(autoSaveCommands_); }
    void SetAutoSaveCommands(int16_t n) { SetNumber(autoSaveCommands_, n); }
    int16_t GetAutoSaveMinutes() const { return Number(autoSaveMinutes_); }
    void SetAutoSaveMinutes(int16_t n) { SetNumber(autoSaveMinutes_, n); }
    int16_t GetMaxTmpFiles() const { return Number(maxTmpFiles_); }
    void SetMaxTmpFiles(int16_t n) { SetNumber(maxTmpFiles_, n); }
    // How many backup names rotate (0 behaves like 1 by the digit rule), at most 10.
    int32_t BackupNameCount() const;

    // ---- autosave ----
    // Counts one command (the document was marked modified): with autosave on and nothing
    // suspending it, the count reaching "AutoSaveCommands" writes a backup (answer 1) and
    // starts the count again; the first command after a backup or a clean state starts the
    // timer of "AutoSaveMinutes".
    int16_t CheckAutoSave();
    // reset: the count goes to 0 (the document is clean again); otherwise one command less
    // (an undo), never below 0. At 0 the timer stops.
    void UncountCommand(int16_t reset);
    uint32_t CommandCount() const { return commandCount_; }
    const qenTimer& AutoSaveTimer() const { return timer_; }
    // What the timer does when it fires (kept public for the callback and for tests).
    void TimerFired();

private:
    // Switches the timer on (autosave on, commands counted, minutes set) or off.
    void RefreshTimer();
    void SetTimerMinutes();
    int32_t FindRecentFile(const FileSpec& spec) const;
    bool InsertRecentFile(const FileSpec& spec);
    bool DeleteRecentFile(int32_t n);
    int32_t Capacity() const;
    void RebuildRecentFilesMenu() const;

    FileSpec recent_[kMaxRecent];
    size_t nativeOnly_, clearUndoOnSave_, compactFile_, saveWithSATFile_, netFileSharing_,
        menuMaxFiles_, showPath_, autoSave_, acisCheckOnOpen_, autoSaveCommands_,
        autoSaveMinutes_, maxTmpFiles_;
    uint32_t commandCount_ = 0;
    qenTimer timer_;
};

// The store's filing group; null while there is no store (the program always has one).
qenFilePrefsGroup* PREFS_GetFileGroup();
// The same for code that sets filing values (tests): the store is created first when there is
// none yet.
qenFilePrefsGroup& PREFS_FilePrefs();
