// Sketch lookups and the re-seating of a sketch on its plane.
#include "solids/features/sketch_profiles.h"

#include "base/qen_list.h"
#include "constraints/constraint_record.h"
#include "constraints/sketch_mode.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "math/matrix3d.h"
#include "solids/features/pending_features.h"
#include "solids/features/solid_chain.h"
#include "solids/solid_class.h"

namespace {

// Finds the sketch solid an entity belongs to, gathers a sketch's dimensions and keeps its axis
// lines on its plane. Links are walked in both directions: curves, points and planes reach their
// sketch as a child, while solids and surfaces built from a sketch reach it through their parents.
// The lookup for an entity combines the two, trying the parents first and the owner second. Link
// numbers start at 1 and walks over them stop at the first missing one. Deleted sketches are not
// returned as results.
constexpr uint8_t LINK_DIMENSION_KIND = 11;
constexpr uint8_t LINK_DIM_TEXT_KIND = 78;
constexpr int16_t kCategoryCurve = 1;
constexpr int16_t kCategoryPoint = 8;
constexpr int16_t kCategoryDimension = 33;
constexpr uint8_t kPlaneSubtypeSketch = 73;
constexpr uint8_t kSurfaceKindSketchFace = 36;
constexpr int16_t kTransformMove = 1;

EntData* Child(EntData* e, uint8_t kind, int32_t n) {
    EntData* out = nullptr;
    return e && LinkMgr::GetChild(e->Links, kind, n, &out) ? out : nullptr;
}

EntData* Parent(EntData* e, uint8_t kind, int32_t n) {
    EntData* out = nullptr;
    return e && LINK_GetPLink(e->Links, kind, n, &out) ? out : nullptr;
}

// The one test the lookups share for a usable result; it accepts null, so a failed link lookup can
// be passed straight in.
bool IsLiveSketch(EntData* e) {
    return e && e->IsType(QEN_SOLID) && e->IsSubType(255) == SOLID_KIND_SKETCH && e->IsDeleted(255) == 0;
}

// A dimension's first (or second) measured entity, through kind 11 or else kind 78.
EntData* Measured(EntData* dim, int32_t n) {
    EntData* p = Parent(dim, LINK_DIMENSION_KIND, n);
    return p ? p : Parent(dim, LINK_DIM_TEXT_KIND, n);
}

}  // namespace

EntData* Sketch_FindOwner(EntData* entity) {
    EntData* e = entity;
    if (!e)
        return nullptr;
    if (e->IsType(QEN_DIMENSION)) {
        // Looks from the original dimension each time and stops once a curve or point is found, so
        // the second measured entity counts only when the first is neither.
        for (int32_t n = 1; n <= 2 && e->IsType(QEN_DIMENSION); ++n) {
            EntData* p = Measured(entity, n);
            if (p && (p->GetCategory() == kCategoryCurve || p->GetCategory() == kCategoryPoint))
                e = p;
        }
    }
    if (e->IsType(QEN_CONSTRAINT)) {
        // The record is kept apart because e changes inside the loop; the second parent must still
        // be read from the constraint, not from the curve just found. When both parents are
        // curves, the second one is used.
        EntData* record = e;
        for (int32_t n = 1; n <= 2; ++n) {
            EntData* p = Parent(record, LINK_CONSTRAINTS, n);
            if (p && p->GetCategory() == kCategoryCurve)
                e = p;
        }
    }
    // A sketch plane answers here for good: it has no category of curve to fall through to, and
    // the axis link is not tried for it.
    if (e->IsType(2) && e->IsSubType(255) == kPlaneSubtypeSketch) {
        EntData* c = Child(e, LINK_SKETCH, 1);
        return IsLiveSketch(c) ? c : nullptr;
    }
    if (e->GetCategory() != kCategoryCurve && !e->IsType(QEN_POINT))
        return nullptr;
    EntData* c = Child(e, LINK_SKETCH, 1);
    if (IsLiveSketch(c))
        return c;
    // The sketch's axis lines hang on a link kind of their own, so a line that is no profile curve
    // can still lead to its sketch.
    c = Child(e, LINK_SKETCH_AXIS, 1);
    return IsLiveSketch(c) ? c : nullptr;
}

int16_t List_AppendUnique(qenList* list, void* item) {
    // The answer tells whether the list grew: appending the same item twice gives 1, then 0.
    if (!list || list->Find(item))
        return 0;
    list->Append(item);
    return 1;
}

