// The preferences store and its groups: each group declares a table of its keys (name, kind,
// built-in default and how the key is read and written) and one routine resolves every key from
// the factory file and the user's file and writes back only what changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "base/base_preferences.h"
#include "base/ds_line_font.h"
#include "base/file_spec.h"

class IniFile;
class qenDialog;
class qenListPgMgrControl;

enum class PrefsKind : int8_t { Int16, Bool, Double, Text, Colour };

// A colour key's value ("r,g,b" in the files), compared by its three bytes.
struct PrefsColour {
    RGB8 rgb;
    bool operator==(const PrefsColour& other) const { return rgb.Equals(other.rgb) != 0; }
};

// How a key is resolved and whether it is written back.
enum class PrefsPolicy : int8_t {
    Chain,         // built-in default, then the factory file, then the user file; written
    UserFirst,     // the user file; the factory file (over the built-in) only when it lacks it
    UserOnly,      // the user file over the built-in default; the factory file is not read
    FactoryOnly,   // the factory file over the built-in default; never written
    ChainNoWrite,  // resolved as Chain; never written
};

using PrefsData = std::variant<int16_t, bool, double, std::string, PrefsColour>;

// A value as the program uses it and as it was last read from or written to the user file.
template <class T>
struct PrefValue {
    T current{};
    T saved{};
    bool Changed() const { return !(current == saved); }
};

// One row of a group's key table.
struct PrefsKey {
    const char* key = nullptr;
    PrefsKind kind = PrefsKind::Int16;
    PrefsPolicy policy = PrefsPolicy::Chain;
    PrefsData builtIn;
};

// A key and its value.
struct PrefsEntry {
    PrefsKey spec;
    PrefValue<PrefsData> value;

    PrefsKind kind() const { return spec.kind; }
    int16_t Number() const;  // Int16 (Bool as 0 or 1)
    const std::string& Text() const;
    void SetNumber(int16_t v);
    void SetText(const std::string& v);
};

// Where the chain routine looks a key up: one settings file, or none (a missing file).
class PrefsSource {
public:
    virtual ~PrefsSource() = default;
    // The key's value in `section`, typed by the key's kind; false (out untouched) when the
    // key is missing or does not read as that kind.
    virtual bool Read(const char* section, const PrefsKey& key, PrefsData& out) const = 0;
};

// A settings file as a source; a null file reads nothing.
class IniPrefsSource : public PrefsSource {
public:
    explicit IniPrefsSource(const IniFile* file) : file_(file) {}
    bool Read(const char* section, const PrefsKey& key, PrefsData& out) const override;

private:
    const IniFile* file_;
};

// The value of one key by its policy.
PrefsData PREFS_ResolveKey(const char* section, const PrefsKey& key, const PrefsSource& factory,
                           const PrefsSource& user);
// Writes the value in the key's kind; false for a value of another kind.
bool PREFS_WriteKey(IniFile& file, const char* section, const PrefsKey& key,
                    const PrefsData& value);

// The version every group writes ("PrefsGroupVersion" 1.0.0), packed as major << 24 | minor
// << 16 | increment.
constexpr uint32_t kPrefsGroupVersion = 1u << 24;

// Base of every preference group.
// A text cut to at most maxBytes bytes, never inside a UTF-8 sequence.
std::string PREFS_CutText(const std::string& text, size_t maxBytes);

class qenPrefsGroup {
public:
    // name: the display name (cut to 32 bytes at a character boundary; empty gives
    // "PrefsGroup <vendor> <id>"); company cut to 64 bytes (empty gives "Vendor <vendor>").
    // section: the literal of the settings files' section. The base reads the version.
    qenPrefsGroup(uint16_t vendorId, uint16_t groupId, const std::string& name,
                  const std::string& company, const char* section);
    virtual ~qenPrefsGroup();
    qenPrefsGroup(const qenPrefsGroup&) = delete;
    qenPrefsGroup& operator=(const qenPrefsGroup&) = delete;

