// The AutoCAD drawing filters: their option controls and settings, the import in the import
// frame through the drawing import driver and the export through the drawing export driver.
#include "files/filters/dxf_filter.h"

#include <cstdio>
#include <cstring>

#include "base/alert_sink.h"
#include "base/app_folders.h"
#include "base/document_units.h"
#include "base/file_spec.h"
#include "base/ini_file.h"
#include "base/log.h"
#include "document/document.h"
#include "document/links/link_mgr.h"
#include "files/dwgdxf/dxf_reader_driver.h"
#include "files/dwgdxf/dxf_writer_driver.h"
#include "files/file_progress.h"
#include "files/filters/import_frame.h"

namespace {

// Takes the unit, layer and version choices of the options page to the drawing drivers. The fields
// are loaded when the controls are first made, OK copies the controls back into them, and Import
// and Export use the fields rather than the controls. Filters and the open dispatcher's reader
// reach the drivers through one replaceable exchange object. A version is kept as an index into
// kVersionTexts, which can differ from its row in the list, so versionEntries_ translates between
// the two.
constexpr const char* kCreateLayersKey = "CreateLayers";
constexpr const char* kKeepEmptyLayersKey = "KeepEmptyLayers";
constexpr const char* kDisplayAllLayersKey = "DisplayAllLayers";
constexpr const char* kUnitsKey = "Units";
constexpr const char* kExportVersionKey = "ExportVersion";
constexpr const char* kArchiCad = "ArchiCAD";
constexpr const char* kNoOwner = "_pDlg==NULL in AutocadFilter";
constexpr const char* kNoItem = "Cannot get current item";

// The texts of the controls.
constexpr uint32_t kImportGroupText = 780, kDwgImportGroupText = 771;
constexpr uint32_t kCreateLayersText = 772, kKeepEmptyLayersText = 773, kDisplayAllLayersText = 774;
constexpr uint32_t kUnitsGroupText = 3202, kDwgUnitsGroupText = 3206;
constexpr uint32_t kExportGroupText = 781, kDwgExportGroupText = 776;
constexpr uint32_t kDrawingUnitText = 5747;
// The position here is the version index that goes into the settings and to the writer, so
// reordering the texts would change the meaning of stored choices.
constexpr uint32_t kVersionTexts[qenAutocadFilterC::kVersionCount] = {777, 778, 779, 3203, 5750, 5751};
// The question whether a DWG that would hold solids, surfaces or kernel curves is written as DXF.
constexpr uint32_t kFallbackText = 3204, kFallbackTitle = 3205;
// The program's question box: two answers, the second the default.
constexpr int32_t kQuestionStyle = 0x104;

// The DWG versions the list offers, one bit per version index: R13, R14, R2000 and R2004, those
// other programs' readers read whole (R12 has no DWG writer; an index stored as 0 writes R13; the
// writer's R2007 is not offered until they read it). A version whose bit is clear is left out of
// the DWG version list (the stored index keeps its meaning).
constexpr uint32_t kDwgVersionsWritten = 0b011110;
// The entry the DWG version list shows while the stored version is not among its entries.
constexpr int32_t kDwgDefaultVersion = 3;

// At most max bytes, never inside a UTF-8 sequence.
std::string CutText(const std::string& text, size_t max) {
    // The byte at max is the first one dropped. If it continues a character, the end moves back to
    // that character's first byte, which is dropped too. With "abcé" and max 4, byte 4 is the
    // second half of é, so the end moves to 3 and "abc" is returned.
    if (text.size() <= max)
        return text;
    size_t end = max;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

// The name with its extension replaced by "dxf": everything after the last point, or a point
// appended when there is none; cut at a character boundary to fit a file spec's name.
std::string DxfNameOf(const std::string& name) {
    // Only the last point counts: "plan.v2.dwg" becomes "plan.v2.dxf", and "plan" becomes
    // "plan.dxf". One byte of the name's room is left for the closing zero.
    std::string stem = name;
    const size_t dot = stem.rfind('.');
    if (dot != std::string::npos)
        stem.erase(dot + 1);
    else
        stem += '.';
    return CutText(stem + "dxf", kFileSpecTextSize - 1);
}

// The row order must match the table in FILTER_DxfUnitMode. Five texts give rows 0 to 4; the
// drawing unit is added as row 5 only when the caller's count is above five.
std::vector<std::string> UnitItems(int16_t count) {
    std::vector<std::string> items;
    for (uint32_t id = 3486; id <= 3490; ++id)
        items.push_back(FILE_MessageText(id));
    if (count > 5)
        items.push_back(FILE_MessageText(kDrawingUnitText));
    return items;
}

// The built-in exchange serves as long as no other is installed.
AutocadExchange gOwnExchange;
AutocadExchange* gExchange = nullptr;

}  // namespace

// Turns a row of the units list into the drivers' unit code. The codes skip 3, so row 2 gives 4
// and row 4 gives 6. Row 5, the drawing unit, and a negative value for no selection both give -1.
int16_t FILTER_DxfUnitMode(int16_t units) {
    static constexpr int16_t kModes[] = {1, 2, 4, 5, 6};
    return units >= 0 && units < 5 ? kModes[units] : -1;
}

// Turns the document's unit code into a row of the units list, the step before FILTER_DxfUnitMode:
// code 5 gives row 3, which gives 5 again. Codes 2 and 3 share row 1, so code 3 comes out as 2.
// Unlisted codes take row 0.
int16_t FILTER_DxfUnitsOfDocumentUnit(int16_t unitCode) {
    switch (unitCode) {
    case 2:
    case 3: return 1;
    case 4: return 2;
    case 5: return 3;
    case 6: return 4;
    default: return 0;
    }
}

// ---- the exchange -----------------------------------------------------------------------------

bool AutocadExchange::Read(const FileSpec& file, int16_t unitCode, bool createLayers,
                           bool keepEmptyLayers, bool displayAllLayers) {
    DxfReader_Begin();
    // The answer is held in a local so that DxfReader_End follows DxfReader_Begin after a failed
    // read as well.
    const bool read = DxfReader_Import(file, unitCode, createLayers, keepEmptyLayers, displayAllLayers);
    DxfReader_End();
    return read;
}

bool AutocadExchange::HoldsKernelObjects(int16_t mode) { return DxfWriter_CheckObjects(mode) != 0; }

int16_t AutocadExchange::Write(const FileSpec& file, int16_t mode, bool dxfForm, int16_t unitCode,
                               int32_t versionIndex) {
    DxfWriter_Begin();
    // As in Read, the result waits until DxfWriter_End has closed what DxfWriter_Begin opened,
    // whether or not the export succeeded.
    const bool written = DxfWriter_Export(file, mode, dxfForm ? 1 : 0, unitCode, versionIndex);
    DxfWriter_End();
    return written ? 1 : 0;
}

// Returns the pointer held before, so a caller can put it back; null brings the built-in exchange
// back into use. Only the pointer is kept, so the caller owns the object and must keep it alive
// while it is installed.
AutocadExchange* FILTER_InstallAutocadExchange(AutocadExchange* exchange) {
    AutocadExchange* before = gExchange;
    gExchange = exchange;
    return before;
}

AutocadExchange& FILTER_AutocadExchange() { return gExchange ? *gExchange : gOwnExchange; }

// ---- qenAutocadFilterC ------------------------------------------------------------------------

qenAutocadFilterC::qenAutocadFilterC(FilterOwner* owner, int32_t unused, FilterOptionsPage* page)
    : qenAutocadFilterC(owner, kTypeId, "Autodesk AutoCAD", "dwg", 1, 1, 0, unused, page) {}

qenAutocadFilterC::qenAutocadFilterC(FilterOwner* owner, int16_t typeId, const char* description,
                                     const char* extension, int16_t canImport, int16_t canExport,
                                     int16_t isText, int32_t /*unused*/, FilterOptionsPage* page)
    : qenFileFilterC(owner, page, typeId, description, extension, canImport, canExport, isText) {
    mergeOrSelection = 0;
}

qenAutocadFilterC::~qenAutocadFilterC() = default;

// Both directions use kUnitsList for their own units control, so that id answers with the one
// belonging to the current direction. The version list exists for export only, the three layer
// boxes for import only.
FilterOptionsPage::Control qenAutocadFilterC::Control(int32_t id) const {
    switch (id) {
    case kCreateLayersBox: return import_.create;
    case kKeepEmptyLayersBox: return import_.keep;
    case kDisplayAllLayersBox: return import_.display;
    case kUnitsList: return Direction() ? import_.units : export_.units;
    case kVersionList: return export_.version;
    default: return 0;
    }
}

FilterOptionsPage::Control qenAutocadFilterC::UnitsGroup() const {
    return Direction() ? import_.unitsGroup : export_.unitsGroup;
}

// Gives version indexes in rising order, which become the rows of the list. "ArchiCAD" gets index
// 0 alone and the DXF type every index. For the other types the mask 0b011110 lets through 1, 2, 3
// and 4.
std::vector<int32_t> qenAutocadFilterC::OfferedVersions() const {
    if (Description() == kArchiCad)
        return {0};
    std::vector<int32_t> offered;
    for (int32_t i = 0; i < kVersionCount; ++i)
        if (GetTypeId() == kDxfTypeId || (kDwgVersionsWritten >> i) & 1u)
            offered.push_back(i);
    return offered;
}

int16_t qenAutocadFilterC::Import(const FileSpec* spec) {
    FileSpec chosen;
    if (!ChooseImportFile(spec, &chosen))
        return 0;
    // The fields are turned into locals first because [=] would otherwise capture the filter's
    // pointer and read the fields during the import.
    const int16_t unitCode = FILTER_DxfUnitMode(Units);
    const bool create = CreateLayers != 0, keep = KeepEmptyLayers != 0, display = DisplayAllLayers != 0;
    return FILTER_RunImportFrame(chosen, mergeOrSelection != 0, [=](const FileSpec& file) {
        const bool read = FILTER_AutocadExchange().Read(file, unitCode, create, keep, display);
        // Links are updated after the read whatever its outcome, and the saved flag alone decides
        // the answer.
        LinkMgr::UpdateAll(0);
        return static_cast<int16_t>(read ? 1 : 0);
    });
}

int16_t qenAutocadFilterC::Export(const FileSpec& spec) {
    // This mode is for the object check below: 3 looks at the selection, 2 at the model. The write
    // itself uses the mode that ExportMarked hands to the callback.
    const int16_t mode = mergeOrSelection ? 3 : 2;
    // "*.DWG" and "Autodesk AutoCAD" write DWG drawings, the DXF rows DXF.
    bool dxfForm = GetTypeId() == kDxfTypeId;
    // A copy, because the DXF fallback may change the name while the caller's spec stays as it is.
    FileSpec target = spec;
    AutocadExchange& exchange = FILTER_AutocadExchange();
    // The check on the document comes last, so it is made only for a DWG export with a version
    // index other than 0; other exports go on without a question.
    if (!dxfForm && ExportVersion != 0 && exchange.HoldsKernelObjects(mode)) {
        const std::string text = FILE_MessageText(kFallbackText);
        const std::string title = FILE_MessageText(kFallbackTitle);
        if (Alerts().RunBox(text.c_str(), title.c_str(), kQuestionStyle) == kAnswerOk) {
            // Name and form change together, since the writer is told the form by dxfForm. With
            // any other answer than OK both stay as they are and the export goes on as DWG.
            const std::string name = DxfNameOf(target.name);
            std::snprintf(target.name, sizeof target.name, "%s", name.c_str());
            dxfForm = true;
        }
    }
    const int16_t unitCode = FILTER_DxfUnitMode(Units);
    // The version stored on OK, so that an export through a page never shown writes the
    // version the user chose; "ArchiCAD" reads one version only.
    int32_t version = ExportVersion >= 0 && ExportVersion < kVersionCount ? ExportVersion : 0;
    if (Description() == kArchiCad)
        version = 0;
    return ExportMarked([&](int16_t marked) {
        return exchange.Write(target, marked, dxfForm, unitCode, version);
    });
}

// Makes the import controls on the first call and refreshes the layer boxes on each call. False
// means that a control is missing. The units list and its group are checked here, but
// BuildOptionControls fills and shows them because both directions share that step.
bool qenAutocadFilterC::BuildImport(FilterOptionsPage* page) {
    Controls& c = import_;
    if (!importGroup_) {
        importGroup_ = page->AddGroupBox(FilterRect{156, 21, 281, 98}, FILE_MessageText(kImportGroupText));
        c.group = importGroup_;
        c.create = page->AddCheckBox(kCreateLayersBox, FilterRect{162, 36, 277, 49},
                                     FILE_MessageText(kCreateLayersText));
        c.keep = page->AddCheckBox(kKeepEmptyLayersBox, FilterRect{162, 55, 277, 68},
                                   FILE_MessageText(kKeepEmptyLayersText));
        c.display = page->AddCheckBox(kDisplayAllLayersBox, FilterRect{162, 74, 277, 87},
                                      FILE_MessageText(kDisplayAllLayersText));
        c.unitsGroup = page->AddGroupBox(FilterRect{156, 104, 281, 140}, FILE_MessageText(kUnitsGroupText));
        c.units = page->AddDropDown(kUnitsList, FilterRect{162, 119, 277, 220}, UnitItems(kImportUnitsCount));
        // New controls stay hidden until the whole set is known to exist, so a partly made set
        // does not appear.
        for (FilterOptionsPage::Control made : {c.group, c.create, c.keep, c.display, c.unitsGroup, c.units})
            if (made)
                page->Show(made, false);
        // Loaded only with the first making; when the page is shown again, the fields still hold
        // what OK stored.
        LoadSettings();
    }
    if (!c.group || !c.create || !c.keep || !c.display || !c.unitsGroup || !c.units)
        return false;
    page->Show(c.group, true);
    page->SetChecked(c.create, CreateLayers != 0);
    page->Show(c.create, true);
    page->SetChecked(c.keep, KeepEmptyLayers != 0);
    // The two dependent boxes keep their ticks while disabled, so switching layers on again brings
    // the earlier choice back.
    page->Enable(c.keep, CreateLayers != 0);
    page->Show(c.keep, true);
    page->SetChecked(c.display, DisplayAllLayers != 0);
    page->Enable(c.display, CreateLayers != 0);
    page->Show(c.display, true);
    return true;
}

// The export side of BuildImport, with the version list's handle as the mark that the controls
// were made. It sets Units as well, so it must run before BuildOptionControls selects the unit.
bool qenAutocadFilterC::BuildExport(FilterOptionsPage* page) {
    Controls& c = export_;
    if (!export_.version) {
        exportGroup_ = page->AddGroupBox(FilterRect{156, 21, 281, 57}, FILE_MessageText(kExportGroupText));
        c.group = exportGroup_;
        // Kept beside the list because rows and version indexes differ: for a DWG list rows 0 to 3
        // stand for indexes 1 to 4. OnOptionEvent uses the same vector to turn the chosen row
        // back.
        versionEntries_ = OfferedVersions();
        std::vector<std::string> items;
        for (int32_t index : versionEntries_)
            items.push_back(FILE_MessageText(kVersionTexts[index]));
        c.version = page->AddDropDown(kVersionList, FilterRect{162, 36, 277, 130}, items);
        c.unitsGroup = page->AddGroupBox(FilterRect{156, 63, 281, 99}, FILE_MessageText(kUnitsGroupText));
        c.units = page->AddDropDown(kUnitsList, FilterRect{162, 78, 277, 170}, UnitItems(kExportUnitsCount));
        for (FilterOptionsPage::Control made : {c.group, c.version, c.unitsGroup, c.units})
            if (made)
                page->Show(made, false);
        LoadSettings();
    }
    if (!c.version || !c.group || !c.unitsGroup || !c.units)
        return false;
    page->Show(c.group, true);
    const int32_t wanted = Description() == kArchiCad ? 0 : ExportVersion;
    // Finds the row of the stored version. In a DWG list a stored 4 gives row 3, while a stored 0
    // or 5 is not offered and leaves -1 for the next loop.
    int32_t entry = -1;
    for (size_t i = 0; i < versionEntries_.size(); ++i)
        if (versionEntries_[i] == wanted)
            entry = static_cast<int32_t>(i);
    // The test on entry skips this loop when a row was found and ends it at the first hit. For a
    // DWG list it settles on index 3, which is row 2. ExportVersion itself does not change until
    // OK.
    for (size_t i = 0; entry < 0 && i < versionEntries_.size(); ++i)
        if (versionEntries_[i] == kDwgDefaultVersion)
            entry = static_cast<int32_t>(i);
    page->Select(c.version, entry);
    page->Show(c.version, true);
    // The unit starts from the open document's; it is stored only when OK reads it back.
    if (gDocument)
        Units = FILTER_DxfUnitsOfDocumentUnit(GetCurrentUnit());
    return true;
}

int16_t qenAutocadFilterC::BuildOptionControls(int16_t forImport) {
    const int16_t base = qenFileFilterC::BuildOptionControls(forImport);
    FilterOptionsPage* page = Page();
    if (!Owner() || !page) {
        LOGGER_Assert(kNoOwner, __FILE__, __LINE__);
        return base;
    }
    // A missing control ends the call with the base class's answer, before the units list is
    // touched.
    if (!(forImport ? BuildImport(page) : BuildExport(page)))
        return base;
    const Controls& c = forImport ? import_ : export_;
    const int16_t count = forImport ? kImportUnitsCount : kExportUnitsCount;
    // The import list has more rows than the export list, so the range depends on the direction. A
    // value outside it selects nothing, which OK later reads as row 0.
    page->Select(c.units, Units >= 0 && Units < count ? Units : -1);
    page->Show(c.units, true);
    page->Show(c.unitsGroup, true);
    return 1;
}

// Replaces titles on groups that exist already and skips those not made yet, so it has to follow
// the building of the controls. Both units groups get the same title, whichever direction is
// current.
void qenAutocadFilterC::SetGroupTitles(uint32_t importTitle, uint32_t unitsTitle,
                                       uint32_t exportTitle) {
    FilterOptionsPage* page = Page();
    if (!page)
        return;
    if (importGroup_)
        page->SetLabel(importGroup_, FILE_MessageText(importTitle));
    for (FilterOptionsPage::Control group : {import_.unitsGroup, export_.unitsGroup})
        if (group)
            page->SetLabel(group, FILE_MessageText(unitsTitle));
    if (exportGroup_)
        page->SetLabel(exportGroup_, FILE_MessageText(exportTitle));
}

int16_t qenAutocadFilterC::HideOptionControls() {
    FilterOptionsPage* page = Page();
    if (!Owner() || !page) {
        LOGGER_Assert(kNoOwner, __FILE__, __LINE__);
        return 0;
    }
    // One loop serves both directions: handles that a direction does not use, such as the version
    // list for import, are passed over by the null test.
    const Controls& c = Direction() ? import_ : export_;
    for (FilterOptionsPage::Control made : {c.group, c.create, c.keep, c.display, c.version, c.units, c.unitsGroup})
        if (made)
            page->Show(made, false);
    return 1;
}

void qenAutocadFilterC::OnOptionEvent(int32_t id, int32_t reason) {
    FilterOptionsPage* page = Page();
    if (!Owner() || !page)
        return;
    constexpr int32_t kCheckReason = 1536;
    if (Direction()) {
        const Controls& c = import_;
        if (!c.create)
            return;
        // A click changes only what is enabled; the fields are written on OK.
        if (id == kCreateLayersBox && reason == kCheckReason) {
            const bool on = page->IsChecked(c.create);
            page->Enable(c.keep, on);
            page->Enable(c.display, on);
        } else if (id == kOkItem && reason == kPushReason) {
            // The states of 305 and 306 count even while they are disabled.
            CreateLayers = page->IsChecked(c.create) ? 1 : 0;
            KeepEmptyLayers = page->IsChecked(c.keep) ? 1 : 0;
            DisplayAllLayers = page->IsChecked(c.display) ? 1 : 0;
            // A negative row means that nothing is selected and becomes row 0, so OK does not
            // store -1.
            const int32_t units = page->Selected(c.units);
            Units = static_cast<int16_t>(units >= 0 ? units : 0);
        }
        return;
    }
    const Controls& c = export_;
    if (!c.version || id != kOkItem || reason != kPushReason)
        return;
    // The row is translated through versionEntries_ and not stored directly: row 0 of a DWG list
    // stores version index 1. Without a valid row the event is logged and index 0 stored.
    const int32_t entry = page->Selected(c.version);
    if (entry >= 0 && entry < static_cast<int32_t>(versionEntries_.size())) {
        ExportVersion = versionEntries_[static_cast<size_t>(entry)];
    } else {
        LOGGER_Assert(kNoItem, __FILE__, __LINE__);
        ExportVersion = 0;
    }
    const int32_t units = page->Selected(c.units);
    Units = static_cast<int16_t>(units >= 0 ? units : 0);
}

void qenAutocadFilterC::SaveSettings() {
    FilterOptionsPage* page = Page();
    if (!Owner() || !page)
        return;
    IniFile ini(page->SettingsFile());
    const char* section = Section().c_str();
    // Each direction writes its own keys and leaves the other's alone. The unit is not saved for
    // export, because BuildExport starts it from the open document.
    if (Direction()) {
        ini.SetINT16(section, kCreateLayersKey, CreateLayers ? 1 : 0);
        ini.SetINT16(section, kKeepEmptyLayersKey, KeepEmptyLayers ? 1 : 0);
        ini.SetINT16(section, kDisplayAllLayersKey, DisplayAllLayers ? 1 : 0);
        ini.SetUINT16(section, kUnitsKey, static_cast<uint16_t>(Units));
    } else {
        ini.SetINT16(section, kExportVersionKey, static_cast<int16_t>(ExportVersion));
    }
}

void qenAutocadFilterC::LoadSettings() {
    FilterOptionsPage* page = Page();
    if (!Owner() || !page)
        return;
    IniFile ini(page->SettingsFile(), false);
    const char* section = Section().c_str();
    if (Direction()) {
        // Any nonzero number in the file counts as on and is reduced to 1. Without an entry,
        // layers are created and displayed but empty ones are not kept.
        CreateLayers = ini.GetINT16(section, kCreateLayersKey, 1) != 0 ? 1 : 0;
        KeepEmptyLayers = ini.GetINT16(section, kKeepEmptyLayersKey, 0) != 0 ? 1 : 0;
        DisplayAllLayers = ini.GetINT16(section, kDisplayAllLayersKey, 1) != 0 ? 1 : 0;
        // The number is not checked against the list here. One outside it, such as 65535 read back
        // as -1, selects no row and gives unit code -1 in FILTER_DxfUnitMode.
        Units = static_cast<int16_t>(ini.GetUINT16(section, kUnitsKey, kDrawingUnitsEntry));
    } else {
        const int16_t version = ini.GetINT16(section, kExportVersionKey, 0);
        // An index outside the known versions becomes 0, so Export and the version list start from
        // a valid one.
        ExportVersion = version >= 0 && version < kVersionCount ? version : 0;
    }
}

// ---- the two kinds ----------------------------------------------------------------------------

qenDWGFilterC::qenDWGFilterC(FilterOwner* owner, int32_t unused, FilterOptionsPage* page,
                             const char* description)
    : qenAutocadFilterC(owner, kDwgTypeId, description, "dwg", 1, 1, 0, unused, page) {}

// The base class makes the groups with the general titles, so the DWG titles can be set only
// afterwards. They are set on every call, even when the base reports failure, and the base's
// result is passed on.
int16_t qenDWGFilterC::BuildOptionControls(int16_t forImport) {
    const int16_t result = qenAutocadFilterC::BuildOptionControls(forImport);
    SetGroupTitles(kDwgImportGroupText, kDwgUnitsGroupText, kDwgExportGroupText);
    return result;
}

qenDXFFilterC::qenDXFFilterC()
    : qenAutocadFilterC(nullptr, kDxfTypeId, "DXF", "dxf", 1, 1, 1, 0, nullptr) {}

qenDXFFilterC::qenDXFFilterC(FilterOwner* owner, int32_t unused, FilterOptionsPage* page,
                             const char* description)
    : qenAutocadFilterC(owner, kDxfTypeId, description, "dxf", 1, 1, 1, unused, page) {}

// ---- the open dispatcher's reader -------------------------------------------------------------

int16_t FILTER_ReadAutocadFile(const FileSpec& file, int16_t fileTypeId,
                               const std::string& settingsFile) {
    // A path given by the caller wins; only an empty one is replaced by the dialogs' own settings
    // file.
    std::string path = settingsFile;
    if (path.empty())
        FILE_GetIniFilePath(path, 2, 1);  // the dialogs' settings in the user's settings folder
    // Serves only to hold the option fields. Having neither owner nor page, its LoadSettings would
    // return at once, which is why the keys are read directly below.
    qenDXFFilterC options;
    if (!path.empty()) {
        IniFile ini(path, false);
        // A DWG file follows the choices stored for "*.DWG", and any other type id those for
        // "*.DXF". The keys and defaults match LoadSettings, so opening a file and importing it
        // through that filter agree.
        const char* section = fileTypeId == qenAutocadFilterC::kDwgTypeId ? "*.DWG" : "*.DXF";
        options.CreateLayers = ini.GetINT16(section, kCreateLayersKey, 1) != 0 ? 1 : 0;
        options.KeepEmptyLayers = ini.GetINT16(section, kKeepEmptyLayersKey, 0) != 0 ? 1 : 0;
        options.DisplayAllLayers = ini.GetINT16(section, kDisplayAllLayersKey, 1) != 0 ? 1 : 0;
        options.Units = static_cast<int16_t>(ini.GetUINT16(section, kUnitsKey, qenAutocadFilterC::kDrawingUnitsEntry));
    } else {
        // With no settings file only the unit is set here; the layer options keep the values the
        // new filter object started with.
        options.Units = qenAutocadFilterC::kDrawingUnitsEntry;
    }
    // Goes through the same exchange as Import, so an installed replacement serves this path too,
    // but without the import frame.
    const bool read = FILTER_AutocadExchange().Read(
        file, FILTER_DxfUnitMode(options.Units), options.CreateLayers != 0,
        options.KeepEmptyLayers != 0, options.DisplayAllLayers != 0);
    // As after an import, links are updated even when the read failed, before the saved result is
    // returned.
    LinkMgr::UpdateAll(0);
    return read ? 1 : 0;
}
