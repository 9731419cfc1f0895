// The hatch entity.
#include "drafting/hatch_class.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "base/istring.h"
#include "base/log.h"
#include "base/qen_list.h"
#include "document/document.h"
#include "document/stream/document_stream.h"
#include "document/stream/ent_data_stream.h"
#include "document/ent_list.h"
#include "document/undo/entity_undo.h"
#include "document/links/link_mgr.h"
#include "document/undo/undo_list.h"
#include "drafting/drawing_views.h"
#include "drafting/hatch_lines.h"

namespace {

// Keeps a hatch pattern and turns it into line segments bounded by the entities linked to the
// hatch. The subtype chooses the path: linked, section and view-member hatches find their
// boundaries through links and compute points into DPts, while a detached one has no boundaries
// and shows the frozen points in Pts. Regenerate does the computing for Changed, Tessellate,
// DrawGeometry and SegmentPoints, and changes nothing when GetBoundaries finds none. DetachLinks
// moves the points from DPts to Pts. HATCH_MakeHatch builds a hatch in the document, links first
// and lines after.
constexpr uint32_t kHatchUndoText = 2195;

std::vector<EntData*> Linked(EntData* e, uint8_t kind) {
    std::vector<EntData*> out;
    qenList list;
    LinkMgr::CollectLinked(&list, e, 2, kind);
    for (int32_t i = 0; i < list.GetCount(); ++i)
        if (auto* other = static_cast<EntData*>(list.GetItem(i)))
            out.push_back(other);
    return out;
}

// The undo data is not a pattern but the bytes of a pointer to one, hence the size test against a
// pointer. The saved pattern is copied and not deleted here, because FreePattern deletes it;
// freeing it in both places would be a double delete.
int16_t RestorePattern(EntData* entity, void* data, int32_t size) {
    auto* hatch = dynamic_cast<HatchClass*>(entity);
    if (!hatch || !data || size != static_cast<int32_t>(sizeof(HatchPattern*)))
        return 0;
    HatchPattern* saved = nullptr;
    std::memcpy(&saved, data, sizeof saved);
    if (!saved)
        return 0;
    hatch->Pattern().CopyFrom(*saved);
    // The lines follow the pattern given back: the undo's regeneration draws them again.
    LinkMgr::PropagateChange(1, hatch);
    return 1;
}

void FreePattern(void* data, int32_t size) {
    if (!data || size != static_cast<int32_t>(sizeof(HatchPattern*)))
        return;
    HatchPattern* saved = nullptr;
    std::memcpy(&saved, data, sizeof saved);
    delete saved;
}

}  // namespace

HatchClass::HatchClass() {
    SetType(QEN_HATCH);
    SetSubType(kLinked);
}

HatchClass::HatchClass(const HatchPattern& pattern) : HatchClass() { pattern_ = pattern; }

// Without a usable buffer the answer points into the hatch itself, so it is valid only while the
// hatch lives and changes with its pattern.
const char* HatchClass::GetPatternName(char* buffer, int32_t length) const {
    if (!buffer || length <= 0)
        return pattern_.name;
    std::strncpy(buffer, pattern_.name, static_cast<size_t>(length - 1));
    // strncpy writes no terminator when the name fills the space. With length 5, "EARTH" becomes
    // "EART" and its zero byte.
    buffer[length - 1] = 0;
    return buffer;
}

double HatchClass::GetScale(bool unscaled) {
    return unscaled ? pattern_.scale : pattern_.scale * GetEntityDrawingScale(this, nullptr);
}

// The inverse of GetScale: in a view of scale 0.5, setting 1 stores 2, and GetScale answers 2 ×
// 0.5 = 1. A view scale of 0 stores the value undivided.
void HatchClass::SetScale(double value, bool unscaled) {
    const double view = unscaled ? 1.0 : GetEntityDrawingScale(this, nullptr);
    pattern_.scale = view != 0.0 ? value / view : value;
}

bool HatchClass::AddBoundary(EntData* entity) {
    if (!entity)
        return false;
    // The boundary is the parent of the link and the hatch its child. No lines are computed here;
    // the caller runs Changed once the boundaries are linked.
    LinkMgr::AddLink(entity, this, LINK_HATCH, 0, 1);
    return true;
}

