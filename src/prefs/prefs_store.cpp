// The preferences store and the groups the foundation reads, with their built-in defaults.
#include "prefs/prefs_store.h"

#include "prefs/grid_prefs_group.h"

#include "base/ini_file.h"
#include "prefs/color_prefs_group.h"
#include "prefs/copying_prefs_group.h"
#include "prefs/display_prefs_group.h"
#include "prefs/draft_asst_prefs_group.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

PrefsStore* gPrefsStore = nullptr;

// ---- qenPrefsGroup ------------------------------------------------------------------------

qenPrefsGroup::qenPrefsGroup(uint16_t groupId, const char* section)
    : groupId_(groupId), section_(section) {}

qenPrefsGroup::~qenPrefsGroup() = default;

PrefsEntry* qenPrefsGroup::FindEntry(const char* key) {
    if (!key)
        return nullptr;
    for (PrefsEntry& entry : entries_)
        if (std::strcmp(entry.key, key) == 0)
            return &entry;
    return nullptr;
}

void qenPrefsGroup::ResetToDefaults() {
    for (PrefsEntry& entry : entries_) {
        entry.number = entry.defaultNumber;
        entry.text = entry.defaultText;
    }
}

size_t qenPrefsGroup::AddNumber(const char* key, int16_t defaultValue) {
    PrefsEntry entry;
    entry.key = key;
    entry.kind = PrefsKind::Int16;
    entry.defaultNumber = defaultValue;
    entry.number = defaultValue;
    entries_.push_back(std::move(entry));
    return entries_.size() - 1;
}

size_t qenPrefsGroup::AddBool(const char* key, bool defaultValue) {
    size_t index = AddNumber(key, defaultValue ? 1 : 0);
    entries_[index].kind = PrefsKind::Bool;
    return index;
}

size_t qenPrefsGroup::AddText(const char* key, const char* defaultValue) {
    PrefsEntry entry;
    entry.key = key;
    entry.kind = PrefsKind::Text;
    entry.defaultText = defaultValue ? defaultValue : "";
    entry.text = entry.defaultText;
    entries_.push_back(std::move(entry));
    return entries_.size() - 1;
}

// ---- the groups ---------------------------------------------------------------------------

qenUnitPrefsGroup::qenUnitPrefsGroup() : qenPrefsGroup(11, kSection) {
    unitType_ = AddNumber("UnitType", 1);
    decimalDigits_ = AddNumber("DisplayDecimalDigits", 3);
    decimalAngles_ = AddBool("DisplayDecimalAngles", false);
}

qenGeneralPrefsGroup::qenGeneralPrefsGroup() : qenPrefsGroup(14, kSection) {
    toolTips_ = AddBool("ToolTips", true);
    saveDlgPos_ = AddBool("SaveDlgPos", true);
    autoRegen_ = AddNumber("AutoRegen", 0);
    toolCursors_ = AddBool("ToolCursors", true);
    nudgeDistance_ = AddText("NudgeDistance", "0");
    aerospaceViewDefs_ = AddBool("AerospaceViewDefs", false);
    saveLastToolOption_ = AddBool("Save Last Tool's Option", true);
    shortCutKeys_ = AddBool("ShortCutKeys", true);
}

double qenGeneralPrefsGroup::GetNudgeDistance() const {
    const double v = std::strtod(Text(nudgeDistance_).c_str(), nullptr);
    return std::isfinite(v) ? v : 0.0;
}

void qenGeneralPrefsGroup::SetNudgeDistance(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", std::isfinite(value) ? value : 0.0);
    SetText(nudgeDistance_, text);
}

qenLocalPrefsGroup::qenLocalPrefsGroup() : qenPrefsGroup(18, kSection) {
    commaAsDecimal_ = AddBool("CommaAsDecimal", false);
}

qenPathesPrefsGroup::qenPathesPrefsGroup() : qenPrefsGroup(24, kSection) {
    custom_ = AddText("Custom", "");
    customIsChecked_ = AddBool("CustomIsChecked", false);
}

qenSkinPrefsGroup::qenSkinPrefsGroup()
    : qenPrefsGroup(23, kSection), baseSkinName_(kDefaultBaseSkin) {
    skinName_ = AddText("SkinName", kNoSkinName);
}

void qenSkinPrefsGroup::ResetToDefaults() {
    qenPrefsGroup::ResetToDefaults();
    baseSkinName_ = kDefaultBaseSkin;
    for (bool& on : elementEnabled_)
        on = false;
    skinColor_ = SkinColor();
}

int16_t qenSkinPrefsGroup::IsOptionChanged(int n) const {
    if (n >= 0 && n < kNumSkinTypes)
        return elementEnabled_[n] ? 1 : 0;
    if (n == kNumSkinTypes)
        return GetSkinName() != kNoSkinName && GetSkinName() != baseSkinName_ ? 1 : 0;
    return 0;
}

void qenSkinPrefsGroup::SetElementEnabled(int n, bool on) {
    if (n >= 0 && n < kNumSkinTypes)
        elementEnabled_[n] = on;
}

