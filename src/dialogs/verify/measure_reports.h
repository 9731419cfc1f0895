// The report dialogs of the Verify menu: the planar area properties of one entity, the mass
// properties of solids, the interference check's results and the object counts. Each shows what
// its command or its own count found, read-only, and is
// run modally and destroyed by its command.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "solids/mass_props.h"
#include "toolkit/qen_dialog.h"

class EntData;
class MaterialEntry;
class qenMaterialDB;

// "Planar Area Properties": perimeter, area, centroid, the two principal second moments and
// the two principal axes of one entity from a record of 13 doubles already in the document
// unit (area, centroid x y z, moments 1 and 2, axis 1, axis 2, perimeter), with the unit's
// short name. OK answers 1, Cancel 0; OK adds, as the check boxes ask, a point at the
// centroid and the two principal axes as lines of one inch (red and blue), in one undo step,
// and saves the eight lines of FileLines.
class qenMassProp2DDlgC : public qenDialog {
public:
    qenMassProp2DDlgC(EntData* entity, const double* record, const char* unitName,
                      uint32_t style, uint32_t flags);
    ~qenMassProp2DDlgC() override;
    void HandleItem(int32_t id, qenEvent* event) override;

    static constexpr int32_t kPerimeter = 102;
    static constexpr int32_t kArea = 104;
    static constexpr int32_t kCentroidX = 107;
    static constexpr int32_t kMoment1 = 111;
    static constexpr int32_t kAxis1X = 115;
    static constexpr int32_t kAxis2X = 119;
    static constexpr int32_t kSaveBox = 122;
    static constexpr int32_t kPointBox = 123;
    static constexpr int32_t kAxesBox = 124;
    // The lines of the saved file.
    std::vector<std::string> FileLines() const;

private:
    void OnOK();
    EntData* entity_;
    const double* record_;
    std::string unit_;
};

// "Mass Properties": volume, mass, density, centre of gravity, inertia tensor about it,
// principal moments and principal axes of one solid, or with several solids of all of them
// together (listed first; its tensor about the common centre of gravity, no principal rows),
// in a unit chosen among inch, foot, millimetre, centimetre and metre, masses in pounds or
// kilograms, or with the check box in ounces or grams. The material drop-down gives the shown
// solid (or all of them) a material of Materials.ini, the density field a typed density; Add
// and Delete change the user's Materials.ini at once. OK writes the materials into the solids
// and, as chosen, puts a point at each centre of gravity and lines along the principal axes,
// all in one undo step, and saves the text report. Without solids a message box says so.
class qenMassProp3DDlgC : public qenDialog {
public:
    qenMassProp3DDlgC(const std::vector<EntData*>& solids, uint32_t style, uint32_t flags);
    ~qenMassProp3DDlgC() override;
    void HandleItem(int32_t id, qenEvent* event) override;

    // The records: the combined one first when there are several solids.
    const std::vector<std::unique_ptr<MassPropRecord>>& Records() const { return records_; }
    MassPropRecord* CurrentRecord() const { return current_; }
    const MaterialEntry* CurrentMaterial() const { return material_; }
    qenMaterialDB& Materials() { return *materials_; }
    int16_t UnitCode() const { return units_.code; }
    const MassPropUnits& Units() const { return units_; }
    double GetMassFactor() const { return units_.MassFactor(); }
    // The report lines of every record, as SaveReport writes them.
    std::vector<std::string> ReportLines() const;
    // Asks for the report file and writes it.
    void SaveReport();
    // Makes the record of an index current (as the solid drop-down does).
    void ShowRecord(int32_t index);

    static constexpr int32_t kSolidList = 101;
    static constexpr int32_t kMaterialList = 102;
    static constexpr int32_t kMass = 103;
    static constexpr int32_t kMassUnit = 104;
    static constexpr int32_t kVolume = 105;
    static constexpr int32_t kVolumeUnit = 106;
    static constexpr int32_t kDensityLabel = 107;
    static constexpr int32_t kDensity = 108;
    static constexpr int32_t kCentroidX = 109;
    static constexpr int32_t kInertiaLabel = 112;
    static constexpr int32_t kInertiaXX = 113;
    static constexpr int32_t kProductsLabel = 116;
    static constexpr int32_t kProductYZ = 117;
    static constexpr int32_t kPrincipalLabel = 120;
    static constexpr int32_t kPrincipal1 = 121;
    static constexpr int32_t kAxis1Label = 124;
    static constexpr int32_t kAxis1X = 125;
    static constexpr int32_t kAxis2X = 129;
    static constexpr int32_t kAxis3X = 133;
    static constexpr int32_t kUnitList = 136;
    static constexpr int32_t kGramsCheck = 137;
    static constexpr int32_t kReportCheck = 138;
    static constexpr int32_t kPointsCheck = 139;
    static constexpr int32_t kAxesCheck = 140;
    static constexpr int32_t kAddMaterial = 141;
    static constexpr int32_t kDeleteMaterial = 142;
    // Says that the solid has no material, so that its mass reads 0 (shown only then).
    static constexpr int32_t kNoMaterialNote = 143;

private:
    void OnShow(qenEvent* event);
    void OnOK();
    void FillSolidList();
    void FillMaterialList();
    void SelectRecord(bool refresh);
    void Refresh(bool labels);
    void ApplyMaterial(bool refresh);
    void OnMaterialChoice();
    void OnDensityEdit();
    void OnUnitsChoice();
    void OnGramsCheck();
    void OnAddMaterial();
    void OnDeleteMaterial();
    void Emphasise(MassPropRecord* record);
    void WriteSetting(const char* key, const std::string& text);
    bool Checked(int32_t id);

