// Parting-line tapers, face, edge and vertex moves and face deformation of feature solids on
// the kernel's operations (kernel/ops/body_face_moves.h).
#include "solids/features/face_move_regen.h"

#include <cmath>
#include <vector>

#include "base/qen_list.h"
#include "document/ent_data.h"
#include "entities/surf_class.h"
#include "kernel/ops/body_face_moves.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_ids.h"
#include "model/entity_wires.h"
#include "model/feature_fields.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"
#include "solids/features/local_op_regen.h"
#include "solids/solid_class.h"

namespace {

constexpr double kDegreesToRadians = 0.017453292519943295;

// Owns the wire bodies made for the curves of a parting line.
struct Wires {
    // KernelPartingTool::curves holds the same pointers without owning them, so this object has to
    // outlive the taper call. Its destructor also frees the wires already made when a later curve
    // fails.
    std::vector<BodyData*> bodies;
    ~Wires() {
        for (BodyData* b : bodies)
            GEI_DeleteAcisEntity(b);
    }
};

// Gives the caller a body of its own, or null for a null entity as well as for a failed copy. The
// operations then work on the copy and leave the base alone.
BodyData* CopyOf(EntData* entity) {
    BodyData* copy = nullptr;
    if (entity == nullptr || !GEI_CopyBody(entity, &copy))
        return nullptr;
    return copy;
}

void ShowAndReport(const KernelResult& r, SolidClass* solid) {
    GEI_ShowErrorEntity(r);
    GEI_ReportError(r, solid, nullptr);
}

// The result stored in the solid; faces and edges the operation made anew take the source's ids
// where they stand in its places, and every id is made unique.
int16_t Store(SolidClass* solid, EntData* source, BodyData* result) {
    // The ids come from the source's own body, not from the working copy. GEI_MakeIdsUnique runs
    // last so that it also covers the ids just transferred.
    GEI_SetEntity(solid, result, 0);
    GEI_TransferIds(GEI_GetEntity(source), result, 1);
    GEI_MakeIdsUnique(result);
    return 1;
}

// A plane surface, also one a document kept as a generic record.
bool IsPlaneSurface(EntData* e) {
    // The stored type code catches the generic record, which does not answer to IsType as a
    // surface; the subtype then singles out planes.
    return (e->IsType(0) == QEN_SURFACE || e->StoredTypeCode() == QEN_SURFACE) &&
           e->Header.subtype == kSurfPlaneSubtype;
}

}  // namespace

int16_t GEI_EdgeTaperFeature(EntData* base, qenList* curves, EntData* tool, SolidClass* solid) {
    if (base == nullptr || solid == nullptr)
        return 0;
    BodyHolder copy(CopyOf(base));
    if (copy.body == nullptr)
        return 0;
    KernelPartingTool cutter;
    Wires wires;
    // A tool takes precedence: when one is given the curves are not read at all. A plane is used
    // as origin and normal, any other tool through its body.
    if (tool != nullptr) {
        if (IsPlaneSurface(tool)) {
            // A plane read back from a document is a generic entity without its normal: the
            // solid's X axis holds it from the rebuild that took it.
            cutter.byPlane = true;
            tool->GetPts(&cutter.planeOrigin, 0);
            auto* plane = dynamic_cast<SurfClass*>(tool);
            cutter.planeNormal = plane != nullptr ? plane->PlaneNormal : FeatureXAxis(solid);
        } else if (BodyData* body = GEI_GetEntity(tool)) {
            // Borrowed from the tool entity, so it is not put into Wires, which would delete it.
            cutter.tool = body;
        } else {
            GEI_ReportError(KernelResult::Failure(KERR_NO_BODY, "the parting tool has no body"),
                            solid, nullptr);
            return 0;
        }
    } else {
        // A null list counts as an empty one and ends in the text report below. A single curve
        // that gives no wire stops the whole taper, so it is never built on part of the parting
        // line.
        for (int32_t i = 0; curves != nullptr && i < curves->GetCount(); ++i) {
            BodyData* wire = nullptr;
            if (!GEI_EntityToWire(static_cast<EntData*>(curves->GetItem(i)), &wire) ||
                wire == nullptr)
                return 0;
            wires.bodies.push_back(wire);
            cutter.curves.push_back(wire);
        }
        if (cutter.curves.empty()) {
            GEI_ReportText(PARTING_TEXT_NO_EDGE, solid);
            return 0;
        }
    }
    BodyData* result = nullptr;
    // Both dimensions are angles in degrees: 5 becomes 0.0873. Their range is not tested here.
    const KernelResult r = KernelPartingLineTaper(
        copy.body, cutter, FeatureXAxis(solid), solid->Dim[0] * kDegreesToRadians,
        solid->Dim[1] * kDegreesToRadians, &result);
    if (!r.ok()) {
        // For curves, "not found" means that the parting line met no edge, which has its own text.
        // With a tool the same code gets the general report.
        if (r.code == KERR_NOT_FOUND && tool == nullptr)
            GEI_ReportText(PARTING_TEXT_NO_EDGE, solid);
        else
            ShowAndReport(r, solid);
        return 0;
    }
    return Store(solid, base, result);
}

