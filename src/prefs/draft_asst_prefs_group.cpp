// The drafting-assistant preferences: the settings block the assistant reads, loaded from the
// two files and written back key by key when it changed.
#include "prefs/draft_asst_prefs_group.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/ini_file.h"
#include "base/istring.h"
#include "base/numeric_helpers.h"

namespace {
// Keeps the drafting assistant's settings block in memory and in step with the user's settings
// file. Load fills the block from the user file, with factory or built-in values behind it, and
// keeps a copy of what it took; SaveOther compares the block with that copy and writes what
// differs. The angle lists pass through ReadList and WriteList, where 999.0 is the answer for a
// missing key and so ends a list. Callers edit the block through the reference from
// PREFS_DraftAsstSettings.
constexpr double kEndOfList = 999.0;
constexpr double kBuiltInAlign[2] = {0.0, 90.0};
constexpr double kBuiltInCreation[2] = {45.0, -45.0};

// KeyOf("AlignAngle", 3) gives "AlignAngle03"; reading and writing both build their keys here, so
// the numbering agrees.
std::string KeyOf(const char* list, int index) {
    char key[32];
    std::snprintf(key, sizeof key, "%s%02d", list, index);
    return key;
}

// Keeps at most kMaxAngles entries and answers how many; a negative count keeps none. Target
// entries beyond the answer hold their old values.
int SetList(double* to, const double* from, int count) {
    const int n = std::clamp(count, 0, DraftAsstSettings::kMaxAngles);
    std::copy_n(from, n, to);
    return n;
}

// The numbered keys of the user file; the built-in list when the first one is missing.
int16_t ReadList(const IniFile& own, const char* list, const double* builtIn, double* angles) {
    const double first = own.GetDFLOAT(qenDraftAsstPrefsGroup::kSection,
                                       KeyOf(list, 0).c_str(), kEndOfList);
    if (first == kEndOfList)
        return static_cast<int16_t>(SetList(angles, builtIn, 2));
    angles[0] = first;
    int16_t count = 1;
    // Reading stops at the first gap: with keys 00, 01 and 03 stored the count is 2.
    while (count < DraftAsstSettings::kMaxAngles) {
        const double v = own.GetDFLOAT(qenDraftAsstPrefsGroup::kSection,
                                       KeyOf(list, count).c_str(), kEndOfList);
        if (v == kEndOfList)
            break;
        angles[count++] = v;
    }
    return count;
}

// A list is written whole when it changed: its entries, then empty values for the keys the
// last-saved list had beyond it.
bool WriteList(IniFile& own, const char* list, const double* angles, int16_t n,
               const double* saved, int16_t m, bool force) {
    // The entries are compared only when the counts agree, so saved is not read beyond its own
    // length.
    bool changed = force || n != m;
    for (int i = 0; i < n && !changed; ++i)
        changed = AngleNotEqual(angles[i], saved[i]) != 0;
    if (!changed)
        return false;
    for (int i = 0; i < n; ++i)
        own.SetDFLOAT(qenDraftAsstPrefsGroup::kSection, KeyOf(list, i).c_str(), angles[i]);
    // A list cut from 4 entries to 2 empties keys 02 and 03; otherwise the next ReadList would run
    // on into the old angles.
    for (int i = n; i < m; ++i)
        own.SetString(qenDraftAsstPrefsGroup::kSection, KeyOf(list, i).c_str(), "");
    return true;
}

DraftAsstSettings gBuiltInSettings;
}  // namespace

// A null array empties the list whatever the count says.
void DraftAsstSettings::SetAlignAngles(const double* angles, int count) {
    alignCount = static_cast<int16_t>(SetList(alignAngles, angles, angles ? count : 0));
}

void DraftAsstSettings::SetCreationAngles(const double* angles, int count) {
    creationCount = static_cast<int16_t>(SetList(creationAngles, angles, angles ? count : 0));
}