// False means no boundary was found as well as no output vector. A detached hatch matches neither
// branch and so has none, which is what keeps Regenerate from touching its frozen lines.
bool HatchClass::GetBoundaries(std::vector<EntData*>* out) {
    if (!out)
        return false;
    out->clear();
    const uint8_t sub = static_cast<uint8_t>(IsSubType(255));
    if (sub == kLinked || sub == kSection) {
        for (EntData* e : Linked(this, LINK_HATCH))
            if (!e->IsDeleted(255))
                out->push_back(e);
    } else if (sub == kViewMembers) {
        const std::vector<EntData*> parents = Linked(this, LINK_HATCH);
        if (!parents.empty() && parents.front()->IsType(QEN_DRAWINGVIEW)) {
            qenList members;
            LinkMgr::CollectLinked(&members, parents.front(), 1, LINK_AUXVIEW_CHILD);
            for (int32_t i = 0; i < members.GetCount(); ++i) {
                auto* e = static_cast<EntData*>(members.GetItem(i));
                // The hatch can be a member of the same view; without the last test it would be
                // bounded by itself.
                if (e && !e->IsDeleted(255) && !e->IsType(QEN_DRAWINGVIEW) && e != this)
                    out->push_back(e);
            }
        }
    }
    return !out->empty();
}

// The old boundaries are marked deleted in the document, not merely unlinked. The new list must
// therefore hold none of them, as GetBoundaries would skip such an entity later. The lines stay as
// they were until the next Regenerate.
bool HatchClass::ReplaceBoundaries(const std::vector<EntData*>& entities, uint8_t kind) {
    std::vector<EntData*> old;
    GetBoundaries(&old);
    for (EntData* e : old) {
        LinkMgr::UnlinkEntity(e, 0, 0);
        e->SetDeleted(1);
    }
    for (EntData* e : entities)
        if (e)
            LinkMgr::AddLink(e, this, kind, 0, 2);
    return true;
}

void HatchClass::Regenerate() {
    std::vector<EntData*> boundaries;
    if (!GetBoundaries(&boundaries))
        return;
    std::vector<Pt3D> points;
    HatchLines::GenerateLines(&pattern_, boundaries, &points);
    // Boundaries that yield no lines clear the old ones, unlike the early return above, which
    // keeps them.
    if (points.empty()) {
        AssignDPts(nullptr, 0, 0);
        return;
    }
    AssignDPts(points.data(), 6, static_cast<int32_t>(points.size()));
    DPtsMode = 6;
}

int16_t HatchClass::Tessellate(int16_t /*mode*/, int32_t /*a*/, int32_t /*b*/) {
    if (IsSubType(kDetached))
        return 1;
    Regenerate();
    return 1;
}

// The order matters: the extents are updated after the lines are computed, and the change is
// passed on last, when both are up to date. A 0 from UpdateDependents ends the call with the lines
// untouched.
int16_t HatchClass::Changed() {
    if (!LinkMgr::UpdateDependents(this))
        return 0;
    Regenerate();
    UpdateExtents(17);
    LinkMgr::PropagateChange(0, this);
    SetDirty(0);
    return 1;
}

void HatchClass::DrawGeometry(int16_t mode) {
    if (!IsSubType(kDetached) && (!DPts || NumDPts <= 0))
        Regenerate();
    if (Pts && NumDefPts > 0) {
        // The frozen lines are drawn in pairs as a line of subtype 2 draws its points.
        const int32_t type = Header.typeCode;
        // Type and subtype are borrowed for this one call and must both be put back; an exit in
        // between would leave the hatch posing as a line.
        const uint8_t sub = Header.subtype;
        Header.typeCode = QEN_LINE;
        Header.subtype = 2;
        EntData::DrawGeometry(mode);
        Header.typeCode = type;
        Header.subtype = sub;
        return;
    }
    if (DPts && NumDPts > 0)
        EntData::DrawGeometry(mode);
}

