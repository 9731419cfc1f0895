// Whether shapes stay inside the kernel's modelling range when they are moved, scaled or
// offset: coordinates below 1e100 (the range of KernelUsablePoint) and sizes above the
// kernel's resolution and not lost in the rounding of their coordinates (the rule of
// KernelUsablePlacement). OCCT inside: include only from src/kernel/*.cpp.
#pragma once

#include <TopoDS_Shape.hxx>
#include <gp_GTrsf.hxx>
#include <gp_Trsf.hxx>

// Whether the shape, moved by the transform, keeps every coordinate inside the range and, when
// it has an extent, an extent the kernel can resolve where it then lies. An empty shape does.
bool KernelKeepsRange(const TopoDS_Shape& shape, const gp_Trsf& trsf);
bool KernelKeepsRange(const TopoDS_Shape& shape, const gp_GTrsf& trsf);
// Whether the shape grown by the distance on every side stays inside the range.
bool KernelGrownKeepsRange(const TopoDS_Shape& shape, double distance);
// The extents of the shape's box along x, y and z (0 for an empty shape).
void KernelShapeExtents(const TopoDS_Shape& shape, double extents[3]);
