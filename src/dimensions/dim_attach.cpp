// Attach point codes of dimensions on curves and point arrays.
#include "dimensions/dim_attach.h"

#include "curves/circles/circle_class.h"
#include "curves/curve_class.h"
#include "curves/ellipse_class.h"
#include "document/ent_data.h"
#include "math/point_geometry.h"

namespace {

// Converts between a picked point and a code that survives changes to the entity.
// DIM_PointCodeOnEntity tries the centre first, then the start, middle and end of a curve, then
// the entity's stored points, and the first match wins. GetAttachPointByCode goes the other way
// and evaluates the code on the entity's present geometry. Stored points have codes from 0 up and
// the named places have negative ones, so the two ranges cannot clash.
bool Near(const Pt3D& a, const Pt3D& b, double within) { return Length(a - b) < within; }

// Angles 0 to 360 count as full and 0 to 270 as an arc; a null ellipse is not full.
bool IsFullEllipse(const EllipseClass* ellipse) {
    return ellipse && !(ellipse->GetEndAngle() - ellipse->GetStartAngle() < 360.0);
}

// The centre of a circle or an ellipse; false for other entities.
bool CentreOf(EntData* entity, Pt3D* centre) {
    if (entity->IsType(QEN_CIRCLE)) {
        if (auto* circle = dynamic_cast<CircleClass*>(entity)) {
            circle->GetCenter(centre);
            return true;
        }
    } else if (entity->IsType(QEN_ELLIPSE)) {
        if (auto* ellipse = dynamic_cast<EllipseClass*>(entity)) {
            *centre = ellipse->GetCenter();
            return true;
        }
    }
    return false;
}

} // namespace

int32_t DIM_PointCodeOnEntity(EntData* entity, const Pt3D& point) {
    if (!entity)
        return kAttachNone;
    Pt3D centre;
    if (CentreOf(entity, &centre) && Near(centre, point, 0.001))
        return kAttachCentre;
    auto* curve = entity->GetCategory() == ENT_CATEGORY_CURVE ? dynamic_cast<CurveClass*>(entity)
                                                               : nullptr;
    const bool fullEllipse =
        entity->IsType(QEN_ELLIPSE) && IsFullEllipse(dynamic_cast<EllipseClass*>(entity));
    // A full ellipse gets no start or end code; it can match by its centre or a stored point.
    if (curve && !fullEllipse) {
        Pt3D nearest;
        double t = 0.0;
        curve->ClosestPoint(0, point, &nearest, nullptr, &t);
        if (Near(nearest, point, 0.001)) {
            // The distance is tested with a tolerance but the parameter exactly, so a point close
            // to an end whose nearest parameter is not exactly 0 or 1 gets no end code here.
            if (t == 0.0)
                return kAttachStart;
            if (entity->IsType(QEN_LINE) && t == 0.5)
                return kAttachMiddle;
            if (t == 1.0)
                return kAttachEnd;
        }
    }
    // Reached when no named place matched, with half the tolerance used above; of coinciding
    // points the lowest index wins.
    for (int32_t i = 0; i < entity->GetNumPts(); ++i) {
        Pt3D p;
        entity->GetPts(&p, i);
        if (Near(p, point, 0.0005))
            return i;
    }
    return kAttachNone;
}

Pt3D* GetAttachPointByCode(Pt3D* out, EntData* entity, int32_t code) {
    if (!out)
        return out;
    *out = Pt3D(0, 0, 0);
    if (!entity)
        return out;
    // An index past the entity's present points falls through to the switch, matches no case there
    // and leaves the origin in out.
    if (code >= 0 && code < entity->GetNumPts()) {
        entity->GetPts(out, code);
        return out;
    }
    const bool curveLike = entity->GetCategory() == ENT_CATEGORY_CURVE || entity->IsType(QEN_POINT);
    auto* curve = curveLike ? dynamic_cast<CurveClass*>(entity) : nullptr;
    if (!curve)
        return out;
    switch (code) {
    case kAttachNone:
    case kAttachStart: curve->Evaluate(0, 0.0, out, nullptr); break;
    case kAttachMiddle: curve->Evaluate(0, 0.5, out, nullptr); break;
    case kAttachEnd: curve->Evaluate(0, 1.0, out, nullptr); break;
    case kAttachCentre:
        if (!CentreOf(entity, out))
            *out = Pt3D(0, 0, 0);
        break;
    default: break;
    }
    return out;
}
