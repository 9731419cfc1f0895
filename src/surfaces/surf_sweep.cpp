// Offset, swept and revolved surfaces: the values read from the surface's fields, the kernel
// sheets and their storing.
#include "surfaces/surf_sweep.h"

#include <cmath>
#include <memory>

#include "base/alert_sink.h"
#include "base/istring.h"
#include "base/qen_list.h"
#include "curves/circles/circle_class.h"
#include "curves/circles/circle_construct.h"
#include "curves/circles/circle_curve_intersect.h"
#include "curves/curve_class.h"
#include "curves/curve_kernel.h"
#include "curves/line_class.h"
#include "curves/profile_placement.h"
#include "document/ent_data.h"
#include "document/links/link_mgr.h"
#include "kernel/ops/body_cover.h"
#include "kernel/ops/body_heal.h"
#include "kernel/ops/body_local_ops.h"
#include "kernel/ops/body_path_sweep.h"
#include "kernel/ops/body_sweep.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_ids.h"
#include "kernel/ops/surf_sweep.h"
#include "math/frames.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"
#include "surfaces/asurf_class.h"

namespace {

// The sheet made two-dimensional and stored, or the failure reported.
// Sweeps of temporary wires drop the wires' ids, so that the stored sheet takes the ids of the
// body it replaces by place and a regeneration gives the same ids.
int16_t Store(const KernelResult& r, BodyData* body, ASurfClass* surface, bool report = true,
              bool sweptIds = false) {
    // Store takes over the body: it is deleted on failure, and the surface then keeps what it had.
    // A result that is ok but has no body is reported as KERR_NOT_DONE.
    if (!r.ok() || body == nullptr) {
        GEI_DeleteAcisEntity(body);
        if (report)
            GEI_ReportError(r.ok() ? KernelResult::Failure(KERR_NOT_DONE) : r, nullptr, nullptr);
        return 0;
    }
    KernelMakeSheet2D(body);
    // The ids have to go before GEI_SetEntity runs, since that is where the new sheet takes over
    // the ids of the body it replaces.
    if (sweptIds)
        KernelClearSubIds(body);
    GEI_SetEntity(surface, body, 0);
    return 1;
}

// Face indices run from 1 to the count, so a body with three faces gives 1, 2, 3, and one without
// faces gives an empty list.
std::vector<int32_t> AllFaces(const BodyData* body) {
    std::vector<int32_t> v;
    const int32_t n = KernelCount(body, KernelKind::Face);
    for (int32_t i = 1; i <= n; ++i)
        v.push_back(i);
    return v;
}

// The n-th (1-based) parent of the entity by the link kind; null when there is none.
EntData* NthParent(EntData* entity, uint8_t kind, int32_t n) {
    // The callback counts left down, answering 1 to go on and 0 to stop. For n = 3 it passes two
    // parents, left going 3, 2, 1, and keeps the third as left reaches 0. With fewer parents found
    // stays null; an n of 0 or less gives the first parent.
    struct Seek {
        int32_t left;
        EntData* found = nullptr;
    } seek{n};
    LinkMgr::ForEachParent(
        entity, kind,
        [](EntData* other, void* context) -> int16_t {
            auto* s = static_cast<Seek*>(context);
            if (--s->left > 0)
                return 1;
            s->found = other;
            return 0;
        },
        &seek);
    return seek.found;
}

// Entities deleted when the scope ends.
struct Temporaries {
    qenList list;
    ~Temporaries() { DeleteEntitiesInList(&list); }
};

}  // namespace

// A parent that is itself a surface is offset with all its faces; from another parent just the one
// face named by Dimension[1] is taken. Dimension[0] is the distance.
int16_t GEI_OffsetSurface(EntData* parent, ASurfClass* surface) {
    if (parent == nullptr || surface == nullptr)
        return 0;
    BodyData* body = GEI_GetEntity(parent);
    if (body == nullptr)
        return 0;
    std::vector<int32_t> faces;
    if (parent->IsType(QEN_ASURFACE)) {
        faces = AllFaces(body);
    } else {
        // The id is stored as a double, so it is checked for NaN and range before the cast, which
        // would otherwise be undefined. A value that fails gives a null reference and so no face.
        const double id = surface->Dimension[1];
        const KernelRef face = std::isfinite(id) && std::fabs(id) < 2.0e9
                                   ? GEI_FindFace(body, static_cast<int32_t>(std::trunc(id)), 0)
                                   : KernelRef{};
        if (!face.IsNull() && face.kind == KernelKind::Face)
            faces.push_back(face.index);
    }
    if (faces.empty())
        return 0;
    // A distance of exactly zero needs no offset: the faces are taken as a sheet as they are.
    if (surface->Dimension[0] == 0.0)
        return GEI_SheetFromFaces(faces, body, surface);
    // The first try uses a zero tolerance; when it answers 0, the second runs with
    // kOffsetRetryTolerance and makes its result tolerant.
    const int16_t r = GEI_OffsetSurfaceFaces(faces, body, surface, 0);
    if (r != 0)
        return r;
    return GEI_OffsetSurfaceFaces(faces, body, surface, 1);
}

