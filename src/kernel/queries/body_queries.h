// Questions about a kernel body: containment, area, volume and mass properties, closedness,
// planar face properties, colours, the body transform and topology counts. Positions and
// vectors are in world space; lengths in model units.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/kernel_types.h"
#include "math/matrix3d.h"
#include "math/pt3d.h"

// The requested relative accuracy of every area and mass computation.
inline constexpr double kKernelMassAccuracy = 0.1 / 100.0;
// Edges and vertices whose tolerance exceeds this are the kernel's tolerant ones.
inline constexpr double kTolerantTolerance = 1e-4;

// 0 when the point lies outside the body, else 1 (also for a null body).
int16_t KernelPointInBody(const Pt3D& position, BodyData* body);
// The area of the body's faces, face by face with the integration exact for each (well
// within the accuracy 0.001); *area is 0 first. 1 on success.
int16_t KernelGetArea(BodyData* body, double* area);
// The area of a body, face or edge's faces (faces only); 1 on success, not reported.
int16_t GEI_GetKernelEntityArea(const KernelRef& entity, double* area);
// The volume of the body's solids; on failure *volume is -1.0 and the result 0.
int16_t GEI_BodyMassProps(BodyData* body, double* volume);

// Mass-property record: volume; centroid x, y, z; inertia xx, yy, zz, yz, zx, xy (about the
// centroid); the three principal moments; the three principal axes (3 components each); the
// relative accuracy achieved.
inline constexpr int32_t kMassRecordSize = 23;
// Fills record (kMassRecordSize doubles); true on success. On a failure (no body, no volume, a
// kernel failure) the result is false and *failure (when given) says why; nothing is written
// to record then. No record: false with *failure a success.
bool KernelMassProperties(BodyData* body, double* record, KernelResult* failure = nullptr);

// Whether the body is closed: every edge with a curve, other than a tolerant one, has at least
// two face uses (a seam counts twice). A body of one face and no edges is closed when the
// face has a surface. No faces: not closed. The tolerant edges met on the way (up to the first edge
// that leaves the body open) are appended to tolerantEdges when it is given.
bool KernelIsClosedBody(BodyData* body, std::vector<KernelRef>* tolerantEdges = nullptr);
// The tolerant edges of the body (tolerance above kTolerantTolerance), 1-based in kernel order,
// into edges (at most capacity); returns how many there are.
int32_t KernelTolerantEdges(const BodyData* body, int32_t* edges, int32_t capacity);

// Planar-face record: area; centroid x, y, z; first and second principal moment; first and
// second principal axis (x, y, z each); perimeter. A face that is not planar has only its
// area and perimeter; the eleven values between are 0.
inline constexpr int32_t kPlanarFaceRecordSize = 13;
int16_t KernelPlanarFaceProperties(const KernelRef& face, double* record);

// Colour attributes (channels 0..1). A face or edge without a colour of its own inherits the
// body's when inherit is set. 1 when a colour was found (the output is untouched otherwise).
void KernelSetColor(const KernelRef& entity, const KernelRgb& rgb);
int16_t KernelGetColor(const KernelRef& entity, int16_t inherit, KernelRgb* out);

// The transform of the body that owns the entity (identity when none). Shapes handed out by
// the adapter are already in world space; the transform says where the body was placed.
void GEI_GetBodyTransform(const KernelRef& entity, Matrix3D* out);
// Its inverse; out is left as it is when the body has no transform.
void GEI_GetInverseBodyTransform(const KernelRef& entity, Matrix3D* out);

// Number of topology items of a kind: 1 lumps, 2 shells, 3 loops, 4 faces, 5 wires, 6 edges,
// 7 coedges, 8 vertices, 9 tolerant edges, 10 tolerant coedges, 11 tolerant vertices; any
// other kind 0.
int32_t KernelCountTopology(BodyData* body, int16_t kind);
