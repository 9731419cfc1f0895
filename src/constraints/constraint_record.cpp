// The constraint record entity, the constraint-list operations and the constraint colours.
#include "constraints/constraint_record.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "base/c_format.h"
#include "base/istring.h"
#include "base/qen_list.h"
#include "constraints/equation_record.h"
#include "constraints/sketch_mode.h"
#include "document/active_view.h"
#include "document/document.h"
#include "document/stream/document_stream.h"
#include "document/draw_target.h"
#include "document/stream/ent_data_stream.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "prefs/prefs_store.h"

namespace {

// Stores, draws, names and clones constraint records, and finds and deletes the records linked to
// an entity. The delete functions gather records into a list through Constraints_CollectForEntity,
// which walks the entity's child links, and only then change them; MarkDeleted chooses between the
// undo command and the deleted byte. WriteData and ReadData form a pair and must keep the same
// field order. The pens and the dimension-layer mode are file-level state, shared by the
// preference functions and by the adapter that hands them to the preferences code.
constexpr uint8_t LINK_DIMENSION_KIND = 11;
constexpr uint8_t LINK_DIM_TEXT_KIND = 78;
constexpr uint8_t kSketchKind = 237;
constexpr int16_t kCategoryCurve = 1;
constexpr int16_t kEraseMode = 5;
constexpr uint32_t kTextObject = 3609;
// The size of a feature reference in a binary record: the version and its fields.
constexpr int64_t kFeatureRefMinBytes = 2;

// Indexed by state minus 1. This array must stay above gPens: globals of one file are initialised
// in order of definition, and gPens copies from it.
const RGB8 kDefaultPens[4] = {RGB8(200, 200, 0), RGB8(0, 0, 255), RGB8(0, 255, 0), RGB8(125, 125, 125)};
RGB8 gPens[4] = {kDefaultPens[0], kDefaultPens[1], kDefaultPens[2], kDefaultPens[3]};
int16_t gDimLayerMode = 0;
// Shared by the GetDefaultName calls that pass no buffer, so each such call overwrites the name
// the previous one returned.
char gNameBuffer[300];

// Gives child n of a link kind, counting from 1, or null for a null entity or a missing link. The
// loops in this file take that null as the end of the links.
EntData* Child(EntData* e, uint8_t kind, int32_t n) {
    EntData* out = nullptr;
    return e && LinkMgr::GetChild(e->Links, kind, n, &out) ? out : nullptr;
}

// The same lookup in the other direction. A sketch reaches its members this way, because they are
// the parents of its LINK_SKETCH links.
EntData* Parent(EntData* e, uint8_t kind, int32_t n) {
    EntData* out = nullptr;
    return e && LINK_GetPLink(e->Links, kind, n, &out) ? out : nullptr;
}

// Compares pointers, not contents, and scans the whole list, so adding n items with this check
// costs about n squared steps.
bool InList(qenList* list, void* item) {
    for (int32_t i = 0; i < list->GetCount(); ++i)
        if (list->GetItem(i) == item)
            return true;
    return false;
}

// Marks a record (or a dimension) deleted: recorded in the open undo command in undo mode, so
// that undo brings it back, else the deleted byte set directly.
void MarkDeleted(EntData* e, uint8_t value, int16_t undoMode) {
    if (undoMode) {
        UndoList* undo = DocUndo();
        // SaveFlag is not given the value, so the caller's number (1, 2 or another) is stored only
        // outside undo mode, or here when there is no undo list or SaveFlag answers 0.
        if (!undo || !undo->SaveFlag(e, 1))
            e->SetDeleted(value);
    } else {
        e->SetDeleted(value);
    }
}

}  // namespace

// Kinds 24 and 26 share text 5127, so a name alone does not identify the kind. GetDefaultName
// compares the answer with kTextObject to detect a kind without a text; a new kind needs a case
// here to avoid the generic name.
uint32_t DCM_KindTextId(int16_t kind) {
    switch (kind) {
    case 11: return 5118;
    case 18: return 5125;
    case 19: return 5131;
    case 20: return 5126;
    case 21: return 5120;
    case 22: return 5129;
    case 23: return 5134;
    case 24: return 5127;
    case 25: return 5132;
    case 26: return 5127;
    case 27: return 5128;
    case 28: return 5122;
    case 29: return 5121;
    case 30: return 5136;
    case 31: return 5135;
    case 32: return 5119;
    case 33: return 5133;
    case 34: return 5130;
    case 42: return 5123;
    case 43: return 5124;
    case 44: return 5223;
    default: return kTextObject;
    }
}

