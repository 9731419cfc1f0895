// The skin preferences: the skin files of the skins folder read into the nine element records
// and the toolbar options, and the three keys of the "Skins" section.
#include "prefs/skin_prefs_group.h"

#include "base/app_folders.h"
#include "base/folder_search.h"
#include "base/ini_file.h"
#include "base/istring.h"
#include "base/log.h"
#include "base/qen_folder.h"

namespace {

// Not owned; while it is null, SetSkinName still switches skins but leaves out the picture cache
// work.
PrefsSkinPictures* gSkinPictures = nullptr;

constexpr char kCompany[] = "Brannock Solutions, Inc.";
constexpr char kMainOptions[] = "Main options";
constexpr char kDefaultSection[] = "Default";
constexpr size_t kMaxName = 255;
constexpr size_t kMaxBitmapName = 1023;

// The text is copied because the IStringRef that holds it ends with this function.
std::string LanguageText(uint32_t id) {
    IStringRef text(id);
    return text.HasText() ? std::string(text.Text()) : std::string();
}

// The record every skin file starts from.
SkinTypeRecord TemplateRecord() { return SkinTypeRecord(); }

// The path of the skin file of the name, empty when the skins folder has none. Only a plain
// name is looked up: a name that would leave the folder finds nothing.
std::string FindSkinFile(const std::string& name) {
    // The folder is listed anew on each call, so a skin file added or removed while the program
    // runs is noticed.
    if (name.empty() || !FILE_IsSafeName(name))
        return std::string();
    FolderDesc desc;
    desc.folderId = qenSkinPrefsGroup::kSkinsFolder;
    desc.pattern = ".ini";
    qenFolder folder(desc);
    folder.Refresh(0);
    std::string path;
    return folder.GetFullName(name, path) ? path : std::string();
}

// Reads three keys that differ only in the channel letter: stem "FgCoefficient" with suffix "_2D"
// gives FgCoefficientR_2D, FgCoefficientG_2D and FgCoefficientB_2D. Each channel falls back on its
// own, so a file may override just one.
void ReadTriple(const IniFile& file, const char* section, const char* stem, const char* suffix,
                double* values, const double* defaults) {
    static const char kChannels[3] = {'R', 'G', 'B'};
    for (int c = 0; c < 3; ++c) {
        const std::string key = std::string(stem) + kChannels[c] + suffix;
        values[c] = file.GetDFLOAT(section, key.c_str(), defaults[c]);
    }
}

// One element section over a copy of the template.
void ReadElement(SkinTypeRecord& record, const SkinTypeRecord& templ, const IniFile& file,
                 const char* section) {
    record = templ;
    const std::string bitmap =
        PREFS_CutText(file.GetString(section, "SkinBmpFileName", std::string()), kMaxBitmapName);
    uint8_t r = 0, g = 0, b = 0;
    // A bitmap name wins over a colour. With neither key the record keeps what the template gave
    // it.
    if (!bitmap.empty()) {
        record.bitmapFile = bitmap;
    } else if (file.GetRGB8(section, "SkinRGB", &r, &g, &b)) {
        // Red sits in the low byte: 120, 120, 120 gives 120 + 30720 + 7864320 = 7895160. The
        // bitmap name is then cleared, or one inherited from the Default section would remain
        // beside the element's own colour.
        record.value = r + g * 256 + b * 65536;
        record.bitmapFile.clear();
    }
    record.skinType = file.GetUINT16(section, "SkinType", static_cast<uint16_t>(templ.skinType));
    record.vertSeparate = file.GetBOOL(section, "VertSeparate", templ.vertSeparate);
    record.horzSeparate = file.GetBOOL(section, "HorzSeparate", templ.horzSeparate);
    ReadTriple(file, section, "BgCoefficient", "", record.bg, templ.bg);
    ReadTriple(file, section, "FgCoefficient", "", record.fg, templ.fg);
    // In the Default section a missing _2D, _3D or _Li channel becomes -1 instead of the record's
    // initial value. The element sections are read over that result, so the -1 reaches them unless
    // they set the channel themselves.
    const bool isDefault = std::string(section) == kDefaultSection;
    static const double kUnset[3] = {-1.0, -1.0, -1.0};
    ReadTriple(file, section, "FgCoefficient", "_2D", record.fg2D, isDefault ? kUnset : templ.fg2D);
    ReadTriple(file, section, "FgCoefficient", "_3D", record.fg3D, isDefault ? kUnset : templ.fg3D);
    ReadTriple(file, section, "FgCoefficient", "_Li", record.fgLight,
               isDefault ? kUnset : templ.fgLight);
}

} // namespace

PrefsSkinPictures* PREFS_InstallSkinPictures(PrefsSkinPictures* pictures) {
    PrefsSkinPictures* before = gSkinPictures;
    gSkinPictures = pictures;
    return before;
}