    // Makes the group's page of the Preferences dialog through the installed page maker;
    // nothing (false) when no maker makes one for this group.
    virtual bool CreatePage(qenDialog* dialog, qenListPgMgrControl* pages);
    // Reads the version and every key of the table (then LoadOther).
    virtual void Load();
    // Run for every group once all exist.
    virtual void LateLoad() {}
    // Writes the version when it differs and every changed key (every key while the force
    // flag is set); answers the number of keys written.
    virtual int Save();
    // Run for every group at the quit.
    virtual void Apply() {}

    // The section while the group reads or writes (SectionScope), the display name otherwise.
    std::string GetName() const;
    const std::string& DisplayName() const { return name_; }
    const char* Section() const { return sectionLiteral_; }
    const std::string& Company() const { return company_; }
    // The full path of the group's own file (the factory file while the file id is 2).
    std::string GetFilePath() const;
    // 1, 0, 0 packed; each out optional.
    static uint32_t GetVersion(uint32_t* major, uint32_t* minor, uint32_t* increment);

    uint16_t GroupId() const { return groupId_; }
    uint16_t VendorId() const { return vendorId_; }
    uint32_t Version() const { return version_; }
    uint16_t folderId = 2;
    uint16_t fileId = 0;
    bool forceWrite = false;

    const std::vector<PrefsEntry>& Entries() const { return entries_; }
    std::vector<PrefsEntry>& Entries() { return entries_; }
    // The entry of a key (exact case), null when the group has no such key.
    PrefsEntry* FindEntry(const char* key);

    // While it lives, GetName answers the section literal.
    class SectionScope {
    public:
        explicit SectionScope(const qenPrefsGroup& group);
        ~SectionScope();
        SectionScope(const SectionScope&) = delete;
        SectionScope& operator=(const SectionScope&) = delete;

    private:
        const qenPrefsGroup& group_;
    };

protected:
    size_t Add(const char* key, PrefsKind kind, PrefsData builtIn,
               PrefsPolicy policy = PrefsPolicy::Chain);
    size_t AddNumber(const char* key, int16_t builtIn, PrefsPolicy p = PrefsPolicy::Chain) {
        return Add(key, PrefsKind::Int16, builtIn, p);
    }
    size_t AddBool(const char* key, bool builtIn, PrefsPolicy p = PrefsPolicy::Chain) {
        return Add(key, PrefsKind::Bool, builtIn, p);
    }
    size_t AddDouble(const char* key, double builtIn, PrefsPolicy p = PrefsPolicy::Chain) {
        return Add(key, PrefsKind::Double, builtIn, p);
    }
    size_t AddText(const char* key, const char* builtIn, PrefsPolicy p = PrefsPolicy::Chain) {
        return Add(key, PrefsKind::Text, std::string(builtIn ? builtIn : ""), p);
    }
    size_t AddColour(const char* key, const RGB8& builtIn, PrefsPolicy p = PrefsPolicy::Chain) {
        return Add(key, PrefsKind::Colour, PrefsColour{builtIn}, p);
    }
    int16_t Number(size_t index) const { return std::get<int16_t>(entries_[index].value.current); }
    void SetNumber(size_t index, int16_t v) { entries_[index].value.current = v; }
    bool Flag(size_t index) const { return std::get<bool>(entries_[index].value.current); }
    void SetFlag(size_t index, bool v) { entries_[index].value.current = v; }
    double Real(size_t index) const { return std::get<double>(entries_[index].value.current); }
    void SetReal(size_t index, double v) { entries_[index].value.current = v; }
    const std::string& Text(size_t index) const {
        return std::get<std::string>(entries_[index].value.current);
    }
    void SetText(size_t index, const std::string& v) { entries_[index].value.current = v; }
    // The current colour in place: the pointer stays valid and shows every later value.
    const RGB8* Colour(size_t index) const {
        return &std::get<PrefsColour>(entries_[index].value.current).rgb;
    }
    void SetColour(size_t index, const RGB8& c) {
        std::get<PrefsColour>(entries_[index].value.current).rgb = c;
    }
    const RGB8& SavedColour(size_t index) const {
        return std::get<PrefsColour>(entries_[index].value.saved).rgb;
    }
    bool Changed(size_t index) const { return entries_[index].value.Changed(); }

