// The filing preferences and the recent-files list: the keys of "Filing", the list's slots,
// its order rules and its section "RecentFiles" in the user's settings file.
#include "prefs/file_prefs_group.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/ini_file.h"
#include "base/istring.h"
#include "base/log.h"
#include "prefs/autosave.h"

namespace {
// Holds the filing settings, decides when a backup is due and keeps the recent-files list.
// CheckAutoSave counts commands and asks for a backup at the command limit, while a timer started
// by the first counted command covers the time limit; both paths set the count back to 0. The list
// is an array filled from slot 0, newest first, and ends at the first empty slot; the constructor
// reads it and the destructor writes it, apart from Save. The listeners are plain pointers, told
// of changes when one is installed.
RecentFilesListener* gRecentListener = nullptr;
FileSharingListener* gSharingListener = nullptr;

std::string FilingName() {
    IStringRef text(3501);
    return text.HasText() ? std::string(text.Text()) : std::string();
}

// A slot counts as free only when both parts are empty.
bool IsEmpty(const FileSpec& spec) { return spec.name[0] == '\0' && spec.folder[0] == '\0'; }

// The texts are compared as they stand, so another spelling of the same folder makes a second
// entry.
bool SameEntry(const FileSpec& a, const FileSpec& b) {
    return std::strcmp(a.name, b.name) == 0 && std::strcmp(a.folder, b.folder) == 0;
}

constexpr size_t kMaxStoredText = 255;

void SaveTimerCallback(int32_t code) {
    switch (code) {
    case kTimerStarted:
        LOGGER_Trace("_SaveTimerCB (MODE_ENABLE)", __FILE__, __LINE__);
        break;
    case kTimerStopped:
        LOGGER_Trace("_SaveTimerCB (MODE_DISABLE)", __FILE__, __LINE__);
        break;
    case kTimerFired:
        LOGGER_Trace("_SaveTimerCB (MODE_ACTIVATE)", __FILE__, __LINE__);
        // The timer hands over only a code, so the group is looked up through the store and is
        // null while there is none.
        if (qenFilePrefsGroup* group = PREFS_GetFileGroup())
            group->TimerFired();
        break;
    default:
        break;
    }
}

bool WriteBackup() {
    AutoSaveBackupWriter* writer = PREFS_AutoSaveBackupWriter();
    return writer && writer->WriteBackup();
}
}  // namespace

qenFilePrefsGroup::qenFilePrefsGroup()
    : qenPrefsGroup(1, kId, FilingName(), "Brannock Solutions, Inc.", kSection),
      timer_(SaveTimerCallback, 0) {
    // The Add calls give the indices through which the other methods reach the values, so they
    // come before Load.
    nativeOnly_ = AddBool("NativeOnly", false);
    clearUndoOnSave_ = AddBool("ClearUndoOnSave", false);
    compactFile_ = AddBool("CompactFile", true);
    saveWithSATFile_ = AddBool("SaveWithSATFile", false, PrefsPolicy::ChainNoWrite);
    netFileSharing_ = AddBool("NetFileSharing", false);
    menuMaxFiles_ = AddNumber("MenuMaxFiles", 5);
    showPath_ = AddBool("ShowPath", false);
    autoSave_ = AddBool("AutoSave", false);
    acisCheckOnOpen_ = AddBool("AcisCheckOnOpen", false);
    autoSaveCommands_ = AddNumber("AutoSaveCommands", 0);
    autoSaveMinutes_ = AddNumber("AutoSaveMinutes", 0);
    maxTmpFiles_ = AddNumber("MaxTmpFiles", 5);
    Load();
    // This needs the loaded MenuMaxFiles, as InsertRecentFile keeps no more entries than it
    // allows.
    LoadRecentFiles();
    RebuildRecentFilesMenu();
    SetTimerMinutes();
    timer_.oneShot = 1;
}

qenFilePrefsGroup::~qenFilePrefsGroup() { SaveRecentFiles(); }