int16_t GEI_OffsetSurfaceFaces(const std::vector<int32_t>& faces, BodyData* body,
                               ASurfClass* surface, int16_t secondTry) {
    if (body == nullptr || surface == nullptr)
        return 0;
    BodyData* out = nullptr;
    int32_t offset = 0;
    const KernelResult r =
        KernelOffsetFaces(body, faces, surface->Dimension[0],
                          secondTry ? kOffsetRetryTolerance : 0.0, &out, &offset);
    // The offset count tells the two kinds of failure apart: zero on the first try leaves the
    // message to the retry, while a failure after some faces were offset, or on the retry, is
    // reported.
    if (!r.ok()) {
        // No face offset on the first try: the retry follows, silently.
        if (offset == 0 && !secondTry)
            return 0;
        GEI_ReportError(r, nullptr, nullptr);
        return 0;
    }
    // This must happen before Store, which hands the body over to the surface.
    if (secondTry)
        GEI_MakeTolerant(out);
    return Store(r, out, surface);
}

int16_t GEI_SheetFromFaces(const std::vector<int32_t>& faces, BodyData* body,
                           ASurfClass* surface) {
    if (body == nullptr || surface == nullptr)
        return 0;
    BodyData* out = nullptr;
    const KernelResult r = KernelSheetFromFaces(body, faces, &out);
    return Store(r, out, surface);
}

// The section is a circle built at the path's start from its tangent there, with Dimension[0] as
// its size; it is then swept along the path's wire.
int16_t GEI_SweepChainWire(EntData* path, ASurfClass* surface) {
    if (path == nullptr || surface == nullptr)
        return 0;
    BodyData* wire = nullptr;
    if (!GEI_EntityToWire(path, &wire) || wire == nullptr)
        return 0;
    // The holder takes charge of the wire, so the early returns below need no delete of their own.
    BodyHolder pathWire(wire);
    Pt3D start, tangent;
    if (!KernelPathStart(wire, &start, &tangent))
        return 0;
    BodyData* circle = nullptr;
    if (!GEI_MakeCircleWire(start, tangent, surface->Dimension[0], &circle) || circle == nullptr)
        return 0;
    BodyHolder held(circle);
    BodyData* out = nullptr;
    const KernelResult r = KernelSweepWireAlongPath(circle, wire, &out);
    return Store(r, out, surface, true, true);
}

int16_t GEI_SweepWireVector(qenList* parents, ASurfClass* surface) {
    if (parents == nullptr || surface == nullptr)
        return 0;
    // XAxis gives just the direction and Dimension[0] the length: an axis of (0, 0, 2) with a
    // length of 5 sweeps by (0, 0, 5).
    const Pt3D v = Pt3DScaleToLength(surface->XAxis, surface->Dimension[0]);
    // This owner deletes the wires on each return. They are kept as const pointers because the
    // kernel calls take them that way, hence the cast on deletion.
    struct Wires {
        std::vector<const BodyData*> list;
        ~Wires() {
            for (const BodyData* w : list)
                GEI_DeleteAcisEntity(const_cast<BodyData*>(w));
        }
    } held;
    std::vector<const BodyData*>& wires = held.list;
    int32_t edges = 0;
    // The edge limit is tested before a parent is read, so the wire that reaches or passes it is
    // still kept whole and the parents after it are left out.
    for (int32_t i = 0; i < parents->GetCount() && edges < kMaxWireEdges; ++i) {
        EntData* e = static_cast<EntData*>(parents->GetItem(i));
        BodyData* w = nullptr;
        // A parent that makes no wire is skipped, and the sweep goes on with the others.
        if (e == nullptr || !GEI_EntityToWire(e, &w) || w == nullptr)
            continue;
        wires.push_back(w);
        edges += KernelCount(w, KernelKind::Edge);
    }
    if (wires.empty())
        return 0;
    // One wire of all the edges when they chain into one.
    BodyData* joined = nullptr;
    if (wires.size() == 1) {
        BodyData* out = nullptr;
        const KernelResult r = KernelSweepWireVector(wires[0], v, &out);
        return Store(r, out, surface, true, true);
    }
    if (KernelUniteWires(wires, &joined).ok() && joined != nullptr) {
        BodyHolder j(joined);
        // Uniting can succeed and still leave several separate wires; the joined body is used just
        // when it is a single wire, otherwise the wires are swept as they came.
        if (KernelWireCount(joined) == 1) {
            BodyData* out = nullptr;
            const KernelResult r = KernelSweepWireVector(joined, v, &out);
            return Store(r, out, surface, true, true);
        }
    }
    // The held wires are deleted after this call has returned, so the vector passed by reference
    // stays valid throughout.
    return GEI_SweepEdgesVector(wires, v, surface);
}