    // What a group keeps outside its table, read after the table from the same two files and
    // written after it into the user's file.
    virtual void LoadOther(const IniFile& /*own*/, const IniFile& /*factory*/) {}
    virtual int SaveOther(IniFile& /*own*/) { return 0; }

private:
    void ReadVersion();

    uint32_t version_ = 0;
    uint16_t vendorId_;
    std::string company_;
    uint16_t groupId_;
    std::string name_;
    const char* sectionLiteral_;
    mutable int sectionDepth_ = 0;
    std::vector<PrefsEntry> entries_;
};

// Units: unit code of lengths, decimals shown, decimal or d/m/s angles.
class qenUnitPrefsGroup final : public qenPrefsGroup {
public:
    static constexpr const char* kSection = "Units";
    static constexpr uint16_t kId = 11;
    qenUnitPrefsGroup();
    int16_t GetUnitType() const { return Number(unitType_); }
    void SetUnitType(int16_t value) { SetNumber(unitType_, value); }
    // As read; the formatting clamps it to 0..8 where it is used (DisplayDecimals).
    int16_t GetDisplayDecimalDigits() const { return Number(decimalDigits_); }
    void SetDisplayDecimalDigits(int16_t value) { SetNumber(decimalDigits_, value); }
    // The decimals that values are shown with: the preference within 0..8.
    int16_t DisplayDecimals() const;
    bool GetDisplayDecimalAngles() const { return Flag(decimalAngles_); }
    void SetDisplayDecimalAngles(bool value) { SetFlag(decimalAngles_, value); }
    int16_t UsesDecimalAngles() const { return GetDisplayDecimalAngles() ? 1 : 0; }
    bool IsMetric() const;
    // Writes what changed; when anything was written the change of units is announced
    // (UnitsEvents().UnitsChanged()).
    int Save() override;

private:
    size_t decimalDigits_, unitType_, decimalAngles_;
};

// General: what the interface remembers and shows (the keys the interface needs so far).
class qenGeneralPrefsGroup final : public qenPrefsGroup {
public:
    static constexpr const char* kSection = "General";
    static constexpr uint16_t kId = 14;
    qenGeneralPrefsGroup();
    bool GetToolTips() const { return Flag(toolTips_); }
    void SetToolTips(bool value) { SetFlag(toolTips_, value); }
    // Dialogs store their placement when they close.
    bool GetSaveDlgPos() const { return Flag(saveDlgPos_); }
    void SetSaveDlgPos(bool value) { SetFlag(saveDlgPos_, value); }
    // After an edit the entities that depend on the change are regenerated at once (and
    // applying edited features ends with a full update of every changed entity). On by default.
    int16_t GetAutoRegen() const { return Flag(autoRegen_) ? 1 : 0; }
    void SetAutoRegen(int16_t value) { SetFlag(autoRegen_, value != 0); }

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
    // The window layout is written at the quit.
    bool GetSavePalletPos() const { return Flag(savePalletPos_); }
    void SetSavePalletPos(bool value) { SetFlag(savePalletPos_, value); }
    // Whether the model axis and the triad are shown when the program starts.
    bool GetAxisOnStartup() const { return Flag(axisOnStartup_); }
    void SetAxisOnStartup(bool value) { SetFlag(axisOnStartup_, value); }
    bool GetTriadOnStartup() const { return Flag(triadOnStartup_); }
    void SetTriadOnStartup(bool value) { SetFlag(triadOnStartup_, value); }

    // Whether the model axis and the triad are shown now: taken from the start values at load,
    // then changed by the axis and triad commands only; never written.
    bool AxisShown() const { return axisShown_; }
    void SetAxisShown(bool shown) { axisShown_ = shown; }
    bool TriadShown() const { return triadShown_; }
    void SetTriadShown(bool shown) { triadShown_ = shown; }

    void Load() override;
    // At the quit: the window layout is written when "SavePalletPos" is on.
    void Apply() override;

