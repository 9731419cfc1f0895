// The IGES filter: import in the import frame and export through the IGES reader and writer,
// the forced line-end rewrite, and the options kept in the dialogs' settings file.
#include "files/filters/iges_filter.h"

#include "base/app_folders.h"
#include "base/file_spec.h"
#include "base/ini_file.h"
#include "files/filters/filter_owner.h"
#include "files/filters/import_frame.h"
#include "files/iges_files.h"

namespace {

constexpr int16_t kSettingsFolder = 2;
constexpr int16_t kDialogsFile = 1;  // zdDialogs.ini

}  // namespace

qenIGSFilterC::qenIGSFilterC(FilterOwner* owner, FilterOptionsPage* page)
    : qenFileFilterC(owner, page, kTypeId, kDescription, "igs", 1, 1, 1) {}

int16_t qenIGSFilterC::Import(const FileSpec* spec) {
    FileSpec chosen;
    if (!ChooseImportFile(spec, &chosen))
        return 0;
    return FILTER_RunImportFrame(chosen, mergeOrSelection != 0,
                                 [this](const FileSpec& file) { return IgesRead(file, this); });
}

int16_t qenIGSFilterC::Export(const FileSpec& spec) {
    return ExportMarked([this, &spec](int16_t mode) { return IgesWrite(spec, mode, this); });
}

int16_t qenIGSFilterC::RewriteLineEnds(const std::string& path, const char* lineEnd,
                                       int16_t /*force*/) {
    return qenFileFilterC::RewriteLineEnds(path, lineEnd, 1);
}

int16_t qenIGSFilterC::BuildOptionControls(int16_t forImport) {
    qenFileFilterC::BuildOptionControls(forImport);
    bool& loaded = loaded_[forImport ? 1 : 0];
    if (Owner() && Page() && !loaded) {
        LoadSettings();
        loaded = true;
    }
    return 0;
}

// Unsigned keys are written as unsigned decimals (so -1 is "4294967295") and read back as
// their signed value; the flags as 0 or 1, read as non-zero.
void qenIGSFilterC::Load(const std::string& file, bool import, bool exportKeys) {
    const IniFile ini(file, false);
    const char* s = Section().c_str();
    if (import) {
        importFlavour = static_cast<int32_t>(ini.GetUINT32(s, "FlavorImport", 0));
        autoHeal = ini.GetINT16(s, "AutoHeal", 1) != 0 ? 1 : 0;
        trimCurveOption = static_cast<int32_t>(ini.GetUINT32(s, "TrimCrvOpt", 0xFFFFFFFFu));
    }
    if (exportKeys) {
        exportFlavour = static_cast<int32_t>(ini.GetUINT32(s, "FlavorExport", 0));
        writeMsbo = ini.GetINT16(s, "WriteMSBO", 1) != 0 ? 1 : 0;
        write2dCurves = ini.GetINT16(s, "Write2dCurves", 1);
        writeSilhouette = ini.GetINT16(s, "WriteSilhouette", 0) != 0 ? 1 : 0;
        trimmedAsNurbs = ini.GetINT16(s, "WriteTrimmedSurfacesAsNurbs", 1) != 0 ? 1 : 0;
        units = ini.GetINT16(s, "Units", 0);
    }
}

void qenIGSFilterC::SaveSettings() {
    if (!Owner() || !Page())
        return;
    IniFile ini(Page()->SettingsFile());
    const char* s = Section().c_str();
    if (Direction()) {
        ini.SetUINT32(s, "FlavorImport", static_cast<uint32_t>(importFlavour));
        ini.SetINT16(s, "AutoHeal", autoHeal ? 1 : 0);
        ini.SetUINT32(s, "TrimCrvOpt", static_cast<uint32_t>(trimCurveOption));
    } else {
        ini.SetUINT32(s, "FlavorExport", static_cast<uint32_t>(exportFlavour));
        ini.SetINT16(s, "WriteMSBO", writeMsbo ? 1 : 0);
        ini.SetINT16(s, "Write2dCurves", write2dCurves);
        ini.SetINT16(s, "WriteSilhouette", writeSilhouette ? 1 : 0);
        ini.SetINT16(s, "WriteTrimmedSurfacesAsNurbs", trimmedAsNurbs ? 1 : 0);
        ini.SetINT16(s, "Units", units);
    }
}

void qenIGSFilterC::LoadSettings() {
    if (!Owner() || !Page())
        return;
    Load(Page()->SettingsFile(), Direction() != 0, Direction() == 0);
}

void qenIGSFilterC::LoadSettingsFrom() {
    std::string path;
    if (!FILE_GetIniFilePath(path, kSettingsFolder, kDialogsFile) || path.empty())
        return;
    Load(path, true, true);
}