// The position in this table ties everything together: entry n names the section and the ".Enable"
// key whose results go to records_[n] and enabled_[n]. ApplyBuiltInSkin also relies on the order,
// taking 3 to 5 as the _HI elements.
const char* const qenSkinPrefsGroup::kElementNames[kNumSkinTypes] = {
    "TLB_ITEM_HORZ",    "TLB_ITEM_VERT",       "TLB_ITEM_MSGLINE",
    "TLB_ITEM_HORZ_HI", "TLB_ITEM_VERT_HI",    "TLB_ITEM_MSGLINE_HI",
    "TRACKBALL",        "SHOWHIDE",            "DE"};

// Lists the skins first, then puts the built-in name in place without touching the pictures, and
// only then loads the stored preferences over it.
qenSkinPrefsGroup::qenSkinPrefsGroup()
    : qenPrefsGroup(1, kId, LanguageText(5549), kCompany, kSection) {
    pressEffect_ = AddBool("PressEffect", false);
    for (SkinTypeRecord& record : records_)
        record = TemplateRecord();
    FolderDesc desc;
    desc.folderId = kSkinsFolder;
    desc.pattern = ".ini";
    qenFolder folder(desc);
    folder.SetSortMode(1);
    folder.Refresh(0);
    std::string name;
    for (int32_t i = 0; folder.GetName(i, name); ++i)
        skinNames_.push_back(name.substr(0, name.find('.')));
    // SetSkinName may rewrite its argument, so it gets a local copy.
    std::string none = builtInName_;
    SetSkinName(none, false);
    Load();
}

void qenSkinPrefsGroup::LoadOther(const IniFile& own, const IniFile& factory) {
    SectionScope scope(*this);
    const std::string section = GetName();
    // The icons name has to be set before the skin: LoadSkinFile picks iconFolder_ from it, and a
    // changed icons name empties skinName_, which makes the SetSkinName call below reload even a
    // skin of the same name.
    SetIconsName(PREFS_CutText(own.GetString(section.c_str(), "IconsName", std::string("Classic")),
                               kMaxName),
                 true);
    const std::string fallback = PREFS_CutText(
        factory.GetString(section.c_str(), "DefWinSkinName", std::string(kNoSkinName)), kMaxName);
    std::string name =
        PREFS_CutText(own.GetString(section.c_str(), "SkinName", fallback), kMaxName);
    // The fallback is not looked up here; if its file is missing too, SetSkinName turns the name
    // into kNoSkinName and the comparison below logs the change.
    if (FindSkinFile(name).empty())
        name = fallback;
    const std::string before = name;
    SetSkinName(name, true);
    if (name != before)
        LOGGER_Error("sBefore == sAfter", __FILE__, __LINE__);
}

// Writes a name only when it differs from the last one saved, or when forceWrite is set, and
// answers how many keys were written, 0 to 2. The saved copies are updated with each write, so an
// unforced second call without changes writes nothing.
int qenSkinPrefsGroup::SaveOther(IniFile& own) {
    SectionScope scope(*this);
    const std::string section = GetName();
    int written = 0;
    if (forceWrite || skinName_ != savedSkinName_) {
        own.SetString(section.c_str(), "SkinName", skinName_);
        savedSkinName_ = skinName_;
        ++written;
    }
    if (forceWrite || iconsName_ != savedIconsName_) {
        own.SetString(section.c_str(), "IconsName", iconsName_);
        savedIconsName_ = iconsName_;
        ++written;
    }
    return written;
}

void qenSkinPrefsGroup::DisableAll() {
    for (int16_t& on : enabled_)
        on = 0;
}

// Switches to the named skin. The name is in and out: when the skin file cannot be found it comes
// back as kNoSkinName with all elements disabled, so callers compare it afterwards to detect
// failure. A name equal to the current one returns at once, without reading the file again.
void qenSkinPrefsGroup::SetSkinName(std::string& name, bool apply) {
    if (name == skinName_)
        return;
    // Coming from no skin, the cache is neither cleared nor prebuilt, even if the caller asked for
    // it. A name emptied by SetIconsName is not kNoSkinName, so that reload still refreshes the
    // pictures.
    if (skinName_ == kNoSkinName)
        apply = false;
    if (name == kNoSkinName) {
        DisableAll();
    } else if (!LoadSkinFile(name)) {
        name = kNoSkinName;
        DisableAll();
    }
    skinName_ = name;
    if (apply && name != kNoSkinName && gSkinPictures) {
        // The cache is emptied before the prebuild, so the palette buttons are not made from
        // pictures of the previous skin.
        gSkinPictures->ClearCache();
        gSkinPictures->PrebuildPaletteButtons();
    }
}

