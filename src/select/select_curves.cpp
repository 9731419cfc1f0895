// Selection items turned into curves (edge curves of solids and surfaces, curve members of
// groups), the highlighted curves of the document, and pick boxes dropped onto a plane.
#include "select/select_curves.h"

#include <vector>

#include "base/qen_list.h"
#include "curves/curve_class.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/selection/select_set.h"
#include "entities/group_class.h"
#include "math/point_geometry.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"
#include "views/view_class.h"

namespace {

// The edge curve of the solid or surface that carries the edge id; null when none does.
EntData* EdgeCurveById(EntData* entity, int32_t id) {
    qenList* curves = nullptr;
    if (entity->IsType(QEN_SOLID))
        curves = &static_cast<SolidClass*>(entity)->EdgeCurves;
    else if (entity->IsType(QEN_ASURFACE))
        curves = &static_cast<ASurfClass*>(entity)->EdgeCurves;
    if (curves == nullptr)
        return nullptr;
    for (int32_t i = 0; i < curves->GetCount(); ++i) {
        // A null item or one that is not a curve comes out of the cast as null and is passed over;
        // the first curve with the id wins.
        auto* c = dynamic_cast<CurveClass*>(static_cast<EntData*>(curves->GetItem(i)));
        if (c != nullptr && c->GetEdgeId() == id)
            return c;
    }
    return nullptr;
}

// The item becomes the whole curve (kind 2, first index 0).
void TakePlace(SelHit* item, EntData* curve) {
    item->entity = curve;
    item->kind = 2;
    item->ClearIndices();
    // A record without room for indices still becomes the curve, with its index list left empty.
    if (item->indexCapacity > 0) {
        item->indices[0] = 0;
        item->indexCount = 1;
    }
}

}  // namespace

int16_t SelectSet::ReplaceByEdgeCurves(int16_t type) {
    if (type != QEN_SOLID && type != QEN_ASURFACE && type != QEN_GROUP)
        return 1;
    // Fixed before the loop, so that curves appended along the way are not themselves visited.
    const int32_t atStart = count;
    for (int32_t i = 0; i < atStart; ++i) {
        SelHit* item = Item(i);
        EntData* e = item ? item->entity : nullptr;
        if (e == nullptr || e->IsType(0) != type)
            continue;
        std::vector<EntData*> curves;
        if (type == QEN_GROUP) {
            qenList members;
            GroupClass::CollectMembers(e, &members, 1, nullptr);
            // Deleted members and those that are not curves are left out; a group with no curve
            // left keeps its item unchanged.
            for (int32_t m = 0; m < members.GetCount(); ++m) {
                auto* member = static_cast<EntData*>(members.GetItem(m));
                if (member && !member->IsDeleted(255) &&
                    member->GetCategory() == ENT_CATEGORY_CURVE)
                    curves.push_back(member);
            }
        } else {
            // Other items of a solid or surface, such as a picked face, stay as they are. Kind 2
            // counts as an edge only on a surface.
            const bool edgeItem =
                item->kind == 5 || (type == QEN_ASURFACE && item->kind == 2);
            if (!edgeItem)
                continue;
            for (int32_t j = 0; j < item->IndexCount(); ++j) {
                EntData* c = EdgeCurveById(e, item->Index(j));
                // Only the first index takes the item's place; a later one that matches is
                // appended, and one that matches nothing is left out.
                if (c != nullptr)
                    curves.push_back(c);
                else if (j == 0)
                    curves.push_back(nullptr);
            }
            // Null can stand only at the front. With indices 7 and 9 and a curve only for 9, the
            // list is null then that curve: the null is dropped, the item stays on its solid, and
            // the curve is appended.
            if (!curves.empty() && curves.front() == nullptr)
                curves.erase(curves.begin());
            else if (!curves.empty()) {
                TakePlace(item, curves.front());
                curves.erase(curves.begin());
            }
            for (EntData* c : curves) {
                // With a capacity of 20, adding stops once count reaches 18, and the test after
                // the loop then calls Grow before the next item is handled.
                if (count >= capacity - 2)
                    break;
                SelHit hit;
                hit.entity = c;
                hit.kind = 2;
                hit.drawNow = 0;
                hit.indices[0] = 0;
                hit.indexCount = 1;
                AddItem(&hit, 1, 1);
            }
            if (count > capacity - 3)
                Grow();
            continue;
        }
        if (curves.empty())
            continue;
        // The first curve takes over the group's own slot and is highlighted here; the rest are
        // appended through AddItem.
        TakePlace(Item(i), curves.front());
        curves.front()->SetHighlighted(1);
        for (size_t k = 1; k < curves.size(); ++k) {
            if (count >= capacity - 2)
                break;
            SelHit hit;
            hit.entity = curves[k];
            hit.kind = 2;
            hit.drawNow = 0;
            AddItem(&hit, 1, 1);
        }
        if (count > capacity - 3)
            Grow();
    }
    return 1;
}

// Appends in document order and does not empty the list first. A null list is allowed and leaves
// just the answer.
int16_t Select_CollectCurves(int16_t textsToo, qenList* list) {
    int16_t lastTaken = 0;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (e == nullptr || e->IsDeleted(255) || !e->IsHighlighted(255) || !e->IsDisplayable())
            continue;
        const bool take = e->GetCategory() == ENT_CATEGORY_CURVE ||
                          (textsToo && e->IsType(0) == QEN_TEXT);
        if (take && list)
            list->Append(e);
        // Overwritten for each highlighted entity that gets this far, so the answer speaks of the
        // last one. A curve followed by a highlighted text, with textsToo 0, gives 0 although the
        // curve was appended.
        lastTaken = take ? 1 : 0;
    }
    return lastTaken;
}

int16_t ScreenToWorkPlane(const double* pickBox, const Pt3D& normal, const Pt3D& planePoint,
                          Pt3D* result) {
    // On failure the result is left unwritten, so the caller must look at the return value first.
    if (pickBox == nullptr || result == nullptr || gCurrentView == nullptr)
        return 0;
    Pt3D centre;
    // The box holds two opposite corners: 10, 20, 30, 40 has its centre at 20, 30. That point is
    // taken at view depth 0 and then projected onto the plane.
    gCurrentView->ViewToWorld((pickBox[0] + pickBox[2]) / 2.0, (pickBox[1] + pickBox[3]) / 2.0,
                              0.0, &centre);
    ProjectPointToPlane(result, &centre, &normal, &planePoint);
    return 1;
}
