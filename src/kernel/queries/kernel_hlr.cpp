// Hidden lines on OCCT's polyhedral hidden-line algorithm (HLRBRep_PolyAlgo): every bi-point
// it hands out carries the shape it came from (an edge, or a face for outlines of curved
// faces) and its visible parts along the bi-point; the hidden parts are the rest.
#include "kernel/queries/kernel_hlr.h"

#include <HLRAlgo_EdgeStatus.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_PolyAlgo.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Ax2.hxx>

#include <algorithm>
#include <utility>

#include "kernel/mesh/kernel_facets.h"
#include "kernel/occ_body.h"
#include "kernel/occ_call.h"
#include "kernel/occ_geom.h"

namespace {

// Turns bodies into line segments in one pass. KernelHiddenLines has each body meshed first, loads
// the shapes that exist into the algorithm, sets the projection and updates, and only then walks
// the bi-points. Each bi-point is traced back to a body and, where there is one, an edge, then cut
// wherever its visibility changes. Cuts are fractions from 0 to 1, which Along turns into points
// on the straight line between the bi-point's ends.
Pt3D Along(const gp_XYZ& a, const gp_XYZ& b, double t) {
    const gp_XYZ p = a + (b - a) * t;
    return Pt3D(p.X(), p.Y(), p.Z());
}

} // namespace

KernelResult KernelHiddenLines(const std::vector<BodyData*>& bodies, const Pt3D& eye,
                               const Pt3D& target, int16_t perspective,
                               std::vector<KernelHlrSegment>& segments) {
    // Emptied before the argument check, so an early failure leaves no segments of a previous
    // call.
    segments.clear();
    const Pt3D view = Pt3DSubtract(&eye, &target);
    // A zero vector has no direction, and the projection frame below is built from this one.
    if (view.Length() == 0.0)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "eye on the target");
    // The polyhedral algorithm works on the triangulation stored with a shape, so the facets must
    // exist before Load.
    for (BodyData* body : bodies) {
        const KernelResult meshed = KernelEnsureMesh(body, nullptr, 0);
        if (!meshed.ok())
            return meshed;
    }
    return KernelGuard("KernelHiddenLines", KERR_HIDDEN_LINE, [&]() {
        Handle(HLRBRep_PolyAlgo) algo = new HLRBRep_PolyAlgo();
        std::vector<BodyData*> loaded;
        for (BodyData* body : bodies) {
            if (body == nullptr || body->Shape().IsNull())
                continue;
            algo->Load(body->Shape());
            loaded.push_back(body);
        }
        // The frame's main direction points from the target back to the eye, and in perspective
        // their distance is the focal length, which puts the projection centre at the eye.
        const gp_Ax2 frame(ToPnt(target), ToDir(view));
        algo->Projector(perspective ? HLRAlgo_Projector(frame, view.Length())
                                    : HLRAlgo_Projector(frame));
        algo->Update();
        for (algo->InitHide(); algo->MoreHide(); algo->NextHide()) {
            HLRAlgo_EdgeStatus status;
            TopoDS_Shape shape;
            Standard_Boolean reg1 = Standard_False, regn = Standard_False;
            Standard_Boolean outline = Standard_False, internal = Standard_False;
            const HLRAlgo_BiPoint::PointsT& points =
                algo->Hide(status, shape, reg1, regn, outline, internal);
            // Inside a face only the outline of a curved face counts; other triangle edges
            // there are not lines of the drawing.
            if (internal && !outline)
                continue;
            KernelHlrSegment base;
            if (!shape.IsNull()) {
                // The first loaded body that knows the shape wins. A face sets only the body, and
                // a shape no body knows still yields segments, with both left null.
                for (BodyData* body : loaded) {
                    const KernelRef ref = body->RefOfShape(shape);
                    if (ref.IsNull())
                        continue;
                    base.body = body;
                    if (ref.kind == KernelKind::Edge)
                        base.edge = ref;
                    break;
                }
            }
            // Visible intervals in [0, 1] along the bi-point; hidden ones between them.
            std::vector<std::pair<double, double>> visible;
            for (int32_t i = 1; i <= status.NbVisiblePart(); ++i) {
                double a, b;
                Standard_ShortReal ta, tb;
                status.VisiblePart(i, a, ta, b, tb);
                visible.emplace_back(std::clamp(a, 0.0, 1.0), std::clamp(b, 0.0, 1.0));
            }
            std::sort(visible.begin(), visible.end());
            double at = 0.0;
            auto emit = [&](double a, double b, int16_t shown) {
                // The limit is a fraction of the bi-point, not a length. It also drops the
                // negative gaps that overlapping intervals produce.
                if (!(b - a > 1e-9))
                    return;
                KernelHlrSegment s = base;
                s.start = Along(points.Pnt1, points.Pnt2, a);
                s.end = Along(points.Pnt1, points.Pnt2, b);
                s.visible = shown;
                segments.push_back(s);
            };
            // Visible parts 0.2 to 0.5 and 0.7 to 1 give hidden 0 to 0.2, visible, hidden 0.5 to
            // 0.7, visible. The sweep relies on the sorted order.
            for (const auto& [a, b] : visible) {
                emit(at, a, 0);
                emit(a, b, 1);
                // The maximum keeps an interval nested in an earlier one from moving the sweep
                // back.
                at = std::max(at, b);
            }
            // Without visible parts, this emits the whole bi-point as hidden.
            emit(at, 1.0, 0);
        }
        return KernelResult::Success();
    });
}
