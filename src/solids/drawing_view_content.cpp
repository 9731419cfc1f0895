// Drawing-view content over the solids: the exact hidden-line driver for the line modes, the
// interactive hidden lines for mode 20, and the curve services of the curve entities.
#include "solids/drawing_view_content.h"

#include "base/qen_list.h"
#include "curves/curve_class.h"
#include "curves/curve_convert.h"
#include "curves/curve_replace.h"
#include "drafting/aux_view_content.h"
#include "solids/hidden_line_view.h"
#include "solids/hidden_lines.h"
#include "views/view_class.h"

namespace {

// Stateless adapter between the drawing views and the solids: an override that needs a concrete
// class casts the entity it gets and answers 0 or null when the cast fails, so the services behind
// it receive only views and curves of the right class.
class SolidsContent final : public DrawingViewContent {
public:
    bool Available() const override { return true; }
    int16_t Perspective(const EntData* view) const override {
        const auto* v = dynamic_cast<const ViewClass*>(view);
        return v ? v->IsPerspective() : 0;
    }
    int16_t HiddenLines(EntData* view, int16_t mode, double patternScale, int16_t perspective,
                        qenList* sources, qenList* results,
                        const uint8_t* edgePens) const override {
        auto* v = dynamic_cast<ViewClass*>(view);
        if (!v)
            return 0;
        // The one mode that takes GEI_ComputeHiddenLines; every other mode falls through to
        // ComputeHiddenLineView, which is not told the mode. edgePens goes only to that second
        // path.
        if (mode == HLR_MODE_DRAWING_VIEW)
            return GEI_ComputeHiddenLines(v, mode, patternScale, perspective, sources, results,
                                          nullptr);
        return ComputeHiddenLineView(v, patternScale, perspective, sources, results, edgePens);
    }
    int16_t ProjectToPlane(qenList* curves, qenList* out, const Pt3D& point,
                           const Pt3D& normal) const override {
        return ProjectCurvesToPlane(curves, out, point, normal, 0);
    }
    EntData* Simplify(EntData* curve, double tolerance) const override {
        auto* c = dynamic_cast<CurveClass*>(curve);
        EntData* out = nullptr;
        // The cast is tested first, so SimplifyCurve is not called with a null curve, and out
        // counts only when it answers nonzero.
        return c && SimplifyCurve(c, &out, tolerance) ? out : nullptr;
    }
    void ReplaceResults(qenList* oldList, qenList* newList, EntData* owner, int16_t mode,
                        uint8_t kind) const override {
        ReplaceResultCurves(oldList, newList, owner, mode, kind);
    }
};

// Has no fields, so one constant instance can serve every caller by reference.
const SolidsContent kContent;

} // namespace

const DrawingViewContent& Solids_DrawingViewContent() { return kContent; }
