// Mass property records of solids, their display units and their text report.
#include "solids/mass_props.h"

#include <algorithm>
#include <cmath>

#include "base/c_format.h"
#include "base/document_units.h"
#include "base/istring.h"
#include "kernel/queries/body_queries.h"
#include "model/gei_entity.h"
#include "model/gei_queries.h"
#include "model/history_result_solid.h"
#include "solids/material_db.h"
#include "solids/solid_class.h"
#include "document/undo/undo_list.h"

namespace {

constexpr uint32_t kTextAllSolids = 4133;
constexpr uint32_t kTextReportHead = 3468;
constexpr uint32_t kTextFirstLabel = 4140;  // 4140..4148: volume .. third principal axis
constexpr uint32_t kTextKilograms = 3772, kTextPounds = 3773, kTextGrams = 5073,
                   kTextOunces = 5074;
// In pounds per cubic inch; used both to tell members' densities apart and to tell a record from
// its solid.
constexpr double kDensityTolerance = 1e-6;

std::string Text(uint32_t id) { return IStringRef(id).Text(); }

}  // namespace

MassPropRecord::MassPropRecord(EntData* solid) { Reset(solid); }

// The solid must be stored first, because GetTargetSolid and Compute both read it. Without a
// target solid the record gets material -1 and density 0.
void MassPropRecord::Reset(EntData* solid) {
    solid_ = solid;
    if (SolidClass* target = GetTargetSolid()) {
        material_ = target->GetAttrIndex();
        density_ = target->GetAttrValue();
    } else {
        material_ = -1;
        density_ = 0.0;
    }
    Compute();
}

// Density, material and name belong to the solid that the history results in. When there is no
// such result, or it is not a solid, the record's own entity is used; an entity that is not a
// solid gives null.
SolidClass* MassPropRecord::GetTargetSolid() const {
    if (!solid_ || !solid_->IsType(QEN_SOLID))
        return nullptr;
    EntData* result = GetHistoryResultSolid(solid_, 1);
    return dynamic_cast<SolidClass*>(result && result->IsType(QEN_SOLID) ? result : solid_);
}

// Fills the geometric values for unit density in inches. Density is multiplied in by the getters,
// so SetDensity needs no new computation. Everything is zeroed first, so a missing body or a
// failed query leaves zeros and not the values of an earlier solid.
void MassPropRecord::Compute() {
    volume_ = accuracy_ = 0.0;
    std::fill(std::begin(centre_), std::end(centre_), 0.0);
    std::fill(std::begin(tensor_), std::end(tensor_), 0.0);
    std::fill(std::begin(moments_), std::end(moments_), 0.0);
    for (auto& axis : axes_)
        std::fill(std::begin(axis), std::end(axis), 0.0);
    if (!solid_ || !solid_->IsType(QEN_SOLID) || !GEI_GetEntity(solid_))
        return;
    double r[kMassRecordSize] = {};
    if (!GEI_MassProperties(solid_, r))
        return;
    // Layout of the record: 0 volume, 1 to 3 centre, 4 to 9 tensor, 10 to 12 principal moments, 13
    // to 21 their axes in threes, 22 accuracy.
    volume_ = r[0];
    for (int i = 0; i < 3; ++i)
        centre_[i] = r[1 + i];
    for (int i = 0; i < 6; ++i)
        tensor_[i] = r[4 + i];
    // Descending moments, each with its axis; the third axis completes a right-handed frame.
    int order[3] = {0, 1, 2};
    // Sorts indices and not the moments themselves, so that the axes can follow. Moments 2, 5, 3
    // give the order 1, 2, 0: the first axis then comes from r[16] to r[18]. Equal moments keep
    // the kernel's order.
    std::stable_sort(order, order + 3, [&](int a, int b) { return r[10 + a] > r[10 + b]; });
    for (int k = 0; k < 3; ++k) {
        moments_[k] = r[10 + order[k]];
        for (int c = 0; c < 3; ++c)
            axes_[k][c] = r[13 + 3 * order[k] + c];
    }
    const double* a = axes_[0];
    const double* b = axes_[1];
    // Replaces the third axis copied above by the cross product of the first two, since reordering
    // the axes can leave a left-handed set.
    axes_[2][0] = a[1] * b[2] - a[2] * b[1];
    axes_[2][1] = a[2] * b[0] - a[0] * b[2];
    axes_[2][2] = a[0] * b[1] - a[1] * b[0];
    accuracy_ = r[22];
}

// A repeated member would be counted twice in the sums, and a record holding itself would make the
// recursive getters and setters run without end; both are ignored, as is null.
void MassPropRecord::AddMember(MassPropRecord* member) {
    if (member && member != this && std::find(members_.begin(), members_.end(), member) == members_.end())
        members_.push_back(member);
}

