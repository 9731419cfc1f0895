// SolidClass: the one entity class behind every solid of a document. Its kind is the header's
// subtype byte; its definition is its points, the typed fields below, SolidParam records and
// typed links; it owns its kernel body, facet cache and display curves.
#pragma once

#include <cstdint>
#include <memory>

#include <optional>
#include <vector>

#include "base/qen_list.h"
#include "document/ent_data.h"
#include "document/links/feature_refs.h"
#include "document/flag_data.h"
#include "kernel/kernel_types.h"
#include "math/pt3d.h"
#include "model/body_entity.h"
#include "solids/solid_param.h"

class FaceListClass;
class SurfClass;
struct LwPrimitive;

// Solid kinds (the subtype byte) that code outside a family's own files tests by number.
constexpr uint8_t SOLID_KIND_LATHE = 1;
constexpr uint8_t SOLID_KIND_SWEEP = 3;
constexpr uint8_t SOLID_KIND_EXTRUDE = 4;
constexpr uint8_t SOLID_KIND_BODY = 16;           // imported, converted or flattened
constexpr uint8_t SOLID_KIND_ASSEMBLY = 45;
constexpr uint8_t SOLID_KIND_HISTORY_RESULT = 53; // never made by this program
constexpr uint8_t SOLID_KIND_UNION = 200;
constexpr uint8_t SOLID_KIND_SUBTRACT = 201;
constexpr uint8_t SOLID_KIND_INTERSECT = 202;
constexpr uint8_t SOLID_KIND_SPLIT_PART = 204;     // a piece of a split
constexpr uint8_t SOLID_KIND_SPLIT = 205;          // the split solid that owns the pieces
constexpr uint8_t SOLID_KIND_TRIM = 228;
constexpr uint8_t SOLID_KIND_SKETCH = 237;

// Feature states.
constexpr uint8_t SOLID_FEATURE_ACTIVE = 0;
constexpr uint8_t SOLID_FEATURE_SUPPRESSED = 1;
constexpr uint8_t SOLID_FEATURE_UNSUPPRESSING = 2;
constexpr uint8_t SOLID_FEATURE_FAILED = 3;

// Rebuild guard values.
constexpr uint8_t SOLID_GUARD_IDLE = 0;
constexpr uint8_t SOLID_GUARD_DISPLAY_BUILT = 1;
constexpr uint8_t SOLID_GUARD_REBUILDING = 2;

// Silhouette settings; the refine mark is added to the stored value.
constexpr uint8_t SOLID_SILHOUETTE_NONE = 0;
constexpr uint8_t SOLID_SILHOUETTE_ON = 1;
constexpr uint8_t SOLID_SILHOUETTE_AUTO = 2;
constexpr uint8_t SOLID_REFINE_MARK = 100;

// Request flags of a solid's pick (the pick filter's pickFlags): body vertices, edges, faces,
// isolines and silhouettes.
constexpr uint16_t SOLID_PICK_POINTS = 1;
constexpr uint16_t SOLID_PICK_EDGES = 2;
constexpr uint16_t SOLID_PICK_FACES = 4;
constexpr uint16_t SOLID_PICK_ISOLINES = 16;
constexpr uint16_t SOLID_PICK_SILHOUETTES = 32;

// The view a solid's silhouettes were made for: the direction towards the eye (unit length)
// and, in perspective, the eye itself; not known before any were made or after an undo.
struct SolidSilhouetteCamera {
    bool known = false;
    bool perspective = false;
    Pt3D sight;
    Pt3D eye;
};

// The parts of a solid's drawing: all of it, its opaque faces alone, or all but those faces.
enum class SolidDrawPart : uint8_t { kAll, kFaces, kRest };

class SolidClass : public BodyEntity {
public:
    // Every field at its default, display settings from the solid display preferences, the
    // axes from the current work plane. The kind is left for the maker to set.
    SolidClass();
    // Frees the display data, deletes the body, the lists with their items, the facet cache
    // and the texts.
    ~SolidClass() override;
    SolidClass(const SolidClass&) = delete;
    SolidClass& operator=(const SolidClass&) = delete;

