// Body-level operations of the kernel adapter: making, copying, deleting, combining and
// transforming bodies. Every operation that makes a new shape carries the face and edge ids of
// its inputs through the operation's history; a failure leaves the inputs as they were.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "kernel/kernel_types.h"
#include "math/matrix3d.h"
#include "math/pt3d.h"

// ---- making bodies ----------------------------------------------------------------------
// An axis-aligned block between two corners (a positive size in each direction).
KernelResult KernelMakeBlock(const Pt3D& corner1, const Pt3D& corner2, BodyData** out);
// A cylinder (topRadius == baseRadius) or a cone between two centres.
KernelResult KernelMakeCylinderCone(const Pt3D& base, const Pt3D& top, double baseRadius,
                                    double topRadius, BodyData** out);
KernelResult KernelMakeSphere(const Pt3D& centre, double radius, BodyData** out);
KernelResult KernelMakeTorus(const Pt3D& centre, const Pt3D& axis, double majorRadius,
                             double minorRadius, BodyData** out);
// A planar sheet body bounded by a closed polygon (at least 3 points, not repeating the first).
KernelResult KernelMakePolygonSheet(const Pt3D* points, int32_t count, BodyData** out);
// A wire body through points (an open polyline of count - 1 straight edges; closed when
// `closed` is set).
KernelResult KernelMakePolylineWire(const Pt3D* points, int32_t count, bool closed,
                                    BodyData** out);
// A body holding one vertex.
KernelResult KernelMakePointBody(const Pt3D& point, BodyData** out);

// ---- copies, deletion, Booleans ---------------------------------------------------------
// A copy with its own geometry; ids, colours and refinement come along. With withMesh the
// source's triangulation comes along too (copied), where the source has one.
KernelResult KernelCopyBody(const BodyData* source, BodyData** out, bool withMesh = false);
// A copy of a face, edge or vertex (or a whole body) as a body of its own; ids come along.
KernelResult KernelCopyEntity(const KernelRef& entity, BodyData** out);
// A wire body made of copies of all the edges of a body (a wire, an edge, or a body's edges).
KernelResult KernelMakeWire(const BodyData* source, BodyData** out);
// Reverses the body in place (a solid turns inside out, a sheet's faces turn over); ids stay.
KernelResult KernelReverseBody(BodyData* body);
// Removes the ids, drops the facets and deletes the body; null does nothing.
void GEI_DeleteAcisEntity(BodyData* body);
// How many kernel bodies (of every kind: solids, sheets, wires, edges) exist now; for leak
// checks.
int32_t KernelLiveBodyCount();
// The heap a body record's own maps hold (its face, edge and vertex maps, ids and sub-shape
// colours), for the memory checks; 0 for null.
size_t KernelBodyMapBytes(const BodyData* body);

// Keeps a failure from naming a body its caller is about to delete: a blame on an entity of
// one of `going` is forgotten (code and detail stay). `copy`, when given, is going too; it is a
// KernelCopyBody of `kept`, and a blame on it names kept's same entity instead while the copy's
// faces, edges and vertices still match kept's (a copy lists its sub-shapes in its source's
// order, with the same ids), so the report still names the user's face; otherwise that blame
// is forgotten as well.
KernelResult KernelForgetBlame(KernelResult r, std::initializer_list<const BodyData*> going,
                               const BodyData* copy = nullptr, const BodyData* kept = nullptr);

// Holds a body for a scope and deletes it at the end unless it was released.
struct BodyHolder {
    BodyData* body = nullptr;
    BodyHolder() = default;
    explicit BodyHolder(BodyData* b) : body(b) {}
    ~BodyHolder() { GEI_DeleteAcisEntity(body); }
    BodyHolder(const BodyHolder&) = delete;
    BodyHolder& operator=(const BodyHolder&) = delete;
    BodyData* Release() {
        BodyData* b = body;
        body = nullptr;
        return b;
    }
};

enum class KernelBooleanOp : int16_t { Unite = 0, Subtract = 1, Intersect = 2 };
// The Boolean of two bodies into a new body; ids carried from a (first) and b.
KernelResult KernelBoolean(KernelBooleanOp op, const BodyData* a, const BodyData* b,
                           BodyData** out);

