// Sections of swept curves: the space curve of two curves each seen along its own direction.
#include "kernel/body_slices.h"

#include <BRepAlgoAPI_Section.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Wire.hxx>

#include "kernel/kernel_errors.h"
#include "kernel/kernel_wires.h"
#include "kernel/occ_body.h"
#include "kernel/occ_call.h"
#include "kernel/occ_geom.h"

KernelResult KernelSectionCurves(const BodyData* first, const BodyData* second, const Pt3D& firstVector,
                                 const Pt3D& secondVector, double /*tolerance*/, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (first == nullptr || second == nullptr)
        return KernelResult::Failure(KERR_NO_BODY, "a source curve has no kernel curve");
    if (!KernelUsablePoint(firstVector) || !KernelUsablePoint(secondVector) ||
        !(firstVector.Length() > 1e-9) || !(secondVector.Length() > 1e-9))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "a sweep direction has no length");
    return KernelGuard("KernelSectionCurves", KERR_MAKE_SHAPE, [&]() {
        BRepPrimAPI_MakePrism a(first->Shape(), ToVec(firstVector));
        BRepPrimAPI_MakePrism b(second->Shape(), ToVec(secondVector));
        if (!a.IsDone() || !b.IsDone())
            return KernelResult::Failure(KERR_MAKE_SHAPE, "a curve could not be swept");
        BRepAlgoAPI_Section section(a.Shape(), b.Shape(), Standard_False);
        section.Approximation(Standard_True);
        section.Build();
        if (!section.IsDone())
            return KernelResult::Failure(KERR_NOT_DONE, "the swept curves could not be sectioned");
        TopExp_Explorer edges(section.Shape(), TopAbs_EDGE);
        if (!edges.More())
            return KernelResult::Failure(KERR_NOT_FOUND, "the swept curves do not meet");
        BRepBuilderAPI_MakeWire wire(TopoDS::Edge(edges.Current()));
        if (!wire.IsDone())
            return KernelResult::Failure(KERR_MAKE_SHAPE);
        BodyData* body = NewBodyData(wire.Wire());
        if (body == nullptr)
            return KernelResult::Failure(KERR_OUT_OF_MEMORY);
        *out = body;
        return KernelResult::Success();
    });
}