// A failure here gives no message, just 0, because Store is told not to report.
int16_t GEI_SweepEdgesVector(const std::vector<const BodyData*>& wires, const Pt3D& vector,
                             ASurfClass* surface) {
    if (surface == nullptr)
        return 0;
    BodyData* out = nullptr;
    const KernelResult r = KernelSweepWiresVector(wires, vector, &out);
    return Store(r, out, surface, false, true);
}

int16_t GEI_SweepWireAlongPath(const BodyData* profile, const BodyData* path,
                               ASurfClass* surface, int16_t force) {
    if (profile == nullptr || path == nullptr || surface == nullptr)
        return 0;
    // A path of a single edge is declined unless force is set. GEI_SweepChain relies on this to
    // try the plain path sweep first for such paths.
    if (KernelCount(path, KernelKind::Edge) <= 1 && force == 0)
        return 0;
    KernelPathSweepOptions options;
    options.makeSolid = false;
    BodyData* out = nullptr;
    const KernelResult r = KernelSweepAlongPathGeneral(profile, path, options, &out);
    return Store(r, out, surface, false, true);
}

// The surface's points 0 and 1 give the axis and Dimension[0] the angle in degrees: 90 becomes
// about 1.5708 radians. Coinciding points have no direction and end the call before a wire is
// made.
int16_t GEI_RevolveWire(EntData* profile, ASurfClass* surface) {
    if (profile == nullptr || surface == nullptr)
        return 0;
    Pt3D p0, p1;
    surface->GetPts(&p0, 0);
    surface->GetPts(&p1, 1);
    Pt3D u = p1 - p0;
    if (!u.Normalize())
        return 0;
    BodyData* wire = nullptr;
    if (!GEI_EntityToWire(profile, &wire) || wire == nullptr)
        return 0;
    BodyHolder held(wire);
    if (!GEI_CheckRevolveAxis(profile, p0, p1))
        return 0;
    BodyData* out = nullptr;
    const KernelResult r =
        KernelRevolve(wire, p0, u, surface->Dimension[0] * kDegreesToRadians, 0.0, &out);
    return Store(r, out, surface, true, true);
}

// An answer of 1 means the axis may be used. Groups pass without being examined.
int16_t GEI_CheckRevolveAxis(EntData* profile, const Pt3D& p0, const Pt3D& p1) {
    if (profile == nullptr)
        return 0;
    if (profile->IsType(QEN_GROUP))
        return 1;
    Pt3D u = p1 - p0;
    if (!u.Normalize())
        return 0;
    Pt3D hits[kCurveIntersectCapacity];
    int32_t count = 0;
    {
        // Since u has length one, the tested line reaches two units beyond both points: for an
        // axis from z = 0 to z = 5 it runs from -2 to 7.
        LineClass axis(p0 - u * 2.0, p1 + u * 2.0);
        IntersectCurveCurve(profile, &axis, 0, hits, &count);
    }
    if (count <= 0)
        return 1;
    // Without a curve there is no parameter to tell an end from the middle, so a meeting with the
    // axis is refused, here without the alert.
    if (profile->GetCategory() != ENT_CATEGORY_CURVE)
        return 0;
    auto* curve = static_cast<CurveClass*>(profile);
    // Every intersection is examined (all the room IntersectCurveCurve fills).
    const int32_t n = count < kCurveIntersectCapacity ? count : kCurveIntersectCapacity;
    for (int32_t i = 0; i < n; ++i) {
        Pt3D nearest, tan;
        double t = 0.0;
        curve->ClosestPoint(0, hits[i], &nearest, &tan, &t);
        // Touching the axis at an end of the profile is allowed, as with a half circle whose ends
        // lie on it. A hit at t = 0.5 would make the surface pass through itself and is refused;
        // the small margins absorb rounding at 0 and 1.
        if (t > 1e-6 && t < 0.999999) {
            IStringRef text(kRevolveCrossesAxisText);
            IStringRef title(kRevolveCrossesAxisTitle);
            AlertBox(kMessageBoxOk, text.Text(), title.Text());
            return 0;
        }
    }
    return 1;
}

