// Arrows drawn into the current view as polylines of the installed draw target.
#include "display/view_draw_arrows.h"

#include <cmath>

#include "document/draw_target.h"
#include "views/view_class.h"

void ViewDrawVectorArrow(const Pt3D* point, const Pt3D* direction, double length, int16_t) {
    if (point == nullptr || direction == nullptr || !(std::fabs(length) > 0.0))
        return;
    Pt3D d = *direction;
    if (!d.Normalize())
        return;
    const Pt3D tip(point->x + d.x * length, point->y + d.y * length, point->z + d.z * length);
    const Pt3D shaft[2] = {*point, tip};
    DrawOut().Polyline(2, shaft, nullptr, 1);
    // The head opens in the plane of the direction and the viewing direction.
    Pt3D side = gCurrentView ? gCurrentView->ViewDirection() : Pt3D(0, 0, 1);
    side.CrossWith(d);
    if (!side.Normalize()) {
        side = Pt3D(1, 0, 0);
        side.CrossWith(d);
        if (!side.Normalize())
            side = Pt3D(0, 1, 0);
    }
    const double h = length * 0.2;
    const Pt3D head[3] = {
        Pt3D(tip.x - d.x * h + side.x * h * 0.5, tip.y - d.y * h + side.y * h * 0.5,
             tip.z - d.z * h + side.z * h * 0.5),
        tip,
        Pt3D(tip.x - d.x * h - side.x * h * 0.5, tip.y - d.y * h - side.y * h * 0.5,
             tip.z - d.z * h - side.z * h * 0.5)};
    DrawOut().Polyline(3, head, nullptr, 1);
}
