// The Parasolid filter: the format's identity and stored settings, and the plain word that its
// files cannot be exchanged on this system.
#include "files/filters/para_filter.h"

#include "base/alert_sink.h"
#include "base/ini_file.h"
#include "base/log.h"
#include "files/file_progress.h"

namespace {

constexpr const char* kFlavourKey = "FlavorExport";
constexpr const char* kFormatKey = "ExportFormat";

}  // namespace

qenPARAFilterC::qenPARAFilterC(FilterOwner* owner, int32_t /*unused*/, FilterOptionsPage* page,
                               const char* description)
    : qenFileFilterC(owner, page, kTextTypeId, description, "x_t", 1, 1, 0) {}

// The answer depends on LoadSettings having run: until a form is stored in format_, the type is
// text. The comparison is exact, so "false" in small letters also means text.
int16_t qenPARAFilterC::GetTypeId() const {
    // "FALSE" (or 0) stored for the form: the binary row.
    if (format_ && (*format_ == "FALSE" || *format_ == "0"))
        return kBinaryTypeId;
    return kTextTypeId;
}

// Import and Export both end here and differ only in the word logged; the answer 0 tells the
// caller that nothing was transferred.
int16_t qenPARAFilterC::CheckTransfer(int16_t forImport) {
    const std::string text = FILE_MessageText(kParasolidUnavailableText);
    const std::string title = FILE_MessageText(kParasolidUnavailableTitle);
    LOGGER_Message((std::string(forImport ? "Import" : "Export") + ": " + text).c_str(), nullptr, -1);
    AlertBox(kMessageBoxOk, text.c_str(), title.c_str());
    return 0;
}

int16_t qenPARAFilterC::Import(const FileSpec* /*spec*/) { return CheckTransfer(1); }

int16_t qenPARAFilterC::Export(const FileSpec& /*spec*/) { return CheckTransfer(0); }

int16_t qenPARAFilterC::BuildOptionControls(int16_t forImport) {
    const int16_t base = qenFileFilterC::BuildOptionControls(forImport);
    // The settings are read the first time the export page is built, not at each later showing.
    if (!forImport && !loaded_) {
        loaded_ = true;
        LoadSettings();
    }
    return base;
}

void qenPARAFilterC::SaveSettings() {
    if (Direction() || !Owner() || !Page() || !loaded_)
        return;
    IniFile ini(Page()->SettingsFile());
    // A key that was missing when read stays missing: a section holding only the flavour key gets
    // only that key back.
    if (flavour_)
        ini.SetString(Section().c_str(), kFlavourKey, flavour_->c_str());
    if (format_)
        ini.SetString(Section().c_str(), kFormatKey, format_->c_str());
}

void qenPARAFilterC::LoadSettings() {
    if (Direction() || !Owner() || !Page())
        return;
    IniFile ini(Page()->SettingsFile(), false);
    // Cleared first, so that a reload does not keep a value whose key is no longer in the file.
    flavour_.reset();
    format_.reset();
    bool missing = true;
    std::string value = ini.GetString(Section().c_str(), kFlavourKey, std::string(), &missing);
    // The flag, not the text, decides, so a key stored with an empty value is kept as an empty
    // string and written back.
    if (!missing)
        flavour_ = value;
    // Set again so that the first key's answer cannot stand for the second.
    missing = true;
    value = ini.GetString(Section().c_str(), kFormatKey, std::string(), &missing);
    if (!missing)
        format_ = value;
}