int16_t GEI_MoveFaceFeature(EntData* base, SolidClass* solid) {
    if (base == nullptr || solid == nullptr)
        return 0;
    // Selects what is moved: 1 a vertex, 2 an edge, 3 faces. Any other value ends here, before a
    // copy is made.
    const int16_t kind = solid->S1;
    if (kind < 1 || kind > 3)
        return 0;
    if (solid->GetNumPts() < 2) {
        GEI_ReportError(KernelResult::Failure(KERR_BAD_ARGUMENT, "move vector"), solid, nullptr);
        return 0;
    }
    Pt3D from, to;
    solid->GetPts(&from, 0);
    solid->GetPts(&to, 1);
    // Only the difference of the two points counts: from (1, 2, 0) to (4, 2, 5) the move is (3, 0,
    // 5), wherever the points lie.
    const Pt3D vector(to.x - from.x, to.y - from.y, to.z - from.z);
    BodyHolder copy(CopyOf(base));
    if (copy.body == nullptr)
        return 0;
    BodyData* result = nullptr;
    KernelResult r;
    if (kind == 1) {
        // A vertex is named by its index in the body, while edges and faces are named by id. So
        // the same stored number is read in two ways, depending on S1.
        const KernelRef vertex = GEI_GetVertexByIndex(copy.body, FeatureFaceId(solid));
        r = vertex.IsNull() ? KernelResult::Failure(KERR_NOT_FOUND, "the vertex to move")
                            : KernelMoveVertex(copy.body, vertex, vector, &result);
    } else if (kind == 2) {
        const int32_t id = FeatureFaceId(solid);
        const KernelRef edge = id > 0 ? GEI_FindEdge(copy.body, id, 0) : KernelRef();
        r = edge.IsNull() ? KernelResult::Failure(KERR_NOT_FOUND, "the edge to move")
                          : KernelMoveEdge(copy.body, edge, vector, &result);
    } else {
        std::vector<KernelRef> faces;
        for (int32_t i = 0; i < solid->GetParamCount(); ++i) {
            const SolidParam* p = solid->GetParamAt(i);
            // Looked up on the copy, since that is the body the kernel changes. Ids that are not
            // positive or no longer on the body are passed over and the others still move; faces
            // beyond kMostRemovedFaces are left out.
            const KernelRef face =
                p != nullptr && p->paramId > 0 ? GEI_FindFace(copy.body, p->paramId, 0) : KernelRef();
            if (!face.IsNull() && faces.size() < kMostRemovedFaces)
                faces.push_back(face);
        }
        r = faces.empty() ? KernelResult::Failure(KERR_NOT_FOUND, "no face to move")
                          : KernelMoveFaces(copy.body, faces, vector, &result);
    }
    if (!r.ok()) {
        ShowAndReport(r, solid);
        return 0;
    }
    return Store(solid, base, result);
}

int16_t GEI_DeformFeature(EntData* base, SolidClass* solid, qenList* others, int16_t /*mode*/) {
    if (base == nullptr || solid == nullptr)
        return 0;
    BodyHolder copy(CopyOf(base));
    if (copy.body == nullptr)
        return 0;
    std::vector<Pt3D> points;
    // Pools the points of all the entities into one list, in list order and then point order; null
    // items are skipped. The kernel does not learn which entity a point came from, and gets an
    // empty list when there are none.
    for (int32_t i = 0; others != nullptr && i < others->GetCount(); ++i) {
        auto* other = static_cast<EntData*>(others->GetItem(i));
        for (int32_t k = 0; other != nullptr && k < other->GetNumPts(); ++k) {
            Pt3D p;
            other->GetPts(&p, k);
            points.push_back(p);
        }
    }
    const int32_t id = FeatureFaceId(solid);
    const KernelRef face = id > 0 ? GEI_FindFace(copy.body, id, 0) : KernelRef();
    BodyData* result = nullptr;
    // A missing face becomes a failure of the same type as the kernel's, so both take the one
    // report below and leave the solid unchanged.
    const KernelResult r = face.IsNull()
                               ? KernelResult::Failure(KERR_NOT_FOUND, "the face to deform")
                               : KernelDeformFace(copy.body, face, points, &result);
    if (!r.ok()) {
        ShowAndReport(r, solid);
        return 0;
    }
    return Store(solid, base, result);
}