void Sketch_CollectDimensions(EntData* sketch, qenList* entities, qenList* out) {
    if (!out)
        return;
    // Only the first entity is asked for the sketch, so a mixed list takes the sketch-wide
    // dimensions of that entity's owner alone.
    if (!sketch && entities && entities->GetCount() > 0)
        sketch = Sketch_FindOwner(static_cast<EntData*>(entities->GetItem(0)));
    if (sketch)
        for (int32_t n = 1;; ++n) {
            EntData* p = Parent(sketch, LINK_SKETCH, n);
            if (!p)
                break;
            // Hidden dimensions are left out here, whereas the pass over the entities below tests
            // only for deletion.
            if (p->IsDeleted(255) == 0 && p->Header.shown != 0 && p->GetCategory() == kCategoryDimension)
                List_AppendUnique(out, p);
        }
    if (!entities)
        return;
    for (int32_t i = 0; i < entities->GetCount(); ++i) {
        auto* e = static_cast<EntData*>(entities->GetItem(i));
        for (int32_t n = 1;; ++n) {
            EntData* d = Child(e, LINK_DIMENSION_KIND, n);
            if (!d)
                d = Child(e, LINK_DIM_TEXT_KIND, n);
            if (!d)
                break;
            // A dimension between two listed entities is met once from each, and may already have
            // come from the sketch; the unique append keeps one entry.
            if (d->IsDeleted(255) == 0)
                List_AppendUnique(out, d);
        }
    }
}

void SketchProfile_Update(EntData* plane, const Matrix3D* transform) {
    // Only the transform's type is read. The plane's points are taken as they stand, so the plane
    // must already have been moved.
    if (!plane || !transform || transform->GetType() != kTransformMove)
        return;
    EntData* sketch = Child(plane, LINK_SKETCH, 1);
    if (!sketch || !sketch->IsType(QEN_SOLID))
        return;
    // The sketch's two axis lines run from the plane's first point to its other two. (Seating
    // the sketch on its support face again needs the support's face id and offset, which the
    // solids of this program do not keep: nothing makes a sketch.)
    if (plane->HasPts() && plane->NumDefPts >= 3) {
        EntData* axes[2] = {Parent(sketch, LINK_SKETCH_AXIS, 1), Parent(sketch, LINK_SKETCH_AXIS, 2)};
        if (axes[0] && axes[1]) {
            for (int i = 0; i < 2; ++i) {
                // Points A, B, C of the plane give axis 1 from A to B and axis 2 from A to C;
                // hence the need for three points.
                const Pt3D ends[2] = {plane->Pts[0], plane->Pts[i + 1]};
                axes[i]->AssignPts(ends, 2);
                // Passed on only after the new ends are in place, so whatever follows the axis
                // sees the moved line.
                LinkMgr::PropagateChange(0, axes[i]);
            }
        }
    }
    SketchProfile_Regenerate(static_cast<SolidClass*>(sketch), 0);
}

void CollectSketchSolids(qenList* list) {
    EntListClass* entities = DocEntities();
    if (!list || !entities)
        return;
    // Adds to what the list already holds, in document order, without looking for duplicates.
    for (EntListElement* n = entities->GetFirst(); n; n = n->GetNext())
        if (IsLiveSketch(n->GetEnt()))
            list->Append(n->GetEnt());
}

int16_t Sketch_ArrowAllowed(EntData* entity, int16_t filterMode) {
    // The arrow test applies only with filter mode 1 inside sketch mode; otherwise, and for a null
    // entity, the answer is 1.
    if (!entity || filterMode != 1 || !IsSketchMode())
        return 1;
    return entity->Header.lineStyle.GetArrowEnd() == 4 ? 1 : 0;
}

EntData* Sketch_FindInParents(EntData* entity) {
    for (int32_t n = 1;; ++n) {
        EntData* p = Parent(entity, LINK_ALL, n);
        if (!p)
            return nullptr;
        if (p->IsType(QEN_SOLID) && p->IsSubType(255) == SOLID_KIND_SKETCH) {
            if (p->IsDeleted(255) == 0)
                return p;
            // A deleted sketch does not end the search; a later parent may still lead to a live
            // one.
            continue;
        }
        // A sketch face is not linked to the sketch directly: the walk goes up to each of the
        // face's parents and down to that parent's first child.
        if (p->IsType(QEN_ASURFACE) && p->IsSubType(255) == kSurfaceKindSketchFace)
            for (int32_t m = 1;; ++m) {
                EntData* q = Parent(p, LINK_ALL, m);
                if (!q)
                    break;
                EntData* c = Child(q, LINK_ALL, 1);
                if (IsLiveSketch(c))
                    return c;
            }
    }
}

int16_t Sketch_FindForEntity(EntData* entity, int32_t faceId, EntData** out) {
    EntData* look = entity;
    if (entity && entity->IsType(QEN_SOLID)) {
        SolidClass* history = nullptr;
        // The history solid replaces the entity only for the parent search; when that fails, the
        // owner lookup goes back to the original entity.
        if (FindHistorySolid(entity, faceId, &history, 1, 1) && history)
            look = history;
    }
    EntData* found = look ? Sketch_FindInParents(look) : nullptr;
    if (!found)
        found = Sketch_FindOwner(entity);
    // Written on failure too, so the caller's pointer becomes null rather than keeping an old
    // value.
    if (out)
        *out = found;
    return found ? 1 : 0;
}

int16_t Sketch_ApplyToSelection(EntData* entity) {
    if (!entity)
        return 0;
    EntData* sketch = IsLiveSketch(entity) ? entity : Sketch_FindOwner(entity);
    return sketch ? 1 : 0;
}
