// The symbol entity: its record, placement transform, undo, extents, drawing, picking,
// transforms and copies, and the queries over the document's definitions.
#include "drafting/symbol_class.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <set>

#include "base/log.h"
#include "base/qen_list.h"
#include "document/active_view.h"
#include "document/document.h"
#include "document/document_events.h"
#include "document/stream/document_stream.h"
#include "document/draw_target.h"
#include "document/ent_data_draw.h"
#include "document/stream/ent_data_stream.h"
#include "document/ent_list.h"
#include "document/entity_names.h"
#include "document/undo/entity_undo.h"
#include "document/hit_tests.h"
#include "document/links/link_mgr.h"
#include "document/selection/sel_hit.h"
#include "document/selection/select_set.h"
#include "math/plane_geometry.h"

namespace {

// Written first in each symbol block and compared by ReadData, which takes no other number. A
// change to the order or size of what WriteData writes needs a new number here, or older records
// would be read into the wrong fields.
constexpr int16_t kRecordFormat = 1;
// Radians in one degree. Angles from atan2 are divided by it, because MakeAxisRotation and the
// rotation field work in degrees.
constexpr double kDegrees = 0.017453292519943295;

// Zero-based position in the list that SymbolDefinitions builds afresh on each call, so the same
// index can mean another definition once one is added or deleted.
int16_t gCurrentIndex = 0;
// The definitions whose cycle the log has noted (by id): each is noted once.
std::set<int32_t> gCyclesNoted;

// The definitions whose members are being walked right now (drawing, extents, picking). A
// definition met again on its own walk, or a walk deeper than the limit, is a symbol that holds
// itself: it is passed over and the log says so once.
std::vector<const EntData*>& ActiveWalk() {
    static std::vector<const EntData*> walk;
    return walk;
}

// The insert into the set doubles as the test: it fails for an id already held, so repeated
// redraws of the same cycle log one line.
void NoteCycle(const EntData* definition) {
    if (!definition || !gCyclesNoted.insert(definition->GetId()).second)
        return;
    LOGGER_Error("A symbol contains itself (through its members' instances); it is drawn, measured "
                 "and picked only down to where it repeats",
                 __FILE__, __LINE__);
}

// Puts a definition on the active walk for the length of a scope. Example: A holds an instance of
// B and B one of A. Walking A enters A, then B; the inner instance of A finds A already on the
// list, is not entered and adds nothing. The caller has to test Entered() before it goes into the
// members.
class WalkGuard {
public:
    explicit WalkGuard(const EntData* definition) : definition_(definition) {
        auto& walk = ActiveWalk();
        if (static_cast<int32_t>(walk.size()) >= SYMBOL_MAX_DEPTH ||
            std::find(walk.begin(), walk.end(), definition) != walk.end()) {
            NoteCycle(definition);
            return;
        }
        walk.push_back(definition);
        entered_ = true;
    }
    // Only a guard that pushed may pop, otherwise a refused one would remove the entry of an outer
    // walk. Guards are scoped objects, so the last entry is the guard's own.
    ~WalkGuard() {
        if (entered_)
            ActiveWalk().pop_back();
    }
    WalkGuard(const WalkGuard&) = delete;
    WalkGuard& operator=(const WalkGuard&) = delete;
    bool Entered() const { return entered_; }

private:
    const EntData* definition_;
    bool entered_ = false;
};

// Callback for the link walks: the context is the vector to fill, and the links are collected
// first so that callers loop over a list of their own.
int16_t AppendLinked(EntData* other, void* context) {
    static_cast<std::vector<EntData*>*>(context)->push_back(other);
    return 1;
}

bool Live(const EntData* e) { return e && e->IsDeleted(255) == 0; }

// Minimum above maximum marks a box that holds nothing yet; the first Grow then replaces both
// ends, since any real coordinate is smaller than the one and larger than the other.
void SetEmptyBox(Pt3D* min, Pt3D* max) {
    *min = Pt3D(ENT_EMPTY_BOX, ENT_EMPTY_BOX, ENT_EMPTY_BOX);
    *max = Pt3D(-ENT_EMPTY_BOX, -ENT_EMPTY_BOX, -ENT_EMPTY_BOX);
}

// Recognises a box that GetExtents left as SetEmptyBox made it, or one that was set to the limits
// with either sign. Only x and y decide.
bool ReportsNothing(const Pt3D& a, const Pt3D& b) {
    return std::fabs(a.x) >= ENT_EMPTY_BOX || std::fabs(a.y) >= ENT_EMPTY_BOX ||
           std::fabs(b.x) >= ENT_EMPTY_BOX || std::fabs(b.y) >= ENT_EMPTY_BOX;
}

void Grow(Pt3D* min, Pt3D* max, const Pt3D& a, const Pt3D& b) {
    *min = Pt3D(std::min(min->x, a.x), std::min(min->y, a.y), std::min(min->z, a.z));
    *max = Pt3D(std::max(max->x, b.x), std::max(max->y, b.y), std::max(max->z, b.z));
}

// The rotation about the normal of the axes that turns xAxis into d.
Matrix3D TurnOnto(const Pt3D& xAxis, const Pt3D& yAxis, Pt3D d) {
    Matrix3D r;
    Pt3D n = xAxis.Cross(yAxis);
    Pt3D x = xAxis;
    if (d.Normalize() == 0 || x.Normalize() == 0 || n.Normalize() == 0)
        return r;
    // The share of d along the normal: near zero means d lies in the plane of the axes, where the
    // turn must be about the normal itself so that the symbol stays in its plane even for a half
    // turn.
    const double along = d.Dot(n);
    if (std::fabs(along) < 1e-9) {
        const double angle = std::atan2(x.Cross(d).Dot(n), x.Dot(d)) / kDegrees;
        const Pt3D origin(0, 0, 0);
        MakeAxisRotation(&origin, n, angle, &r);
        return r;
    }
    // A direction out of the plane of the axes: the shortest turn.
    return Matrix3D(x, d);
}

}  // namespace

