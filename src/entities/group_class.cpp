// The group entity: its record, undo, extents, drawing, picking, transforms and copies, and
// the walks over its members.
#include "entities/group_class.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <unordered_set>
#include <vector>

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
#include "document/undo/entity_undo.h"
#include "document/hit_tests.h"
#include "document/layer_class.h"
#include "document/links/link_mgr.h"
#include "document/selection/sel_hit.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "facets/facet_cache.h"
#include "math/plane_geometry.h"

namespace {

// Groups whose members are being walked right now. Links damaged into a ring (a group reached
// again through its own members) would otherwise recurse without end: a group already on the
// walk is passed over.
std::vector<const EntData*>& ActiveWalk() {
    // One list serves all kinds of walk: while any method holds a guard on a group, another
    // guarded walk that reaches the same group passes it over. Keep a guard's scope down to the
    // member loop when later steps walk the group again.
    static std::vector<const EntData*> walk;
    return walk;
}

// Marks a group as being walked for the life of the object. With A holding B and B holding A, the
// second guard on A finds it listed and Entered() is false, so the caller turns back. Test
// Entered() before walking the members.
class WalkGuard {
public:
    explicit WalkGuard(const EntData* group) : group_(group) {
        auto& walk = ActiveWalk();
        entered_ = std::find(walk.begin(), walk.end(), group) == walk.end();
        if (entered_)
            walk.push_back(group);
    }
    ~WalkGuard() {
        // A guard that did not enter must not erase the entry, which belongs to the outer walk
        // still running.
        if (!entered_)
            return;
        auto& walk = ActiveWalk();
        auto it = std::find(walk.begin(), walk.end(), group_);
        if (it != walk.end())
            walk.erase(it);
    }
    WalkGuard(const WalkGuard&) = delete;
    WalkGuard& operator=(const WalkGuard&) = delete;
    bool Entered() const { return entered_; }

private:
    const EntData* group_;
    bool entered_ = false;
};

// Callback for LinkMgr::ForEachParent; context must be a std::vector<EntData*>.
int16_t AppendMember(EntData* member, void* context) {
    static_cast<std::vector<EntData*>*>(context)->push_back(member);
    return 1;
}

bool Live(const EntData* e) { return e && e->IsDeleted(255) == 0; }

// A document without a layer table shows everything.
bool LayerShown(const EntData* e) {
    return !DocLayers() || DocLayers()->IsVisible(static_cast<uint16_t>(e->Header.layer));
}

// The box starts inside out, so the first member's corners replace it through min and max. If no
// member adds anything it stays that way, which GetExtents recognises as empty when this group is
// itself a member.
void SetEmptyBox(Pt3D* min, Pt3D* max) {
    *min = Pt3D(ENT_EMPTY_BOX, ENT_EMPTY_BOX, ENT_EMPTY_BOX);
    *max = Pt3D(-ENT_EMPTY_BOX, -ENT_EMPTY_BOX, -ENT_EMPTY_BOX);
}

char* CopyText(const char* text) {
    if (!text)
        return nullptr;
    const size_t n = std::strlen(text) + 1;
    // Allocated with new[] to match the delete[] in SetExtraText and the destructor. A null answer
    // means either no text or no memory.
    char* out = new (std::nothrow) char[n];
    if (out)
        std::memcpy(out, text, n);
    return out;
}

void WriteExtraText(DocumentStream* s, uint8_t type, const char* text) {
    // The count includes the terminator: "abc" stores 4, an empty text 1 and a null 0, so null and
    // empty stay apart in the record.
    const int32_t n = text ? static_cast<int32_t>(std::strlen(text)) + 1 : 0;
    STRM_WriteLong(s, type, n);
    if (n > 0)
        STRM_WriteChars(s, type, text, n);
}

// Reads one extra text: 1 read (out null for length 0), 0 when the stored length does not fit
// into what is left of the block (nothing allocated), -1 when the stream failed.
int16_t ReadExtraText(DocumentStream* s, uint8_t type, int64_t blockEnd, char** out) {
    *out = nullptr;
    const int32_t n = STRM_ReadLong(s, type);
    if (s->LastReadFailed())
        return -1;
    if (n == 0)
        return 1;
    // A damaged length is turned away before it can drive the allocation or carry the reading past
    // the block.
    if (n < 0 || n > StreamBytesLeftBefore(s, blockEnd))
        return 0;
    // The extra byte guarantees a terminator even when the stored characters bring none.
    char* text = new (std::nothrow) char[static_cast<size_t>(n) + 1];
    if (!text)
        return -1;
    std::memset(text, 0, static_cast<size_t>(n) + 1);
    if (STRM_ReadChars(s, type, text, n) < 0) {
        delete[] text;
        return -1;
    }
    text[n] = '\0';
    *out = text;
    return 1;
}

// Answers -1 when there is no stream or no file; ReadData then cannot go back to the start of the
// block.
int64_t StreamPosition(DocumentStream* s) {
    return s && s->GetFile() ? ftello(s->GetFile()) : -1;
}

}  // namespace

