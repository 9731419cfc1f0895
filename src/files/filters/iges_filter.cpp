// The IGES filter: import in the import frame and export through the IGES reader and writer,
// the forced line-end rewrite, and the options kept in the dialogs' settings file.
#include "files/filters/iges_filter.h"

#include <initializer_list>
#include <vector>

#include "base/app_folders.h"
#include "base/file_spec.h"
#include "base/ini_file.h"
#include "files/filters/filter_owner.h"
#include "files/filters/import_frame.h"
#include "files/file_progress.h"
#include "files/iges_files.h"
#include "prefs/prefs_store.h"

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

namespace {

constexpr int32_t kTrimValues[3] = {-1, 2, 3};

std::vector<std::string> Texts(std::initializer_list<uint32_t> ids) {
    std::vector<std::string> out;
    for (uint32_t id : ids)
        out.push_back(FILE_MessageText(id));
    return out;
}

std::vector<std::string> FlavourItems(bool import) {
    std::vector<std::string> items = {FILE_MessageText(784), "AutoCAD", "SolidWorks"};
    if (!import)
        for (const char* more : {"Dorrin v3.0", "Dorrin v2.7", "Pro/E", "Alias"})
            items.emplace_back(more);
    return items;
}

// The unit type preference as an index of the units list: feet (and feet and inches) 1,
// millimetres 2, centimetres 3, metres 4, anything else inches.
int16_t UnitsOfPreference(int16_t unitType) {
    switch (unitType) {
    case 2:
    case 3: return 1;
    case 4: return 2;
    case 5: return 3;
    case 6: return 4;
    default: return 0;
    }
}

}  // namespace

void qenIGSFilterC::MakeControls(bool import) {
    FilterOptionsPage* page = Page();
    Controls& c = import ? import_ : export_;
    c.flavourGroup = page->AddGroupBox(FilterRect{155, 15, 282, 48}, FILE_MessageText(782));
    c.flavourList = page->AddDropDown(kFlavourList, FilterRect{160, 28, 277, 140},
                                      FlavourItems(import));
    if (import) {
        c.trimGroup = page->AddGroupBox(FilterRect{155, 52, 282, 86}, FILE_MessageText(4963));
        c.trimList = page->AddDropDown(kTrimCurveList, FilterRect{160, 65, 277, 150},
                                       Texts({4964, 4965, 4966}));
        c.firstCheck = page->AddCheckBox(kFirstCheck, FilterRect{157, 90, 282, 106},
                                         FILE_MessageText(783));
    } else {
        c.firstCheck = page->AddCheckBox(kFirstCheck, FilterRect{157, 52, 282, 68},
                                         FILE_MessageText(783));
        c.nurbsCheck = page->AddCheckBox(kNurbsCheck, FilterRect{157, 70, 282, 86},
                                         FILE_MessageText(786));
        c.curvesGroup = page->AddGroupBox(FilterRect{155, 88, 282, 134}, FILE_MessageText(787));
        c.firstButton = page->AddRadioButton(kFirst2dButton, FilterRect{160, 101, 277, 115},
                                             FILE_MessageText(788));
        c.secondButton = page->AddRadioButton(kSecond2dButton, FilterRect{160, 117, 277, 131},
                                              FILE_MessageText(789));
        c.unitsGroup = page->AddGroupBox(FilterRect{155, 138, 282, 172}, FILE_MessageText(3603));
        c.unitsList = page->AddDropDown(kUnitsList, FilterRect{160, 151, 277, 250},
                                        Texts({3486, 3487, 3488, 3489, 3490}));
    }
    c.made = true;
}

int16_t qenIGSFilterC::BuildOptionControls(int16_t forImport) {
    qenFileFilterC::BuildOptionControls(forImport);
    FilterOptionsPage* page = Page();
    if (!Owner() || !page)
        return 0;
    const bool import = forImport != 0;
    Controls& c = import ? import_ : export_;
    if (!c.made) {
        MakeControls(import);
        LoadSettings();
    }
    page->Show(c.flavourGroup, true);
    page->Show(c.flavourList, true);
    if (import) {
        page->Select(c.flavourList, importFlavour);
        page->SetLabel(c.firstCheck, FILE_MessageText(785));
        page->SetChecked(c.firstCheck, autoHeal != 0);
        page->Show(c.firstCheck, true);
        page->Show(c.trimGroup, true);
        page->Show(c.trimList, true);
        int32_t entry = -1;
        for (int32_t i = 0; i < 3; ++i)
            if (kTrimValues[i] == trimCurveOption)
                entry = i;
        page->Select(c.trimList, entry);
        return 1;
    }
    page->Select(c.flavourList, exportFlavour);
    ShowExportFlavour(exportFlavour);
    if (gPrefsStore && gPrefsStore->UnitGroup())
        units = UnitsOfPreference(gPrefsStore->UnitGroup()->GetUnitType());
    page->Select(c.unitsList, units);
    page->Show(c.unitsList, true);
    page->Show(c.unitsGroup, true);
    return 1;
}