SymbolClass::SymbolClass() { SetType(QEN_SYMBOL); }

// The whole field is cleared first, so a shorter name leaves no rest of the longer one; a text of
// kNameChars or more is cut and stays terminated.
void SymbolClass::SetSymbolName(const char* text) {
    std::memset(name, 0, sizeof name);
    if (text)
        std::memcpy(name, text, strnlen(text, kNameChars - 1));
}

// ---- record -----------------------------------------------------------------------------------

int16_t SymbolClass::WriteData(DocumentStream* s, uint8_t type, int16_t /*formatVersion*/) {
    if (!s)
        return 0;
    const int64_t start = STRM_BeginBlock(s, type);
    STRM_WriteShort(s, type, kRecordFormat);
    scale.Write(s, type);
    rotation.Write(s, type);
    xAxis.Write(s, type);
    yAxis.Write(s, type);
    transform.Write(s, type);
    inverseTransform.Write(s, type);
    // The field is written whole: zeros after the name, never what the memory held.
    char field[kNameChars] = {};
    std::memcpy(field, name, strnlen(name, kNameChars - 1));
    STRM_WriteChars(s, type, field, kNameChars);
    STRM_WriteByte(s, type, mirrorKind);
    STRM_EndBlock(s, type, start);
    return ENT_RECORD_DONE;
}

// Reads into a local Fields and hands it to RestoreFields only when all of it has arrived, so a
// damaged record leaves the entity's fields as they were. ENT_RECORD_DROP is the answer when the
// stream still stands at a usable place, ENT_RECORD_STOP when the position can no longer be relied
// on.
int16_t SymbolClass::ReadData(DocumentStream* s, uint8_t type) {
    if (!s || type == STRM_RAW_BINARY)
        return ENT_RECORD_DROP;
    // Taken before the block length is read, because the length counts from here: start + length
    // is where the next record begins. Without a file it is -1, and a block of another format
    // cannot be stepped over.
    const int64_t start = s->GetFile() ? ftello(s->GetFile()) : -1;
    const int32_t length = STRM_ReadBlockLength(s, type);
    // Tested before anything else is read, so that a wrong length is never used for the seek
    // below.
    if (s->LastReadFailed() || length < 0 || length - 16 > StreamBytesLeft(s)) {
        LOGGER_Error("Damaged symbol record: its block length does not fit the file", __FILE__,
                     __LINE__);
        return ENT_RECORD_STOP;
    }
    const int16_t format = STRM_ReadShort(s, type);
    if (s->LastReadFailed())
        return ENT_RECORD_STOP;
    if (format != kRecordFormat) {
        // A record of another format: its block is stepped over so that the rest reads on.
        if (start >= 0 && length > 0 && STRM_Seek(s, type, start + length) == 0)
            return ENT_RECORD_DROP;
        return ENT_RECORD_STOP;
    }
    Fields f{};
    bool failed = false;
    for (Pt3D* p : {&f.scale, &f.rotation, &f.xAxis, &f.yAxis}) {
        p->Read(s, type);
        failed = failed || s->LastReadFailed();
    }
    // The short circuit stops reading at the first failure; from here on no field is read after
    // one that failed.
    failed = failed || f.transform.Read(s, type) == 0 || s->LastReadFailed();
    failed = failed || f.inverseTransform.Read(s, type) == 0 || s->LastReadFailed();
    char field[kNameChars + 1] = {};
    failed = failed || STRM_ReadChars(s, type, field, kNameChars) < 0;
    f.mirrorKind = failed ? 0 : STRM_ReadByte(s, type);
    failed = failed || s->LastReadFailed();
    if (failed) {
        LOGGER_Error("Damaged symbol record: it ends early", __FILE__, __LINE__);
        return ENT_RECORD_STOP;
    }
    std::memcpy(f.name, field, kNameChars);
    f.name[kNameChars - 1] = '\0';
    RestoreFields(f);
    // A definition is not placed anywhere: with identity matrices DrawMembers shows its members
    // where they stand. It is also kept hidden, whatever the file says.
    if (IsDefinition()) {
        transform.Identity();
        inverseTransform.Identity();
        Header.shown = 0;
    }
    return ENT_RECORD_DONE;
}

