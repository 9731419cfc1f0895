// Extrusions and revolutions of profile bodies: straight extrusions with draft, extrusions up to
// a face or up to a body, by a distance along the profile's normal, and revolutions; and the
// wire helpers of the sweeps. The features of solids built on these (add-ons and cutouts united
// with or subtracted from a blank) are in solids/features/solid_sweeps.h.
#pragma once

#include <cstdint>

#include "kernel/kernel_types.h"
#include "math/pt3d.h"

// Degrees to radians with the program's factor (360 degrees give 6.283185307179586).
inline constexpr double kDegreesToRadians = 0.017453292519943295;
inline constexpr double KernelRadians(double degrees) {
    return degrees * kDegreesToRadians;
}

// ---- body-level cores ---------------------------------------------------------------------
// The solid swept from the faces of a sheet body along the vector; a non-zero draft (radians,
// positive tapers inward) slants the side faces about the profile's plane. An inside-out result
// is reversed. Ids of the profile carried through the sweep and the draft.
KernelResult KernelExtrudeFace(const BodyData* face, const Pt3D& vector, double draft,
                               BodyData** out);
// The same sweep ended by the surface of a face of another body (1-based face in kernel
// order of target): the sweep is taken past the surface and the part beyond it cut away.
KernelResult KernelExtrudeToFace(const BodyData* face, const Pt3D& vector, double draft,
                                 const BodyData* target, int32_t targetFace, BodyData** out);
// The same with the sweep taken exactly the vector's length before the cut: a drafted sweep
// stops short of its apex. KERR_NOT_DONE when that sweep does not reach the surface.
KernelResult KernelExtrudeToFaceWithin(const BodyData* face, const Pt3D& vector, double draft,
                                       const BodyData* target, int32_t targetFace,
                                       BodyData** out);
// The solid (or sheet, for a wire) turned about the axis by the angle (radians; 2 pi or more
// is a full turn). With a draft (radians, below a right angle; positive inward) the profile,
// which must then be one planar face and turn less than a full turn, is offset in its plane
// as it turns: by the distance its centre travels times the tangent of the draft, so at the
// end its boundary has moved that far inward (holes outward); the result is swept through
// the offset profiles. KERR_BAD_ARGUMENT for a draft of another profile or of a full turn;
// KERR_MAKE_SHAPE when the offset closes the profile before the end of the turn.
KernelResult KernelRevolve(const BodyData* profile, const Pt3D& axisPoint, const Pt3D& axisDir,
                           double angle, double draft, BodyData** out);
// Reverses a body whose volume is below 1e-14 (turned inside out). 1 when reversed.
int16_t KernelFixInsideOut(BodyData* body);

// ---- the extrusion step and the wire helpers of the sweeps ---------------------------------
// The most edge copies a profile wire takes.
inline constexpr int32_t kMaxWireEdges = 200;
// A direction within this (cosine) of a planar profile's normal is the normal.
inline constexpr double kNormalDirectionCos = 0.999999;
// The most faces GEI_KeepProfileFaces gathers.
inline constexpr int32_t kMaxKeptFaces = 100;

// A wire body of copies of the first kMaxWireEdges edges of the body, chained in order (the
// dropped edges are logged once). When the copies do not chain, the planar sheet that covers the
// body's own edges; null when that fails too. The caller owns the result.
BodyData* GEI_EdgesToWire(const BodyData* body);
// A one-edge wire of a copy of the first edge of the body's first wire; KERR_NOT_FOUND without
// a wire or an edge.
KernelResult GEI_FirstEdgeWire(const BodyData* body, BodyData** out);
// The faces of the swept body on which some edge of the profile lies (relation A 0), at most
// kMaxKeptFaces, as one body; null when none does. Ids carried.
BodyData* GEI_KeepProfileFaces(const BodyData* swept, const BodyData* profile);
// Whether a profile is swept obliquely along the vector: false only for a single planar face
// whose normal lies within kNormalDirectionCos of the vector (either way). A vector against
// that normal negates *distance. A single face that is not planar sets *rigid.
bool GEI_ExtrudeDirectionCheck(const BodyData* profile, const Pt3D& vector, double* distance,
                               bool* rigid);
// The profile's faces (or the whole profile) swept by the distance along the normal of its
// first face at the middle of the face (against it for a negative distance), with the draft
// (radians) on the side faces; an inside-out result is reversed. Ids carried.
KernelResult KernelSweepByDistance(const BodyData* profile, double distance, double draft,
                                   BodyData** out);
// The profile swept along the vector past the body and cut where it first reaches the body:
// the pieces of the sweep outside the body that touch the profile. KERR_NOT_DONE when the
// sweep does not meet the body. Ids carried.
KernelResult KernelSweepUpToBody(const BodyData* profile, const Pt3D& vector, double draft,
                                 const BodyData* upTo, BodyData** out);
// Cuts a sweep of the profile where it reaches the body: the sweep keeps the pieces that touch
// the profile and lie outside the body. KERR_NOT_DONE when the sweep does not meet the body.
// Ids carried.
KernelResult KernelSplitSweepByBody(BodyData* swept, const BodyData* profile,
                                    const BodyData* upTo);