    // ---- overrides of the entity operations ----------------------------------------------
    // Stored form of the solid record (solid_record.cpp).
    int16_t WriteData(DocumentStream* s, uint8_t type, int16_t formatVersion) override;
    int16_t ReadData(DocumentStream* s, uint8_t type) override;
    // Undo, transforms, copies, links and pen (solid_edit.cpp).
    int16_t UndoAction(int16_t kind, int32_t argument) override;
    int16_t Transform(int16_t mode, const Matrix3D* matrix) override;
    // Takes over another solid's definition (the entity's copy-from slot).
    int16_t ClearCache(EntData* other) override;
    int16_t CopyFrom(EntData* other) { return ClearCache(other); }
    EntData* CloneTransformed(const Matrix3D* transform) override;
    int16_t DetachLinks(int16_t saveUndo, int16_t demote) override;
    void SetPenRecord(const RGB8* colour) override;
    // Transforms the facet cache in place (and with curvesToo the display curves) when they
    // can follow the matrix exactly, then refreshes face lists, extents and dependants; false
    // (nothing changed) for a mirror, a non-uniform scale or a degenerate matrix.
    bool TransformFacets(const Matrix3D* matrix, bool curvesToo);
    // The target takes copies of the source's facets and its display curves transformed by
    // the matrix; the target's edge records are numbered from its body.
    static void CloneDisplayData(const SolidClass* source, SolidClass* target,
                                 const Matrix3D* matrix);
    // Display, extents, picking and faceting (solid_display.cpp).
    void SetDisplayQuality(int16_t q) override;
    int16_t Tessellate(int16_t mode, int32_t a, int32_t b) override;
    // The mode of Tessellate that brings only the silhouettes up to the current view.
    static constexpr int16_t kSilhouettesOnly = 1000;
    // The display of a solid just read: its edge and isoline curves, its facets only when asked
    // (a display that shows none facets it when it first draws it), and, with silhouettesLater
    // and the automatic setting, no silhouettes: they are left to the background for the view
    // that shows the solid (SilhouettesLater), the frames drawing it without them meanwhile.
    int16_t BuildReadDisplay(bool facets, bool silhouettesLater);
    void UpdateExtents(int16_t flags) override;
    void GetExtents(int16_t mode, Pt3D* min, Pt3D* max) override;
    int16_t HitTest(SelFilter* filter, const double* pickBox, SelHit* hit) override;
    // Saves the user clip planes and lifts those that spare this solid (not in mode 33, a
    // section cap's pass), draws the passes, then restores the clip planes.
    void DrawGeometry(int16_t mode) override;
    // One part of DrawGeometry, in the same clip-plane bracket: the opaque faces alone (drawn
    // only where the whole drawing would draw them before its curves), or the rest. The two
    // parts draw what the whole does.
    void DrawGeometryPart(int16_t mode, SolidDrawPart part);
    // A new copy of the facet cache that the caller owns; null without facets.
    FaceListClass* GetFaceList() override;
    // The pick of the solid's faces, edges, vertices and display curves by the filter's
    // pickFlags (SOLID_PICK_...): a box pick (click false) hits the faces whose edge curves all
    // lie in the box (kind 6, face id, also added to the sub-selection) and the edges inside it
    // (kind 5, edge id), at most 1000 of each; a click tries the body's vertices (kind 4), then
    // the edge (5), isoline (2) and silhouette (7) curves, then the facets and, without facets,
    // the kernel's ray (kind 6), the first hit deciding. Without a hit a primitive answers the
    // grips in the box. HitTest takes a pick of every hit (multiHit) as a box pick.
    int16_t PickTest(SelFilter* filter, const double* pickBox, SelHit* hit, bool click);
    // Adds (id, kind) to the sub-selection unless it is there.
    void AddSubSelection(int32_t id, int16_t kind);
    // The faces a feature made (those its first input lacks) become its sub-selection; the
    // solid is marked highlighted.
    void SelectNewFaces();
    // Display curves: silhouettes brought up to the current view (automatic setting) or made
    // when there are no curves; the sub-selection's faces and edges marked on the curves; the
    // curves drawn with the solid's pen; facet outlines; facet normals as arrows.
    void RefreshSilhouettes();
    // Whether a drawing while the view moved left out silhouettes that were out of date (their
    // hidden-line pass is not run for every frame of a drag); answers and clears the mark. The
    // tool that moved the view redraws once the drag ends.
    static bool TakeSilhouettesDeferred();
    // Whether the silhouettes were made for the current view: its number and its camera.
    bool SilhouettesFitTheView() const;
    // Whether automatic silhouettes out of date for the view wait for the end of the drag: a
    // frame drawn while the view moves over shaded faces leaves them out.
    bool SilhouettesWaitForTheDrag() const;
    // Brings the out-of-date automatic silhouettes of the solids among the entities up to the
    // current view (several at a time), as their drawing would. A frame does it before it sets
    // up its projection, so that it draws them without making them one by one.
    static void BringSilhouettesUpToView(const std::vector<EntData*>& entities);
    // Whether the solid's next display (a whole one, or the refresh of a drawing) makes its
    // silhouettes for the current view.
    bool MakesSilhouettesNext(bool wholeDisplay) const;
    void HighlightSubEntities();
    // While the view moves, edges whose faces were just drawn from their coarse triangles are
    // drawn from the same meshing (DrawCoarseEdges) where each would be a plain line in the
    // solid's pen; the other curves, and all of them otherwise, are drawn as ever.
    void DrawCurves(int16_t mode, bool copyHighlight);
    // The edge curves' segments of the coarse meshing in the colour and width the first edge
    // curve is drawn with; false when they cannot stand for the edge curves (then nothing is
    // drawn): the faces not just drawn coarse, a drawing other than the plain one of an opaque
    // solid in a shaded mode while the view moves, a colour of the display's own, a patterned
    // pen or arrowheads, an edge curve with marks, or edges the meshing did not give.
    bool DrawCoarseEdges(int16_t mode, bool copyHighlight, bool coarseShown);
    // While the view moves and the silhouettes wait for the drag's end: the outline of the
    // faces for the frame's own view, from the curved triangles of the coarse meshing when the
    // faces were just drawn from it, else from the facets, in the pen the curves take.
    void DrawMovingOutline(int16_t mode, bool coarseShown);
    void DrawFacetEdges();
    void DrawNormals();
    // The solid's cut by a plane: the plane filled in the solid's colour for the mode (a
    // sketch: its profile curves), its sub-selection marked on its curves; nothing in the
    // hidden-line modes.
    void DrawAsPlane(int16_t mode, SurfClass* plane);
    // The passes of DrawGeometry inside the clip-plane bracket; a sketch's linked curves.
    void DrawPasses(int16_t mode, SolidDrawPart part = SolidDrawPart::kAll);
    void DrawSketchCurves(int16_t mode);
    // Draws the solid where its feature chain ends (the chain preview); answers whether it was
    // in place already.
    bool DrawAtChainEnd();
    // The entity's regenerate slot: SolidClass::Regenerate.
    int16_t Changed() override { return Regenerate(); }
    const char* SetNameAlias(const char* text) override { return SetName(text); }
    const char* GetNameAlias(char* dst, int32_t len) override { return GetName(dst, len); }
    // The kind's display name, with "_<id>" when withId is set. With dst and len > 0 at most
    // len - 1 characters are copied and dst is answered; otherwise a shared buffer that the
    // next call overwrites.
    const char* GetDefaultName(char* dst, int32_t len, int16_t withId) override;

