// Replacing the result curves of a rebuilt owner.
#include "curves/curve_replace.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/qen_list.h"
#include "curves/curve_class.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "drafting/aux_view_class.h"

namespace {

// Hands the links, attributes and document places of an owner's former curves over to their
// rebuilt copies. ReplaceResultCurves walks the old list and asks CurveClass_FindMatching for a
// geometric twin of each curve, which SameCurve decides by type, length and five sampled points.
// Matching and replacing share one piece of state, the linkCount field of the new curves: it is
// cleared first, set to 1 on a match and cleared again at the end, so the steps must keep that
// order. What stays at 0 after the old list is done goes to the owner as new.
CurveClass* AsCurve(EntData* e) { return e ? dynamic_cast<CurveClass*>(e) : nullptr; }

bool SameCurve(CurveClass* a, CurveClass* b) {
    if (a->Header.typeCode != b->Header.typeCode || a->Header.subtype != b->Header.subtype)
        return false;
    // The length test comes first, so curves of different size are dropped before points are
    // compared. The tolerance grows with length: at length 1000 it is 1e-6 and the limit 1e-5,
    // while below length 1 the limit stays at 1e-8. The negated comparison also rejects a NaN
    // length.
    const double length = a->GetLength(0.0, 1.0);
    const double tolerance = 1e-9 * std::max(1.0, std::fabs(length));
    if (!(std::fabs(length - b->GetLength(0.0, 1.0)) <= tolerance * 10.0))
        return false;
    constexpr double kFractions[] = {0.0, 0.25, 0.5, 0.75, 1.0};
    bool forward = true;
    bool backward = true;
    for (const double t : kFractions) {
        Pt3D pa, pb, pr;
        if (!a->Evaluate(0, t, &pa, nullptr) || !b->Evaluate(0, t, &pb, nullptr) ||
            !b->Evaluate(0, 1.0 - t, &pr, nullptr))
            return false;
        // Each flag stays false after its first miss, so a mix of forward and backward hits does
        // not count as a match.
        forward = forward && Distance(pa, pb) <= tolerance * 10.0;
        backward = backward && Distance(pa, pr) <= tolerance * 10.0;
    }
    return forward || backward;
}

}  // namespace

CurveClass* CurveClass_FindMatching(EntData* oldCurve, qenList* newList) {
    CurveClass* old = AsCurve(oldCurve);
    if (!old || !newList)
        return nullptr;
    for (int32_t i = 0; i < newList->GetCount(); ++i) {
        CurveClass* candidate = AsCurve(static_cast<EntData*>(newList->GetItem(i)));
        // A nonzero linkCount means the candidate already went to an earlier old curve, so twins
        // in the new list are given out one by one in list order.
        if (candidate && candidate != old && candidate->Header.linkCount == 0 &&
            SameCurve(old, candidate))
            return candidate;
    }
    return nullptr;
}

void ReplaceResultCurves(qenList* oldList, qenList* newList, EntData* owner, int16_t mode,
                         uint8_t kind) {
    if (!oldList || !newList)
        return;
    // Propagation does no interface refresh while the results change hands.
    const uint8_t state = gDocument ? gDocument->propagationState : 0;
    if (gDocument)
        gDocument->propagationState = 2;
    // This must run before the matching below, which skips candidates whose field is not 0.
    for (int32_t i = 0; i < newList->GetCount(); ++i)
        if (auto* fresh = static_cast<EntData*>(newList->GetItem(i)))
            fresh->Header.linkCount = 0;  // the matched mark
    const auto* view = dynamic_cast<AuxViewClass*>(owner);
    // A drawing view keeps its line members while its render pass adds the shaded ones.
    const bool keepUnmatched = view && view->settings.passIndex == 1;
    bool haveLayer = false;
    int16_t layer = 0;
    for (int32_t i = 0; i < oldList->GetCount(); ++i) {
        auto* old = static_cast<EntData*>(oldList->GetItem(i));
        if (!old)
            continue;
        CurveClass* match = nullptr;
        if (AsCurve(old)) {
            match = CurveClass_FindMatching(old, newList);
            // Taken from each old curve, matched or not, so the last one decides the layer of the
            // unmatched new entities.
            layer = old->Header.layer;
            haveLayer = true;
        }
        if (match) {
            // The links move while the old curve is still live; it is marked deleted only after
            // its attributes have been read.
            LinkMgr::ReplaceLinkedEntity(old, match);
            if (mode == 1)
                EntData::CopyAttributes(old, match);
            else if (mode == 2)
                match->Header.layer = old->Header.layer;
            if (old->IsDisplayable())
                old->Draw(5);
            if (match->IsDisplayable())
                match->Draw(5);
            old->SetDeleted(1);
            // Takes the match out of later searches and out of the unmatched list below.
            match->Header.linkCount = 1;
            if (DocEntities())
                DocEntities()->Add(match);
        } else if (!keepUnmatched) {
            LinkMgr::UnlinkEntity(old, 0, 0);
            old->SetDeleted(1);
        }
    }
    // The unmatched ones become the owner's, linked in one pass over its chain.
    std::vector<EntData*> unmatched;
    for (int32_t i = 0; i < newList->GetCount(); ++i) {
        auto* fresh = static_cast<EntData*>(newList->GetItem(i));
        if (fresh && fresh->Header.linkCount == 0)
            unmatched.push_back(fresh);
    }
    LinkMgr::AddLinks(owner, unmatched, kind, 1);
    for (EntData* fresh : unmatched) {
        if (DocEntities())
            DocEntities()->Add(fresh);
        if (haveLayer)
            fresh->Header.layer = layer;
    }
    // The matched marks go: the field is the writer's outside this pass.
    for (int32_t i = 0; i < newList->GetCount(); ++i)
        if (auto* fresh = static_cast<EntData*>(newList->GetItem(i)))
            fresh->Header.linkCount = 0;
    if (gDocument)
        gDocument->propagationState = state;
}
