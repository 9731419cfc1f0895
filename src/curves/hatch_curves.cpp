// The curve services of the hatch line generation, over the curve classes.
#include "curves/hatch_curves.h"

#include <algorithm>

#include "base/qen_list.h"
#include "curves/circles/circle_curve_intersect.h"
#include "curves/curve_chains.h"
#include "curves/curve_plane.h"
#include "curves/line_class.h"
#include "drafting/hatch_class.h"
#include "drafting/hatch_lines.h"

namespace {

class Services : public HatchCurves {
public:
    bool PlaneNormal(const std::vector<EntData*>& entities, Pt3D* normal) override {
        qenList list;
        for (EntData* e : entities)
            list.Append(e);
        return CurveList_GetPlaneNormal(&list, normal) != 0;
    }
    bool EndPoints(EntData* curve, Pt3D* start, Pt3D* end) override {
        return CurveEnds(curve, start, end);
    }
    int32_t Crossings(EntData* boundary, const Pt3D& a, const Pt3D& b, Pt3D* out,
                      int32_t max) override {
        if (!boundary || !out || max <= 0)
            return 0;
        LineClass line(a, b);
        Pt3D found[kCurveIntersectCapacity];
        int32_t count = 0;
        IntersectCurveCurve(boundary, &line, 0, found, &count);
        count = std::clamp<int32_t>(count, 0, std::min(max, kCurveIntersectCapacity));
        std::copy(found, found + count, out);
        return count;
    }
};

}  // namespace

HatchCurves& Curves_HatchServices() {
    static Services services;
    return services;
}

bool HATCH_ExplodeToLines(HatchClass* hatch, std::vector<EntData*>* out) {
    if (!hatch || !out)
        return false;
    const std::vector<Pt3D> points = hatch->SegmentPoints();
    for (size_t i = 0; i + 1 < points.size(); i += 2)
        out->push_back(new LineClass(points[i], points[i + 1]));
    return true;
}
