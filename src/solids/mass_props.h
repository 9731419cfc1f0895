// The mass properties of solids for the Mass Properties dialog: one record per solid (its
// material and the kernel's values at unit density), a combined record over several solids,
// the dialog's display units, and the lines of the text report.
//
// Conventions of the stored values (inches and pounds): the kernel's values are at unit
// density; each solid's inertia tensor is about its own centre of gravity in world axes, the
// products being tensor elements (-∫xy dm and so on); the principal moments stand in
// descending order with their axes, the third axis being first × second. Every getter takes a
// unit code: 0 the stored unit, else a display unit (1 inch, 2 and 3 foot, 4 millimetre,
// 5 centimetre, 6 metre); masses, densities and inertias are then pounds or kilograms. The
// combined record moves each member's tensor to the combined centre of gravity (the parallel
// axis rule) before summing; it has no principal moments or axes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class EntData;
class SolidClass;
class qenMaterialDB;

class MassPropRecord {
public:
    // A solid's record (measured at once), or with null the combined record.
    explicit MassPropRecord(EntData* solid);
    // Clears the results; a solid's record takes its material and density from the solid
    // (its attribute index and value) and measures it again.
    void Reset(EntData* solid);
    // The kernel's values again (zeros when the solid has no body or the kernel fails).
    void Compute();
    // The solid that keeps the material attributes.
    SolidClass* GetTargetSolid() const;
    EntData* GetSolid() const { return solid_; }
    bool IsCombined() const { return solid_ == nullptr; }

    void AddMember(MassPropRecord* member);
    const std::vector<MassPropRecord*>& Members() const { return members_; }
    // On this record and on every member.
    void SetDensity(double poundsPerCubicInch);
    void SetMaterialId(int16_t id);

    // The solid's name, or for the combined record text 4133.
    std::string GetName() const;
    // A combined record's value is 0 (-1 for the id) with *mixed set when its members differ
    // (densities by 1e-6 or more).
    double GetDensity(int16_t unit, bool* mixed = nullptr) const;
    int16_t GetMaterialId(bool* mixed = nullptr) const;
    double GetVolume(int16_t unit) const;
    double GetMass(int16_t unit) const;
    double GetCentroidX(int16_t unit) const { return GetCentroid(unit, 0); }
    double GetCentroidY(int16_t unit) const { return GetCentroid(unit, 1); }
    double GetCentroidZ(int16_t unit) const { return GetCentroid(unit, 2); }
    double GetCentroid(int16_t unit, int axis) const;
    // Tensor elements: 0 xx, 1 yy, 2 zz, 3 yz, 4 zx, 5 xy.
    double GetInertia(int16_t unit, int element) const;
    double GetIxx(int16_t unit) const { return GetInertia(unit, 0); }
    double GetIyy(int16_t unit) const { return GetInertia(unit, 1); }
    double GetIzz(int16_t unit) const { return GetInertia(unit, 2); }
    double GetIyz(int16_t unit) const { return GetInertia(unit, 3); }
    double GetIzx(int16_t unit) const { return GetInertia(unit, 4); }
    double GetIxy(int16_t unit) const { return GetInertia(unit, 5); }
    // Principal moments 0..2, descending (0 for the combined record).
    double GetPrincipalMoment(int16_t unit, int index) const;
    // Principal axis 0..2 as a unit vector (zeros for the combined record).
    const double* GetPrincipalAxis(int index) const { return axes_[index]; }
    double GetAccuracy() const { return accuracy_; }

    // The solid's attributes differ from the record's material id or density (by 1e-6).
    bool IsChanged() const;
    // Writes density and material id into the solid (with saveUndo its state goes into the
    // open undo command first).
    void ApplyToSolid(bool saveUndo);
    // Shows the solid (every member for the combined record) drawn with a thicker pen and
    // without its highlight while on; off puts pen scale and highlight back.
    void SetEmphasis(bool on);
    bool IsEmphasised() const { return emphasis_ != 0; }

private:
    EntData* solid_ = nullptr;
    std::vector<MassPropRecord*> members_;  // not owned
    float savedScale_ = 1.0f;
    int16_t emphasis_ = 0;
    int16_t material_ = -1;
    double density_ = 0.0;
    double volume_ = 0.0;
    double centre_[3] = {};
    double tensor_[6] = {};
    double moments_[3] = {};
    double axes_[3][3] = {};
    double accuracy_ = 0.0;
};

// The display unit of the dialog and its gram and ounce option.
struct MassPropUnits {
    int16_t code = 1;     // 1..6
    bool grams = false;   // grams (metric) or ounces
    double MassFactor() const;
    std::string VolumeText() const;
    std::string MassText() const;
    std::string DensityText() const;
    std::string InertiaText() const;
    std::string LengthText() const;
};

// The report of one record, one text per line (without line ends; an empty text is an empty
// line), in the units; the material's name comes from the list when it holds the record's
// material. Numbers are written under the C locale.
std::vector<std::string> MassProp_ReportLines(const MassPropRecord& record,
                                              const MassPropUnits& units,
                                              const qenMaterialDB* materials);
