// The body record behind the opaque BodyData handle, and the id carry-over through an
// operation's history. OCCT inside: include only from src/kernel/*.cpp.
#pragma once

#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

#include <array>
#include <memory>
#include <vector>

#include "kernel/kernel_types.h"
#include "kernel/shape_maps.h"

class BRepTools_History;
struct KernelReadyFacets;

using ShapeIdMap = ShapeValueMap<int32_t>;
using ShapeRgbMap = ShapeValueMap<KernelRgb>;

// Counts the body records alive (KernelLiveBodyCount): a member of every BodyData.
struct BodyLiveCounter {
    BodyLiveCounter();
    BodyLiveCounter(const BodyLiveCounter&);
    BodyLiveCounter& operator=(const BodyLiveCounter&) = default;
    ~BodyLiveCounter();
};

struct BodyData {
    // The shape in world space; its root location is the body transform.
    const TopoDS_Shape& Shape() const { return shape_; }
    // Replaces the shape, rebuilds the face, edge and vertex maps in kernel order (the order of
    // TopExp::MapShapes) and drops everything keyed by the old sub-shapes: ids, sub-shape
    // colours and the faceting state. The body's own id, colour and refinement stay.
    void SetShape(const TopoDS_Shape& shape);

    // Adds a part to the body's compound in place and appends the part's faces, edges and
    // vertices to the maps (the kernel order a full rebuild would give). False, and nothing
    // changed, when the shape is not a compound that may be changed.
    bool AppendToCompound(const TopoDS_Shape& part);

    const ShapeIndexMap& Faces() const { return faces_; }
    const ShapeIndexMap& Edges() const { return edges_; }
    const ShapeIndexMap& Vertices() const { return vertices_; }
    const ShapeIndexMap& MapOf(KernelKind kind) const;

    // The sub-shape a reference names (the shape itself for a body reference); null when the
    // reference does not belong to this body or is out of range.
    TopoDS_Shape Resolve(const KernelRef& ref) const;
    KernelRef RefOf(KernelKind kind, int32_t index) {
        return KernelRef{this, kind, index};
    }
    // The reference of a sub-shape of this body (null when it is none of its faces, edges or
    // vertices).
    KernelRef RefOfShape(const TopoDS_Shape& sub);

    // The id of a face, edge or vertex; -1 when it has none.
    int32_t IdOf(const TopoDS_Shape& sub) const;
    void SetIdOf(const TopoDS_Shape& sub, int32_t id) { ids.Bind(sub, id); }

    ShapeIdMap ids;          // program ids of faces, edges (and vertices)
    int32_t ownId = -1;      // id of the body itself, for a body without faces and edges
    bool hasColor = false;   // colour of the whole body
    KernelRgb color;
    ShapeRgbMap subColors;   // colours of faces and edges
    bool doubleSided = false;
    bool hasRefinement = false;  // faceting refinement attached to the body
    FacetParams refinement;
    int16_t refinementFlag = 0;
    bool hasSplineRefinement = false;  // refinement attached to the body's spline faces
    double splineMaxEdge = 0.0;
    double splineNormalTolerance = 0.0;
    int16_t splineRefinementFlag = 0;
    bool meshed = false;     // the triangulation in the shape was made with these values
    double meshDeflection = 0.0;
    double meshAngle = 0.0;
    // The triangulation stays after the body's display faceting (KernelDropDisplayMesh): a
    // Boolean's result, which the next Boolean on it is likely to leave mostly unchanged, so
    // that the result of that Boolean meshes only its new and changed faces.
    bool keepsMesh = false;
    // The facets of that triangulation read out in advance (by the parallel meshing), for the
    // next faceting of the body to take; null when there are none.
    std::shared_ptr<const KernelReadyFacets> readyFacets;
    // The shape's tight box once measured (KernelBodyBox): whether it is, whether it is void,
    // and its low and high corners; dropped with the maps.
    mutable bool tightBoxKnown = false;
    mutable bool tightBoxVoid = false;
    mutable std::array<double, 6> tightBox{};
    // The diagonal of the shape's plain box (BRepBndLib::Add from its geometry, not the tight
    // one): the mesh size is a share of it. Negative until first asked; dropped with the maps.
    // The box itself (low and high corners) comes with it, void when plainBoxVoid.
    mutable double meshSizeDiagonal = -1.0;
    mutable bool plainBoxVoid = true;
    mutable std::array<double, 6> plainBox{};
    // The places (1-based, 0 for none) of the first two faces around each edge, by edge place
    // less one; made when first asked for and dropped with the maps. Null until then.
    std::shared_ptr<const std::vector<std::array<int32_t, 2>>> edgeFaces;

private:
    BodyLiveCounter live_;
    TopoDS_Shape shape_;
    ShapeIndexMap faces_;
    ShapeIndexMap edges_;
    ShapeIndexMap vertices_;
};

// A new body record holding the shape (caller owns it). Null for a null shape.
BodyData* NewBodyData(const TopoDS_Shape& shape);

// A double-sided sheet body of faces made over a body of boundary wires, one shell a face (the
// faces of separate boundaries share no edges): a lone face's shell, else a compound of the
// shells; the wires' ids are carried onto it. Null for no faces or when memory runs out.
BodyData* NewSheetBody(const std::vector<TopoDS_Face>& faces, const BodyData* wires);

// Carries ids (and sub-shape colours) of the inputs onto the faces, edges and vertices of out:
// a sub-shape that the history keeps, or modifies into one or more shapes of out, gives each of
// them its id (a split leaves the same id on every piece for the uniqueness pass); where
// several inputs land on one shape of out, the first input in input order that has an id wins.
// Removed and merely generated shapes carry nothing. A null history means every sub-shape of
// the inputs is carried as it is. The body's own id and colour come from the first input.
void PropagateIds(const std::vector<const BodyData*>& inputs, const BRepTools_History* history,
                  BodyData& out);

// The shapes given in groups of those sharing an edge or a vertex, directly or through others
// of the list (the solids of one compound, the cells of a split): each group in the order the
// shapes are given, the groups in the order of their first shape. Work that writes into edges
// (a mesh writes its polygons into them) runs a group on one thread.
std::vector<std::vector<size_t>> ShapesSharingEdges(const std::vector<const TopoDS_Shape*>& shapes);

// Moves the ids of a body onto a new shape through a history (used when a body is changed in
// place, as by a transform): the same rules as PropagateIds, then the body takes the shape.
void ReplaceShapeKeepingIds(BodyData& body, const TopoDS_Shape& shape,
                            const BRepTools_History* history);