// The single way back into the fields for reading, undo and copying. A new field has to be added
// to Fields, here, and where UndoAction and CloneTransformed fill it.
void SymbolClass::RestoreFields(const Fields& f) {
    scale = f.scale;
    rotation = f.rotation;
    xAxis = f.xAxis;
    yAxis = f.yAxis;
    transform = f.transform;
    inverseTransform = f.inverseTransform;
    std::memcpy(name, f.name, kNameChars);
    name[kNameChars - 1] = '\0';
    mirrorKind = f.mirrorKind;
}

// ---- links ----------------------------------------------------------------------------------------

bool SymbolClass::GetInstanceOf(EntData* instance, SymbolClass** out) {
    if (out)
        *out = nullptr;
    auto* symbol = dynamic_cast<SymbolClass*>(instance);
    if (!symbol || !symbol->IsInstance())
        return false;
    std::vector<EntData*> parents;
    LinkMgr::ForEachParent(symbol, LINK_INSTANCE, AppendLinked, &parents);
    for (EntData* p : parents) {
        if (auto* definition = dynamic_cast<SymbolClass*>(p)) {
            if (out)
                *out = definition;
            return true;
        }
    }
    return false;
}

// Members are the parents of the definition under LINK_SYMBOL, the reverse of instances, which are
// its children. Deleted members can be in the list, so the walks test each with Live.
std::vector<EntData*> SymbolClass::Members() const {
    std::vector<EntData*> out;
    LinkMgr::ForEachParent(const_cast<SymbolClass*>(this), LINK_SYMBOL, AppendLinked, &out);
    return out;
}

std::vector<EntData*> SymbolClass::Instances() const {
    std::vector<EntData*> out;
    LinkMgr::ForEachChild(Links, LINK_INSTANCE, AppendLinked, &out);
    return out;
}

// ---- placement --------------------------------------------------------------------------------------

void SymbolClass::UpdateTransform() {
    SymbolClass* definition = nullptr;
    if (!GetInstanceOf(this, &definition) || !Pts || NumDefPts < 1) {
        transform.Identity();
        inverseTransform.Identity();
        return;
    }
    Pt3D base;
    definition->GetPts(&base, 0);
    // The base point has to reach the origin before scaling and turning, or both would also shift
    // the symbol.
    Matrix3D t0;
    t0.Translate(-base.x, -base.y, -base.z);
    t0.Scale(scale.x, scale.y, scale.z);
    Matrix3D r;
    // With two points the direction from the first to the second gives the turn, and rotation.z
    // and mirrorKind are not used.
    if (NumDefPts >= 2) {
        r = TurnOnto(xAxis, yAxis, Pts[1] - Pts[0]);
    } else {
        const Pt3D origin(0, 0, 0);
        MakeAxisRotation(&origin, xAxis.Cross(yAxis), rotation.z, &r);
        // The mirror is a half turn about y (kind 1) or x (any other kind), so z changes sign too.
        // It is multiplied in front of the turn and therefore acts first, in the definition's own
        // directions.
        if (mirrorKind != 0) {
            Matrix3D m;
            const Pt3D axis = mirrorKind == 1 ? Pt3D(0, 1, 0) : Pt3D(1, 0, 0);
            MakeAxisRotation(&origin, axis, 180.0, &m);
            r = Matrix3DMultiply(&m, &r);
        }
    }
    Matrix3D place = Matrix3DMultiply(&t0, &r);
    place.Translate(Pts[0].x, Pts[0].y, Pts[0].z);
    transform = place;
    // A scale of 0 on one axis has no inverse; the identity then stands in for it.
    if (!Matrix3DInverse(&transform, &inverseTransform))
        inverseTransform.Identity();
}

