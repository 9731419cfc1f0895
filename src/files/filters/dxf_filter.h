// The AutoCAD drawing filters of the Import/Export and Convert dialogs: qenAutocadFilterC (the
// "Autodesk AutoCAD" entry) with its two kinds qenDWGFilterC and qenDXFFilterC. On import they
// choose which of the drawing's layers are created, kept and shown and the unit the drawing is
// read in; on export the file version and the unit written. The options live in the owning
// dialog's settings file under the filter's description; the reading and writing is done by the
// drawing import driver and the drawing export driver.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/filters/file_filter.h"

// The unit code handed to the drawing reader and writer for a units index: 0 inches 1, 1 feet
// 2, 2 millimetres 4, 3 centimetres 5, 4 metres 6; 5 and every other index -1 (the unit the
// drawing itself declares).
int16_t FILTER_DxfUnitMode(int16_t units);
// The units index an export starts from for a document unit code: 2 and 3 give 1, 4 gives 2,
// 5 gives 3, 6 gives 4, every other code 0.
int16_t FILTER_DxfUnitsOfDocumentUnit(int16_t unitCode);

// The drawing reader and writer the AutoCAD filters hand their files to. The program's own
// drivers answer until another is installed (tests install recording ones).
class AutocadExchange {
public:
    virtual ~AutocadExchange() = default;
    // Reads the drawing into the open document (unitCode as FILTER_DxfUnitMode gives it); true
    // when it was read.
    virtual bool Read(const FileSpec& file, int16_t unitCode, bool createLayers,
                      bool keepEmptyLayers, bool displayAllLayers);
    // Whether the entities an export in the mode writes (3: the selected ones) include a solid,
    // a kernel surface or a kernel curve.
    virtual bool HoldsKernelObjects(int16_t mode);
    // Writes the marked entities as DXF (dxfForm) or DWG in the unit, at the version index
    // (0..5); non-zero when the file was written.
    virtual int16_t Write(const FileSpec& file, int16_t mode, bool dxfForm, int16_t unitCode,
                          int32_t versionIndex);
};
// Installs an exchange (null: the program's own); answers the one installed before (null for
// the program's own).
AutocadExchange* FILTER_InstallAutocadExchange(AutocadExchange* exchange);
AutocadExchange& FILTER_AutocadExchange();

class qenAutocadFilterC : public qenFileFilterC {
public:
    static constexpr int16_t kTypeId = 64;
    static constexpr int16_t kDwgTypeId = 18;
    static constexpr int16_t kDxfTypeId = 3;
    // The controls' ids on the options page.
    static constexpr int32_t kCreateLayersBox = 304, kKeepEmptyLayersBox = 305,
                             kDisplayAllLayersBox = 306, kUnitsList = 308, kVersionList = 309;
    // The entries of the version list; the units lists hold six entries on import, five on
    // export.
    static constexpr int32_t kVersionCount = 6;
    static constexpr int16_t kImportUnitsCount = 6, kExportUnitsCount = 5;
    // The import's entry "as in the drawing" ($INSUNITS), the last of its list: the import
    // starts from it until the user chooses another, so that a drawing that says its unit comes
    // in at its size.
    static constexpr int16_t kDrawingUnitsEntry = kImportUnitsCount - 1;

    // The "Autodesk AutoCAD" entry: type 64, extension "dwg", import and export, binary.
    qenAutocadFilterC(FilterOwner* owner, int32_t unused, FilterOptionsPage* page);
    ~qenAutocadFilterC() override;

