// Hole and boss tools on bodies. The cores are cones and cylinders (straight holes), planar
// discs swept straight (through-all holes without taper) or swept up to a face and cut there
// (the other hole types and the boss); Booleans run in place on working bodies, so a failure
// leaves every input as it was.
#include "kernel/ops/body_holes.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <TopoDS_Compound.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <set>

#include "kernel/ops/body_blend.h"
#include "kernel/ops/body_boolean.h"
#include "kernel/ops/body_sweep.h"
#include "kernel/queries/face_queries.h"
#include "kernel/kernel_body.h"
#include "kernel/curves/kernel_edges.h"
#include "kernel/kernel_ids.h"
#include "kernel/queries/kernel_pick.h"
#include "kernel/curves/kernel_wires.h"
#include "kernel/occ_body.h"
#include "kernel/occ_call.h"

namespace {

// Shared by the whole process: GEI_HoleDepthByRay and GEI_ExtendToolAtPlacement add to it, and
// GEI_HoleToolStats hands it out by reference, so a caller that wants the count for one operation
// zeroes it or takes a difference.
HoleToolStats gStats;

// A zero, infinite or NaN length gives the zero vector instead of a division by it; callers that
// need a direction test for Length() == 0.0 afterwards.
Pt3D Unit(const Pt3D& v) {
    const double len = v.Length();
    return len > 0.0 && std::isfinite(len) ? v / len : Pt3D();
}

// The placement point and face normal of the base at the placement.
KernelResult EvalPlacement(BodyData* base, const HolePlacement& p, Pt3D* point, Pt3D* normal) {
    if (!GEI_EvalFace(base, p.faceId, p.u, p.v, point, normal))
        return KernelResult::Failure(KERR_NOT_FOUND, "placement face");
    return KernelResult::Success();
}

// A planar disc of the radius at the centre, its face facing the normal.
KernelResult MakeDisc(const Pt3D& centre, const Pt3D& normal, double radius, BodyData** out) {
    *out = nullptr;
    BodyData* wire = nullptr;
    if (!GEI_MakeEllipseWire(centre, normal, radius, &wire))
        return KernelResult::Failure(KERR_MAKE_SHAPE, "hole profile");
    BodyHolder held(wire);
    if (!GEI_CoverPlanarProfile(wire, normal, out))
        return KernelResult::Failure(KERR_MAKE_SHAPE, "hole profile cover");
    return KernelResult::Success();
}

// The core body by its recipe, its placement end moved out by the extension.
KernelResult BuildCore(BodyData* base, const HoleCore& core, double extension, BodyData** out) {
    *out = nullptr;
    // The direction points out of the base, so the extension moves only the top; the far end stays
    // at location - d * core.length in the cone and the straight sweep.
    const Pt3D& d = core.direction;
    const Pt3D top = core.location + d * extension;
    const double length = core.length + extension;
    switch (core.form) {
    case 0: {
        const Pt3D bottom = core.location - d * core.length;
        // The cone carries on at its own slope.
        const double slope =
            core.length > 0.0 ? (core.topRadius - core.bottomRadius) / core.length : 0.0;
        return KernelMakeCylinderCone(bottom, top, core.bottomRadius,
                                      core.topRadius + slope * extension, out);
    }
    case 1: {
        BodyData* disc = nullptr;
        KernelResult r = MakeDisc(top, d, core.topRadius, &disc);
        if (!r.ok())
            return r;
        BodyHolder held(disc);
        // The disc starts at the extended top and runs against the direction for the core's length
        // plus the extension, so it ends at the same depth as the unextended core.
        return KernelExtrudeFace(disc, d * -length, 0.0, out);
    }
    case 2: {
        BodyData* wire = nullptr;
        // A drafted sweep narrows by tan(draft) per unit of path.
        const double radius = core.topRadius - std::tan(core.draft) * extension;
        if (!GEI_MakeEllipseWire(top, d, radius, &wire))
            return KernelResult::Failure(KERR_MAKE_SHAPE, "hole profile");
        BodyHolder held(wire);
        // The recipe holds the path; an undrafted sweep runs three times the length asked.
        const double asked = core.draft != 0.0 ? length : length / 3.0;
        return GEI_SweepProfileToFace(top, d, asked, core.draft, core.targetFace, base, wire,
                                      out);
    }
    default:
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "hole core");
    }
}