// The order matters: UpdateExtents needs the new transform, because GetExtents takes the members'
// boxes through it, and listeners and dependants are told only when both are current.
int16_t SymbolClass::Changed() {
    if (IsInstance()) {
        UpdateTransform();
        UpdateExtents(17);
        DocEvents().EntityRebuilt(this);
        LinkMgr::PropagateChange(0, this);
    }
    SetDirty(0);
    return 1;
}

// ---- undo -------------------------------------------------------------------------------------------

int16_t SymbolClass::UndoAction(int16_t kind, int32_t argument) {
    Fields f{};
    f.scale = scale;
    f.rotation = rotation;
    f.xAxis = xAxis;
    f.yAxis = yAxis;
    f.transform = transform;
    f.inverseTransform = inverseTransform;
    std::memcpy(f.name, name, kNameChars);
    f.mirrorKind = mirrorKind;
    UndoRestoreFunc restore =
        &RestoreEntitySnapshot<SymbolClass, Fields, QEN_SYMBOL, &SymbolClass::RestoreFields>;
    return RecordEntityUndo(this, kind, argument, &f, sizeof f, restore);
}

// ---- extents ----------------------------------------------------------------------------------------

void SymbolClass::GetExtents(int16_t mode, Pt3D* min, Pt3D* max) {
    SymbolClass* source = this;
    if (IsInstance() && !GetInstanceOf(this, &source))
        return;
    if (!IsInstance() && !IsDefinition())
        return;
    Pt3D lo, hi;
    SetEmptyBox(&lo, &hi);
    {
        // The guard's scope ends with the member loop. A definition already being walked adds no
        // members and falls through to the first-point case.
        WalkGuard guard(source);
        if (guard.Entered()) {
            for (EntData* member : source->Members()) {
                if (!Live(member))
                    continue;
                Pt3D a, b;
                // Preset so that a member without extents can be told from one with a real box.
                SetEmptyBox(&a, &b);
                member->GetExtents(2, &a, &b);
                if (ReportsNothing(a, b) || a.x > b.x)
                    continue;
                if (IsInstance()) {
                    // A turned box needs all eight corners: two opposite ones alone would not
                    // bound it. The result can be larger than the geometry, since it bounds the
                    // box and not the member.
                    Pt3D corners[8];
                    Pt3DBoxCorners(&a, &b, corners);
                    TransformPoints(8, corners, &transform);
                    BoxCornersBounds(corners, &a, &b);
                }
                Grow(&lo, &hi, a, b);
            }
        }
    }
    // Nothing was added, as with an empty definition: the first point becomes a box of no size, so
    // the symbol still has a place.
    if (lo.x >= ENT_EMPTY_BOX) {
        if (!Pts || NumDefPts < 1)
            return;
        lo = hi = Pts[0];
    }
    if (mode == 4) {
        Pt3D corners[8];
        Pt3DBoxCorners(&lo, &hi, corners);
        Doc_ActiveView().ProjectPoints(8, corners);
        BoxCornersBounds(corners, &lo, &hi);
    }
    if (min)
        *min = lo;
    if (max)
        *max = hi;
}

// ---- drawing -----------------------------------------------------------------------------------------

namespace {
bool gNormalDrawing = true;
Pt3D gPreviewMin, gPreviewMax;  // the preview box in view coordinates

// The base point's mark in the preview: the point taken into the preview box, one hundredth of
// the box's width or height inside the side it lies beyond.
void DrawPreviewBaseMark(const Pt3D& base) {
    Pt3D v = base;
    Doc_ActiveView().ProjectPoints(1, &v);
    const double mx = (gPreviewMax.x - gPreviewMin.x) * 0.01;
    const double my = (gPreviewMax.y - gPreviewMin.y) * 0.01;
    if (v.x < gPreviewMin.x)
        v.x = gPreviewMin.x + mx;
    else if (v.x > gPreviewMax.x)
        v.x = gPreviewMax.x - mx;
    if (v.y < gPreviewMin.y)
        v.y = gPreviewMin.y + my;
    else if (v.y > gPreviewMax.y)
        v.y = gPreviewMax.y - my;
    DrawOut().PointMark(Doc_ActiveView().ViewToWorld(v));
}
}  // namespace

// Off while a definition is previewed: DrawGeometry then draws its members and the base mark
// instead of the point mark alone.
void Symbol_SetNormalDrawing(bool on) { gNormalDrawing = on; }

