// Document extents, the drawing pass and the reset of far-away coordinates.
#include "document/doc_extents.h"

#include <cstring>
#include <vector>

#include "base/istring.h"
#include "base/qen_list.h"
#include "document/active_view.h"
#include "document/ent_data.h"
#include "document/ent_data_draw.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "document/links/link_mgr.h"
#include "document/document.h"
#include "document/draw_target.h"

namespace {

// Combines the bounds cached on entities into boxes for the document or a list, draws the document
// in passes, and rebuilds points that follow a parent. The box queries start from an inverted
// empty box and let Widen stretch it entity by entity. SetExtentsStale marks the caches stale; the
// two document-wide queries call UpdateAllExtents when they find the mark, and that clears it.
// EntList_GetExtents does not look at the mark and takes existing caches as they stand. The drawn
// flag in the entity header links ComputeListExtents with the passes of DrawDocumentPass.
bool LayerShown(EntData* e) {
    return !DocLayers() || DocLayers()->IsVisible(static_cast<uint16_t>(e->GetLayer()));
}

// Live, consumed 0 or 2, shown, on a visible layer.
bool Refreshable(EntData* e) {
    const FlagData& h = e->Header;
    return h.deleted == 0 && (h.consumed == 0 || h.consumed == 2) && h.shown != 0 && LayerShown(e);
}

// Stricter than Refreshable: consumed must be 0, and both drawing views and entities that belong
// to one are left out.
bool Drawable(EntData* e) {
    const FlagData& h = e->Header;
    return h.drawingViewId == 0 && h.deleted == 0 && h.consumed == 0 && h.shown != 0 &&
           !e->IsType(QEN_DRAWINGVIEW) && LayerShown(e);
}

// out holds pointers to min x, y, z and then max x, y, z. The two tests are independent, so the
// first box sets both sides: 1e12 .. -1e12 widened by 2 .. 5 becomes 2 .. 5. Widening by an empty
// box changes nothing.
void Widen(const Pt3D& lo, const Pt3D& hi, double* out[6]) {
    const double l[3] = {lo.x, lo.y, lo.z};
    const double h[3] = {hi.x, hi.y, hi.z};
    for (int i = 0; i < 3; ++i) {
        if (l[i] < *out[i])
            *out[i] = l[i];
        if (h[i] > *out[i + 3])
            *out[i + 3] = h[i];
    }
}

bool IsConstructionLine(EntData* e) { return e->IsType(QEN_LINE) && e->IsSubType(3); }

// Collects the visible drawing layers whose name contains string 4789, stopping at 30. An empty
// result filters nothing out.
std::vector<uint16_t> BuildLayerFilter() {
    std::vector<uint16_t> out;
    if (!DocLayers())
        return out;
    const char* word = gIString ? gIString->GetString(4789) : "";
    // strstr finds an empty word in every name, so without this return every visible drawing layer
    // would be filtered out.
    if (!*word)
        return out;
    for (uint16_t n = DocLayers()->GetFirstLayer(LAYER_KIND_DRAWING, 1, -1);
         n != LAYER_NONE && out.size() < 30; n = DocLayers()->GetNextLayer(n, LAYER_KIND_DRAWING, 1, -1)) {
        const char* name = DocLayers()->GetLayerName(n, nullptr, 0);
        if (DocLayers()->IsVisible(n) && name && std::strstr(name, word))
            out.push_back(n);
    }
    return out;
}

} // namespace

void SetExtentsStale(uint8_t value) {
    if (gDocument)
        gDocument->extentsDirty = value;
}

void UpdateAllExtents(int16_t force) {
    if (!force && (!gDocument || !gDocument->extentsDirty))
        return;
    for (EntListElement* node = EntListClass::GetFirst(DocEntities()); node; node = node->GetNext()) {
        EntData* e = node->GetEnt();
        if (!e || !Refreshable(e))
            continue;
        if (e->Header.drawingViewId == 0)
            e->UpdateExtents(28);
    }
    if (gDocument)
        gDocument->extentsDirty = 0;
}