// The face of the base with the id as a 1-based index; 0 when there is none.
int32_t FaceIndexOf(BodyData* base, int32_t id) {
    // Kernel face indices start at 1, which leaves 0 free to mean that no face was found.
    const KernelRef f = GEI_FindFace(base, id, 0);
    return f.IsNull() ? 0 : f.index;
}

// Makes the core of a hole that is not blind: the ray gives depth and target face, then the
// profile is swept either straight or up to that face. The recipe is recorded in core on the way,
// because BuildCore needs it to make the same core again with a longer placement end.
KernelResult MakeTypedHole(BodyData* base, HoleToolParams* p, HoleCore* core) {
    Pt3D l, n;
    KernelResult r = EvalPlacement(base, p->placement, &l, &n);
    if (!r.ok())
        return r;
    const Pt3D d = GEI_HoleDirection(p->placement, n);
    if (d.Length() == 0.0)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "hole direction");
    const HoleRayDepth ray = GEI_HoleDepthByRay(*p, l, d, base);
    // The depth goes back into the parameters before any sweep is tried, so it is changed even
    // when the core then fails.
    if (ray.store) {
        p->depth = ray.depth;
        p->depthWritten = true;
    }
    const double depth = ray.depth;
    core->location = l;
    core->direction = d;
    core->depth = depth;
    core->topRadius = p->radius;
    // A straight through hole needs no face to stop at. Its depth was already tripled by the ray
    // step, so it serves as the sweep length unchanged.
    if (p->holeType == kHoleThroughAll && p->taper == 0.0) {
        core->form = 1;
        core->length = depth;
        return BuildCore(base, *core, 0.0, &core->tool);
    }
    // Reached with 0 when the ray met no other face, when the target id is not in the base, or
    // when the hole type is none of the known ones.
    if (ray.targetFace == 0)
        return KernelResult::Failure(KERR_NOT_FOUND, "no face to drill up to");
    core->form = 2;
    core->targetFace = ray.targetFace;
    // Taper is positive for a hole that narrows, while the sweep narrows for a negative draft,
    // hence the sign change.
    core->draft = -KernelRadians(p->taper);
    BodyData* wire = nullptr;
    if (!GEI_MakeEllipseWire(l, d, p->radius, &wire))
        return KernelResult::Failure(KERR_MAKE_SHAPE, "hole profile");
    BodyHolder held(wire);
    // A sweep just past the measured depth is tried first and a longer one only if that fails. For
    // depth 10 the drafted paths are 11 and then 30; the undrafted ones, tripled by the sweep, are
    // 33 and then 90.
    for (double factor : {1.1, 3.0}) {
        const double s = factor * depth;
        r = GEI_SweepProfileToFace(l, d, s, core->draft, ray.targetFace, base, wire, &core->tool);
        if (r.ok()) {
            // Records the path really swept, not the length asked for; BuildCore divides an
            // undrafted one by three again, so the two must stay in step.
            core->length = core->draft != 0.0 ? s : 3.0 * s;
            return r;
        }
    }
    return r;
}

}  // namespace

HoleToolStats& GEI_HoleToolStats() {
    return gStats;
}

double GEI_TaperedBottomRadius(double radius, double depth, double taper) {
    if (taper == 0.0)
        return radius;
    // Radius 5, depth 10 and taper 10 degrees give about 3.24. At 30 degrees the result would be
    // about -0.77, below the limit, so the full radius comes back and the hole is made as a
    // straight cylinder.
    const double bottom = radius - std::tan(KernelRadians(taper)) * depth;
    return bottom >= 1e-8 ? bottom : radius;
}

Pt3D GEI_HoleDirection(const HolePlacement& placement, const Pt3D& normal) {
    if (placement.directionMode == 0)
        return Unit(normal);
    Pt3D d = Unit(placement.storedDirection);
    // A stored direction pointing into the base is reversed, so the tool direction leads outward
    // for either sense: (0, 0, -1) on a face with normal (0, 0, 1) becomes (0, 0, 1). One lying
    // exactly in the face is kept as stored.
    if (d.Dot(normal) < 0.0)
        d = -d;
    return d;
}