// The two corners may come in any order; DrawPreviewBaseMark relies on the minimum being the
// smaller one.
void Symbol_SetPreviewBox(const Pt3D& viewMin, const Pt3D& viewMax) {
    gPreviewMin = Pt3D(std::min(viewMin.x, viewMax.x), std::min(viewMin.y, viewMax.y),
                       std::min(viewMin.z, viewMax.z));
    gPreviewMax = Pt3D(std::max(viewMin.x, viewMax.x), std::max(viewMin.y, viewMax.y),
                       std::max(viewMin.z, viewMax.z));
}

void SymbolClass::DrawMembers(int16_t mode) {
    SymbolClass* source = this;
    if (IsInstance() && !GetInstanceOf(this, &source))
        return;
    WalkGuard guard(source);
    if (!guard.Entered())
        return;
    // Placements nest: an inner instance pushes its own on top while its members are drawn. Each
    // push needs its pop before the method is left.
    Doc_ActiveView().PushPlacement(transform);
    for (EntData* member : source->Members()) {
        if (!Live(member))
            continue;
        const int16_t layer = member->Header.layer;
        member->Header.highlight = 0;
        // The member borrows the symbol's layer while it draws. An inner instance passes the
        // borrowed layer on to its own members, so the outermost symbol's layer reaches all
        // depths. The member's own layer must be put back afterwards, since other instances share
        // the same member.
        member->Header.layer = Header.layer;
        member->DrawGeometry(mode);
        member->Header.layer = layer;
    }
    Doc_ActiveView().PopPlacement();
}

