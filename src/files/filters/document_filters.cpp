// The native-document and solid-modeller filters.
#include "files/filters/document_filters.h"

#include "base/app_folders.h"
#include "base/product_table.h"
#include "files/doc_save.h"

namespace {
// Both filters turn a list entry into a format version and keep that version in force while the
// base class exports. FlavourOption holds the chosen index and handles the list control and its
// events. The index, not the version number, goes into the settings, so the order of the list
// texts must stay in step with FormatVersionOf.
constexpr uint32_t kReleaseLabel = 791;
constexpr const char* kFlavourKey = "FlavorExport";
}  // namespace

// The list runs from newest to oldest, so the version falls as the index rises: index 3 gives 9 -
// 3 = 6. The test comes before the unsigned subtraction, and an index such as 7 returns inForce.
int16_t qenTrevanFilterC::FormatVersionOf(uint32_t flavour, int16_t inForce) {
    return flavour <= 4 ? static_cast<int16_t>(9 - flavour) : inForce;
}

qenTrevanFilterC::qenTrevanFilterC(FilterOwner* owner, FilterOptionsPage* page,
                                   const char* description)
    : qenFileFilterC(owner, page, FILE_TYPE_NATIVE, description, ProductTable::StemOrDefault(), 1,
                     1, 0),
      flavour(kListId, kReleaseLabel, {"v8", "v7", "v6", "v5", "v4"}, 0) {}

int16_t qenTrevanFilterC::Export(const FileSpec& spec) {
    // The scope must be a named local: a temporary would end at the semicolon, before the base
    // export runs.
    const FormatVersionScope version(FormatVersionOf(flavour.index, GetFileFormatVersion()));
    return qenFileFilterC::Export(spec);
}

int16_t qenTrevanFilterC::BuildOptionControls(int16_t forImport) {
    qenFileFilterC::BuildOptionControls(forImport);
    return flavour.Build(*this);
}

int16_t qenTrevanFilterC::HideOptionControls() { return flavour.Hide(*this) ? 1 : 0; }

void qenTrevanFilterC::OnOptionEvent(int32_t id, int32_t reason) { flavour.OnEvent(*this, id, reason); }

void qenTrevanFilterC::SaveSettings() {
    if (flavour.ActsOnSettings(*this))
        WriteSetting(kFlavourKey, flavour.index);
}

void qenTrevanFilterC::LoadSettings() {
    if (flavour.ActsOnSettings(*this))
        flavour.index = ReadSetting(kFlavourKey, flavour.SettingDefault());
}

// The same index means another version than in the native filter: 1 gives 4 - 1 = 3 here and 8
// there.
int16_t qenDSFilterC::FormatVersionOf(uint32_t flavour, int16_t inForce) {
    return flavour <= 4 ? static_cast<int16_t>(4 - flavour) : inForce;
}

qenDSFilterC::qenDSFilterC(FilterOwner* owner, FilterOptionsPage* page, const char* description)
    : qenFileFilterC(owner, page, FILE_TYPE_SOLID_MODELLER, description, "ds", 1, 1, 0),
      flavour(kListId, kReleaseLabel, {"DS 2000 SP1", "DS 2000", "DS 99 SP1", "DS 99", "DS 98"},
              0) {}

int16_t qenDSFilterC::Export(const FileSpec& spec) {
    // The version in force is read before the scope changes it, so an index outside the list
    // leaves it as it was.
    const FormatVersionScope version(FormatVersionOf(flavour.index, GetFileFormatVersion()));
    return qenFileFilterC::Export(spec);
}

int16_t qenDSFilterC::BuildOptionControls(int16_t forImport) {
    qenFileFilterC::BuildOptionControls(forImport);
    return flavour.Build(*this);
}

int16_t qenDSFilterC::HideOptionControls() { return flavour.Hide(*this) ? 1 : 0; }

void qenDSFilterC::OnOptionEvent(int32_t id, int32_t reason) { flavour.OnEvent(*this, id, reason); }

void qenDSFilterC::SaveSettings() {
    if (flavour.ActsOnSettings(*this))
        WriteSetting(kFlavourKey, flavour.index);
}

void qenDSFilterC::LoadSettings() {
    if (flavour.ActsOnSettings(*this))
        flavour.index = ReadSetting(kFlavourKey, flavour.SettingDefault());
}
