// The preferences store and its groups: each group knows its settings-file section and the
// key name, kind and built-in default of each of its preferences.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/base_preferences.h"

class IniFile;

enum class PrefsKind : int8_t { Int16, Bool, Text };

// One preference: key name, kind, built-in default and current value.
struct PrefsEntry {
    const char* key = nullptr;
    PrefsKind kind = PrefsKind::Int16;
    int16_t defaultNumber = 0;      // Int16 and Bool (0 or 1)
    std::string defaultText;        // Text
    int16_t number = 0;
    std::string text;
};

// Base of every preference group: its section name and its table of entries.
class qenPrefsGroup {
public:
    qenPrefsGroup(uint16_t groupId, const char* section);
    virtual ~qenPrefsGroup();
    qenPrefsGroup(const qenPrefsGroup&) = delete;
    qenPrefsGroup& operator=(const qenPrefsGroup&) = delete;

    uint16_t GroupId() const { return groupId_; }
    // The section of the settings files that holds the group's keys.
    const char* Section() const { return section_; }

    const std::vector<PrefsEntry>& Entries() const { return entries_; }
    std::vector<PrefsEntry>& Entries() { return entries_; }
    // The entry of a key (exact case), null when the group has no such key.
    PrefsEntry* FindEntry(const char* key);
    // Every entry back to its built-in default.
    virtual void ResetToDefaults();
    // Reads what the entries do not describe from a settings file (after the entries).
    virtual void ReadFrom(const IniFile& /*file*/) {}

protected:
    size_t AddNumber(const char* key, int16_t defaultValue);
    size_t AddBool(const char* key, bool defaultValue);
    size_t AddText(const char* key, const char* defaultValue);
    int16_t Number(size_t index) const { return entries_[index].number; }
    void SetNumber(size_t index, int16_t value) { entries_[index].number = value; }
    bool Flag(size_t index) const { return entries_[index].number != 0; }
    void SetFlag(size_t index, bool value) { entries_[index].number = value ? 1 : 0; }
    const std::string& Text(size_t index) const { return entries_[index].text; }
    void SetText(size_t index, const std::string& value) { entries_[index].text = value; }

private:
    uint16_t groupId_;
    const char* section_;
    std::vector<PrefsEntry> entries_;
};

// Units: unit code of lengths, decimals shown, decimal or d/m/s angles.
class qenUnitPrefsGroup : public qenPrefsGroup {
public:
    static constexpr const char* kSection = "Units";
    qenUnitPrefsGroup();
    int16_t GetUnitType() const { return Number(unitType_); }
    void SetUnitType(int16_t value) { SetNumber(unitType_, value); }
    int16_t GetDisplayDecimalDigits() const { return Number(decimalDigits_); }
    void SetDisplayDecimalDigits(int16_t value) { SetNumber(decimalDigits_, value); }
    bool GetDisplayDecimalAngles() const { return Flag(decimalAngles_); }
    void SetDisplayDecimalAngles(bool value) { SetFlag(decimalAngles_, value); }

private:
    size_t unitType_, decimalDigits_, decimalAngles_;
};

// General: what the interface remembers and shows (the keys the interface needs so far).
class qenGeneralPrefsGroup : public qenPrefsGroup {
public:
    static constexpr const char* kSection = "General";
    qenGeneralPrefsGroup();
    bool GetToolTips() const { return Flag(toolTips_); }
    void SetToolTips(bool value) { SetFlag(toolTips_, value); }
    // Dialogs store their placement when they close.
    bool GetSaveDlgPos() const { return Flag(saveDlgPos_); }
    void SetSaveDlgPos(bool value) { SetFlag(saveDlgPos_, value); }
    // Non-zero: applying edited features ends with a full update of every changed entity.
    int16_t GetAutoRegen() const { return Number(autoRegen_); }
    void SetAutoRegen(int16_t value) { SetNumber(autoRegen_, value); }

    // Tools show their own cursors (off: every tool shows cursor 1).
    bool GetToolCursors() const { return Flag(toolCursors_); }
    void SetToolCursors(bool value) { SetFlag(toolCursors_, value); }
    // The step by which the arrow keys nudge the selection while the select tool runs (0: the
    // arrows scroll instead); kept as text so that fractions survive.
    double GetNudgeDistance() const;
    void SetNudgeDistance(double value);
    // The axis convention of the standard planes.
    bool GetAerospaceViewDefs() const { return Flag(aerospaceViewDefs_); }
    void SetAerospaceViewDefs(bool value) { SetFlag(aerospaceViewDefs_, value); }
    // The tools' remembered options are read at start-up and written at shut-down.
    bool GetSaveLastToolOption() const { return Flag(saveLastToolOption_); }
    void SetSaveLastToolOption(bool value) { SetFlag(saveLastToolOption_, value); }
    // Single keys typed while a tool waits run their commands (off: they run nothing and the
    // palette tips show no keys).
    bool GetShortCutKeys() const { return Flag(shortCutKeys_); }
    void SetShortCutKeys(bool value) { SetFlag(shortCutKeys_, value); }

private:
    size_t toolTips_, saveDlgPos_, autoRegen_, toolCursors_, nudgeDistance_, aerospaceViewDefs_,
        saveLastToolOption_, shortCutKeys_;
};

// Localization: decimal comma in number texts.
class qenLocalPrefsGroup : public qenPrefsGroup {
public:
    static constexpr const char* kSection = "Localization";
    qenLocalPrefsGroup();
    int16_t GetCommaAsDecimal() const { return Number(commaAsDecimal_); }
    void SetCommaAsDecimal(int16_t value) { SetNumber(commaAsDecimal_, value); }

private:
    size_t commaAsDecimal_;
};

