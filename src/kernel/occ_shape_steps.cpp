// The shared steps of the local operations: unwrap and a recorded Boolean step.
#include "kernel/occ_shape_steps.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepTools_History.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Iterator.hxx>

// Takes one compound layer off a shape (a lone compound inside stays as it is; an empty one comes
// back itself), and runs a fuse or cut whose result replaces the caller's shape, so that
// successive steps can build on one another in one history.
TopoDS_Shape OccUnwrapped(const TopoDS_Shape& shape) {
    if (shape.IsNull() || shape.ShapeType() != TopAbs_COMPOUND)
        return shape;
    TopoDS_Shape only;
    int count = 0;
    for (TopoDS_Iterator it(shape); it.More(); it.Next(), ++count)
        only = it.Value();
    return count == 1 ? only : shape;
}

namespace {

template <class Op>
bool RunStep(TopoDS_Shape* shape, const TopoDS_Shape& tool, BRepTools_History* history) {
    TopTools_ListOfShape args, tools;
    args.Append(*shape);
    tools.Append(tool);
    Op op;
    op.SetArguments(args);
    op.SetTools(tools);
    op.Build();
    // Leaves before the history or the shape is written, so a failed step records nothing.
    if (!op.IsDone() || op.HasErrors())
        return false;
    // Only the argument's sub-shapes are recorded; what becomes of the tool's faces and edges is
    // not in the history.
    if (history)
        history->Merge(args, op);
    *shape = op.Shape();
    return true;
}

}  // namespace

bool OccAddOrCut(TopoDS_Shape* shape, const TopoDS_Shape& tool, bool add, BRepTools_History* history) {
    if (!shape)
        return false;
    return add ? RunStep<BRepAlgoAPI_Fuse>(shape, tool, history)
               : RunStep<BRepAlgoAPI_Cut>(shape, tool, history);
}
