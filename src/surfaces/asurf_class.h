// The kernel-surface entity: its body slot, facet cache state, edge records, the feature fields
// the adapter reads, its regeneration for the kinds built so far (the planar surface of curve
// loops, the sheet of one face, the transformed copy), its transforms and transformed clones,
// its face selector and whether it is planar. The surfaces subsystem completes it.
#pragma once

#include <cstdint>

#include "base/qen_list.h"
#include "document/ent_data.h"
#include "kernel/kernel_types.h"
#include "kernel/spline_surf_data.h"
#include "math/pt3d.h"
#include "model/body_entity.h"

class FaceListClass;
// Surface kinds (the subtype byte) built so far.
constexpr uint8_t ASURF_KIND_SOURCE_GONE = 29;  // a face sheet whose source is gone
constexpr uint8_t ASURF_KIND_PROFILE = 36;      // a planar region bounded by curve loops
constexpr uint8_t ASURF_KIND_FACE_SHEET = 57;   // a sheet holding a copy of one face
constexpr uint8_t ASURF_KIND_BEND = 70;         // a body bent about an axis line
constexpr uint8_t ASURF_KIND_PATH_BEND = 71;    // a body bent onto a path curve
constexpr uint8_t ASURF_KIND_SPLINE_DATA = 225; // a spline face kept as its own NURBS record

// Values of the face selector (option value 1).
constexpr int16_t ASURF_ALL_FACES = -1;     // every face (thickening)
constexpr int16_t ASURF_ON_FACE = 1;        // a profile surface attached to a face
constexpr int16_t ASURF_COVER_AT_ONCE = 10; // the loop builder covers all curves in one piece

// The state after a failed rebuild (the surface keeps its last body).
constexpr uint8_t ASURF_STATE_FAILED = 3;

// Two unit normals closer than this (dot product) count as one direction (IsPlanar).
inline constexpr double kPlanarNormalDot = 0.999;

class ASurfClass : public BodyEntity {
public:
    ASurfClass();
    // Deletes the body through GEI_DetachEntity, and the facet cache.
    ~ASurfClass() override;
    ASurfClass(const ASurfClass&) = delete;
    ASurfClass& operator=(const ASurfClass&) = delete;

    // Empties the facet cache's records and marks the surface for refaceting
    // (surfaces/surf_facets.cpp).
    void DropFacets() override;
    bool HasOwnFacetQuality() const { return OwnFacetQuality != 0; }
    // Sets the display quality (the facets are dropped when it changes), keeping the
    // own-quality marker.
    void SetFacetQuality(int16_t quality);
    // Facets the body into the cache unless it is current and holds a face: true when the
    // cache is current afterwards (surfaces/surf_facets.cpp).
    bool Facet();

    // The entity's regenerate slot: Regenerate.
    int16_t Changed() override { return Regenerate(); }

    // ---- transforms and copies (surfaces/asurf_transform.cpp) -----------------------------
    // Mode 1 with references moves the referenced points by the translation (a spline-data
    // surface then rebuilds from them). Otherwise the directions, the points and the body
    // follow the matrix (a transformed copy composes it into its stored transform and rebuilds
    // from its source); a rigid motion or uniform scale moves the facets in place, anything
    // else rebuilds. Dependants are told unless the mode is 3.
    int16_t Transform(int16_t mode, const Matrix3D* matrix) override;
    // A new kind-225 surface (new id, not highlighted, not in the document) holding a copy of
    // the body under the matrix, the points and directions transformed, the facets carried
    // along where they can follow the matrix.
    EntData* CloneTransformed(const Matrix3D* transform) override;
    // The body by the matrix's type: 1 move, 2 rotate, 4 scale, 8 mirror, otherwise the whole
    // matrix. 1 done.
    int16_t TransformBody(const Matrix3D* matrix);
    // The facets follow a rotation, translation or uniform scale in place (normals as
    // vectors), the shaded arrays are dropped, extents and dependants told. False (nothing
    // changed) for any other matrix or without facets to move.
    bool TransformDisplayData(const Matrix3D* matrix);
    // Gives target a deep copy of the facet cache; target's edge records follow its body.
    void CopyDisplayTo(ASurfClass* target) const;
    // A spline-data surface (kind 225 with its record): the points become the record's control
    // points and the body is rebuilt from them. 0 for other surfaces.
    int16_t SyncSplinePoints();
    // Header and point records through the common recorder (kinds 1 to 5).
    int16_t UndoAction(int16_t kind, int32_t argument) override;
    // The record in native documents: the frame and, until the surface has a record of its
    // own, empty class data exactly as a kept record of this type (its length field alone),
    // so that every reader takes it. The body travels in the document's kernel-data block
    // (GEI_SaveBodyBlock); ReadData skips class data it does not know.
    int16_t WriteData(DocumentStream* s, uint8_t type, int16_t formatVersion) override;
    int16_t ReadData(DocumentStream* s, uint8_t type) override;
    // Turns the surface over: the reversed state switches, the body is reversed and the
    // facets are dropped. Twice gives the surface back as it was.
    void Reverse() override;
    // Rebuilds the body by kind: 1 success, 0 failure (the last body kept, state failed); 1
    // without work while regeneration is switched off. The stale inputs are rebuilt first; a
    // kind without a rebuilder here regenerates with success.
    int16_t Regenerate();
    // Whether the first face of the body is a plane, or a free-form face whose normals at the
    // 10 x 10 fractions i/9, j/9 of its parameter box all lie within kPlanarNormalDot of the
    // normal at the middle.
    bool IsPlanar();
    // The frame of a planar surface: the middle of its first face, the face's normal and two
    // axes in its plane. 0 (outputs untouched) when the surface is not planar.
    int16_t ComputeFrame(Pt3D* origin, Pt3D* xAxis, Pt3D* yAxis, Pt3D* normal);
    // The unit normal of the first face at the middle of its parameter box (fractions 0.5,
    // 0.5). 0 (normal untouched) without a face or where the normal cannot be had.
    int16_t GetNormal(Pt3D* normal);