// The caller owns the returned circle; it is null when the path has no usable tangent at parameter
// 0 or no frame can be made from it.
CircleClass* GEI_MakePipeCircle(CurveClass* path, double radius) {
    if (path == nullptr)
        return nullptr;
    Pt3D start, tangent;
    if (!path->Evaluate(2, 0.0, &start, &tangent) || !tangent.Normalize())
        return nullptr;
    Pt3D x, y;
    if (!MakeFrameFromNormal(tangent, &x, &y))
        return nullptr;
    const Pt3D r = Pt3DScaleToLength(x, radius);
    const Pt3D pts[2] = {start, start + r};
    return MakeArcCenterStart(pts, tangent, r, 360.0, 2);
}

int16_t GEI_SurfacePipe(ASurfClass* surface) {
    if (surface == nullptr)
        return 0;
    EntData* path = NthParent(surface, LINK_SURF_PIPE_PATH, 1);
    if (path == nullptr || path->GetCategory() != ENT_CATEGORY_CURVE)
        return 0;
    // Written as a negated comparison so that NaN is refused along with zero and negative radii.
    if (!(surface->Dimension[0] > 0.0))
        return 0;
    std::unique_ptr<CircleClass> circle(
        GEI_MakePipeCircle(static_cast<CurveClass*>(path), surface->Dimension[0]));
    if (!circle)
        return 0;
    return GEI_SweepChain(circle.get(), path, surface, nullptr);
}

int16_t GEI_SweepChain(EntData* profile, EntData* path, ASurfClass* surface, const Pt3D* origin) {
    if (profile == nullptr || path == nullptr || surface == nullptr)
        return 0;
    BodyData* pathWire = nullptr;
    if (!GEI_EntityToWire(path, &pathWire) || pathWire == nullptr)
        return 0;
    BodyHolder heldPath(pathWire);
    Pt3D start, tangent;
    if (!KernelPathStart(pathWire, &start, &tangent))
        return 0;
    BodyData* wire = nullptr;
    {
        // The profile's wire is made while the placed copies still exist, and outlives them: it is
        // declared outside this block. Just the first placed copy is used.
        Temporaries placed;
        GEI_PlaceProfileOnPath(surface->OptionValue[0], profile, start, tangent, origin,
                               &placed.list);
        EntData* first =
            placed.list.GetCount() > 0 ? static_cast<EntData*>(placed.list.GetItem(0)) : nullptr;
        if (first == nullptr || !GEI_EntityToWire(first, &wire) || wire == nullptr)
            return 0;
    }  // the placed copies are gone on every way out
    BodyHolder heldWire(wire);
    // A non-zero value in either option goes to the general sweep alone, with its failure
    // reported; the chain of fallbacks below is for the case where both are zero.
    if (surface->OptionValue[0] != 0 || surface->OptionValue[1] != 0) {
        KernelPathSweepOptions options;
        options.makeSolid = false;
        options.rigid = surface->OptionValue[0] == 2;
        BodyData* rail = nullptr;
        if (surface->OptionValue[1] == 2) {
            EntData* railEntity = NthParent(surface, LINK_SURF_SWEEP_RAIL, 3);
            // The rail's body still belongs to its entity, so it gets no holder here. Without a
            // third parent, upTo stays null.
            rail = railEntity ? GEI_GetEntity(railEntity) : nullptr;
        }
        options.upTo = rail;
        BodyData* out = nullptr;
        const KernelResult r = KernelSweepAlongPathGeneral(wire, pathWire, options, &out);
        return Store(r, out, surface, true, true);
    }
    // Three attempts in order: the general sweep, which declines a one-edge path, then the plain
    // path sweep, then the general one forced. Store replaces the surface's body on success, so
    // the first that works must end the call.
    if (GEI_SweepWireAlongPath(wire, pathWire, surface, 0))
        return 1;
    BodyData* out = nullptr;
    const KernelResult chain = KernelSweepWireAlongPath(wire, pathWire, &out);
    if (chain.ok())
        return Store(chain, out, surface, true, true);
    if (GEI_SweepWireAlongPath(wire, pathWire, surface, 1))
        return 1;
    // The general attempts fail silently, so the error kept from the plain path sweep is the one
    // shown, and just once.
    GEI_ReportError(chain, nullptr, nullptr);
    return 0;
}
