// The filing preferences: recent files, network sharing, compact files, checks on open.
#include "prefs/file_prefs_group.h"

#include <algorithm>

#include "base/istring.h"

namespace {
void (*gRecentChanged)() = nullptr;

void RecentChanged() {
    if (gRecentChanged)
        gRecentChanged();
}

std::string FilingName() {
    IStringRef text(3501);
    return text.HasText() ? std::string(text.Text()) : std::string();
}
}  // namespace

qenFilePrefsGroup::qenFilePrefsGroup()
    : qenPrefsGroup(1, kId, FilingName(), "Brannock Solutions, Inc.", kSection) {
    netFileSharing_ = AddBool("NetFileSharing", false);
    compactFile_ = AddBool("CompactFile", true);
    acisCheckOnOpen_ = AddBool("AcisCheckOnOpen", false);
    Load();
}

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

qenFilePrefsGroup* PREFS_GetFileGroup() { return gPrefsStore ? gPrefsStore->FileGroup() : nullptr; }

qenFilePrefsGroup& PREFS_FilePrefs() {
    if (!gPrefsStore)
        PREFS_CreateStore();
    return *gPrefsStore->FileGroup();
}
