// The dimension's rebuild, regeneration, extents, transforms, copies and explode: the work
// common to every kind around the routine of the kind.
#include "dimensions/dim_regen.h"

#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "dimensions/dimen_class.h"
#include "dimensions/detail_dimen.h"
#include "dimensions/gdt_dim.h"
#include "dimensions/gdt_frame.h"
#include "dimensions/section_dimen.h"
#include "document/links/link_mgr.h"
#include "entities/text_class.h"
#include "math/matrix3d.h"
#include "model/gei_queries.h"

namespace {

// Takes a dimension of any kind through rebuild, regeneration, extents, transform, copy and
// explode. DimKindFamily turns the kind number into a family, the routine tables say whether that
// family has its own code for a job, and the DimenClass methods dispatch on both. Changed is the
// centre: it refreshes the attached edge ids, rebuilds, records the edges afresh, then calls
// Regenerate with mode 900 to say that the rebuild is done. A new family needs a row in the tables
// and a case in the inner switches, whose defaults mostly hand it to the linear code.
constexpr uint8_t kLinkDimension = 11;
constexpr uint8_t kLinkDimText = 78;
constexpr double kEdgeTolerance = 0.005;

}  // namespace

// The ranges are tested before the single kinds, and the first hit wins: 93 gives Radial, 97
// Ordinate and 98 OrdinateFree. A number that nothing claims becomes None, which the tables below
// answer with Nothing or, for transforms, Generic.
DimFamily DimKindFamily(uint8_t kind) {
    if (kind >= 76 && kind <= 79)
        return DimFamily::Linear;
    if (IsBalloonKind(kind))
        return DimFamily::Balloon;
    if (kind >= 92 && kind <= 95)
        return DimFamily::Radial;
    if (kind >= 99 && kind <= 101)
        return DimFamily::Section;
    switch (kind) {
    case 82: return DimFamily::CenterMark;
    case 83: return DimFamily::Angular;
    case 96:
    case 97: return DimFamily::Ordinate;
    case 98: return DimFamily::OrdinateFree;
    case 102: return DimFamily::Detail;
    case 104: return DimFamily::Gdt;
    case 105: return DimFamily::Length;
    case 106: return DimFamily::AlignedSection;
    default: return DimFamily::None;
    }
}

// The linear, radial and angular kinds, the centre mark and the tolerance frame have their own
// geometry; every other family answers as kinds 80 and 81 until its geometry comes, and its row
// changes here then.
DimRoutine DimChangedRoutine(uint8_t kind) {
    // Nothing is not a failure: Changed then takes the rebuild as successful and still captures
    // attachments, regenerates and updates the extents.
    switch (DimKindFamily(kind)) {
    case DimFamily::Balloon:
    case DimFamily::Length:
    case DimFamily::Ordinate:
    case DimFamily::OrdinateFree:
    case DimFamily::Linear:
    case DimFamily::CenterMark:
    case DimFamily::Angular:
    case DimFamily::Gdt:
    case DimFamily::Section:
    case DimFamily::AlignedSection:
    case DimFamily::Detail:
    case DimFamily::Radial: return DimRoutine::Own;
    default: return DimRoutine::Nothing;
    }
}

// Regenerate consults this only after it has brought the changed text parts up to date, so a kind
// answered with Nothing still gets fresh texts.
DimRoutine DimRegenerateRoutine(uint8_t kind) {
    switch (DimKindFamily(kind)) {
    case DimFamily::Balloon:
    case DimFamily::Length:
    case DimFamily::Ordinate:
    case DimFamily::OrdinateFree:
    case DimFamily::Linear:
    case DimFamily::CenterMark:
    case DimFamily::Angular:
    case DimFamily::Gdt:
    case DimFamily::Section:
    case DimFamily::AlignedSection:
    case DimFamily::Detail:
    case DimFamily::Radial: return DimRoutine::Own;
    default: return DimRoutine::Nothing;
    }
}

