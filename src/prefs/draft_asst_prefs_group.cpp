// The drafting-assistant preferences and their numbered angle keys.
#include "prefs/draft_asst_prefs_group.h"

#include <cstdio>

#include "base/ini_file.h"
#include "base/istring.h"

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
    : qenPrefsGroup(1, kId, [] {
          IStringRef text(3500);
          return text.HasText() ? std::string(text.Text()) : std::string();
      }(), "Brannock Solutions, Inc.", kSection) {
    hitRadius_ = AddNumber("HitRadius", 12);
    percentPoint_ = AddDouble("PercentPoint", 0.0);
    Load();
}

void qenDraftAsstPrefsGroup::SetAlignAngles(const std::vector<double>& angles) {
    alignAngles_.current = Cut(angles);
}
void qenDraftAsstPrefsGroup::SetCreationAngles(const std::vector<double>& angles) {
    creationAngles_.current = Cut(angles);
}

void qenDraftAsstPrefsGroup::LoadOther(const IniFile& own, const IniFile& factory) {
    alignAngles_.current = ReadList(own, "AlignAngle", ReadList(factory, "AlignAngle", kDefaultAlign));
    creationAngles_.current =
        ReadList(own, "CreationAngle", ReadList(factory, "CreationAngle", kDefaultCreation));
    alignAngles_.saved = alignAngles_.current;
    creationAngles_.saved = creationAngles_.current;
}

int qenDraftAsstPrefsGroup::SaveOther(IniFile& own) {
    int written = 0;
    for (auto* list : {&alignAngles_, &creationAngles_}) {
        if (!forceWrite && !list->Changed())
            continue;
        WriteList(own, list == &alignAngles_ ? "AlignAngle" : "CreationAngle", list->current);
        list->saved = list->current;
        ++written;
    }
    return written;
}

qenDraftAsstPrefsGroup* PREFS_GetDraftAsstGroup() {
    return gPrefsStore ? gPrefsStore->DraftAsstGroup() : nullptr;
}
