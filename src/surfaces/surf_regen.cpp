// The surface kind table and the rebuilders of the kinds: each gathers its parents by the row's
// link type, refuses when a required one is missing or there are too few, and calls one kernel
// maker that stores the new body in the surface.
#include "surfaces/surf_regen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/qen_list.h"
#include "document/links/link_mgr.h"
#include "kernel/kernel_errors.h"
#include "model/gei_entity.h"
#include "model/gei_face_queries.h"
#include "model/gei_queries.h"
#include "model/kernel_report.h"
#include "model/warp_bodies.h"
#include "model/xform_copy_link.h"
#include "surfaces/asurf_class.h"
#include "surfaces/curve_loops_surface.h"
#include "surfaces/gei_blend_sheet.h"
#include "surfaces/skin_closed_net.h"
#include "surfaces/spline_surface_entities.h"
#include "surfaces/surf_lofts.h"
#include "surfaces/surf_match.h"
#include "surfaces/surf_skins.h"
#include "surfaces/surf_sweep.h"
#include "surfaces/tangent_cover.h"
#include "surfaces/surface_heal_skin.h"
#include "surfaces/surface_kernel.h"
#include "surfaces/sweep_sections.h"

namespace {

// The origin marker of a swept surface hangs by the link of solid sweeps' markers.
constexpr uint8_t kOriginMarkerLink = 72;
// The hold-line surface's parents.
constexpr uint8_t kLinkHoldLine = 107;

// The parents of one link type in role order 1, 2, 3 ... until a role is missing.
qenList AllParents(ASurfClass* s, uint8_t link) {
    qenList list;
    EntData* e = nullptr;
    for (int32_t n = 1; LINK_GetPLink(s->Links, link, n, &e) && e != nullptr; ++n)
        list.Append(e);
    return list;
}

EntData* Parent(ASurfClass* s, uint8_t link, int32_t role) {
    EntData* e = nullptr;
    return LINK_GetPLink(s->Links, link, role, &e) ? e : nullptr;
}

const SurfKindRow* RowOf(ASurfClass* s) { return SurfRegen_Row(s->IsSubType(255)); }

// Fewer parents than the row asks for fail before any maker runs.
bool Enough(ASurfClass* s, const qenList& parents) {
    const SurfKindRow* row = RowOf(s);
    return parents.GetCount() >= (row ? row->minParents : 0);
}

int16_t Ruled(ASurfClass* s) {
    qenList parents = AllParents(s, LINK_RULED_SURF);
    return Enough(s, parents) ? GEI_SkinWires(&parents, s) : 0;
}

int16_t Revolved(ASurfClass* s) {
    EntData* profile = Parent(s, LINK_SOR_SURF, 1);
    return profile ? GEI_RevolveWire(profile, s) : 0;
}

int16_t Skinned(ASurfClass* s) {
    qenList profiles = AllParents(s, LINK_SURFACE_SKIN);
    qenList guides = AllParents(s, LINK_SURFACE_GUIDECURVE);
    // A closed skin repeats its first profile at the end.
    if (s->OptionValue[1] == 1 && profiles.GetCount() > 0)
        profiles.Append(profiles.GetItem(0));
    if (!Enough(s, profiles))
        return 0;
    // A closed skin without guides is a net through the profiles and cross curves of its own.
    if (s->OptionValue[1] == 1 && guides.GetCount() == 0)
        return SkinClosed_ByNet(&profiles, s);
    return GEI_SkinSurface(&profiles, &guides, s, 1);
}

int16_t Covered(ASurfClass* s) {
    qenList curves = AllParents(s, LINK_COONS_SURF);
    return Enough(s, curves) ? GEI_CoverCurvesToSurface(&curves, s) : 0;
}

int16_t Tube(ASurfClass* s) {
    EntData* path = Parent(s, LINK_TUBE_SURF, 1);
    return path ? GEI_SweepChainWire(path, s) : 0;
}

int16_t Swept2(ASurfClass* s) {
    EntData* profile = Parent(s, LINK_SWEEP_SURF, 1);
    EntData* path = Parent(s, LINK_SWEEP_SURF, 2);
    if (!profile || !path)
        return 0;
    Pt3D origin;
    const Pt3D* at = nullptr;
    if (EntData* marker = Parent(s, kOriginMarkerLink, 1); marker && marker->GetNumPts() > 0) {
        marker->GetPts(&origin, 0);
        at = &origin;
    }
    return GEI_SweepChain(profile, path, s, at);
}

int16_t Draft(ASurfClass* s) {
    EntData* source = Parent(s, LINK_TANGENT_SURF, 1);
    if (!source)
        return 0;
    EntData* boundary = Parent(s, LINK_TANGENT_SURF, 2);
    // A count the command left in kind word 1 stands for parameter 5 when that is below 1.
    if (s->Dimension[4] < 1.0 && s->OptionValue[0] != 0)
        s->Dimension[4] = s->OptionValue[0];
    const double edge = std::isfinite(s->Dimension[4]) ? std::clamp(s->Dimension[4], -2e9, 2e9) : 0.0;
    // The maker reads the angle (parameter 3) first and the length (parameter 1) second.
    return GEI_SkinCheckedWires(source, boundary, static_cast<int32_t>(edge), s->Dimension[2],
                                s->Dimension[0], s->Dimension[3], s);
}

int16_t Fillet(ASurfClass* s) {
    EntData* first = Parent(s, LINK_FILLET_SURF, 1);
    EntData* second = Parent(s, LINK_FILLET_SURF, 2);
    return first && second ? GEI_BlendSheet(first, second, s) : 0;
}

int16_t Swept1(ASurfClass* s) {
    qenList parents = AllParents(s, LINK_SWEEP_SURF);
    return Enough(s, parents) ? GEI_SweepWireVector(&parents, s) : 0;
}

int16_t Boolean2D(ASurfClass* s) {
    EntData* a = Parent(s, LINK_SURFACE_BOOLEAN, 1);
    EntData* b = Parent(s, LINK_SURFACE_BOOLEAN, 2);
    if (!a || !b)
        return 0;
    const int16_t operation = static_cast<int16_t>(s->IsSubType(255) - 33);
    return GEI_BooleanEntities(a, b, operation, s);
}

int16_t Join(ASurfClass* s) {
    qenList parents = AllParents(s, LINK_SURFACE_JOIN);
    return Enough(s, parents) ? GEI_HealSurfaces(&parents, s) : 0;
}

int16_t Branched(ASurfClass* s) {
    qenList parents = AllParents(s, LINK_BRANCHED_SURF);
    return Enough(s, parents) ? GEI_SkinBranched(&parents, s) : 0;
}

// The offset face of a solid is remembered by its id (parameter 2), its kind (parameter 6, 0:
// not remembered) and the point at the middle of its parameter box (parameters 3 to 5).
constexpr double kFaceMiddle = 1000.5;  // the middle of the parameter box, as a fraction
constexpr double kSameFacePoint = 0.001;

int16_t FaceKind(EntData* solid, int32_t face) {
    Pt3D point, direction;
    return GEI_GetFaceGeometry(solid, face, &point, &direction, nullptr, nullptr, nullptr);
}

// The face of the stored id when it still has the stored kind and middle point; else the face
// of the solid nearest to the stored point, when it has the stored kind.
void OffsetFindFace(ASurfClass* s, EntData* solid) {
    const auto kind = static_cast<int16_t>(s->Dimension[5]);
    if (kind == KFACE_NONE || !std::isfinite(s->Dimension[1]))
        return;
    const auto id = static_cast<int32_t>(s->Dimension[1]);
    const Pt3D stored(s->Dimension[2], s->Dimension[3], s->Dimension[4]);
    Pt3D middle, normal;
    if (GEI_EvalFaceOfEntity(solid, id, kFaceMiddle, kFaceMiddle, &middle, &normal) &&
        FaceKind(solid, id) == kind && Pt3DSubtract(middle, stored).Length() <= kSameFacePoint)
        return;
    Pt3D nearest;
    double u = 0.0, v = 0.0;
    int32_t face = -1;  // every face
    if (GEI_EntityClosestPoint(solid, stored, &nearest, &u, &v, &face) && face > 0 &&
        FaceKind(solid, face) == kind)
        s->Dimension[1] = face;
}

void OffsetStoreFace(ASurfClass* s, EntData* solid) {
    const auto id = static_cast<int32_t>(s->Dimension[1]);
    Pt3D middle, normal;
    if (!GEI_EvalFaceOfEntity(solid, id, kFaceMiddle, kFaceMiddle, &middle, &normal))
        return;
    s->Dimension[5] = FaceKind(solid, id);
    s->Dimension[2] = middle.x;
    s->Dimension[3] = middle.y;
    s->Dimension[4] = middle.z;
}

int16_t Offset(ASurfClass* s) {
    EntData* parent = Parent(s, LINK_SURFACE_OFFSET, 1);
    if (!parent)
        return 0;
    const bool solid = parent->IsType(QEN_SOLID) != 0;
    if (solid)
        OffsetFindFace(s, parent);
    const int16_t made = GEI_OffsetSurface(parent, s);
    if (made && solid)
        OffsetStoreFace(s, parent);
    return made;
}

int16_t Net(ASurfClass* s) {
    qenList parents = AllParents(s, LINK_SURFACE_NET);
    const int32_t split = s->OptionValue[0];
    if (split <= 1 || parents.GetCount() - split <= 1)
        return 0;
    qenList first, second;
    for (int32_t i = 0; i < parents.GetCount(); ++i)
        (i < split ? first : second).Append(parents.GetItem(i));
    return GEI_NetSurfaceFromCurves(&first, &second, s, 1);
}

int16_t Bend(ASurfClass* s) { return SurfRegen_Bend(s); }
int16_t TransformedCopy(ASurfClass* s) { return XformCopy_Regenerate(s); }
int16_t FaceSheet(ASurfClass* s) { return SurfRegen_Kind57(s); }
int16_t PlanarLoops(ASurfClass* s) { return BuildPlanarLoops(s); }

// A cap closes the loops of its boundary curves, the first with parameter 1 as its magnitude,
// the second with parameter 2.
int16_t Cap(ASurfClass* s) {
    qenList curves = AllParents(s, LINK_COONS_SURF);
    const double magnitudes[2] = {s->Dimension[0], s->Dimension[1]};
    return Enough(s, curves) ? GEI_CapCurvesToSurface(&curves, s, magnitudes) : 0;
}

// One row per kind, in kind order.
const SurfKindRow kRows[] = {
    {10, 3864, 0, 0, nullptr},
    {11, 4707, LINK_RULED_SURF, 2, Ruled},
    {12, 3865, LINK_SOR_SURF, 1, Revolved},
    {13, 3866, LINK_SURFACE_SKIN, 2, Skinned},
    {14, 3860, LINK_COONS_SURF, 1, Covered},
    {15, 3892, LINK_POLY_SURF, 0, SurfRegen_FromSweepParents},
    {16, 3895, LINK_POLY_SURF, 0, SurfRegen_Kind16},
    {17, 3893, LINK_POLY_SURF, 0, SurfRegen_FromSweepParents},
    {20, 3867, LINK_TUBE_SURF, 1, Tube},
    {21, 3869, LINK_SWEEP_SURF, 2, Swept2},
    {22, 0, LINK_COPY, 1, TransformedCopy},
    {23, 3870, LINK_SWEEP_SURF, 0, SurfRegen_FromSweepParents},
    {24, 3873, LINK_SOR_SURF, 0, SurfRegen_FromSweepParents},
    {25, 3887, LINK_BLEND_SURF, 2, SurfRegen_Blend},
    {26, 3894, LINK_POLY_SURF, 0, SurfRegen_FromSweepParents},
    {27, 3886, LINK_TANGENT_SURF, 1, Draft},
    {28, 3871, LINK_SWEEP_SURF, 1, Swept1},
    {29, 3874, 0, 0, nullptr},
    {30, 3888, LINK_FILLET_SURF, 2, Fillet},
    {31, 3872, LINK_SWEEP_SURF, 0, SurfRegen_FromSweepParents},
    {32, 3868, LINK_TUBE_SURF, 0, SurfRegen_FromSweepParents},
    {33, 3875, LINK_SURFACE_BOOLEAN, 2, Boolean2D},
    {34, 3876, LINK_SURFACE_BOOLEAN, 2, Boolean2D},
    {35, 3877, LINK_SURFACE_BOOLEAN, 2, Boolean2D},
    {36, 3878, 0, 0, PlanarLoops},
    {50, 3879, LINK_ISECT_CRVSURFPROJ, 2, SurfRegen_Projection},
    {51, 3880, LINK_ISECT_SURFSURF, 2, SurfRegen_SurfSurfIntersect},
    {52, 3881, LINK_ISECT_PLNSURF, 2, SurfRegen_PlanarSlice},
    {53, 3882, LINK_ISECT_CRVSURF, 2, SurfRegen_CurveSurfIntersect},
    {55, 3883, LINK_TRIM_SURF, 1, SurfRegen_Trim},
    {56, 3891, LINK_POLY_SURF, 0, SurfRegen_FromSweepParents},
    {57, 3859, LINK_COPY, 1, FaceSheet},
    {58, 3863, LINK_SOLID_DEFORM, 1, SurfRegen_Kind58},
    {59, 3890, LINK_POLY_SURF, 0, SurfRegen_FromSweepParents},
    {60, 4380, LINK_BODY_IMPRINT, 1, SurfRegen_Imprint},
    {61, 0, kLinkHoldLine, 0, SurfRegen_FromSweepParents},
    {62, 3889, LINK_SURFACE_MATCH, 2, SurfRegen_Match},
    {63, 4384, LINK_COONS_SURF, 1, SurfRegen_TangentCover},
    {64, 4384, LINK_COONS_SURF, 1, Cap},
    {65, 4458, LINK_POLY_SURF, 0, SurfRegen_FromSweepParents},
    {66, 38, LINK_SURFACE_JOIN, 1, Join},
    {68, 0, 0, 0, nullptr},
    {69, 0, LINK_BRANCHED_SURF, 3, Branched},
    {70, 0, LINK_SOLID_BEND, 2, Bend},
    {71, 0, LINK_SOLID_BEND, 2, Bend},
    {72, 0, LINK_SURFACE_CLIP, 0, SurfRegen_Combine},
    {223, 3858, LINK_SURFACE_OFFSET, 1, Offset},
    {225, 3884, 0, 0, SurfRegen_SplineData},
    {227, 3885, 0, 0, nullptr},
    {250, 3862, 0, 0, nullptr},
    {251, 3861, LINK_SURFACE_NET, 4, Net},
};

}  // namespace

const SurfKindRow* SurfRegen_Row(int kind) {
    for (const SurfKindRow& row : kRows)
        if (row.kind == kind)
            return &row;
    return nullptr;
}

const SurfKindRow* SurfRegen_Rows(int32_t* count) {
    if (count)
        *count = static_cast<int32_t>(sizeof kRows / sizeof kRows[0]);
    return kRows;
}

int16_t SurfRegen_SplineData(ASurfClass* s) {
    if (s == nullptr)
        return 0;
    if (!s->SplineData.Empty() || (s->Header.displayFlags & 1) != 0) {
        SplineSurfData fresh;
        if (GEI_DumpSplineSurface(s, &fresh) == 1) {
            s->SplineData = std::move(fresh);
            const std::vector<Pt3D>& points = s->SplineData.points;
            s->AssignPts(points.data(), static_cast<int32_t>(points.size()));
            return 1;
        }
    }
    return GEI_GetEntity(s) != nullptr ? 1 : 0;
}