// Changes this record and its members, down through nested ones. The solids keep their old density
// until ApplyToSolid.
void MassPropRecord::SetDensity(double poundsPerCubicInch) {
    density_ = poundsPerCubicInch;
    for (MassPropRecord* m : members_)
        m->SetDensity(poundsPerCubicInch);
}

// Leaves the density as it is; a new material's density has to be set separately with SetDensity.
void MassPropRecord::SetMaterialId(int16_t id) {
    material_ = id;
    for (MassPropRecord* m : members_)
        m->SetMaterialId(id);
}

std::string MassPropRecord::GetName() const {
    if (IsCombined())
        return Text(kTextAllSolids);
    char name[256] = {};
    if (SolidClass* target = GetTargetSolid())
        target->GetName(name, static_cast<int32_t>(sizeof name));
    return name;
}

// For a combined record, gives the members' common density, or 0 with mixed set when they differ.
// Densities 0.283 and 0.098 differ by 0.185 and are mixed. Unit 0 means the stored pounds per
// cubic inch, unconverted.
double MassPropRecord::GetDensity(int16_t unit, bool* mixed) const {
    if (mixed)
        *mixed = false;
    double value = density_;
    if (IsCombined() && !members_.empty()) {
        // Compared in pounds per cubic inch, whatever the unit shown.
        bool memberMixed = false;
        value = members_[0]->GetDensity(0, &memberMixed);
        bool differ = memberMixed;
        // Each member is compared with the first one. The flag is tested too, because a mixed
        // member answers 0 and could pass for a member whose density really is 0.
        for (size_t i = 1; i < members_.size() && !differ; ++i)
            differ = std::fabs(members_[i]->GetDensity(0, &memberMixed) - value) >= kDensityTolerance ||
                     memberMixed;
        if (mixed)
            *mixed = differ;
        if (differ)
            return 0.0;
    }
    return unit == 0 ? value : PerCubicInchToUnits(value, unit);
}

// The answer -1 stands both for no material and for differing members; the mixed flag tells the
// two apart.
int16_t MassPropRecord::GetMaterialId(bool* mixed) const {
    if (mixed)
        *mixed = false;
    if (members_.empty() || !IsCombined())
        return material_;
    bool memberMixed = false;
    const int16_t first = members_[0]->GetMaterialId(&memberMixed);
    bool differ = memberMixed;
    for (size_t i = 1; i < members_.size() && !differ; ++i)
        differ = members_[i]->GetMaterialId(&memberMixed) != first || memberMixed;
    if (mixed)
        *mixed = differ;
    return differ ? int16_t(-1) : first;
}

double MassPropRecord::GetVolume(int16_t unit) const {
    if (IsCombined()) {
        double sum = 0.0;
        for (const MassPropRecord* m : members_)
            sum += m->GetVolume(unit);
        return sum;
    }
    return unit == 0 ? volume_ : CubicInchesToUnits(volume_, unit);
}

// A combined mass is summed member by member, because GetDensity answers 0 for mixed densities.
// Volumes 2 and 3 with densities 0.5 and 1 give 1 + 3 = 4.
double MassPropRecord::GetMass(int16_t unit) const {
    if (IsCombined()) {
        double sum = 0.0;
        for (const MassPropRecord* m : members_)
            sum += m->GetMass(unit);
        return sum;
    }
    return GetDensity(unit) * GetVolume(unit);
}

// The combined centre is the mass-weighted mean of the members' centres: masses 1 and 3 at 0 and 4
// give 12 / 4 = 3. A total mass of 1e-6 or less answers 0 and avoids the division.
double MassPropRecord::GetCentroid(int16_t unit, int axis) const {
    if (axis < 0 || axis > 2)
        return 0.0;
    if (IsCombined()) {
        double mass = 0.0, moment = 0.0;
        for (const MassPropRecord* m : members_) {
            const double mi = m->GetMass(unit);
            mass += mi;
            moment += mi * m->GetCentroid(unit, axis);
        }
        return mass > 1e-6 ? moment / mass : 0.0;
    }
    return unit == 0 ? centre_[axis] : InchesToUnits(centre_[axis], unit);
}