GroupClass::GroupClass() {
    SetType(QEN_GROUP);
    SetSubType(0);
}

GroupClass::~GroupClass() {
    delete[] extraText1;
    delete[] extraText2;
}

void GroupClass::SetExtraText(int16_t which, const char* text) {
    // Any number other than 1 selects the second text. The old string is freed before the copy is
    // made, so text must not point to the slot's own string.
    char*& slot = which == 1 ? extraText1 : extraText2;
    delete[] slot;
    slot = CopyText(text);
}

// ---- record ---------------------------------------------------------------------------------

int16_t GroupClass::WriteData(DocumentStream* s, uint8_t type, int16_t formatVersion) {
    if (!s)
        return 0;
    // The members are not part of the record; they hang on the LINK_GROUP links. The fields
    // between the begin and end of the block must keep the order in which ReadData takes them.
    const int64_t start = STRM_BeginBlock(s, type);
    // A format version of 3 or more gets the long record, format 2; lower ones get format 1, which
    // ends after the spare bytes.
    const int16_t format = formatVersion > 2 ? 2 : 1;
    STRM_WriteShort(s, type, format);
    for (const Pt3D& p : storedPoints)
        p.Write(s, type);
    // The name goes out at its fixed size from a local copy whose last character is forced to
    // zero, leaving groupName itself as it was.
    char name[kNameChars];
    std::memcpy(name, groupName, sizeof name);
    name[kNameChars - 1] = '\0';
    STRM_WriteChars(s, type, name, kNameChars);
    STRM_WriteChars(s, type, spare, kSpareBytes);
    if (format == 2) {
        STRM_WriteShort(s, type, checkLayers);
        WriteExtraText(s, type, extraText1);
        WriteExtraText(s, type, extraText2);
        STRM_WriteLong(s, type, extraValue);
        placement.Write(s, type);
    }
    STRM_EndBlock(s, type, start);
    return ENT_RECORD_DONE;
}