bool GEI_IsSquarePlacement(BodyData* base, int32_t faceId, const Pt3D& normal,
                           const Pt3D& direction) {
    const KernelRef face = GEI_FindFace(base, faceId, 0);
    // A curved face is not square even when drilled along its normal, because the tool's flat end
    // touches its tangent plane only at the location.
    if (face.IsNull() || KernelFaceGeometry(face, nullptr, nullptr) != KFACE_PLANE)
        return false;
    const Pt3D n = Unit(normal), d = Unit(direction);
    // The limit allows a tilt of about 0.8 degrees, and the absolute value accepts either sense of
    // the direction.
    return std::fabs(n.Dot(d)) > kSquarePlacementCos;
}

// Example: beyond the placement face the ray meets face 7 at distance 4 and face 9 at distance 10.
// Up to next stops at face 7 but still reports depth 10; through all stops at face 9, with depth
// 10 when tapered and 30 when not.
HoleRayDepth GEI_HoleDepthByRay(const HoleToolParams& hole, const Pt3D& location,
                                const Pt3D& direction, BodyData* base) {
    HoleRayDepth out;
    const int32_t placementFace = FaceIndexOf(base, hole.placement.faceId);
    ++gStats.rayCasts;
    KernelRayHit hits[kHoleRayHits];
    // The tool direction points out of the base, so the ray is cast along its opposite.
    const int32_t n = KernelRayHits(base, location, -direction, kHoleRayRadius, hits, kHoleRayHits);
    int32_t first = 0, last = 0;
    Pt3D far = location;
    for (int32_t i = 0; i < n; ++i) {
        // Hits without a face, and those on the placement face itself, must not become the face to
        // stop at.
        if (hits[i].faceIndex <= 0 || hits[i].faceIndex == placementFace)
            continue;
        if (first == 0)
            first = hits[i].faceIndex;
        // Only hits ahead of the location move the depth; the first face above is taken from the
        // hit list whatever its distance.
        if (hits[i].t > 0.0) {
            last = hits[i].faceIndex;
            far = hits[i].point;
        }
    }
    // Nothing but the placement face was met. The other types return the empty result, which
    // MakeTypedHole turns into a failure; a through hole takes its depth from the last hit
    // recorded, even one on the placement face, as on a body with a single closed face.
    if (first == 0) {
        if (hole.holeType != kHoleThroughAll)
            return out;
        if (n > 0)
            far = location - direction * hits[n - 1].t;
    }
    out.depth = (far - location).Length();
    switch (hole.holeType) {
    case kHoleThroughAll:
        out.targetFace = last;
        // An exit not found drills 10 deep.
        if (out.depth < 0.0001)
            out.depth = 10.0;
        // Without taper the tool runs well past the exit.
        if (hole.taper == 0.0)
            out.depth *= 3.0;
        out.store = true;
        break;
    case kHoleUpToNext:
        out.targetFace = first;
        out.store = true;
        break;
    case kHoleUpToFace:
        // Looked up by id, whether or not the ray crossed that face; the sweep is what decides if
        // it can be reached.
        out.targetFace = FaceIndexOf(base, hole.targetFaceId);
        out.store = true;
        break;
    default:
        break;
    }
    return out;
}

KernelResult GEI_SweepProfileToFace(const Pt3D& location, const Pt3D& direction, double length,
                                    double draft, int32_t targetFace, BodyData* base,
                                    const BodyData* profile, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (base == nullptr || profile == nullptr)
        return KernelResult::Failure(KERR_NO_BODY);
    // Written as a negated comparison so that NaN is refused along with zero and negative lengths.
    if (!(length > 0.0) || !std::isfinite(length))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "sweep length");
    const Pt3D d = Unit(direction);
    // Callers that record or repeat a sweep have to allow for this factor: MakeTypedHole stores
    // three times the length it asked for, and BuildCore divides by three.
    const double path = draft != 0.0 ? length : 3.0 * length;
    BodyData* face = nullptr;
    // The cover faces against the tool direction, which is the way the sweep runs.
    if (!GEI_CoverPlanarProfile(profile, -d, &face))
        return KernelResult::Failure(KERR_MAKE_SHAPE, "profile cover");
    BodyHolder held(face);
    // The profile lies at the location already: the path starts there.
    (void)location;
    // The adapter's draft tapers inward for a positive angle; here a negative one narrows.
    return KernelExtrudeToFaceWithin(face, d * -path, -draft, base, targetFace, out);
}

