// The solid entity: construction from the display preferences and the work plane, parameter
// records, display settings, default names by kind, display data, the feature-chain services
// the kernel adapter calls, and what the kernel glue asks of a solid.
#include "solids/solid_class.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <set>

#include "base/istring.h"
#include "base/memory.h"
#include "document/links/history_flatten.h"
#include "document/links/link_mgr.h"
#include "document/lw_primitive.h"
#include "facets/facet_cache.h"
#include "kernel/queries/body_queries.h"
#include "kernel/kernel_body.h"
#include "model/gei_acis_data.h"
#include "model/gei_entity.h"
#include "model/gei_queries.h"
#include "prefs/display_prefs_group.h"
#include "solids/solid_mesh_sink.h"
#include "solids/solid_record.h"
#include "solids/features/xform_copy.h"
#include "surfaces/asurf_class.h"
#include "workplane/cp_class.h"

namespace {

// The list owns its entities, so each is deleted before the list is emptied and no deleted pointer
// stays behind. The list object itself remains, and ClearDisplay uses this on lists that are
// filled again later.
void DestroyCurves(qenList& list) {
    for (int32_t i = 0; i < list.GetCount(); ++i)
        delete static_cast<EntData*>(list.GetItem(i));
    list.RemoveAll(0, 0);
}

// Null and "" both give null, so a stored text is either null or has at least one character. The
// copy comes from MemAlloc and must go back through MemFree; it is also null when the allocation
// fails.
char* CopyText(const char* text) {
    if (!text || !*text)
        return nullptr;
    const size_t n = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(MemAlloc(n));
    if (copy)
        std::memcpy(copy, text, n);
    return copy;
}

} // namespace

SolidClass::SolidClass() {
    SetType(QEN_SOLID);
    Header.lineStyle.SetArrowStart(0);
    Header.lineStyle.SetArrowEnd(0);
    // The allocation may fail and leave FaceList null. ClearFacets and the Mesh callbacks
    // therefore test it, and MeshBeginCounts tries to make it again.
    FaceList = new (std::nothrow) FaceListClass();
    // Without a work plane the axes keep their field defaults, (1,0,0) and (0,1,0).
    if (gWorkPlane) {
        gWorkPlane->GetXAxis(&XAxis);
        gWorkPlane->GetYAxis(&YAxis);
    }
    Header.displayQuality = 2;
    if (const qenDisplayPrefsGroup* prefs = PREFS_GetDisplayGroup()) {
        const int16_t resolution = prefs->GetModeForType(QEN_SOLID);
        // The range is tested on the 16-bit value, before it is narrowed to a byte. A preference
        // of 4 is taken as it is, while 0 or 7 gives 2.
        Header.displayQuality = resolution >= 1 && resolution <= 5 ? static_cast<uint8_t>(resolution) : 2;
        // Within the range a document keeps them in, as every count a solid takes.
        IsoU = std::clamp<int16_t>(prefs->GetIsoU(QEN_SOLID), 0, kSolidMaxIsolines);
        IsoV = std::clamp<int16_t>(prefs->GetIsoV(QEN_SOLID), 0, kSolidMaxIsolines);
        const int16_t silhouette = prefs->GetSilhouetteForType(QEN_SOLID);
        // Values from 100 to 199 are accepted because they are a setting plus the refine mark: 101
        // means silhouettes on, with the mark. Anything outside 0 to 199 becomes the automatic
        // setting without the mark.
        SilhouetteMode = silhouette >= 0 && silhouette < 200 ? static_cast<uint8_t>(silhouette)
                                                            : SOLID_SILHOUETTE_AUTO;
        // The entity's transparency byte (drawn in the translucent pass when set).
        AuxByte = prefs->IsTransparentByDefault(QEN_SOLID);
    }
}

SolidClass::~SolidClass() {
    // This runs while FaceList still exists, because ClearFacets empties the cache through it. The
    // list object itself is deleted further down.
    ClearDisplay();
    GEI_DetachEntity(this);
    // Kept bytes of an unreadable body and a pending body of an old document are keyed by
    // this solid's address: a later entity at the same address must not inherit them.
    GEI_ForgetRawAcisData(this);
    SolidRecord_ForgetAwaitedBody(this);
    DestroyCurves(EdgeCurves);
    DestroyCurves(SilhouetteCurves);
    DestroyCurves(IsoCurves);
    delete Params;
    Params = nullptr;
    delete FaceList;
    FaceList = nullptr;
    MemFree(Text1);
    MemFree(Text2);
    Text1 = Text2 = nullptr;
    FreeShadedData();
    // GEI_DeleteCachedBody works on a SolidState, so the kept body is wrapped in a temporary one.
    // SolidState has no destructor of its own, so the wrapper does not delete the body a second
    // time when it goes out of scope.
    if (SavedBody) {
        SolidState saved;
        saved.body = SavedBody;
        GEI_DeleteCachedBody(&saved);
        SavedBody = nullptr;
    }
}