void SymbolClass::DrawGeometry(int16_t mode) {
    if (IsSubType(255) == 0)
        return;
    if (mode == DRAW_NORMAL && Header.highlight)
        mode = DRAW_HIGHLIGHT;
    SetEntityColor(this, mode, nullptr);
    // These modes draw only the twelve edges of the extents box and never walk the members. An
    // inverted box, minimum above maximum, draws nothing.
    if (mode == 2 || mode == -2) {
        if (!Extents)
            UpdateExtents(17);
        if (Extents && Extents->modelMin.x <= Extents->modelMax.x) {
            const Pt3D& a = Extents->modelMin;
            const Pt3D& b = Extents->modelMax;
            Pt3D c[8];
            Pt3DBoxCorners(&a, &b, c);
            // The two corner numbers of each edge differ in one bit: four edges of one face, four
            // of the opposite face, four that join them. The table depends on the corner order of
            // Pt3DBoxCorners.
            static const int kEdges[12][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}, {4, 5}, {5, 7},
                                              {7, 6}, {6, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
            for (const auto& e : kEdges) {
                const Pt3D seg[2] = {c[e[0]], c[e[1]]};
                DrawOut().Polyline(2, seg, nullptr, 2);
            }
        }
    } else if (IsDefinition() && gNormalDrawing) {
        Pt3D base;
        GetPts(&base, 0);
        DrawOut().PointMark(base);
    } else {
        if (IsDefinition()) {
            Pt3D base;
            GetPts(&base, 0);
            DrawPreviewBaseMark(base);
        }
        DrawMembers(mode);
    }
    if (Header.displayFlags & 1)
        DrawPointMarks(2, mode);
    if (Select_MarksSwitch() == 0 &&
        (mode == DRAW_HIGHLIGHT || mode == -DRAW_HIGHLIGHT || Header.highlight))
        DrawOut().SelectionMarks(this, mode);
}

// ---- picking ------------------------------------------------------------------------------------------

int16_t SymbolClass::HitTest(SelFilter* filter, const double* pickBox, SelHit* hit) {
    if (!filter || !pickBox || IsSubType(255) == 0)
        return 0;
    if (IsDefinition()) {
        const int32_t n = NumDefPts;
        // The point count is cut to one for the length of the search, which hides further points
        // from it, and must be restored before returning.
        NumDefPts = std::min<int32_t>(n, 1);
        const int16_t found = Pts ? HitList_PointsInBox(this, filter, pickBox, hit) : 0;
        NumDefPts = n;
        return found;
    }
    if (Pts && HitList_PointsInBox(this, filter, pickBox, hit))
        return 1;
    SymbolClass* definition = nullptr;
    if (!GetInstanceOf(this, &definition))
        return 0;
    {
        // A definition that holds itself is not picked through its repetition.
        WalkGuard guard(definition);
        if (!guard.Entered())
            return 0;
    }
    if (!Extents)
        UpdateExtents(17);
    if (!Extents || Extents->modelMin.x > Extents->modelMax.x)
        return 0;
    Pt3D corners[8];
    Pt3DBoxCorners(&Extents->modelMin, &Extents->modelMax, corners);
    Doc_ActiveView().DrawProjectPoints(8, corners);
    Pt3D lo, hi;
    BoxCornersBounds(corners, &lo, &hi);
    // The pick box holds two corners as x, y, x, y. Example: 10, 20, 14, 24 is tested as the point
    // (12, 22).
    const double cx = (pickBox[0] + pickBox[2]) * 0.5;
    const double cy = (pickBox[1] + pickBox[3]) * 0.5;
    if (cx < lo.x || cx > hi.x || cy < lo.y || cy > hi.y)
        return 0;
    if (hit) {
        HitList_Add(hit, this, 0, &Extents->modelMin, nullptr, 3);
        hit->entity = this;
        hit->kind = 3;
    }
    return 1;
}

// ---- transforms and copies -----------------------------------------------------------------------------

namespace {
// The placement fields of an instance after a whole-matrix transform, so that the rebuilt
// placement is the old one followed by the matrix: in the plane of the model's x and y (the
// drafting case) the turn, mirror and scale are read back from that product; a two-point
// instance and one placed out of that plane take their axes through the matrix (its points
// are the caller's).
void FollowMatrix(SymbolClass* s, const Matrix3D& m) {
    const Matrix3D t = Matrix3DMultiply(&s->transform, &m);
    // Points are row vectors here: rows 0 to 2 are the images of the x, y and z directions, and
    // row 3 is the translation.
    const Pt3D a(t.m[0][0], t.m[0][1], t.m[0][2]);
    const Pt3D b(t.m[1][0], t.m[1][1], t.m[1][2]);
    const Pt3D c(t.m[2][0], t.m[2][1], t.m[2][2]);
    const Pt3D n = s->xAxis.Cross(s->yAxis);
    const double tiny = 1e-9;
    const bool planar = std::fabs(a.z) < tiny && std::fabs(b.z) < tiny && std::fabs(c.x) < tiny &&
                        std::fabs(c.y) < tiny && n.Length() > tiny &&
                        std::fabs(std::fabs(n.z) - n.Length()) < tiny;
    if (s->GetNumPts() >= 2 || !planar) {
        Pt3D axes[2] = {s->xAxis, s->yAxis};
        TransformVectors(2, axes, &m);
        s->xAxis = axes[0];
        s->yAxis = axes[1];
        return;
    }
    // A negative determinant in the plane means the product mirrors, which a turn and positive
    // scales cannot express.
    const double det = a.x * b.y - a.y * b.x;
    const double sx = std::hypot(a.x, a.y), sy = std::hypot(b.x, b.y), sz = std::fabs(c.z);
    if (sx < tiny || sy < tiny)
        return;  // a flattening matrix: the placement stays as it was
    // Mirror kind 1 turns the definition over (x to -x) before the turn.
    s->mirrorKind = det < 0 ? 1 : 0;
    // When mirrored, the x direction was reversed before the turn, so the turn is read from -a.
    // Example: a = (0, 2) and b = (2, 0) give det = -4, scales 2 and 2 and an angle of -90; x
    // reversed to (-1, 0) and turned by -90 is (0, 1), times 2 is a again.
    const double angle = det < 0 ? std::atan2(-a.y, -a.x) : std::atan2(a.y, a.x);
    s->scale = Pt3D(sx, sy, sz > tiny ? sz : 1.0);
    s->rotation.z = angle / kDegrees;
    // The angle above was measured about +z, so the axes are reset to x and y; an earlier normal
    // along -z would reverse its sense.
    s->xAxis = Pt3D(1, 0, 0);
    s->yAxis = Pt3D(0, 1, 0);
}
}  // namespace

int16_t SymbolClass::Transform(int16_t mode, const Matrix3D* matrix) {
    if (!matrix)
        return 0;
    // Without points or references there is nothing to move singly, so the whole symbol is
    // transformed, even when the caller asked for another mode.
    if (!Pts || NumRefs <= 0 || !Refs)
        mode = XFORM_ALL_POINTS;
    if (mode == XFORM_NO_PROPAGATE)
        return 1;
    if (mode == XFORM_REFS_ONLY) {
        // Only the translation row of the matrix counts for single points, and only the first two
        // points can move.
        const Pt3D move(matrix->m[3][0], matrix->m[3][1], matrix->m[3][2]);
        for (int32_t i = 0; i < NumRefs; ++i) {
            const int32_t k = Refs[i].index;
            if (k == 0 || (k == 1 && NumDefPts >= 2))
                Pts[k] += move;
        }
        // Dragging just the first point of a two-point instance carries the second along, so the
        // symbol moves without turning. Example: points (0, 0) and (1, 0) moved by (5, 0) become
        // (5, 0) and (6, 0). Dragging only the second point turns it.
        if (NumRefs == 1 && Refs[0].index == 0 && NumDefPts >= 2)
            Pts[1] += move;
    } else {
        // The fields must follow the matrix before Changed() below, which rebuilds the transform
        // from them and the moved points.
        if (IsInstance())
            FollowMatrix(this, *matrix);
        TransformPoints(NumDefPts, Pts, matrix);
    }
    Changed();
    return 1;
}

// Copies an instance as a further instance of the same definition; the members are shared, not
// copied. Returns null for a definition, an instance without one, or when the document's list is a
// clipboard. The copy is not added to an entity list here.
EntData* SymbolClass::CloneTransformed(const Matrix3D* m) {
    SymbolClass* definition = nullptr;
    if (!IsInstance() || !GetInstanceOf(this, &definition))
        return nullptr;
    if (DocEntities() && DocEntities()->isClipboard)
        return nullptr;
    auto* copy = new (std::nothrow) SymbolClass();
    if (!copy)
        return nullptr;
    const Matrix3D identity;
    const Matrix3D* mm = m ? m : &identity;
    copy->AssignPts(Pts, NumDefPts);
    if (copy->Pts)
        TransformPoints(copy->NumDefPts, copy->Pts, mm);
    FlagData::Copy(&copy->Header, &Header);
    // Filled by position, so the order must match the declaration of Fields. The old transform
    // goes in unchanged because FollowMatrix multiplies it by the matrix itself.
    copy->RestoreFields(Fields{scale, rotation, xAxis, yAxis, transform, inverseTransform, {}, mirrorKind});
    copy->SetSymbolName(name);
    // The copy's own fields follow the matrix, so that its placement survives a rebuild.
    FollowMatrix(copy, *mm);
    copy->transform = Matrix3DMultiply(&transform, mm);
    if (!Matrix3DInverse(&copy->transform, &copy->inverseTransform))
        copy->inverseTransform.Identity();
    LinkMgr::AddLink(definition, copy, LINK_INSTANCE, 0, 1);
    return copy;
}

// An instance is named after its definition, with its own id on request: "Bolt" and id 42 give
// "Bolt_42". Without a destination the text is in a static buffer that the next such call
// overwrites.
const char* SymbolClass::GetDefaultName(char* dst, int32_t len, int16_t withId) {
    SymbolClass* definition = nullptr;
    if (!IsInstance() || !GetInstanceOf(this, &definition))
        return EntData::GetDefaultName(dst, len, withId);
    static char shared[kNameChars + 24];
    char text[kNameChars + 24];
    if (withId)
        std::snprintf(text, sizeof text, "%s_%ld", definition->name, static_cast<long>(GetId()));
    else
        std::snprintf(text, sizeof text, "%s", definition->name);
    if (!dst || len <= 0) {
        std::memcpy(shared, text, sizeof shared);
        return shared;
    }
    std::snprintf(dst, static_cast<size_t>(len), "%s", text);
    return dst;
}

// ---- made by the tools and the importers ------------------------------------------------------------------

int16_t SymbolClass_CreateDefinition(SymbolClass** out, const Pt3D& basePoint, const char* name) {
    if (out)
        *out = nullptr;
    auto* definition = new (std::nothrow) SymbolClass();
    if (!definition)
        return 0;
    definition->SetSubType(SYMBOL_DEFINITION);
    definition->AssignPts(&basePoint, 1);
    if (name) {
        definition->SetSymbolName(name);
    } else {
        char text[SymbolClass::kNameChars] = {};
        BuildEntityName(QEN_SYMBOL, SYMBOL_DEFINITION, text, sizeof text, definition->GetId());
        definition->SetSymbolName(text);
    }
    if (DocEntities())
        DocEntities()->Add(definition);
    if (out)
        *out = definition;
    return 1;
}

// Takes at most two points, and scale and rotation as arrays of three. No transform is computed
// here: the caller has to run Changed() once the fields are complete, and to put the instance into
// a list.
SymbolClass* SymbolClass_NewInstance(SymbolClass* definition, int32_t numPoints,
                                     const Pt3D* points, uint8_t mirrorKind, const double* scale,
                                     const double* rotation, const Pt3D* xAxis, const Pt3D* yAxis) {
    auto* instance = new (std::nothrow) SymbolClass();
    if (!instance)
        return nullptr;
    instance->SetSubType(SYMBOL_INSTANCE);
    if (points && numPoints > 0)
        instance->AssignPts(points, std::min<int32_t>(numPoints, 2));
    instance->mirrorKind = mirrorKind;
    if (scale)
        instance->scale = Pt3D(scale[0], scale[1], scale[2]);
    if (rotation)
        instance->rotation = Pt3D(rotation[0], rotation[1], rotation[2]);
    if (xAxis)
        instance->xAxis = *xAxis;
    if (yAxis)
        instance->yAxis = *yAxis;
    if (definition) {
        LinkMgr::AddLink(definition, instance, LINK_INSTANCE, 0, 1);
        instance->SetSymbolName(definition->name);
    }
    return instance;
}

int32_t CountSymbolInstances(SymbolClass* definition) {
    return definition ? static_cast<int32_t>(definition->Instances().size()) : 0;
}

// The order is that of the document's entity list, and the index functions below count in it.
// Deleted definitions are left out.
std::vector<SymbolClass*> SymbolDefinitions() {
    std::vector<SymbolClass*> out;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (e && e->IsType(QEN_SYMBOL) && e->IsSubType(SYMBOL_DEFINITION) && Live(e))
            if (auto* s = dynamic_cast<SymbolClass*>(e))
                out.push_back(s);
    }
    return out;
}

