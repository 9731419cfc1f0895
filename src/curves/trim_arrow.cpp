// Trim arrows along cutting curves.
#include "curves/trim_arrow.h"

#include <cmath>

#include "curves/curve_class.h"
#include "document/draw_target.h"
#include "views/view_class.h"

void DrawTrimArrow(EntData* curve, const Pt3D& direction) {
    auto* c = dynamic_cast<CurveClass*>(curve);
    if (c == nullptr || gCurrentView == nullptr)
        return;
    const double length = 0.04 * std::fabs(gCurrentView->viewMax.x - gCurrentView->viewMin.x);
    for (int i = 0; i < 10; ++i) {
        Pt3D p, tan;
        if (!c->Evaluate(2, (i + 0.5) / 10.0, &p, &tan))
            continue;
        // Perpendicular to the curve in the plane that holds the direction.
        Pt3D arrow = direction;
        arrow.CrossWith(tan);
        if (!arrow.Normalize())
            continue;
        DrawOut().VectorArrow(p, arrow, length, 0);
    }
}