KernelResult GEI_MakeHoleCore(BodyData* base, HoleToolParams* params, HoleCore* core) {
    if (base == nullptr || params == nullptr || core == nullptr)
        return KernelResult::Failure(KERR_NO_BODY);
    // Cleared before the checks so that after a failure the caller can take core->tool without
    // meeting a stale pointer. A tool already held there is not freed.
    core->tool = nullptr;
    if (!(params->radius > 0.0) || !KernelUsableSize(params->radius))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "hole radius");
    if (params->holeType != kHoleBlind)
        return MakeTypedHole(base, params, core);
    Pt3D l, n;
    KernelResult r = EvalPlacement(base, params->placement, &l, &n);
    if (!r.ok())
        return r;
    const Pt3D d = GEI_HoleDirection(params->placement, n);
    if (d.Length() == 0.0)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "hole direction");
    // A blind hole casts no ray: its depth is the one given, and depthWritten is left as it was.
    core->form = 0;
    core->location = l;
    core->direction = d;
    core->length = params->depth;
    core->depth = params->depth;
    core->topRadius = params->radius;
    core->bottomRadius = GEI_TaperedBottomRadius(params->radius, params->depth, params->taper);
    return BuildCore(base, *core, 0.0, &core->tool);
}

KernelResult GEI_ExtendToolAtPlacement(BodyData* base, HoleCore* core, double distance) {
    if (core == nullptr)
        return KernelResult::Failure(KERR_NO_BODY);
    ++gStats.extensions;
    BodyData* longer = nullptr;
    // The longer tool is built before the old one is deleted, so a failure leaves core->tool
    // usable. The recipe's length is not updated: a second call starts from the original core and
    // does not add to the first extension.
    const KernelResult r = BuildCore(base, *core, distance, &longer);
    if (!r.ok())
        return r;
    GEI_DeleteAcisEntity(core->tool);
    core->tool = longer;
    return r;
}

KernelResult GEI_AddCounterTool(BodyData* tool, const HoleToolParams& params,
                                const Pt3D& direction, const Pt3D& location) {
    if (tool == nullptr)
        return KernelResult::Failure(KERR_NO_BODY);
    const double r = params.radius, big = params.counterRadius;
    double h = 0.0, far = big;
    // The counter tool has radius big at the location and far at its inner end. A counterbore
    // keeps both equal, giving a cylinder of the stated depth.
    if (params.kind == kHoleCounterbored) {
        h = params.counterValue;
    } else if (params.kind == kHoleCountersunk) {
        // The angle is measured from the plane of the opening, not from the axis: at 45 degrees
        // with radii 8 and 5 the cone is 3 deep, at 60 degrees about 5.2. It ends at the hole's
        // own radius, so it meets the wall of a straight core.
        h = std::tan(KernelRadians(params.counterValue)) * (big - r);
        far = r;
    } else {
        return KernelResult::Success();
    }
    BodyData* counter = nullptr;
    KernelResult result =
        KernelMakeCylinderCone(location, location - Unit(direction) * h, big, far, &counter);
    if (!result.ok())
        return result;
    BodyHolder held(counter);
    // The union changes the tool in place. The counter body ends with this call, so the result
    // must not go on referring to it.
    return KernelForgetBlame(KernelBooleanInto(0, tool, counter, 0.0), {counter});
}

