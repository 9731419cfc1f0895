// The vertex move of solids.
#include "solids/solid_move_point.h"

#include <cmath>
#include <new>
#include <vector>

#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/undo/undo_list.h"
#include "kernel/ops/body_face_moves.h"
#include "kernel/queries/body_queries.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_errors.h"
#include "kernel/kernel_ids.h"
#include "model/gei_entity.h"
#include "model/gei_queries.h"
#include "solids/body_replacement.h"
#include "solids/solid_class.h"

namespace {

// A moved body that can stand for the solid: checked, closed, holding a volume.
bool Acceptable(BodyData* body) {
    if (body == nullptr || GEI_CheckEntity(body) != 1 || !KernelIsClosedBody(body, nullptr))
        return false;
    double volume = 0.0;
    // Zero volume fails as well as negative, so a body collapsed flat by the move is not accepted.
    return GEI_BodyMassProps(body, &volume) == 1 && volume > 0.0;
}

}  // namespace

// Finds the vertex and its present place, turns the request into a vector, has the kernel build a
// moved body, and swaps that in only once it passes Acceptable.
SolidPointMove Solid_MovePoint(SolidClass* solid, int16_t mode, int32_t index, const Pt3D& point,
                               SolidClass** replacement) {
    BodyData* body = solid ? GEI_GetEntity(solid) : nullptr;
    if (body == nullptr)
        return SolidPointMove::NoVertex;
    const KernelRef vertex = GEI_GetVertexByIndex(body, index);
    if (vertex.IsNull())
        return SolidPointMove::NoVertex;
    Pt3D at;
    int32_t count = 0;
    {
        // Positions are fetched from the first vertex on, so reaching index 4 takes room for five,
        // and a count of 4 or less means it was not delivered.
        std::vector<Pt3D> places(static_cast<size_t>(index) + 1);
        if (!GEI_GetVertexPositions(solid, places.data(), index + 1, &count) || count <= index)
            return SolidPointMove::NoVertex;
        at = places[static_cast<size_t>(index)];
    }
    // Any mode other than relative is taken as absolute. For a vertex at (1,0,0) and point
    // (3,0,0), absolute gives the vector (2,0,0), relative (3,0,0).
    const Pt3D vector = mode == kMovePointRelative ? point : point - at;
    // Must come before the zero test: a NaN length does not equal zero and would go on to the
    // kernel.
    if (!std::isfinite(vector.x) || !std::isfinite(vector.y) || !std::isfinite(vector.z))
        return SolidPointMove::Refused;
    if (vector.Length() == 0.0)
        return SolidPointMove::Unchanged;
    BodyData* moved = nullptr;
    // A body can exist here even on refusal, when it was made but failed the check, so it is
    // deleted by its pointer and not by the kernel's status.
    if (!KernelMoveVertex(body, vertex, vector, &moved).ok() || !Acceptable(moved)) {
        if (moved)
            GEI_DeleteAcisEntity(moved);
        return SolidPointMove::Refused;
    }
    EntData* holder = ReplaceBodyUnderUndo(solid, moved);
    if (holder == nullptr)
        return SolidPointMove::Refused;
    if (replacement)
        *replacement = static_cast<SolidClass*>(holder);
    return SolidPointMove::Moved;
}