// Modes 1 and 2 take displayable entities, by model box and view box. Modes 3 to 5 take entities
// that are highlighted or have point references: 3 by model box, 4 by the box of the referenced
// points where there are any, otherwise by view box, 5 by view box. Mode -1 takes model boxes
// without asking for display or selection. When nothing qualifies, the outputs keep the inverted
// empty box.
void ComputeDocumentExtents(int16_t mode, double* minX, double* minY, double* minZ, double* maxX,
                            double* maxY, double* maxZ, int16_t layerFilter) {
    double scratch[6];
    // Null outputs are pointed at scratch, so the code below can write all six without testing.
    double* out[6] = {minX ? minX : &scratch[0], minY ? minY : &scratch[1],
                      minZ ? minZ : &scratch[2], maxX ? maxX : &scratch[3],
                      maxY ? maxY : &scratch[4], maxZ ? maxZ : &scratch[5]};
    for (int i = 0; i < 3; ++i) {
        *out[i] = ENT_EMPTY_BOX;
        *out[i + 3] = -ENT_EMPTY_BOX;
    }
    bool skipPlanes = false;
    // Mode 6 is mode 1 without surfaces of subtype 10, and it refills the cached document box in
    // the same way.
    if (mode == 6) {
        mode = 1;
        skipPlanes = true;
    }
    if (gDocument && gDocument->extentsDirty)
        UpdateAllExtents(1);
    // The cached box falls back to -10 .. 10 in case no entity counts; docBoxValid is set only
    // once one does.
    if (mode == 1 && gDocument) {
        for (int i = 0; i < 3; ++i) {
            gDocument->docBoxMin[i] = -10;
            gDocument->docBoxMax[i] = 10;
        }
    }
    const std::vector<uint16_t> filter = layerFilter ? BuildLayerFilter() : std::vector<uint16_t>();
    // Lets the first entity replace the -10 .. 10 default instead of widening it: an entity
    // spanning 20 .. 30 must give 20 .. 30, not -10 .. 30.
    bool firstTaken = true;
    for (EntListElement* node = EntListClass::GetFirst(DocEntities()); node; node = node->GetNext()) {
        EntData* e = node->GetEnt();
        if (!e || e->Header.drawingViewId != 0 || !e->Extents)
            continue;
        if (IsConstructionLine(e) && mode != 5)
            continue;
        if (skipPlanes && e->IsType(QEN_SURFACE) && e->IsSubType(10))
            continue;
        bool filtered = false;
        for (uint16_t n : filter)
            filtered = filtered || n == static_cast<uint16_t>(e->GetLayer());
        if (filtered)
            continue;
        const ExtentsCache& c = *e->Extents;
        if (mode == 1 || mode == 2) {
            if (!e->IsDisplayable())
                continue;
            if (mode == 2) {
                Widen(c.viewMin, c.viewMax, out);
                continue;
            }
            Widen(c.modelMin, c.modelMax, out);
            if (gDocument) {
                const double lo[3] = {c.modelMin.x, c.modelMin.y, c.modelMin.z};
                const double hi[3] = {c.modelMax.x, c.modelMax.y, c.modelMax.z};
                for (int i = 0; i < 3; ++i) {
                    if (firstTaken || lo[i] < gDocument->docBoxMin[i])
                        gDocument->docBoxMin[i] = lo[i];
                    if (firstTaken || hi[i] > gDocument->docBoxMax[i])
                        gDocument->docBoxMax[i] = hi[i];
                }
                gDocument->docBoxValid = 1;
            }
            firstTaken = false;
        } else if (mode >= 3 && mode <= 5) {
            // Point references count as a selection of their own, even when the entity is not
            // highlighted.
            const bool hasRefs = e->NumRefs > 0;
            if (!e->Header.highlight && !hasRefs)
                continue;
            if (mode == 3) {
                Widen(c.modelMin, c.modelMax, out);
            } else if (mode == 4 && hasRefs) {
                Pt3D lo, hi;
                EntityRefBox(e, &lo, &hi);
                Widen(lo, hi, out);
            } else {
                Widen(c.viewMin, c.viewMax, out);
            }
        } else if (mode == -1) {
            Widen(c.modelMin, c.modelMax, out);
        }
    }
}

void EntList_GetExtents(qenList* list, int16_t mode, double* minX, double* minY, double* minZ,
                        double* maxX, double* maxY, double* maxZ) {
    double box[6] = {ENT_EMPTY_BOX, ENT_EMPTY_BOX, ENT_EMPTY_BOX,
                     -ENT_EMPTY_BOX, -ENT_EMPTY_BOX, -ENT_EMPTY_BOX};
    double* out[6] = {&box[0], &box[1], &box[2], &box[3], &box[4], &box[5]};
    for (int32_t i = 0; list && i < list->GetCount(); ++i) {
        auto* e = static_cast<EntData*>(list->GetItem(i));
        if (e && !e->Extents && e->GetCategory() == ENT_CATEGORY_CURVE)
            EnsureExtentsCache(e);  // a body's display curve makes its bounds on first need
        if (!e || !e->Extents)
            continue;
        if (mode == 2)
            Widen(e->Extents->viewMin, e->Extents->viewMax, out);
        else
            Widen(e->Extents->modelMin, e->Extents->modelMax, out);
    }
    // Written even for a null or empty list, so the caller then receives 1e12 .. -1e12 and must
    // test for it.
    double* targets[6] = {minX, minY, minZ, maxX, maxY, maxZ};
    for (int i = 0; i < 6; ++i)
        if (targets[i])
            *targets[i] = box[i];
}

