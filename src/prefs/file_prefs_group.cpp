// The filing preferences: recent files, network sharing, current document file.
#include "prefs/file_prefs_group.h"

#include <algorithm>

namespace {
qenFilePrefsGroup* gFilePrefs = nullptr;
void (*gRecentChanged)() = nullptr;

void RecentChanged() {
    if (gRecentChanged)
        gRecentChanged();
}
}  // namespace

void qenFilePrefsGroup::SetRecentChangedHook(void (*hook)()) { gRecentChanged = hook; }

bool qenFilePrefsGroup::SetRecentFile(int32_t n, FileSpec* spec) const {
    if (!spec || n < 0 || n >= static_cast<int32_t>(recent_.size()))
        return false;
    return spec->SetFullPath(recent_[n].c_str()) != 0 || spec->name[0] != '\0';
}

void qenFilePrefsGroup::AddRecentFile(const FileSpec& spec) {
    char path[kFileSpecTextSize * 2];
    if (!spec.GetFullPath(path, sizeof path))
        return;
    const std::string p(path);
    recent_.erase(std::remove(recent_.begin(), recent_.end(), p), recent_.end());
    recent_.insert(recent_.begin(), p);
    if (recent_.size() > 10)
        recent_.resize(10);
    RecentChanged();
}

void qenFilePrefsGroup::RemoveRecentFile(int32_t n) {
    if (n >= 0 && n < static_cast<int32_t>(recent_.size())) {
        recent_.erase(recent_.begin() + n);
        RecentChanged();
    }
}

qenFilePrefsGroup& PREFS_FilePrefs() {
    if (!gFilePrefs)
        gFilePrefs = new qenFilePrefsGroup();
    return *gFilePrefs;
}

void PREFS_ResetFilePrefs() {
    delete gFilePrefs;
    gFilePrefs = nullptr;
}
