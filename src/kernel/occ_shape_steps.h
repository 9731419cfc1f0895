// Small steps the kernel's local operations share: unwrapping a one-solid compound and adding
// or cutting a tool with the step recorded in a history. OCCT inside: include only from
// src/kernel/*.cpp.
#pragma once

#include <TopoDS_Shape.hxx>

class BRepTools_History;

// The one shape a compound holds when it holds only one, else the shape itself.
TopoDS_Shape OccUnwrapped(const TopoDS_Shape& shape);

// Adds the tool to the shape (add) or cuts it out of it, merging the step into the history.
// False, with the shape unchanged, when the Boolean fails.
bool OccAddOrCut(TopoDS_Shape* shape, const TopoDS_Shape& tool, bool add, BRepTools_History* history);
