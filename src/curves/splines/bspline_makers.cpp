// The B-spline makers of the curve utilities.
#include "curves/splines/bspline_makers.h"

#include <memory>
#include <new>
#include <vector>

#include "curves/splines/bspline_class.h"

int16_t SetBSplineFromPoints(const Pt3D* points, int32_t count, int16_t subtype, BSplClass** spline) {
    if (!spline || !points || count <= 0 || subtype < 1 || subtype > 4)
        return 0;
    if (subtype == 4) {
        std::unique_ptr<BSplClass> made;
        BSplClass* target = *spline;
        if (!target) {
            made.reset(new (std::nothrow) BSplClass());
            if (!made)
                return 0;
            made->SetSubType(4);
            target = made.get();
        }
        target->AssignPts(points, count);
        // A new B-spline is deleted on this return, while a given one stays with its caller.
        if (target->NumDefPts != count)
            return 0;
        // Reads the points just assigned and replaces them with points and handles: 5 entries
        // become 10.
        BSpl_FitThroughPoints(target, true);
        target->Changed();
        if (made)
            *spline = made.release();
        return 1;
    }
    if (BSplClass* given = *spline) {
        std::vector<Pt3D> pts(points, points + count);
        if (subtype == 1) {
            // Room for the two slope points, placed by the regeneration.
            pts.push_back(points[0]);
            pts.push_back(points[count - 1]);
        }
        // 0 makes the regeneration place the slopes anew; the old index would point into a row of
        // another length.
        given->SlopeStart = 0;
        given->AssignPts(pts.data(), static_cast<int32_t>(pts.size()));
        given->Changed();
        return 1;
    }
    // Six points of subtype 3 give four control points, while two or fewer leave nothing to take.
    const int32_t taken = subtype == 1 ? count : count - 2;
    if (taken <= 0)
        return 0;
    std::unique_ptr<BSplClass> made(BSplClass::BSplClassFromPoints(points, taken, static_cast<uint8_t>(subtype)));
    // *spline is still null here, and the failed B-spline is deleted with its holder.
    if (!made || !made->Changed())
        return 0;
    *spline = made.release();
    return 1;
}

BSplClass* RefitAsBSpline(EntData* entity, int16_t subtype) {
    if (!entity || !entity->Pts || entity->NumDefPts <= 0)
        return nullptr;
    std::vector<Pt3D> copy(entity->Pts, entity->Pts + entity->NumDefPts);
    copy.resize(copy.size() + 2);
    // Starting from null asks for a new B-spline, and null is also what the caller gets when none
    // could be made.
    BSplClass* made = nullptr;
    SetBSplineFromPoints(copy.data(), entity->NumDefPts, subtype, &made);
    return made;
}
