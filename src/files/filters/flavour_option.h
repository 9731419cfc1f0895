// The one option of the filters that write a chosen version of their format: a group box with a
// drop-down of versions on the filter's options page, the chosen index ("FlavorExport" in the
// filter's settings section), shown in the export direction only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/filters/file_filter.h"

class FlavourOption {
public:
    FlavourOption(int32_t listId, uint32_t labelText, std::vector<std::string> items,
                  uint32_t settingDefault);

    // The filter's BuildOptionControls after the base stored the direction: in the export
    // direction with owner and page, makes the controls once (and loads the setting), shows
    // them with the chosen item selected and answers 1; otherwise 0.
    int16_t Build(qenFileFilterC& filter);
    // Hides the controls in the export direction with an owner; true when it did.
    bool Hide(const qenFileFilterC& filter);
    // OK in the export direction: the chosen index becomes the list's selected one (unchanged
    // when none is selected).
    void OnEvent(const qenFileFilterC& filter, int32_t id, int32_t reason);
    bool ActsOnSettings(const qenFileFilterC& filter) const;

    uint32_t index = 0;  // the chosen item; outside the list when a stored value was
    const std::vector<std::string>& Items() const { return items_; }
    uint32_t SettingDefault() const { return default_; }
    bool Built() const { return list_ != 0; }

private:
    int32_t listId_;
    uint32_t labelText_;
    std::vector<std::string> items_;
    uint32_t default_;
    FilterOptionsPage::Control group_ = 0;
    FilterOptionsPage::Control list_ = 0;
};

// Sets the native document format version for the life of the scope and puts back the one in
// force before on every exit.
class FormatVersionScope {
public:
    explicit FormatVersionScope(int16_t version);
    ~FormatVersionScope();
    FormatVersionScope(const FormatVersionScope&) = delete;
    FormatVersionScope& operator=(const FormatVersionScope&) = delete;

private:
    int16_t before_;
};