void qenFilePrefsGroup::Load() {
    qenPrefsGroup::Load();
    // Values from a file are kept to what the list and the backup names can hold; the saved
    // value stays as read, so the next save writes the limited value.
    const int16_t capacity = Number(menuMaxFiles_);
    if (capacity < 0 || capacity > kMaxRecent)
        SetNumber(menuMaxFiles_, static_cast<int16_t>(std::clamp<int>(capacity, 0, kMaxRecent)));
    const int16_t tmp = Number(maxTmpFiles_);
    if (tmp < 0 || tmp > kMaxTmpFilesLimit)
        SetNumber(maxTmpFiles_, static_cast<int16_t>(std::clamp<int>(tmp, 0, kMaxTmpFilesLimit)));
    const int16_t commands = Number(autoSaveCommands_);
    if (commands < 0)
        SetNumber(autoSaveCommands_, 0);
    const int16_t minutes = Number(autoSaveMinutes_);
    if (minutes < 0)
        SetNumber(autoSaveMinutes_, 0);
}

int qenFilePrefsGroup::Save() {
    // The values may have been set outside their range since Load, so both are limited before they
    // are compared or written.
    SetNumber(maxTmpFiles_, static_cast<int16_t>(
                                std::clamp<int>(Number(maxTmpFiles_), 0, kMaxTmpFilesLimit)));
    SetNumber(menuMaxFiles_,
              static_cast<int16_t>(std::clamp<int>(Number(menuMaxFiles_), 0, kMaxRecent)));
    // Changes are asked for before qenPrefsGroup::Save, since afterwards the values are the saved
    // ones. The work that follows from them waits until that call is done.
    const bool menuChanged = forceWrite || Entries()[menuMaxFiles_].value.Changed() ||
                             Entries()[showPath_].value.Changed();
    const bool timerChanged = forceWrite || Entries()[autoSave_].value.Changed() ||
                              Entries()[autoSaveCommands_].value.Changed() ||
                              Entries()[autoSaveMinutes_].value.Changed();
    const bool sharingChanged = Entries()[netFileSharing_].value.Changed();
    const int written = qenPrefsGroup::Save();
    if (sharingChanged && gSharingListener)
        gSharingListener->SharingChanged(Flag(netFileSharing_));
    if (menuChanged)
        RebuildRecentFilesMenu();
    if (timerChanged) {
        // The interval goes first, so that a timer started by RefreshTimer already runs with it.
        SetTimerMinutes();
        RefreshTimer();
    }
    return written;
}

int32_t qenFilePrefsGroup::BackupNameCount() const {
    // Only the low byte counts: 259 gives 3 before the limit is applied.
    return std::clamp<int32_t>(Number(maxTmpFiles_) & 0xFF, 0, kMaxTmpFilesLimit);
}

// ---- autosave ------------------------------------------------------------------------------

void qenFilePrefsGroup::SetTimerMinutes() {
    // Minutes in ticks of 1/60 s, counted wide; a value beyond the timer's range waits as long
    // as the timer can.
    const uint64_t ticks = static_cast<uint64_t>(std::max<int16_t>(Number(autoSaveMinutes_), 0)) *
                           3600u;
    // 5 minutes are 5 * 3600 = 18000 ticks; a negative setting counts as 0.
    const uint32_t limit = 0x7FFFFFFFu;
    const uint32_t interval = ticks > limit ? limit : static_cast<uint32_t>(ticks);
    // A running timer keeps its deadline; the new interval counts from its next start.
    timer_.SetIntervalTicks(interval);
}

void qenFilePrefsGroup::RefreshTimer() {
    // With no command counted there is nothing new to back up, so the timer stays off even when
    // autosave is on.
    const bool on = Flag(autoSave_) && commandCount_ > 0 && Number(autoSaveMinutes_) > 0;
    timer_.SetActive(on ? 1 : 0);
}

// Counts one command and answers 1 when that reaches the limit. With AutoSaveCommands at 3, two
// calls answer 0; the third stops the timer, asks for the backup, sets the count to 0 and answers
// 1. A limit of 0 leaves backups to the timer. Calls while autosave is off or suspended are not
// counted.
int16_t qenFilePrefsGroup::CheckAutoSave() {
    if (!Flag(autoSave_) || PREFS_IsAutoSaveSuspended())
        return 0;
    const uint32_t limit = static_cast<uint32_t>(std::max<int16_t>(Number(autoSaveCommands_), 0));
    char line[96];
    std::snprintf(line, sizeof line, "CheckAutoSave (_CommandCount = %lu / %lu)",
                  static_cast<unsigned long>(commandCount_ + 1), static_cast<unsigned long>(limit));
    LOGGER_Trace(line, __FILE__, __LINE__);
    ++commandCount_;
    if (limit != 0 && commandCount_ >= limit) {
        timer_.Stop();
        LOGGER_Trace("***** WRITING BACKUP (_CommandCount Limit Exceeded) *****", __FILE__, __LINE__);
        WriteBackup();
        commandCount_ = 0;
        return 1;
    }
    // Only the first command starts the timer, so later ones do not push the backup back.
    if (commandCount_ == 1 && Number(autoSaveMinutes_) > 0)
        timer_.SetActive(1);
    return 0;
}