qenDraftAsstPrefsGroup::qenDraftAsstPrefsGroup()
    : qenPrefsGroup(1, kId, [] {
          IStringRef text(3500);
          return text.HasText() ? std::string(text.Text()) : std::string();
      }(), "Brannock Solutions, Inc.", kSection) {
    gBuiltInSettings = DraftAsstSettings();
    Load();
}

void qenDraftAsstPrefsGroup::Load() {
    qenPrefsGroup::Load();
    std::string ownPath, factoryPath;
    {
        SectionScope scope(*this);
        ownPath = GetFilePath();
        // GetFilePath goes by fileId, so the id is switched just for the factory path and then put
        // back.
        const uint16_t kept = fileId;
        fileId = 2;
        factoryPath = GetFilePath();
        fileId = kept;
    }
    IniFile own(ownPath, false);
    IniFile factory(factoryPath, false);
    // Held in 8 bits: a larger stored radius is the largest one, not its low byte.
    const uint16_t radius =
        own.GetUINT16(kSection, "HitRadius", factory.GetUINT16(kSection, "HitRadius", 12));
    // 300 in the file becomes 255, where a bare cast would give 44. The saved copy takes the
    // limited value too, so loading alone is no reason to write the key.
    settings_.aperture = static_cast<uint8_t>(std::min<uint16_t>(radius, 255));
    savedAperture_ = settings_.aperture;
    const double percent =
        own.GetDFLOAT(kSection, "PercentPoint", factory.GetDFLOAT(kSection, "PercentPoint", 0.0));
    // 25 in the file is 0.25 here; SaveOther multiplies by 100 again.
    settings_.percentFraction = percent / 100.0;
    savedFraction_ = settings_.percentFraction;
    // The lists do not look into the factory file: without a user key 00 they take the built-in
    // pair.
    settings_.alignCount = ReadList(own, "AlignAngle", kBuiltInAlign, settings_.alignAngles);
    settings_.creationCount =
        ReadList(own, "CreationAngle", kBuiltInCreation, settings_.creationAngles);
    savedBlock_ = settings_;
}

int qenDraftAsstPrefsGroup::SaveOther(IniFile& own) {
    int written = 0;
    if (forceWrite || settings_.aperture != savedAperture_) {
        savedAperture_ = settings_.aperture;
        own.SetUINT16(kSection, "HitRadius", settings_.aperture);
        ++written;
    }
    if (forceWrite || DblNotEqual(settings_.percentFraction, savedFraction_)) {
        savedFraction_ = settings_.percentFraction;
        own.SetDFLOAT(kSection, "PercentPoint", settings_.percentFraction * 100.0);
        ++written;
    }
    bool lists = false;
    if (WriteList(own, "AlignAngle", settings_.alignAngles, settings_.alignCount,
                  savedBlock_.alignAngles, savedBlock_.alignCount, forceWrite)) {
        lists = true;
        ++written;
    }
    if (WriteList(own, "CreationAngle", settings_.creationAngles, settings_.creationCount,
                  savedBlock_.creationAngles, savedBlock_.creationCount, forceWrite)) {
        lists = true;
        ++written;
    }
    // The saved copy is renewed only after both lists were compared with it; without this, later
    // saves would write the same lists again.
    if (lists) {
        savedBlock_.alignCount = settings_.alignCount;
        savedBlock_.creationCount = settings_.creationCount;
        std::copy_n(settings_.alignAngles, kMaxAngles, savedBlock_.alignAngles);
        std::copy_n(settings_.creationAngles, kMaxAngles, savedBlock_.creationAngles);
    }
    return written;
}

qenDraftAsstPrefsGroup* PREFS_GetDraftAsstGroup() {
    return gPrefsStore ? gPrefsStore->DraftAsstGroup() : nullptr;
}

// A reference taken before the store exists stays on the built-in block after the group is
// created, so ask again rather than keep it.
DraftAsstSettings& PREFS_DraftAsstSettings() {
    if (qenDraftAsstPrefsGroup* group = PREFS_GetDraftAsstGroup())
        return group->Settings();
    return gBuiltInSettings;
}
