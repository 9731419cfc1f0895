// The chain engine of the curve tools: closure tests with open-end marks, chaining, orienting,
// splitting into closed loops and closing small gaps, all by the positions of curve ends.
#include "curves/curve_chains.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/progress_sink.h"
#include "base/qen_list.h"
#include "curves/circles/circle_class.h"
#include "curves/curve_class.h"
#include "curves/point_class.h"
#include "document/draw_target.h"
#include "document/ent_data.h"
#include "entities/group_class.h"
#include "math/point_geometry.h"

namespace {

// Circle subtypes whose definition point 2 gives the direction of the end.
constexpr uint8_t kArcThreePoints = 6;
constexpr uint8_t kArcCentreStartEnd = 9;

EntData* ItemOf(qenList* list, int32_t i) {
    return static_cast<EntData*>(list->GetItem(i));
}

// A null list counts as holding nothing.
bool Contains(qenList* list, EntData* e) {
    return list != nullptr && list->Find(e) != 0;
}

// Compares each axis on its own and includes the limit, unlike the strict Pt3DDistance tests
// elsewhere: points 1e-6 apart in x, y and z still agree, though they lie about 1.7e-6 apart.
bool SameWithin(const Pt3D& a, const Pt3D& b, double tol) {
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol &&
           std::fabs(a.z - b.z) <= tol;
}

// How an open end is reported: drawn, as a marker point, or not at all.
struct EndMarks {
    bool draw = false;
    // Receives the new marker entities; whoever supplied the list owns them.
    qenList* points = nullptr;

    // The two outputs are independent, and with neither set the call does nothing. A marker the
    // list refuses is deleted here, since nobody else would hold it.
    void Mark(const Pt3D& p) const {
        if (draw)
            DrawOpenEndMark(p);
        if (points != nullptr)
            if (PointClass* marker = MakeOpenEndPoint(p); marker != nullptr)
                if (!points->Append(marker))
                    delete marker;
    }
};

// Puts the curve members of a group in the list into connected sequences (ends within
// 0.0001), the members that do not connect after them in list order.
void ChainMemberCurves(qenList* list) {
    if (list == nullptr || list->GetCount() < 2)
        return;
    qenList remaining, others, ordered;
    for (int32_t i = 0; i < list->GetCount(); ++i) {
        auto* e = static_cast<EntData*>(list->GetItem(i));
        (IsChainCurve(e) ? remaining : others).Append(e);
    }
    // One connected sequence after another, each grown from an open end where there is one.
    while (remaining.GetCount() > 0) {
        // ChainCurves puts at least its start curve into the chain, so the remaining list shrinks
        // each round and the loop ends.
        qenList chain;
        // The chain must be fresh and chainOnly true: otherwise the unconnected curves would be
        // added as well and the first round would take them all.
        ChainCurves(&remaining, &chain, kChainCloseTol, true);
        for (int32_t i = 0; i < chain.GetCount(); ++i) {
            ordered.Append(chain.GetItem(i));
            remaining.Remove(chain.GetItem(i));
        }
    }
    for (int32_t i = 0; i < others.GetCount(); ++i)
        ordered.Append(others.GetItem(i));
    list->Assign(ordered);
}

// The closure test shared by IsClosedChain (marker points) and IsClosedChainCore (drawn marks
// and the list of connected entities).
int16_t ClosureTest(qenList* curves, qenList* connected, const EndMarks& marks) {
    // An empty or null set counts as closed.
    if (curves == nullptr || curves->GetCount() == 0)
        return 1;
    if (curves->GetCount() == 1) {
        EntData* only = ItemOf(curves, 0);
        // A lone entity that is not a curve counts as closed and is not added to the connected
        // list; a lone group is not opened either.
        if (!IsChainCurve(only))
            return 1;
        Pt3D s, e;
        CurveEnds(only, &s, &e);
        // A curve on its own is held to the wider 0.0001, while inside a larger set it closes
        // itself only within 1e-6 per axis. With ends 0.00005 apart it closes alone, but among
        // others its ends need neighbours.
        if (Pt3DDistance(e, s) < kChainCloseTol) {
            if (connected != nullptr)
                connected->Append(only);
            return 1;
        }
        marks.Mark(e);
        marks.Mark(s);
        only->Header.loopMark = 1;
        return 0;
    }
    // The loop does not stop at the first open end, so that every open end is marked and every
    // connected curve is collected.
    bool closed = true;
    for (int32_t i = 0; i < curves->GetCount(); ++i) {
        EntData* entity = ItemOf(curves, i);
        if (entity == nullptr)
            continue;
        if (IsChainCurve(entity)) {
            Pt3D s, e;
            CurveEnds(entity, &s, &e);
            bool startShared = IsEndShared(s, curves, entity);
            bool endShared = IsEndShared(e, curves, entity);
            // A full circle or closed spline has no neighbour at its ends, so without this it
            // would be reported as open.
            if (SameWithin(s, e, kChainSelfClosedTol))
                startShared = endShared = true;
            if (!startShared)
                marks.Mark(s);
            if (!endShared)
                marks.Mark(e);
            // Both ends shared does not yet mean part of a loop: the middle curve of an open chain
            // of three passes as well.
            if (startShared && endShared) {
                if (connected != nullptr)
                    connected->Append(entity);
            } else {
                closed = false;
                entity->Header.loopMark = 1;
            }
        } else if (entity->IsType(QEN_GROUP)) {
            // A group closes or fails as a set of its own: its members are tested against each
            // other, not against the curves outside it. Their open ends go to the same marks, but
            // they are not listed as connected. A group whose members cannot be collected leaves
            // the result unchanged.
            auto* group = dynamic_cast<GroupClass*>(entity);
            qenList members;
            if (group != nullptr && GroupClass::CollectMembers(group, &members, 0, nullptr)) {
                ChainMemberCurves(&members);
                if (!ClosureTest(&members, nullptr, marks))
                    closed = false;
            }
        } else if (connected != nullptr) {
            connected->Append(entity);
        }
    }
    return closed ? 1 : 0;
}

}  // namespace

