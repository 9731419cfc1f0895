// The edges of a body gathered into one new wire body.
#include "kernel/ops/body_wireframe.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

#include "kernel/occ_body.h"
#include "kernel/occ_call.h"

// Gathers the body's edges into a compound, then deep-copies it so the new body handed back
// through out shares no geometry with the source.
KernelResult KernelBodyEdgesWire(const BodyData* body, BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    if (body == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "no body");
    // A body without edges is a success that leaves *out null, so callers must test the pointer as
    // well as the result.
    if (body->Edges().Extent() == 0)
        return KernelResult::Success();
    return KernelGuard("KernelBodyEdgesWire", KERR_MAKE_SHAPE, [&]() {
        TopoDS_Compound edges;
        BRep_Builder builder;
        builder.MakeCompound(edges);
        // Map indices start at 1, and keys are unique, so an edge shared by two faces is added
        // once.
        for (int i = 1; i <= body->Edges().Extent(); ++i) {
            const TopoDS_Shape& edge = body->Edges().FindKey(i);
            // Degenerated edges, such as a sphere's poles, have no 3D curve to contribute.
            if (edge.IsNull() || BRep_Tool::Degenerated(TopoDS::Edge(edge)))
                continue;
            builder.Add(edges, edge);
        }
        // Add only references the source's edges; the copy gives them their own curves and
        // vertices.
        BRepBuilderAPI_Copy copier(edges);
        if (!copier.IsDone())
            return KernelResult::Failure(KERR_MAKE_SHAPE);
        BodyData* made = NewBodyData(copier.Shape());
        if (made == nullptr)
            return KernelResult::Failure(KERR_OUT_OF_MEMORY);
        *out = made;
        return KernelResult::Success();
    });
}