    // The window layout (through the installed layout): written into the user file, read and
    // applied (with reset, palettes without a stored place go to their default places), or
    // one model window placed as the file at path (the user file when empty) keeps it.
    void SaveWindowPlacements();
    void LoadWindowPlacements(int16_t reset);
    void RestoreWindowPlacement(int16_t slot, const std::string& path = std::string());

private:
    size_t toolTips_, shortCutKeys_, toolCursors_, autoRegen_, saveDlgPos_, savePalletPos_,
        saveLastToolOption_, axisOnStartup_, triadOnStartup_, aerospaceViewDefs_, nudgeDistance_;
    bool axisShown_ = true;
    bool triadShown_ = true;
};

// Localization: the decimal comma in the number texts of the interface, and the language of
// the interface, kept as "Language_new" of the user's Strings.ini and used from the next start.
class qenLocalPrefsGroup final : public qenPrefsGroup {
public:
    static constexpr const char* kSection = "Localization";
    static constexpr uint16_t kId = 18;
    qenLocalPrefsGroup();
    int16_t GetCommaAsDecimal() const { return Flag(commaAsDecimal_) ? 1 : 0; }
    void SetCommaAsDecimal(int16_t value) { SetFlag(commaAsDecimal_, value != 0); }

    // The language as last read from or written to Strings.ini, and the one chosen; Save
    // writes the chosen one when they differ. The string table in use stays as it is.
    const std::string& StoredLanguage() const { return storedLanguage_; }
    const std::string& ChosenLanguage() const { return chosenLanguage_; }
    void SetChosenLanguage(const std::string& language) { chosenLanguage_ = language; }
    // The language files found when the group was made (IString::ListLanguages).
    const std::vector<std::string>& Languages() const { return languages_; }

    void Load() override;
    int Save() override;

private:
    size_t commaAsDecimal_;
    std::string storedLanguage_, chosenLanguage_;
    std::vector<std::string> languages_;
};

// Folder paths: the custom data root and its switch, the network place's switch, and the copy
// tool's choices (replace, source 0 user / 1 all users, destination 0 all users / 1 network or
// custom). Every key is written at every save.
class qenPathesPrefsGroup final : public qenPrefsGroup {
public:
    static constexpr const char* kSection = "Pathes";
    static constexpr uint16_t kId = 24;
    // The longest path kept.
    static constexpr size_t kMaxPath = 512;
    qenPathesPrefsGroup();
    int Save() override;
    const std::string& GetCustom() const { return Text(custom_); }
    void SetCustom(const std::string& path) { SetText(custom_, PREFS_CutText(path, kMaxPath)); }
    bool GetCustomIsChecked() const { return Flag(customIsChecked_); }
    void SetCustomIsChecked(bool value) { SetFlag(customIsChecked_, value); }
    bool GetNetworkIsChecked() const { return Flag(networkIsChecked_); }
    void SetNetworkIsChecked(bool value) { SetFlag(networkIsChecked_, value); }
    bool GetReplaceIsChecked() const { return Flag(replaceIsChecked_); }
    void SetReplaceIsChecked(bool value) { SetFlag(replaceIsChecked_, value); }
    int16_t GetSourceIndex() const { return Number(sourceIndex_); }
    void SetSourceIndex(int16_t index) { SetNumber(sourceIndex_, index); }
    int16_t GetDestinationIndex() const { return Number(destinationIndex_); }
    void SetDestinationIndex(int16_t index) { SetNumber(destinationIndex_, index); }

private:
    size_t custom_, networkIsChecked_, customIsChecked_, replaceIsChecked_, sourceIndex_,
        destinationIndex_;
};

// Skins: prefs/skin_prefs_group.h.
class qenSkinPrefsGroup;

