// The kernel-surface entity: its body slot, kind fields, display settings, facet cache state,
// display-curve lists, edge records, its record in documents (surfaces/asurf_record.cpp), its
// undo (surfaces/asurf_undo.cpp), names by kind, turning over, its transforms and transformed
// clones (surfaces/asurf_transform.cpp), regeneration by kind (surfaces/surf_regen.h) and
// whether it is planar.
#pragma once

#include <cstdint>

#include "base/qen_list.h"
#include "document/ent_data.h"
#include "kernel/kernel_types.h"
#include "kernel/spline_surf_data.h"
#include "math/dpt3d.h"
#include "math/pt3d.h"
#include "model/body_entity.h"

class CurveClass;
class DocumentStream;
class FaceListClass;
struct SelFilter;
struct SelHit;
struct MeshFace;
struct LwPrimitive;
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

// The silhouette mode byte: 0 none, 1 of the current view, 2 recomputed when the view changes;
// the marker is added when the surface carries display settings of its own.
constexpr uint8_t ASURF_SILHOUETTE_AUTO = 2;
constexpr uint8_t ASURF_OWN_SETTINGS = 100;

// The display state: the display curves must be built, are built, or a rebuild runs.
constexpr uint8_t ASURF_DISPLAY_STALE = 0;
constexpr uint8_t ASURF_DISPLAY_BUILT = 1;
constexpr uint8_t ASURF_DISPLAY_REBUILDING = 2;

// What a document read left for a surface's body (ASurfClass::PendingBody): it comes from the
// document's kernel data (old records), the surface is rebuilt from its parents (stored
// without it), or the stored body could not be read (the kernel side has told of it).
constexpr uint8_t ASURF_BODY_IN_DOCUMENT = 1;
constexpr uint8_t ASURF_BODY_REBUILD = 2;
constexpr uint8_t ASURF_BODY_UNREAD = 3;

// ReadFacets: counts that do not fit the block or data that runs out (what follows cannot be
// found), and indices out of range (the data was read past).
constexpr int16_t ASURF_FACETS_UNREADABLE = -2;
constexpr int16_t ASURF_FACETS_OUT_OF_RANGE = -1;

// Header display flags of surfaces: the control net (kind 225), curvature combs, facet normals.
constexpr uint8_t ASURF_SHOW_CONTROL_NET = 1;
constexpr uint8_t ASURF_SHOW_COMBS = 2;
constexpr uint8_t ASURF_SHOW_NORMALS = 4;

// The Tessellate mode of a view change, and the clamp of the curves' chord size.
constexpr int16_t kSurfaceViewChanged = 1000;
inline constexpr double kSurfaceMinCurveSize = 0.01;
inline constexpr double kSurfaceMaxCurveSize = 1000.0;

// Ticks from start to end on the program clock; a negative (clock gone back) or wrapped
// difference counts as 0 (surfaces/surf_display.cpp).
int32_t SurfDisplay_ElapsedTicks(uint32_t start, uint32_t end);
// Whether a display curve meets the pick box: a line by its defining segments, other curves by
// their display points (defining points without them); the point met goes to *at
// (surfaces/surf_pick.cpp).
bool SurfPick_CurveHit(EntData* curve, const double* pickBox, Pt3D* at);

// The tolerance a new surface holds in parameter 7.
inline constexpr double kSurfaceDefaultTolerance = 1e-6;

// Two unit normals closer than this (dot product) count as one direction (IsPlanar).
inline constexpr double kPlanarNormalDot = 0.999;

class ASurfClass : public BodyEntity {
public:
    // Display quality, iso counts, silhouette mode and transparency from the surfaces' display
    // preferences (2, 0, 0, 2 and off without them); the directions from the current work
    // plane (x and y without one); no arrowheads.
    ASurfClass();
    // Deletes the display curves, the facets, the body (GEI_DetachEntity), the facet cache and
    // the spline data.
    ~ASurfClass() override;
    ASurfClass(const ASurfClass&) = delete;
    ASurfClass& operator=(const ASurfClass&) = delete;

