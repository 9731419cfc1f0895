// Healing and tolerant repair of bodies by OCCT's shape fixing; ids carried through the
// fixer's history.
#include "kernel/body_heal.h"

#include <BRepTools_ReShape.hxx>
#include <ShapeBuild_ReShape.hxx>
#include <ShapeFix_Shape.hxx>

#include "kernel/kernel_body.h"
#include "kernel/kernel_errors.h"
#include "kernel/occ_body.h"
#include "kernel/occ_call.h"

namespace {

// The shape fixed with the given precision, or null when the fixer could not run.
TopoDS_Shape Fixed(const BodyData* body, double precision, BodyData* carry) {
    TopoDS_Shape result;
    KernelTry("Fixed", [&]() {
        Handle(ShapeFix_Shape) fix = new ShapeFix_Shape(body->Shape());
        fix->SetPrecision(precision);
        fix->SetMaxTolerance(precision);
        fix->Perform();
        result = fix->Shape();
        if (carry != nullptr && !result.IsNull()) {
            carry->SetShape(result);
            Handle(BRepTools_History) history = fix->Context()->History();
            PropagateIds({body}, history.get(), *carry);
        }
    });
    return result;
}

}  // namespace

int16_t GEI_HealBody(BodyData* body, BodyData** healed) {
    if (healed == nullptr)
        return 0;
    *healed = nullptr;
    if (body == nullptr)
        return 0;
    BodyData* out = NewBodyData(body->Shape());
    if (out == nullptr)
        return 0;
    if (Fixed(body, 0.01, out).IsNull() || GEI_CheckEntity(out) == 0) {
        GEI_DeleteAcisEntity(out);
        return 0;
    }
    out->doubleSided = body->doubleSided;
    *healed = out;
    return 1;
}

int16_t GEI_MakeTolerant(BodyData* body) {
    if (body == nullptr)
        return 0;
    BodyData* out = NewBodyData(body->Shape());
    if (out == nullptr)
        return 0;
    if (Fixed(body, 1e-4, out).IsNull()) {
        GEI_DeleteAcisEntity(out);
        return 0;
    }
    // Ids came through the fixer's history into out; the body takes shape and ids.
    body->SetShape(out->Shape());
    body->ids = out->ids;
    body->subColors = out->subColors;
    GEI_DeleteAcisEntity(out);
    return 1;
}
