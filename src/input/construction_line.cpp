// Unbounded construction lines drawn across the current view, as polylines of the installed
// draw target.
#include "input/construction_line.h"

#include <algorithm>
#include <cmath>

#include "document/draw_target.h"
#include "document/ent_data.h"
#include "views/view_class.h"

void DrawConstructionLine(const Pt3D& p0, const Pt3D& p1, EntData* entity, int16_t mode) {
    Pt3D d = Pt3DSubtract(&p1, &p0);
    if (!d.Normalize())
        return;
    double w = 1000.0;
    if (gCurrentView)
        w = std::max(std::fabs(gCurrentView->viewMax.x - gCurrentView->viewMin.x),
                     std::fabs(gCurrentView->viewMax.y - gCurrentView->viewMin.y));
    const Pt3D ends[2] = {Pt3D(p0.x - d.x * w, p0.y - d.y * w, p0.z - d.z * w),
                          Pt3D(p1.x + d.x * w, p1.y + d.y * w, p1.z + d.z * w)};
    DrawOut().Polyline(2, ends, entity ? &entity->Header.lineStyle : nullptr, mode);
}