int16_t GroupClass::ReadData(DocumentStream* s, uint8_t type) {
    if (!s || type == STRM_RAW_BINARY)
        return ENT_RECORD_DROP;
    // Taken before the length is read, because the way back in noBlock and the end of the block
    // both count from here.
    const int64_t start = StreamPosition(s);
    // Documents written before groups stored their block hold the next record here: when what
    // follows cannot be a group block, the group keeps its defaults and the stream goes back.
    auto noBlock = [&]() -> int16_t {
        if (start < 0 || STRM_Seek(s, type, start) != 0)
            return ENT_RECORD_STOP;
        return ENT_RECORD_DONE;
    };
    const int32_t length = STRM_ReadBlockLength(s, type);
    if (s->LastReadFailed())
        return noBlock();
    const int64_t afterLength = StreamPosition(s);
    // The stored length counts its own field, so that part is already behind the stream position.
    // A binary block of length 200 needs 196 more bytes, a text one 188.
    const int64_t fieldBytes = type == STRM_ASCII_DOCUMENT || type == STRM_PLAIN_ASCII ? 12 : 4;
    if (length < 8 || (afterLength >= 0 && length - fieldBytes > StreamBytesLeft(s)))
        return noBlock();
    const int64_t blockEnd = start >= 0 ? start + length : -1;
    const int16_t format = STRM_ReadShort(s, type);
    if (s->LastReadFailed())
        return noBlock();
    // The two bad cases differ: a format of zero or below drops the record, while one above 2 is
    // taken for the next record's data and the stream is rewound.
    if (format <= 0)
        return ENT_RECORD_DROP;
    if (format > 2)
        return noBlock();

    // Read into a scratch copy: the group changes only when the whole record came.
    Pt3D points[4];
    char name[kNameChars + 1] = {};
    char spareIn[kSpareBytes + 1] = {};
    bool failed = false;
    for (Pt3D& p : points) {
        p.Read(s, type);
        failed = failed || s->LastReadFailed();
    }
    // The || stops at the first failure, so nothing more is read from a stream that has already
    // run out.
    failed = failed || STRM_ReadChars(s, type, name, kNameChars) < 0;
    failed = failed || STRM_ReadChars(s, type, spareIn, kSpareBytes) < 0;
    if (failed) {
        LOGGER_Error("Damaged group record: it ends early", __FILE__, __LINE__);
        return ENT_RECORD_STOP;
    }
    int16_t check = 0;
    char* text1 = nullptr;
    char* text2 = nullptr;
    int32_t value = 0;
    Matrix3D place;
    if (format == 2) {
        check = STRM_ReadShort(s, type);
        if (s->LastReadFailed())
            return ENT_RECORD_STOP;
        const int16_t first = ReadExtraText(s, type, blockEnd, &text1);
        // After a failed first text the stream no longer stands at the second one, so that is not
        // read and takes over the first one's result.
        const int16_t second = first == 1 ? ReadExtraText(s, type, blockEnd, &text2) : first;
        if (first != 1 || second != 1) {
            delete[] text1;
            delete[] text2;
            // A length that does not fit drops just this record; a failed stream or allocation
            // stops the reading.
            if (first == 0 || second == 0) {
                LOGGER_Error("Damaged group record: an extra text is longer than its block",
                             __FILE__, __LINE__);
                return ENT_RECORD_DROP;
            }
            return ENT_RECORD_STOP;
        }
        value = STRM_ReadLong(s, type);
        failed = s->LastReadFailed();
        if (!failed)
            failed = place.Read(s, type) == 0 || s->LastReadFailed();
        if (failed) {
            delete[] text1;
            delete[] text2;
            LOGGER_Error("Damaged group record: it ends early", __FILE__, __LINE__);
            return ENT_RECORD_STOP;
        }
    }
    // Nothing can fail from here on. The group frees its old texts and takes ownership of the new
    // ones. A format 1 record leaves the scratch values at their defaults, so it also resets the
    // layer check, the extra texts, the extra value and the placement.
    std::copy(std::begin(points), std::end(points), std::begin(storedPoints));
    std::memcpy(groupName, name, kNameChars);
    groupName[kNameChars - 1] = '\0';
    std::memcpy(spare, spareIn, kSpareBytes);
    checkLayers = check;
    delete[] extraText1;
    delete[] extraText2;
    extraText1 = text1;
    extraText2 = text2;
    extraValue = value;
    placement = place;
    return ENT_RECORD_DONE;
}

// ---- the members ------------------------------------------------------------------------------

std::vector<EntData*> GroupClass::Members() const {
    // Members are the parent side of the LINK_GROUP links. The answer is a snapshot, so callers
    // may change links while looping over it; it includes deleted members, which callers filter
    // with Live.
    std::vector<EntData*> out;
    LinkMgr::ForEachParent(const_cast<GroupClass*>(this), LINK_GROUP, AppendMember, &out);
    return out;
}

namespace {
void Collect(EntData* group, qenList* list, bool recurse, qenList* owners,
             std::vector<const EntData*>* seen) {
    // If G holds a line L and a group H, and H holds a text T, recursing lists L and T with owners
    // G and H. Without recursing it lists L and H, both owned by G. A member group is thus never
    // listed when recursing, and an entity linked to two groups appears once for each.
    seen->push_back(group);
    std::vector<EntData*> members;
    LinkMgr::ForEachParent(group, LINK_GROUP, AppendMember, &members);
    for (EntData* member : members) {
        if (recurse && member->IsType(QEN_GROUP)) {
            if (std::find(seen->begin(), seen->end(), member) == seen->end())
                Collect(member, list, recurse, owners, seen);
            continue;
        }
        // Both lists grow together: when they start at equal length, owners holds at each index
        // the group directly above the entity in list.
        list->Append(member);
        if (owners)
            owners->Append(group);
    }
}
}  // namespace

bool GroupClass::CollectMembers(EntData* entity, qenList* list, int16_t recurse, qenList* owners) {
    if (!entity || !list || !entity->IsType(QEN_GROUP))
        return false;
    std::vector<const EntData*> seen;
    Collect(entity, list, recurse != 0, owners, &seen);
    // The count covers whatever the list held before the call, so start with an empty list if the
    // answer is to mean that members were found.
    return list->GetCount() > 0;
}