    // ---- regeneration (solid_regen.cpp) ----------------------------------------------------
    // Rebuilds the body from the definition: 1 success, 0 failure; 1 without work while
    // regeneration is switched off.
    int16_t Regenerate();
    // Makes sure a solid that display code is about to use has its body and display; 0 only
    // when it had to regenerate and that failed.
    int16_t EnsureBody();
    // Before a rebuild: finds the referenced faces and edges again (ResolveFeatureRefs); after
    // a successful one: takes the references anew (CaptureFeatureRefs). Kinds 53 and 205 keep
    // none and answer 1.
    int16_t PreRebuildFixup();
    int16_t PostRebuildFixup();
    // With restore, gives the stored face and edge ids to the body in body order; then refills
    // both lists from the body. Answers 1.
    int16_t SyncFaceLists(bool restoreIds);
    // Refill id vectors 1 and 2 with the ids of the edges and faces the feature made.
    void RebuildNewEdgeIds();
    void RebuildNewFaceIds();
    // Those ids as the last refill left them: empty lists before any (a solid read from a
    // document holds none, and keeps no room for them).
    const qenList& NewEdgeIds() const;
    const qenList& NewFaceIds() const;
    // Replaces both (two empty ones leave no room held when none was).
    void SetNewIds(const std::vector<int32_t>& edges, const std::vector<int32_t>& faces);
    // The chain preview: the body moves to where the chain's end puts it, a copy of it kept
    // (nothing when a copy is kept already); and the kept copy comes back (nothing without
    // one). Both answer the solid.
    SolidClass* PlaceAtChainEnd();
    SolidClass* RestoreChainPlacement();