// Kind 98 is the one row that differs from the regeneration table: its leader is built there, yet
// the answer here is Nothing.
DimRoutine DimDrawRoutine(uint8_t kind) {
    switch (DimKindFamily(kind)) {
    // The free ordinate draws nothing of its own even with its geometry in.
    case DimFamily::OrdinateFree: return DimRoutine::Nothing;
    case DimFamily::Balloon:
    case DimFamily::Ordinate:
    case DimFamily::Length:
    case DimFamily::Linear:
    case DimFamily::CenterMark:
    case DimFamily::Angular:
    case DimFamily::Gdt:
    case DimFamily::Section:
    case DimFamily::AlignedSection:
    case DimFamily::Detail:
    case DimFamily::Radial: return DimRoutine::Own;
    default: return DimRoutine::Nothing;
    }
}

DimRoutine DimTransformRoutine(uint8_t kind) {
    switch (DimKindFamily(kind)) {
    case DimFamily::Balloon:
    case DimFamily::Length:
    case DimFamily::Linear:
    case DimFamily::CenterMark:
    case DimFamily::Angular:
    case DimFamily::Section:
    case DimFamily::AlignedSection:
    case DimFamily::Detail:
    case DimFamily::Radial: return DimRoutine::Own;
    // The ordinates and the frame always take the generic transform.
    case DimFamily::Ordinate:
    case DimFamily::OrdinateFree:
    case DimFamily::Gdt:
    // A kind without a family lands here too, so it still moves with its points, plane and texts,
    // where the other tables would answer Nothing.
    default: return DimRoutine::Generic;
    }
}

// For a kind answered with Nothing, Explode yields the copies of its text parts and no more.
DimRoutine DimExplodeRoutine(uint8_t kind) {
    switch (DimKindFamily(kind)) {
    case DimFamily::Balloon:
    case DimFamily::Length:
    case DimFamily::Ordinate:
    case DimFamily::OrdinateFree:
    case DimFamily::Linear:
    case DimFamily::CenterMark:
    case DimFamily::Angular:
    case DimFamily::Gdt:
    case DimFamily::Section:
    case DimFamily::AlignedSection:
    case DimFamily::Detail:
    case DimFamily::Radial: return DimRoutine::Own;
    default: return DimRoutine::Nothing;
    }
}

// ---- attachments ------------------------------------------------------------------------------

int32_t DimenClass::FindAttachedEntities(EntData* found[2]) {
    found[0] = found[1] = nullptr;
    // Angular and radial kinds look for links of kind 11, all others for kind 78. A link of the
    // other kind is passed over even when it leads to a live entity.
    const uint8_t wanted = (Kind() == kDimAngular || (Kind() >= 92 && Kind() <= 95))
                               ? kLinkDimension
                               : kLinkDimText;
    int32_t n = 0;
    // Parents are taken in link order and the walk stops at the second. The slots fill without
    // gaps, so a null found[0] means that nothing is attached.
    for (LinkRecord* r = Links; r && n < 2; r = r->next) {
        // The dimension is the child; deleted parents are not attachments.
        if (r->direction != 2 || r->kind != wanted || !r->other || r->other->Header.deleted != 0)
            continue;
        found[n++] = r->other;
    }
    return n;
}

// Edge ids may no longer fit after the attached entity is rebuilt, so each stored id is looked up
// again from the geometry recorded by the last CaptureAttachments. A slot without a positive id or
// a record is left alone, and so is an id for which neither test below finds an edge.
void DimenClass::RefreshAttachments() {
    EntData* attached[2];
    FindAttachedEntities(attached);
    for (int k = 0; k < 2; ++k) {
        EntData* e = attached[k];
        if (!e || e->GetCategory() == 1 || AttachId[k] <= 0 || !AttachRef[k])
            continue;
        const FeatureRef& ref = *AttachRef[k];
        const int32_t match = GEI_MatchEdge(e, static_cast<int16_t>(ref.kind), ref.points[0],
                                            ref.points[1], ref.points[2], ref.points[3],
                                            ref.measure);
        if (match > 0) {
            AttachId[k] = match;
            continue;
        }
        // The edge the record names still joins the same two faces: it is kept.
        int32_t f1 = 0, f2 = 0;
        // The two faces may come back in either order. With a recorded edge 12 between faces 3 and
        // 7, an answer of 7 and 3 still keeps id 12.
        if (ref.id > 0 && GEI_GetEdgeFaceIds(e, ref.id, &f1, &f2) &&
            ((f1 == ref.neighbour1 && f2 == ref.neighbour2) ||
             (f1 == ref.neighbour2 && f2 == ref.neighbour1)))
            AttachId[k] = ref.id;
    }
}

