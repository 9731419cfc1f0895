// The polygon entity: construction and the normal of its plane.
#include "drafting/poly_class.h"

#include <new>
#include <vector>

#include "document/document_events.h"
#include "document/entity_defaults.h"
#include "document/entity_undo.h"
#include "document/flag_data.h"
#include "math/matrix3d.h"

PolyClass::PolyClass(const Pt3D* points, int32_t n, const Pt3D& xAxis, const Pt3D& yAxis,
                     bool reversed)
    : XAxis(xAxis), YAxis(yAxis), ReverseOrientation(reversed ? 1 : 0) {
    SetType(QEN_POLYGON);
    FillColor = gEntityDefaults.fillColor;
    FillPattern = gEntityDefaults.fillPattern;
    if (points && n > 0)
        AssignPts(points, n);
}

Pt3D* PolyClass::GetNormal(Pt3D* out) const {
    if (!out)
        return out;
    *out = XAxis;
    out->CrossWith(YAxis);
    if (ReverseOrientation)
        out->Negate();
    return out;
}

EntData* PolyClass::CloneTransformed(const Matrix3D* transform) {
    const Matrix3D identity;
    const Matrix3D* m = transform ? transform : &identity;
    std::vector<Pt3D> points;
    for (int32_t i = 0; i < GetNumPts() && HasPts(); ++i)
        points.push_back(TransformPoint(&Pts[i], m));
    Pt3D axes[2] = {XAxis, YAxis};
    TransformVectors(2, axes, m);
    auto* copy = new (std::nothrow)
        PolyClass(points.empty() ? nullptr : points.data(), static_cast<int32_t>(points.size()),
                  axes[0], axes[1], ReverseOrientation != 0);
    if (copy == nullptr)
        return nullptr;
    FlagData::Copy(&copy->Header, &Header);
    copy->FillColor = FillColor;
    copy->FillPattern = FillPattern;
    return copy;
}

int16_t PolyClass::UndoAction(int16_t kind, int32_t argument) {
    const FillState fill{FillColor, FillPattern};
    UndoRestoreFunc restore =
        &RestoreEntitySnapshot<PolyClass, FillState, QEN_POLYGON, &PolyClass::RestoreFill>;
    if (kind == UNDO_FLAGS) {
        const int16_t done = RecordEntityUndo(this, kind, argument, nullptr, 0, nullptr);
        RecordEntityUndo(this, UNDO_MISC_DATA, 0, &fill, sizeof fill, restore);
        return done;
    }
    return RecordEntityUndo(this, kind, argument, &fill, sizeof fill, restore);
}

void PolyClass::RestoreFill(const FillState& state) {
    FillColor = state.colour;
    FillPattern = state.pattern;
}

int16_t PolyClass::SetFillAttribute(int16_t which, const RGB8& colour, uint8_t pattern) {
    if (which == kFillPattern)
        FillPattern = pattern;
    else if (which == kFillColor)
        FillColor = colour;
    else
        return 0;
    return 1;
}

void Poly_SetDefaultFillPattern(int16_t pattern) {
    if (pattern < 0 || pattern >= kFillPatternCount)
        return;
    gEntityDefaults.fillPattern = static_cast<uint8_t>(pattern);
    gEntityDefaults.fillOn = pattern != 0 ? 1 : 0;
    DocEvents().DefaultFillPatternChanged();
}

uint8_t Poly_GetDefaultFillPattern() { return gEntityDefaults.fillPattern; }
