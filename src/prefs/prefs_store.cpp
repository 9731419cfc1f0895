// The preferences store, the group base with its one chain routine over key tables, and the
// groups that need no file of their own.
#include "prefs/prefs_store.h"

#include "base/app_folders.h"
#include "base/document_units.h"
#include "base/ini_file.h"
#include "base/istring.h"
#include "base/product_table.h"
#include "base/unit_events.h"
#include "prefs/color_prefs_group.h"
#include "prefs/copying_prefs_group.h"
#include "prefs/display_prefs_group.h"
#include "prefs/draft_asst_prefs_group.h"
#include "prefs/file_prefs_group.h"
#include "prefs/grid_prefs_group.h"
#include "prefs/skin_prefs_group.h"
#include "prefs/window_placements.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Owned here: PREFS_CreateStore makes the store and PREFS_DestroyStore deletes it. It is still
// null while the PrefsStore constructor runs, so a group's constructor can't reach its siblings
// through it.
PrefsStore* gPrefsStore = nullptr;

namespace {

// The two installed helpers are borrowed: they are used when set and never deleted here.
PrefsToolOptions* gToolOptions = nullptr;
PrefsPageMaker* gPageMaker = nullptr;

constexpr char kVersionKey[] = "PrefsGroupVersion";
constexpr char kCompany[] = "Brannock Solutions, Inc.";
constexpr int16_t kSettingsFolder = 2;
constexpr int16_t kUserFile = 0;
// The same number that qenPrefsGroup::Load puts into fileId to reach the factory file.
constexpr int16_t kFactoryFile = 2;
constexpr int16_t kRegistrationFile = 17;

// The path of a settings file: the factory file by its name in the folder, any other by the
// settings-file table.
std::string SettingsPath(int16_t folderId, int16_t fileId) {
    std::string path;
    if (fileId == kFactoryFile) {
        const char* name = FILE_GetIniFileName(kFactoryFile);
        FILE_GetFolderPath(path, folderId, name ? name : "");
    } else {
        FILE_GetIniFilePath(path, folderId, fileId);
    }
    return path;
}

// Empty when the language has no text for the number; the group constructor then makes up a name.
std::string LanguageText(uint32_t id) {
    IStringRef text(id);
    return text.HasText() ? std::string(text.Text()) : std::string();
}

} // namespace

