// Faces of entity bodies as sheets, and slices of one entity's body by another's.
#include "surfaces/gei_extract.h"

#include <vector>

#include "base/qen_list.h"
#include "curves/curve_kernel.h"
#include "curves/gei_slices.h"
#include "document/ent_data.h"
#include "kernel/ops/body_extract.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_ids.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"
#include "surfaces/surface_kernel.h"

namespace {

// A plane takes part only as a disk of this size, so a body lying wholly farther than 20 from the
// plane's point yields no section curves.
constexpr double kSliceDiskRadius = 20.0;

// Numbers what carries no id and hands the sheets to the list; sheets the list cannot take
// are deleted.
void AppendSheets(const std::vector<BodyData*>& sheets, qenList* out) {
    for (BodyData* sheet : sheets) {
        GEI_AssignIds(sheet, 0);
        // A null list counts as a refusal: each sheet is numbered, then deleted, and the callers
        // still answer 1.
        if (out == nullptr || !out->Append(sheet))
            GEI_DeleteAcisEntity(sheet);
    }
}

// The type test comes first because the sub-kind numbers 150 to 152 count only for a solid.
bool IsTorusSolid(EntData* entity) {
    if (!entity->IsType(QEN_SOLID))
        return false;
    const int16_t kind = entity->IsSubType(255);
    return kind >= 150 && kind <= 152;
}

}  // namespace

int16_t GEI_ExtractSplineFaces(BodyData* body, qenList* out) {
    std::vector<BodyData*> sheets;
    if (!KernelExtractSplineFaces(body, sheets).ok())
        return 0;
    AppendSheets(sheets, out);
    return 1;
}

int16_t GEI_ExtractFacesAsSurfaces(EntData* entity, qenList* out) {
    if (entity == nullptr || GEI_GetEntity(entity) == nullptr)
        return 0;
    BodyData* copy = nullptr;
    if (!KernelCopyBody(GEI_GetEntity(entity), &copy).ok() || copy == nullptr)
        return 0;
    BodyHolder held(copy);
    // The kind is read from the entity, as the copy is a bare body. The spline route's answer is
    // final: a 0 from it does not fall back to the plain face sheets below.
    if (IsTorusSolid(entity))
        return GEI_ExtractSplineFaces(copy, out);
    std::vector<BodyData*> sheets;
    if (!KernelExtractFaceSheets(copy, sheets).ok())
        return 0;
    AppendSheets(sheets, out);
    return 1;
}

int16_t GEI_SliceBodies(EntData* first, EntData* second, qenList* out) {
    if (first == nullptr || second == nullptr || first == second)
        return 0;
    BodyData* b1 = GEI_GetEntity(first);
    BodyData* b2 = GEI_GetEntity(second);
    // Disks stand in for plane entities without a body; they are ours to delete.
    BodyHolder disk1(b1 == nullptr ? GEI_PlaneToDiskBody(first, kSliceDiskRadius) : nullptr);
    BodyHolder disk2(b2 == nullptr ? GEI_PlaneToDiskBody(second, kSliceDiskRadius) : nullptr);
    if (b1 == nullptr)
        b1 = disk1.body;
    if (b2 == nullptr)
        b2 = disk2.body;
    // Still null means that an entity had neither a body nor a disk. That ends quietly, while a
    // kernel failure below is reported.
    if (b1 == nullptr || b2 == nullptr)
        return 0;
    BodyData* wire = nullptr;
    const KernelResult r = KernelSliceBodies(b1, b2, &wire);
    if (!r.ok() || wire == nullptr) {
        // A success without a wire is turned into a failure, so that the report has a reason to
        // give.
        GEI_ReportError(r.ok() ? KernelResult::Failure(KERR_NOT_DONE) : r, nullptr, nullptr);
        return 0;
    }
    BodyHolder heldWire(wire);
    // The curves take face ids from b1 and quality from the first entity, so swapping the two
    // arguments changes the tags and display of the result. When the first entity is a plane
    // without a body, b1 is its disk.
    return GEI_SliceWireToCurves(wire, b1, first->Header.displayQuality, out);
}