// ---- parameter records ----------------------------------------------------------------------

bool SolidClass::SetParam(int16_t code, int32_t paramId, int32_t intValue, double realValue) {
    // The list is made on first use. Null Params therefore means that no parameter was set, and
    // FindParam, GetParamAt and GetParamCount all accept it.
    if (!Params) {
        Params = new (std::nothrow) qenList(static_cast<int32_t>(sizeof(SolidParam)), 10);
        if (!Params)
            return false;
    }
    // Looking for the id first keeps one record per id, on which FindParam depends, as it stops at
    // the first match.
    if (SolidParam* existing = FindParam(paramId)) {
        existing->SetField(code, intValue, realValue);
        return true;
    }
    SolidParam fresh;
    fresh.paramId = paramId;
    // For a new record the id is already in place, so SPARAM_ID merely creates the record with its
    // other fields at their defaults; intValue and realValue are not used then.
    if (code != SPARAM_ID)
        fresh.SetField(code, intValue, realValue);
    return Params->Append(&fresh) != 0;
}

SolidParam* SolidClass::FindParam(int32_t paramId) const {
    if (!Params)
        return nullptr;
    for (int32_t i = 0; i < Params->GetCount(); ++i) {
        auto* p = static_cast<SolidParam*>(Params->GetItem(i));
        if (p && p->paramId == paramId)
            return p;
    }
    return nullptr;
}

SolidParam* SolidClass::GetParamAt(int32_t index) const {
    return Params ? static_cast<SolidParam*>(Params->GetItem(index)) : nullptr;
}

// ---- display settings and accessors ---------------------------------------------------------

void SolidClass::SetSilhouette(int16_t value) {
    // The remainder of a negative number is negative in C++, hence the added 100 and the second
    // modulo. The result is always 0 to 99: 205 gives 5, and -1 gives 99.
    const int16_t v = static_cast<int16_t>(((value % SOLID_REFINE_MARK) + SOLID_REFINE_MARK) %
                                           SOLID_REFINE_MARK);
    // The mark is read from the old value before the assignment replaces it. The largest result is
    // 99 + 100 = 199, which fits the byte.
    SilhouetteMode = static_cast<uint8_t>(v + (HasRefineMark() ? SOLID_REFINE_MARK : 0));
}

void SolidClass::SetRefineMark(bool on) {
    // GetSilhouette strips the mark before it is added again, so setting it twice does not add up:
    // 101 with on gives 1 + 100 = 101, and with off gives 1.
    SilhouetteMode = static_cast<uint8_t>(GetSilhouette() + (on ? SOLID_REFINE_MARK : 0));
}

// Reads two consecutive vectors and stores them as given, without normalising them or checking
// that they are perpendicular.
void SolidClass::SetWorkPlaneAxes(const Pt3D* axes) {
    if (!axes)
        return;
    XAxis = axes[0];
    YAxis = axes[1];
}

bool SolidClass::IsPrimitiveKind(int32_t kind) {
    return SolidClass_IsPrimitiveKind(kind);
}

void SolidClass::SetText1(const char* text) {
    // The old text is freed before the new one is copied, so the argument must not point into
    // Text1 itself. SetText2 has the same rule for Text2.
    MemFree(Text1);
    Text1 = CopyText(text);
}

void SolidClass::SetText2(const char* text) {
    MemFree(Text2);
    Text2 = CopyText(text);
}

Pt3D Solid_GetBodyPosition(EntData* entity) {
    Pt3D centroid(0.0, 0.0, 0.0);
    if (!entity || !GEI_GetEntity(entity))
        return centroid;
    double record[kMassRecordSize] = {};
    // The centroid is taken from elements 1 to 3 of the record, and only when the query succeeds.
    // A caller cannot tell a failure from a body centred on the origin, since both answer (0,0,0).
    if (GEI_MassProperties(entity, record))
        centroid.Set(record[1], record[2], record[3]);
    return centroid;
}

// ---- default names --------------------------------------------------------------------------

