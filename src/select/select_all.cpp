// Selecting every matching entity and extending the selection along chained curves.
#include "curves/curve_class.h"
#include "document/document.h"
#include "document/document_events.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/selection/select_set.h"
#include "shell/program_flags.h"

namespace {

// Fills or extends a selection set by walking the document's entities and passing each accepted
// one to AddItem through hitList[0], which serves as a scratch record. Both methods need hitList,
// test against gDefaultFilter, and enclose their changes between Select_RedrawBracket(1) and (2).
constexpr uint8_t kBreakSelectAll = 101;
constexpr double kChainTolerance = 1e-6;

// Kind 0 takes everything; a kind outside the listed five, such as 7, matches nothing.
bool KindMatches(EntData* e, int16_t kind) {
    if (kind == 0)
        return true;
    if (kind == 1 || kind == 15 || kind == 4 || kind == 33 || kind == 39)
        return e->GetCategory() == kind;
    return false;
}

// The points are the curve at parameters 0 and 1, and both are usable only when this answers true.
bool Ends(EntData* e, Pt3D* a, Pt3D* b) {
    auto* c = dynamic_cast<CurveClass*>(e);
    return c && c->Evaluate(0, 0.0, a, nullptr) && c->Evaluate(0, 1.0, b, nullptr);
}

bool Near(const Pt3D& p, const Pt3D& q) { return Pt3DSubtract(p, q).Length() <= kChainTolerance; }

} // namespace

int16_t SelectSet::SelectAllMatching(int16_t mode, int16_t kind) {
    if (!gDocument || !DocEntities() || (selectionActive == 0 && mode != 1) || !hitList) {
        DocEvents().SelectionMessage(911, 4);
        DocEvents().SelectionMessage(911, 5);
        return 0;
    }
    Select_RedrawBracket(1);
    // Must precede the walk, whose filter test reads gDefaultFilter.
    if (mode == 2)
        gDefaultFilter = filter;
    count = 0;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!e || !Select_InCurrentDrawingView(e))
            continue;
        // A filtered-out entity is actively deselected, while a locked, undisplayable or
        // wrong-kind one is merely skipped.
        if (!FilterAccepts(e, &gDefaultFilter, 0)) {
            DeselectEntity(e, 0, 0, 1);
            continue;
        }
        if (e->Header.locked || !e->IsDisplayable() || !KindMatches(e, kind))
            continue;
        SelHit_Reset(&hitList[0]);
        hitList[0].entity = e;
        hitList[0].kind = 3;
        // Drops earlier picked faces or edges, so the entity is selected as a whole.
        if (e->NumRefs > 0) {
            e->SetRefs(0, nullptr, 0);
            e->Draw(0);
        }
        if (!AddItem(&hitList[0], 1, 1))
            break;
        e->SetFlags(ENT_FLAG_SELECT_MARK);
    }
    Select_RedrawBracket(2);
    gBreakFlag = kBreakSelectAll;
    return 1;
}

int16_t SelectSet::SelectChain() {
    if (!hitList)
        return 0;
    Select_RedrawBracket(1);
    // count is read on every turn, so a curve appended below is visited later and can bring in its
    // own neighbour.
    for (int32_t i = 0; i < count; ++i) {
        EntData* curve = list[i].entity;
        Pt3D a, b;
        if (!curve || curve->GetCategory() != ENT_CATEGORY_CURVE || !Ends(curve, &a, &b))
            continue;
        for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
            EntData* e = n->GetEnt();
            if (!e || e == curve || e->GetCategory() != ENT_CATEGORY_CURVE || !e->IsDisplayable() ||
                e->Header.locked || !Select_InCurrentDrawingView(e) ||
                !FilterAccepts(e, &gDefaultFilter, 0) || FindItem(e) >= 0)
                continue;
            Pt3D c, d;
            if (!Ends(e, &c, &d))
                continue;
            // Either end may meet either end, so the curves' directions do not matter.
            if (!(Near(a, c) || Near(a, d) || Near(b, c) || Near(b, d)))
                continue;
            SelHit_Reset(&hitList[0]);
            hitList[0].entity = e;
            hitList[0].kind = 3;
            AddItem(&hitList[0], 1, 0);
            // One visit adds at most one neighbour, the first in document order.
            break;
        }
    }
    Select_RedrawBracket(2);
    return 1;
}