// File associations: which document types the desktop opens with this program ("tv", "zd",
// "px", "ds", "dr6", each TRUE unless set), and their registration with the desktop
// (prefs/file_assoc.h).
class qenFileAssocPrefsGroup final : public qenPrefsGroup {
public:
    static constexpr const char* kSection = "Associations";
    static constexpr uint16_t kId = 22;
    // The keys in the order the registration takes them.
    static constexpr const char* kTypes[5] = {"tv", "zd", "px", "ds", "dr6"};
    qenFileAssocPrefsGroup();
    // Whether the type of the key ("zd" ...) is to be opened here; false for another key.
    bool GetType(const char* key) const;
    void SetType(const char* key, bool on);
    // Registers the enabled types with the desktop for the user (FileAssoc_Register with the
    // user's folders and this program); a failure is shown once in a message box.
    virtual void RegisterAssociations();

private:
    size_t index_[5] = {};
};
// What the 3D-mouse settings set in the 3D-mouse layer: the program installs its manager
// before the store is made; without one the settings reach nothing (there is no 3D mouse).
class PrefsSpaceMouse {
public:
    virtual ~PrefsSpaceMouse() = default;
    // Whether the device is to be opened at start-up.
    virtual void SetInUse(bool on) = 0;
    virtual void SetInvertRotation(bool on) = 0;
    virtual void SetInvertZoom(bool on) = 0;
    virtual void SetInvertXPan(bool on) = 0;
    virtual void SetInvertYPan(bool on) = 0;
    virtual void SetOrbitalSensitivity(double value) = 0;
    virtual void SetPanSensitivity(double value) = 0;
    virtual void SetZoomSensitivity(double value) = 0;
    // Opens or closes the device at once.
    virtual void Enable() = 0;
    virtual void Disable() = 0;
};
// Installs it (null: none); answers the one installed before.
PrefsSpaceMouse* PREFS_InstallSpaceMouse(PrefsSpaceMouse* mouse);

// The 3D mouse: whether it is used, the four inversions and the three sensitivities. Load
// pushes every value into the installed 3D-mouse layer; Save pushes what it writes, and a
// change of "SpaceMouse" opens or closes the device.
class qenSpaceMousePrefsGroup final : public qenPrefsGroup {
public:
    static constexpr const char* kSection = "Space Mouse";
    static constexpr uint16_t kId = 20;
    // The switches and the sensitivities in the order of the keys.
    enum Switch { kInUse, kInvertRotation, kInvertZoom, kInvertXPan, kInvertYPan };
    enum Sensitivity { kOrbital, kPan, kZoom };
    qenSpaceMousePrefsGroup();
    bool GetSwitch(Switch which) const { return Flag(switches_[which]); }
    void SetSwitch(Switch which, bool on) { SetFlag(switches_[which], on); }
    double GetSensitivity(Sensitivity which) const { return Real(sensitivities_[which]); }
    void SetSensitivity(Sensitivity which, double value) { SetReal(sensitivities_[which], value); }
    void Load() override;
    int Save() override;

private:
    size_t switches_[5] = {};
    size_t sensitivities_[3] = {};
};
// The constraint colours come with their page; until then the group holds its version only.
// What the constraint colour preferences read and set in the constraint module: the colours of
// the constraint states (1 over-, 2 under-, 3 fully defined, 4 fixed) and whether the sketch's
// constraint layer is shown. The program installs the module's; without one the values are
// kept here.
class PrefsConstraintColours {
public:
    virtual ~PrefsConstraintColours() = default;
    virtual RGB8 GetPen(int16_t state) = 0;
    // Answers the colour before.
    virtual RGB8 SetPen(int16_t state, const RGB8& colour) = 0;
    virtual int16_t GetLayerMode() = 0;
    // Shows or hides the layer; answers the mode before.
    virtual int16_t SetLayerMode(int16_t mode) = 0;
};
// Installs them (null: the values kept here); answers the ones installed before.
PrefsConstraintColours* PREFS_InstallConstraintColours(PrefsConstraintColours* colours);
PrefsConstraintColours& PREFS_ConstraintColours();

