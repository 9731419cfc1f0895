// The drafting-assistant preferences and their numbered angle keys.
#include "prefs/draft_asst_prefs_group.h"

#include <cstdio>

#include "base/ini_file.h"

namespace {
constexpr double kMissing = 999.0;
const std::vector<double> kDefaultAlign = {0.0, 90.0};
const std::vector<double> kDefaultCreation = {45.0, -45.0};

void KeyOf(const char* list, int index, char* out, size_t size) {
    std::snprintf(out, size, "%s%02d", list, index);
}

// The numbered keys of a list; the current list stands when the first key is missing.
std::vector<double> ReadList(const IniFile& file, const char* list,
                             const std::vector<double>& current) {
    std::vector<double> angles;
    for (int i = 0; i < qenDraftAsstPrefsGroup::kMaxAngles; ++i) {
        char key[32];
        KeyOf(list, i, key, sizeof key);
        const double value = file.GetDFLOAT(qenDraftAsstPrefsGroup::kSection, key, kMissing);
        if (value == kMissing)
            break;
        angles.push_back(value);
    }
    return angles.empty() ? current : angles;
}

void WriteList(IniFile& file, const char* list, const std::vector<double>& angles) {
    char key[32];
    int i = 0;
    for (; i < static_cast<int>(angles.size()); ++i) {
        KeyOf(list, i, key, sizeof key);
        file.SetDFLOAT(qenDraftAsstPrefsGroup::kSection, key, angles[i]);
    }
    for (; i < qenDraftAsstPrefsGroup::kMaxAngles; ++i) {
        KeyOf(list, i, key, sizeof key);
        file.DeleteEntry(qenDraftAsstPrefsGroup::kSection, key);
    }
}

std::vector<double> Cut(const std::vector<double>& angles) {
    std::vector<double> out = angles;
    if (out.size() > static_cast<size_t>(qenDraftAsstPrefsGroup::kMaxAngles))
        out.resize(qenDraftAsstPrefsGroup::kMaxAngles);
    return out;
}
}  // namespace

qenDraftAsstPrefsGroup::qenDraftAsstPrefsGroup()
    : qenPrefsGroup(27, kSection), alignAngles_(kDefaultAlign), creationAngles_(kDefaultCreation) {}

void qenDraftAsstPrefsGroup::SetAlignAngles(const std::vector<double>& angles) {
    alignAngles_ = Cut(angles);
}
void qenDraftAsstPrefsGroup::SetCreationAngles(const std::vector<double>& angles) {
    creationAngles_ = Cut(angles);
}

void qenDraftAsstPrefsGroup::ResetToDefaults() {
    qenPrefsGroup::ResetToDefaults();
    hitRadius_ = 12;
    percentPoint_ = 0.0;
    alignAngles_ = kDefaultAlign;
    creationAngles_ = kDefaultCreation;
}

void qenDraftAsstPrefsGroup::ReadFrom(const IniFile& file) {
    hitRadius_ = file.GetINT16(kSection, "HitRadius", hitRadius_);
    percentPoint_ = file.GetDFLOAT(kSection, "PercentPoint", percentPoint_);
    alignAngles_ = ReadList(file, "AlignAngle", alignAngles_);
    creationAngles_ = ReadList(file, "CreationAngle", creationAngles_);
}

void qenDraftAsstPrefsGroup::WriteTo(IniFile& file) const {
    if (file.GetINT16(kSection, "HitRadius", -1) != hitRadius_)
        file.SetINT16(kSection, "HitRadius", hitRadius_);
    if (file.GetDFLOAT(kSection, "PercentPoint", -1.0) != percentPoint_)
        file.SetDFLOAT(kSection, "PercentPoint", percentPoint_);
    WriteList(file, "AlignAngle", alignAngles_);
    WriteList(file, "CreationAngle", creationAngles_);
}

qenDraftAsstPrefsGroup* PREFS_GetDraftAsstGroup() {
    if (!gPrefsStore)
        return nullptr;
    return static_cast<qenDraftAsstPrefsGroup*>(gPrefsStore->FindGroup(qenDraftAsstPrefsGroup::kSection));
}
