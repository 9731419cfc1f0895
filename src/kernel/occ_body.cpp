// The body record: its shape with the face, edge and vertex maps in kernel order, and the
// carrying of ids and colours from input bodies through an operation's history.
#include "kernel/occ_body.h"

#include "kernel/kernel_body.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include <BRepTools_History.hxx>
#include <BRep_Builder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopTools_ListOfShape.hxx>

namespace {

// Adds the faces, edges and vertices of a shape to the maps in the order TopExp::MapShapes gives
// them, and lets the arrays give back their slack.
void MapSubShapes(const TopoDS_Shape& shape, ShapeIndexMap& faces, ShapeIndexMap& edges,
                  ShapeIndexMap& vertices) {
    // The maps are not cleared here: SetShape empties them first, while AppendToCompound relies on
    // new shapes being numbered after those already present.
    for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next())
        faces.Add(it.Current());
    for (TopExp_Explorer it(shape, TopAbs_EDGE); it.More(); it.Next())
        edges.Add(it.Current());
    for (TopExp_Explorer it(shape, TopAbs_VERTEX); it.More(); it.Next())
        vertices.Add(it.Current());
    faces.ShrinkToFit();
    edges.ShrinkToFit();
    vertices.ShrinkToFit();
}

}  // namespace

// Everything derived from the former shape goes with it, ids and sub-shape colours included, so a
// caller that wants to keep those must copy them first, as ReplaceShapeKeepingIds does. The body's
// own id, colour and double-sided flag stay. A null shape leaves a body with empty maps.
void BodyData::SetShape(const TopoDS_Shape& shape) {
    shape_ = shape;
    faces_.Clear();
    edges_.Clear();
    vertices_.Clear();
    ids.Clear();
    subColors.Clear();
    meshed = false;
    readyFacets.reset();
    edgeFaces.reset();
    meshSizeDiagonal = -1.0;
    tightBoxKnown = false;
    if (shape_.IsNull())
        return;
    MapSubShapes(shape_, faces_, edges_, vertices_);
}

// Grows the body without mapping the whole compound again: only the new part is walked, and ids
// and colours already bound are kept. Cached mesh, edge-to-face and size data are dropped as in
// SetShape, because they describe the smaller compound.
bool BodyData::AppendToCompound(const TopoDS_Shape& part) {
    // The builder throws when asked to add to a shape that is not free, so that case is refused
    // beforehand along with null shapes and non-compounds.
    if (shape_.IsNull() || part.IsNull() || shape_.ShapeType() != TopAbs_COMPOUND ||
        !shape_.Free())
        return false;
    BRep_Builder().Add(shape_, part);
    meshed = false;
    readyFacets.reset();
    edgeFaces.reset();
    meshSizeDiagonal = -1.0;
    tightBoxKnown = false;
    MapSubShapes(part, faces_, edges_, vertices_);
    return true;
}

const ShapeIndexMap& BodyData::MapOf(KernelKind kind) const {
    switch (kind) {
    case KernelKind::Face:
        return faces_;
    case KernelKind::Edge:
        return edges_;
    default:
        return vertices_;
    }
}

TopoDS_Shape BodyData::Resolve(const KernelRef& ref) const {
    if (ref.body != this)
        return TopoDS_Shape();
    switch (ref.kind) {
    case KernelKind::Body:
        return shape_;
    case KernelKind::Face:
    case KernelKind::Edge:
    case KernelKind::Vertex: {
        const ShapeIndexMap& map = MapOf(ref.kind);
        // Indices count from 1, so 0 and anything past the map's extent resolve to a null shape.
        if (ref.index < 1 || ref.index > map.Extent())
            return TopoDS_Shape();
        return map(ref.index);
    }
    default:
        return TopoDS_Shape();
    }
}

// The inverse of Resolve. A body whose whole shape is a single face is answered as that face, not
// as the body, because the type is looked at first.
KernelRef BodyData::RefOfShape(const TopoDS_Shape& sub) {
    if (sub.IsNull())
        return KernelRef();
    KernelKind kind;
    switch (sub.ShapeType()) {
    case TopAbs_FACE:
        kind = KernelKind::Face;
        break;
    case TopAbs_EDGE:
        kind = KernelKind::Edge;
        break;
    case TopAbs_VERTEX:
        kind = KernelKind::Vertex;
        break;
    default:
        // Shells, wires, solids and compounds have no map of their own; they get a reference only
        // when they are the body's entire shape, in either orientation.
        return sub.IsSame(shape_) ? KernelRef::Of(this) : KernelRef();
    }
    const int32_t index = MapOf(kind).FindIndex(sub);
    return index > 0 ? KernelRef{this, kind, index} : KernelRef();
}