// The constraint colours ("DCM"), made only under product option A: the four state colours and
// the constraint layer's mode, current in the constraint module and written when changed.
class qenDCMPrefsGroup final : public qenPrefsGroup {
public:
    static constexpr const char* kSection = "DCM";
    static constexpr uint16_t kId = 19;
    // The keys of states 1 to 4 and their built-in colours.
    static constexpr const char* kKeys[4] = {"OverDefined", "UnderDefined", "FullyDefined",
                                             "FixedDefined"};
    static const RGB8 kBuiltIn[4];
    static constexpr const char* kLayerKey = "ShowConstrLayer";
    qenDCMPrefsGroup();
    // State 1 to 4 (another state: black, nothing set).
    RGB8 GetPen(int16_t state) const;
    RGB8 SetPen(int16_t state, const RGB8& colour);
    bool GetShowLayer() const;
    void SetShowLayer(bool on);

protected:
    void LoadOther(const IniFile& own, const IniFile& factory) override;
    int SaveOther(IniFile& own) override;

private:
    RGB8 saved_[4];
    int16_t savedLayer_ = 0;
};

class qenColorPrefsGroup;
class qenDisplayPrefsGroup;
class qenDraftAsstPrefsGroup;
class qenFilePrefsGroup;
class qenGridPrefsGroup;
class qenCopyingPrefsGroup;
class qenSelectPrefsGroup;

// Visits the store's groups (the Preferences dialog makes its pages with it).
class PrefsGroupVisitor {
public:
    virtual ~PrefsGroupVisitor() = default;
    virtual bool Begin(int32_t count) {
        (void)count;
        return true;
    }
    // False ends the walk.
    virtual bool Visit(qenPrefsGroup& group) = 0;
    virtual void End() {}
};

// The single owner of all preference groups, reached through gPrefsStore.
class PrefsStore {
public:
    // Creates the groups in their fixed order; each reads its files as it is made.
    PrefsStore();
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    qenColorPrefsGroup* ColorGroup() const { return colorGroup_; }
    qenDCMPrefsGroup* DCMGroup() const { return dcmGroup_; }
    qenDisplayPrefsGroup* DisplayGroup() const { return displayGroup_; }
    qenDraftAsstPrefsGroup* DraftAsstGroup() const { return draftAsstGroup_; }
    qenFileAssocPrefsGroup* FileAssocGroup() const { return fileAssocGroup_; }
    qenFilePrefsGroup* FileGroup() const { return fileGroup_; }
    qenGeneralPrefsGroup* GeneralGroup() const { return generalGroup_; }
    qenGridPrefsGroup* GridGroup() const { return gridGroup_; }
    qenLocalPrefsGroup* LocalGroup() const { return localGroup_; }
    qenCopyingPrefsGroup* CopyingGroup() const { return copyingGroup_; }
    qenPathesPrefsGroup* PathesGroup() const { return pathesGroup_; }
    qenSelectPrefsGroup* SelectGroup() const { return selectGroup_; }
    qenSkinPrefsGroup* SkinGroup() const { return skinGroup_; }
    qenSpaceMousePrefsGroup* SpaceMouseGroup() const { return spaceMouseGroup_; }
    qenUnitPrefsGroup* UnitGroup() const { return unitGroup_; }

    // Every group in creation order.
    const std::vector<std::unique_ptr<qenPrefsGroup>>& Groups() const { return groups_; }
    // Appends a group (the store owns it); 0 for none.
    int16_t AddGroup(std::unique_ptr<qenPrefsGroup> group);
    // The first group whose display name is the text exactly; null when none is.
    qenPrefsGroup* FindGroup(const char* name) const;
    // Begin with the count; while it answers true, Visit each group until one answers false;
    // End always.
    void ForEachGroup(PrefsGroupVisitor& visitor) const;
    // Reads [Misc] of the file (file id 2: the factory file) and the user's name and company.
    // File id 0 runs every group's LateLoad; any other reloads every group from that file and
    // writes every key of it into the user's file. Returns 1.
    int16_t Load(int16_t folderId, int16_t fileId);
    // Writes [Misc] into the user's file and the name and company into the registration file.
    int16_t Save();
    // Every group's Apply, in order.
    void ApplyAll();