int16_t HatchClass::DetachLinks(int16_t saveUndo, int16_t demote) {
    if (IsSubType(kDetached))
        return 1;
    // Must run while the links still exist, since the lines cannot be computed without boundaries.
    if (!DPts || NumDPts <= 0)
        Regenerate();
    EntData::DetachLinks(saveUndo, demote);
    std::vector<Pt3D> frozen;
    for (int32_t i = 0; DPts && i < NumDPts; ++i)
        frozen.push_back(Pt3D(&DPts[i]));
    AssignPts(frozen.empty() ? nullptr : frozen.data(), static_cast<int32_t>(frozen.size()));
    AssignDPts(nullptr, 0, 0);
    // Recorded ahead of SetSubType, so that the undo step still meets the old subtype.
    if (saveUndo)
        UndoAction(UNDO_FLAG, 10);
    // Set before Changed, whose Regenerate then finds no boundaries and does not fill DPts again
    // beside the frozen points.
    SetSubType(kDetached);
    Changed();
    return 1;
}

// Answers whether the scale really changes: 2 and 1 give 1, equal values give 0, and so does a b
// of 0, which is never divided by.
int16_t HatchClass::ScaleLineWeight(double a, double b) {
    // The pen's pattern scale stays: the hatch keeps its look when its view is rescaled.
    return b != 0.0 && std::fabs(a / b - 1.0) > 1e-12 ? 1 : 0;
}

EntData* HatchClass::CloneTransformed(const Matrix3D* transform) {
    auto* copy = new (std::nothrow) HatchClass(pattern_);
    if (!copy)
        return nullptr;
    FlagData::Copy(&copy->Header, &Header);
    // Has to follow the header copy, which would otherwise bring back the subtype of the source.
    copy->Header.subtype = kDetached;
    // A copy follows no boundary: it keeps the lines it shows, moved with the copy.
    std::vector<Pt3D> lines;
    if (Pts && NumDefPts > 0)
        lines.assign(Pts, Pts + NumDefPts);
    else
        for (int32_t i = 0; DPts && i < NumDPts; ++i)
            lines.push_back(Pt3D(&DPts[i]));
    if (!lines.empty())
        copy->AssignPts(lines.data(), static_cast<int32_t>(lines.size()));
    if (transform)
        copy->EntData::Transform(0, transform);
    // The copy is not in the document yet and belongs to the caller. A hatch that had no lines
    // gives a copy without lines, as nothing is regenerated here.
    return copy;
}

// Frozen points take precedence; otherwise the computed ones are used, and computed first if there
// are none.
std::vector<Pt3D> HatchClass::SegmentPoints() {
    std::vector<Pt3D> out;
    if (Pts && NumDefPts > 0)
        return std::vector<Pt3D>(Pts, Pts + NumDefPts);
    if (!DPts || NumDPts <= 0)
        Regenerate();
    for (int32_t i = 0; DPts && i < NumDPts; ++i)
        out.push_back(Pt3D(&DPts[i]));
    return out;
}

// The order and types of the fields are the file format: ReadData reads them back in the same
// sequence, so a change here needs the same change there and another format number.
int16_t HatchClass::WriteData(DocumentStream* s, uint8_t type, int16_t /*formatVersion*/) {
    const int64_t start = STRM_BeginBlock(s, type);
    STRM_WriteShort(s, type, 1);
    STRM_WriteGroupBegin(s, type, "Hatch");
    STRM_WriteString(s, type, pattern_.name);
    for (const Pt3D* p : {&pattern_.origin, &pattern_.normal, &pattern_.xAxis, &pattern_.yAxis})
        p->Write(s, type);
    STRM_WriteDouble(s, type, pattern_.scale);
    STRM_WriteDouble(s, type, pattern_.rotation);
    STRM_WriteLong(s, type, static_cast<int32_t>(pattern_.layers.size()));
    for (const HatchLayer& l : pattern_.layers) {
        STRM_WriteDouble(s, type, l.origXOffset);
        STRM_WriteDouble(s, type, l.origYOffset);
        STRM_WriteDouble(s, type, l.layerRotation);
        STRM_WriteDouble(s, type, l.layerHeight);
        STRM_WriteLong(s, type, static_cast<int32_t>(l.lineCnt));
        STRM_WriteDouble(s, type, l.lineSpacing);
        for (double d : l.dashes)
            STRM_WriteDouble(s, type, d);
    }
    STRM_WriteGroupEnd(s, type);
    STRM_EndBlock(s, type, start);
    return 101;
}