// Elements 0 to 2 are the moments about x, y and z, 3 to 5 the yz, zx and xy products, about the
// record's own centre. Members are summed in unit 0 and the total is converted once at the end.
double MassPropRecord::GetInertia(int16_t unit, int element) const {
    if (element < 0 || element > 5)
        return 0.0;
    double value = 0.0;
    if (IsCombined()) {
        // Each member's tensor about the combined centre: I + m (|d|² δ - d dᵀ) for the
        // moments, the products (tensor elements) gaining -m dᵢ dⱼ.
        const double c[3] = {GetCentroid(0, 0), GetCentroid(0, 1), GetCentroid(0, 2)};
        for (const MassPropRecord* m : members_) {
            const double mi = m->GetMass(0);
            const double d[3] = {m->GetCentroid(0, 0) - c[0], m->GetCentroid(0, 1) - c[1],
                                 m->GetCentroid(0, 2) - c[2]};
            double shift = 0.0;
            switch (element) {
            case 0: shift = d[1] * d[1] + d[2] * d[2]; break;
            case 1: shift = d[2] * d[2] + d[0] * d[0]; break;
            case 2: shift = d[0] * d[0] + d[1] * d[1]; break;
            case 3: shift = -d[1] * d[2]; break;
            case 4: shift = -d[2] * d[0]; break;
            default: shift = -d[0] * d[1]; break;
            }
            // A member of mass 2 whose centre lies 3 along y from the combined centre adds 2 * 9 =
            // 18 to element 0, on top of its own moment.
            value += m->GetInertia(0, element) + mi * shift;
        }
    } else {
        value = tensor_[element] * density_;
    }
    return unit == 0 ? value : InertiaToUnits(value, unit);
}

// Principal values are not worked out for combined records, which answer 0; the report leaves
// those lines out.
double MassPropRecord::GetPrincipalMoment(int16_t unit, int index) const {
    if (IsCombined() || index < 0 || index > 2)
        return 0.0;
    const double value = moments_[index] * density_;
    return unit == 0 ? value : InertiaToUnits(value, unit);
}

// Compares the record with what its target solid holds now, so it turns false again after
// ApplyToSolid. Without a target there is nothing to change.
bool MassPropRecord::IsChanged() const {
    SolidClass* target = GetTargetSolid();
    if (!target)
        return false;
    return target->GetAttrIndex() != material_ ||
           std::fabs(target->GetAttrValue() - density_) > kDensityTolerance;
}

void MassPropRecord::ApplyToSolid(bool saveUndo) {
    SolidClass* target = GetTargetSolid();
    if (!target)
        return;
    // The undo step has to come before the setters, while the solid still holds its old values.
    if (saveUndo)
        target->UndoAction(UNDO_MISC_DATA, 0);
    target->SetAttrValue(density_);
    target->SetAttrIndex(material_);
}

// A combined record passes the call to its members, and each of them checks its own state.
void MassPropRecord::SetEmphasis(bool on) {
    if (IsCombined()) {
        for (MassPropRecord* m : members_)
            m->SetEmphasis(on);
        emphasis_ = on ? 1 : 0;
        return;
    }
    // Asking twice for the same state must do nothing: a second switch-on would save the widened
    // scale as the original and widen it again, from 3 to 9 times.
    if (!solid_ || on == (emphasis_ != 0))
        return;
    // A reference into the entity, so the scale set below takes effect on the solid itself. The
    // draw before the change uses the old pen, the one after it the new pen.
    dsLineFont& pen = solid_->Header.lineStyle;
    solid_->Draw(4);
    if (on) {
        savedScale_ = pen.GetScale();
        pen.SetScale(savedScale_ * 3.0f);
        solid_->SetHighlighted(0);
    } else {
        pen.SetScale(savedScale_);
        solid_->SetHighlighted(1);
    }
    solid_->Draw(1);
    emphasis_ = on ? 1 : 0;
}

// ---- units ------------------------------------------------------------------------------------

double MassPropUnits::MassFactor() const {
    if (!grams)
        return 1.0;
    return IsMetricUnit(code) ? 1000.0 : 16.0;
}

std::string MassPropUnits::VolumeText() const {
    char buffer[64] = {};
    return GetVolumeUnitName(code, buffer, sizeof buffer);
}

std::string MassPropUnits::MassText() const {
    const bool metric = IsMetricUnit(code) != 0;
    return Text(grams ? (metric ? kTextGrams : kTextOunces) : (metric ? kTextKilograms : kTextPounds));
}

// The small mass units have their own names here, chosen by length unit: 1 inch, 4 millimetre, 5
// centimetre, 6 metre, and feet for any other code. Keep the cases in step with InertiaText.
std::string MassPropUnits::DensityText() const {
    if (grams) {
        switch (code) {
        case 1: return "oz/in3";
        case 4: return "g/mm3";
        case 5: return "g/cm3";
        case 6: return "g/m3";
        default: return "oz/ft3";
        }
    }
    char buffer[64] = {};
    return GetDensityUnitName(code, buffer, sizeof buffer);
}

std::string MassPropUnits::InertiaText() const {
    if (grams) {
        switch (code) {
        case 1: return "oz-in2";
        case 4: return "g-mm2";
        case 5: return "g-cm2";
        case 6: return "g-m2";
        default: return "oz-ft2";
        }
    }
    char buffer[64] = {};
    return GetInertiaUnitName(code, buffer, sizeof buffer);
}