    // Frees the mesh buffers, the shaded arrays and the render primitive, empties the facet
    // cache's records and marks the surface for refaceting (surfaces/surf_facets.cpp).
    void DropFacets() override;
    // ---- display settings -------------------------------------------------------------------
    // The silhouette mode without the own-settings marker; setting one keeps the marker.
    uint8_t GetSilhouetteMode() const {
        return SilhouetteMode >= ASURF_OWN_SETTINGS ? SilhouetteMode - ASURF_OWN_SETTINGS
                                                    : SilhouetteMode;
    }
    void SetSilhouetteMode(uint8_t mode);
    bool HasOwnDisplaySettings() const { return SilhouetteMode >= ASURF_OWN_SETTINGS; }
    // Adds (true) or removes (false) the marker; answers the mode.
    uint8_t SetOwnDisplaySettings(bool own);
    bool HasOwnFacetQuality() const { return HasOwnDisplaySettings(); }
    // Sets the display quality (the facets are dropped when it changes), keeping the
    // own-settings marker.
    void SetFacetQuality(int16_t quality);
    // The entity's display-quality slot: the quality stored, the facets marked dirty and
    // dropped, the display curves to be built again.
    void SetDisplayQuality(int16_t quality) override;
    // Copies the looks of one surface to another: silhouette mode (with its marker), display
    // quality, pen, line style, the reversed flag and both iso counts.
    static void CopyDisplayAttrs(const ASurfClass* source, ASurfClass* target);
    // Sets the pen, and that of every display curve.
    void SetPenRecord(const RGB8* colour) override;
    // Deletes every curve of one display list and empties it.
    void ClearEdgeCurves();
    void ClearIsoCurves();
    void ClearSilhouetteCurves();

    // The kind's name (its language text, else text 3609 and the kind number), with "_<id>"
    // when asked; cut to the caller's buffer (a buffer of the entity's own without one).
    const char* GetDefaultName(char* dst, int32_t len, int16_t withId) override;
    // Cuts the links (undo of the kind when asked) and makes the surface a plain spline
    // surface (kind 225); 1.
    int16_t DetachLinks(int16_t saveUndo, int16_t demote) override;

    // ---- undo (surfaces/asurf_undo.cpp) -------------------------------------------------------
    // Kinds 1 points, 2 header flags, 3 removal, 5 one flag, 6 the surface's own fields (a
    // snapshot restored by RestoreSnapshot, then the links of a transformed copy, the points
    // and, for a spline-data surface, the transform); other kinds record nothing, those
    // outside 1..15 after the assertion.
    int16_t UndoAction(int16_t kind, int32_t argument) override;
    // The restore of a snapshot: the fields back, the current body and display curves kept,
    // facets and spline data to be made again on demand. 0 for an entity that is not a
    // kernel surface or a block of another size.
    static int16_t RestoreSnapshot(EntData* entity, void* data, int32_t size);

    // ---- the document record (surfaces/asurf_record.cpp) ------------------------------------
    // The record version written for a file version: 1 up to 2, 2 up to 5, 3 from 6 on.
    static int16_t RecordVersionFor(int16_t formatVersion);
    // Whether a version-3 record carries the body: always with "CompactFile" off, for a changed
    // or failed surface, format 0 and kinds 29, 224, 225 and 227; else only a surface without
    // parents or one with a child (a surface rebuilt from its parents is stored without it).
    bool ShouldWriteBody();
    // The facet mesh of an entity (GetMeshArrays) after counts its caller stored: vertices and
    // normals three floats each, then per facet four vertex and four normal indices (-1 as the
    // fourth of a triangle). Nothing without facets.
    static void WriteFacets(DocumentStream* s, uint8_t type, EntData* entity);
    // Reads what WriteFacets wrote for the three counts, at most bytesLeft bytes of the block
    // (checked before anything is allocated: vertices and normals 12 bytes, facets 32). 1 with
    // three new arrays (MemAlloc, the caller frees them), 0 with null arrays when a count is 0,
    // ASURF_FACETS_UNREADABLE when a count is negative or the counts do not fit the block or
    // the data runs out, ASURF_FACETS_OUT_OF_RANGE when an index is out of range (-1 only as
    // the fourth corner); nothing is kept then. A vertex count of 3 reads every facet as a
    // triangle.
    static int16_t ReadFacets(DocumentStream* s, uint8_t type, int32_t vertexCount,
                              int32_t normalCount, int32_t facetCount, int64_t bytesLeft,
                              DPt3D** vertices, DPt3D** normals, MeshFace** facets);
    // ---- display curves and facets (surfaces/surf_display.cpp) ------------------------------
    // Facets the body into the cache unless it is current and holds a face (dirty 2 without a
    // normal tolerance, 3 with the grid option): true when the cache is current afterwards.
    bool Facet();
    // Makes the display curves (display state built). Mode kSurfaceViewChanged (the view
    // turned) keeps the edge and iso curves when there are edge curves and makes only the
    // silhouettes; other modes make all three lists. Silhouettes (mode 1 or 2) of the current
    // view are timed on the program clock; with mode 2 those that took longer than 120 ticks
    // are kept rather than made again. Nothing while regeneration is switched off; a surface
    // without a body that has not failed is regenerated first. 1, 0 without a body.
    int16_t Tessellate(int16_t mode, int32_t a, int32_t b) override;
    // Before the curves are drawn: with silhouette mode 2 and another view than the silhouettes
    // were made for (another subtype, or the view turned to another direction), or without
    // edge and silhouette curves, Tessellate(kSurfaceViewChanged).
    void RefreshViewCurves();
    // Whether the silhouettes were made for the current view: its subtype, its direction and,
    // in perspective, its eye.
    bool SilhouettesFitTheView() const;
    // Before a frame sets up its depth range (drawn from the entities' boxes, which new
    // silhouettes change): automatic silhouettes made before and out of date now are made for
    // the view, as the drawing would.
    void BringSilhouettesUpToView();
    // The display data before drawing and picking: 1 at once while regeneration is off or the
    // curves are built, 0 while a rebuild runs; otherwise a surface without a body is
    // regenerated (still none, or a stale parent that could not be rebuilt: 0), then
    // Tessellate, the extents, 1.
    int16_t EnsureDisplayData();