int16_t HatchClass::ReadData(DocumentStream* s, uint8_t type) {
    STRM_ReadBlockLength(s, type);
    const int16_t format = STRM_ReadShort(s, type);
    // Another format number is refused before the pattern is touched.
    if (s->LastReadFailed() || format != 1)
        return 100;
    STRM_ReadGroupBegin(s, type);
    char name[64] = {};
    STRM_ReadString(s, type, name, sizeof name);
    pattern_.SetName(name);
    for (Pt3D* p : {&pattern_.origin, &pattern_.normal, &pattern_.xAxis, &pattern_.yAxis})
        p->Read(s, type);
    pattern_.scale = STRM_ReadDouble(s, type);
    pattern_.rotation = STRM_ReadDouble(s, type);
    const int32_t count = STRM_ReadLong(s, type);
    if (s->LastReadFailed())
        return 100;
    pattern_.layers.clear();
    // A stored layer takes at least 108 bytes: no more layers are read than the file can hold.
    const int64_t fits = StreamBytesLeft(s) / 108;
    // With a stored count of 50 and 1000 bytes left, 1000 / 108 gives 9, so at most 9 layers are
    // read. A negative count reads none.
    const int64_t layers = std::min<int64_t>({count, kMaxStoredLayers, fits});
    for (int64_t i = 0; i < layers; ++i) {
        HatchLayer l;
        l.origXOffset = STRM_ReadDouble(s, type);
        l.origYOffset = STRM_ReadDouble(s, type);
        l.layerRotation = STRM_ReadDouble(s, type);
        l.layerHeight = STRM_ReadDouble(s, type);
        l.lineCnt = static_cast<uint32_t>(STRM_ReadLong(s, type));
        l.lineSpacing = STRM_ReadDouble(s, type);
        for (double& d : l.dashes)
            d = STRM_ReadDouble(s, type);
        // A layer cut short by the end of the data is dropped, while the complete ones before it
        // are kept.
        if (s->LastReadFailed())
            break;
        pattern_.layers.push_back(l);
    }
    STRM_ReadGroupEnd(s, type);
    return 101;
}

int16_t HatchClass::UndoAction(int16_t kind, int32_t argument) {
    if (kind == UNDO_MISC_DATA) {
        UndoList* undo = DocUndo();
        if (!undo)
            return 0;
        auto* saved = new (std::nothrow) HatchPattern(pattern_);
        if (!saved)
            return 0;
        saved->normal = Pt3D();
        // What is stored is the pointer's own bytes, hence the address of saved. Once accepted,
        // the pattern is released through FreePattern; when refused, it is still owned here and
        // deleted at once.
        if (!undo->SaveMiscData(this, &saved, sizeof saved, &RestorePattern, &FreePattern)) {
            delete saved;
            return 0;
        }
        return 1;
    }
    return RecordEntityUndo(this, kind, argument, nullptr, 0, nullptr);
}

bool HATCH_IsHatchable(EntData* entity) {
    if (!entity)
        return false;
    const int16_t category = entity->GetCategory();
    if (category == 1 || category == 7)
        return true;
    // One live hatchable member is enough, and groups inside groups are followed by recursion. A
    // group linked to itself is skipped, as it would recurse without end.
    if (category == 22) {
        // A group's members are the parents of its group links.
        for (LinkRecord* r = entity->Links; r; r = r->next)
            if (r->kind == LINK_GROUP && r->direction == LINK_DIR_TO_PARENT && r->other &&
                r->other != entity && r->other->IsDeleted(255) == 0 && HATCH_IsHatchable(r->other))
                return true;
    }
    return false;
}

HatchClass* HATCH_MakeHatch(const std::vector<EntData*>& boundaries, const HatchPattern& pattern) {
    if (boundaries.empty() || !DocEntities())
        return nullptr;
    auto* hatch = new (std::nothrow) HatchClass(pattern);
    if (!hatch)
        return nullptr;
    DocEntities()->Add(hatch);
    // The links come before Changed, because the lines are computed from them. A null boundary is
    // ignored by AddBoundary.
    for (EntData* b : boundaries)
        hatch->AddBoundary(b);
    hatch->Changed();
    hatch->Draw(1);
    if (UndoList* undo = DocUndo()) {
        const char* text = gIString ? gIString->GetString(kHatchUndoText) : nullptr;
        // The undo group holds just the removal of the new hatch, so one undo step takes it away.
        undo->InitList(text ? text : "Hatch", 1);
        hatch->UndoAction(UNDO_REMOVE, 0);
        undo->CloseList();
    }
    return hatch;
}
