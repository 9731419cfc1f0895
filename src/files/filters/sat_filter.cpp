// The SAT filter.
#include "files/filters/sat_filter.h"

#include <cstdio>
#include <string>

#include "base/alert_sink.h"
#include "base/file_spec.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "files/file_progress.h"
#include "files/file_replace.h"
#include "files/filters/import_frame.h"
#include "files/sat_files.h"
#include "model/gei_acis_data.h"

namespace {

constexpr uint32_t kVersionLabel = 5611;
constexpr const char* kFlavourKey = "FlavorExport";
constexpr uint32_t kDefaultFlavour = 14;  // "16.0"

struct SaveVersion {
    const char* item;
    int16_t major, minor;
};
// The row number is what the list selects and what SaveSettings stores, so a row put in the middle
// would change the meaning of settings already saved. The row count must match kItemCount: a
// missing row would leave a null name for Items() to read.
constexpr SaveVersion kVersions[qenSATFilterC::kItemCount] = {
    {"1.5", 1, 5},  {"1.6", 1, 6},  {"1.7", 1, 7},  {"2.0", 2, 0},   {"2.1", 2, 1},
    {"3.0", 3, 0},  {"4.0", 4, 0},  {"5.0", 5, 0},  {"6.0", 6, 0},   {"7.0", 7, 0},
    {"8.0", 8, 0},  {"10.0", 10, 0}, {"11.0", 11, 0}, {"12.0", 12, 0}, {"16.0", 16, 0},
};
// The oldest save version the SAT writer follows.
constexpr int16_t kOldestWritten = 4;

std::vector<std::string> Items() {
    std::vector<std::string> items;
    for (const SaveVersion& v : kVersions)
        items.emplace_back(v.item);
    return items;
}

}  // namespace

// Index 6 gives 4.0 and index 11 gives 10.0. From 15 on, which a stored setting may hold, the
// version comes from GEI_GetSaveVersion instead.
void qenSATFilterC::SaveVersionOf(uint32_t flavour, int16_t* major, int16_t* minor) {
    if (flavour < kItemCount) {
        *major = kVersions[flavour].major;
        *minor = kVersions[flavour].minor;
        return;
    }
    GEI_GetSaveVersion(major, minor);
}

qenSATFilterC::qenSATFilterC(FilterOwner* owner, FilterOptionsPage* page, const char* description)
    : qenFileFilterC(owner, page, kTypeId, description, "sat", 1, 1, 1),
      flavour(kListId, kVersionLabel, Items(), kDefaultFlavour) {}

int16_t qenSATFilterC::Import(const FileSpec* spec) {
    FileSpec chosen;
    if (!ChooseImportFile(spec, &chosen))
        return 0;
    // The reader opens only a specification whose folder is resolved; the file dialog's answer
    // is a plain folder and name.
    chosen.ResolveVolumeIds();
    // Unlike the Rhino import, this one merges only when the flag asks for it, and the frame's
    // result is the answer.
    return FILTER_RunImportFrame(chosen, mergeOrSelection != 0, [](const FileSpec& file) {
        return GEI_ImportSAT(&file, nullptr, 1, nullptr, 0);
    });
}

int16_t qenSATFilterC::Export(const FileSpec& spec) {
    int16_t major = 0, minor = 0;
    SaveVersionOf(flavour.index, &major, &minor);
    // Rows 0 to 5, versions 1.5 to 3.0, stop here, before the path is even asked for.
    if (major < kOldestWritten) {
        char text[256];
        std::snprintf(text, sizeof text,
                      "SAT files of save version %d.%d cannot be written: choose save version "
                      "4.0 or later. Nothing was written.",
                      major, minor);
        AlertBox(kMessageBoxOk, text, FILE_MessageText(3760).c_str());
        return 0;
    }
    char path[2 * kFileSpecTextSize] = {};
    if (!spec.GetFullPath(path, sizeof path))
        return 0;
    const int16_t mode = mergeOrSelection ? 3 : 4;
    // The whole list is counted, whatever the selection flag says, and the writer is given twice
    // the count: 3 entities give 6.
    int32_t count = 0;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
        ++count;
    int16_t result = 0;
    // Only an answer of exactly 1 from the writer counts as success; any other is reported to
    // FILE_WriteReplacing as a failure.
    const bool written = FILE_WriteReplacing(path, [&](std::FILE* file) {
        result = GEI_ExportSAT(file, 1, 1, mode, major, minor, 2 * count, 0, 1, 1, 0);
        return result == 1;
    });
    return written ? 1 : 0;
}

// The base class's answer is dropped; the version list decides the result.
int16_t qenSATFilterC::BuildOptionControls(int16_t forImport) {
    qenFileFilterC::BuildOptionControls(forImport);
    return flavour.Build(*this);
}

int16_t qenSATFilterC::HideOptionControls() {
    flavour.Hide(*this);
    return Owner() ? 1 : 0;
}

void qenSATFilterC::OnOptionEvent(int32_t id, int32_t reason) { flavour.OnEvent(*this, id, reason); }

void qenSATFilterC::SaveSettings() {
    if (flavour.ActsOnSettings(*this))
        WriteSetting(kFlavourKey, flavour.index);
}

// The stored index is taken without a range check, since SaveVersionOf has an answer for any
// value.
void qenSATFilterC::LoadSettings() {
    if (flavour.ActsOnSettings(*this))
        flavour.index = ReadSetting(kFlavourKey, flavour.SettingDefault());
}