// ---- supporting operations ------------------------------------------------------------

bool IsChainCurve(EntData* entity) {
    return entity != nullptr && entity->GetCategory() == ENT_CATEGORY_CURVE;
}

// Both points are cleared first, so a caller that ignores the result works with cleared points,
// not with leftovers.
bool CurveEnds(EntData* curve, Pt3D* start, Pt3D* end) {
    start->Clear();
    end->Clear();
    auto* c = dynamic_cast<CurveClass*>(curve);
    if (c == nullptr)
        return false;
    // The two evaluations are stored before they are combined, so that a failure at the start does
    // not skip the end.
    const bool a = c->Evaluate(1, 0.0, start, nullptr) != 0;
    const bool b = c->Evaluate(1, 1.0, end, nullptr) != 0;
    return a && b;
}

// The curve itself is left out by pointer, so a second curve lying exactly on it does count as a
// neighbour. Groups in the set are passed over, and their members do not share ends with loose
// curves.
bool IsEndShared(const Pt3D& point, qenList* curves, EntData* own) {
    if (curves == nullptr)
        return false;
    for (int32_t i = 0; i < curves->GetCount(); ++i) {
        EntData* other = ItemOf(curves, i);
        if (other == own || !IsChainCurve(other))
            continue;
        Pt3D s, e;
        CurveEnds(other, &s, &e);
        if (Pt3DDistance(point, s) < kChainSharedEndTol ||
            Pt3DDistance(point, e) < kChainSharedEndTol)
            return true;
    }
    return false;
}

bool CurveEndsTouch(const Pt3D& startA, const Pt3D& endA, const Pt3D& startB, const Pt3D& endB,
                    double tolerance) {
    return Pt3DDistance(startA, startB) < tolerance || Pt3DDistance(startA, endB) < tolerance ||
           Pt3DDistance(endA, startB) < tolerance || Pt3DDistance(endA, endB) < tolerance;
}

