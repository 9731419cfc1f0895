// The entity base class: construction and destruction, header tests, points, names,
// references, class bytes, attributes, and the base change, transform and link operations.
#include "document/ent_data.h"
#include "document/entity_hooks.h"

#include <cstring>
#include <new>

#include "base/detached_work.h"
#include "base/log.h"
#include "base/memory.h"
#include "document/dcm_list.h"
#include "document/ent_data_draw.h"
#include "document/entity_names.h"
#include "document/layer_class.h"
#include "document/links/link_mgr.h"
#include "document/undo/undo_list.h"
#include "math/matrix3d.h"
#include "document/selection/select_set.h"
#include "document/document.h"
#include "document/document_events.h"
#include "document/snap_cache.h"

namespace {

// What RefPts answers for a bad index: reset to the origin on every such answer, so that a
// caller writing through it never changes what another caller gets.
Pt3D gBadIndexPoint;

} // namespace

// ---- construction -----------------------------------------------------------------------------

EntData::EntData() {
    FlagData::Init(&Header);
    if (gDocument && gDocument->activeDrawingView)
        Header.drawingViewId = gDocument->activeDrawingView->GetId();
}

EntData::EntData(const EntData& /*other*/) : EntData() { LOGGER_Assert("0", __FILE__, __LINE__); }

EntData::~EntData() {
    if (DisplayColourOverride(this, nullptr))
        SetDisplayColourOverride(nullptr, nullptr);
    // No undo action keeps a pointer to a destroyed entity (one made by detached work never
    // reached the undo history).
    if (DocUndo() && !InDetachedWork())
        DocUndo()->ForgetEntity(this);
    MemFree(DPts);
    DPts = nullptr;
    NumDPts = 0;
    MemFree(Pts);
    Pts = nullptr;
    NumDefPts = 0;
    MemFree(MiscData);
    MiscData = nullptr;
    MiscSize = 0;
    delete Extents;
    Extents = nullptr;
    if (Links)
        LinkMgr::UnlinkEntity(this, 0, 0);
    MemFree(Name);
    Name = nullptr;
    MemFree(Refs);
    Refs = nullptr;
    NumRefs = 0;
    if (Constraints) {
        Constraints->Clear();
        delete Constraints;
        Constraints = nullptr;
    }
    DraftAsst_FreeSnapCache(SnapCache);
    SnapCache = nullptr;
}

// ---- header tests -----------------------------------------------------------------------------

int16_t EntData::IsType(int32_t t) const {
    if (t == 0)
        return static_cast<int16_t>(Header.typeCode);
    return Header.typeCode == t ? static_cast<int16_t>(t) : 0;
}

int16_t EntData::IsSubType(int16_t s) const {
    if (s == 255)
        return Header.subtype;
    return Header.subtype == s ? s : 0;
}

int16_t EntData::TestFlags(uint32_t bits, bool all) const {
    if (all)
        return (Header.flagMask & bits) == bits ? 1 : 0;
    return (Header.flagMask & bits) ? 1 : 0;
}

int16_t CategoryOfType(int32_t type) {
    if ((type >= QEN_LINE && type <= QEN_ELLIPSE) || type == QEN_ACURVE || type == QEN_BSPLINE)
        return ENT_CATEGORY_CURVE;
    return static_cast<int16_t>(type);
}

int16_t EntData::GetCategory() { return CategoryOfType(Header.typeCode); }

// ---- points -----------------------------------------------------------------------------------

bool EntData::IsValidPtIndex(int32_t i) const {
    if (NumDefPts > 0 && Pts && i >= 0 && i < NumDefPts)
        return true;
    if (NumDefPts > 0 && Pts) {
        if (i < 0)
            LOGGER_Assert(" index >= 0 ", __FILE__, __LINE__);
        else
            LOGGER_Assert(" index < NumDefPts ", __FILE__, __LINE__);
    } else {
        if (NumDefPts <= 0)
            LOGGER_Assert(" NumDefPts > 0 ", __FILE__, __LINE__);
        if (!Pts)
            LOGGER_Assert(" Pts ", __FILE__, __LINE__);
    }
    LOGGER_Error("Dangerous Memory Access.  Please notify Development", __FILE__, __LINE__);
    return false;
}

Pt3D& EntData::RefPts(int32_t i) {
    if (IsValidPtIndex(i))
        return Pts[i];
    LOGGER_Assert("RefPts: Index Out of Range", __FILE__, __LINE__);
    gBadIndexPoint.Clear();
    return gBadIndexPoint;
}

Pt3D* EntData::AccessPts(int32_t i) {
    if (i == 0 || i == -99)
        return Pts;
    if (IsValidPtIndex(i))
        return &Pts[i];
    LOGGER_Assert("AccessPts: Index Out of Range", __FILE__, __LINE__);
    return nullptr;
}

Pt3D* EntData::GetPts(Pt3D* out, int32_t i) const {
    if (!out)
        return nullptr;
    if (IsValidPtIndex(i)) {
        *out = Pts[i];
    } else {
        LOGGER_Assert("GetPts: Index Out of Range", __FILE__, __LINE__);
        out->Clear();
    }
    return out;
}