    // [Misc].
    bool snapToLockedObjects = false;
    bool autoConstraints = false;
    bool selectMode = true;
    double modelStartScale = 1.0;
    // "Registration": "Name" and "Company".
    std::string userName;
    std::string userCompany;
    // The file of the document being edited.
    FileSpec currentFile;

    // The drawing scale of a new document's views and of a fit that found nothing to fit: 1 is
    // full size, 72 pixels to the inch (0 is one model unit, an inch, per pixel: a view some
    // hundred inches across in which a part of a few inches is a speck). The settings files may
    // set it ("PageScale" of [View], the user's over the factory file's); Load reads it.
    double pageScale = 1.0;
    // The axis and triad shown are the general group's (AxisShown, TriadShown); the grid's
    // state is the grid group's (prefs/grid_prefs_group.h).

private:
    template <class G> G* Make();
    std::vector<std::unique_ptr<qenPrefsGroup>> groups_;
    qenColorPrefsGroup* colorGroup_ = nullptr;
    qenDCMPrefsGroup* dcmGroup_ = nullptr;
    qenDisplayPrefsGroup* displayGroup_ = nullptr;
    qenDraftAsstPrefsGroup* draftAsstGroup_ = nullptr;
    qenFileAssocPrefsGroup* fileAssocGroup_ = nullptr;
    qenFilePrefsGroup* fileGroup_ = nullptr;
    qenGeneralPrefsGroup* generalGroup_ = nullptr;
    qenGridPrefsGroup* gridGroup_ = nullptr;
    qenLocalPrefsGroup* localGroup_ = nullptr;
    qenCopyingPrefsGroup* copyingGroup_ = nullptr;
    qenPathesPrefsGroup* pathesGroup_ = nullptr;
    qenSelectPrefsGroup* selectGroup_ = nullptr;
    qenSkinPrefsGroup* skinGroup_ = nullptr;
    qenSpaceMousePrefsGroup* spaceMouseGroup_ = nullptr;
    qenUnitPrefsGroup* unitGroup_ = nullptr;
};

// The store; null before PREFS_CreateStore and after PREFS_DestroyStore.
extern PrefsStore* gPrefsStore;

// What the foundation's services read of the preferences, answered from the store while there
// is one (gPrefsStore) and by the built-in defaults otherwise; the program installs it at
// start-up (BasePrefs_Install).
const BasePreferences& PREFS_BasePreferences();

// The start-up: creates the store (replacing one that exists) from the factory and user files
// of the settings folder, reads [Misc], the user's name and company and runs every LateLoad;
// then the tools' last options are read or reset by "Save Last Tool's Option"; the current
// document file is an empty file named with text 605. Returns 1.
int16_t PREFS_CreateStore();
// The shut-down: writes the tools' last options when the general group asks for it, then
// destroys the store; harmless when there is none. Tests use it as the reset.
void PREFS_DestroyStore();
// Every group's Apply (the quit), when there is a store.
void PREFS_ApplyAll();

// The tools' remembered options, reached at start-up and shut-down through what the program
// installs (the curve tools keep them).
class PrefsToolOptions {
public:
    virtual ~PrefsToolOptions() = default;
    virtual void Load() {}
    virtual void SetDefaults() {}
    virtual void Save() {}
};
// Installs them (null: nothing is done); answers the ones installed before.
PrefsToolOptions* PREFS_InstallToolOptions(PrefsToolOptions* options);

// The maker of the groups' pages in the Preferences dialog, installed by the interface.
class PrefsPageMaker {
public:
    virtual ~PrefsPageMaker() = default;
    // Makes the group's page on the dialog's page list; false when this group has none.
    virtual bool MakePage(qenPrefsGroup& group, qenDialog* dialog,
                          qenListPgMgrControl* pages) = 0;
};
// Installs it (null: no group makes a page); answers the one installed before.
PrefsPageMaker* PREFS_InstallPageMaker(PrefsPageMaker* maker);

// A text cut to at most maxBytes bytes, never inside a UTF-8 sequence.
std::string PREFS_CutText(const std::string& text, size_t maxBytes);