// Counts touching curves, not touching ends: in a loop of two curves each touches one other, so
// the first is returned. In a plain loop of three or more each touches two, and entity 0 is the
// fallback.
EntData* FindChainStart(qenList* curves) {
    if (curves == nullptr || curves->GetCount() == 0)
        return nullptr;
    const int32_t n = curves->GetCount();
    for (int32_t i = 0; i < n; ++i) {
        EntData* a = ItemOf(curves, i);
        if (!IsChainCurve(a))
            continue;
        Pt3D sa, ea;
        CurveEnds(a, &sa, &ea);
        int32_t touching = 0;
        for (int32_t j = 0; j < n; ++j) {
            EntData* b = ItemOf(curves, j);
            if (j == i || !IsChainCurve(b))
                continue;
            Pt3D sb, eb;
            CurveEnds(b, &sb, &eb);
            // The tolerance is fixed here, whatever the caller chains with. In gap-closing mode a
            // joint 0.005 wide therefore looks open, and the chain may start beside it.
            if (CurveEndsTouch(sa, ea, sb, eb, kChainCloseTol))
                ++touching;
        }
        if (touching == 1)
            return a;
    }
    return ItemOf(curves, 0);
}

// In the index, 1 stands for the end of a and 2 for the end of b, so out[1] is the head-to-tail
// distance. CloseChainGaps orders its own four distances differently.
void CurveEndDistances(EntData* a, EntData* b, double out[4]) {
    Pt3D sa, ea, sb, eb;
    CurveEnds(a, &sa, &ea);
    CurveEnds(b, &sb, &eb);
    out[0] = Pt3DDistance(sa, sb);
    out[1] = Pt3DDistance(ea, sb);
    out[2] = Pt3DDistance(sa, eb);
    out[3] = Pt3DDistance(ea, eb);
}

PointClass* MakeOpenEndPoint(const Pt3D& point) {
    PointClass* marker = PointClass::PointClassAt(&point);
    if (marker == nullptr)
        return nullptr;
    // The style has to be set before Draw for the marker to appear with it.
    marker->Header.lineStyle.SetArrowStart(kOpenEndMarkerStyle);
    marker->Changed();
    marker->Draw(1);
    return marker;
}

void DrawOpenEndMark(const Pt3D& point) {
    DrawOut().OpenEndMark(point);
}

// ---- the chain engine -----------------------------------------------------------------

int16_t IsClosedChain(qenList* curves, qenList* marks) {
    if (marks == nullptr)
        return IsClosedChainCore(curves, nullptr, false);
    EndMarks how;
    how.points = marks;
    return ClosureTest(curves, nullptr, how);
}

int16_t IsClosedChainCore(qenList* curves, qenList* connected, bool drawMarks) {
    EndMarks how;
    how.draw = drawMarks;
    return ClosureTest(curves, connected, how);
}

// Only the order is settled here; no curve is reversed. Use OrientCurveChain afterwards when the
// direction matters.
int16_t ChainCurves(qenList* curves, qenList* out, double tolerance, bool chainOnly) {
    if (curves == nullptr || out == nullptr || curves->GetCount() == 0)
        return 0;
    const int32_t n = curves->GetCount();
    if (n == 1) {
        out->Append(ItemOf(curves, 0));
        return 1;
    }
    for (int32_t i = 0; i < n; ++i) {
        // One entity that is not a curve switches chaining off for the whole set, and the copy
        // then ignores chainOnly.
        if (!IsChainCurve(ItemOf(curves, i))) {
            for (int32_t k = 0; k < n; ++k)
                out->Append(ItemOf(curves, k));
            return 1;
        }
    }
    // The chain marks are scratch data in the entities themselves, shared with
    // ChainCurvesHeadToTail, so they are reset at the start of each run.
    for (int32_t i = 0; i < n; ++i)
        ItemOf(curves, i)->Header.chainMark = 0;
    EntData* first = FindChainStart(curves);
    out->Append(first);
    first->Header.chainMark = 1;
    // These hold both ends of the curve added last. The chain grows only from that curve, not back
    // from the first one, which is why starting at an open end matters.
    Pt3D s, e;
    CurveEnds(first, &s, &e);
    bool added = true;
    while (added) {
        added = false;
        // The scan restarts at the front after each addition, so where several curves meet, the
        // earliest in the list is taken.
        for (int32_t i = 0; i < n; ++i) {
            EntData* c = ItemOf(curves, i);
            if (c->Header.chainMark != 0)
                continue;
            Pt3D cs, ce;
            CurveEnds(c, &cs, &ce);
            if (!CurveEndsTouch(s, e, cs, ce, tolerance))
                continue;
            out->Append(c);
            c->Header.chainMark = 1;
            s = cs;
            e = ce;
            added = true;
            break;
        }
    }
    if (!chainOnly)
        for (int32_t i = 0; i < n; ++i)
            if (!Contains(out, ItemOf(curves, i)))
                out->Append(ItemOf(curves, i));
    return 1;
}