bool GroupClass::CollectMembersDeep(EntData* entity, std::vector<EntData*>* out) {
    if (!out)
        return false;
    qenList list;
    if (!CollectMembers(entity, &list, 1, nullptr))
        return false;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        out->push_back(static_cast<EntData*>(list.GetItem(i)));
    return true;
}

namespace {
// Every undeleted member, member groups and their members included, each once, in the order
// they are met (the sets only answer whether one was met: a group of many members costs no
// more than their count).
void LiveMembersDeep(EntData* group, std::vector<EntData*>* out, std::unordered_set<const EntData*>* taken,
                     std::unordered_set<const EntData*>* seen) {
    // Two sets are needed: taken keeps an entity from being listed twice, seen keeps a group from
    // being walked twice. The starting group is only in seen, so a ring leading back to it lists
    // it but does not walk it again. A deleted group is skipped together with what it holds.
    seen->insert(group);
    std::vector<EntData*> members;
    LinkMgr::ForEachParent(group, LINK_GROUP, AppendMember, &members);
    for (EntData* member : members) {
        if (!Live(member) || !taken->insert(member).second)
            continue;
        out->push_back(member);
        if (member->IsType(QEN_GROUP) && !seen->count(member))
            LiveMembersDeep(member, out, taken, seen);
    }
}
}  // namespace

std::vector<EntData*> GroupClass::AllLiveMembers() {
    std::vector<EntData*> out;
    std::unordered_set<const EntData*> taken, seen;
    LiveMembersDeep(this, &out, &taken, &seen);
    return out;
}

void GroupClass::SaveMembersUndo(std::vector<EntData*>* recorded) {
    for (EntData* e : AllLiveMembers()) {
        if (recorded) {
            // Passing the same list through several calls keeps an entity shared by those groups
            // from being saved more than once; with null, each call saves its members.
            if (std::find(recorded->begin(), recorded->end(), e) != recorded->end())
                continue;
            recorded->push_back(e);
        }
        e->UndoAction(UNDO_FLAGS, 0);
    }
}

void GroupClass::SetLineScale(EntData* entity, float scale) {
    if (!entity)
        return;
    // The entity given gets the scale as its own value, whether it is a group or not.
    entity->Header.lineStyle.SetScale(scale);
    auto* group = dynamic_cast<GroupClass*>(entity);
    if (!group)
        return;
    WalkGuard guard(group);
    if (!guard.Entered())
        return;
    for (EntData* member : group->Members()) {
        if (!Live(member))
            continue;
        // Member groups take the scale as it stands, other members multiply theirs: a member at
        // 0.5 under a scale of 2 goes to 1.0, while each group goes to 2. A second call with 2
        // takes the member to 2.0.
        if (member->IsType(QEN_GROUP))
            SetLineScale(member, scale);
        else
            member->Header.lineStyle.SetScale(member->Header.lineStyle.GetScale() * scale);
    }
}

int16_t GroupClass::VisitTextMembers(int16_t mode) {
    return DrawMembersWhere(mode, [](EntData* member) { return member->IsType(QEN_TEXT) != 0; });
}

int16_t GroupClass::DrawMembersWhere(int16_t mode, bool (*wanted)(EntData*)) {
    if (!wanted)
        return 1;
    // A highlighted group passes highlight mode down, so its members are drawn highlighted without
    // having the flag themselves.
    if (mode == DRAW_NORMAL && Header.highlight)
        mode = DRAW_HIGHLIGHT;
    WalkGuard guard(this);
    if (!guard.Entered())
        return 1;
    for (EntData* member : Members()) {
        if (!Live(member) || (checkLayers != 0 && !LayerShown(member)))
            continue;
        // Member groups are entered before the filter is asked, so wanted sees only members that
        // are not groups.
        if (auto* inner = dynamic_cast<GroupClass*>(member)) {
            inner->DrawMembersWhere(mode, wanted);
            continue;
        }
        if (!wanted(member))
            continue;
        // Sets the same two marks on a drawn member as DrawGeometry does.
        member->DrawGeometry(mode);
        member->Header.drawn = 1;
        member->Header.consumed = 2;
    }
    return 1;
}

