// The version list option of the filters and the format-version scope.
#include "files/filters/flavour_option.h"

#include <utility>

#include "base/app_folders.h"
#include "base/istring.h"

namespace {
constexpr FilterRect kGroupRect{157, 21, 280, 64};
constexpr FilterRect kListRect{162, 37, 275, 189};
}  // namespace

FlavourOption::FlavourOption(int32_t listId, uint32_t labelText, std::vector<std::string> items,
                             uint32_t settingDefault)
    : listId_(listId), labelText_(labelText), items_(std::move(items)), default_(settingDefault) {}

bool FlavourOption::ActsOnSettings(const qenFileFilterC& filter) const {
    return filter.Owner() && filter.Page() && filter.Direction() == 0;
}

int16_t FlavourOption::Build(qenFileFilterC& filter) {
    if (!ActsOnSettings(filter))
        return 0;
    FilterOptionsPage* page = filter.Page();
    if (!group_ && !list_) {
        group_ = page->AddGroupBox(kGroupRect, IStringRef(labelText_).Text());
        list_ = page->AddDropDown(listId_, kListRect, items_);
        filter.LoadSettings();
    }
    if (!group_ || !list_)
        return 0;
    page->Show(group_, true);
    page->Select(list_, index < items_.size() ? static_cast<int32_t>(index) : -1);
    page->Show(list_, true);
    return 1;
}

bool FlavourOption::Hide(const qenFileFilterC& filter) {
    if (!filter.Owner() || filter.Direction() != 0 || !filter.Page())
        return false;
    if (group_)
        filter.Page()->Show(group_, false);
    if (list_)
        filter.Page()->Show(list_, false);
    return true;
}

void FlavourOption::OnEvent(const qenFileFilterC& filter, int32_t id, int32_t reason) {
    if (id != qenFileFilterC::kOkItem || reason != qenFileFilterC::kPushReason ||
        filter.Direction() != 0 || !filter.Page() || !list_)
        return;
    const int32_t selected = filter.Page()->Selected(list_);
    if (selected >= 0)
        index = static_cast<uint32_t>(selected);
}

FormatVersionScope::FormatVersionScope(int16_t version) : before_(GetFileFormatVersion()) {
    SetFileFormatVersion(version);
}

FormatVersionScope::~FormatVersionScope() { SetFileFormatVersion(before_); }
