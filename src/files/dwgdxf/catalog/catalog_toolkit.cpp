// The drawing of a catalog part, read by the program's DXF and DWG readers and delivered in the
// order the conversion walks it.
#include "files/dwgdxf/catalog/catalog_toolkit.h"

#include <exception>

#include "files/drawing/dwg/dwg_reader.h"
#include "files/drawing/dxf_reader.h"

using namespace drawing;

namespace {
template <class T> bool isA(const Entity* e) { return tryCast<T>(e) != nullptr; }
}  // namespace

// Any drawing held before is dropped first, so a failed read leaves isOpen() false and records
// taken from the earlier drawing must no longer be used. A file that can't be read ends here with
// the exception's text; bytes that were read go on to openBytes, which reports its own failures.
// The error pointer may be null.
bool DxfToolkitDrawing::open(const std::string& path, std::string* error) {
    db_.reset();
    std::string bytes;
    try {
        bytes = readDrawingFileBytes(path);
    } catch (const std::exception& e) {
        if (error)
            *error = e.what();
        return false;
    }
    return openBytes(bytes, error);
}

bool DxfToolkitDrawing::openBytes(const std::string& bytes, std::string* error) {
    db_.reset();
    try {
        // The view copies nothing and is simply shorter when fewer than six bytes exist, so empty
        // input doesn't throw here. Whatever isn't recognised as DWG goes to the DXF reader.
        if (looksLikeDwg(std::string_view(bytes).substr(0, 6)))
            db_ = readDwg(bytes);
        else
            db_ = readDxf(bytes);
    } catch (const std::exception& e) {
        db_.reset();
        if (error)
            *error = e.what();
        return false;
    }
    // A reader can also come back with no database and no exception; the caller then still gets a
    // text with the false.
    if (!db_ && error)
        *error = "The drawing could not be read";
    return db_ != nullptr;
}

std::vector<const Layer*> DxfToolkitDrawing::layers() const {
    std::vector<const Layer*> out;
    if (!db_)
        return out;
    for (SymbolTableRecord& r : db_->records(TableKind::Layer))
        if (const Layer* l = tryCast<Layer>(&r))
            out.push_back(l);
    return out;
}

std::vector<const Linetype*> DxfToolkitDrawing::linetypes() const {
    std::vector<const Linetype*> out;
    if (!db_)
        return out;
    for (SymbolTableRecord& r : db_->records(TableKind::Linetype))
        if (const Linetype* l = tryCast<Linetype>(&r))
            out.push_back(l);
    return out;
}

std::vector<const BlockRecord*> DxfToolkitDrawing::blockRecords() const {
    std::vector<const BlockRecord*> out;
    if (!db_)
        return out;
    const Handle model = db_->modelSpaceId(), paper = db_->paperSpaceId();
    // The two layouts are held back here because they must close the list: a table of model space,
    // A, paper space, B gives A, B, paper space, model space.
    for (SymbolTableRecord& r : db_->records(TableKind::Block)) {
        const BlockRecord* b = tryCast<BlockRecord>(&r);
        if (b && b->handle() != model && b->handle() != paper)
            out.push_back(b);
    }
    // Going through blockRecord lets a drawing without this layout pass: a null handle or a record
    // that can't be opened adds nothing.
    if (const BlockRecord* p = blockRecord(paper))
        out.push_back(p);
    if (const BlockRecord* m = blockRecord(model))
        out.push_back(m);
    return out;
}

const BlockRecord* DxfToolkitDrawing::blockRecord(Handle handle) const {
    return db_ && handle != kNullHandle ? db_->tryOpen<BlockRecord>(handle) : nullptr;
}