// Does not reload by itself: emptying skinName_ only defeats the early return in SetSkinName, so a
// call to that must follow for the new icons to take effect.
void qenSkinPrefsGroup::SetIconsName(const std::string& name, bool apply) {
    // Without a skin there is nothing to reload: the name stays "None" rather than empty.
    if (apply && name != iconsName_ && skinName_ != kNoSkinName)
        skinName_.clear();
    iconsName_ = name;
}

// A missing file answers false before any member changes, so the records of the previous skin stay
// as they were and the caller does the disabling.
bool qenSkinPrefsGroup::LoadSkinFile(const std::string& name) {
    const std::string path = FindSkinFile(name);
    if (path.empty())
        return false;
    const IniFile file(path, false);
    for (int16_t& on : enabled_)
        on = 1;
    uint8_t r = 120, g = 120, b = 120;
    // A failed read resets all three channels, so no partly read colour is used.
    if (!file.GetRGB8(kMainOptions, "TlbBorderColor", &r, &g, &b))
        r = g = b = 120;
    toolbar_.red = r, toolbar_.green = g, toolbar_.blue = b;
    toolbar_.pressEffect = file.GetINT32(kMainOptions, "TlbPressEffect", 0);
    for (int n = 0; n < kNumSkinTypes; ++n) {
        const std::string key = std::string(kElementNames[n]) + ".Enable";
        // An element without its Enable key is off.
        enabled_[n] = file.GetBOOL(kMainOptions, key.c_str(), false) ? 1 : 0;
    }
    SkinTypeRecord templ = TemplateRecord();
    const SkinTypeRecord start = templ;
    // Values are inherited in layers: the initial record, then the Default section, then the
    // element's own section. If Default sets BgCoefficientR and TRACKBALL does not, TRACKBALL
    // takes the Default value.
    ReadElement(templ, start, file, kDefaultSection);
    iconFolder_ = iconsName_ != "Classic" ? "Default" : "Classic";
    for (int n = 0; n < kNumSkinTypes; ++n) {
        ReadElement(records_[n], templ, file, kElementNames[n]);
        // The key colour is fixed for file skins; no key in the file changes it.
        records_[n].keyRed = 217, records_[n].keyGreen = 217, records_[n].keyBlue = 243;
    }
    return true;
}

// Fills the options and records from constants, without a skin file. It leaves skinName_,
// iconFolder_ and the fg2D, fg3D and fgLight values alone, so those keep whatever was there
// before.
void qenSkinPrefsGroup::ApplyBuiltInSkin() {
    toolbar_ = SkinToolbarOptions{117, 117, 143, 1};
    for (int16_t& on : enabled_)
        on = 1;
    static const int32_t kValues[8] = {30001, 30002, 30001, 30003, 30003, 30003, 30004, 30005};
    for (int n = 0; n < 8; ++n) {
        SkinTypeRecord& r = records_[n];
        // Indices 3 to 5 are the _HI elements; they get a bluer key colour and no red background
        // share. The separate flags below start one earlier, at 2, the plain message line.
        const bool hilite = n >= 3 && n <= 5;
        r.skinType = 4;
        r.value = kValues[n];
        r.bitmapFile.clear();
        r.keyRed = hilite ? 153 : 217, r.keyGreen = hilite ? 153 : 217, r.keyBlue = hilite ? 255 : 243;
        r.vertSeparate = r.horzSeparate = n >= 2 && n <= 5;
        r.bg[0] = hilite ? 0.0 : 1.0, r.bg[1] = 1.0, r.bg[2] = 1.0;
        if (n <= 5)
            r.fg[0] = 0.9, r.fg[1] = 0.5, r.fg[2] = 2.2;
        else if (n == 6)
            r.fg[0] = 1.1, r.fg[1] = 1.05, r.fg[2] = 1.0;
        else
            r.fg[0] = r.fg[1] = r.fg[2] = 1.0;
    }
    // The last element, "DE", only has its type set to 0; its other fields keep their earlier
    // values.
    records_[8].skinType = 0;
}

int16_t qenSkinPrefsGroup::IsElementEnabled(int n) const {
    if (n >= 0 && n < kNumSkinTypes)
        return enabled_[n];
    // One past the last element asks a different question: whether any skin is in use. With nine
    // elements, 8 is the last real one, 9 asks this, and 10 or -1 answers 0.
    if (n == kNumSkinTypes)
        return skinName_ != kNoSkinName ? 1 : 0;
    return 0;
}

// Always answers a valid reference: a bad index is reported and gets record 0. Unlike in
// IsElementEnabled, kNumSkinTypes itself is out of range here.
const SkinTypeRecord& qenSkinPrefsGroup::GetSkinType(int n) const {
    if (n < 0 || n >= kNumSkinTypes) {
        LOGGER_Assert("type < NUM_OF_SKIN_TYPES", __FILE__, __LINE__);
        return records_[0];
    }
    return records_[n];
}