int16_t GroupClass::DrawCurveMembers(int16_t mode) {
    if (IsSubType(255) == 0)
        return 1;
    if (mode == DRAW_NORMAL && Header.highlight)
        mode = DRAW_HIGHLIGHT;
    WalkGuard guard(this);
    if (!guard.Entered())
        return 1;
    for (EntData* member : Members()) {
        if (!Live(member) || (checkLayers != 0 && !LayerShown(member)))
            continue;
        // The category is tested only on members that are not groups; unlike DrawMembersWhere,
        // this walk leaves the drawn and consumed marks alone.
        if (auto* inner = dynamic_cast<GroupClass*>(member))
            inner->DrawCurveMembers(mode);
        else if (member->GetCategory() == ENT_CATEGORY_CURVE)
            member->DrawGeometry(mode);
    }
    return 1;
}

// ---- entity operations -------------------------------------------------------------------------

int16_t GroupClass::UndoAction(int16_t kind, int32_t argument) {
    // Only these two kinds reach the members, because a group's points change together with
    // theirs. Every other kind records the group alone.
    if (kind != UNDO_PTS && kind != UNDO_MISC_DATA)
        return RecordEntityUndo(this, kind, argument, nullptr, 0, nullptr);
    UndoList* undo = DocUndo();
    if (!undo)
        return 0;
    // The links are saved first, then the members, then the group's own points; a member group
    // follows the same order for its own part.
    undo->SaveLinks(this);
    WalkGuard guard(this);
    if (guard.Entered())
        for (EntData* member : Members())
            if (Live(member))
                member->UndoAction(kind, argument);
    undo->SavePts(this);
    return 1;
}

void GroupClass::SetDisplayQuality(int16_t q) {
    EntData::SetDisplayQuality(q);
    WalkGuard guard(this);
    if (!guard.Entered())
        return;
    for (EntData* member : Members())
        if (Live(member))
            member->SetDisplayQuality(q);
}

// Updates each live member and joins their boxes: (0,0,0)-(2,1,0) with (1,-1,0)-(3,0,0) gives
// (0,-1,0)-(3,1,0). It also replaces the group's own points with the eight box corners, which
// DrawGeometry and Transform rely on. Members on hidden layers count too.
void GroupClass::GetExtents(int16_t mode, Pt3D* min, Pt3D* max) {
    Pt3D lo, hi;
    SetEmptyBox(&lo, &hi);
    WalkGuard guard(this);
    if (guard.Entered()) {
        for (EntData* member : Members()) {
            if (!Live(member))
                continue;
            member->UpdateExtents(mode);
            if (!member->Extents)
                continue;
            const Pt3D& a = member->Extents->modelMin;
            const Pt3D& b = member->Extents->modelMax;
            if (a.x > b.x || a.y > b.y || a.z > b.z)
                continue;  // an empty member box
            lo = Pt3D(std::min(lo.x, a.x), std::min(lo.y, a.y), std::min(lo.z, a.z));
            hi = Pt3D(std::max(hi.x, b.x), std::max(hi.y, b.y), std::max(hi.z, b.z));
        }
    }
    Pt3D corners[8];
    Pt3DBoxCorners(&lo, &hi, corners);
    AssignPts(corners, 8);
    if (min)
        *min = lo;
    if (max)
        *max = hi;
}

int16_t GroupClass::Changed() {
    // The extents come first, so that whoever is told by the event or through the links meets the
    // new box.
    UpdateExtents(17);
    DocEvents().EntityRebuilt(this);
    LinkMgr::PropagateChange(0, this);
    SetDirty(0);
    return 1;
}

// The guard ends with this method. If Transform still held it when calling Changed, GetExtents
// would pass over the members.
void GroupClass::TransformMembers(const Matrix3D* matrix) {
    WalkGuard guard(this);
    if (!guard.Entered())
        return;
    for (EntData* member : Members())
        if (Live(member))
            member->Transform(XFORM_ALL_POINTS, matrix);
}