std::string MassPropUnits::LengthText() const {
    char buffer[64] = {};
    GetUnitName(code, 2, buffer, sizeof buffer, 1);
    return buffer;
}

// ---- the report -------------------------------------------------------------------------------

std::vector<std::string> MassProp_ReportLines(const MassPropRecord& record,
                                              const MassPropUnits& units,
                                              const qenMaterialDB* materials) {
    std::string labels[9];
    int width = 0;
    for (int i = 0; i < 9; ++i) {
        labels[i] = Text(kTextFirstLabel + static_cast<uint32_t>(i));
        width = std::max(width, static_cast<int>(labels[i].size()));
    }
    // The width serves as both field width and precision in the formats below, so labels are
    // right-aligned and the colons line up. A longest label of 20 characters gives a column of 23.
    width += 3;
    const int16_t u = units.code;
    const double f = units.MassFactor();
    const std::string rule(59, '-');
    std::vector<std::string> lines;
    // Rounding noise of the integration (a product of 1e-17 beside moments of 1) is written as
    // 0, never as "-0.00000".
    double scale = 1.0;
    // Measured in the units and with the factor used for printing, since the threshold is compared
    // with printed values. The floor of 1 keeps the threshold from vanishing for tiny solids.
    for (int i = 0; i < 3; ++i)
        scale = std::max(scale, std::fabs(record.GetInertia(u, i) * f));
    // With a largest moment of 50000 the threshold is 5e-5, so a product of -4e-6 is written as 0.
    auto clean = [](double v, double size) { return std::fabs(v) <= 1e-9 * size ? 0.0 : v; };
    // Formats one row of three values; label indexes the labels array. The default size of 1 suits
    // the components of the principal axes.
    auto three = [&](int label, double a, double b, double c, const char* tail, double size = 1.0) {
        return CFormat("%*.*s:%12.5lf %12.5lf %12.5lf%s", width, width, labels[label].c_str(),
                       clean(a, size), clean(b, size), clean(c, size), tail);
    };
    lines.push_back(rule);
    lines.push_back(CFormat("%s %s", Text(kTextReportHead).c_str(), record.GetName().c_str()));
    lines.push_back(rule);
    lines.push_back(CFormat("%*.*s:%12.5lf %s ", width, width, labels[0].c_str(), record.GetVolume(u),
                            units.VolumeText().c_str()));
    bool densityMixed = false, materialMixed = false;
    const double density = record.GetDensity(u, &densityMixed) * f;
    const int16_t id = record.GetMaterialId(&materialMixed);
    std::string suffix;
    const MaterialEntry* entry = materials ? materials->FindById(id) : nullptr;
    // Density and material name are added when one known material and one positive density hold
    // for the whole record; otherwise the line ends after the mass.
    if (density > 0.0 && !densityMixed && !materialMixed && entry)
        suffix = CFormat("  @ %lf %s  %s", density, units.DensityText().c_str(),
                         entry->GetName(true).c_str());
    lines.push_back(CFormat("%*.*s:%12.5lf %s%s", width, width, labels[1].c_str(),
                            record.GetMass(u) * f, units.MassText().c_str(), suffix.c_str()));
    // The centre's noise is judged against its largest coordinate, as a solid far from the origin
    // carries larger rounding errors.
    const double far = std::max({1.0, std::fabs(record.GetCentroidX(u)), std::fabs(record.GetCentroidY(u)),
                                 std::fabs(record.GetCentroidZ(u))});
    lines.push_back(three(2, record.GetCentroidX(u), record.GetCentroidY(u), record.GetCentroidZ(u), "", far));
    lines.push_back("");
    const std::string inertia = " (" + units.InertiaText() + ")";
    lines.push_back(three(3, record.GetIxx(u) * f, record.GetIyy(u) * f, record.GetIzz(u) * f,
                          inertia.c_str(), scale));
    lines.push_back(three(4, record.GetIyz(u) * f, record.GetIzx(u) * f, record.GetIxy(u) * f,
                          inertia.c_str(), scale));
    lines.push_back("");
    // A combined report ends here with 10 lines; a single solid goes on to 15 with its principal
    // moments, three axes and a closing blank line.
    if (record.IsCombined())
        return lines;
    lines.push_back(three(5, record.GetPrincipalMoment(u, 0) * f, record.GetPrincipalMoment(u, 1) * f,
                          record.GetPrincipalMoment(u, 2) * f, inertia.c_str(), scale));
    for (int a = 0; a < 3; ++a) {
        const double* v = record.GetPrincipalAxis(a);
        lines.push_back(three(6 + a, v[0], v[1], v[2], " "));
    }
    lines.push_back("");
    return lines;
}