    // ---- parameter records ---------------------------------------------------------------
    // Changes the record of the param id in place, or appends a fresh one with the id and
    // (unless the code is 9) the field; false when the list cannot be made or grown.
    bool SetParam(int16_t code, int32_t paramId, int32_t intValue, double realValue);
    // The first record with the id; null when there is none.
    SolidParam* FindParam(int32_t paramId) const;
    int32_t GetParamCount() const { return Params ? Params->GetCount() : 0; }
    SolidParam* GetParamAt(int32_t index) const;

    // ---- display settings ----------------------------------------------------------------
    int16_t GetSilhouette() const { return static_cast<int16_t>(SilhouetteMode % SOLID_REFINE_MARK); }
    // Stores the value (modulo 100), keeping the refine mark.
    void SetSilhouette(int16_t value);
    bool HasRefineMark() const { return SilhouetteMode >= SOLID_REFINE_MARK; }
    void SetRefineMark(bool on);

    // ---- other accessors -----------------------------------------------------------------
    void SetAttrIndex(int16_t index) { AttrIndex = index; }
    int16_t GetAttrIndex() const { return AttrIndex; }
    // Negative values are ignored.
    void SetAttrValue(double value) {
        if (value >= 0.0)
            AttrValue = value;
    }
    double GetAttrValue() const { return AttrValue; }
    // axes[0] becomes the X axis, axes[1] the Y axis; nothing when null.
    void SetWorkPlaneAxes(const Pt3D* axes);
    uint8_t GetKind() const { return Header.subtype; }
    void SetKind(uint8_t kind) { Header.subtype = kind; }
    static bool IsPrimitiveKind(int32_t kind);
    bool IsPrimitive() const { return IsPrimitiveKind(Header.subtype); }
    // The values of the profile solids (extrusions, thin extrusions, cutouts, add-ons):
    // dimension 1 the depth, dimension 2 the draft angle or wall thickness, dimensions 5 to 7
    // the direction. The setters answer the previous value; a depth or a direction within
    // 1e-8 of zero is not stored. The direction is answered normalised and stored as given.
    double GetProfileDepth() const { return Dim[0]; }
    double SetProfileDepth(double depth);
    double GetProfileDim2() const { return Dim[1]; }
    double SetProfileDim2(double value);
    Pt3D GetProfileDirection() const;
    Pt3D SetProfileDirection(const Pt3D& direction);
    // Texts 1 and 2 (copied; null or "" clears).
    void SetText1(const char* text);
    void SetText2(const char* text);

    // ---- display data --------------------------------------------------------------------
    // Empties the isoline, silhouette and edge curve lists and drops the facets.
    void ClearDisplay();
    // Empties the facet cache, frees the shaded data made from it and marks the solid for
    // refaceting.
    void ClearFacets();
    // Facets the body into the facet cache when the facets are stale or missing (facet state 2:
    // the kernel's default surface tolerance; 3: the spare value 1 and full refinement). True
    // only when it built them now.
    bool Facet();
    // Frees the shaded display data: mesh buffers, flat arrays, render primitive.
    void FreeShadedData();
    // Faceter callbacks, called face by face by the kernel faceter: the face's counts (frees
    // the shaded data; finds or adds the face's record, keeping what it holds), then its nodes
    // (position and normal), then its polygons (corner 3 -1 for a triangle).
    int16_t MeshBeginCounts(int32_t faceId, int32_t nodeCount, int32_t polygonCount);
    int16_t MeshAddNodeXYZ(int32_t faceId, double x, double y, double z);
    int16_t MeshAddNormal(int32_t faceId, double x, double y, double z);
    int16_t MeshAddFacet(int32_t faceId, const int32_t corners[4]);

