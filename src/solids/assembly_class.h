// AssemblyClass: the solid (kind 45) that places a copy of one solid against another by a
// connection mode, and the maker the assembly tools share. The definition lives in the solid's
// own fields, so the accessors and the rebuild work on any solid of kind 45.
#pragma once

#include <cstdint>

#include "solids/solid_class.h"

class EntData;

// The links from the moved solid (role 4) and the base solid (role 1) to the assembly.
constexpr uint8_t LINK_ASSEMBLY = 96;

// Connection modes.
constexpr int16_t ASSEMBLY_MATE = 1;
constexpr int16_t ASSEMBLY_ALIGN_PLANES = 2;
constexpr int16_t ASSEMBLY_CONCENTRIC = 3;
constexpr int16_t ASSEMBLY_SPHERE_CENTRES = 4;
constexpr int16_t ASSEMBLY_POINT_TO_POINT = 5;
constexpr int16_t ASSEMBLY_INSERT = 6;

// Target kind of point targets (mode 5).
constexpr int16_t ASSEMBLY_POINT_TARGETS = 1;

// A target: a face or edge id with two parameters read by the mode.
struct AssemblyTarget {
    int32_t id = 0;
    double t1 = 0.0;
    double t2 = 0.0;
};

class AssemblyClass : public SolidClass {
public:
    AssemblyClass();
    ~AssemblyClass() override;

    // Field accessors on any solid: target A in the first id and dimensions 1 and 2, target B
    // in the second id and dimensions 3 and 4, the mode in option 1, the target kind in option
    // 2, the offset (inches) in dimension 0, the insert's axis faces in dimensions 5 and 6.
    static void SetMode(SolidClass* s, int16_t mode) { s->S1 = mode; }
    static int16_t GetMode(const SolidClass* s) { return s->S1; }
    static void SetTargetKind(SolidClass* s, int16_t kind) { s->S2 = kind; }
    static int16_t GetTargetKind(const SolidClass* s) { return s->S2; }
    static void SetOffset(SolidClass* s, double inches) { s->Dim[0] = inches; }
    static double GetOffset(const SolidClass* s) { return s->Dim[0]; }
    static void SetTargetA(SolidClass* s, int32_t id, double t1, double t2);
    static void SetTargetB(SolidClass* s, int32_t id, double t1, double t2);
    static AssemblyTarget GetTargetA(const SolidClass* s);
    static AssemblyTarget GetTargetB(const SolidClass* s);
    static void SetAxisFaces(SolidClass* s, int32_t movedFace, int32_t baseFace);

    // Rebuilds the body by the mode: 1 on success, 0 on failure (the body then is the one it
    // had, or the copy as far as it got); a mode outside 1 to 6 answers 1 and changes nothing.
    using SolidClass::Regenerate;
    static int16_t Regenerate(SolidClass* assembly);
};

// The moved solid A (first parent of kind 96) and the base solid B (second); null when missing.
EntData* Assembly_MovedSolid(SolidClass* assembly);
EntData* Assembly_BaseSolid(SolidClass* assembly);

// Links a new assembly to its moved and base solids, adds it to the document and regenerates
// it. On failure the assembly is unlinked, marked deleted (2) and null is answered; nothing
// else changes. The assembly's fields are set by the caller before.
AssemblyClass* Assembly_Place(AssemblyClass* assembly, SolidClass* moved, SolidClass* base);

// The point target of a Connection click on the solid: the centre of a circular edge within
// 0.0001 of the point (id, 0.5, 0.5), else the point of an edge within 0.0001 whose fraction
// lies in 0 to 1 (id, t, 0), else the picked face when it is a sphere whose centre lies within
// 0.00001 (face id, 0, 1). Centres are looked for on every edge before points of edges, so a
// click on a circle's centre names the centre even where another edge passes near it. False
// when the click names no target.
bool Assembly_ConnectionTarget(SolidClass* solid, int32_t pickedFace, const Pt3D& point,
                               AssemblyTarget* out);

// The rotation (row vectors) that turns direction `from` onto `to` about the point `centre`:
// translate(-centre), the turn, translate(+centre). Opposite directions give a half turn about
// an axis perpendicular to `from`, never a mirror.
Matrix3D Assembly_RotationTurning(Pt3D from, Pt3D to, const Pt3D& centre);