namespace {

constexpr int32_t kNameSize = 256;
// Holds the result of GetDefaultName when the caller gives no buffer. The pointer stays valid, but
// its text lasts only until the next such call.
char gSolidName[kNameSize];

// The language text of a kind; 0 when the kind is named otherwise (see GetDefaultName).
uint32_t KindTextId(const SolidClass& solid) {
    const int32_t kind = solid.GetKind();
    // KindName asks this table before its own switch, so a kind listed in both would take its name
    // from here. A result of 0 is the signal to go on to that switch, so it cannot serve as a text
    // id.
    switch (kind) {
    case 1: return 3814;
    case 3: return 3815;
    case 4: return 3813;
    case 16: return 3829;
    case 46: return 4380;
    case 50: return 3821;
    case 51: return 3822;
    case 52: return 3823;
    case 53: return 3842;
    case 54: return 5215;
    case 100: case 101: case 102: return 3793;
    case 110: return 3795;
    case 120: case 121: case 122: return 3794;
    case 130: case 131: case 132: return 3799;
    case 135: case 136: case 137: return 3800;
    case 140: case 141: case 142: return 3801;
    case 150: case 151: case 152: return 3803;
    case 160: case 161: case 162: return 3802;
    case 163: case 164: case 165: return 3792;
    case 175: return 3811;
    case 176: return 3810;
    case 200: return 3796;
    case 201: return 3798;
    case 202: return 3797;
    case 204: return 3830;
    case 205: return 3831;
    case 206: return 4759;
    case 210: case 222: case 235: return solid.S1 == 4 ? 3805 : 3806;
    case 211: return 3812;
    case 212: return 3817;
    case 213: return 3819;
    case 214: return 3818;
    case 215: return 3816;
    case 217: return 3820;
    case 218: return 3824;
    case 219: return 3825;
    case 221: return 3804;
    case 223: return 3826;
    case 224: return 3828;
    case 225: return 3841;
    case 226: return 3827;
    case 227: return 4760;
    case 230: return 3832;
    case 231: return 3833;
    case 232: return 3834;
    case 233: return 3835;
    case 234: return 3836;
    case 236:
        // The option selects the text. Any S1 other than 1 to 3 takes 3805, the text that kinds
        // 210, 222 and 235 use when S1 is 4.
        switch (solid.S1) {
        case 1: return 3807;
        case 2: return 3808;
        case 3: return 3809;
        default: return 3805;
        }
    case 237: return 4586;
    case 239: return 3837;
    case 241: return 1303;
    case 242: return 3838;
    case 243: return 3840;
    case 244: return 3839;
    case 245: return 4396;
    case 246: return 4742;
    case 250: return 3843;
    default: return 0;
    }
}

// Appends src to dst (capacity size), always terminated.
void Append(char* dst, size_t size, const char* src) {
    // dst must already hold a terminated string, since its length decides where writing starts.
    // With one byte or less to spare nothing is added; otherwise the text is cut to fit, so 10
    // characters in a buffer of 16 leave room for 5 more.
    const size_t used = std::strlen(dst);
    if (used + 1 >= size)
        return;
    std::snprintf(dst + used, size - used, "%s", src ? src : "");
}

void AppendText(char* dst, size_t size, uint32_t id) {
    // The local keeps the language text alive until Append has copied it.
    IStringRef text(id);
    Append(dst, size, text.Text());
}

// "<5539>_<text>" of the feature arrays.
void FeatureArrayName(char* dst, size_t size, uint32_t id) {
    AppendText(dst, size, 5539);
    Append(dst, size, "_");
    AppendText(dst, size, id);
}

// The kind's name into dst (capacity size).
void KindName(SolidClass& solid, char* dst, size_t size) {
    // The Append calls below need a terminated string to start from. It also leaves an empty name
    // for an assembly whose S1 is outside 1 to 6.
    dst[0] = 0;
    const int32_t kind = solid.GetKind();
    if (const uint32_t id = KindTextId(solid)) {
        AppendText(dst, size, id);
        return;
    }
    switch (kind) {
    case 45: {
        // Indexed by S1 - 1. The ids do not rise with the mode, so they cannot be computed from
        // it: S1 = 4 gives 3848, but S1 = 5 gives 3844.
        static const uint32_t kModes[] = {3845, 3846, 3847, 3848, 3844, 3849};
        // The connection mode of an assembly is its first option.
        if (solid.S1 >= 1 && solid.S1 <= 6)
            AppendText(dst, size, kModes[solid.S1 - 1]);
        return;
    }
    case 220:
    case 248: XformCopy_GetKindName(&solid, dst, static_cast<int32_t>(size)); return;
    case 228: Append(dst, size, "Trim Solid"); return;
    case 247: {
        // Unlike the assembly modes, this table is indexed by S1 itself, from 0 to 4: 0 gives 1005
        // and 4 gives 4445. With any other S1 the name ends after the underscore.
        static const uint32_t kVariants[] = {1005, 1007, 1009, 1011, 4445};
        AppendText(dst, size, 5539);
        Append(dst, size, "_");
        if (solid.S1 >= 0 && solid.S1 <= 4)
            AppendText(dst, size, kVariants[solid.S1]);
        return;
    }
    case 251: FeatureArrayName(dst, size, 5505); return;
    case 252: FeatureArrayName(dst, size, 5503); return;
    case 253: FeatureArrayName(dst, size, 969); return;
    case 254: FeatureArrayName(dst, size, 991); return;
    default: {
        // A kind without a name of its own shows text 3609, a space and its number, so kind 99
        // ends in " 99".
        IStringRef text(3609);
        char number[16];
        std::snprintf(number, sizeof number, "%d", kind);
        Append(dst, size, text.Text());
        Append(dst, size, " ");
        Append(dst, size, number);
        return;
    }
    }
}

} // namespace