void EntData::SetPts(int32_t i, const Pt3D& point) {
    if (IsValidPtIndex(i))
        Pts[i] = point;
    else
        LOGGER_Assert("SetPts: Index Out of Range", __FILE__, __LINE__);
}

void EntData::AttachPts(Pt3D* array, int32_t n) {
    if (array != Pts)
        MemFree(Pts);
    Pts = array;
    NumDefPts = array && n > 0 ? n : 0;
}

void EntData::AssignPts(const Pt3D* source, int32_t n) {
    if (n <= 0) {
        MemFree(Pts);
        Pts = nullptr;
        NumDefPts = 0;
        return;
    }
    if (!Pts || NumDefPts < n) {
        MemFree(Pts);
        Pts = nullptr;
        NumDefPts = 0;
        const size_t bytes = sizeof(Pt3D) * static_cast<size_t>(n);
        Pts = static_cast<Pt3D*>(MemAlloc(bytes));
        if (!CheckAllocation(Pts, "Ent Assign Points Malloc"))
            return;
    }
    NumDefPts = n;
    if (source && source != Pts)
        std::memmove(Pts, source, sizeof(Pt3D) * static_cast<size_t>(n));
}

void EntData::AssignDPts(const Pt3D* source, int16_t mode, int32_t n) {
    if (n <= 0) {
        MemFree(DPts);
        DPts = nullptr;
        NumDPts = 0;
        return;
    }
    if (!DPts || NumDPts < n) {
        MemFree(DPts);
        DPts = nullptr;
        NumDPts = 0;
        DPts = static_cast<DPt3D*>(MemAlloc(sizeof(DPt3D) * static_cast<size_t>(n)));
        if (!CheckAllocation(DPts, "ENT_ASSIGN DPOINTS"))
            return;
    }
    NumDPts = n;
    DPtsMode = mode;
    if (source)
        for (int32_t i = 0; i < n; ++i)
            DPts[i].SetFromPt3D(source[i]);
}

// ---- names, references, class bytes -----------------------------------------------------------

const char* EntData::SetName(const char* text) {
    MemFree(Name);
    Name = nullptr;
    if (text && text[0] && std::strcmp(text, " ") != 0) {
        const size_t n = std::strlen(text);
        Name = static_cast<char*>(MemAlloc(n + 1));
        if (Name)
            std::memcpy(Name, text, n + 1);
    }
    return Name;
}

const char* EntData::GetName(char* dst, int32_t len) {
    const bool toBuffer = dst && len > 0;
    if (Name && Name[0]) {
        if (!toBuffer)
            return Name;
        std::strncpy(dst, Name, static_cast<size_t>(len - 1));
        dst[len - 1] = 0;
        return dst;
    }
    return GetDefaultName(toBuffer ? dst : nullptr, toBuffer ? len : 0, 1);
}

const char* EntData::GetDefaultName(char* dst, int32_t len, int16_t withId) {
    return BuildEntityName(Header.typeCode, Header.subtype, dst, len, withId ? Header.id : 0);
}

void EntData::SetRefs(int32_t n, const int32_t* indices, int16_t role) {
    MemFree(Refs);
    Refs = nullptr;
    NumRefs = 0;
    if (n <= 0)
        return;
    Refs = static_cast<PointRef*>(MemAlloc(sizeof(PointRef) * static_cast<size_t>(n)));
    if (!Refs)
        return;
    for (int32_t i = 0; i < n; ++i) {
        Refs[i].index = indices ? indices[i] : 0;
        Refs[i].role = role;
    }
    NumRefs = n;
}

void EntData::AddRef(int32_t index, int16_t role) {
    for (int32_t i = 0; i < NumRefs; ++i)
        if (Refs[i].index == index && Refs[i].role == role)
            return;
    auto* grown = static_cast<PointRef*>(
        MemRealloc(Refs, sizeof(PointRef) * static_cast<size_t>(NumRefs + 1)));
    if (!grown)
        return;  // the list stays as it was
    Refs = grown;
    Refs[NumRefs].index = index;
    Refs[NumRefs].role = role;
    ++NumRefs;
}

void EntData::RemoveRef(int32_t index, int16_t role) {
    for (int32_t i = 0; i < NumRefs; ++i) {
        if (Refs[i].index != index || Refs[i].role != role)
            continue;
        for (int32_t k = i + 1; k < NumRefs; ++k)
            Refs[k - 1] = Refs[k];
        --NumRefs;
        if (NumRefs == 0) {
            MemFree(Refs);
            Refs = nullptr;
        }
        return;
    }
}

void EntData::EnsureMiscData(int32_t size) {
    if (size <= 0 || (MiscData && MiscSize >= size))
        return;
    MemFree(MiscData);
    MiscData = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(size)));
    if (!CheckAllocation(MiscData, "ENT_ASSIGN MISCDATA")) {
        MiscSize = 0;
        return;
    }
    MiscSize = size;
}

