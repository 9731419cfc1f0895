// The validity check of a shape's topology and geometry (Open CASCADE's BRepCheck with its
// geometric controls), driven one sub-shape at a time: every sub-shape's result is made,
// checked in each shape it lies in and let go of by one worker, without the locks and the
// final walk of BRepCheck_Analyzer. OCCT inside: include only from src/kernel/*.cpp and tests.
#pragma once

#include <TopoDS_Shape.hxx>

// True when every check of every sub-shape of the shape found nothing (a face's one wire that
// certainly runs outward is not classified again): BRepCheck_Analyzer (geometric controls on)
// then calls the shape valid too. False when a check found something,
// failed or could not be run; the analyzer may still call such a shape valid (it reads only a
// part of what was found), which KernelShapeIsValid settles. parallel: the sub-shapes are
// checked several at a time on Open CASCADE's workers (a caller may bound them with a task
// arena); otherwise all on the calling thread.
bool KernelShapeChecksClean(const TopoDS_Shape& shape, bool parallel);

// The answer of BRepCheck_Analyzer(shape, true, parallel).IsValid(): the quick pass above,
// and the analyzer itself only where that found something. Throws what the analyzer throws.
bool KernelShapeIsValid(const TopoDS_Shape& shape, bool parallel);