int32_t CountSymbolDefinitions() { return static_cast<int32_t>(SymbolDefinitions().size()); }

int16_t GetCurrentSymbolIndex() { return gCurrentIndex; }
void SetCurrentSymbolIndex(int16_t index) { gCurrentIndex = index; }

int16_t GetCurrentSymbolDefinition(SymbolClass** out) {
    if (out)
        *out = nullptr;
    const std::vector<SymbolClass*> all = SymbolDefinitions();
    if (gCurrentIndex < 0 || gCurrentIndex >= static_cast<int16_t>(all.size()))
        return 0;
    if (out)
        *out = all[static_cast<size_t>(gCurrentIndex)];
    return 1;
}

// Either buffer may be null or of size 0 and is then skipped. Longer text is cut to the size
// given, and the count is followed by two spaces.
int16_t GetSymbolDefinitionInfo(int16_t index, char* nameBuffer, int32_t nameSize, char* countBuffer,
                                int32_t countSize) {
    const std::vector<SymbolClass*> all = SymbolDefinitions();
    if (index < 0 || index >= static_cast<int16_t>(all.size()))
        return 0;
    SymbolClass* d = all[static_cast<size_t>(index)];
    if (nameBuffer && nameSize > 0)
        std::snprintf(nameBuffer, static_cast<size_t>(nameSize), "%s", d->name);
    if (countBuffer && countSize > 0)
        std::snprintf(countBuffer, static_cast<size_t>(countSize), "%ld  ",
                      static_cast<long>(CountSymbolInstances(d)));
    return 1;
}