// Folder paths: the custom data root and its switch.
class qenPathesPrefsGroup : public qenPrefsGroup {
public:
    static constexpr const char* kSection = "Pathes";
    qenPathesPrefsGroup();
    const std::string& GetCustom() const { return Text(custom_); }
    void SetCustom(const std::string& path) { SetText(custom_, path); }
    bool GetCustomIsChecked() const { return Flag(customIsChecked_); }
    void SetCustomIsChecked(bool value) { SetFlag(customIsChecked_, value); }

private:
    size_t custom_, customIsChecked_;
};

// Skins: the skin in use ("None" for none) and the base skin ("Default" or "Classic").
class qenSkinPrefsGroup : public qenPrefsGroup {
public:
    static constexpr const char* kSection = "Skins";
    static constexpr const char* kNoSkinName = "None";
    static constexpr const char* kDefaultBaseSkin = kDefaultBaseSkinName;
    qenSkinPrefsGroup();
    const std::string& GetSkinName() const { return Text(skinName_); }
    void SetSkinName(const std::string& name) { SetText(skinName_, name); }
    // The base skin is decided by the group, not read from a key.
    const std::string& GetBaseSkinName() const { return baseSkinName_; }
    void SetBaseSkinName(const std::string& name) { baseSkinName_ = name; }
    void ResetToDefaults() override;

    // Element types 0..8 of a skin (palette strips, message line, trackball, show/hide, tree).
    static constexpr int kNumSkinTypes = 9;
    // n 0..8: the skin's "Main options" flag "<element>.Enable" of that element type (0 while
    // no skin file gave it); n 9: a skin is in use (not "None") whose name differs from the
    // base skin's. Other n: 0.
    int16_t IsOptionChanged(int n) const;
    void SetElementEnabled(int n, bool on);
    // The skin colour (red, green, blue), the background of skinned palettes.
    struct SkinColor {
        int red = 117, green = 117, blue = 143;
    };
    const SkinColor& GetSkinColor() const { return skinColor_; }
    void SetSkinColor(const SkinColor& colour) { skinColor_ = colour; }

private:
    size_t skinName_;
    std::string baseSkinName_;
    bool elementEnabled_[kNumSkinTypes] = {};
    SkinColor skinColor_;
};

class qenColorPrefsGroup;
class qenDisplayPrefsGroup;

// The single owner of all preference groups, reached through gPrefsStore.
class PrefsStore {
public:
    PrefsStore();
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    qenColorPrefsGroup* ColorGroup() const { return colorGroup_; }
    qenUnitPrefsGroup* UnitGroup() const { return unitGroup_; }
    qenGeneralPrefsGroup* GeneralGroup() const { return generalGroup_; }
    qenLocalPrefsGroup* LocalGroup() const { return localGroup_; }
    qenPathesPrefsGroup* PathesGroup() const { return pathesGroup_; }
    qenSkinPrefsGroup* SkinGroup() const { return skinGroup_; }
    qenDisplayPrefsGroup* DisplayGroup() const { return displayGroup_; }

    // Every group in creation order.
    const std::vector<std::unique_ptr<qenPrefsGroup>>& Groups() const { return groups_; }
    // The group of a section name (exact case), null when there is none.
    qenPrefsGroup* FindGroup(const char* section) const;
    // Every preference of every group back to its built-in default.
    void ResetToDefaults();
    // Reads every preference from the factory file (built-in value as default), then from the
    // user's file with the factory value as default, the page scale too. Missing files or keys
    // keep the default.
    void Load(const std::string& factoryPath, const std::string& userPath);

    // The drawing scale of a new document's views and of a fit that found nothing to fit: 1 is
    // full size, 72 pixels to the inch (0 is one model unit, an inch, per pixel: a view some
    // hundred inches across in which a part of a few inches is a speck). The settings files may
    // set it ("PageScale" of [View]); Load reads it.
    double pageScale = 1.0;
    // Whether the model axis is shown: what the view needs of the general preferences until
    // that key exists. The grid's state is the grid group's (prefs/grid_prefs_group.h).
    uint8_t axisShown = 0;
    uint8_t triadShown = 1;

private:
    template <class G> G* Add();
    std::vector<std::unique_ptr<qenPrefsGroup>> groups_;
    qenColorPrefsGroup* colorGroup_ = nullptr;
    qenLocalPrefsGroup* localGroup_ = nullptr;
    qenPathesPrefsGroup* pathesGroup_ = nullptr;
    qenSkinPrefsGroup* skinGroup_ = nullptr;
    qenUnitPrefsGroup* unitGroup_ = nullptr;
    qenGeneralPrefsGroup* generalGroup_ = nullptr;
    qenDisplayPrefsGroup* displayGroup_ = nullptr;
};

// The store; null before PREFS_CreateStore and after PREFS_DestroyStore.
extern PrefsStore* gPrefsStore;

// What the foundation's services read of the preferences, answered from the store while there
// is one (gPrefsStore) and by the built-in defaults otherwise; the program installs it at
// start-up (BasePrefs_Install).
const BasePreferences& PREFS_BasePreferences();

// Creates the store with built-in defaults (replacing one that exists); returns 1.
int16_t PREFS_CreateStore();
// Destroys the store; harmless when there is none. Tests use it as the reset.
void PREFS_DestroyStore();