    // The face selector: -1 all faces, 0, 1, ... one face; 10 covers all curves at once. Held
    // in option value 1 (the loop builder's build option, 1 marking a profile on a face).
    int16_t FaceSelector() const { return OptionValue[0]; }
    void SetFaceSelector(int16_t value) { OptionValue[0] = value; }

    // ---- what the kernel glue asks of a kernel surface (BodyEntity) -------------------------
    // The body while the type code is the surface's; it is the surface's own.
    BodyData** KernelSlot() override { return IsType(QEN_ASURFACE) ? &Body : nullptr; }
    bool OwnsKernelBody() const override { return true; }
    bool KeepsFacets() const override { return IsType(QEN_ASURFACE) != 0; }
    FaceListClass* FacetCache() const override { return FaceList; }
    // Marks the facets stale and facets again (Facet).
    void Refacet() override;
    bool FacetsWithOwnRefinement() const override { return HasOwnFacetQuality(); }
    // A SurfaceMeshSink (surfaces/surf_facets.h).
    EntityMeshSink* NewMeshSink(bool countOnly) override;
    qenList* EdgeRecordList() override { return &EdgeRecords; }
    // Dimension and option values, the face id and the X and Y axes.
    FeatureFieldSlots FeatureFields() override;
    // GetNormal.
    int16_t FirstFaceNormal(Pt3D* normal) override { return GetNormal(normal); }

    BodyData* Body = nullptr;  // the body slot (owned)
    FaceListClass* FaceList = nullptr;  // facet cache (owned); may be null
    MeshBuffers MeshBufs;      // analysis overlays: arrays and their percentages
    DisplayArrays Display;     // triangle arrays of the shaded display
    uint8_t FacetingForDisplay = 0;  // set while the shaded display facets the surface
    int8_t DisplayFacetLevel = -1;   // display level the facets were last checked at (-1:
                                     // check again at the next drawing)
    uint8_t FacetsStale = 1;
    uint8_t OwnFacetQuality = 0;
    uint8_t State = 0;         // 0, or ASURF_STATE_FAILED after a failed rebuild
    qenList EdgeRecords{static_cast<int32_t>(sizeof(SolidEdgeRecord)), 10};

    // Feature fields, their meaning by surface kind (the subtype byte).
    double Dimension[7] = {};    // dimension values 1 to 7
    int16_t OptionValue[4] = {}; // option values 1 to 4
    int32_t FaceId = 0;          // a face or edge id, or a flag
    int32_t FaceIndex = 0;       // > 0: the face (counted from 0) used as a profile face
    double FaceU = 0.0, FaceV = 0.0;  // surface parameters at the face id
    Pt3D XAxis{1.0, 0.0, 0.0};   // the local frame's X axis (also a sweep direction)
    Pt3D YAxis{0.0, 1.0, 0.0};
    Pt3D PlaneNormal{0.0, 0.0, 1.0};
    Pt3D SecondDirection;
    uint8_t Reversed = 0;        // toggled with the body each time the normals are flipped

    // The NURBS record of a spline-data surface (kind 225); empty for other kinds.
    SplineSurfData SplineData;
    // Fit settings of a surface fitted through its own point grid (the entity's points, FitCountU
    // rows of FitCountV points).
    double FitTolerance = 0.0;
    int16_t FitCountU = 0;
    int16_t FitCountV = 0;
    // Join settings of a surface healed from several surfaces (GEI_HealSurfaces): the mode
    // (nonzero simplifies), the tolerance gaps are sewn up to, the tolerance the sewn faces
    // are fixed at (0: not fixed) and a third setting whose integer part, when not 0, makes
    // the result tolerant.
    int16_t JoinMode = 0;
    double JoinTolerance = 0.001;
    double JoinTolerance2 = 0.0;
    double JoinSetting3 = 0.0;
};

// A new kernel surface (subtype 225, not added to any document) holding an open body of faces;
// 1 when made (*out), 0 with *out null for a closed body or one without faces.
int16_t GEI_BodyToSurface(BodyData* body, ASurfClass** out);

// The rebuild of a face sheet (kind 57): the faces with the id in dimension value 1 of the
// source (parent by LINK_COPY, else by LINK_PROFILE) copied into the surface; when none has
// that id, the first face, whose id is stored back. Without a source the kind becomes 29 and
// the rebuild fails; with one it succeeds.
int16_t SurfRegen_Kind57(ASurfClass* surface);

// The rebuild of the bent surfaces (surfaces/surf_bend.cpp), parents by LINK_SOLID_BEND: role 1
// the source body, role 2 the axis line (kind 70) or the path curve (kind 71). Kind 70: with
// the line, the X axis becomes its point 1 - point 0 and point 0 its point 0 (a line of no length
// is refused with a report before anything is written); then the source is bent. Kind 71: the
// source laid onto the path. 0 on failure, the last body kept.
int16_t SurfRegen_Bend(ASurfClass* surface);
