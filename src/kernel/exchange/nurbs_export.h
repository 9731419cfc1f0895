// NURBS export data of faces: what the writers of trimmed-patch formats need of every face, a
// normalised NURBS record (knots 0..1, control points in world coordinates, premultiplied by
// their weights) and its trimming loops.
#pragma once

#include <cstdint>
#include <vector>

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
KernelResult GEI_FaceNurbsRecord(const KernelRef& face, int16_t kind, bool normalise,
                                   SplineSurfData* record, double uRange[2], double vRange[2]);

// ---- faces to write ---------------------------------------------------------------------
// The faces of one entity to write, with the bodies they belong to: a spline copy of the
// entity's body and the untrimmed sheets made for its four-sided faces. The bodies are deleted
// with the set (or by Clear), so the faces are valid while the set lives.
class NurbsFaceSet {
public:
    std::vector<KernelRef> faces;

    NurbsFaceSet() = default;
    ~NurbsFaceSet() { Clear(); }
    NurbsFaceSet(const NurbsFaceSet&) = delete;
    NurbsFaceSet& operator=(const NurbsFaceSet&) = delete;
    NurbsFaceSet(NurbsFaceSet&& other) noexcept;
    NurbsFaceSet& operator=(NurbsFaceSet&& other) noexcept;

    // Deletes the bodies and forgets the faces.
    void Clear();
    // The set takes the body over (null does nothing).
    void Adopt(BodyData* body);
    // Moves the other set's faces and bodies to the end of this one.
    void Append(NurbsFaceSet&& other);
    int32_t BodyCount() const { return static_cast<int32_t>(bodies_.size()); }

private:
    std::vector<BodyData*> bodies_;
};

// Appends the faces of a spline copy of the body to *out, each four-sided single-loop face
// replaced by an untrimmed face through its four edges. On failure *out is as it was.
KernelResult KernelFaceToNurbsData(const BodyData* body, NurbsFaceSet* out);

// An untrimmed face through the four edges of a face that has one loop of exactly four edges:
// the Coons patch of the edges as B-splines, else GEI_NetFaceFromEdges. *out receives a new
// one-face sheet (caller owns it), or stays null when the face is not four-sided or no patch
// could be made (the face itself serves). A failure only when the face cannot be read.
KernelResult GEI_UntrimFourSidedFace(const KernelRef& face, BodyData** out);
// The net through edges 0 and 2 and edges 1 and 3 of a four-edged single-loop face: the same
// patch with the two families, else the filling of the four edges. *out as above.
KernelResult GEI_NetFaceFromEdges(const KernelRef& face, BodyData** out);
// A new one-face sheet (caller owns it) holding the face made ready for its NURBS record by
// its kind: a plane converted to a spline (kept with keepPlane), a cone or cylinder untrimmed
// when four-sided, a sphere or torus converted and then untrimmed. Whatever is still no
// B-spline after that is converted, so every face gives a record.
KernelResult GEI_PrepareFaceForNurbs(int16_t kind, bool keepPlane, const KernelRef& face,
                                     BodyData** out);

// ---- trimming loops -----------------------------------------------------------------------
// The map of a face's parameters onto the unit square of its export record: u' = su u + ou,
// v' = sv v + ov.
struct NurbsParamMap {
    double su = 1.0, ou = 0.0, sv = 1.0, ov = 0.0;
};
// The map for a surface kind and the ranges of its B-spline surface: a plane keeps its
// proportions (0.1 + k (u - umin), k = 0.8 / max(du, dv)), any other kind is stretched onto
// 0..1 in both directions. Identity for an empty range.
NurbsParamMap NurbsParamMapFor(int16_t kind, const double uRange[2], const double vRange[2]);

// For every loop of the face (in the kernel's order, coedges in loop order) the parameter-space
// edges of its coedges: each coedge's 2D curve cut to the part the coedge uses, running along
// the coedge, mapped, and lifted to z = 0 as a B-spline edge. One new edge body per coedge
// (caller owns them); a coedge without a 2D curve gives none. Loops without edges are left out.
KernelResult KernelFaceParamEdges(const KernelRef& face, const NurbsParamMap& map,
                                  std::vector<std::vector<BodyData*>>* loops);
// The parameter-space edge of the edge with the id on the face (unmapped); *out null when the
// edge is not on the face.
KernelResult KernelFaceEdgeParamEdge(const KernelRef& face, int32_t edgeId, BodyData** out);
// For every loop of the face the edges of its coedges in loop order, as references into the
// face's body (an edge used twice, as a seam, comes twice).
KernelResult KernelFaceLoopEdges(const KernelRef& face,
                                 std::vector<std::vector<KernelRef>>* loops);