// Cuts UTF-8 text to at most maxBytes without splitting a character, so the result may be shorter
// than the limit.
std::string PREFS_CutText(const std::string& text, size_t maxBytes) {
    if (text.size() <= maxBytes)
        return text;
    // text[end] is the first byte to be dropped. For the bytes 61 C3 A9 and a limit of 2, text[2]
    // is a continuation byte, so end goes back to 1 and only the "a" is kept. The index is valid
    // because the text is longer than the limit.
    size_t end = maxBytes;
    // Back over continuation bytes to the start of the sequence that would be cut.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

// ---- entries and the chain ----------------------------------------------------------------

int16_t PrefsEntry::Number() const {
    // A switch reads as 1 or 0, and a double, text or colour as 0.
    if (const auto* n = std::get_if<int16_t>(&value.current))
        return *n;
    if (const auto* b = std::get_if<bool>(&value.current))
        return *b ? 1 : 0;
    return 0;
}

const std::string& PrefsEntry::Text() const {
    // The answer is a reference, so an entry that holds no text needs an empty string that
    // outlives the call.
    static const std::string kNone;
    const auto* t = std::get_if<std::string>(&value.current);
    return t ? *t : kNone;
}

void PrefsEntry::SetNumber(int16_t v) {
    // A switch must keep holding a bool. PREFS_WriteKey looks for the type that belongs to the
    // key's kind and would write nothing for a number stored in a Bool entry.
    if (std::holds_alternative<bool>(value.current))
        value.current = v != 0;
    else
        value.current = v;
}

void PrefsEntry::SetText(const std::string& v) { value.current = v; }

// Answers true only when the file supplied a value. Otherwise out is left as it was, and
// PREFS_ResolveKey relies on this to lay one source over another.
bool IniPrefsSource::Read(const char* section, const PrefsKey& key, PrefsData& out) const {
    if (!file_)
        return false;
    // Starts as true so that a kind without a case below counts as not found.
    bool defaultUsed = true;
    switch (key.kind) {
    case PrefsKind::Int16: {
        const int16_t v = file_->GetINT16(section, key.key, 0, nullptr, &defaultUsed);
        // The 0 passed as default is never handed on: when the key is missing, out keeps what the
        // caller put there. The other kinds work the same way.
        if (!defaultUsed)
            out = v;
        break;
    }
    case PrefsKind::Bool: {
        const bool v = file_->GetBOOL(section, key.key, false, &defaultUsed);
        if (!defaultUsed)
            out = v;
        break;
    }
    case PrefsKind::Double: {
        const double v = file_->GetDFLOAT(section, key.key, 0.0, &defaultUsed);
        if (!defaultUsed)
            out = v;
        break;
    }
    case PrefsKind::Text: {
        std::string v = file_->GetString(section, key.key, std::string(), &defaultUsed);
        if (!defaultUsed)
            out = std::move(v);
        break;
    }
    case PrefsKind::Colour: {
        // A triple that does not read counts as missing.
        uint8_t r = 0, g = 0, b = 0;
        if (!file_->GetRGB8(section, key.key, &r, &g, &b))
            return false;
        out = PrefsColour{RGB8(r, g, b)};
        return true;
    }
    }
    return !defaultUsed;
}

PrefsData PREFS_ResolveKey(const char* section, const PrefsKey& key, const PrefsSource& factory,
                           const PrefsSource& user) {
    // Starting from the built-in value means that a key found in neither file still gets a value
    // of the right type.
    PrefsData value = key.builtIn;
    switch (key.policy) {
    case PrefsPolicy::Chain:
    case PrefsPolicy::ChainNoWrite:
        // The order gives the user's file the last word. With 3 built in, 2 in the factory file
        // and nothing in the user's, the result is 2; a user's 4 would replace it. ChainNoWrite
        // reads the same way and differs only in Save.
        factory.Read(section, key, value);
        user.Read(section, key, value);
        break;
    case PrefsPolicy::UserFirst:
        // The factory file is touched only when the user's file has no value.
        if (!user.Read(section, key, value))
            factory.Read(section, key, value);
        break;
    case PrefsPolicy::UserOnly:
        user.Read(section, key, value);
        break;
    case PrefsPolicy::FactoryOnly:
        factory.Read(section, key, value);
        break;
    }
    return value;
}

// Answers false, with nothing written, when the value held does not match the key's kind. Save
// then leaves the entry marked as changed and does not count it.
bool PREFS_WriteKey(IniFile& file, const char* section, const PrefsKey& key,
                    const PrefsData& value) {
    switch (key.kind) {
    case PrefsKind::Int16:
        if (const auto* v = std::get_if<int16_t>(&value)) {
            file.SetINT16(section, key.key, *v);
            return true;
        }
        break;
    case PrefsKind::Bool:
        if (const auto* v = std::get_if<bool>(&value)) {
            file.SetBOOL(section, key.key, *v ? 1 : 0);
            return true;
        }
        break;
    case PrefsKind::Double:
        if (const auto* v = std::get_if<double>(&value)) {
            file.SetDFLOAT(section, key.key, *v);
            return true;
        }
        break;
    case PrefsKind::Text:
        if (const auto* v = std::get_if<std::string>(&value)) {
            file.SetString(section, key.key, *v);
            return true;
        }
        break;
    case PrefsKind::Colour:
        if (const auto* v = std::get_if<PrefsColour>(&value)) {
            file.SetRGB(section, key.key, v->rgb.red, v->rgb.green, v->rgb.blue);
            return true;
        }
        break;
    }
    return false;
}

// ---- qenPrefsGroup ------------------------------------------------------------------------

qenPrefsGroup::qenPrefsGroup(uint16_t vendorId, uint16_t groupId, const std::string& name,
                             const std::string& company, const char* section)
    : vendorId_(vendorId), groupId_(groupId), sectionLiteral_(section) {
    char fallback[64];
    // A group is never left without a name, since FindGroup looks it up by name. Vendor 1 and
    // group 15 without a text give "PrefsGroup 1 15".
    if (name.empty()) {
        std::snprintf(fallback, sizeof fallback, "PrefsGroup %lu %lu",
                      static_cast<unsigned long>(vendorId), static_cast<unsigned long>(groupId));
        name_ = fallback;
    } else {
        name_ = PREFS_CutText(name, 32);
    }
    if (company.empty()) {
        std::snprintf(fallback, sizeof fallback, "Vendor %lu", static_cast<unsigned long>(vendorId));
        company_ = fallback;
    } else {
        company_ = PREFS_CutText(company, 64);
    }
    // Has to follow the naming, because the version is looked up under name_. The keys can't be
    // read yet: the derived constructor adds them afterwards and then calls Load itself.
    ReadVersion();
}

qenPrefsGroup::~qenPrefsGroup() = default;

// While such an object lives, GetName answers the section name of the settings file instead of the
// display name. Depth is counted, not flagged, so that scopes may nest, and the destructor undoes
// it on every way out.
qenPrefsGroup::SectionScope::SectionScope(const qenPrefsGroup& group) : group_(group) {
    ++group_.sectionDepth_;
}

qenPrefsGroup::SectionScope::~SectionScope() { --group_.sectionDepth_; }

std::string qenPrefsGroup::GetName() const {
    // Inside a SectionScope this is the settings section, outside it the name shown to the user. A
    // group without a section literal answers its display name in both cases.
    return sectionDepth_ > 0 && sectionLiteral_ ? std::string(sectionLiteral_) : name_;
}

// Follows the public folderId and fileId, so changing them redirects both Load and Save. Whoever
// does so must put them back.
std::string qenPrefsGroup::GetFilePath() const {
    return SettingsPath(static_cast<int16_t>(folderId), static_cast<int16_t>(fileId));
}

// The version this program writes, 1.0.0; each pointer may be null. Save compares the answer with
// the version found in the file.
uint32_t qenPrefsGroup::GetVersion(uint32_t* major, uint32_t* minor, uint32_t* increment) {
    if (major)
        *major = 1;
    if (minor)
        *minor = 0;
    if (increment)
        *increment = 0;
    return kPrefsGroupVersion;
}

// Without an installed page maker there is no page and the answer is false.
bool qenPrefsGroup::CreatePage(qenDialog* dialog, qenListPgMgrControl* pages) {
    return gPageMaker && gPageMaker->MakePage(*this, dialog, pages);
}

// Compares upper and lower case exactly and answers the first match, or null for an unknown or
// null key.
PrefsEntry* qenPrefsGroup::FindEntry(const char* key) {
    if (!key)
        return nullptr;
    for (PrefsEntry& entry : entries_)
        if (std::strcmp(entry.spec.key, key) == 0)
            return &entry;
    return nullptr;
}

// Answers the entry's index, which the group keeps to reach its value; nothing here removes or
// reorders entries. The key pointer is stored, not its characters, so it must outlive the group,
// as a literal does. The order of the calls is the order in which keys are written.
size_t qenPrefsGroup::Add(const char* key, PrefsKind kind, PrefsData builtIn,
                          PrefsPolicy policy) {
    PrefsEntry entry;
    entry.spec = PrefsKey{key, kind, policy, builtIn};
    entry.value.current = builtIn;
    entry.value.saved = builtIn;
    entries_.push_back(std::move(entry));
    return entries_.size() - 1;
}

void qenPrefsGroup::ReadVersion() {
    // The version is looked for under the display name (as the groups always did).
    const std::string path = GetFilePath();
    // Stays 0 when there is no path or no version key, so the next Save sees a difference and
    // writes the version.
    version_ = 0;
    if (path.empty())
        return;
    IniFile own(path, false);
    uint32_t major = 0, minor = 0, increment = 0;
    // Packs the parts into one number: 1.2.3 becomes 0x01020003, with 8 bits for the second part
    // and 16 for the third.
    if (own.GetVersion(name_.c_str(), kVersionKey, &major, &minor, &increment))
        version_ = (major << 24) | ((minor & 0xFF) << 16) | (increment & 0xFFFF);
}

void qenPrefsGroup::Load() {
    ReadVersion();
    std::string ownPath, section;
    {
        // GetName must be called inside the scope; outside it the keys would be looked up under
        // the display name.
        SectionScope scope(*this);
        ownPath = GetFilePath();
        section = GetName();
    }
    const uint16_t keptFile = fileId;
    // GetFilePath reads fileId, so it is set to the factory file for one call and then restored,
    // as Save uses the same member.
    fileId = 2;
    const std::string factoryPath = GetFilePath();
    fileId = keptFile;
    IniFile own(ownPath, false);
    IniFile factory(factoryPath, false);
    // An empty path gives a source without a file. Its Read answers false for each key, so the
    // other source or the built-in value decides.
    const IniPrefsSource ownSource(ownPath.empty() ? nullptr : &own);
    const IniPrefsSource factorySource(factoryPath.empty() ? nullptr : &factory);
    for (PrefsEntry& entry : entries_) {
        entry.value.current =
            PREFS_ResolveKey(section.c_str(), entry.spec, factorySource, ownSource);
        // What was just read counts as saved, so a Save without a change in between writes no
        // entry, unless it is forced.
        entry.value.saved = entry.value.current;
    }
    // For values kept outside the key table. It runs after the table is filled, and gets the files
    // themselves even when a path is empty.
    LoadOther(own, factory);
}

int qenPrefsGroup::Save() {
    SectionScope scope(*this);
    const std::string path = GetFilePath();
    const std::string section = GetName();
    if (path.empty())
        return 0;
    IniFile own(path, true);
    // Written only when the version found at loading differs, and not included in the count that
    // is returned.
    if (GetVersion(nullptr, nullptr, nullptr) != version_)
        own.SetVersion(section.c_str(), kVersionKey, 1, 0, 0);
    int written = 0;
    for (PrefsEntry& entry : entries_) {
        // These policies hold even for a forced write, so a factory reload does not copy such keys
        // into the user's file.
        if (entry.spec.policy == PrefsPolicy::FactoryOnly ||
            entry.spec.policy == PrefsPolicy::ChainNoWrite)
            continue;
        if (!forceWrite && !entry.value.Changed())
            continue;
        if (PREFS_WriteKey(own, section.c_str(), entry.spec, entry.value.current)) {
            // Marked as saved one by one, and only after the key went out; an entry that was
            // refused is tried again at the next Save.
            entry.value.saved = entry.value.current;
            ++written;
        }
    }
    // The derived group adds what it keeps outside the table, and the sum tells callers whether
    // anything changed.
    return written + SaveOther(own);
}

// ---- the groups ---------------------------------------------------------------------------

qenUnitPrefsGroup::qenUnitPrefsGroup()
    : qenPrefsGroup(1, kId, LanguageText(3498), kCompany, kSection) {
    // The entries must exist before Load is called at the end, because Load fills only what is in
    // the table. The groups below keep the same order.
    decimalDigits_ = AddNumber("DisplayDecimalDigits", 3);
    unitType_ = AddNumber("UnitType", 1);
    decimalAngles_ = AddBool("DisplayDecimalAngles", false);
    Load();
}

int16_t qenUnitPrefsGroup::DisplayDecimals() const {
    // Limits only what is shown: a stored 12 displays as 8 and a stored -1 as 0, while the
    // preference keeps its number.
    return static_cast<int16_t>(std::clamp<int>(GetDisplayDecimalDigits(), 0, 8));
}

bool qenUnitPrefsGroup::IsMetric() const { return IsMetricUnit(GetUnitType()) != 0; }

int qenUnitPrefsGroup::Save() {
    // Listeners are told after the base has written, and only when at least one key went out, so
    // an unchanged Save stays quiet.
    const int written = qenPrefsGroup::Save();
    if (written > 0)
        UnitsEvents().UnitsChanged();
    return written;
}

qenGeneralPrefsGroup::qenGeneralPrefsGroup()
    : qenPrefsGroup(1, kId, LanguageText(3502), kCompany, kSection) {
    toolTips_ = AddBool("ToolTips", true);
    shortCutKeys_ = AddBool("ShortCutKeys", true);
    toolCursors_ = AddBool("ToolCursors", true);
    autoRegen_ = AddBool("AutoRegen", true);
    saveDlgPos_ = AddBool("SaveDlgPos", true);
    savePalletPos_ = AddBool("SavePalletPos", true);
    saveLastToolOption_ = AddBool("Save Last Tool's Option", true);
    axisOnStartup_ = AddBool("AxisOnStartup", true);
    triadOnStartup_ = AddBool("TriadOnStartup", true);
    aerospaceViewDefs_ = AddBool("AerospaceViewDefs", true);
    // The distance is held as text, so it goes through the text kind; GetNudgeDistance and
    // SetNudgeDistance convert it.
    nudgeDistance_ = AddText("NudgeDistance", "0");
    Load();
}

void qenGeneralPrefsGroup::Load() {
    // The base has to fill the entries first, as the shown state of axis and triad is taken from
    // the start-up switches. A later reload therefore resets that state too.
    qenPrefsGroup::Load();
    SetAxisShown(GetAxisOnStartup());
    SetTriadShown(GetTriadOnStartup());
}

// Placements are stored when the groups are applied, not in Save, and only while the user wants
// them kept.
void qenGeneralPrefsGroup::Apply() {
    if (GetSavePalletPos())
        SaveWindowPlacements();
}

void qenGeneralPrefsGroup::SaveWindowPlacements() {
    // Without a window layout nothing is saved; loading and restoring below do nothing either in
    // that case.
    if (WindowLayout* layout = PREFS_WindowLayout())
        layout->Save();
}

void qenGeneralPrefsGroup::LoadWindowPlacements(int16_t reset) {
    if (WindowLayout* layout = PREFS_WindowLayout())
        layout->Load(reset);
}

void qenGeneralPrefsGroup::RestoreWindowPlacement(int16_t slot, const std::string& path) {
    if (WindowLayout* layout = PREFS_WindowLayout())
        layout->RestoreModelWindow(slot, path);
}

double qenGeneralPrefsGroup::GetNudgeDistance() const {
    // Text that is no number reads as 0, and so do "inf", "nan" and values too large for a double.
    const double v = std::strtod(Text(nudgeDistance_).c_str(), nullptr);
    return std::isfinite(v) ? v : 0.0;
}

void qenGeneralPrefsGroup::SetNudgeDistance(double value) {
    char text[40];
    // 17 significant digits bring the same double back when the text is read. The longest result,
    // with sign, point and exponent, has 24 characters and fits the buffer.
    std::snprintf(text, sizeof text, "%.17g", std::isfinite(value) ? value : 0.0);
    SetText(nudgeDistance_, text);
}

qenLocalPrefsGroup::qenLocalPrefsGroup()
    : qenPrefsGroup(1, kId, LanguageText(3504), kCompany, kSection) {
    commaAsDecimal_ = AddBool("CommaAsDecimal", false);
    Load();
    IString::ListLanguages(languages_, false);
}

void qenLocalPrefsGroup::Load() {
    qenPrefsGroup::Load();
    // The language lives in a different settings file from the group's other key, so it is read by
    // hand and not through the table.
    std::string path;
    FILE_GetIniFilePath(path, 9, 19);
    IniFile strings(path, false);
    // Room for 254 bytes and the terminator, the length to which Save cuts the name.
    char value[255] = {};
    strings.GetString("IString", IString::LanguageKey(), IString_DefaultLanguage().c_str(), value,
                      sizeof value);
    storedLanguage_ = value;
    // Save compares these two, so they start equal and an untouched choice is not written.
    chosenLanguage_ = storedLanguage_;
}

int qenLocalPrefsGroup::Save() {
    int written = qenPrefsGroup::Save();
    if (chosenLanguage_ != storedLanguage_) {
        std::string path;
        FILE_GetIniFilePath(path, 9, 19);
        if (!path.empty()) {
            IniFile strings(path, true);
            strings.SetString("IString", IString::LanguageKey(),
                              PREFS_CutText(chosenLanguage_, 254));
            // Updated only once the name has been handed to the file. With no path the two stay
            // different, and a later Save tries again.
            storedLanguage_ = chosenLanguage_;
            ++written;
        }
    }
    return written;
}

qenPathesPrefsGroup::qenPathesPrefsGroup()
    : qenPrefsGroup(1, kId, LanguageText(5562), kCompany, kSection) {
    // In the order they are written.
    custom_ = AddText("Custom", "", PrefsPolicy::UserOnly);
    networkIsChecked_ = AddBool("NetworkIsChecked", true);
    customIsChecked_ = AddBool("CustomIsChecked", true);
    replaceIsChecked_ = AddBool("ReplaceIsChecked", true);
    sourceIndex_ = AddNumber("CurItemIndexFirstCB", 0);
    destinationIndex_ = AddNumber("CurItemIndexSecondCB", 0);
    Load();
    SetCustom(GetCustom());
}

int qenPathesPrefsGroup::Save() {
    const bool kept = forceWrite;
    // Each key is written on each Save, changed or not. The caller's own setting is restored
    // afterwards, since PrefsStore::Load also works with this flag.
    forceWrite = true;
    const int written = qenPrefsGroup::Save();
    forceWrite = kept;
    return written;
}

qenFileAssocPrefsGroup::qenFileAssocPrefsGroup()
    : qenPrefsGroup(1, kId, LanguageText(5328), kCompany, kSection) {
    // The table in the order the keys are written ("tv", "px", "zd", "dr6", "ds"); each is
    // read from the factory file (default TRUE) and then from the user's.
    static constexpr int kWriteOrder[5] = {0, 2, 1, 4, 3};
    // index_ follows the order of kTypes, while the entries follow the order of writing. kTypes[1]
    // is added third, so index_[1] is 2, and GetType and SetType need not know the order.
    for (int i : kWriteOrder)
        index_[i] = AddBool(kTypes[i], true);
    Load();
}

// An unknown or null type answers false, the same as a type that is switched off.
bool qenFileAssocPrefsGroup::GetType(const char* key) const {
    for (int i = 0; i < 5; ++i)
        if (key && std::strcmp(key, kTypes[i]) == 0)
            return Flag(index_[i]);
    return false;
}

// An unknown or null type changes nothing. The new value reaches the file at the next Save.
void qenFileAssocPrefsGroup::SetType(const char* key, bool on) {
    for (int i = 0; i < 5; ++i)
        if (key && std::strcmp(key, kTypes[i]) == 0)
            SetFlag(index_[i], on);
}

namespace {

// May be null; the values are then loaded and saved without being passed on.
PrefsSpaceMouse* gSpaceMouse = nullptr;

// Pushes one value of the group into the 3D-mouse layer (not "SpaceMouse").
void PushSpaceMouseValue(PrefsSpaceMouse& mouse, int key, bool flag, double value) {
    // One number covers both lists: 1 to 4 are the switches, 5 and above the sensitivities counted
    // from 5. The caller passes both a flag and a value, and the case picks the one it needs.
    switch (key) {
    case qenSpaceMousePrefsGroup::kInvertRotation: mouse.SetInvertRotation(flag); break;
    case qenSpaceMousePrefsGroup::kInvertZoom: mouse.SetInvertZoom(flag); break;
    case qenSpaceMousePrefsGroup::kInvertXPan: mouse.SetInvertXPan(flag); break;
    case qenSpaceMousePrefsGroup::kInvertYPan: mouse.SetInvertYPan(flag); break;
    case 5 + qenSpaceMousePrefsGroup::kOrbital: mouse.SetOrbitalSensitivity(value); break;
    case 5 + qenSpaceMousePrefsGroup::kPan: mouse.SetPanSensitivity(value); break;
    case 5 + qenSpaceMousePrefsGroup::kZoom: mouse.SetZoomSensitivity(value); break;
    default: break;
    }
}

}  // namespace

// Installing passes no values on. The layer receives the full set at the group's next Load, so one
// installed after the store was built waits for that.
PrefsSpaceMouse* PREFS_InstallSpaceMouse(PrefsSpaceMouse* mouse) {
    PrefsSpaceMouse* before = gSpaceMouse;
    gSpaceMouse = mouse;
    return before;
}

qenSpaceMousePrefsGroup::qenSpaceMousePrefsGroup()
    : qenPrefsGroup(1, kId, LanguageText(5244), kCompany, kSection) {
    // The positions must match the switch constants of the class, as Load and Save push
    // switches_[i] under the number i. The sensitivities depend on their order in the same way.
    static constexpr const char* kSwitchKeys[5] = {"SpaceMouse", "InvertRotation", "InvertZoom",
                                                   "InvertXPan", "InvertYPan"};
    static constexpr const char* kSensitivityKeys[3] = {"OrbitalSensitivity", "PanSensitivity",
                                                        "ZoomSensitivity"};
    static constexpr double kBuiltIn[3] = {0.1, 0.05, 0.05};
    for (int i = 0; i < 5; ++i)
        switches_[i] = AddBool(kSwitchKeys[i], false);
    for (int i = 0; i < 3; ++i)
        sensitivities_[i] = AddDouble(kSensitivityKeys[i], kBuiltIn[i]);
    Load();
}

void qenSpaceMousePrefsGroup::Load() {
    // Comes first, since what is pushed below is read from the entries the base fills.
    qenPrefsGroup::Load();
    if (!gSpaceMouse)
        return;
    gSpaceMouse->SetInUse(GetSwitch(kInUse));
    // Starts at 1 because the in-use switch at 0 has its own call above.
    for (int i = 1; i < 5; ++i)
        PushSpaceMouseValue(*gSpaceMouse, i, Flag(switches_[i]), 0.0);
    for (int i = 0; i < 3; ++i)
        PushSpaceMouseValue(*gSpaceMouse, 5 + i, false, Real(sensitivities_[i]));
}

int qenSpaceMousePrefsGroup::Save() {
    // What the base writes: every changed key, or every key while forced.
    bool pushed[8] = {};
    // Noted before the base Save, which marks written entries as saved; asked afterwards, Changed
    // would answer false for them.
    for (int i = 0; i < 5; ++i)
        pushed[i] = forceWrite || Changed(switches_[i]);
    for (int i = 0; i < 3; ++i)
        pushed[5 + i] = forceWrite || Changed(sensitivities_[i]);
    const int written = qenPrefsGroup::Save();
    // Without a path the base wrote nothing, so the layer is not told of values that were not
    // stored.
    if (!gSpaceMouse || GetFilePath().empty())
        return written;
    // Here the layer is switched on or off by Enable and Disable, while Load passes the state
    // through SetInUse.
    if (pushed[kInUse]) {
        if (GetSwitch(kInUse))
            gSpaceMouse->Enable();
        else
            gSpaceMouse->Disable();
    }
    for (int i = 1; i < 5; ++i)
        if (pushed[i])
            PushSpaceMouseValue(*gSpaceMouse, i, Flag(switches_[i]), 0.0);
    for (int i = 0; i < 3; ++i)
        if (pushed[5 + i])
            PushSpaceMouseValue(*gSpaceMouse, 5 + i, false, Real(sensitivities_[i]));
    return written;
}

namespace {

// The values when no constraint module is installed.
class KeptConstraintColours final : public PrefsConstraintColours {
public:
    // States run from 1 to 4 and are stored from index 0. Any other state reads as black, and
    // SetPen ignores it.
    RGB8 GetPen(int16_t state) override {
        return state >= 1 && state <= 4 ? pens_[state - 1] : RGB8(0, 0, 0);
    }
    RGB8 SetPen(int16_t state, const RGB8& colour) override {
        const RGB8 before = GetPen(state);
        if (state >= 1 && state <= 4)
            pens_[state - 1] = colour;
        return before;
    }
    int16_t GetLayerMode() override { return layer_; }
    int16_t SetLayerMode(int16_t mode) override {
        const int16_t before = layer_;
        layer_ = mode;
        return before;
    }

private:
    RGB8 pens_[4] = {qenDCMPrefsGroup::kBuiltIn[0], qenDCMPrefsGroup::kBuiltIn[1],
                     qenDCMPrefsGroup::kBuiltIn[2], qenDCMPrefsGroup::kBuiltIn[3]};
    int16_t layer_ = 0;
};

KeptConstraintColours& KeptColours() {
    // Built at the first call, not when the program loads, because it copies kBuiltIn, which is
    // defined further down.
    static KeptConstraintColours kept;
    return kept;
}
PrefsConstraintColours* gConstraintColours = nullptr;

// The order the group reads, sets and writes the states in.
constexpr int16_t kDcmOrder[4] = {2, 1, 3, 4};

}  // namespace

// Colours are not carried over from the object installed before; the new one gets the group's
// colours at the next Load.
PrefsConstraintColours* PREFS_InstallConstraintColours(PrefsConstraintColours* colours) {
    PrefsConstraintColours* before = gConstraintColours;
    gConstraintColours = colours;
    return before;
}

PrefsConstraintColours& PREFS_ConstraintColours() {
    // Looked up on each call, so a newly installed object takes effect at once and callers never
    // have to handle null.
    return gConstraintColours ? *gConstraintColours : KeptColours();
}

// State n stands at index n - 1, so state 2 starts as (0, 0, 255).
const RGB8 qenDCMPrefsGroup::kBuiltIn[4] = {RGB8(200, 200, 0), RGB8(0, 0, 255), RGB8(0, 255, 0),
                                            RGB8(125, 125, 125)};

qenDCMPrefsGroup::qenDCMPrefsGroup() : qenPrefsGroup(1, kId, "DCM", kCompany, kSection) {
    // Must come before Load: LoadOther replaces only the colours it can read, and the rest are
    // pushed out as they stand here.
    for (int i = 0; i < 4; ++i)
        saved_[i] = kBuiltIn[i];
    Load();
}

RGB8 qenDCMPrefsGroup::GetPen(int16_t state) const {
    return PREFS_ConstraintColours().GetPen(state);
}

RGB8 qenDCMPrefsGroup::SetPen(int16_t state, const RGB8& colour) {
    return PREFS_ConstraintColours().SetPen(state, colour);
}

bool qenDCMPrefsGroup::GetShowLayer() const { return PREFS_ConstraintColours().GetLayerMode() != 0; }

void qenDCMPrefsGroup::SetShowLayer(bool on) { PREFS_ConstraintColours().SetLayerMode(on ? 1 : 0); }

// Called by the base Load. These values are not table entries, because the live ones belong to the
// constraint colours object and saved_ holds only what the file is known to contain.
void qenDCMPrefsGroup::LoadOther(const IniFile& own, const IniFile& factory) {
    const std::string section = kSection;
    for (int16_t state : kDcmOrder) {
        RGB8& c = saved_[state - 1];
        uint8_t r = 0, g = 0, b = 0;
        // The user's colour; only when the user has none, the factory's; else the built-in.
        if (own.GetRGB8(section.c_str(), kKeys[state - 1], &r, &g, &b) ||
            factory.GetRGB8(section.c_str(), kKeys[state - 1], &r, &g, &b))
            c = RGB8(r, g, b);
    }
    const bool factoryLayer = factory.GetBOOL(section.c_str(), kLayerKey, false);
    savedLayer_ = own.GetBOOL(section.c_str(), kLayerKey, factoryLayer) ? 1 : 0;
    // Runs after all four are read, so colours found in neither file are set as well.
    for (int16_t state : kDcmOrder)
        SetPen(state, saved_[state - 1]);
    PREFS_ConstraintColours().SetLayerMode(savedLayer_);
}

int qenDCMPrefsGroup::SaveOther(IniFile& own) {
    const std::string section = kSection;
    int written = 0;
    for (int16_t state : kDcmOrder) {
        // Compares the live colour with the last one read or written, so a change made directly in
        // the constraint colours object is noticed too.
        const RGB8 now = GetPen(state);
        RGB8& saved = saved_[state - 1];
        if (forceWrite || now.red != saved.red || now.green != saved.green || now.blue != saved.blue) {
            saved = now;
            own.SetRGB(section.c_str(), kKeys[state - 1], now.red, now.green, now.blue);
            ++written;
        }
    }
    // Reduced to 0 or 1 like savedLayer_, so a mode of 2 does not look like a change from 1.
    const int16_t layer = PREFS_ConstraintColours().GetLayerMode() ? 1 : 0;
    if (forceWrite || layer != savedLayer_) {
        savedLayer_ = layer;
        own.SetBOOL(section.c_str(), kLayerKey, layer != 0);
        ++written;
    }
    return written;
}

// ---- PrefsStore ---------------------------------------------------------------------------

template <class G> G* PrefsStore::Make() {
    auto group = std::make_unique<G>();
    // The store owns the group through groups_. The plain pointer stays valid when the vector
    // grows, because only the owning pointers move, not the groups.
    G* raw = group.get();
    groups_.push_back(std::move(group));
    return raw;
}

// This order is also the order of loading and applying. The unit group is built last, so a group
// that needs the unit must wait for LateLoad. The constraint group is made only when the product
// has that option.
PrefsStore::PrefsStore() {
    colorGroup_ = Make<qenColorPrefsGroup>();
    if (ProductTable::HasOptionA())
        dcmGroup_ = Make<qenDCMPrefsGroup>();
    displayGroup_ = Make<qenDisplayPrefsGroup>();
    draftAsstGroup_ = Make<qenDraftAsstPrefsGroup>();
    fileAssocGroup_ = Make<qenFileAssocPrefsGroup>();
    fileGroup_ = Make<qenFilePrefsGroup>();
    generalGroup_ = Make<qenGeneralPrefsGroup>();
    gridGroup_ = Make<qenGridPrefsGroup>();
    localGroup_ = Make<qenLocalPrefsGroup>();
    copyingGroup_ = Make<qenCopyingPrefsGroup>();
    pathesGroup_ = Make<qenPathesPrefsGroup>();
    selectGroup_ = Make<qenSelectPrefsGroup>();
    skinGroup_ = Make<qenSkinPrefsGroup>();
    spaceMouseGroup_ = Make<qenSpaceMousePrefsGroup>();
    unitGroup_ = Make<qenUnitPrefsGroup>();
}

PrefsStore::~PrefsStore() = default;

// Takes ownership; a null group is refused with 0. A group added after Load gets its LateLoad only
// from a later Load of the user's file.
int16_t PrefsStore::AddGroup(std::unique_ptr<qenPrefsGroup> group) {
    if (!group)
        return 0;
    groups_.push_back(std::move(group));
    return 1;
}

qenPrefsGroup* PrefsStore::FindGroup(const char* name) const {
    if (!name)
        return nullptr;
    // Compares the display name, which depends on the language, and not the section name. The
    // first match wins.
    for (const auto& group : groups_)
        if (group->GetName() == name)
            return group.get();
    return nullptr;
}

void PrefsStore::ForEachGroup(PrefsGroupVisitor& visitor) const {
    // A false from Begin skips the groups and a false from Visit stops at that one; End is called
    // in each case.
    if (visitor.Begin(static_cast<int32_t>(groups_.size())))
        for (const auto& group : groups_)
            if (!visitor.Visit(*group))
                break;
    visitor.End();
}

int16_t PrefsStore::Load(int16_t folderId, int16_t fileId) {
    const std::string path = SettingsPath(folderId, fileId);
    {
        IniFile file(path, false);
        autoConstraints = file.GetBOOL("Misc", "AutoConstraints", false);
        selectMode = file.GetBOOL("Misc", "SelectMode", true);
        snapToLockedObjects = file.GetBOOL("Misc", "SnapToLockedObjects", false);
        modelStartScale = file.GetDFLOAT("Misc", "ModelStartScale", 1.0);
    }
    {
        const std::string registration = SettingsPath(kSettingsFolder, kRegistrationFile);
        IniFile file(registration, false);
        // Cut by bytes at a character boundary, so a long name may end a little below 256.
        userName = PREFS_CutText(file.GetString("Registration", "Name", std::string()), 256);
        userCompany =
            PREFS_CutText(file.GetString("Registration", "Company", std::string()), 256);
    }
    // The page scale: the factory file's over the built-in value, the user's over that; the
    // factory reload takes the factory file's.
    for (const std::string& file :
         {SettingsPath(folderId, kFactoryFile), fileId == kUserFile ? path : std::string()}) {
        // The second path is empty unless the user's file is being loaded, so a factory reload
        // stops after the factory file.
        if (file.empty())
            continue;
        // The value so far is the default, so a missing key keeps it. A factory scale of 2
        // survives a user's file without the key, and a negative or non-finite scale is passed
        // over.
        const double scale = IniFile(file, false).GetDFLOAT("View", "PageScale", pageScale);
        if (std::isfinite(scale) && scale >= 0.0)
            pageScale = scale;
    }
    // The groups read their files when they were constructed, so only the step that needs the
    // finished store is left.
    if (fileId == kUserFile) {
        for (const auto& group : groups_)
            group->LateLoad();
        return 1;
    }
    for (const auto& group : groups_) {
        const uint16_t keptFolder = group->folderId;
        const uint16_t keptFile = group->fileId;
        const bool keptForce = group->forceWrite;
        // Points the group at the requested file for one Load. Its own file has to be restored
        // before Save, or the values would be written back to the file they came from.
        group->folderId = static_cast<uint16_t>(folderId);
        group->fileId = static_cast<uint16_t>(fileId);
        group->Load();
        group->folderId = keptFolder;
        group->fileId = keptFile;
        // Load has just marked the values as saved, so without force Save would find no change and
        // the user's file would keep its old values.
        group->forceWrite = true;
        group->Save();
        group->forceWrite = keptForce;
    }
    return 1;
}

// Writes the store's own values only; each group is saved through its own Save.
int16_t PrefsStore::Save() {
    {
        IniFile file(SettingsPath(kSettingsFolder, kUserFile), true);
        file.SetBOOL("Misc", "AutoConstraints", autoConstraints ? 1 : 0);
        file.SetBOOL("Misc", "SelectMode", selectMode ? 1 : 0);
        file.SetBOOL("Misc", "SnapToLockedObjects", snapToLockedObjects ? 1 : 0);
        file.SetDFLOAT("Misc", "ModelStartScale", modelStartScale);
    }
    IniFile file(SettingsPath(kSettingsFolder, kRegistrationFile), true);
    file.SetString("Registration", "Name", userName);
    file.SetString("Registration", "Company", userCompany);
    return 1;
}

void PrefsStore::ApplyAll() {
    for (const auto& group : groups_)
        group->Apply();
}

// ---- the store's life ---------------------------------------------------------------------

PrefsToolOptions* PREFS_InstallToolOptions(PrefsToolOptions* options) {
    PrefsToolOptions* before = gToolOptions;
    gToolOptions = options;
    return before;
}

PrefsPageMaker* PREFS_InstallPageMaker(PrefsPageMaker* maker) {
    PrefsPageMaker* before = gPageMaker;
    gPageMaker = maker;
    return before;
}

int16_t PREFS_CreateStore() {
    // An earlier store is closed first, which also lets it save the tool options, so there is
    // never more than one.
    PREFS_DestroyStore();
    gPrefsStore = new PrefsStore();
    // Has to follow the assignment: LateLoad of the grid group finds the unit group through
    // gPrefsStore.
    gPrefsStore->Load(kSettingsFolder, kUserFile);
    // The File menu lists the recent files read while the store was being built, now that
    // the store can be asked for them.
    if (qenFilePrefsGroup* filing = gPrefsStore->FileGroup())
        filing->AnnounceRecentFiles();
    if (gToolOptions) {
        // The general group must be loaded by now, since its switch decides between the stored
        // options and the defaults.
        if (gPrefsStore->GeneralGroup()->GetSaveLastToolOption())
            gToolOptions->Load();
        else
            gToolOptions->SetDefaults();
    }
    FileSpec& file = gPrefsStore->currentFile;
    file = FileSpec();
    const std::string untitled = LanguageText(605);
    // Cuts a long title to the size of the field and ends it with a zero; without a language text
    // the name is empty.
    std::snprintf(file.name, sizeof file.name, "%s", untitled.c_str());
    file.volumeId = -255;
    file.directoryId = -255;
    return 1;
}

void PREFS_DestroyStore() {
    if (!gPrefsStore)
        return;
    // Done before the deletion, because the switch is read from the general group.
    if (gToolOptions && gPrefsStore->GeneralGroup()->GetSaveLastToolOption())
        gToolOptions->Save();
    // The groups go with the store, and the filing group writes the recent-files list in its
    // destructor.
    delete gPrefsStore;
    gPrefsStore = nullptr;
}

// Does nothing without a store, so it may be called after the store is gone.
void PREFS_ApplyAll() {
    if (gPrefsStore)
        gPrefsStore->ApplyAll();
}

// ---- what the foundation reads -------------------------------------------------------------

namespace {

// The foundation's preferences read from the store, or the built-in defaults without one.
class StorePreferences : public BasePreferences {
public:
    // Reads the store on each call, so a changed preference shows at once. The digits come limited
    // to 0 to 8.
    int DisplayDecimalDigits() const override {
        const qenUnitPrefsGroup* units = gPrefsStore ? gPrefsStore->UnitGroup() : nullptr;
        return units ? units->DisplayDecimals() : BasePreferences::DisplayDecimalDigits();
    }
    bool CommaAsDecimal() const override {
        const qenLocalPrefsGroup* local = gPrefsStore ? gPrefsStore->LocalGroup() : nullptr;
        return local ? local->GetCommaAsDecimal() != 0 : BasePreferences::CommaAsDecimal();
    }
    int16_t UnitType() const override {
        const qenUnitPrefsGroup* units = gPrefsStore ? gPrefsStore->UnitGroup() : nullptr;
        return units ? units->GetUnitType() : BasePreferences::UnitType();
    }
    // The two folder queries below test this first, so they may use the group without a check of
    // their own.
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
        // An empty folder name counts as unset and gives the default, just as a missing group
        // does.
        return skin && !skin->GetIconFolderName().empty() ? skin->GetIconFolderName()
                                                          : BasePreferences::BaseSkinName();
    }
};

} // namespace

const BasePreferences& PREFS_BasePreferences() {
    // Holds no pointer to a store, so the reference may be kept while stores are created and
    // destroyed.
    static const StorePreferences prefs;
    return prefs;
}
