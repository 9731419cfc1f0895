// NURBS export data of faces: what the writers of trimmed-patch formats need of every face, a
// normalised NURBS record (knots 0..1, control points in world coordinates, premultiplied by
// their weights) and its trimming loops.
#pragma once

#include <cstdint>

#include "kernel/kernel_types.h"
#include "kernel/spline_surf_data.h"
#include "math/pt3d.h"

// Surface kinds of a face as the export distinguishes them.
inline constexpr int16_t kNurbsSurfOther = 0;
inline constexpr int16_t kNurbsSurfPlane = 1;
inline constexpr int16_t kNurbsSurfCone = 2;    // cones and cylinders
inline constexpr int16_t kNurbsSurfSphere = 3;
inline constexpr int16_t kNurbsSurfTorus = 4;
inline constexpr int16_t kNurbsSurfSpline = 10;

// The kind of the face's surface (trimmed and offset surfaces by their basis); kNurbsSurfOther
// for anything else or a reference that is no face.
int16_t KernelFaceSurfaceKind(const KernelRef& face);

// The four control points of a plane patch, (0,0), (0,1), (1,0), (1,1), made a square of the
// longer side L (the shorter side lengthened along its own direction) and widened by L / 8 on
// every side, so that the face, mapped by 0.1 + 0.8 (u - umin) / max(du, dv), lies inside the
// patch's [0.1, 0.9] square.
void NurbsPlane_SquareWithMargin(Pt3D* points);

// Fills *record from the face's B-spline surface (KERR_BAD_ARGUMENT when the surface is no
// B-spline): control points in world coordinates; uRange and vRange the surface's parameter
// ranges. With normalise: knots mapped onto 0..1 and, for a rational surface, x, y and z of
// every point multiplied by its weight. A plane kind gets its patch squared with a margin.
// The record is unchanged on failure.
KernelResult KernelFaceNurbsRecord(const KernelRef& face, int16_t kind, bool normalise,
                                   SplineSurfData* record, double uRange[2], double vRange[2]);