// ---- PrefsStore ---------------------------------------------------------------------------

template <class G> G* PrefsStore::Add() {
    auto group = std::make_unique<G>();
    G* raw = group.get();
    groups_.push_back(std::move(group));
    return raw;
}

PrefsStore::PrefsStore() {
    // Creation order of the full store, restricted to the groups built so far.
    colorGroup_ = Add<qenColorPrefsGroup>();
    generalGroup_ = Add<qenGeneralPrefsGroup>();
    localGroup_ = Add<qenLocalPrefsGroup>();
    pathesGroup_ = Add<qenPathesPrefsGroup>();
    skinGroup_ = Add<qenSkinPrefsGroup>();
    unitGroup_ = Add<qenUnitPrefsGroup>();
    displayGroup_ = Add<qenDisplayPrefsGroup>();
    Add<qenGridPrefsGroup>();
    Add<qenSelectPrefsGroup>();
    Add<qenDraftAsstPrefsGroup>();
    Add<qenCopyingPrefsGroup>();
}

PrefsStore::~PrefsStore() = default;

qenPrefsGroup* PrefsStore::FindGroup(const char* section) const {
    if (!section)
        return nullptr;
    for (const auto& group : groups_)
        if (std::strcmp(group->Section(), section) == 0)
            return group.get();
    return nullptr;
}

void PrefsStore::ResetToDefaults() {
    for (const auto& group : groups_)
        group->ResetToDefaults();
}

int16_t PREFS_CreateStore() {
    PREFS_DestroyStore();
    gPrefsStore = new PrefsStore();
    return 1;
}

void PREFS_DestroyStore() {
    delete gPrefsStore;
    gPrefsStore = nullptr;
}

namespace {

// The foundation's preferences read from the store, or the built-in defaults without one.
class StorePreferences : public BasePreferences {
public:
    int DisplayDecimalDigits() const override {
        const qenUnitPrefsGroup* units = gPrefsStore ? gPrefsStore->UnitGroup() : nullptr;
        return units ? units->GetDisplayDecimalDigits() : BasePreferences::DisplayDecimalDigits();
    }
    bool CommaAsDecimal() const override {
        const qenLocalPrefsGroup* local = gPrefsStore ? gPrefsStore->LocalGroup() : nullptr;
        return local ? local->GetCommaAsDecimal() != 0 : BasePreferences::CommaAsDecimal();
    }
    int16_t UnitType() const override {
        const qenUnitPrefsGroup* units = gPrefsStore ? gPrefsStore->UnitGroup() : nullptr;
        return units ? units->GetUnitType() : BasePreferences::UnitType();
    }
    bool HavePathPrefs() const override { return gPrefsStore && gPrefsStore->PathesGroup(); }
    bool CustomFolderChecked() const override {
        return HavePathPrefs() && gPrefsStore->PathesGroup()->GetCustomIsChecked();
    }
    std::string CustomFolder() const override {
        return HavePathPrefs() ? gPrefsStore->PathesGroup()->GetCustom() : std::string();
    }
    std::string SkinName() const override {
        const qenSkinPrefsGroup* skin = gPrefsStore ? gPrefsStore->SkinGroup() : nullptr;
        return skin ? skin->GetSkinName() : BasePreferences::SkinName();
    }
    std::string BaseSkinName() const override {
        const qenSkinPrefsGroup* skin = gPrefsStore ? gPrefsStore->SkinGroup() : nullptr;
        return skin ? skin->GetBaseSkinName() : BasePreferences::BaseSkinName();
    }
};

} // namespace

const BasePreferences& PREFS_BasePreferences() {
    static const StorePreferences prefs;
    return prefs;
}

namespace {

// Reads each entry of every group from one file, keeping the current value as the default.
void ReadGroupsFrom(const std::vector<std::unique_ptr<qenPrefsGroup>>& groups,
                    const std::string& path) {
    if (path.empty())
        return;
    IniFile file(path, false);
    for (const auto& group : groups) {
        for (PrefsEntry& entry : group->Entries()) {
            switch (entry.kind) {
            case PrefsKind::Int16:
                entry.number = file.GetINT16(group->Section(), entry.key, entry.number);
                break;
            case PrefsKind::Bool:
                entry.number = file.GetBOOL(group->Section(), entry.key, entry.number != 0) ? 1 : 0;
                break;
            case PrefsKind::Text:
                entry.text = file.GetString(group->Section(), entry.key, entry.text);
                break;
            }
        }
        group->ReadFrom(file);
    }
}

} // namespace

void PrefsStore::Load(const std::string& factoryPath, const std::string& userPath) {
    ReadGroupsFrom(groups_, factoryPath);
    ReadGroupsFrom(groups_, userPath);
    for (const std::string& path : {factoryPath, userPath}) {
        if (path.empty())
            continue;
        const double scale = IniFile(path, false).GetDFLOAT("View", "PageScale", pageScale);
        if (std::isfinite(scale) && scale >= 0.0)
            pageScale = scale;
    }
}