    // ---- drawing (surfaces/surf_draw.cpp) ---------------------------------------------------
    // Nothing in display modes 7 and 8, while a rebuild runs, without a body or when the
    // display data cannot be made. Otherwise the facets shaded, the curves (or the facet
    // outlines in the facet-edge mode), the analysis overlays, the control net, curvature
    // combs and facet normals by the header flags, and the selection and reference marks.
    void DrawGeometry(int16_t mode) override;
    // Edge, silhouette and iso curves in the surface's pen, colour and layer, the silhouettes
    // first brought up to the view; with a role-5 reference first the named edges highlighted.
    void DrawCurves(int16_t mode);
    // Highlights the edge curves whose edge ids the role-5 references name, no others.
    void MarkPickedEdges();
    // The outline of every facet (three segments for a triangle, four for a quadrilateral).
    void DrawFacetEdges();
    // Kind 225: a dotted segment between each control point and the next in its row (u count
    // rows of v count points), the spline data extracted first when missing.
    void DrawControlNet();
    void DrawNetSegment(const Pt3D& a, const Pt3D& b);
    // The curvature comb of every edge and iso curve: the target's sample count (at most
    // 4000) mapped onto the surface, spikes by the comb scale and the polyline of their ends.
    void DrawCurvatureCombs();
    void DrawCurveComb(EntData* curve);
    // An arrow along the corner normal at every facet corner, 0.06 of the view's width long.
    void DrawFacetNormals();

    // ---- picking (surfaces/surf_pick.cpp) ----------------------------------------------------
    // In order, the first that hits: the control points of a shown control net (kind 225);
    // without an edge or face request PickFaces; PickCurves; the facets (the kernel's ray when
    // the cache is empty). An edge picked as an edge is referenced as role 5; a face request
    // whose hit was a curve names the first face of the body.
    int16_t HitTest(SelFilter* filter, const double* pickBox, SelHit* hit) override;
    // The faces of the body that are not beside an edge curve the pick meets (none when it
    // meets none), at most 100, each a hit of kind 6 (and a role-6 reference when the request
    // is neither the whole-entity nor the ray pick). 1 when one was collected.
    int16_t PickFaces(SelFilter* filter, const double* pickBox, SelHit* hit);
    // The first edge curve the pick meets: kind 5, index its edge id.
    int16_t PickEdgeCurves(const double* pickBox, SelHit* hit);
    // Edge curves (request bits 2 or 32), then iso curves (bit 16: kind 2, index the curve's
    // id) and silhouettes (bit 32: kind 7, index its position); the first hit decides.
    int16_t PickCurves(SelFilter* filter, const double* pickBox, SelHit* hit);

    // Grows the box over the points, every face's facet vertices and the display curves; a
    // surface without display curves takes its body's box too (surfaces/surf_facets.cpp).
    void GetExtents(int16_t mode, Pt3D* min, Pt3D* max) override;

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
    // The surface's record as one block (surfaces/asurf_record.cpp): 101, 0 when its body's
    // kernel data could not be written (the save fails).
    int16_t WriteData(DocumentStream* s, uint8_t type, int16_t formatVersion) override;
    // 101; 100 (dropped) for a record version outside 1..3 or the raw stream; 102 when the
    // record is cut short. Records of versions 1 and 2, and the empty class data of documents
    // that kept surface bodies in a block behind their sections, leave the surface waiting for
    // its body from the document (PendingBody).
    int16_t ReadData(DocumentStream* s, uint8_t type) override;
    // Turns the surface over: the reversed state switches, the body is reversed, the cached
    // facets are turned over in place (ReverseEntityFacets), the shaded arrays and render
    // primitive freed and the lights linked to the surface turned with it
    // (ReverseLinkedLights). Twice gives the surface back as it was.
    void Reverse() override;
    // The extents cache; display curves that are due are made first for a surface with a body
    // (never a rebuild from here), and with all of the flags 4, 8 and 16 every display curve's
    // extents are brought up to date before the surface's own.
    void UpdateExtents(int16_t flags) override;
    // The entity's copy slot: a copy of the other entity's body becomes this surface's (its
    // spline record, facets and display curves to be made again); 1, 0 when the other has no
    // body.
    int16_t ClearCache(EntData* other) override;
    // A new copy of the facet cache (the caller owns it); null without one.
    FaceListClass* GetFaceList() override;
    // The point of the body's faces nearest to the position, the face's normal there (by the
    // face's sense) and its surface parameters; outputs may be null. 0 when the nearest point
    // or the evaluation fails.
    int16_t ClosestPoint(const Pt3D& position, Pt3D* point, Pt3D* normal, double* u, double* v);
    // A spline-data surface (kind 225) without its record: the record is read from the body's
    // first face and its control points become the points (u count x v count). 1 when one was
    // made; 0 for other kinds, a surface that has one, or when the kernel cannot give one (told
    // to the user; nothing of it kept).
    int16_t EnsureSplineData();
    // Rebuilds the body by the row of its kind (surfaces/surf_regen.h): 1 success, 0 failure
    // (the last body kept, state failed); 1 without work while regeneration is switched off.
    // The stale inputs are rebuilt first (when that fails: 0 without state failed); a kind
    // without a rebuilder keeps its body and regenerates with success.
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
    // Records of versions 1 and 2 announce the body in the document's SAT block.
    bool AnnouncesSatBody() override;
    bool TakesSatBody() override;
    void ForgetAwaitedSatBody() override;