// Changes the curves themselves and expects them already in chain order, connected within the
// tolerance.
int16_t OrientCurveChain(qenList* curves, double tolerance) {
    if (curves == nullptr || curves->GetCount() < 2)
        return 0;
    double d[4];
    CurveEndDistances(ItemOf(curves, 0), ItemOf(curves, 1), d);
    // The start of the first curve touches the second, so the first is turned round to leave from
    // its other end. In a loop of two curves both ends touch; it is turned as well, and the second
    // then follows it.
    if (d[0] < tolerance || d[2] < tolerance)
        if (auto* first = dynamic_cast<CurveClass*>(ItemOf(curves, 0)))
            first->Reverse(0);
    for (int32_t i = 1; i < curves->GetCount(); ++i) {
        // The distances are measured again at each step because the curve before may just have
        // been reversed.
        CurveEndDistances(ItemOf(curves, i - 1), ItemOf(curves, i), d);
        if (d[1] > tolerance)
            if (auto* curve = dynamic_cast<CurveClass*>(ItemOf(curves, i)))
                curve->Reverse(0);
    }
    return 1;
}

// Each pass chains what is left, keeps the chain if it closes, and retires its curves either way.
void ChainIntoLoops(qenList* curves, qenList* loops, int32_t* count, bool gapClosing) {
    int32_t found = 0;
    if (count != nullptr)
        *count = 0;
    if (curves == nullptr || loops == nullptr)
        return;
    std::vector<EntData*> input;
    for (int32_t i = 0; i < curves->GetCount(); ++i) {
        EntData* e = ItemOf(curves, i);
        if (IsChainCurve(e)) {
            // From here on loopMark 1 means that the curve has been dealt with, in a loop or as
            // part of an open chain.
            e->Header.loopMark = 0;
            input.push_back(e);
        }
    }
    qenList working;
    for (EntData* e : input)
        working.Append(e);
    const double tolerance = gapClosing ? kChainGapTol : kChainCloseTol;
    for (int32_t pass = 0; pass < kChainMaxPasses && working.GetCount() > 0; ++pass) {
        Progress().Advance(kProgressSpinner);
        // Makes sure there is a list at index found. Lists already in loops are emptied and
        // reused, and the list of a rejected chain serves the next pass, so an empty one may
        // remain after the last loop.
        while (loops->GetCount() <= found) {
            auto* fresh = new qenList();
            if (!loops->Append(fresh)) {
                delete fresh;
                if (count != nullptr)
                    *count = found;
                return;
            }
        }
        auto* loop = static_cast<qenList*>(loops->GetItem(found));
        loop->RemoveAll(0, 0);
        qenList chain;
        ChainCurves(&working, &chain, tolerance, true);
        // The gaps must be closed before the closure test, which accepts only 0.00005 and would
        // see a joint 0.005 wide as two open ends.
        if (gapClosing)
            CloseChainGaps(&chain);
        IsClosedChainCore(&chain, loop, false);
        // For an open chain A-B-C the test marks A and C and puts only B in the list. B alone is
        // open, so the second test fails and the list is emptied again.
        if (loop->GetCount() > 0) {
            for (int32_t i = 0; i < loop->GetCount(); ++i)
                ItemOf(loop, i)->Header.loopMark = 1;
            // The curves with both ends shared only make a loop when they close among
            // themselves (the middle curves of an open chain do not).
            if (IsClosedChainCore(loop, nullptr, false))
                ++found;
            else
                loop->RemoveAll(0, 0);
        }
        // The closure test has marked the open curves and the loop above the connected ones, so
        // the whole chain drops out here and each pass makes progress. Rebuilding from the input
        // keeps the original order.
        working.RemoveAll(0, 0);
        for (EntData* e : input)
            if (e->Header.loopMark == 0)
                working.Append(e);
    }
    if (count != nullptr)
        *count = found;
}