    // ---- what the kernel glue asks of a solid (BodyEntity) ----------------------------------
    // The body while the type code is the solid's; it is the solid's own.
    BodyData** KernelSlot() override { return IsType(QEN_SOLID) ? &Body : nullptr; }
    bool OwnsKernelBody() const override { return true; }
    // The facet cache, dropped through ClearFacets and made again through Tessellate.
    bool KeepsFacets() const override { return IsType(QEN_SOLID) != 0; }
    FaceListClass* FacetCache() const override { return FaceList; }
    void DropFacets() override { ClearFacets(); }
    void Refacet() override;
    bool FacetsWithOwnRefinement() const override { return HasRefineMark(); }
    // A SolidMeshSink (solids/solid_mesh_sink.h).
    EntityMeshSink* NewMeshSink(bool countOnly) override;
    qenList* EdgeRecordList() override { return &EdgeRecords; }
    // Dimensions Dim, options S1 to S4, reference id 1 and the X and Y axes.
    FeatureFieldSlots FeatureFields() override;
    // From another solid: the silhouette setting, the isoline counts and the shading record
    // (its flags and values, not its arrays).
    void CopyClassAttributesFrom(const EntData* source) override;
    // The feature of the solid's chain that made the blamed edge (GEI_AppendFeatureName).
    void AppendBlamedFeatureName(const KernelResult& result, char* buffer,
                                 int32_t capacity) override;
    // The record carries the body when Solid_ShouldSaveBody holds; the old record announced it
    // in the SAT block when, besides, the solid has kernel data and a body.
    bool SavesBodyWithRecord() override;
    bool AnnouncesSatBody() override;
    // Awaits the body its record announced (SolidRecord_AwaitsBody), or holds a stand-in.
    bool TakesSatBody() override;
    void ForgetAwaitedSatBody() override;