// ---- transforms (in place: the body keeps its handle and ids) ---------------------------
KernelResult KernelTranslateBody(BodyData* body, const Pt3D& vector);
// Rotation about the axis through a point, angle in degrees (right-handed).
KernelResult KernelRotateBody(BodyData* body, const Pt3D& point, const Pt3D& axis,
                              double degrees);
// Mirror in the plane through a point with a normal.
KernelResult KernelMirrorBody(BodyData* body, const Pt3D& point, const Pt3D& normal);
// Scaling about a centre: uniform when the three factors agree within 1e-6, else the general
// (affine) transform. Factors whose result leaves the modelling range (coordinates beyond
// 1e100, or an extent shrunk below the kernel's resolution) are refused with
// KERR_BAD_ARGUMENT, as are moves that take the body out of it.
KernelResult KernelScaleBody(BodyData* body, double sx, double sy, double sz,
                             const Pt3D& centre);
// A program transform: type 1 translates by the translation row; any other type applies the
// whole matrix: exactly while its 3 x 3 part is a rotation (or reflection) times one scale,
// else through the general transform (the faces become B-splines). Singular or non-finite
// matrices are refused.
KernelResult KernelApplyMatrix(BodyData* body, const Matrix3D& matrix);
// The rotation and reflection flags that a program transform carries into the kernel.
void KernelTransformFlags(const Matrix3D& matrix, int16_t* rotation, int16_t* reflection);

// ---- spline conversion, sheets ----------------------------------------------------------
// The body with every face and edge converted to B-spline geometry (ids carried).
KernelResult KernelConvertToSpline(const BodyData* body, BodyData** out);
// A sheet body of one face (its 1-based place in kernel order); the face's id comes along.
KernelResult KernelSheetFromFace(const BodyData* body, int32_t faceIndex, BodyData** out);
// A body of one face of the body itself (1-based place; the face is shared, not copied) with
// the ids of the face and its edges and the face's colour, else the body's. Null when the
// place is out of range or the body cannot be made.
BodyData* KernelFaceSheet(BodyData* body, int32_t index);

// ---- simple queries ---------------------------------------------------------------------
// The axis-aligned box of the body in world space (tight, from the geometry). 0 when empty.
// Measured once and kept with the body until its shape changes.
int16_t KernelBodyBox(const BodyData* body, Pt3D* low, Pt3D* high);
// Measures the tight boxes of the bodies not yet measured several bodies at a time (on worker
// threads, which read the bodies only), so that the KernelBodyBox calls that follow find them.
void KernelMeasureBodies(const std::vector<BodyData*>& bodies);
// The diagonal of the body's plain box (from its geometry, not tight: a size to mesh and
// tessellate by, much cheaper than the tight box on curved bodies); kept with the body. 1 for
// an empty body.
double KernelBodySize(const BodyData* body);
// The corners of that plain box (it encloses the body, tolerances included, and may be looser
// than the tight box: a spline face is bounded by its poles); 0 when empty. Measured with the
// diagonal and kept with it.
int16_t KernelBodyPlainBox(const BodyData* body, Pt3D* low, Pt3D* high);
// Measures the plain boxes of the bodies not yet measured, several bodies at a time.
void KernelMeasurePlainBoxes(const std::vector<BodyData*>& bodies);
// The body transform (the placement of the shape) as a program matrix; identity when none.
Matrix3D KernelBodyTransform(const BodyData* body);
// Whether the kernel entity is a body (anything but a lone edge, which curves hold).
bool KernelIsBody(const BodyData* body);
// Whether the body is a wire or edge body (no faces, at least one edge).
bool KernelIsWireBody(const BodyData* body);
// The body's double-sided flag (sheets).
void KernelSetDoubleSided(BodyData* body, bool doubleSided);
bool KernelIsDoubleSided(const BodyData* body);
// A sheet body is single-sided unless made double-sided; true when it has faces but no solid.
bool KernelIsSheetBody(const BodyData* body);