const char* SolidClass::GetDefaultName(char* dst, int32_t len, int16_t withId) {
    // The whole name is put together here and copied out once at the end. In a short caller's
    // buffer the end is cut first, so the id suffix may be lost.
    char name[kNameSize];
    KindName(*this, name, sizeof name);
    if (withId) {
        // Large enough for any 64-bit id: the underscore, at most 20 characters for number and
        // sign, and the terminator make 22.
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, "_%ld", static_cast<long>(GetId()));
        Append(name, sizeof name, suffix);
    }
    char* out = gSolidName;
    size_t size = sizeof gSolidName;
    // A dst with len 0 or less is ignored and the shared buffer is answered, so callers should use
    // the returned pointer rather than dst.
    if (dst && len > 0) {
        out = dst;
        size = static_cast<size_t>(len);
    }
    std::snprintf(out, size, "%s", name);
    return out;
}

// ---- display data ---------------------------------------------------------------------------

void SolidClass::ClearFacets() {
    if (FaceList && FaceList->GetFaceCount() > 0)
        FaceList->ClearFaces();
    // Done even when the cache holds no faces, so that no shaded data outlives the facets it was
    // made from.
    FreeShadedData();
    // Replaces the special states 2 and 3 as well, so the next faceting is an ordinary one.
    FacetsStale = 1;
}

// Drops only what can be made again from the body; the body and the lists EdgeIds and FaceIds are
// left alone.
void SolidClass::ClearDisplay() {
    DestroyCurves(IsoCurves);
    DestroyCurves(SilhouetteCurves);
    DestroyCurves(EdgeCurves);
    ClearFacets();
}

void SolidClass::FreeShadedData() {
    // MeshBeginCounts calls this for every face, so it has to stand repeated calls. That is why
    // the pointers are set to null and the count to 0 once the arrays are freed.
    MeshBufs.Free();
    Display.Free();
    MemFree(FlatIndices);
    MemFree(FlatValues);
    FlatIndices = nullptr;
    FlatValues = nullptr;
    FlatCount = 0;
    LwPrimitive_Release(&RenderPrimitive);
}

// Must come before the nodes and facets of the face. The node count is passed to OpenFace twice
// because the faceter sends both a position and a normal for each node; negative counts are taken
// as 0.
int16_t SolidClass::MeshBeginCounts(int32_t faceId, int32_t nodeCount, int32_t polygonCount) {
    FreeShadedData();  // made from the facets being replaced
    if (!FaceList) {
        FaceList = new (std::nothrow) FaceListClass();
        if (!FaceList)
            return 0;
    }
    // A second kernel face with the same id appends to the record of the first.
    return FaceList->OpenFace(faceId, nodeCount > 0 ? nodeCount : 0, nodeCount > 0 ? nodeCount : 0,
                              polygonCount > 0 ? polygonCount : 0)
               ? 1
               : 0;
}

int16_t SolidClass::MeshAddNodeXYZ(int32_t faceId, double x, double y, double z) {
    if (!FaceList)
        return 0;
    // A result of 0 from AddVertexXYZ counts as success and a negative one as failure, so it is
    // turned into the 1 or 0 that the callbacks answer.
    return static_cast<int16_t>(FaceList->AddVertexXYZ(faceId, x, y, z) >= 0 ? 1 : 0);
}