    // Imports the file (or, without one, the file the open-file question gives; 0 when it is
    // cancelled, with no undo step and no window change): merged into the open document in
    // one undo step with the merge flag, else as a document of its own, read with the page's
    // unit and layer options; the view is fitted to the drawing. The reader's result (0 when
    // nothing was read).
    int16_t Import(const FileSpec* spec) override;
    // Writes the model (or with the merge flag the selection) as a drawing at the stored
    // version and the chosen unit. A DWG at a later version than the first that would hold
    // solids, surfaces or kernel curves asks whether to write a DXF file beside it instead. The
    // writer's result.
    int16_t Export(const FileSpec& spec) override;
    // Makes the controls of the direction once (hidden), loads the settings and shows them: 1.
    // Without an owner it logs and answers 0.
    int16_t BuildOptionControls(int16_t forImport) override;
    // Hides the controls of the direction built last: 1; without an owner it logs and answers 0.
    int16_t HideOptionControls() override;
    // 304 enables 305 and 306 as it is checked; OK reads the controls back.
    void OnOptionEvent(int32_t id, int32_t reason) override;
    // The keys of the current direction (import: the layer options and the unit; export: the
    // version) in the owner's settings file, section = description.
    void SaveSettings() override;
    void LoadSettings() override;

    // The page's control of an id (0 for the group boxes: see the accessors below); 0 before
    // they are made.
    FilterOptionsPage::Control Control(int32_t id) const;
    FilterOptionsPage::Control ImportGroup() const { return importGroup_; }
    FilterOptionsPage::Control ExportGroup() const { return exportGroup_; }
    FilterOptionsPage::Control UnitsGroup() const;
    // The stored version indexes of the version list's entries, in list order.
    const std::vector<int32_t>& VersionEntries() const { return versionEntries_; }

    int32_t ExportVersion = 0;     // version list index 0..5 ("ExportVersion")
    int16_t CreateLayers = 1;      // the drawing's layers become layers ("CreateLayers")
    int16_t KeepEmptyLayers = 0;   // layers that receive nothing stay ("KeepEmptyLayers")
    int16_t DisplayAllLayers = 1;  // every imported layer is shown ("DisplayAllLayers")
    int16_t Units = 0;             // units list index ("Units")

protected:
    qenAutocadFilterC(FilterOwner* owner, int16_t typeId, const char* description,
                      const char* extension, int16_t canImport, int16_t canExport, int16_t isText,
                      int32_t unused, FilterOptionsPage* page);
    // The group boxes' captions of the direction (the DWG filter retitles them).
    void SetGroupTitles(uint32_t importTitle, uint32_t unitsTitle, uint32_t exportTitle);

private:
    struct Controls {
        FilterOptionsPage::Control group = 0, create = 0, keep = 0, display = 0, unitsGroup = 0,
                                   units = 0, version = 0;
    };
    bool BuildImport(FilterOptionsPage* page);
    bool BuildExport(FilterOptionsPage* page);
    // The version indexes the list offers for this filter.
    std::vector<int32_t> OfferedVersions() const;

    FilterOptionsPage::Control importGroup_ = 0, exportGroup_ = 0;
    Controls import_, export_;
    std::vector<int32_t> versionEntries_;
};

// DWG drawings: type 18, extension "dwg", import and export, binary; its group boxes carry the
// DWG titles.
class qenDWGFilterC : public qenAutocadFilterC {
public:
    qenDWGFilterC(FilterOwner* owner, int32_t unused, FilterOptionsPage* page,
                  const char* description);
    int16_t BuildOptionControls(int16_t forImport) override;
};

// DXF drawings: type 3, extension "dxf", import and export, text. Without owner and page
// ("DXF") it is the options record of the catalog's 2D-part import, whose users set the
// option fields directly.
class qenDXFFilterC : public qenAutocadFilterC {
public:
    static constexpr int16_t kTypeId = kDxfTypeId;
    qenDXFFilterC();
    qenDXFFilterC(FilterOwner* owner, int32_t unused, FilterOptionsPage* page,
                  const char* description);
};

// The reader of File > Open and of the open dispatcher for drawings (file types 3 and 18): the
// drawing read into the document prepared by the dispatcher with the options the
// Import/Export dialog last stored for "*.DXF" (or "*.DWG") in settingsFile; empty: the user's
// dialog settings file. The reader's result.
int16_t FILTER_ReadAutocadFile(const FileSpec& file, int16_t fileTypeId,
                               const std::string& settingsFile = std::string());