int32_t BodyData::IdOf(const TopoDS_Shape& sub) const {
    const int32_t* id = ids.Seek(sub);
    return id ? *id : -1;
}

namespace {
// Bodies are made and freed on several threads at a time (the decoding of an open).
std::atomic<int32_t> gLiveBodies{0};
}  // namespace

BodyLiveCounter::BodyLiveCounter() {
    ++gLiveBodies;
}
// A copy is destroyed like any other body, so it has to be counted too; otherwise the count would
// sink below the number alive.
BodyLiveCounter::BodyLiveCounter(const BodyLiveCounter&) {
    ++gLiveBodies;
}
BodyLiveCounter::~BodyLiveCounter() {
    --gLiveBodies;
}

int32_t KernelLiveBodyCount() {
    return gLiveBodies.load();
}

size_t KernelBodyMapBytes(const BodyData* body) {
    if (!body)
        return 0;
    return body->Faces().Bytes() + body->Edges().Bytes() + body->Vertices().Bytes() +
           body->ids.Bytes() + body->subColors.Bytes();
}

BodyData* NewBodyData(const TopoDS_Shape& shape) {
    if (shape.IsNull())
        return nullptr;
    // Allocation failure gives null instead of throwing, so callers have to check the result.
    BodyData* body = new (std::nothrow) BodyData();
    if (body)
        body->SetShape(shape);
    return body;
}

// Each face gets a shell of its own, so the sheets stay separate even where their edges meet. A
// null `wires` is allowed: PropagateIds skips it.
BodyData* NewSheetBody(const std::vector<TopoDS_Face>& faces, const BodyData* wires) {
    if (faces.empty())
        return nullptr;
    BRep_Builder builder;
    TopoDS_Compound sheets;
    builder.MakeCompound(sheets);
    for (const TopoDS_Face& f : faces) {
        TopoDS_Shell shell;
        builder.MakeShell(shell);
        builder.Add(shell, f);
        builder.Add(sheets, shell);
    }
    TopoDS_Shape result = sheets;
    // A lone face needs no compound around it; the body's shape is then the shell itself.
    if (faces.size() == 1)
        result = TopoDS_Iterator(sheets).Value();
    BodyData* body = NewBodyData(result);
    if (body == nullptr)
        return nullptr;
    PropagateIds({wires}, nullptr, *body);
    // Set after PropagateIds, which copies the flag from `wires` and would overwrite it.
    body->doubleSided = true;
    return body;
}

namespace {

// Gives `target` (a shape of out's maps) the id and colour of `source`, unless it has an id
// already (first input wins).
void CarryTo(const BodyData& in, const TopoDS_Shape& source, const TopoDS_Shape& target,
             const ShapeIndexMap& outMap, ShapeIdMap& outIds, ShapeRgbMap& outRgb) {
    if (!outMap.Contains(target))
        return;
    // Id and colour are bound independently, so a later input can still supply the colour of a
    // shape that got only its id from an earlier one.
    const int32_t* id = in.ids.Seek(source);
    if (id && !outIds.IsBound(target))
        outIds.Bind(target, *id);
    const KernelRgb* rgb = in.subColors.Seek(source);
    if (rgb && !outRgb.IsBound(target))
        outRgb.Bind(target, *rgb);
}

void CarryMap(const BodyData& in, const ShapeIndexMap& inMap,
              const BRepTools_History* history, const ShapeIndexMap& outMap,
              ShapeIdMap& outIds, ShapeRgbMap& outRgb) {
    for (int32_t i = 1; i <= inMap.Extent(); ++i) {
        const TopoDS_Shape& s = inMap(i);
        if (!in.ids.IsBound(s) && !in.subColors.IsBound(s))
            continue;
        // Without a history a shape can only carry over as itself; CarryTo drops it when the
        // output does not contain it.
        if (history == nullptr) {
            CarryTo(in, s, s, outMap, outIds, outRgb);
            continue;
        }
        if (history->IsRemoved(s))
            continue;
        const TopTools_ListOfShape& modified = history->Modified(s);
        // Not removed and with no modified shapes means the operation left the shape as it was.
        if (modified.IsEmpty()) {
            CarryTo(in, s, s, outMap, outIds, outRgb);
            continue;
        }
        // A face split into three hands its id and colour to all three pieces; results of another
        // type, such as an edge made from a face, are passed over.
        for (TopTools_ListOfShape::Iterator it(modified); it.More(); it.Next()) {
            if (it.Value().ShapeType() == s.ShapeType())
                CarryTo(in, s, it.Value(), outMap, outIds, outRgb);
        }
    }
}

} // namespace