int16_t SolidClass::MeshAddNormal(int32_t faceId, double x, double y, double z) {
    if (!FaceList)
        return 0;
    // Normals are narrowed to float here, while positions are passed on in double precision.
    const DPt3D n(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    FaceList->AddNormal(faceId, &n);
    return 1;
}

int16_t SolidClass::MeshAddFacet(int32_t faceId, const int32_t corners[4]) {
    if (!FaceList || !corners)
        return 0;
    // The corners go through unchanged, including the -1 that marks a triangle in the fourth
    // place.
    return FaceList->AddFacet(faceId, corners[0], corners[1], corners[2], corners[3])
               ? 1
               : 0;
}

// ---- feature chains --------------------------------------------------------------------------

namespace {

SolidClass* AsSolid(EntData* e) {
    // Both the type code and the C++ class must be right; either one failing gives null, as does a
    // null entity.
    return e && e->IsType(QEN_SOLID) ? dynamic_cast<SolidClass*>(e) : nullptr;
}


} // namespace

bool LinkMgr::SharesRootParent(EntData* a, EntData* b) {
    if (!a || !b || !a->Links || !b->Links)
        return false;
    // An entity that is not a solid gets a null root, which makes the whole answer false.
    EntData* rootA = AsSolid(a) ? FindRootSolid(a) : nullptr;
    EntData* rootB = AsSolid(b) ? FindRootSolid(b) : nullptr;
    if (!rootA || !rootB)
        return false;
    const auto firstParent = [](EntData* e) {
        EntData* parent = nullptr;
        if (!e || !LINK_GetPLink(e->Links, LINK_ALL, 1, &parent))
            return static_cast<EntData*>(nullptr);
        return parent;
    };
    EntData* parentA = firstParent(rootA);
    EntData* parentB = firstParent(rootB);
    // The null test matters: two roots that both have no parent would otherwise compare equal and
    // count as related.
    if (parentA && parentA == parentB)
        return true;
    // One root built on the other, directly or one step further up.
    const auto builtOn = [&](EntData* parent, EntData* other) {
        // Looks at most two steps up. If rootA's first parent is P and P's first parent is rootB,
        // the answer is true; a rootB one step beyond that is not found.
        return parent && (parent == other || firstParent(parent) == other);
    };
    // Being built on the other root has a direction, so both are tried and the order of the
    // arguments does not matter.
    return builtOn(parentA, rootB) || builtOn(parentB, rootA);
}

// ---- what the kernel glue asks of a solid ---------------------------------------------------

void GEI_DeleteCachedBody(SolidState* state) {
    if (state == nullptr)
        return;
    GEI_DeleteAcisEntity(state->body);
    // Cleared so that a second call with the same state does not pass on a body that is already
    // deleted.
    state->body = nullptr;
}

void SolidClass::Refacet() {
    // The mark has to be set before Tessellate, because facets that count as current would be kept
    // instead of being made again.
    FacetsStale = 1;
    Tessellate(1, 0, 0);
}

EntityMeshSink* SolidClass::NewMeshSink(bool countOnly) {
    // The caller owns the new sink and must be ready for null when memory runs out.
    return new (std::nothrow) SolidMeshSink(this, countOnly);
}

FeatureFieldSlots SolidClass::FeatureFields() {
    // The slots are pointers into this solid, not copies: writing through them changes the solid
    // at once, and they must not be used after it is deleted.
    FeatureFieldSlots slots;
    slots.dimensions = Dim;
    slots.options[0] = &S1;
    slots.options[1] = &S2;
    slots.options[2] = &S3;
    slots.options[3] = &S4;
    slots.faceId = &RefId1;
    slots.xAxis = &XAxis;
    slots.yAxis = &YAxis;
    return slots;
}

void SolidClass::CopyClassAttributesFrom(const EntData* source) {
    // A null source or an entity of another class gives null here and nothing is copied; copying
    // from itself is skipped too.
    const auto* from = dynamic_cast<const SolidClass*>(source);
    if (!from || from == this)
        return;
    // The raw byte is copied, so the refine mark comes along with the silhouette setting.
    SilhouetteMode = from->SilhouetteMode;
    IsoU = from->IsoU;
    IsoV = from->IsoV;
    MeshBufs.Assign(from->MeshBufs);
}

void SolidClass::AppendBlamedFeatureName(const KernelResult& result, char* buffer,
                                         int32_t capacity) {
    GEI_AppendFeatureName(this, result, buffer, capacity);
}

bool SolidClass::SavesBodyWithRecord() {
    return Solid_ShouldSaveBody(this);
}

bool SolidClass::AnnouncesSatBody() {
    return GEI_HasAcisData(this) && Body && Solid_ShouldSaveBody(this);
}

bool SolidClass::TakesSatBody() {
    // An awaited body is enough by itself; the base class is asked only when none is awaited.
    return SolidRecord_AwaitsBody(this) || BodyEntity::TakesSatBody();
}

void SolidClass::ForgetAwaitedSatBody() {
    SolidRecord_ForgetAwaitedBody(this);
}