KernelResult GEI_BuildHoleTool(BodyData* base, HoleToolParams* params, BodyData* held,
                               BodyData** tool) {
    if (tool == nullptr || params == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *tool = nullptr;
    if (base == nullptr)
        return KernelResult::Failure(KERR_NO_BODY);
    HoleCore core;
    KernelResult r = GEI_MakeHoleCore(base, params, &core);
    // Taken over before the result is checked, so that a core is owned on every return from here.
    BodyHolder made(core.tool);
    if (!r.ok())
        return r;
    if (core.tool == nullptr)
        return KernelResult::Failure(KERR_NOT_DONE, "hole core");
    Pt3D l, n;
    // Only the normal is wanted here; the same placement was already evaluated successfully while
    // the core was made.
    EvalPlacement(base, params->placement, &l, &n);
    // On a tilted or curved face a tool ending at the location can leave material standing above
    // its flat end, so the core is made longer outward.
    if (!GEI_IsSquarePlacement(base, params->placement.faceId, n, core.direction)) {
        // The holder lets go first because the extension deletes the old tool itself. Afterwards
        // it takes whatever core.tool holds: the longer tool on success, the old one on failure.
        made.Release();
        r = GEI_ExtendToolAtPlacement(base, &core, 2.0 * core.depth);
        made.body = core.tool;
        if (!r.ok())
            return r;
    }
    // Must follow the extension, which rebuilds the bare core from its recipe and would lose the
    // counter tool.
    r = GEI_AddCounterTool(made.body, *params, core.direction, core.location);
    if (!r.ok())
        return KernelForgetBlame(r, {made.body});
    // Done after the union, so that the faces added by the counter tool get ids as well.
    GEI_FillIdsFrom(held, made.body);
    *tool = made.Release();
    return r;
}

// ---- bosses ---------------------------------------------------------------------------------

std::vector<KernelRef> GEI_FilterBossEdges(BodyData* united, const BodyData* before,
                                           const Pt3D& topCentre) {
    std::vector<KernelRef> kept;
    if (united == nullptr || before == nullptr)
        return kept;
    // Seam edges close a face on itself: nothing to round there. An edge whose middle lies on
    // an edge of the body before the union was there before (whole or split).
    std::set<int32_t> seams, old;
    KernelTry("GEI_FilterBossEdges", [&]() {
        // The straight side edge of a cylindrical boss is such a seam: it bounds the same face on
        // both sides.
        for (TopExp_Explorer f(united->Shape(), TopAbs_FACE); f.More(); f.Next())
            for (TopExp_Explorer e(f.Current(), TopAbs_EDGE); e.More(); e.Next())
                if (BRep_Tool::IsClosed(TopoDS::Edge(e.Current()), TopoDS::Face(f.Current())))
                    seams.insert(united->Edges().FindIndex(e.Current()));
        BRep_Builder builder;
        // All earlier edges go into one compound, so each edge of the united body needs a single
        // distance query.
        TopoDS_Compound edges;
        builder.MakeCompound(edges);
        for (int32_t i = 1; i <= before->Edges().Extent(); ++i)
            builder.Add(edges, before->Edges()(i));
        // With no earlier edges there is nothing to measure against, and every edge that is not a
        // seam stays new.
        if (before->Edges().IsEmpty())
            return;
        for (int32_t i = 1; i <= united->Edges().Extent(); ++i) {
            // The middle is tested because a new edge may start or end on an old one, while a
            // piece of a split old edge has its middle on the original too.
            BRepAdaptor_Curve curve(TopoDS::Edge(united->Edges()(i)));
            const gp_Pnt middle =
                curve.Value(0.5 * (curve.FirstParameter() + curve.LastParameter()));
            BRepExtrema_DistShapeShape dist(BRepBuilderAPI_MakeVertex(middle).Vertex(), edges);
            if (dist.IsDone() && dist.NbSolution() > 0 && dist.Value() < kBossOldEdgeTol)
                old.insert(i);
        }
    });
    const int32_t count = KernelCount(united, KernelKind::Edge);
    for (int32_t i = 1; i <= count; ++i) {
        if (old.count(i) > 0 || seams.count(i) > 0)
            continue;
        const KernelRef edge{united, KernelKind::Edge, i};
        Pt3D centre;
        // Only the centre is compared, not the radius. The foot circle of a boss of height 5 on a
        // flat face is centred 5 away from the top centre, so it is kept.
        if (GEI_GetEllipseParams(edge, nullptr, &centre, nullptr, nullptr, nullptr, nullptr,
                                 nullptr) &&
            (centre - topCentre).Length() <= kBossRimTol)
            continue;
        kept.push_back(edge);
    }
    return kept;
}

KernelResult GEI_FilletBossEdges(BodyData** body, double radius, const Pt3D& topCentre,
                                 const BodyData* before) {
    // Tested before the body, so a boss without a fillet succeeds here without any further work;
    // NaN counts as no fillet.
    if (!(radius > 0.0))
        return KernelResult::Success();
    if (body == nullptr || *body == nullptr)
        return KernelResult::Failure(KERR_NO_BODY);
    const std::vector<KernelRef> edges = GEI_FilterBossEdges(*body, before, topCentre);
    // A fillet that was asked for but finds no edge is an error, not a boss left unrounded.
    if (edges.empty())
        return KernelResult::Failure(KERR_NOT_FOUND, "no edge at the foot of the boss");
    std::vector<KernelBlendEdge> blend;
    for (const KernelRef& e : edges) {
        KernelBlendEdge b;
        b.edge = e;
        b.value1 = radius;
        blend.push_back(b);
    }
    BodyData* rounded = nullptr;
    const KernelResult r = KernelBlendEdges(*body, KernelBlendForm::Round, blend, &rounded);
    if (!r.ok())
        return r;
    // The edge references above belong to the old body and end with it, as does any other copy of
    // the pointer the caller kept.
    GEI_DeleteAcisEntity(*body);
    *body = rounded;
    return r;
}

KernelResult GEI_BuildBossTool(const BodyData* base, const BossToolParams& params,
                               BodyData* held, BodyData** boss, BodyData** united) {
    if (boss == nullptr || united == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *boss = nullptr;
    *united = nullptr;
    if (base == nullptr)
        return KernelResult::Failure(KERR_NO_BODY);
    if (!(params.radius > 0.0) || !(params.height > 0.0) || !KernelUsableSize(params.radius) ||
        !KernelUsableSize(params.height))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "boss size");
    BodyData* copy = nullptr;
    // The Boolean and the fillet work on this copy, which later becomes the united body, so the
    // base keeps its shape on success and on failure.
    KernelResult r = KernelCopyBody(base, &copy);
    if (!r.ok())
        return r;
    BodyHolder m(copy);
    Pt3D p, n;
    r = EvalPlacement(m.body, params.placement, &p, &n);
    if (!r.ok())
        return r;
    const Pt3D d = GEI_HoleDirection(params.placement, n);
    if (d.Length() == 0.0)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "boss direction");
    const Pt3D top = p + d * params.height;
    // Slightly inside the base, so that the plain cylinder overlaps the material instead of only
    // touching the face.
    const Pt3D foot = p - d * 0.01;
    BodyData* wire = nullptr;
    if (!GEI_MakeEllipseWire(top, d, params.radius, &wire))
        return KernelResult::Failure(KERR_MAKE_SHAPE, "boss profile");
    BodyHolder profile(wire);
    BodyHolder made;
    const int32_t faceIndex = FaceIndexOf(m.body, params.placement.faceId);
    if (faceIndex > 0) {
        // The same two attempts as for a hole core: height 10 without draft sweeps 33 and then 90,
        // cut at the placement face.
        for (double factor : {1.1, 3.0}) {
            // The profile lies at the top, so params.radius is the top radius. The draft keeps its
            // positive sign, unlike a hole's taper, and the boss widens on its way down: 5 degrees
            // over a height of 10 adds about 0.87 to the radius at the foot.
            r = GEI_SweepProfileToFace(top, d, factor * params.height,
                                       KernelRadians(params.draft), faceIndex, m.body, wire,
                                       &made.body);
            if (r.ok())
                break;
        }
        if (!r.ok())
            return r;
    } else {
        r = KernelMakeCylinderCone(foot, top, params.radius, params.radius, &made.body);
        if (!r.ok())
            return r;
    }
    GEI_FillIdsFrom(held, made.body);
    // The boss joins the base without ids of its own: what is new has none.
    BodyData* tool = nullptr;
    // The boss handed back must keep its ids, so a second copy is stripped of them and used up by
    // the union; ids of the boss then cannot clash with those of the base.
    r = KernelCopyBody(made.body, &tool);
    if (!r.ok())
        return r;
    BodyHolder u(tool);
    GEI_RemoveIdAttribs(tool);
    r = KernelBooleanInto(0, m.body, tool, 0.0);
    // Both working bodies end with this return, so the failure must not refer to them; base is
    // passed as the body standing for the working copy.
    if (!r.ok())
        return KernelForgetBlame(r, {tool}, m.body, base);
    // The holder's own pointer is passed, so it owns the rounded body after the exchange. The
    // comparison is with base because m.body already contains the boss. A failed fillet fails the
    // whole boss and leaves both outputs null.
    r = GEI_FilletBossEdges(&m.body, params.fillet, top, base);
    if (!r.ok())
        return r;
    *boss = made.Release();
    *united = m.Release();
    return r;
}

void GEI_FillIdsFrom(BodyData* held, BodyData* body) {
    if (body == nullptr)
        return;
    // A body cannot be its own source, so held equal to body is treated like no held body.
    if (held != nullptr && held != body)
        GEI_TransferIds(held, body, 1);
    else
        GEI_AssignIds(body, 0);
    // Must come last: ids taken over by place can repeat, and repeats can only be found once all
    // are filled in.
    GEI_MakeIdsUnique(body);
}