// `out` must have its shape set already, since its maps decide which shapes can receive anything.
void PropagateIds(const std::vector<const BodyData*>& inputs, const BRepTools_History* history,
                  BodyData& out) {
    ShapeIdMap ids;
    ShapeRgbMap rgb;
    bool first = true;
    for (const BodyData* in : inputs) {
        if (in == nullptr)
            continue;
        // The first non-null input gives the body-level attributes, even when it has no sub-shape
        // ids or colours and is skipped just below.
        if (first) {
            out.ownId = in->ownId;
            out.hasColor = in->hasColor;
            out.color = in->color;
            out.doubleSided = in->doubleSided;
            first = false;
        }
        if (in->ids.IsEmpty() && in->subColors.IsEmpty())
            continue;
        CarryMap(*in, in->Faces(), history, out.Faces(), ids, rgb);
        CarryMap(*in, in->Edges(), history, out.Edges(), ids, rgb);
        CarryMap(*in, in->Vertices(), history, out.Vertices(), ids, rgb);
    }
    // Keep what out carried already where the inputs gave nothing.
    for (ShapeIdMap::Iterator it(out.ids); it.More(); it.Next())
        if (!ids.IsBound(it.Key()))
            ids.Bind(it.Key(), it.Value());
    out.ids = std::move(ids);
    for (ShapeRgbMap::Iterator it(out.subColors); it.More(); it.Next())
        if (!rgb.IsBound(it.Key()))
            rgb.Bind(it.Key(), it.Value());
    out.subColors = std::move(rgb);
}

void ReplaceShapeKeepingIds(BodyData& body, const TopoDS_Shape& shape,
                            const BRepTools_History* history) {
    BodyData old;
    // The shape goes in before the ids and colours, because SetShape clears both. The temporary
    // body then serves as the single input from which PropagateIds carries them onto the new
    // shape.
    old.SetShape(body.Shape());
    old.ids = body.ids;
    old.subColors = body.subColors;
    old.ownId = body.ownId;
    old.hasColor = body.hasColor;
    old.color = body.color;
    old.doubleSided = body.doubleSided;
    body.SetShape(shape);
    PropagateIds({&old}, history, body);
}

// Groups by union-find, so sharing is transitive: shapes 0 and 2 with a common edge and shape 1
// alone give {0, 2} and {1}. Groups come in the order of their lowest member, with members
// ascending. The pointers must not be null.
std::vector<std::vector<size_t>> ShapesSharingEdges(const std::vector<const TopoDS_Shape*>& shapes) {
    std::vector<size_t> parent(shapes.size());
    for (size_t k = 0; k < shapes.size(); ++k)
        parent[k] = k;
    const auto root = [&parent](size_t k) {
        // Each step also points the node at its grandparent, which keeps later walks short.
        while (parent[k] != k)
            k = parent[k] = parent[parent[k]];
        return k;
    };
    // Every edge and vertex met with its shape, sorted by the edge or vertex: one array, where
    // a hash map of hundreds of thousands of nodes cost more in the allocator than the rest
    // (an import lets go of its parsed file on another thread meanwhile).
    std::vector<std::pair<const void*, size_t>> met;
    // Vertices are collected as well, so shapes that meet in just one vertex are joined. Comparing
    // the underlying TShape ignores orientation and location.
    for (size_t k = 0; k < shapes.size(); ++k)
        for (TopAbs_ShapeEnum kind : {TopAbs_EDGE, TopAbs_VERTEX})
            for (TopExp_Explorer ex(*shapes[k], kind); ex.More(); ex.Next())
                met.emplace_back(ex.Current().TShape().get(), k);
    std::sort(met.begin(), met.end());
    // Comparing neighbours is enough after sorting: an edge met by shapes 0, 2 and 5 links 0 with
    // 2 and 2 with 5. Repeats within one shape are skipped.
    for (size_t j = 1; j < met.size(); ++j)
        if (met[j].first == met[j - 1].first && met[j].second != met[j - 1].second)
            parent[root(met[j].second)] = root(met[j - 1].second);
    std::vector<std::vector<size_t>> groups;
    std::vector<size_t> groupOf(shapes.size(), static_cast<size_t>(-1));
    for (size_t k = 0; k < shapes.size(); ++k) {
        // Slots are looked up by root, so the first member met opens the group and the rest find
        // it.
        size_t& g = groupOf[root(k)];
        if (g == static_cast<size_t>(-1)) {
            g = groups.size();
            groups.emplace_back();
        }
        groups[g].push_back(k);
    }
    return groups;
}