int16_t GroupClass::Transform(int16_t mode, const Matrix3D* matrix) {
    if (!matrix)
        return 0;
    // Dragging a box point needs a reference and the group's points; without them the matrix is
    // applied to everything.
    if (NumRefs <= 0 || !Refs || !Pts || NumDefPts <= 0)
        mode = XFORM_ALL_POINTS;
    if (mode == XFORM_REFS_ONLY) {
        // A dragged box point: the members are scaled along the axes in which the box's
        // points 0 and 1 moved apart or together, about the point that stayed.
        const int32_t k = Refs[0].index;
        if (k >= 0 && k < NumDefPts && NumDefPts >= 2) {
            const Pt3D old0 = Pts[0], old1 = Pts[1];
            // Only the translation row of the matrix is used for a drag; scaling along each axis
            // is worked out from the moved corner.
            Pts[k].x += matrix->m[3][0];
            Pts[k].y += matrix->m[3][1];
            Pts[k].z += matrix->m[3][2];
            const double oldD[3] = {old1.x - old0.x, old1.y - old0.y, old1.z - old0.z};
            const double newD[3] = {Pts[1].x - Pts[0].x, Pts[1].y - Pts[0].y, Pts[1].z - Pts[0].z};
            // The fixed corner is point 1 when point 0 was dragged, else point 0. Dragging any
            // point from 2 upwards leaves both in place, so every ratio is 1 and the members stay
            // as they are.
            const Pt3D centre = k == 0 ? old1 : old0;
            const double c[3] = {centre.x, centre.y, centre.z};
            Matrix3D scale;
            scale.SetType(MATRIX_GENERAL);
            for (int a = 0; a < 3; ++a) {
                // If x ran from 2 to 12 and point 1 moves by 5, r = 15 / 10 = 1.5 and the offset
                // is 2 * (1 - 1.5) = -1: x = 2 stays at 2 and x = 12 goes to 17. An axis without
                // positive length keeps the factor 1, which also avoids dividing by zero.
                const double r = oldD[a] > 0 ? newD[a] / oldD[a] : 1.0;
                scale.m[a][a] = r;
                scale.m[3][a] = c[a] * (1.0 - r);
            }
            TransformMembers(&scale);
        }
    } else {
        TransformPoints(NumDefPts, Pts, matrix);
        TransformMembers(matrix);
        // Successive transforms accumulate here in the order they were applied; the box drag above
        // does not enter into it.
        placement = Matrix3DMultiply(&placement, matrix);
    }
    Changed();
    if (mode != XFORM_NO_PROPAGATE)
        LinkMgr::PropagateChange(0, this);
    return 1;
}

EntData* GroupClass::CloneTransformed(const Matrix3D* transform) {
    auto* copy = new (std::nothrow) GroupClass();
    if (!copy)
        return nullptr;
    copy->AssignPts(Pts, NumDefPts);
    if (transform && copy->Pts)
        TransformPoints(copy->NumDefPts, copy->Pts, transform);
    FlagData::Copy(&copy->Header, &Header);
    // The copied header still carries the source's membership and link count. The copy starts in
    // no group and without links, and gets its own links in the loop below.
    copy->Header.typeCode = QEN_GROUP;
    copy->Header.groupKind = 0;
    copy->Header.linkCount = 0;
    std::memcpy(copy->groupName, groupName, sizeof groupName);
    if (Name)
        copy->SetName(Name);
    WalkGuard guard(this);
    if (guard.Entered()) {
        for (EntData* member : Members()) {
            if (!Live(member))
                continue;
            EntData* m = member->CloneTransformed(transform);
            if (!m)
                continue;
            // Set after the member was cloned, since the clone brings its own values: each copied
            // member takes the group's layer and a group kind equal to the group's subtype.
            // Members that give no clone are left out.
            m->Header.groupKind = copy->Header.subtype;
            m->Header.layer = copy->Header.layer;
            LinkMgr::AddLink(m, copy, LINK_GROUP, 0, 1);
            // The copied members enter the document here, those of member groups through their own
            // call. The group copy itself is only returned, so adding it is left to the caller.
            if (DocEntities())
                DocEntities()->Add(m);
        }
    }
    copy->UpdateExtents(17);
    return copy;
}