// The counterpart of RefreshAttachments: it stores the shape, length and neighbouring faces of the
// edge that each id names now, for the next refresh to match against. It has to run after the
// refresh, or it would describe the edge of an outdated id.
void DimenClass::CaptureAttachments() {
    EntData* attached[2];
    FindAttachedEntities(attached);
    for (int k = 0; k < 2; ++k) {
        EntData* e = attached[k];
        if (!e || e->GetCategory() == 1 || AttachId[k] <= 0)
            continue;
        if (!AttachRef[k])
            AttachRef[k].emplace();
        int16_t curve = 0;
        Pt3D p[4];
        double length = 0;
        int32_t edges = 0, f1 = 0, f2 = 0;
        // Results go into locals first and are copied only when both queries succeed, so a failed
        // query leaves the recorded values as they were instead of half replaced.
        if (GEI_GetEdgeInfo(e, AttachId[k], &curve, &p[0], &p[1], &p[2], &p[3], &length, &edges) &&
            GEI_GetEdgeFaceIds(e, AttachId[k], &f1, &f2)) {
            FeatureRef& ref = *AttachRef[k];
            for (int i = 0; i < 4; ++i)
                ref.points[i] = p[i];
            ref.kind = curve;
            ref.measure = length;
            ref.id = AttachId[k];
            ref.neighbour1 = f1;
            ref.neighbour2 = f2;
            ref.extra = edges;
        }
    }
}

// ---- rebuild and regeneration -----------------------------------------------------------------

int16_t DimenClass::Changed() {
    // Dependents come first; if their update fails, nothing of the dimension is touched and the
    // caller gets 0.
    if (!LinkMgr::UpdateDependents(this))
        return 0;
    // The ids must be right before any kind's rebuild runs, since the rebuild may measure the
    // edges they name.
    RefreshAttachments();
    int16_t result = 1;
    switch (DimChangedRoutine(Kind())) {
    case DimRoutine::Own:
        switch (DimKindFamily(Kind())) {
        case DimFamily::Radial: result = RadialDimen::Rebuild(*this, true); break;
        case DimFamily::CenterMark: result = CenterMark::Rebuild(*this); break;
        case DimFamily::Angular: result = AngularDimen::Rebuild(*this, true); break;
        case DimFamily::Ordinate:
        case DimFamily::OrdinateFree: result = OrdinateDim::Rebuild(*this); break;
        case DimFamily::Length: result = LengthDimen::Rebuild(*this); break;
        case DimFamily::Balloon: result = BalloonDim::Rebuild(*this); break;
        case DimFamily::Gdt: result = GDTDim::Rebuild(*this) ? 1 : 0; break;
        case DimFamily::Section:
        case DimFamily::AlignedSection:
            // Sections regenerate before their rebuild and once more through Regenerate(900)
            // below; the other families get only the later pass.
            SectionDimen::Regenerate(*this);
            result = SectionDimen::Rebuild(*this);
            break;
        case DimFamily::Detail: result = DetailDimen::Rebuild(*this); break;
        default: result = HVPDim::Rebuild(*this, true); break;
        }
        break;
    case DimRoutine::Generic:
    case DimRoutine::Nothing: result = 1; break;
    }
    // A failed rebuild stops here, so the edge records keep describing the last good state, and
    // neither the extents nor the dirty flag is updated.
    if (result == 0)
        return 0;
    CaptureAttachments();
    // Mode 900 keeps the radial, angular and linear kinds from rebuilding a second time. The
    // extents follow because they are read from the display points, which this call may renew.
    Regenerate(900);
    UpdateExtents(17);
    SetDirty(0);
    return result;
}