// If there is neither a usable reference nor a cached box, the result is the inverted empty box,
// which Widen ignores.
void EntityRefBox(EntData* entity, Pt3D* min, Pt3D* max) {
    if (!entity || !min || !max)
        return;
    bool found = false;
    Pt3D lo(ENT_EMPTY_BOX, ENT_EMPTY_BOX, ENT_EMPTY_BOX);
    Pt3D hi(-ENT_EMPTY_BOX, -ENT_EMPTY_BOX, -ENT_EMPTY_BOX);
    // The box around every referenced point (of role 1).
    for (int32_t i = 0; entity->Refs && entity->Pts && i < entity->NumRefs; ++i) {
        const PointRef& ref = entity->Refs[i];
        if (ref.role != 1 || ref.index < 0 || ref.index >= entity->NumDefPts)
            continue;
        // Works on a copy, because ProjectPoints changes its points in place and the entity's own
        // must stay in model space.
        Pt3D p = entity->Pts[ref.index];
        Doc_ActiveView().ProjectPoints(1, &p);
        lo = Pt3D(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
        hi = Pt3D(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
        found = true;
    }
    if (!found && !entity->Extents && entity->GetCategory() == ENT_CATEGORY_CURVE)
        EnsureExtentsCache(entity);
    if (!found && entity->Extents) {
        lo = entity->Extents->viewMin;
        hi = entity->Extents->viewMax;
    }
    *min = lo;
    *max = hi;
}

// Mode 2 joins model boxes and mode 4 view boxes. Mode 10 is limited to the selection, with
// referenced points taking precedence over the highlight. Mode 20 takes view boxes that meet the
// view window, and yields an empty box without a view.
void ComputeListExtents(int16_t mode, Pt3D* centre, Pt3D* min, Pt3D* max) {
    if (gDocument && gDocument->extentsDirty)
        UpdateAllExtents(1);
    double box[6] = {ENT_EMPTY_BOX, ENT_EMPTY_BOX, ENT_EMPTY_BOX,
                     -ENT_EMPTY_BOX, -ENT_EMPTY_BOX, -ENT_EMPTY_BOX};
    double* out[6] = {&box[0], &box[1], &box[2], &box[3], &box[4], &box[5]};
    for (EntListElement* node = EntListClass::GetFirst(DocEntities()); node; node = node->GetNext()) {
        EntData* e = node->GetEnt();
        if (!e)
            continue;
        const FlagData& h = e->Header;
        if (h.deleted == 0 && h.consumed == 0 && h.shown != 0 && LayerShown(e) && e->Extents) {
            const ExtentsCache& c = *e->Extents;
            if (mode == 2) {
                Widen(c.modelMin, c.modelMax, out);
            } else if (mode == 4) {
                Widen(c.viewMin, c.viewMax, out);
            } else if (mode == 10) {
                if (e->NumRefs > 0) {
                    Pt3D lo, hi;
                    EntityRefBox(e, &lo, &hi);
                    Widen(lo, hi, out);
                } else if (h.highlight) {
                    Widen(c.viewMin, c.viewMax, out);
                }
            } else if (mode == 20 && Doc_ActiveView().Exists()) {
                Pt3D w0, w1;
                Doc_ActiveView().ViewWindow(&w0, &w1);
                // An overlap test in x and y only, touching edges included. The whole box counts,
                // not the part inside: with a window of 0 .. 10 in x, a box of 8 .. 15 passes and
                // widens the result to 15.
                if (c.viewMax.x >= w0.x && c.viewMin.x <= w1.x && c.viewMin.y <= w1.y &&
                    c.viewMax.y >= w0.y)
                    Widen(c.viewMin, c.viewMax, out);
            }
        }
        // Set on every entity, counted or not; pass 3 of DrawDocumentPass draws only entities that
        // carry this mark.
        e->Header.drawn = 1;
    }
    if (min)
        *min = Pt3D(box[0], box[1], box[2]);
    if (max)
        *max = Pt3D(box[3], box[4], box[5]);
    if (centre) {
        // The x sides alone tell whether anything was added, since Widen handles all three axes
        // together.
        if (box[0] != ENT_EMPTY_BOX && box[3] != -ENT_EMPTY_BOX)
            *centre = Pt3D((box[0] + box[3]) / 2, (box[1] + box[4]) / 2, (box[2] + box[5]) / 2);
        else
            *centre = Pt3D(0, 0, 0);
    }
}

// Pass 1 draws every eligible entity, 3 those marked drawn, 4 those not highlighted and 5 the
// highlighted ones. Only pass 4 can answer true, which tells the caller that pass 5 has work.
bool DrawDocumentPass(int16_t pass) {
    bool selectedSeen = false;
    for (EntListElement* node = EntListClass::GetFirst(DocEntities()); node; node = node->GetNext()) {
        EntData* e = node->GetEnt();
        if (!e)
            continue;
        // Read before the mark is cleared below. Outside pass 3 the clearing comes ahead of the
        // Drawable test, so ineligible entities end up unmarked.
        const uint8_t wasDrawn = e->Header.drawn;
        if (pass != 3)
            e->Header.drawn = 0;
        if (!Drawable(e))
            continue;
        switch (pass) {
        case 1: e->DrawGeometry(1); break;
        case 2:
            if (e->Extents) {
                Pt3D vmin, vmax;
                Doc_ActiveView().DrawBox3D(e->Extents->modelMin, e->Extents->modelMax, &vmin,
                                           &vmax);
            }
            break;
        case 3:
            if (wasDrawn)
                e->DrawGeometry(1);
            break;
        case 4:
            if (e->Header.highlight)
                selectedSeen = true;
            else
                e->DrawGeometry(1);
            break;
        case 5:
            if (e->Header.highlight)
                e->DrawGeometry(1);
            break;
        default: break;
        }
        // Pass 3 uses the mark up, so repeating it draws nothing. The other passes mark each
        // eligible entity, including highlighted ones that pass 4 leaves to pass 5.
        e->Header.drawn = pass == 3 ? 0 : 1;
    }
    return selectedSeen;
}

void DrawDocument(int16_t mode) {
    if (!gDocument)
        return;
    if (DrawOut().Printing())
        mode = 1;
    if (mode == 2) {
        DrawDocumentPass(2);
    } else if (mode == 1 || mode == 3) {
        // Two passes put the highlighted entities on top regardless of list order; the second is
        // skipped when pass 4 met none.
        if (DrawDocumentPass(4))
            DrawDocumentPass(5);
    }
}

void DrawDocumentEntities(int16_t kind) { DrawDocument(kind); }

void ClampFarCoordinates() {
    for (EntListElement* node = EntListClass::GetFirst(DocEntities()); node; node = node->GetNext()) {
        EntData* e = node->GetEnt();
        if (!e)
            continue;
        const int32_t n = e->GetNumPts();
        for (int32_t i = 0; i < n; ++i) {
            Pt3D* p = e->AccessPts(i);
            if (!p)
                continue;
            // Each coordinate is reset on its own: (2e12, 5, 0) becomes (0, 5, 0). Exactly 1e12 is
            // kept.
            for (double* c : {&p->x, &p->y, &p->z})
                if (*c > 1e12 || *c < -1e12)
                    *c = 0.0;
        }
    }
}

void EntList_RefreshPoints(int16_t mode) {
    if (mode != 1 || !DocEntities())
        return;
    // Runs before the rebuilds, so that entities following a parent are computed from coordinates
    // already reset.
    ClampFarCoordinates();
    constexpr int16_t kCurveCategory = 1;
    std::vector<EntData*> linked;
    for (EntListElement* node = EntListClass::GetFirst(DocEntities()); node; node = node->GetNext()) {
        EntData* e = node->GetEnt();
        if (!e || e->IsDeleted(255))
            continue;
        if (!e->IsType(QEN_POINT) && e->GetCategory() != kCurveCategory)
            continue;
        if (LinkMgr::CountLinked(e, LINK_DIR_TO_PARENT, LINK_ALL) > 0)
            linked.push_back(e);
    }
    // Collected first: a rebuild may add or remove entities (the points along a curve).
    for (EntData* e : linked)
        if (DocEntities()->Find(e) && !e->IsDeleted(255))
            e->Changed();
}