// Exact, case-sensitive comparison; with equal names the first in the list is returned.
SymbolClass* FindSymbolDefinition(EntListClass* list, const char* name) {
    if (!name)
        return nullptr;
    for (EntListElement* n = EntListClass::GetFirst(list); n; n = n->GetNext()) {
        auto* s = dynamic_cast<SymbolClass*>(n->GetEnt());
        if (s && s->IsDefinition() && std::strcmp(s->name, name) == 0)
            return s;
    }
    return nullptr;
}

SymbolClass* FindSymbolDefinitionInDocument(const char* name) {
    return FindSymbolDefinition(DocEntities(), name);
}

namespace {
// Whether `definition` reaches `target` through the instances among its members.
bool Reaches(SymbolClass* definition, SymbolClass* target, std::vector<SymbolClass*>* seen,
             int32_t depth) {
    if (definition == target)
        return true;
    if (depth >= SYMBOL_MAX_DEPTH ||
        std::find(seen->begin(), seen->end(), definition) != seen->end())
        return false;
    seen->push_back(definition);
    for (EntData* member : definition->Members()) {
        SymbolClass* inner = nullptr;
        if (Live(member) && SymbolClass::GetInstanceOf(member, &inner) &&
            Reaches(inner, target, seen, depth + 1))
            return true;
    }
    return false;
}
}  // namespace

// Tells whether putting an instance of placed into target would close a cycle. Example: if B holds
// an instance of A, placing B in A is true; so is placing A in A. To be asked before the member is
// linked.
bool Symbol_WouldNest(SymbolClass* placed, SymbolClass* target) {
    if (!placed || !target)
        return false;
    std::vector<SymbolClass*> seen;
    return Reaches(placed, target, &seen, 0);
}

// Must not run while a WalkGuard is alive, since its destructor would then pop from an emptied
// list. The noted ids are dropped so that a definition with a reused id is logged again.
void Symbol_ResetState() {
    gCurrentIndex = 0;
    gCyclesNoted.clear();
    gNormalDrawing = true;
    ActiveWalk().clear();
}