// Takes back one counted command, or all of them when reset is not 0; the count stops at 0. With
// none left the timer has nothing to wait for.
void qenFilePrefsGroup::UncountCommand(int16_t reset) {
    if (reset)
        commandCount_ = 0;
    else if (commandCount_ > 0)
        --commandCount_;
    if (commandCount_ == 0 && timer_.IsActive())
        timer_.Stop();
}

void qenFilePrefsGroup::TimerFired() {
    AutoSaveBackupWriter* writer = PREFS_AutoSaveBackupWriter();
    if (writer && writer->HasActiveDocument()) {
        LOGGER_Trace("***** WRITING BACKUP (Timer Exceeded) *****", __FILE__, __LINE__);
        writer->WriteBackup();
    }
    // The count is cleared even when no document was active and no backup was asked for.
    UncountCommand(1);
}

// ---- the recent-files list ----------------------------------------------------------------

int32_t qenFilePrefsGroup::Capacity() const {
    return std::clamp<int32_t>(Number(menuMaxFiles_), 0, kMaxRecent);
}

FileSharingListener* qenFilePrefsGroup::InstallFileSharingListener(FileSharingListener* l) {
    // The previous listener is handed back so that a caller can restore it later; null switches
    // the calls off.
    FileSharingListener* before = gSharingListener;
    gSharingListener = l;
    return before;
}

RecentFilesListener* qenFilePrefsGroup::InstallRecentFilesListener(RecentFilesListener* l) {
    RecentFilesListener* before = gRecentListener;
    gRecentListener = l;
    return before;
}

void qenFilePrefsGroup::RebuildRecentFilesMenu() const {
    if (gRecentListener)
        gRecentListener->RecentFilesChanged();
}

int32_t qenFilePrefsGroup::FindRecentFile(const FileSpec& spec) const {
    const int32_t c = Capacity();
    int32_t p = 0;
    while (p < c && !IsEmpty(recent_[p])) {
        if (SameEntry(recent_[p], spec))
            return p;
        ++p;
    }
    // Without a match the answer is the first free slot, or the last slot of a full list: the
    // place to overwrite, not a proof that the file was found. Callers must rule out a capacity of
    // 0, which gives -1.
    return p == c ? c - 1 : p;
}

bool qenFilePrefsGroup::InsertRecentFile(const FileSpec& spec) {
    if (Capacity() == 0 || IsEmpty(spec))
        return true;
    // Slots 0 to p-1 move down by one over slot p. With three slots holding A B C, adding C gives
    // C A B, and adding D gives D A B. spec must not be one of these slots, as they move before it
    // is copied.
    const int32_t p = FindRecentFile(spec);
    for (int32_t i = p; i > 0; --i)
        recent_[i] = recent_[i - 1];
    // Only the folder and the name are kept (not the stream or the read state of an open).
    recent_[0] = FileSpec();
    std::snprintf(recent_[0].folder, sizeof recent_[0].folder, "%s", spec.folder);
    std::snprintf(recent_[0].name, sizeof recent_[0].name, "%s", spec.name);
    return true;
}

bool qenFilePrefsGroup::DeleteRecentFile(int32_t n) {
    const int32_t c = Capacity();
    if (n < 0 || n >= c)
        return false;
    // The gap is closed because an empty slot would end the list early; the last slot is then
    // cleared, or its entry would stand there twice.
    for (int32_t i = n; i + 1 < c; ++i)
        recent_[i] = recent_[i + 1];
    recent_[c - 1] = FileSpec();
    return true;
}

void qenFilePrefsGroup::AddRecentFile(const FileSpec& spec) {
    // The menu is rebuilt here and not in InsertRecentFile, so that LoadRecentFiles can insert
    // many entries without a rebuild for each.
    InsertRecentFile(spec);
    RebuildRecentFilesMenu();
}

bool qenFilePrefsGroup::RemoveRecentFile(int32_t n) {
    if (!DeleteRecentFile(n))
        return false;
    RebuildRecentFilesMenu();
    return true;
}