void DimenClass::SetDisplayQuality(int16_t q) {
    // The base class must store the new quality first, as the regeneration below works from it.
    EntData::SetDisplayQuality(q);
    // The detail label's circle takes the new quality's point count at once.
    if (Kind() == kDimDetail)
        Regenerate(0);
}

int16_t DimenClass::Regenerate(int16_t mode) {
    // Only parts flagged as changed are redone, and this happens before the kind's routine so that
    // it meets texts in their current state.
    for (auto& part : parts_)
        if (part && part->Header.changed != 0)
            part->Changed();
    switch (DimRegenerateRoutine(Kind())) {
    case DimRoutine::Own:
        switch (DimKindFamily(Kind())) {
        case DimFamily::Radial:
            // Any mode but 900 means that no rebuild has just run, so one is made before the
            // display points are computed from it. Angular dimensions follow the same rule, while
            // balloons rebuild whatever the mode.
            if (mode != 900)
                RadialDimen::Rebuild(*this, false);
            RadialDimen::ComputeDisplayPoints(*this);
            return 1;
        case DimFamily::CenterMark: CenterMark::ComputeMarkLines(*this); return 1;
        case DimFamily::Ordinate:
        case DimFamily::OrdinateFree: OrdinateDim::BuildLeader(*this); return 1;
        case DimFamily::Length: LengthDimen::Regenerate(*this); return 1;
        case DimFamily::Balloon:
            BalloonDim::Rebuild(*this);
            BalloonDim::ComputeDisplayPoints(*this);
            return 1;
        case DimFamily::Angular:
            if (mode != 900)
                AngularDimen::Rebuild(*this, false);
            AngularDimen::ComputeDisplayPoints(*this);
            return 1;
        case DimFamily::Gdt: GDTDim::ComputeDisplayPoints(*this); return 1;
        case DimFamily::Section:
        case DimFamily::AlignedSection: SectionDimen::Regenerate(*this); return 1;
        case DimFamily::Detail: DetailDimen::Regenerate(*this); return 1;
        // Linear dimensions are the one family whose rebuild result reaches the caller; every
        // other path returns 1.
        default: return mode == 900 ? 1 : HVPDim::Rebuild(*this, false);
        }
    case DimRoutine::Generic:
    case DimRoutine::Nothing: return 1;
    }
    return 1;
}

void DimenClass::GetExtents(int16_t mode, Pt3D* min, Pt3D* max) {
    if (!min || !max)
        return;
    // The box is only widened, never reset, so the caller must seed min and max. One NaN or
    // infinite coordinate drops the whole point, since an infinite one would stretch the box
    // without limit.
    auto grow = [&](const Pt3D& p) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return;
        min->x = std::min(min->x, p.x);
        min->y = std::min(min->y, p.y);
        min->z = std::min(min->z, p.z);
        max->x = std::max(max->x, p.x);
        max->y = std::max(max->y, p.y);
        max->z = std::max(max->z, p.z);
    };
    if (DPts && NumDPts > 0)
        for (int32_t i = 0; i < NumDPts; ++i)
            grow(Pt3D(DPts[i].x, DPts[i].y, DPts[i].z));
    if (Pts && NumDefPts > 0) {
        // Kinds 96 to 98 count only their second definition point. With a single point they add
        // nothing here, and their box comes from the display points and the text.
        if (Kind() >= 96 && Kind() <= 98) {
            if (NumDefPts > 1)
                grow(Pts[1]);
        } else {
            for (int32_t i = 0; i < NumDefPts; ++i)
                grow(Pts[i]);
        }
    }
    // Only the first four of the five entries are counted, and only when part 0 reports a box; the
    // other text parts are not asked for theirs here.
    Pt3D box[5];
    if (GetTextBoxExtents(0, box))
        for (int i = 0; i < 4; ++i)
            grow(box[i]);
    if (DimKindFamily(Kind()) == DimFamily::Linear)
        HVPDim::ExtendExtents(*this, min, max);
    (void)mode;
}

// ---- transforms and copies ----------------------------------------------------------------------

