// Profiles placed on the paths of sweeps, and temporary entities deleted.
#include "curves/profile_placement.h"

#include <new>

#include "base/qen_list.h"
#include "curves/curve_plane.h"
#include "document/ent_data.h"
#include "document/links/link_mgr.h"
#include "drafting/poly_class.h"

namespace {

// Copies profiles to their place on a sweep path and deletes such temporary entities afterwards.
// GEI_PlaceProfileOnPath builds the placing matrix and clones a plain profile directly, but sends
// a compound through GEI_CloneCompoundProfile, which also copies its members. Copies are handed
// over through lists, which DeleteEntitiesInList can later empty.
EntData* ParentOf(EntData* entity, uint8_t kind, int32_t n) {
    EntData* parent = nullptr;
    if (!LINK_GetPLink(entity->Links, kind, n, &parent))
        return nullptr;
    return parent;
}

bool IsCompound(EntData* e) {
    return e != nullptr && e->IsType(QEN_POLYGON) && e->IsSubType(POLY_SUBTYPE_COMPOUND);
}

}  // namespace

// The members are parents of the compound, so each copied member is linked as a parent of the new
// polygon. The caller receives the polygon as the result and the members in copies. A member that
// cannot be cloned is left out.
PolyClass* GEI_CloneCompoundProfile(EntData* compound, const Matrix3D& transform,
                                    qenList* copies) {
    if (compound == nullptr || copies == nullptr)
        return nullptr;
    auto* poly = new (std::nothrow) PolyClass(nullptr, 0, Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    if (poly == nullptr)
        return nullptr;
    poly->SetType(QEN_POLYGON);
    poly->SetSubType(POLY_SUBTYPE_COMPOUND);
    if (auto* source = dynamic_cast<PolyClass*>(compound)) {
        Pt3D axes[2] = {source->XAxis, source->YAxis};
        TransformVectors(2, axes, &transform);
        poly->XAxis = axes[0];
        poly->YAxis = axes[1];
        poly->ReverseOrientation = source->ReverseOrientation;
    }
    for (int32_t n = 1;; ++n) {
        EntData* member = ParentOf(compound, LINK_COMPOUND_MEMBER, n);
        if (member == nullptr)
            break;
        EntData* copy = member->CloneTransformed(&transform);
        if (copy == nullptr)
            continue;
        LinkMgr::AddLink(copy, poly, LINK_COMPOUND_MEMBER, 0, 1);
        copies->Append(copy);
    }
    return poly;
}

int16_t GEI_PlaceProfileOnPath(int16_t mode, EntData* profile, const Pt3D& start,
                               const Pt3D& tangent, const Pt3D* origin, qenList* placed,
                               Matrix3D* transform) {
    Matrix3D m;
    if (profile == nullptr || placed == nullptr) {
        if (transform)
            *transform = m;
        return 1;
    }
    if (mode != 1 && mode != 2) {
        Pt3D t = tangent;
        Pt3D n(0, 0, 1);
        // Without a usable normal or with a zero tangent, the profile is only moved and not
        // turned.
        const bool haveNormal = GetEntityNormal(profile, &n) && n.Normalize() && t.Normalize();
        // The normal is flipped to the tangent's side, so the turn never exceeds 90 degrees.
        // Normal (0,0,1) with tangent (0,0,-1) becomes (0,0,-1) and needs no turn.
        if (haveNormal && n.Dot(t) < 0.0)
            n.Negate();
        Pt3D o;
        if (origin != nullptr)
            o = *origin;
        else if (!GetEntityExtentsCenter(profile, &o)) {
            // Extents may not be up to date yet, so they are calculated and tried once more before
            // falling back to the world origin.
            profile->UpdateExtents(0);
            if (!GetEntityExtentsCenter(profile, &o))
                o = Pt3D(0, 0, 0);
        }
        Matrix3D toOrigin;
        toOrigin.Translate(-o.x, -o.y, -o.z);
        // The order matters: origin to zero, turn, then move to the start. With origin (5,0,0),
        // start (0,0,10) and no turn, (6,0,0) goes to (1,0,0) and then (1,0,10).
        m = toOrigin;
        if (haveNormal) {
            const Matrix3D turn(n, t);
            m = Matrix3DMultiply(&m, &turn);
        }
        Matrix3D toStart;
        toStart.Translate(start.x, start.y, start.z);
        m = Matrix3DMultiply(&m, &toStart);
        m.SetType(MATRIX_ROTATION);
    }
    if (transform)
        *transform = m;
    if (IsCompound(profile)) {
        qenList members;
        if (PolyClass* poly = GEI_CloneCompoundProfile(profile, m, &members)) {
            // The compound goes in before its members. The result is 1 even if nothing could be
            // copied, so callers must look at the list.
            placed->Append(poly);
            for (int32_t i = 0; i < members.GetCount(); ++i)
                placed->Append(members.GetItem(i));
        }
        return 1;
    }
    if (EntData* copy = profile->CloneTransformed(&m))
        placed->Append(copy);
    return 1;
}

// The list must own its entities and hold each just once, as every item is deleted. Emptying it
// afterwards leaves no dangling pointers in it.
void DeleteEntitiesInList(qenList* list) {
    if (list == nullptr)
        return;
    for (int32_t i = 0; i < list->GetCount(); ++i)
        delete static_cast<EntData*>(list->GetItem(i));
    list->RemoveAll(0, 0);
}