// The first entity keeps its direction and the chain grows only from its end, so curves that hang
// on its start alone are not reached. Later curves are reversed in place as needed.
int16_t ChainCurvesHeadToTail(qenList* curves, qenList* out, double tolerance) {
    if (curves == nullptr || out == nullptr || curves->GetCount() == 0)
        return 0;
    const int32_t n = curves->GetCount();
    if (n == 1) {
        out->Append(ItemOf(curves, 0));
        return 1;
    }
    for (int32_t i = 0; i < n; ++i)
        ItemOf(curves, i)->Header.chainMark = 0;
    EntData* first = ItemOf(curves, 0);
    out->Append(first);
    first->Header.chainMark = 1;
    Pt3D s, current;
    CurveEnds(first, &s, &current);
    bool added = true;
    while (added) {
        added = false;
        for (int32_t i = 1; i < n; ++i) {
            EntData* c = ItemOf(curves, i);
            if (c->Header.chainMark != 0)
                continue;
            Pt3D cs, ce;
            CurveEnds(c, &cs, &ce);
            const bool startNear = Pt3DDistance(cs, current) < tolerance;
            const bool endNear = Pt3DDistance(ce, current) < tolerance;
            if (!startNear && !endNear)
                continue;
            // When both ends lie near the current point, the end wins and the curve is reversed.
            if (endNear) {
                if (auto* curve = dynamic_cast<CurveClass*>(c))
                    curve->Reverse(0);
                // The local ends are swapped to match the reversed curve, so that ce is the far
                // end from which the chain goes on.
                std::swap(cs, ce);
            }
            out->Append(c);
            c->Header.chainMark = 1;
            current = ce;
            added = true;
            break;
        }
    }
    return 1;
}

void CloseChainGaps(qenList* curves) {
    if (curves == nullptr || curves->GetCount() < 2)
        return;
    const int32_t n = curves->GetCount();
    for (int32_t i = 0; i < n; ++i)
        if (!IsChainCurve(ItemOf(curves, i)))
            return;
    // The last step wraps round: with three curves the pairs are 0-1, 1-2 and 2-0. The ends are
    // read anew in each step because the step before may have moved them.
    for (int32_t step = 1; step <= n; ++step) {
        EntData* k = ItemOf(curves, step % n);
        EntData* p = ItemOf(curves, step - 1);
        Pt3D ps, pe, ks, ke;
        CurveEnds(p, &ps, &pe);
        CurveEnds(k, &ks, &ke);
        const double d[4] = {Pt3DDistance(ps, ks), Pt3DDistance(ps, ke), Pt3DDistance(pe, ks),
                             Pt3DDistance(pe, ke)};
        int32_t best = 0;
        for (int32_t j = 1; j < 4; ++j)
            if (d[j] < d[best])
                best = j;
        // Ends that already coincide need no change, and a gap of 0.01 or more is left alone, such
        // as the one between the last and first curve of an open chain.
        if (!(d[best] > 0.0 && d[best] < kChainGapTol))
            continue;
        // The index tells which ends are nearest: 2, for example, pairs the end of p with the
        // start of k, so the start of k moves to pe.
        const bool kStart = best == 0 || best == 2;
        const bool pStart = best == 0 || best == 1;
        const Pt3D target = pStart ? ps : pe;
        const int32_t count = k->GetNumPts();
        if ((k->IsType(QEN_LINE) || k->IsType(QEN_BSPLINE)) && count > 0 && k->HasPts()) {
            if (kStart)
                k->SetPts(0, target);
            else if (k->IsType(QEN_LINE))
                k->SetPts(count - 1, target);  // the last point of a polyline
            else if (count >= 3)
                k->SetPts(count - 3, target);  // before the two handle points
        } else if (auto* arc = dynamic_cast<CircleClass*>(k)) {
            // An arc is changed through its own start and end setters where possible, as its
            // stored points are not simply its two ends.
            if (kStart) {
                arc->SetStartPoint(target);
            } else if (arc->IsSubType(kArcThreePoints) || arc->IsSubType(kArcCentreStartEnd)) {
                if (p->IsType(QEN_LINE) && p->HasPts() && p->GetNumPts() >= 2 &&
                    k->IsValidPtIndex(2)) {
                    // The line gives way: its matched end moves onto the arc's end point.
                    p->SetPts(pStart ? 0 : p->GetNumPts() - 1, k->RefPts(2));
                    p->Changed();
                } else if (k->IsValidPtIndex(2)) {
                    k->SetPts(2, target);
                }
            } else {
                arc->SetEndPoint(target);
            }
        }
        k->Changed();
    }
}