// The type set here is what Constraints_CollectForEntity tests before it casts to DCMClass; a
// record without it would be passed over.
DCMClass::DCMClass(int16_t k) : kind(k) { SetType(QEN_CONSTRAINT); }

DCMClass::~DCMClass() = default;

int16_t DCMClass::WriteData(DocumentStream* s, uint8_t type, int16_t /*formatVersion*/) {
    const int64_t start = STRM_BeginBlock(s, type);
    STRM_WriteShort(s, type, 1);
    STRM_WriteGroupBegin(s, type, "DCM");
    STRM_WriteShort(s, type, kind);
    for (double v : values)
        STRM_WriteDouble(s, type, v);
    point.WriteGroup(s, type, "dcm pt");
    STRM_WriteShort(s, type, status);
    for (int32_t id : refIds)
        STRM_WriteLong(s, type, id);
    STRM_WriteLong(s, type, aux);
    // Both presence words come before either reference, so the reader knows what follows. With
    // only the second reference set, the words are 0 and 1 and one reference is written after
    // them.
    for (const auto& ref : featureRefs)
        STRM_WriteHex32(s, type, ref ? 1u : 0u);
    for (const auto& ref : featureRefs)
        if (ref)
            ref->Write(s, type, 1);
    STRM_WriteGroupEnd(s, type);
    STRM_EndBlock(s, type, start);
    return ENT_RECORD_DONE;
}

int16_t DCMClass::ReadData(DocumentStream* s, uint8_t type) {
    if (type == STRM_RAW_BINARY || !s || !s->GetFile())
        return ENT_RECORD_DROP;
    // Taken before the length is read, because the block's end is counted from here. A start of
    // 1000 and a length of 240 give an end of 1240. A length of zero or less gives -1, which turns
    // off the checks against the end.
    const int64_t start = ftello(s->GetFile());
    const int32_t length = STRM_ReadBlockLength(s, type);
    if (s->LastReadFailed())
        return ENT_RECORD_DROP;
    const int64_t end = length > 0 ? start + length : -1;
    STRM_ReadShort(s, type);  // the format: every one reads alike
    STRM_ReadGroupBegin(s, type);
    kind = STRM_ReadShort(s, type);
    for (double& v : values)
        v = STRM_ReadDouble(s, type);
    point.ReadGroup(s, type, "dcm pt");
    status = STRM_ReadShort(s, type);
    for (int32_t& id : refIds)
        id = STRM_ReadLong(s, type);
    aux = STRM_ReadLong(s, type);
    // The braces guarantee that the two reads run left to right, which matches the order WriteData
    // wrote them in.
    uint32_t present[2] = {STRM_ReadHex32(s, type), STRM_ReadHex32(s, type)};
    if (s->LastReadFailed())
        return ENT_RECORD_DROP;
    for (int i = 0; i < 2; ++i) {
        // Cleared before the presence test, so reading into a record that already held a reference
        // does not leave the old one behind.
        featureRefs[i].reset();
        if (present[i] == 0)
            continue;
        // A reference announced with nothing of it left in the block: the record is damaged.
        if (StreamBytesLeftBefore(s, end) < kFeatureRefMinBytes)
            return ENT_RECORD_DROP;
        auto ref = std::make_unique<FeatureRef>();
        ref->Read(s, type);
        // The reference must also end inside its block. It is moved into the record only after
        // this test, so a damaged one is destroyed with the local pointer.
        if (s->LastReadFailed() || (end > 0 && ftello(s->GetFile()) > end))
            return ENT_RECORD_DROP;
        featureRefs[i] = std::move(ref);
    }
    STRM_ReadGroupEnd(s, type);
    // Passes over whatever is left in the block, so the next read starts at the block's end. The
    // seek is made only when the file really holds that many bytes; otherwise the position stays
    // and the record is still accepted.
    if (end > 0 && end > ftello(s->GetFile()) && end - ftello(s->GetFile()) <= StreamBytesLeft(s))
        STRM_Seek(s, type, end);
    return ENT_RECORD_DONE;
}