    // ---- fields, in the order of the solid's data record ----------------------------------
    MeshBuffers MeshBufs;                 // analysis overlays: arrays and their percentages
    DisplayArrays Display;                // triangle arrays of the shaded display
    uint8_t FacetingForDisplay = 0;       // set while the shaded display facets the solid
    uint8_t DisplayFacetLevel = 255;      // display level the facets were last checked at
                                          // (255: check again at the next drawing)
    int32_t FlatCount = 0;                // count of the renderer's arrays below
    int32_t* FlatIndices = nullptr;       // arrays handed to the renderer (MemAlloc'd)
    float* FlatValues = nullptr;
    LwPrimitive* RenderPrimitive = nullptr;      // renderer primitive, released with the display data
    FaceListClass* FaceList = nullptr;    // facet cache (owned); may be null
    BodyData* Body = nullptr;             // kernel body (owned); replaced through GEI_SetEntity
    int32_t RefId1 = -1;                  // persistent id of the face a feature acts on
    int32_t RefId2 = 0;                   // second persistent id
    int16_t S1 = 0, S2 = 0, S3 = 0, S4 = 0;  // kind options
    Pt3D XAxis{1.0, 0.0, 0.0};            // frame of the solid
    Pt3D YAxis{0.0, 1.0, 0.0};
    double Dim[7] = {0, 0, 0, 0, 0, 0, 0};   // sizes by kind (inches, degrees)
    Pt3D ExtraPt[4];                      // kind-specific points
    int16_t ExtraShort[2] = {0, 0};
    int32_t ExtraInt[2] = {0, 0};
    uint8_t Reversed = 0;                 // normals reversed: the faceter negates them
    uint8_t SilhouetteMode = SOLID_SILHOUETTE_AUTO;  // silhouette setting (+100 refine mark)
    uint8_t FacetsStale = 1;              // facet state: 1 stale, 0 current, 2 and 3 special
    // Not stored: the silhouettes for the current view are made in the background (the frames
    // neither make them nor wait for them); cleared when they are made.
    bool SilhouettesLater = false;
    int16_t IsoU = 0, IsoV = 0;           // isolines per face
    qenList EdgeCurves;                   // curve entities of the body's edges (owned)
    qenList EdgeIds{static_cast<int32_t>(sizeof(int32_t)), 10};  // body's edge ids, body order
    qenList FaceIds{static_cast<int32_t>(sizeof(int32_t)), 10};  // body's face ids, body order
    qenList SilhouetteCurves;             // silhouettes for SilhouetteView (owned)
    qenList IsoCurves;                    // u/v isolines (owned)
    uint8_t SilhouetteView = 0;
    // The camera of SilhouetteView they were made for: turning the view without changing its
    // number puts them out of date as well.
    SolidSilhouetteCamera SilhouetteCamera;
    int32_t SilhouetteTime = 0;           // ticks of the last silhouette computation
    qenList* Params = nullptr;            // SolidParam items; made on the first SetParam
    uint8_t RebuildGuard = SOLID_GUARD_IDLE;
    uint8_t FeatureState = SOLID_FEATURE_ACTIVE;
    // (The small fields of the record's later part sit here together, out of its order.)
    int16_t AttrIndex = -1;               // material index (-1 none)
    uint8_t ChainPreview = 0;
    uint8_t SavedBodyFlag = 0;
    // Feature references of the faces and edges the parameter records name; no list until the
    // first capture or a read.
    std::optional<std::vector<FeatureRef>> FeatureRefs;
    char* Text1 = nullptr;                // stored with the solid, not interpreted
    char* Text2 = nullptr;
    double AttrValue = 0.0;               // density (0 none)
    BodyData* SavedBody = nullptr;
    // Edge records of the body (edge id and the two faces), filled by the kernel adapter.
    qenList EdgeRecords{static_cast<int32_t>(sizeof(SolidEdgeRecord)), 10};

private:
    // Tessellate's work: the display curves (only the silhouettes for the silhouettes-only
    // mode), the silhouettes only with silhouettesNow, the facets only with facets.
    int16_t BuildDisplay(int16_t q, bool facets, bool silhouettesNow);
    // The ids of the edges and faces the feature made, apart from the solid: made at the first
    // refill or copy of them.
    struct FeatureMadeIds {
        qenList edges{static_cast<int32_t>(sizeof(int32_t)), 10};
        qenList faces{static_cast<int32_t>(sizeof(int32_t)), 10};
    };
    FeatureMadeIds& FeatureMade();
    std::unique_ptr<FeatureMadeIds> featureMade_;
};

// The record form of a solid's definition kept for undo; it holds its own copy of the body.
struct SolidState {
    BodyData* body = nullptr;
};
// Deletes the body held by a saved solid state and clears its pointer.
void GEI_DeleteCachedBody(SolidState* state);

// The centroid of the entity's body; the origin without a body or when the query fails.
Pt3D Solid_GetBodyPosition(EntData* entity);

namespace LinkMgr {
// Whether two solids, both with links, are related through the roots of their feature chains:
// both roots have the same first parent (of any kind), or one root's first parent, or that
// parent's first parent, is the other root.
bool SharesRootParent(EntData* a, EntData* b);
}  // namespace LinkMgr

#include "solids/features/solid_chain.h"

// The silhouettes that the displays of a run of solids are about to make for the current view,
// made several at a time before the run (the kernel's workers read the bodies only, nothing of
// the document); each display then takes its own. Lives for the run: the silhouettes not taken
// go with it.
class SolidSilhouettesAhead {
public:
    // wholeDisplay: the run makes the solids' whole displays (Tessellate), else it draws them.
    SolidSilhouettesAhead(const std::vector<EntData*>& entities, bool wholeDisplay);
    ~SolidSilhouettesAhead();
    SolidSilhouettesAhead(const SolidSilhouettesAhead&) = delete;
    SolidSilhouettesAhead& operator=(const SolidSilhouettesAhead&) = delete;
};