int16_t DimenClass::Transform(int16_t mode, const Matrix3D* matrix) {
    if (!matrix)
        return 0;
    // Sizes are scaled before any routine runs, so the rebuild that closes the generic path
    // already works with the new sizes. Other matrix types leave them alone.
    if (matrix->GetType() == MATRIX_SCALE)
        ScaleSizes(matrix->GetScale(), false, false);
    switch (DimTransformRoutine(Kind())) {
    case DimRoutine::Own:
        switch (DimKindFamily(Kind())) {
        case DimFamily::Radial: return RadialDimen::Transform(*this, mode, matrix);
        case DimFamily::CenterMark: return CenterMark::Transform(*this, mode, matrix);
        case DimFamily::Angular: return AngularDimen::Transform(*this, mode, matrix);
        case DimFamily::Length: return LengthDimen::Transform(*this, mode, matrix);
        case DimFamily::Balloon: return BalloonDim::Transform(*this, mode, matrix);
        case DimFamily::Section:
        case DimFamily::AlignedSection: return SectionDimen::Transform(*this, mode, matrix);
        case DimFamily::Detail: return DetailDimen::Transform(*this, mode, matrix);
        default: return HVPDim::Transform(*this, mode, matrix);
        }
    case DimRoutine::Nothing:
    case DimRoutine::Generic: return TransformGeneric(mode, matrix);
    }
    return TransformGeneric(mode, matrix);
}

int16_t DimenClass::TransformGeneric(int16_t mode, const Matrix3D* matrix) {
    if (!matrix)
        return 0;
    // A move of the references with none named (a drag of the whole dimension) moves it all.
    if (!Pts || NumDefPts <= 0 || (mode == XFORM_REFS_ONLY && (NumRefs <= 0 || !Refs)))
        mode = XFORM_ALL_POINTS;
    if (mode == XFORM_REFS_ONLY) {
        // Only the translation, held in the fourth row, is applied to named points; a rotation or
        // scale in the matrix has no effect in this mode. Indices outside the definition points
        // are skipped.
        const Pt3D move(matrix->m[3][0], matrix->m[3][1], matrix->m[3][2]);
        for (int32_t i = 0; i < NumRefs; ++i) {
            const int32_t k = Refs[i].index;
            if (k >= 0 && k < NumDefPts)
                Pts[k].Add(move);
        }
    } else {
        TransformWhole(mode, matrix);
    }
    // The rebuild comes before the propagation, so linked entities are told only once this
    // dimension has its new shape. Its result is not passed on: the method returns 1 either way.
    Changed();
    if (mode != XFORM_NO_PROPAGATE)
        LinkMgr::PropagateChange(0, this);
    return 1;
}

// Moves the definition points, the plane and the texts together but rebuilds nothing; the caller
// has to do that, as TransformGeneric does with Changed.
void DimenClass::TransformWhole(int16_t mode, const Matrix3D* matrix) {
    if (!matrix)
        return;
    if (Pts && NumDefPts > 0)
        TransformPoints(NumDefPts, Pts, matrix);
    // The plane's normal and axes have to turn with the points, or the next rebuild would lay the
    // dimension out in its old plane. They go through the vector transform because they are
    // directions, not positions.
    DimStdDef& d = settings_;
    TransformVectors(1, &d.PlaneNormal, matrix);
    TransformVectors(1, &d.PlaneX, matrix);
    TransformVectors(1, &d.PlaneY, matrix);
    for (auto& part : parts_)
        if (part)
            part->Transform(mode, matrix);
}

