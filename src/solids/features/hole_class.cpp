// The hole feature solid and its size accessors.
#include "solids/features/hole_class.h"

#include "base/document_units.h"
#include "solids/features/hole_regen.h"

namespace {

constexpr double kRadiansToDegrees = 57.29577951308232;
constexpr double kDegreesToRadians = 0.017453292519943295;

// Without unit preferences (start-up, tests) the current unit is inches.
double ToInches(double value, bool inUnits) {
    // Stored lengths are in inches; with the flag false the value is taken as inches already.
    return inUnits ? UnitsToInches(value, kUnitCurrent) : value;
}
double FromInches(double value, bool inUnits) {
    return inUnits ? InchesToUnits(value, kUnitCurrent) : value;
}

}  // namespace

// An unknown kind or hole type is ignored and the member keeps its earlier value. The kind is
// tested before it is narrowed to 8 bits; otherwise 468 would become 212.
HoleClass::HoleClass(int32_t kind, int32_t holeType) {
    HoleRegen_EnsureRegistered();
    if (IsHoleKind(kind))
        SetKind(static_cast<uint8_t>(kind));
    if (IsValidHoleType(holeType))
        S4 = static_cast<int16_t>(holeType);
}

HoleClass::~HoleClass() = default;

bool HoleClass::SetHoleType(int32_t type) {
    if (!IsValidHoleType(type))
        return false;
    S4 = static_cast<int16_t>(type);
    return true;
}

// Dim[0] holds the radius, so the diameter is halved here and doubled on reading. With millimetres
// as the current unit, 25.4 becomes 1 inch and is stored as 0.5.
void HoleClass::SetDiameter(double value, bool inUnits) {
    Dim[0] = ToInches(value, inUnits) / 2.0;
}
double HoleClass::GetDiameter(bool inUnits) const {
    return 2.0 * FromInches(Dim[0], inUnits);
}
void HoleClass::SetDepth(double value, bool inUnits) {
    Dim[1] = ToInches(value, inUnits);
}
double HoleClass::GetDepth(bool inUnits) const {
    return FromInches(Dim[1], inUnits);
}
void HoleClass::SetSecondDiameter(double value, bool inUnits) {
    Dim[3] = ToInches(value, inUnits) / 2.0;
}
double HoleClass::GetSecondDiameter(bool inUnits) const {
    return 2.0 * FromInches(Dim[3], inUnits);
}
// Shares Dim[4] with the second angle: setting one overwrites the other, so a hole can hold only
// one of them.
void HoleClass::SetSecondDepth(double value, bool inUnits) {
    Dim[4] = ToInches(value, inUnits);
}
double HoleClass::GetSecondDepth(bool inUnits) const {
    return FromInches(Dim[4], inUnits);
}
// Angles are stored in degrees; with the flag set, 1.5708 radians is stored as about 90.
void HoleClass::SetTaperAngle(double value, bool inRadians) {
    Dim[2] = inRadians ? value * kRadiansToDegrees : value;
}
double HoleClass::GetTaperAngle(bool inRadians) const {
    return inRadians ? Dim[2] * kDegreesToRadians : Dim[2];
}
void HoleClass::SetSecondAngle(double value, bool inRadians) {
    Dim[4] = inRadians ? value * kRadiansToDegrees : value;
}
// Reads the slot as an angle whatever was stored last; after SetSecondDepth it would convert a
// length.
double HoleClass::GetSecondAngle(bool inRadians) const {
    return inRadians ? Dim[4] * kDegreesToRadians : Dim[4];
}
