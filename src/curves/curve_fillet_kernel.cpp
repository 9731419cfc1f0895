// GEI_FilletCurves over the kernel's planar fillet of the curves' wires.
#include "curves/curve_fillet_kernel.h"

#include "base/qen_list.h"
#include "curves/circles/circle_class.h"
#include "curves/circles/circle_construct.h"
#include "curves/curve_class.h"
#include "curves/curve_plane.h"
#include "curves/curve_utils.h"
#include "kernel/curves/kernel_fillet2d.h"
#include "model/entity_wires.h"

CircleClass* GEI_FilletCurves(CurveClass* first, CurveClass* second, double radius,
                              const Pt3D picks[2]) {
    if (!first || !second || !picks || !(radius > 0.0))
        return nullptr;
    qenList pair;
    pair.Append(first);
    pair.Append(second);
    Pt3D normal(0, 0, 1), origin;
    if (!CurveList_GetPlaneNormal(&pair, &normal) && !GetCurvePlane(first, &normal, &origin))
        return nullptr;
    if (!normal.Normalize())
        return nullptr;
    Pt3D start;
    if (!first->Evaluate(1, 0.0, &start, nullptr))
        return nullptr;
    BodyData* a = GEI_EnsureEntity(first);
    BodyData* b = GEI_EnsureEntity(second);
    KernelFilletArc arc;
    if (!a || !b || !KernelFillet2D(a, b, start, normal, radius, picks[0], &arc))
        return nullptr;
    // A fillet is the shorter arc between its tangent points: its middle lies toward the
    // chord (the kernel's edge may run the other way round).
    Pt3D towardChord = (arc.start + arc.end) * 0.5 - arc.centre;
    if (towardChord.Normalize())
        arc.mid = arc.centre + towardChord * arc.radius;
    // The arc turns about the plane's normal the way its three points go.
    const Pt3D turn = (arc.mid - arc.start).Cross(arc.end - arc.mid);
    if (turn.Dot(normal) < 0.0)
        normal = -normal;
    const Pt3D pts[3] = {arc.start, arc.mid, arc.end};
    return MakeCircleByMethod(pts, 2, nullptr, &normal);
}
