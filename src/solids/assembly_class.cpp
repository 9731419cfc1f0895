// The assembly solid: its fields, the rebuild by its six connection modes and the maker that
// links a new assembly to the solids it joins.
#include "solids/assembly_class.h"

#include <cmath>

#include "curves/circles/circle_class.h"
#include "curves/curve_class.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "kernel/queries/face_queries.h"
#include "math/matrix3d.h"
#include "math/point_geometry.h"
#include "model/gei_entity.h"
#include "model/gei_face_queries.h"
#include "model/gei_queries.h"
#include "model/kernel_report.h"
#include "solids/features/other_regen.h"

namespace {

// Cosine limits for two unit directions: beyond them the directions count as already opposite or
// already agreeing and the turn is skipped. 0.99999 corresponds to about 0.26 degrees.
constexpr double kOpposite = -0.99999;
constexpr double kAgree = 0.99999;

double Dot(const Pt3D& a, const Pt3D& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Pt3D Cross(const Pt3D& a, const Pt3D& b) {
    return Pt3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
Pt3D Sub(const Pt3D& a, const Pt3D& b) {
    return Pt3D(a.x - b.x, a.y - b.y, a.z - b.z);
}
double Len(const Pt3D& v) {
    return std::sqrt(Dot(v, v));
}
// A zero vector comes back unchanged, which avoids a division by zero.
Pt3D Unit(Pt3D v) {
    const double len = std::sqrt(Dot(v, v));
    if (len > 0.0)
        v = Pt3D(v.x / len, v.y / len, v.z / len);
    return v;
}

// The n-th parent over the assembly links, counted from 1 in the order Assembly_Place adds them;
// null when there is no such link.
EntData* ParentOf(SolidClass* solid, int32_t n) {
    EntData* parent = nullptr;
    if (solid == nullptr || !LINK_GetPLink(solid->Links, LINK_ASSEMBLY, n, &parent))
        return nullptr;
    return parent;
}

Matrix3D TranslationBy(const Pt3D& d) {
    Matrix3D m;
    m.Translate(d.x, d.y, d.z);
    return m;
}

// Moves the assembly's body; its facets and display curves are stale afterwards.
int16_t Move(SolidClass* assembly, const Matrix3D& m) {
    // The facets are dropped only once the transform has reported success.
    if (!GEI_TransformEntity(assembly, &m))
        return 0;
    assembly->DropFacets();
    return 1;
}

// The source's body copied into the assembly with its face and edge ids; the assembly itself
// as the source keeps its body.
int16_t CopyInto(SolidClass* assembly, EntData* source) {
    // Insert passes the assembly as its own source in its second step. Copying again would throw
    // away the position the axis step has just reached.
    if (source != assembly)
        GEI_CopyEntity(source, assembly, 0);
    return assembly->Body != nullptr ? 1 : 0;
}

// Rotates about the body position of `about`. The centre matters: the shifts that follow a turn
// only correct the distance to a plane or an axis, so where the copy lies within that plane or
// along that axis is decided here.
int16_t Turn(SolidClass* assembly, EntData* about, const Pt3D& from, const Pt3D& to) {
    return Move(assembly, Assembly_RotationTurning(from, to, Solid_GetBodyPosition(about)));
}

// Modes 1 and 2: the faces of the targets brought onto one plane, opposite (mate) or agreeing
// (align), then moved off it by the offset along the base normal.
int16_t PlaneFaces(SolidClass* assembly, EntData* source, bool mate) {
    EntData* base = Assembly_BaseSolid(assembly);
    if (source == nullptr || base == nullptr)
        return 0;
    const AssemblyTarget a = AssemblyClass::GetTargetA(assembly);
    const AssemblyTarget b = AssemblyClass::GetTargetB(assembly);
    Pt3D pA, nA, pB, nB;
    // Both faces are evaluated before the copy, so a face that is gone ends the rebuild with the
    // assembly's body untouched.
    if (!GEI_EvalFaceOfEntity(source, a.id, a.t1, a.t2, &pA, &nA) ||
        !GEI_EvalFaceOfEntity(base, b.id, b.t1, b.t2, &pB, &nB))
        return 0;
    if (mate) {
        nA = Unit(nA);
        nB = Unit(nB);
    }
    if (!CopyInto(assembly, source))
        return 0;
    const double dot = Dot(nA, nB);
    // For a mate the reversed normal is turned onto the base normal, which leaves the real one
    // facing it. With both normals at (0,0,1) the dot is 1, nA becomes (0,0,-1) and is turned onto
    // (0,0,1); the copy makes a half turn and its face ends up looking along (0,0,-1).
    if (mate && dot > kOpposite) {
        nA = Pt3D(-nA.x, -nA.y, -nA.z);
        if (!Turn(assembly, source, nA, nB))
            return 0;
    } else if (!mate && dot < kAgree) {
        if (!Turn(assembly, source, nA, nB))
            return 0;
    }
    Pt3D pA2, nA2;
    // The turn has moved the target point, so it is read again from the copy; the same face id
    // works there because the copy keeps its ids.
    if (!GEI_EvalFaceOfEntity(assembly, a.id, a.t1, a.t2, &pA2, &nA2))
        return 0;
    Pt3D q;
    // q is the foot of the point on the base plane, so the shift runs along the normal only and
    // the sideways position stays. With the base plane at z = 10, normal +z, the point at z = 3
    // and offset 2, the copy moves by 7 + 2 = 9 and its face lies at z = 12.
    ProjectPointToPlane(&q, &pA2, &nB, &pB);
    const double off = AssemblyClass::GetOffset(assembly);
    return Move(assembly, TranslationBy(Pt3D(q.x - pA2.x + off * nB.x, q.y - pA2.y + off * nB.y,
                                             q.z - pA2.z + off * nB.z)));
}

// Brings the axis of the moved solid's face onto the axis of the base's face. Only the ids of the
// targets are read; both faces must be reported as KFACE_CONE, or nothing is copied.
int16_t Concentric(SolidClass* assembly) {
    EntData* moved = Assembly_MovedSolid(assembly);
    EntData* base = Assembly_BaseSolid(assembly);
    if (moved == nullptr || base == nullptr)
        return 0;
    const AssemblyTarget a = AssemblyClass::GetTargetA(assembly);
    const AssemblyTarget b = AssemblyClass::GetTargetB(assembly);
    Pt3D pA, dA, pB, dB;
    double r1 = 0, r2 = 0;
    if (GEI_GetFaceGeometry(moved, a.id, &pA, &dA, &r1, &r2, nullptr) != KFACE_CONE ||
        GEI_GetFaceGeometry(base, b.id, &pB, &dB, &r1, &r2, nullptr) != KFACE_CONE)
        return 0;
    // An axis has no preferred sense, so dA is flipped to the side of dB and the turn never
    // exceeds 90 degrees. With dA = (0,0,-1) and dB = (0,0,1) the flip makes the dot 1 and no turn
    // is made at all.
    if (Dot(dA, dB) < 0.0)
        dA = Pt3D(-dA.x, -dA.y, -dA.z);
    if (!CopyInto(assembly, moved))
        return 0;
    if (Dot(dA, dB) < kAgree && !Turn(assembly, moved, dA, dB))
        return 0;
    Pt3D pA2, dA2;
    // The axis point is read again after the turn and dropped onto the base axis, a line given by
    // pB and a second point one step along dB. The shift is square to the axis, so the copy keeps
    // its place along it.
    GEI_GetFaceGeometry(assembly, a.id, &pA2, &dA2, &r1, &r2, nullptr);
    const Pt3D pB2(pB.x + dB.x, pB.y + dB.y, pB.z + dB.z);
    Pt3D f;
    ProjectPointOnLine(&pA2, &pB, &pB2, &f);
    return Move(assembly, TranslationBy(Pt3D(f.x - pA2.x, f.y - pA2.y, f.z - pA2.z)));
}

// A pure shift, so the copy keeps the moved solid's orientation. The centres are read before the
// copy and still hold for it, since it starts in the same place: from (1,0,0) to (5,2,0) it moves
// by (4,2,0).
int16_t SphereCentres(SolidClass* assembly) {
    EntData* moved = Assembly_MovedSolid(assembly);
    EntData* base = Assembly_BaseSolid(assembly);
    if (moved == nullptr || base == nullptr)
        return 0;
    const AssemblyTarget a = AssemblyClass::GetTargetA(assembly);
    const AssemblyTarget b = AssemblyClass::GetTargetB(assembly);
    Pt3D cA, cB, d;
    double r1 = 0, r2 = 0;
    if (GEI_GetFaceGeometry(moved, a.id, &cA, &d, &r1, &r2, nullptr) != KFACE_SPHERE ||
        GEI_GetFaceGeometry(base, b.id, &cB, &d, &r1, &r2, nullptr) != KFACE_SPHERE)
        return 0;
    if (!CopyInto(assembly, moved))
        return 0;
    return Move(assembly, TranslationBy(Pt3D(cB.x - cA.x, cB.y - cA.y, cB.z - cA.z)));
}

// The point a mode-5 target names on the solid: a sphere's centre, a circular edge's centre or
// a point of an edge. False when the face or edge is not there.
bool TargetPoint(SolidClass* solid, const AssemblyTarget& t, Pt3D* out) {
    // The parameters tell the target's form, as Assembly_ConnectionTarget writes them: (0, 1) a
    // sphere face, (0.5, 0.5) a circle's centre, (t, 0) a point at fraction t of an edge. An
    // edge's start is (0, 0), so it is not taken for a sphere. The exact comparisons work because
    // 0, 0.5 and 1 have exact binary values.
    if (t.t1 == 0.0 && t.t2 == 1.0) {
        Pt3D d;
        double r1 = 0, r2 = 0;
        return GEI_GetFaceGeometry(solid, t.id, out, &d, &r1, &r2, nullptr) == KFACE_SPHERE;
    }
    // The first curve with the id decides; if it is no circle although a centre is asked for, the
    // search ends without a point.
    for (int32_t i = 0; i < solid->EdgeCurves.GetCount(); ++i) {
        auto* curve = dynamic_cast<CurveClass*>(static_cast<EntData*>(solid->EdgeCurves.GetItem(i)));
        if (curve == nullptr || curve->GetEdgeId() != t.id)
            continue;
        if (t.t2 == 0.5) {
            auto* circle = dynamic_cast<CircleClass*>(curve);
            if (circle == nullptr)
                return false;
            circle->GetCenter(out);
            return true;
        }
        return curve->Evaluate(0, t.t1, out, nullptr) == 1;
    }
    return false;
}

int16_t PointToPoint(SolidClass* assembly) {
    auto* moved = dynamic_cast<SolidClass*>(Assembly_MovedSolid(assembly));
    auto* base = dynamic_cast<SolidClass*>(Assembly_BaseSolid(assembly));
    if (moved == nullptr || base == nullptr)
        return 0;
    // TargetPoint searches the edge curves, so both solids are tessellated before their targets
    // are read.
    if (moved->EdgeCurves.GetCount() == 0)
        moved->Tessellate(1, 0, 0);
    base->Tessellate(1, 0, 0);
    if (AssemblyClass::GetTargetKind(assembly) != ASSEMBLY_POINT_TARGETS)
        return 0;
    Pt3D pA, pB;
    if (!TargetPoint(moved, AssemblyClass::GetTargetA(assembly), &pA) ||
        !TargetPoint(base, AssemblyClass::GetTargetB(assembly), &pB))
        return 0;
    if (!CopyInto(assembly, moved))
        return 0;
    return Move(assembly, TranslationBy(Pt3D(pB.x - pA.x, pB.y - pA.y, pB.z - pA.z)));
}

// Works in two steps: the axis faces are made concentric, then the plane targets are mated.
// Concentric reads its faces from targets A and B, so the ids in dimensions 5 and 6 are lent to
// those fields for the first step.
int16_t Insert(SolidClass* assembly) {
    const AssemblyTarget a = AssemblyClass::GetTargetA(assembly);
    const AssemblyTarget b = AssemblyClass::GetTargetB(assembly);
    AssemblyClass::SetTargetA(assembly, static_cast<int32_t>(assembly->Dim[5]), 0, 0);
    AssemblyClass::SetTargetB(assembly, static_cast<int32_t>(assembly->Dim[6]), 0, 0);
    int16_t axes = Concentric(assembly);
    // A body the kernel check refuses after the axis step still counts the step as done;
    // without a body there is no step to count.
    if (assembly->Body != nullptr && GEI_CheckEntityOf(assembly) != 1)
        axes = 1;
    // The plane targets go back before the result is tested. They are part of the stored
    // definition, and a failed axis step would otherwise leave the axis faces in their place.
    AssemblyClass::SetTargetA(assembly, a.id, a.t1, a.t2);
    AssemblyClass::SetTargetB(assembly, b.id, b.t1, b.t2);
    if (!axes)
        return 0;
    // With the assembly as source the mate starts from the body the axis step has placed.
    const int16_t faces = PlaneFaces(assembly, assembly, true);
    return assembly->Body == nullptr || GEI_CheckEntityOf(assembly) == 1 ? faces : 1;
}

}  // namespace

AssemblyClass::AssemblyClass() {
    OtherRegen_Register();
    SetKind(SOLID_KIND_ASSEMBLY);
}

AssemblyClass::~AssemblyClass() = default;

void AssemblyClass::SetTargetA(SolidClass* s, int32_t id, double t1, double t2) {
    s->RefId1 = id;
    s->Dim[1] = t1;
    s->Dim[2] = t2;
}
void AssemblyClass::SetTargetB(SolidClass* s, int32_t id, double t1, double t2) {
    s->RefId2 = id;
    s->Dim[3] = t1;
    s->Dim[4] = t2;
}
AssemblyTarget AssemblyClass::GetTargetA(const SolidClass* s) {
    return AssemblyTarget{s->RefId1, s->Dim[1], s->Dim[2]};
}
AssemblyTarget AssemblyClass::GetTargetB(const SolidClass* s) {
    return AssemblyTarget{s->RefId2, s->Dim[3], s->Dim[4]};
}
// The face ids are kept as dimensions; Insert casts them back to int32_t.
void AssemblyClass::SetAxisFaces(SolidClass* s, int32_t movedFace, int32_t baseFace) {
    s->Dim[5] = movedFace;
    s->Dim[6] = baseFace;
}

// Everything is read from the links and fields, and modes 1 to 6 each start from a fresh copy of
// the moved solid. Repeated rebuilds therefore do not add up their shifts, and the moved solid
// itself stays where it is.
int16_t AssemblyClass::Regenerate(SolidClass* assembly) {
    if (assembly == nullptr)
        return 0;
    switch (GetMode(assembly)) {
    case ASSEMBLY_MATE: return PlaneFaces(assembly, Assembly_MovedSolid(assembly), true);
    case ASSEMBLY_ALIGN_PLANES: return PlaneFaces(assembly, Assembly_MovedSolid(assembly), false);
    case ASSEMBLY_CONCENTRIC: return Concentric(assembly);
    case ASSEMBLY_SPHERE_CENTRES: return SphereCentres(assembly);
    case ASSEMBLY_POINT_TO_POINT: return PointToPoint(assembly);
    case ASSEMBLY_INSERT: return Insert(assembly);
    default: return 1;
    }
}

EntData* Assembly_MovedSolid(SolidClass* assembly) {
    return ParentOf(assembly, 1);
}
EntData* Assembly_BaseSolid(SolidClass* assembly) {
    return ParentOf(assembly, 2);
}

AssemblyClass* Assembly_Place(AssemblyClass* assembly, SolidClass* moved, SolidClass* base) {
    if (assembly == nullptr || moved == nullptr || base == nullptr || moved == base)
        return nullptr;
    // The order of the two links is fixed: Assembly_MovedSolid asks for parent 1 and
    // Assembly_BaseSolid for parent 2.
    LinkMgr::AddLink(moved, assembly, LINK_ASSEMBLY, 0, 4);
    LinkMgr::AddLink(base, assembly, LINK_ASSEMBLY, 0, 1);
    if (DocEntities() != nullptr)
        DocEntities()->Add(assembly);
    // The body is tested as well, since AssemblyClass::Regenerate answers 1 for an unknown mode
    // without building anything.
    if (assembly->SolidClass::Regenerate() == 1 && assembly->Body != nullptr)
        return assembly;
    // The assembly may already be in the document's list, so it is marked deleted and not freed.
    LinkMgr::UnlinkEntity(assembly, 0, 0);
    assembly->SetDeleted(2);
    return nullptr;
}

bool Assembly_ConnectionTarget(SolidClass* solid, int32_t pickedFace, const Pt3D& point,
                               AssemblyTarget* out) {
    if (solid == nullptr || out == nullptr)
        return false;
    constexpr double kNearEdge = 0.0001;
    constexpr double kNearCentre = 0.00001;
    if (solid->EdgeCurves.GetCount() == 0)
        solid->Tessellate(1, 0, 0);
    const auto curveAt = [solid](int32_t i) {
        return dynamic_cast<CurveClass*>(static_cast<EntData*>(solid->EdgeCurves.GetItem(i)));
    };
    const int32_t n = solid->EdgeCurves.GetCount();
    for (int32_t i = 0; i < n; ++i) {
        auto* circle = dynamic_cast<CircleClass*>(curveAt(i));
        if (circle == nullptr || !circle->IsType(QEN_CIRCLE))
            continue;
        // The seam of a sphere is a half circle about the sphere's centre: a click there names
        // the sphere, which the face target below does.
        int32_t f1 = 0, f2 = 0;
        Pt3D at, dir;
        double r1 = 0, r2 = 0;
        // A seam has the same face on both sides, or no second face (-1). A circle between a
        // sphere and another face does not match and stays a candidate.
        if (GEI_GetEdgeFaceIds(solid, circle->GetEdgeId(), &f1, &f2) && (f2 == f1 || f2 == -1) &&
            GEI_GetFaceGeometry(solid, f1, &at, &dir, &r1, &r2, nullptr) == KFACE_SPHERE)
            continue;
        Pt3D centre;
        circle->GetCenter(&centre);
        if (Len(Sub(centre, point)) <= kNearEdge) {
            *out = AssemblyTarget{circle->GetEdgeId(), 0.5, 0.5};
            return true;
        }
    }
    for (int32_t i = 0; i < n; ++i) {
        CurveClass* curve = curveAt(i);
        if (curve == nullptr)
            continue;
        Pt3D nearest, tan;
        double t = -10.0;  // unclamped: a foot beyond the ends keeps its fraction
        curve->ClosestPoint(1, point, &nearest, &tan, &t);
        // Both ends count as on the edge. A foot at t = 1.02 is refused even within the distance,
        // so a click on a curve's extension names nothing.
        if (Len(Sub(nearest, point)) <= kNearEdge && t >= 0.0 && t <= 1.0) {
            *out = AssemblyTarget{curve->GetEdgeId(), t, 0.0};
            return true;
        }
    }
    Pt3D centre, d;
    double r1 = 0, r2 = 0;
    if (GEI_GetFaceGeometry(solid, pickedFace, &centre, &d, &r1, &r2, nullptr) == KFACE_SPHERE &&
        Len(Sub(centre, point)) <= kNearCentre) {
        *out = AssemblyTarget{pickedFace, 0.0, 1.0};
        return true;
    }
    return false;
}

Matrix3D Assembly_RotationTurning(Pt3D from, Pt3D to, const Pt3D& centre) {
    from = Unit(from);
    to = Unit(to);
    // Rounding can push the dot of two unit vectors just past 1 or -1; the clamp keeps the cosine
    // in range.
    const double c = std::fmax(-1.0, std::fmin(1.0, Dot(from, to)));
    Pt3D k = Cross(from, to);
    double s = std::sqrt(Dot(k, k));
    // The cross product's length is the sine of the angle. Near zero it gives no usable axis:
    // agreeing directions need no turn, opposite ones need an axis chosen here.
    if (s < 1e-12) {
        if (c > 0.0)
            return Matrix3D();
        // A half turn about an axis perpendicular to `from`: the coordinate axis least along
        // it, crossed with it.
        const double ax = std::fabs(from.x), ay = std::fabs(from.y), az = std::fabs(from.z);
        // Taking the axis least along `from` keeps the cross product well away from zero. For from
        // = (0,0,1) the pick is (1,0,0) and k becomes (0,1,0), a half turn about y that takes
        // (0,0,1) to (0,0,-1).
        const Pt3D pick = ax <= ay && ax <= az ? Pt3D(1, 0, 0)
                          : ay <= az          ? Pt3D(0, 1, 0)
                                              : Pt3D(0, 0, 1);
        k = Unit(Cross(from, pick));
        s = 0.0;
    } else {
        k = Pt3D(k.x / s, k.y / s, k.z / s);
    }
    const double kk[3] = {k.x, k.y, k.z};
    const double t = 1.0 - c;
    // The column form R = c I + s [k]x + t k kT; rows of the matrix hold its transpose.
    double r[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = (i == j ? c : 0.0) + t * kk[i] * kk[j];
    r[0][1] -= s * k.z;
    r[0][2] += s * k.y;
    r[1][0] += s * k.z;
    r[1][2] -= s * k.x;
    r[2][0] -= s * k.y;
    r[2][1] += s * k.x;
    Matrix3D m;
    // Turning (1,0,0) onto (0,1,0) gives k = (0,0,1), c = 0, s = 1 and r[1][0] = 1. Transposed,
    // that is m[0][1] = 1, and the row vector (1,0,0) times m is (0,1,0).
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m.m[i][j] = r[j][i];
    const double cc[3] = {centre.x, centre.y, centre.z};
    for (int j = 0; j < 3; ++j) {
        double rot = 0.0;
        for (int i = 0; i < 3; ++i)
            rot += cc[i] * m.m[i][j];
        // The translation row is the centre minus its turned image, so the centre maps to itself.
        // For that quarter turn about (1,0,0) the image is (0,1,0) and the row (1,-1,0); their sum
        // is (1,0,0) again.
        m.m[3][j] = cc[j] - rot;
    }
    m.SetType(0);
    return m;
}