bool qenFilePrefsGroup::GetRecentFile(int32_t n, FileSpec* spec) const {
    if (!spec || n < 0 || n >= kMaxRecent || IsEmpty(recent_[n]))
        return false;
    *spec = recent_[n];
    return true;
}

int32_t qenFilePrefsGroup::CountRecentFiles() const {
    for (int32_t i = 0; i < kMaxRecent; ++i)
        if (IsEmpty(recent_[i]))
            return i;
    return kMaxRecent;
}

std::vector<std::string> qenFilePrefsGroup::RecentFiles() const {
    std::vector<std::string> paths;
    // The parts are joined with nothing between them, so the folder text has to end with its '/'.
    for (int32_t i = 0; i < CountRecentFiles(); ++i)
        paths.push_back(std::string(recent_[i].folder) + recent_[i].name);
    return paths;
}

bool qenFilePrefsGroup::SetMenuMaxFiles(int32_t count) {
    // Just the low byte is used: 261 sets 5. The menu follows at once, the file with the next
    // Save.
    const int32_t low = count & 0xFF;
    if (low > kMaxRecent)
        return false;
    if (low != Number(menuMaxFiles_)) {
        SetNumber(menuMaxFiles_, static_cast<int16_t>(low));
        RebuildRecentFilesMenu();
    }
    return true;
}

void qenFilePrefsGroup::LoadRecentFiles() {
    for (FileSpec& slot : recent_)
        slot = FileSpec();
    const std::string path = GetFilePath();
    if (path.empty())
        return;
    IniFile file(path, false);
    int skipped = 0;
    // Each insert goes to the front, so reading from the highest number down leaves 01 on top. A
    // file stored under two numbers ends up once, in the place of the lower one.
    for (int i = kMaxRecent; i >= 1; --i) {
        char pathKey[16], nameKey[16];
        std::snprintf(pathKey, sizeof pathKey, "FilePath%02d", i);
        std::snprintf(nameKey, sizeof nameKey, "FileName%02d", i);
        bool noFolder = true, noName = true;
        std::string folder = file.GetString(kRecentSection, pathKey, std::string(), &noFolder);
        const std::string name = file.GetString(kRecentSection, nameKey, std::string(), &noName);
        // An incomplete pair is passed over silently; only entries that are there but cannot be
        // held are counted as skipped.
        if (noFolder || noName || name.empty())
            continue;
        // Folders written by the Windows program use '\'.
        std::replace(folder.begin(), folder.end(), '\\', '/');
        FileSpec spec;
        if (folder.size() > kMaxStoredText || name.size() > kMaxStoredText ||
            spec.SetFolderAndName(folder.c_str(), name.c_str()) == 0 || IsEmpty(spec)) {
            ++skipped;
            continue;
        }
        InsertRecentFile(spec);
    }
    if (skipped > 0) {
        char text[200];
        std::snprintf(text, sizeof text,
                      "%d entries of the recent files list could not be read (a path too long "
                      "or damaged) and were left out.",
                      skipped);
        LOGGER_Message(text, nullptr, -1);
    }
}

void qenFilePrefsGroup::SaveRecentFiles() const {
    const std::string path = GetFilePath();
    if (path.empty())
        return;
    IniFile file(path, true);
    const int32_t n = CountRecentFiles();
    // The whole section goes first, or the higher numbers of a longer list saved earlier would
    // survive.
    file.DeleteSection(kRecentSection);
    for (int32_t i = n - 1; i >= 0; --i) {
        FileSpec spec;
        if (!GetRecentFile(i, &spec))
            continue;
        // Slot 0 is stored as number 01, which LoadRecentFiles puts back on top.
        char pathKey[16], nameKey[16];
        std::snprintf(pathKey, sizeof pathKey, "FilePath%02d", i + 1);
        std::snprintf(nameKey, sizeof nameKey, "FileName%02d", i + 1);
        file.SetString(kRecentSection, pathKey, spec.folder);
        file.SetString(kRecentSection, nameKey, spec.name);
    }
}

qenFilePrefsGroup* PREFS_GetFileGroup() { return gPrefsStore ? gPrefsStore->FileGroup() : nullptr; }

qenFilePrefsGroup& PREFS_FilePrefs() {
    // Creates the store when there is none, where PREFS_GetFileGroup answers null instead.
    if (!gPrefsStore)
        PREFS_CreateStore();
    return *gPrefsStore->FileGroup();
}
