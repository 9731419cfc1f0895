// The chain offset: the chain's plane, its curves' kernel edges, the kernel's planar wire
// offset, and the offset's edges made into curve entities.
#include "curves/curve_offset_chain.h"

#include <cmath>
#include <vector>

#include "base/qen_list.h"
#include "curves/curve_class.h"
#include "curves/curve_kernel.h"
#include "curves/curve_utils.h"
#include "kernel/kernel_body.h"
#include "kernel/curves/kernel_wire_offset.h"
#include "model/entity_wires.h"

namespace {

// The unit normal of the plane through the chain's ends and middles, turned to agree with the
// first curve's own plane; that plane's normal when the chain is straight.
Pt3D ChainNormal(const std::vector<CurveClass*>& curves) {
    Pt3D own(0, 0, 1);
    GetCurvePlane(curves.front(), &own, nullptr);
    std::vector<Pt3D> points;
    for (CurveClass* c : curves)
        for (double t : {0.0, 0.5, 1.0}) {
            Pt3D p;
            if (c->Evaluate(1, t, &p, nullptr))
                points.push_back(p);
        }
    Pt3D best;
    for (size_t i = 1; i < points.size() && best.Length() < 1e-9; ++i)
        for (size_t j = i + 1; j < points.size(); ++j) {
            const Pt3D n = (points[i] - points[0]).Cross(points[j] - points[0]);
            if (n.Length() > 1e-9) {
                best = n;
                break;
            }
        }
    if (best.Length() < 1e-9)
        best = own;
    best.Normalize();
    if (best.Dot(own) < 0.0)
        best = best * -1.0;
    return best;
}

}  // namespace

int16_t GEI_OffsetCurveChain(qenList* chain, double dist, int16_t cornerKind, qenList* out) {
    if (!chain || !out || chain->GetCount() == 0 || !std::isfinite(dist) || dist == 0.0)
        return 0;
    std::vector<CurveClass*> curves;
    std::vector<KernelRef> edges;
    for (int32_t i = 0; i < chain->GetCount(); ++i) {
        auto* c = dynamic_cast<CurveClass*>(static_cast<EntData*>(chain->GetItem(i)));
        if (!c || !GEI_EnsureEntity(c))
            return 0;
        const KernelRef edge = GEI_GetEdge(c);
        if (edge.IsNull())
            return 0;
        curves.push_back(c);
        edges.push_back(edge);
    }
    BodyData* wire = nullptr;
    if (!KernelOffsetPlanarWire(edges, ChainNormal(curves), dist, cornerKind, &wire).ok() ||
        !wire)
        return 0;
    const int32_t before = out->GetCount();
    GEI_BodyEdgesToCurves(wire, 0, curves.front()->Header.displayQuality, 0, nullptr, out);
    GEI_DeleteAcisEntity(wire);
    for (int32_t i = before; i < out->GetCount(); ++i) {
        auto* made = static_cast<EntData*>(out->GetItem(i));
        EntData::CopyAttributes(curves.front(), made);
        if (auto* c = dynamic_cast<CurveClass*>(made))
            c->SetEdgeId(0);
    }
    return out->GetCount() > before ? 1 : 0;
}