// The first matching test decides, so the order is part of the result: attribute definitions and
// attributes are asked for before Text, and a Table is answered as kDxtUnknown before the
// BlockReference test is reached. Keep a narrower kind above a wider one when adding tests.
int16_t DxfToolkitDrawing::typeOf(const Entity& e) {
    if (isA<Line>(&e)) return kDxtLine;
    if (isA<Point>(&e)) return kDxtPoint;
    if (isA<Circle>(&e)) return kDxtCircle;
    if (isA<Arc>(&e)) return kDxtArc;
    if (isA<Shape>(&e)) return kDxtShape;
    if (isA<Ellipse>(&e)) return kDxtEllipse;
    if (isA<Spline>(&e)) return kDxtSpline;
    if (isA<AttributeDefinition>(&e)) return kDxtAttDef;
    if (isA<Attribute>(&e)) return kDxtAttrib;
    if (isA<Text>(&e)) return kDxtText;
    if (isA<Trace>(&e)) return kDxtTrace;
    if (isA<Solid2d>(&e)) return kDxtSolid;
    if (isA<Face>(&e)) return kDxt3dFace;
    if (isA<BlockBegin>(&e)) return kDxtBlock;
    if (isA<BlockEnd>(&e)) return kDxtEndBlock;
    if (isA<SequenceEnd>(&e)) return kDxtSeqEnd;
    if (isA<Vertex>(&e)) return kDxtVertex;
    // Four classes share this code, so a caller has to look at the record's entity to tell them
    // apart.
    if (isA<Polyline2d>(&e) || isA<Polyline3d>(&e) || isA<PolygonMesh>(&e) || isA<PolyFaceMesh>(&e))
        return kDxtPolyline;
    if (isA<LwPolyline>(&e)) return kDxtLwPolyline;
    if (isA<Table>(&e)) return kDxtUnknown;
    if (isA<BlockReference>(&e)) return kDxtInsert;
    if (isA<Dimension>(&e)) return kDxtDimension;
    if (isA<Viewport>(&e)) return kDxtViewport;
    if (isA<Region>(&e)) return kDxtRegion;
    if (isA<Body>(&e)) return kDxtBody;
    if (isA<Solid3d>(&e)) return kDxt3dSolid;
    if (isA<Ray>(&e)) return kDxtRay;
    if (isA<Xline>(&e)) return kDxtXline;
    if (isA<MText>(&e)) return kDxtMText;
    if (isA<Leader>(&e)) return kDxtLeader;
    if (isA<FeatureControlFrame>(&e)) return kDxtTolerance;
    if (isA<MLine>(&e)) return kDxtMLine;
    if (isA<Hatch>(&e)) return kDxtHatch;
    if (isA<RasterImage>(&e)) return kDxtImage;
    if (isA<Ole2Frame>(&e)) return kDxtOle2Frame;
    if (isA<ProxyEntity>(&e)) return kDxtCustom;
    return kDxtUnknown;
}

// Adds the entity and then its parts as one flat run: a polyline of three vertices gives five
// records, an insert with two attributes four, a line one. db_ is used unchecked, so the caller
// must have made sure a drawing is open.
void DxfToolkitDrawing::append(std::vector<DxfToolkitRecord>& out, const Entity& entity) const {
    out.push_back({&entity, typeOf(entity), entity.handle()});
    const VertexOwner* owner = nullptr;
    Handle seqEnd = kNullHandle;
    if (const auto* p = tryCast<Polyline2d>(&entity)) owner = p;
    else if (const auto* p3 = tryCast<Polyline3d>(&entity)) owner = p3;
    else if (const auto* m = tryCast<PolygonMesh>(&entity)) owner = m;
    else if (const auto* f = tryCast<PolyFaceMesh>(&entity)) owner = f;
    std::vector<Handle> subs;
    if (owner) {
        subs = owner->vertices;
        seqEnd = owner->seqEnd;
    } else if (const auto* insert = tryCast<BlockReference>(&entity)) {
        // An insert without attributes gets no sequence end, whereas a polyline gets one even with
        // no vertices.
        if (insert->attributes.empty())
            return;
        subs = insert->attributes;
        seqEnd = insert->seqEnd;
    } else {
        return;
    }
    // Parts whose handle opens nothing are skipped, and the rest keep their order.
    for (Handle h : subs)
        if (const Entity* v = db_->tryOpen<Entity>(h))
            out.push_back({v, typeOf(*v), h});
    // The sequence always ends, also where the file left its SEQEND out.
    static const SequenceEnd kEnd;
    const Entity* end = seqEnd != kNullHandle ? db_->tryOpen<Entity>(seqEnd) : nullptr;
    out.push_back({end ? end : &kEnd, kDxtSeqEnd, seqEnd});
}

std::vector<DxfToolkitRecord> DxfToolkitDrawing::entities(const BlockRecord& block) const {
    std::vector<DxfToolkitRecord> out;
    if (!db_)
        return out;
    // Decides whether the list is framed: a line and an insert with one attribute give six records
    // in an ordinary block, but four in model or paper space.
    const bool layout = block.handle() == db_->modelSpaceId() || block.handle() == db_->paperSpaceId();
    static const BlockBegin kBegin;
    static const BlockEnd kEndBlock;
    if (!layout) {
        const Entity* begin = db_->tryOpen<Entity>(block.blockBegin);
        out.push_back({begin ? begin : &kBegin, kDxtBlock, block.blockBegin});
    }
    for (Handle h : block.entities)
        if (const Entity* e = db_->tryOpen<Entity>(h))
            append(out, *e);
    if (!layout) {
        const Entity* end = db_->tryOpen<Entity>(block.blockEnd);
        out.push_back({end ? end : &kEndBlock, kDxtEndBlock, block.blockEnd});
    }
    return out;
}

const Layer* DxfToolkitDrawing::layerOf(const Entity& entity) const {
    return db_ ? db_->tryOpen<Layer>(entity.layer) : nullptr;
}

// Gives the record the entity itself names; a line type taken from the layer isn't resolved here.
const Linetype* DxfToolkitDrawing::linetypeOf(const Entity& entity) const {
    return db_ ? db_->tryOpen<Linetype>(entity.linetype) : nullptr;
}