int16_t DCMClass::UndoAction(int16_t, int32_t) { return 1; }
int16_t DCMClass::Tessellate(int16_t, int32_t, int32_t) { return 1; }

// Only widens the box in min and max, so the caller must give them starting values. A record
// without the points it needs leaves both unchanged.
void DCMClass::GetExtents(int16_t mode, Pt3D* min, Pt3D* max) {
    if (!min || !max)
        return;
    Pt3D wmin, wmax;
    Doc_ActiveView().ViewWindow(&wmin, &wmax);
    const double size = 0.01 * (wmax.x - wmin.x);
    // In mode 4 each point goes through the view's projection before it is compared, so the box is
    // then in projected coordinates. The point is taken by value, which keeps the projection away
    // from the record's own points.
    auto extend = [&](Pt3D p) {
        if (mode == 4)
            Doc_ActiveView().DrawProjectPoints(1, &p);
        min->x = std::min(min->x, p.x);
        min->y = std::min(min->y, p.y);
        min->z = std::min(min->z, p.z);
        max->x = std::max(max->x, p.x);
        max->y = std::max(max->y, p.y);
        max->z = std::max(max->z, p.z);
    };
    if (kind == DCM_KIND_OFFSET) {
        if (NumDefPts >= 2 && Pts) {
            extend(Pts[0]);
            extend(Pts[1]);
        }
        return;
    }
    if (NumDefPts < 1 || !Pts)
        return;
    // Two directions across the view's direction span the circle's plane.
    Pt3D n = Doc_ActiveView().ViewDirection();
    const double nl = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    // A view direction of almost no length cannot be normalised; the z axis stands in for it and
    // avoids a division by nearly zero.
    if (nl < 1e-12)
        n = Pt3D(0, 0, 1);
    else
        n = Pt3D(n.x / nl, n.y / nl, n.z / nl);
    // The seed must not be parallel to n, or the cross product would vanish and the division by ul
    // would fail. For n = (0, 0, 1) the seed is the x axis, which gives u = (0, -1, 0) and v = (1,
    // 0, 0).
    const Pt3D seed = std::fabs(n.x) < 0.9 ? Pt3D(1, 0, 0) : Pt3D(0, 1, 0);
    Pt3D u(seed.y * n.z - seed.z * n.y, seed.z * n.x - seed.x * n.z, seed.x * n.y - seed.y * n.x);
    const double ul = std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z);
    u = Pt3D(u.x / ul, u.y / ul, u.z / ul);
    const Pt3D v(n.y * u.z - n.z * u.y, n.z * u.x - n.x * u.z, n.x * u.y - n.y * u.x);
    // Twice one hundredth of the view's width: a view 50 wide gives a radius of 1. The circle
    // therefore follows the zoom and not the model.
    const double r = 2.0 * size;
    const Pt3D c = Pts[0];
    // Fifteen points 24 degrees apart; the sixteenth repeats the first through i % 15 and closes
    // the circle.
    for (int i = 0; i < 16; ++i) {
        const double a = 2.0 * M_PI * (i % 15) / 15.0;
        const double cu = r * std::cos(a), sv = r * std::sin(a);
        extend(Pt3D(c.x + cu * u.x + sv * v.x, c.y + cu * u.y + sv * v.y, c.z + cu * u.z + sv * v.z));
    }
}

int16_t DCMClass::Transform(int16_t, const Matrix3D*) { return 1; }

// The caller owns the clone, and gets null when memory runs out. A field added to the class must
// be copied here too, or clones will carry its default.
EntData* DCMClass::CloneTransformed(const Matrix3D* transform) {
    auto* clone = new (std::nothrow) DCMClass();
    if (!clone)
        return nullptr;
    if (Pts && NumDefPts > 0)
        clone->AssignPts(Pts, NumDefPts);
    FlagData::Copy(&clone->Header, &Header);
    clone->kind = kind;
    std::copy(std::begin(values), std::end(values), clone->values);
    clone->point = point;
    clone->status = status;
    clone->aux = aux;
    std::copy(std::begin(refIds), std::end(refIds), clone->refIds);
    // Each reference is copied into an object of its own, since a unique_ptr cannot be shared;
    // source and clone can then be changed or destroyed independently.
    for (int i = 0; i < 2; ++i)
        if (featureRefs[i])
            clone->featureRefs[i] = std::make_unique<FeatureRef>(*featureRefs[i]);
    clone->viewNumber = viewNumber;
    clone->Transform(XFORM_ALL_POINTS, transform);
    return clone;
}