EntData* DimenClass::CloneTransformed(const Matrix3D* transform) {
    // The copy is of the base class whatever the kind's class: its later transforms are the
    // generic ones, and its rebuild makes its construction points again.
    auto copy = std::unique_ptr<DimenClass>(new (std::nothrow) DimenClass());
    if (!copy)
        return nullptr;
    if (Pts && NumDefPts > 0) {
        copy->AssignPts(Pts, NumDefPts);
        // AssignPts is checked by the count it leaves behind. On a mismatch the unique_ptr frees
        // the half-made copy and the caller gets null.
        if (copy->NumDefPts != NumDefPts)
            return nullptr;
    }
    // Settings, frame and header are all filled in before the Transform at the end, which chooses
    // its routine by kind and may rebuild from them.
    copy->settings_ = settings_;
    // The frame is copied by value, so original and copy each own one and can be edited or
    // destroyed apart. If the allocation fails, the copy simply has no frame.
    if (Kind() == kDimGdt && frame_)
        copy->frame_.reset(new (std::nothrow) GDTFrame(*frame_));
    // A null transform stands for the identity, so a plain copy takes the same path as a moved
    // one, including the final Transform.
    const Matrix3D identity;
    const Matrix3D* m = transform ? transform : &identity;
    for (size_t i = 0; i < parts_.size(); ++i) {
        if (!parts_[i])
            continue;
        EntData* part = parts_[i]->CloneTransformed(m);
        // The slot takes ownership only of a TextClass. A clone of another type makes the cast
        // null and is deleted just below, or it would leak.
        copy->parts_[i].reset(dynamic_cast<TextClass*>(part));
        if (part && !copy->parts_[i])
            delete part;
    }
    FlagData::Copy(&copy->Header, &Header);
    copy->Transform(XFORM_ALL_POINTS, m);
    // Ownership passes to the caller here; until this point every early return frees the copy.
    return copy.release();
}

// ---- explode --------------------------------------------------------------------------------------

namespace {

// The texts a component stands for when it is edited as plain entities: a regenerated copy of
// it.
void CollectForEdit(const TextClass& text, std::vector<std::unique_ptr<EntData>>* list) {
    const Matrix3D identity;
    // The const_cast is there because CloneTransformed is not a const method.
    std::unique_ptr<EntData> copy(const_cast<TextClass&>(text).CloneTransformed(&identity));
    if (!copy)
        return;
    copy->Header.consumed = 0;
    copy->Changed();
    list->push_back(std::move(copy));
}

}  // namespace

// Appends plain entities to the list, the text copies first and the kind's own geometry after
// them. The list owns what is added, and the parts stay with the dimension because only clones are
// handed out.
int32_t DimenClass::Explode(std::vector<std::unique_ptr<EntData>>* list) {
    if (!list)
        return 0;
    const size_t before = list->size();
    const Matrix3D identity;
    for (auto& part : parts_) {
        if (!part)
            continue;
        // Texts of a tolerance frame are regenerated after copying, while those of other kinds are
        // added as cloned.
        if (Kind() == kDimGdt) {
            CollectForEdit(*part, list);
            continue;
        }
        std::unique_ptr<EntData> copy(part->CloneTransformed(&identity));
        if (!copy)
            continue;
        // The clone may carry the part's consumed flag over, so it is cleared for an entity that
        // now stands by itself.
        copy->Header.consumed = 0;
        list->push_back(std::move(copy));
    }
    switch (DimExplodeRoutine(Kind())) {
    case DimRoutine::Own:
        switch (DimKindFamily(Kind())) {
        case DimFamily::Radial: RadialDimen::Explode(*this, list); break;
        case DimFamily::CenterMark: CenterMark::Explode(*this, list); break;
        case DimFamily::Angular: AngularDimen::Explode(*this, list); break;
        case DimFamily::Ordinate:
        case DimFamily::OrdinateFree: OrdinateDim::Explode(*this, list); break;
        case DimFamily::Length: LengthDimen::Explode(*this, list); break;
        case DimFamily::Balloon: BalloonDim::Explode(*this, list); break;
        case DimFamily::Gdt: GDTDim::Explode(*this, list); break;
        case DimFamily::Section:
        case DimFamily::AlignedSection: SectionDimen::Explode(*this, list); break;
        case DimFamily::Detail: DetailDimen::Explode(*this, list); break;
        default: HVPDim::Explode(*this, list); break;
        }
        break;
    case DimRoutine::Generic:
    case DimRoutine::Nothing: break;
    }
    // Only new entries count: a list that held 3 and ends with 9 returns 6, whether they came from
    // texts or from the kind's routine.
    return static_cast<int32_t>(list->size() - before);
}
