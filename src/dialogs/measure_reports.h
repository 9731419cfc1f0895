// The report dialogs of the Verify menu: the planar area properties of one entity, the mass
// properties of solids, the interference check's results, the object counts and the check of
// the selected objects. Each shows what its command or its own count found, read-only, and is
// run modally and destroyed by its command.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/qen_dialog.h"

class EntData;

// "Planar Area Properties": perimeter, area, centroid, the two principal second moments and
// the two principal axes of one entity from a record of 13 doubles already in the document
// unit (area, centroid x y z, moments 1 and 2, axis 1, axis 2, perimeter), with the unit's
// short name. OK answers 1, Cancel 0.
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

private:
    EntData* entity_;
    const double* record_;
    std::string unit_;
};

// "Mass Properties": one row per listed solid (null items skipped) with its name, volume,
// surface area, centroid and three principal moments at unit density, in the document unit.
// OK answers 1, Cancel 0.
class qenMassProp3DDlgC : public qenDialog {
public:
    qenMassProp3DDlgC(const std::vector<EntData*>& solids, uint32_t style, uint32_t flags);
    ~qenMassProp3DDlgC() override;
    void HandleItem(int32_t id, qenEvent* event) override;
    // The rows as shown (one per solid).
    const std::vector<std::string>& Rows() const { return rows_; }

    static constexpr int32_t kList = 104;

    // One solid's row from its values in the document unit.
    static std::string FormatRow(const char* name, double volume, double area,
                                 const double* centroid, const double* moments);

private:
    std::vector<std::string> rows_;
};

// The interference check's report: the rows in a list under the column headings, with the
// check box that keeps the overlap solids. No rows: the message box text 2982 (title 2983) and
// 0. Otherwise 1 when OK closes it with the box checked, 0 in every other case.
int16_t InterferenceDlg_Run(const std::vector<std::string>& rows);
// Control ids of the report: OK, the keep check box and the list.
constexpr int32_t kInterferenceKeep = 103;
constexpr int32_t kInterferenceList = 104;

// "Object Counts": for each kind of entity the count in the whole document and among the
// selected entities (deleted entities and those another entity has used up are not counted).
class qenObjectCountDlgC : public qenDialog {
public:
    qenObjectCountDlgC(uint32_t style, uint32_t flags);
    ~qenObjectCountDlgC() override;
    void HandleItem(int32_t id, qenEvent* event) override;

    static constexpr int32_t kRows = 19;
    // The row of a type code (0 based), -1 for a kind that is not counted.
    static int32_t RowOfType(int32_t type);
    // The control ids of a row's two counts: document and selection.
    static int32_t DocumentCountId(int32_t row) { return 104 + 2 * row; }
    static int32_t SelectionCountId(int32_t row) { return 204 + 2 * row; }
    int32_t DocumentCount(int32_t row) const { return counts_[0][row]; }
    int32_t SelectionCount(int32_t row) const { return counts_[1][row]; }

private:
    int32_t counts_[2][kRows] = {};
};

// "Check Object": one line per selected solid, kernel surface and curve, in selection order,
// from the kernel's check: the entity's name and "valid", or its first fault. OK, Cancel, and
// Repair (enabled while a solid or kernel surface failed its check): each of those is healed
// (GEI_RepairEntityBody) and its repaired body replaces the old one (ReplaceBodyUnderUndo), all
// of them in one undo step (text 4916); its line then says what changed, or that it could not
// be repaired and is left as it was.
class qenValidateObjLogDlgC : public qenDialog {
public:
    explicit qenValidateObjLogDlgC(uint32_t flags);
    ~qenValidateObjLogDlgC() override;
    void HandleItem(int32_t id, qenEvent* event) override;
    const std::vector<std::string>& Lines() const { return lines_; }
    // Whether a checked solid or kernel surface failed its check and has not been repaired.
    bool CanRepair() const;
    // The Repair button's work; answers the number of bodies replaced.
    int32_t Repair();

    static constexpr int32_t kList = 103;
    static constexpr int32_t kRepair = 104;
    // The line of one entity; empty for an entity that is not checked (not a solid, kernel
    // surface or curve).
    static std::string CheckLine(EntData* entity);

private:
    struct Checked {
        EntData* entity = nullptr;
        size_t line = 0;     // its line
        bool faulty = false; // a solid or kernel surface that failed and is not repaired
    };
    void ShowLines();
    std::vector<std::string> lines_;
    std::vector<Checked> checked_;
};