// Always 0, so this method never reports a hit on a record.
int16_t DCMClass::HitTest(SelFilter*, const double*, SelHit*) { return 0; }
int16_t DCMClass::Regenerate() { return 1; }

void DCMClass::DrawGeometry(int16_t mode) {
    // Nothing in this program gives a record display points of its own: it draws its marks.
    if (mode == 4)
        mode = 0;
    // A highlighted record drawn in mode 1 switches to mode 10, which also meets the condition for
    // selection marks below.
    if (mode == 1 && Header.highlight)
        mode = 10;
    if (Header.displayFlags & 0x01)
        DrawPointMarks(mode, 2);
    if (Select_MarksSwitch() == 0 && (mode == 10 || mode == -10 || Header.highlight))
        DrawOut().SelectionMarks(this, mode);
    EntData::DrawReferenceMarks(this, mode);
}

// Builds the name in steps: the kind's text, the subtype for kinds without a text, then the id.
// With a buffer the result is cut to len - 1 characters and terminated; without one it lands in
// gNameBuffer, which callers must copy if they want to keep it.
const char* DCMClass::GetDefaultName(char* dst, int32_t len, int16_t withId) {
    const uint32_t id = DCM_KindTextId(kind);
    std::string name = IStringRef(id).Text();
    if (id == kTextObject)
        name = CFormat("%s %hd", name.c_str(), static_cast<short>(IsSubType(255)));
    if (withId)
        name = CFormat("%s_%ld", name.c_str(), static_cast<long>(GetId()));
    if (dst && len > 0) {
        std::strncpy(dst, name.c_str(), static_cast<size_t>(len - 1));
        dst[len - 1] = '\0';
        return dst;
    }
    std::snprintf(gNameBuffer, sizeof gNameBuffer, "%s", name.c_str());
    return gNameBuffer;
}

// Appends without clearing, so several calls can fill one list; unique then also checks against
// what earlier calls added. Numbering starts at 1 and the first missing link ends the walk, while
// children of other types are merely skipped.
void Constraints_CollectForEntity(EntData* entity, int16_t kind, qenList* list, int16_t unique,
                                  int16_t includeDeleted) {
    if (!entity || !list)
        return;
    for (int32_t n = 1;; ++n) {
        EntData* child = Child(entity, LINK_CONSTRAINTS, n);
        if (!child)
            break;
        if (!child->IsType(QEN_CONSTRAINT))
            continue;
        auto* record = dynamic_cast<DCMClass*>(child);
        if (!record || (record->IsDeleted(255) != 0 && !includeDeleted))
            continue;
        if (kind != DCM_KIND_ANY && record->kind != kind)
            continue;
        if (unique && InList(list, record))
            continue;
        list->Append(record);
    }
}

void Constraints_DeleteForEntity(EntData* entity, int16_t undoMode) {
    qenList records;
    // Records already deleted are left out, so they keep the deleted value they have.
    Constraints_CollectForEntity(entity, DCM_KIND_ANY, &records, 0, 0);
    for (int32_t i = 0; i < records.GetCount(); ++i) {
        auto* e = static_cast<EntData*>(records.GetItem(i));
        e->Draw(kEraseMode);
        MarkDeleted(e, 1, undoMode);
    }
}

// Differs from Constraints_DeleteForEntity in drawing nothing: the records stay on the screen
// until something else redraws the view.
void Constraints_DeleteOfKind(EntData* entity, int16_t kind, int16_t undoMode) {
    qenList records;
    Constraints_CollectForEntity(entity, kind, &records, 0, 0);
    for (int32_t i = 0; i < records.GetCount(); ++i)
        MarkDeleted(static_cast<EntData*>(records.GetItem(i)), 2, undoMode);
}