int16_t GroupClass::HitTest(SelFilter* filter, const double* pickBox, SelHit* hit) {
    if (!filter || IsSubType(255) == 0)
        return 0;
    // The group's own points are tried before its members, and only when the filter picks vertices
    // and the group displays its points.
    if (filter->pickVertices && (Header.displayFlags & 1) && Pts &&
        HitList_PointsInBox(this, filter, pickBox, hit))
        return 1;
    WalkGuard guard(this);
    if (!guard.Entered())
        return 0;
    for (EntData* member : Members()) {
        if (!Live(member) || !member->HitTest(filter, pickBox, hit))
            continue;
        // The member's test filled the hit with the member, but the group is what gets picked. The
        // hit is emptied and filled again with the group and its first point, keeping the two
        // caller settings that the reset would lose. The first member hit decides.
        if (hit) {
            const uint8_t pointPick = hit->pointPick;
            const uint8_t drawNow = hit->drawNow;
            SelHit_Reset(hit);
            hit->pointPick = pointPick;
            hit->drawNow = drawNow;
            Pt3D p0;
            GetPts(&p0, 0);
            HitList_Add(hit, this, 0, &p0, nullptr, 3);
            hit->entity = this;
            hit->kind = 3;
        }
        return 1;
    }
    return 0;
}