    BodyData* Body = nullptr;  // the body slot (owned)
    FaceListClass* FaceList = nullptr;  // facet cache (owned; made with the surface, null only
                                        // when memory ran out)
    MeshBuffers MeshBufs;      // analysis overlays: arrays and their percentages
    DisplayArrays Display;     // triangle arrays of the shaded display
    uint8_t FacetingForDisplay = 0;  // set while the shaded display facets the surface
    int8_t DisplayFacetLevel = -1;   // display level the facets were last checked at (-1:
                                     // check again at the next drawing)
    LwPrimitive* RenderPrimitive = nullptr;  // the renderer's primitive (owned)
    uint8_t FacetsStale = 1;   // facets dirty: 0 valid, 1 rebuild, 2 without a normal
                               // tolerance, 3 with the grid option
    uint8_t State = 0;         // 0, or ASURF_STATE_FAILED after a failed rebuild
    qenList EdgeRecords{static_cast<int32_t>(sizeof(SolidEdgeRecord)), 10};

    // Kind fields, their meaning by surface kind (the subtype byte). The record stores
    // parameters 1-7, kind values 1-2, kind words 1-2, the iso counts and the directions.
    double Dimension[7] = {0, 0, 0, 0, 0, 0, kSurfaceDefaultTolerance};  // parameters 1 to 7
                                 // (7: the tolerance; the Skin command's 10.0 marks an option)
    int16_t OptionValue[4] = {}; // kind words 1 and 2, then two option values of the commands
    int32_t FaceId = 0;          // kind value 1: a face or edge id, or a flag
    int32_t KindValue2 = -1;     // kind value 2: blend mode, index of a face body, ...
    int32_t FaceIndex = 0;       // > 0: the face (counted from 0) used as a profile face
    double FaceU = 0.0, FaceV = 0.0;  // surface parameters at the face id
    Pt3D XAxis{1.0, 0.0, 0.0};   // u direction: the local frame's X axis (a sweep direction)
    Pt3D YAxis{0.0, 1.0, 0.0};   // v direction
    Pt3D PlaneNormal{0.0, 0.0, 1.0};
    Pt3D SecondDirection;
    uint8_t Reversed = 0;        // toggled with the body each time the normals are flipped
    int16_t IsoU = 0;            // iso-parameter display lines per face along u and v
    int16_t IsoV = 0;
    uint8_t SilhouetteMode = ASURF_SILHOUETTE_AUTO;  // with ASURF_OWN_SETTINGS when own
    // The display curves (CurveClass items, owned by the surface, never in the document).
    qenList IsoCurves;
    qenList EdgeCurves;
    qenList SilhouetteCurves;
    int32_t SilhouetteTime = 0;  // ticks (1/60 s) the last silhouettes took
    int16_t SilhouetteView = 0;  // subtype of the view they were made for
    Pt3D SilhouetteEye;          // and the direction towards its eye (not stored: a view
                                 // turned freely keeps its subtype)
    // In a perspective view, the eye itself (its silhouettes change as it comes nearer).
    bool SilhouettePerspective = false;
    Pt3D SilhouetteEyePoint;
    uint8_t DisplayState = ASURF_DISPLAY_STALE;
    // What the document reader left for the body (ASURF_BODY_...); 0 once it has been dealt
    // with.
    uint8_t PendingBody = 0;
    // Set while UpdateExtents makes the display curves (their own extents update comes back).
    bool UpdatingExtents = false;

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