    std::unique_ptr<qenMaterialDB> materials_;
    std::vector<std::unique_ptr<MassPropRecord>> records_;
    MassPropRecord* current_ = nullptr;
    MassPropRecord* emphasised_ = nullptr;
    const MaterialEntry* material_ = nullptr;
    MassPropUnits units_;
    bool filling_ = false;  // the dialog itself is setting the density field
};

// The interference check's report: the rows in a list under the column headings, with the
// check box that keeps the overlap solids. No rows: the message box text 2982 (title 2983) and
// 0. Otherwise 1 when OK closes it with the box checked, 0 in every other case.
int16_t InterferenceDlg_Run(const std::vector<std::string>& rows);
// Control ids of the report: Save, Print, the keep check box and the list.
constexpr int32_t kInterferenceSave = 101;
constexpr int32_t kInterferencePrint = 102;
constexpr int32_t kInterferenceKeep = 103;
constexpr int32_t kInterferenceList = 104;
// The saved report: title, a line of one blank, the column headings, a rule of 110 hyphens,
// then the rows unchanged (Save writes them with CR LF, proposing "Interference.log").
std::vector<std::string> InterferenceReport_Lines(const std::vector<std::string>& rows);
// Rows on a printed page of the printable height with the line height (both in printer
// pixels): the page head takes four lines and one stays free; never below 1.
int32_t InterferenceReport_RowsPerPage(int32_t printableHeight, int32_t lineHeight);
// The head line of a printed page: the title, "Page: n / pages".
std::string InterferenceReport_PageHead(int32_t page, int32_t pages);
// Prints the report on the chosen printer (Print button), in Courier New 10, each page with
// its head; the main view's state is put back afterwards. False when the job could not start
// or a page could not be started (the job is then aborted). *rowsPerPage (when given) receives
// the rows a page holds.
bool InterferenceReport_Print(const std::vector<std::string>& rows, int32_t* rowsPerPage = nullptr);

// "Object Counts": the entities of the document by kind over a scope chosen in the drop-down
// (all entities, the current layer's, those on visible layers, the selected ones, the hidden
// ones; deleted entities and those another entity has used up are never counted), with the
// free memory, the size of the facet data and that of the curve display points. Each scope is
// counted once a run, when it is first chosen; the chosen scope's text is kept in
// zdDialogs.ini ("Object Counts", "CntMode").
class qenObjectCountDlgC : public qenDialog {
public:
    qenObjectCountDlgC(uint32_t style, uint32_t flags);
    ~qenObjectCountDlgC() override;
    void HandleItem(int32_t id, qenEvent* event) override;

    static constexpr int32_t kRows = 19;
    static constexpr int32_t kScopes = 5;
    static constexpr int32_t kSlots = 30;
    // Slots after the counts: free memory, facet data bytes, curve point bytes, facets, points.
    static constexpr int32_t kFreeMemory = 19, kFacetBytes = 20, kPointBytes = 21,
                             kFacets = 22, kPoints = 23;
    static constexpr int32_t kScopeList = 101;
    static constexpr int32_t kFreeMemoryValue = 144, kFacetValue = 146, kPointValue = 148;
    // The row of a type code (0 based), -1 for a kind that is not counted.
    static int32_t RowOfType(int32_t type);
    // The control id of a row's count.
    static int32_t CountId(int32_t row) { return 104 + 2 * row; }
    // "%5.1f %s" of the size in Bytes, K (from 1024) or M (from 2097152), with "(n)" after it
    // for n > 0.
    static std::string SizeText(int64_t bytes, int64_t count);
    // The scope shown (0..4).
    int32_t Scope() const { return scope_; }
    // Makes a scope current, counting it the first time (as the drop-down does).
    void ChooseScope(int32_t scope);
    // A slot of a scope's record; -1 while it is not counted.
    int64_t Slot(int32_t scope, int32_t slot) const { return counts_[scope][slot]; }

private:
    void Refresh();
    void Count();
    void ShowCounts();
    int32_t scope_ = -1;
    int64_t counts_[kScopes][kSlots];
};
