// HoleClass: the solid of hole features (kinds 212 plain, 213 counterbored, 214 countersunk)
// with typed accessors for the hole's sizes. The sizes live in the solid's own fields, so the
// accessors work on any solid of a hole kind (a solid read from a document is a plain
// SolidClass): dimension 0 the radius, 1 the depth, 2 the taper angle, 3 the second radius,
// 4 the second depth or angle, S4 the hole type.
#pragma once

#include <cstdint>

#include "solids/solid_class.h"

// The links of hole and boss features: the target solid and the positioning entities.
constexpr uint8_t LINK_SOLID_HOLE = 55;
constexpr uint8_t LINK_SOLID_BOSS = 57;
constexpr uint8_t LINK_HOLE_POSITION = 124;

constexpr uint8_t SOLID_KIND_HOLE = 212;
constexpr uint8_t SOLID_KIND_COUNTERBORE = 213;
constexpr uint8_t SOLID_KIND_COUNTERSINK = 214;
constexpr uint8_t SOLID_KIND_BOSS = 215;

class HoleClass : public SolidClass {
public:
    // A solid of the kind when it is a hole kind (else the kind stays unset) with the hole type
    // when it is 0 to 3 (else 0).
    HoleClass(int32_t kind, int32_t holeType);
    ~HoleClass() override;

    static bool IsHoleKind(int32_t kind) { return kind >= 212 && kind <= 214; }
    static bool IsValidHoleType(int32_t type) { return type >= 0 && type <= 3; }

    uint8_t GetKind() const { return SolidClass::GetKind(); }
    // Stores the type only when it is 0 to 3; answers whether it did.
    bool SetHoleType(int32_t type);
    int16_t GetHoleType() const { return S4; }

    // Lengths: with inUnits set, a value given is in the document unit and stored in inches,
    // a value asked for is answered in the document unit. The diameters are stored halved.
    void SetDiameter(double value, bool inUnits);
    double GetDiameter(bool inUnits) const;
    void SetDepth(double value, bool inUnits);
    double GetDepth(bool inUnits) const;
    void SetSecondDiameter(double value, bool inUnits);
    double GetSecondDiameter(bool inUnits) const;
    // The second depth and the second angle share one field.
    void SetSecondDepth(double value, bool inUnits);
    double GetSecondDepth(bool inUnits) const;
    // Angles are stored in degrees; with inRadians set they are given and answered in radians.
    void SetTaperAngle(double value, bool inRadians);
    double GetTaperAngle(bool inRadians) const;
    void SetSecondAngle(double value, bool inRadians);
    double GetSecondAngle(bool inRadians) const;
};