int16_t Constraints_DeleteWithEntity(EntData* entity, uint8_t deletedValue, int16_t undoMode) {
    if (!entity)
        return 1;
    auto deleteRecords = [&](EntData* of) {
        qenList records;
        Constraints_CollectForEntity(of, DCM_KIND_ANY, &records, 0, 0);
        for (int32_t i = 0; i < records.GetCount(); ++i) {
            auto* e = static_cast<EntData*>(records.GetItem(i));
            e->Draw(kEraseMode);
            MarkDeleted(e, deletedValue, undoMode);
        }
    };
    // The cases exclude each other: a dimension is tested first, then a curve by category, then a
    // solid with the sketch subtype. An entity of another sort is left alone, and the answer is
    // still 1.
    if (entity->IsType(QEN_DIMENSION)) {
        deleteRecords(entity);
        Constraints_NoOp(entity);
    } else if (entity->GetCategory() == kCategoryCurve) {
        deleteRecords(entity);
        // A curve's dimensions hang on two link kinds, so both are walked, each from 1 to its
        // first gap.
        for (uint8_t linkKind : {LINK_DIMENSION_KIND, LINK_DIM_TEXT_KIND})
            for (int32_t n = 1;; ++n) {
                EntData* dim = Child(entity, linkKind, n);
                if (!dim)
                    break;
                dim->Draw(kEraseMode);
                MarkDeleted(dim, deletedValue, undoMode);
            }
    } else if (entity->IsType(QEN_SOLID) && entity->IsSubType(255) == kSketchKind) {
        // Holds the sketch's members and their records together. A record linked to two members is
        // reached twice, so duplicates are kept out. Deleted records are collected as well,
        // because the loop below decides by the deleted value.
        qenList members;
        for (int32_t n = 1;; ++n) {
            EntData* p = Parent(entity, LINK_SKETCH, n);
            if (!p)
                break;
            if (!InList(&members, p))
                members.Append(p);
            Constraints_CollectForEntity(p, DCM_KIND_ANY, &members, 1, 1);
        }
        for (int32_t i = 0; i < members.GetCount(); ++i) {
            auto* e = static_cast<EntData*>(members.GetItem(i));
            e->Draw(kEraseMode);
            if (deletedValue != 0 && e->IsDeleted(255) != 0)
                e->SetDeleted(10);
            else if (e->IsDeleted(255) == 10)
                MarkDeleted(e, deletedValue, undoMode);
        }
    }
    return 1;
}

// States count from 1 and the array from 0: state 2 reads gPens[1], blue at the start.
RGB8 DCMPrefs_GetPen(int16_t state) { return state >= 1 && state <= 4 ? gPens[state - 1] : RGB8(); }

RGB8 DCMPrefs_SetPen(int16_t state, const RGB8& colour) {
    if (state < 1 || state > 4)
        return RGB8();
    const RGB8 before = gPens[state - 1];
    gPens[state - 1] = colour;
    return before;
}

int16_t Sketch_GetDimLayerMode() { return gDimLayerMode; }

int16_t Sketch_SetDimLayerMode(int16_t mode) {
    const int16_t before = gDimLayerMode;
    gDimLayerMode = mode;
    // The sketch's own dimension layer follows the mode only while a sketch is edited, which
    // never happens in this program.
    (void)Sketch_GetActiveSketch();
    return before;
}

void DCMPrefs_Reset() {
    std::copy(std::begin(kDefaultPens), std::end(kDefaultPens), gPens);
    gDimLayerMode = 0;
}

namespace {

// Holds no data of its own and passes each call to the functions above, so changes made through
// either route are seen by both.
class ModuleConstraintColours final : public PrefsConstraintColours {
public:
    RGB8 GetPen(int16_t state) override { return DCMPrefs_GetPen(state); }
    RGB8 SetPen(int16_t state, const RGB8& colour) override { return DCMPrefs_SetPen(state, colour); }
    int16_t GetLayerMode() override { return Sketch_GetDimLayerMode(); }
    int16_t SetLayerMode(int16_t mode) override { return Sketch_SetDimLayerMode(mode); }
};

}  // namespace

PrefsConstraintColours& Constraints_PrefsColours() {
    // Created on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static ModuleConstraintColours colours;
    return colours;
}
