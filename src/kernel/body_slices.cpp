// Sections of swept curves (the space curve of two curves each seen along its own direction)
// and planar sections of bodies.
#include "kernel/body_slices.h"

#include <BRepAlgoAPI_Section.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pln.hxx>

#include "kernel/kernel_body.h"
#include "kernel/kernel_errors.h"
#include "kernel/kernel_wires.h"
#include "kernel/occ_body.h"
#include "kernel/occ_call.h"
#include "kernel/occ_geom.h"

// Both functions check their input first, then run the modelling inside KernelGuard and hand
// bodies to the caller only once it has succeeded. The first sweeps two curves into sheets and
// sections the sheets with each other; the second sections a body with a plane. The first clears
// *out before it looks at the curves, so a later failure leaves null there, and it keeps a single
// edge. The second collects its edges aside and adds them to the caller's list at the end, keeping
// what the list already holds.
KernelResult KernelSectionCurves(const BodyData* first, const BodyData* second, const Pt3D& firstVector,
                                 const Pt3D& secondVector, double /*tolerance*/, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (first == nullptr || second == nullptr)
        return KernelResult::Failure(KERR_NO_BODY, "a source curve has no kernel curve");
    // The lengths are tested as "not greater than", so a NaN length is refused as well as a zero
    // one.
    if (!KernelUsablePoint(firstVector) || !KernelUsablePoint(secondVector) ||
        !(firstVector.Length() > 1e-9) || !(secondVector.Length() > 1e-9))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "a sweep direction has no length");
    return KernelGuard("KernelSectionCurves", KERR_MAKE_SHAPE, [&]() {
        // The vector's length bounds the sheet: a line on the x axis with the vector (0, 0, 10)
        // covers z = 0 to 10 only, so a second sheet lying wholly at z = 20 ends in "do not meet".
        BRepPrimAPI_MakePrism a(first->Shape(), ToVec(firstVector));
        BRepPrimAPI_MakePrism b(second->Shape(), ToVec(secondVector));
        if (!a.IsDone() || !b.IsDone())
            return KernelResult::Failure(KERR_MAKE_SHAPE, "a curve could not be swept");
        // Standard_False holds the computation back, because the approximation setting has to be
        // in place before Build runs.
        BRepAlgoAPI_Section section(a.Shape(), b.Shape(), Standard_False);
        section.Approximation(Standard_True);
        section.Build();
        if (!section.IsDone())
            return KernelResult::Failure(KERR_NOT_DONE, "the swept curves could not be sectioned");
        // Only the explorer's first edge is used. When the sheets meet in several edges, which one
        // comes first follows from the section shape, not from a position or length chosen here.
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

KernelResult KernelPlanarSliceEdges(const BodyData* body, const Pt3D& planePoint,
                                    const Pt3D& planeNormal, std::vector<BodyData*>& edges) {
    if (body == nullptr)
        return KernelResult::Failure(KERR_NO_BODY);
    if (!KernelUsablePoint(planePoint) || !KernelUsablePoint(planeNormal) ||
        !(planeNormal.Length() > 1e-12))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "the plane has no normal");
    // Declared outside the guarded call so that bodies made before a failure can still be reached
    // and deleted below.
    std::vector<BodyData*> made;
    const KernelResult r = KernelGuard("KernelPlanarSliceEdges", KERR_MAKE_SHAPE, [&]() {
        BRepAlgoAPI_Section section(body->Shape(), gp_Pln(ToPnt(planePoint), ToDir(planeNormal)),
                                    Standard_False);
        section.Approximation(Standard_True);
        section.Build();
        if (!section.IsDone())
            return KernelResult::Failure(KERR_NOT_DONE, "the body could not be sliced");
        // A plane that misses the body leaves nothing to explore, so the loop does not run and the
        // call still succeeds.
        for (TopExp_Explorer x(section.Shape(), TopAbs_EDGE); x.More(); x.Next())
            if (BodyData* edge = NewBodyData(TopoDS::Edge(x.Current())))
                made.push_back(edge);
        return KernelResult::Success();
    });
    if (!r.ok()) {
        for (BodyData* b : made)
            GEI_DeleteAcisEntity(b);
        return r;
    }
    edges.insert(edges.end(), made.begin(), made.end());
    return r;
}