void EntData::CopyAttributes(const EntData* source, EntData* target) {
    if (!source || !target)
        return;
    // Solids and kernel surfaces also carry their display values and shading record across;
    // their classes add that through the installed hook.
    if (const auto copy = Doc_EntityHooks().copyClassAttributes)
        copy(source, target);
    if (source->Header.typeCode == QEN_LINE && source->Header.subtype == 3 &&
        target->Header.typeCode == QEN_LINE)
        target->Header.subtype = 3;
    const uint8_t pointSymbol = target->Header.lineStyle.arrowStart;
    target->AuxByte = source->AuxByte;
    target->Header.displayQuality = source->Header.displayQuality;
    target->Header.shown = source->Header.shown;
    target->Header.layer = source->Header.layer;
    target->Header.displayFlags = source->Header.displayFlags;
    target->Header.lineStyle = source->Header.lineStyle;
    if (target->Header.typeCode == QEN_POINT)
        target->Header.lineStyle.arrowStart = pointSymbol;
}

// ---- base virtual operations ------------------------------------------------------------------

int16_t EntData::WriteData(DocumentStream* /*s*/, uint8_t /*type*/, int16_t /*formatVersion*/) {
    return ENT_RECORD_DONE;
}

int16_t EntData::ReadData(DocumentStream* /*s*/, uint8_t type) {
    return type == 4 ? ENT_RECORD_DROP : ENT_RECORD_DONE;
}

int16_t EntData::UndoAction(int16_t /*kind*/, int32_t /*argument*/) { return 0; }

void EntData::SetDisplayQuality(int16_t q) {
    // The facets of a kernel body are dropped by the classes that hold one.
    Header.displayQuality = (q >= 0 && q <= 5) ? static_cast<uint8_t>(q) : 2;
}

int16_t EntData::Tessellate(int16_t /*mode*/, int32_t /*a*/, int32_t /*b*/) { return 0; }

int16_t EntData::ClearCache(EntData* /*other*/) { return 0; }

EntData* EntData::CloneTransformed(const Matrix3D* /*transform*/) { return nullptr; }

int16_t EntData::SetLayer(int16_t layer, EntData* entity) {
    const int16_t previous = Header.layer;
    Header.layer = layer;
    if (entity && DocLayers() && !DocLayers()->IsVisible(static_cast<uint16_t>(layer))) {
        if (gSelect)
            gSelect->DeselectEntity(entity, 1, 1, 1);
        entity->Draw(0);
    }
    return previous;
}

int16_t EntData::Changed() {
    DocEvents().EntityRebuilt(this);
    Tessellate(0, 0, 0);
    RefreshExtentsOf(this);
    LinkMgr::PropagateChange(0, this);
    SetDirty(0);
    return 1;
}

int16_t EntData::Transform(int16_t mode, const Matrix3D* matrix) {
    if (!matrix)
        return 0;
    if (mode == XFORM_REFS_ONLY && (NumRefs <= 0 || !Refs || NumDefPts <= 0 || !Pts))
        mode = XFORM_ALL_POINTS;
    if (mode == XFORM_REFS_ONLY) {
        for (int32_t i = 0; i < NumRefs; ++i) {
            const int32_t k = Refs[i].index;
            if (k < 0 || k >= NumDefPts)
                continue;
            Pts[k].x += matrix->m[3][0];
            Pts[k].y += matrix->m[3][1];
            Pts[k].z += matrix->m[3][2];
        }
    } else {
        TransformPoints(NumDefPts, Pts, matrix);
    }
    Changed();
    if (mode != XFORM_NO_PROPAGATE)
        LinkMgr::PropagateChange(0, this);
    return 1;
}

int16_t EntData::DetachLinks(int16_t saveUndo, int16_t demote) {
    EntData* view = nullptr;
    if (Header.drawingViewId != 0) {
        if (!LINK_GetPLink(Links, LINK_AUXVIEW_VIEWDEPEND, 1, &view))
            LINK_GetPLink(Links, LINK_AUXVIEW_CHILD, 1, &view);
    }
    qenList viewChildren;
    EntData* child = nullptr;
    for (int32_t n = 1; LinkMgr::GetChild(Links, LINK_ALL, n, &child); ++n)
        if (child->Header.drawingViewId != 0)
            viewChildren.Append(child);
    LinkMgr::UnlinkEntity(this, saveUndo, demote);
    if (view) {
        LinkMgr::AddLink(view, this, LINK_AUXVIEW_VIEWDEPEND, 0, 1);
        for (int32_t i = 0; i < viewChildren.GetCount(); ++i)
            LinkMgr::AddLink(view, static_cast<EntData*>(viewChildren.GetItem(i)),
                             LINK_AUXVIEW_VIEWDEPEND, 0, 1);
    }
    return 1;
}

void EntData::SetPen(RGB8 colour) { Header.lineStyle.SetColor(colour); }

void EntData::SetPenRecord(const RGB8* colour) {
    if (colour)
        Header.lineStyle.SetColor(*colour);
}

FaceListClass* EntData::GetFaceList() {
    LOGGER_Assert("Calling GetFaceList from EntData", __FILE__, __LINE__);
    return nullptr;
}