void GroupClass::DrawGeometry(int16_t mode) {
    if (IsSubType(255) == 0)
        return;
    if (mode == DRAW_NORMAL && Header.highlight)
        mode = DRAW_HIGHLIGHT;
    SetEntityColor(this, mode, nullptr);
    WalkGuard guard(this);
    // These two modes draw only the box kept in the group's points, so the members are not visited
    // and the guard's answer does not matter.
    if (mode == 2 || mode == -2) {
        if (Pts && NumDefPts >= 8) {
            const Pt3D n = Doc_ActiveView().ViewDirection();
            // Looking straight along an axis the box is seen as a rectangle, so one closed ring
            // replaces twelve edges, many of which would fall on each other.
            const bool axisView = std::abs(n.x) == 1.0 || std::abs(n.y) == 1.0 || std::abs(n.z) == 1.0;
            if (!axisView) {
                // Corners 0 to 3 go round one face and 4 to 7 round the opposite one; the last
                // four pairs join them. GetExtents has to keep storing the corners in this order.
                static const int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                                  {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
                for (const auto& e : kEdges) {
                    const Pt3D seg[2] = {Pts[e[0]], Pts[e[1]]};
                    DrawOut().Polyline(2, seg, nullptr, 2);
                }
            } else {
                Pt3D vmin, vmax, a, b;
                // Points 0 and 6 are opposite corners; the ring is laid out in view coordinates
                // between the resulting limits and turned back to world points for drawing.
                Doc_ActiveView().DrawBox3D(Pts[0], Pts[6], &vmin, &vmax);
                (void)a;
                (void)b;
                const double z = vmin.z;
                Pt3D ring[5] = {Doc_ActiveView().ViewToWorld(Pt3D(vmin.x, vmin.y, z)),
                                Doc_ActiveView().ViewToWorld(Pt3D(vmax.x, vmin.y, z)),
                                Doc_ActiveView().ViewToWorld(Pt3D(vmax.x, vmax.y, z)),
                                Doc_ActiveView().ViewToWorld(Pt3D(vmin.x, vmax.y, z)), Pt3D()};
                ring[4] = ring[0];
                DrawOut().Polyline(5, ring, nullptr, 2);
            }
        }
    } else if (guard.Entered()) {
        for (EntData* member : Members()) {
            if (!Live(member))
                continue;
            if (checkLayers != 0 && !LayerShown(member))
                continue;
            member->DrawGeometry(mode);
            member->Header.drawn = 1;
            member->Header.consumed = 2;
        }
    }
    if (Header.displayFlags & 1)
        DrawPointMarks(2, mode);
    if (Select_MarksSwitch() == 0 &&
        (mode == DRAW_HIGHLIGHT || mode == -DRAW_HIGHLIGHT || Header.highlight))
        DrawOut().SelectionMarks(this, mode);
    if (NumRefs > 0)
        DrawReferenceMarks(this, mode);
}

int16_t GroupClass::DetachLinks(int16_t saveUndo, int16_t demote) {
    // The members are found through the links, so this loop has to run before UnlinkEntity.
    for (EntData* member : Members()) {
        if (!Live(member))
            continue;
        // Undo of the dissolve gives the members their group bytes back with the links.
        if (saveUndo)
            member->UndoAction(UNDO_FLAGS, 0);
        // The group marks are cleared before drawing, so the member appears and gets its extents
        // as an entity of its own.
        member->Header.consumed = 0;
        member->Header.groupKind = 0;
        member->Header.drawn = 1;
        member->Draw(DRAW_NORMAL);
        member->UpdateExtents(17);
    }
    LinkMgr::UnlinkEntity(this, saveUndo, demote);
    // Recorded before the subtype and the deleted state change below; afterwards the old values
    // would be gone.
    if (saveUndo) {
        UndoAction(UNDO_FLAG, 10);
        UndoAction(UNDO_FLAG, 1);
    }
    SetSubType(0);
    SetDeleted(2);
    return 1;
}

void GroupClass::SetPen(RGB8 colour) { SetPenRecord(&colour); }

void GroupClass::SetPenRecord(const RGB8* colour) {
    if (!colour)
        return;
    Header.lineStyle.SetColor(*colour);
    WalkGuard guard(this);
    if (!guard.Entered())
        return;
    for (EntData* member : Members())
        if (Live(member))
            member->SetPenRecord(colour);
}

// The caller owns the list. Null means it could not be allocated; a group without faceted members
// answers an empty list. Only meshes, solids and surfaces directly in the group contribute, not
// those inside member groups.
FaceListClass* GroupClass::GetFaceList() {
    auto* out = new (std::nothrow) FaceListClass();
    if (!out)
        return nullptr;
    WalkGuard guard(this);
    if (!guard.Entered())
        return out;
    for (EntData* member : Members()) {
        if (!Live(member) ||
            !(member->IsType(QEN_MESH) || member->IsType(QEN_SOLID) || member->IsType(QEN_ASURFACE)))
            continue;
        // Each member answers a copy of its own facets (none while it has not been faceted).
        const std::unique_ptr<FaceListClass> faces(member->GetFaceList());
        if (!faces)
            continue;
        // Records are copied because the member's list is destroyed at the end of each pass. A
        // copy the output list refuses still belongs to this loop and is deleted.
        for (int32_t i = 0; i < faces->GetFaceCount(); ++i)
            if (const FaceRecord* record = faces->GetRecordAt(i))
                if (FaceRecord* copy = FaceRecord::FaceRecordCopy(*record); copy && !out->AppendFaceRecord(copy))
                    delete copy;
    }
    return out;
}

// ---- made by other modules ------------------------------------------------------------------

GroupClass* Group_FromEntities(qenList* entities) {
    if (!entities || entities->GetCount() <= 0)
        return nullptr;
    auto* group = new (std::nothrow) GroupClass();
    if (!group)
        return nullptr;
    // Set before the links are made; the members' groupKind of 1 below matches this subtype.
    group->SetSubType(1);
    for (int32_t i = 0; i < entities->GetCount(); ++i) {
        auto* e = static_cast<EntData*>(entities->GetItem(i));
        if (!e || e == group)
            continue;
        // The group refers to the entities by links and does not copy them. Null entries are
        // skipped, and the group itself is returned without being added to the document.
        LinkMgr::AddLink(e, group, LINK_GROUP, 0, 1);
        e->Header.groupKind = 1;
        e->SetHighlighted(0);
        e->Header.consumed = 2;
    }
    // Called after all links exist, because the box is computed from the linked members.
    group->Changed();
    return group;
}

namespace {
void MarkMembers(EntData* group, uint8_t value, std::vector<const EntData*>* seen) {
    if (std::find(seen->begin(), seen->end(), group) != seen->end())
        return;
    seen->push_back(group);
    std::vector<EntData*> members;
    LinkMgr::ForEachParent(group, LINK_GROUP, AppendMember, &members);
    for (EntData* member : members) {
        // Members whose consumed byte is 0 keep their highlight, but a member group is entered
        // either way. The seen list ends rings and keeps a shared subgroup from being walked
        // twice.
        if (member->Header.consumed != 0)
            member->Header.highlight = value;
        if (member->IsType(QEN_GROUP))
            MarkMembers(member, value, seen);
    }
}
}  // namespace

void Group_MarkMembersHighlight(int16_t onlyHighlighted, int16_t value) {
    if (!DocEntities())
        return;
    // The groups are chosen before any member's byte changes (a member group marked here
    // must not count as a highlighted group later in the pass).
    std::vector<EntData*> groups;
    for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (e && e->IsType(QEN_GROUP) && (onlyHighlighted == 0 || e->IsHighlighted(255) != 0))
            groups.push_back(e);
    }
    for (EntData* group : groups) {
        // The list is new for each group, so a group already reached as someone's member is still
        // walked in its own turn.
        std::vector<const EntData*> seen;
        MarkMembers(group, static_cast<uint8_t>(value), &seen);
    }
}