void qenIGSFilterC::ShowExportFlavour(int32_t flavour) {
    FilterOptionsPage* page = Page();
    const Controls& c = export_;
    const bool silhouette = flavour == 4;
    page->SetLabel(c.firstCheck, FILE_MessageText(silhouette ? 790 : 783));
    page->SetChecked(c.firstCheck, (silhouette ? writeSilhouette : writeMsbo) != 0);
    page->Show(c.firstCheck, flavour != 3 && flavour != 6);
    page->SetChecked(c.nurbsCheck, trimmedAsNurbs != 0);
    page->Show(c.nurbsCheck, !silhouette);
    // The 2D-curve rule: Pro/E takes the second button; Dorrin v3.0, or a first choice, the
    // first; anything else the second.
    if (flavour == 5)
        write2dCurves = 2;
    if (flavour == 3 || write2dCurves == 1) {
        write2dCurves = 1;
        page->SetChecked(c.firstButton, true);
    } else {
        write2dCurves = 2;
        page->SetChecked(c.secondButton, true);
    }
    const bool curves = flavour != 3 && flavour != 4 && flavour != 5;
    for (FilterOptionsPage::Control control : {c.curvesGroup, c.firstButton, c.secondButton})
        page->Show(control, curves);
}

int16_t qenIGSFilterC::HideOptionControls() {
    FilterOptionsPage* page = Page();
    if (!Owner() || !page)
        return 0;
    const Controls& c = Direction() ? import_ : export_;
    for (FilterOptionsPage::Control control :
         {c.flavourGroup, c.flavourList, c.firstCheck, c.nurbsCheck, c.curvesGroup, c.firstButton,
          c.secondButton, c.unitsGroup, c.unitsList, c.trimGroup, c.trimList})
        if (control)
            page->Show(control, false);
    return 1;
}

void qenIGSFilterC::OnOptionEvent(int32_t id, int32_t reason) {
    FilterOptionsPage* page = Page();
    if (!Owner() || !page)
        return;
    const bool ok = id == kOkItem && reason == kPushReason;
    if (Direction()) {
        const Controls& c = import_;
        if (!ok || !c.made)
            return;
        const int32_t flavour = page->Selected(c.flavourList);
        if (flavour >= 0)
            importFlavour = flavour;
        autoHeal = page->IsChecked(c.firstCheck) ? 1 : 0;
        const int32_t entry = page->Selected(c.trimList);
        if (entry >= 0 && entry < 3)
            trimCurveOption = kTrimValues[entry];
        return;
    }
    const Controls& c = export_;
    if (!c.made)
        return;
    const int32_t listed = page->Selected(c.flavourList);
    if (ok) {
        const int32_t unitsIndex = page->Selected(c.unitsList);
        if (unitsIndex >= 0)
            units = static_cast<int16_t>(unitsIndex);
        if (listed >= 0)
            exportFlavour = listed;
        (exportFlavour == 4 ? writeSilhouette : writeMsbo) = page->IsChecked(c.firstCheck) ? 1 : 0;
        trimmedAsNurbs = page->IsChecked(c.nurbsCheck) ? 1 : 0;
        write2dCurves = page->IsChecked(c.firstButton) ? 1 : 2;
        return;
    }
    // The controls of the page act at once, by the flavour the list shows.
    if (listed < 0)
        return;
    if (id == kFlavourList && reason == kListChangeReason) {
        ShowExportFlavour(listed);
    } else if (id == kFirstCheck && reason == kCheckReason) {
        (listed == 4 ? writeSilhouette : writeMsbo) = page->IsChecked(c.firstCheck) ? 1 : 0;
    } else if (id == kNurbsCheck && reason == kCheckReason) {
        trimmedAsNurbs = page->IsChecked(c.nurbsCheck) ? 1 : 0;
    } else if ((id == kFirst2dButton || id == kSecond2dButton) && reason == kRadioReason) {
        // The button clicked is the choice, whether or not the toolkit checked it already.
        write2dCurves = id == kFirst2dButton ? 1 : 2;
        page->SetChecked(id == kFirst2dButton ? c.firstButton : c.secondButton, true);
    }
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
