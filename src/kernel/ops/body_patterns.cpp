// Bodies of patterns and feature arrays: transformed copies with their ids, the added and
// removed bodies of a feature, and the placement of a moved feature on a result.
#include "kernel/ops/body_patterns.h"

#include <BRepBuilderAPI_Transform.hxx>
#include <BRepTools_History.hxx>
#include <TopTools_ListOfShape.hxx>
#include <gp_Trsf.hxx>

#include <cmath>

#include "kernel/ops/body_boolean.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_ids.h"
#include "kernel/occ_body.h"
#include "kernel/occ_call.h"
#include "kernel/occ_range.h"

namespace {

// The rigid kernel transform of a program matrix (row-vector convention: row i is the image of
// axis i, row 3 the translation). False when the rows are not unit vectors at right angles or
// a value is not finite.
bool RigidTrsf(const Matrix3D& m, gp_Trsf* trsf) {
    // The finite test comes first because a NaN would slip through the comparison below: fabs(NaN)
    // > 1e-9 is false. It also covers row 3, the translation, which the dot products do not read.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j)
            if (!std::isfinite(m.m[i][j]))
                return false;
    for (int i = 0; i < 3; ++i) {
        // Starting at j = i tests each pair of rows once, the diagonal for unit length and the
        // rest for right angles. A row (1.001, 0, 0) gives 1.002001 against 1, so even a slight
        // scale is refused.
        for (int j = i; j < 3; ++j) {
            const double dot =
                m.m[i][0] * m.m[j][0] + m.m[i][1] * m.m[j][1] + m.m[i][2] * m.m[j][2];
            if (std::fabs(dot - (i == j ? 1.0 : 0.0)) > 1e-9)
                return false;
        }
    }
    // SetValues takes the matrix row by row for column vectors, so the program's rows go in as
    // columns. A quarter turn about z has row 0 = (0, 1, 0) and row 1 = (-1, 0, 0); the first
    // kernel row becomes 0, -1, 0, m[3][0].
    trsf->SetValues(m.m[0][0], m.m[1][0], m.m[2][0], m.m[3][0], m.m[0][1], m.m[1][1],
                    m.m[2][1], m.m[3][1], m.m[0][2], m.m[1][2], m.m[2][2], m.m[3][2]);
    return true;
}

}  // namespace

KernelResult KernelTransformedCopy(const BodyData* body, const Matrix3D& transform,
                                   BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (body == nullptr)
        return KernelResult::Failure(KERR_NO_BODY);
    BodyData* made = nullptr;
    const KernelResult r = KernelGuard("KernelTransformedCopy", KERR_TRANSFORM, [&]() {
        gp_Trsf trsf;
        if (!RigidTrsf(transform, &trsf))
            return KernelResult::Failure(KERR_BAD_ARGUMENT, "placement is not rigid");
        if (!KernelKeepsRange(body->Shape(), trsf))
            return KernelResult::Failure(KERR_BAD_ARGUMENT,
                                         "the placement leaves the modelling range");
        // The true flag duplicates the geometry. Without it a rigid move would only put a location
        // on shapes still shared with the source.
        BRepBuilderAPI_Transform copy(body->Shape(), trsf, Standard_True);
        if (!copy.IsDone() || copy.Shape().IsNull())
            return KernelResult::Failure(KERR_TRANSFORM);
        made = NewBodyData(copy.Shape());
        if (made == nullptr)
            return KernelResult::Failure(KERR_TRANSFORM);
        TopTools_ListOfShape args;
        args.Append(body->Shape());
        // The history ties each source face and edge to its image, which is what PropagateIds
        // follows to carry the ids over.
        BRepTools_History history(args, copy);
        PropagateIds({body}, &history, *made);
        made->hasColor = body->hasColor;
        made->color = body->color;
        made->doubleSided = body->doubleSided;
        return KernelResult::Success();
    });
    if (!r.ok()) {
        // made can already be set when a later step in the guarded block fails, so it is freed
        // here and *out stays null.
        GEI_DeleteAcisEntity(made);
        return r;
    }
    *out = made;
    return r;
}

bool KernelIsEmptyBody(const BodyData* body) {
    // Only faces count, so a body of loose wires is empty too.
    return KernelCount(body, KernelKind::Face) == 0;
}

KernelResult KernelFeatureBodies(const BodyData* source, const BodyData* remaining,
                                 BodyData** added, BodyData** removed) {
    if (added == nullptr || removed == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *added = nullptr;
    *removed = nullptr;
    if (source == nullptr || remaining == nullptr)
        return KernelResult::Failure(KERR_NO_BODY);
    BodyData* a = nullptr;
    // For a boss this difference is the boss and the second one is empty. For a hole this one is
    // empty and the second is the plug that fills it.
    KernelResult r = KernelBoolean(KernelBooleanOp::Subtract, source, remaining, &a);
    if (!r.ok())
        return r;
    BodyData* s = nullptr;
    r = KernelBoolean(KernelBooleanOp::Subtract, remaining, source, &s);
    if (!r.ok()) {
        GEI_DeleteAcisEntity(a);
        return r;
    }
    *added = a;
    *removed = s;
    return r;
}

KernelResult KernelPlaceFeature(BodyData* result, const BodyData* added, const BodyData* removed,
                                const Matrix3D& placement) {
    if (result == nullptr || added == nullptr || removed == nullptr)
        return KernelResult::Failure(KERR_NO_BODY);
    BodyData* a = nullptr;
    BodyData* s = nullptr;
    KernelResult r = KernelTransformedCopy(added, placement, &a);
    BodyHolder addedCopy(a);
    if (!r.ok())
        return r;
    r = KernelTransformedCopy(removed, placement, &s);
    BodyHolder removedCopy(s);
    if (!r.ok())
        return r;
    // Material is added before any is removed: a hole through the feature's own boss would be
    // filled again in the other order.
    if (!KernelIsEmptyBody(a)) {
        r = KernelBooleanInto(0, result, a, 0.0);
        if (!r.ok())
            return KernelForgetBlame(r, {a});
    }
    if (!KernelIsEmptyBody(s))
        r = KernelForgetBlame(KernelBooleanInto(1, result, s, 0.0), {s});
    return r;
}
