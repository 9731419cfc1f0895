// The bill of materials' measures of curves, groups and solids (lengths, areas, mass
// properties, materials), and the lines, texts and balloons its tables are made of.
#include "dimensions/bom_services.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/qen_list.h"
#include "curves/curve_class.h"
#include "curves/line_class.h"
#include "dimensions/dim_defaults.h"
#include "dimensions/dim_layer.h"
#include "dimensions/dimen_class.h"
#include "document/links/link_mgr.h"
#include "drafting/bom_attribute.h"
#include "drafting/bom_model.h"
#include "drafting/poly_class.h"
#include "entities/group_class.h"
#include "entities/text_class.h"
#include "kernel/queries/body_queries.h"
#include "model/gei_queries.h"
#include "solids/material_db.h"
#include "workplane/cp_class.h"

namespace {

constexpr uint8_t kLinkDimension = 11;

bool IsSolidLike(EntData* e) { return e->IsType(QEN_SOLID) || e->IsType(QEN_ASURFACE); }

// The curves an entity stands for: itself, a group's members, a polygon's curves (made for
// the occasion; owned lists the made ones the caller deletes).
std::vector<EntData*> CurvesOf(EntData* e, std::vector<EntData*>* owned) {
    std::vector<EntData*> curves;
    if (e->GetCategory() == ENT_CATEGORY_CURVE) {
        curves.push_back(e);
    } else if (e->IsType(QEN_GROUP)) {
        qenList members;
        GroupClass::CollectMembers(e, &members, 1, nullptr);
        for (int32_t i = 0; i < members.GetCount(); ++i) {
            auto* m = static_cast<EntData*>(members.GetItem(i));
            if (m && m->GetCategory() == ENT_CATEGORY_CURVE)
                curves.push_back(m);
        }
    } else if (auto* poly = dynamic_cast<PolyClass*>(e)) {
        qenList made;
        poly->ExplodeToCurveList(&made);
        for (int32_t i = 0; i < made.GetCount(); ++i)
            if (auto* m = static_cast<EntData*>(made.GetItem(i))) {
                owned->push_back(m);
                if (m->GetCategory() == ENT_CATEGORY_CURVE)
                    curves.push_back(m);
            }
    }
    return curves;
}

struct Owned {
    std::vector<EntData*> list;
    ~Owned() {
        for (EntData* e : list)
            delete e;
    }
};

class BomServices : public BomModel {
public:
    bool MeasureNumber(EntData* e, int16_t kind, double* value) override {
        if (!e || !value)
            return false;
        switch (kind) {
        case kBomPerimeter: {
            Owned owned;
            double sum = 0.0;
            for (EntData* c : CurvesOf(e, &owned.list))
                if (auto* curve = dynamic_cast<BodyEntity*>(c))
                    sum += curve->GetLength(0.0, 1.0);
            *value = sum;
            return true;
        }
        case kBomArea: {
            double area = 0.0;
            if (IsSolidLike(e)) {
                GEI_GetArea(e, &area);
            } else if (e->GetCategory() == ENT_CATEGORY_CURVE) {
                // The planar region a closed curve bounds; 0 when it bounds none.
                double record[16] = {};
                if (GEI_PlanarFaceProperties(e, nullptr, record))
                    area = record[0];
            }
            *value = area;
            return true;
        }
        case kBomCgX:
        case kBomCgY:
        case kBomCgZ: {
            const int axis = kind == kBomCgX ? 0 : kind == kBomCgY ? 1 : 2;
            double centre[3] = {0.0, 0.0, 0.0};
            if (e->IsType(QEN_SOLID)) {
                double record[kMassRecordSize] = {};
                if (GEI_MassProperties(e, record))
                    for (int i = 0; i < 3; ++i)
                        centre[i] = record[1 + i];
            } else if (e->GetCategory() == ENT_CATEGORY_CURVE) {
                double record[16] = {};
                if (GEI_PlanarFaceProperties(e, nullptr, record))
                    for (int i = 0; i < 3; ++i)
                        centre[i] = record[1 + i];
            }
            *value = centre[axis];
            return true;
        }
        case kBomVolume: {
            if (!e->IsType(QEN_SOLID))
                return false;
            double volume = 0.0;
            if (!GEI_IsClosedEntity(e, &volume))
                return false;
            *value = volume;
            return true;
        }
        case kBomDensity:
            if (!e->IsType(QEN_SOLID))
                return false;
            *value = MaterialDB_GetDensity(e, nullptr, nullptr);
            return true;
        case kBomWeight: {
            if (!e->IsType(QEN_SOLID))
                return false;
            double volume = 0.0;
            if (!GEI_IsClosedEntity(e, &volume))
                return false;
            *value = volume * MaterialDB_GetDensity(e, nullptr, nullptr);
            return true;
        }
        default: return false;
        }
    }

    std::string MaterialName(EntData* e) override {
        std::string name;
        MaterialDB_GetDensity(e, &name, nullptr);
        return name;
    }

    EntData* MakeLine(const Pt3D& a, const Pt3D& b, double weight) override {
        auto* line = new LineClass(a, b);
        if (weight > 0.0)
            line->Header.lineStyle.SetWeight(static_cast<float>(weight));
        line->UpdateExtents(17);
        return line;
    }

    EntData* MakeText(const char* characters, const Pt3D& at, const Pt3D& x, const Pt3D& y,
                      double height, bool heading) override {
        auto* text = new TextClass();
        text->xAxis = x;
        text->yAxis = y;
        Pt3D normal = Cross(x, y);
        if (normal.Normalize())
            text->normal = normal;
        text->SetHeight(height, true);
        text->SetSubType(1);
        text->SetFontFlags(heading ? 1 : 0);
        text->AssignPts(&at, 1);
        text->SetFlagBit29(0);
        text->SetText(characters ? characters : "");
        text->Changed();
        return text;
    }

    void WorkPlaneAxes(Pt3D* x, Pt3D* y) override {
        *x = Pt3D(1, 0, 0);
        *y = Pt3D(0, 1, 0);
        if (gWorkPlane) {
            gWorkPlane->GetXAxis(x);
            gWorkPlane->GetYAxis(y);
        }
    }

    Pt3D BalloonAnchor(EntData* e) override {
        if (!e)
            return Pt3D(0, 0, 0);
        Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
        e->GetExtents(2, &lo, &hi);
        const Pt3D corner = hi;
        if (IsSolidLike(e)) {
            Pt3D nearest;
            double u = 0.0, v = 0.0;
            int32_t face = -1;  // any face
            if (GEI_EntityClosestPoint(e, corner, &nearest, &u, &v, &face))
                return nearest;
            return Pt3D(0, 0, 0);
        }
        Owned owned;
        const std::vector<EntData*> curves = CurvesOf(e, &owned.list);
        if (curves.empty())
            return e->GetCategory() == ENT_CATEGORY_CURVE || e->IsType(QEN_GROUP) ||
                           e->IsType(QEN_POLYGON)
                       ? corner
                       : Pt3D(0, 0, 0);
        Pt3D best(0, 0, 0);
        double bestDistance = 1e6;
        for (EntData* c : curves) {
            auto* curve = dynamic_cast<CurveClass*>(c);
            Pt3D nearest, tangent;
            double t = 0.0;
            if (!curve || !curve->ClosestPoint(0, corner, &nearest, &tangent, &t))
                continue;
            const double d = (nearest - corner).Length();
            if (d < bestDistance) {
                bestDistance = d;
                best = nearest;
            }
        }
        return best;
    }

    EntData* MakeBalloon(EntData* e, const Pt3D& tip, const Pt3D& location,
                         const char* text) override {
        auto* d = new BalloonDim(&DimDefaults());
        Pt3D x, y;
        WorkPlaneAxes(&x, &y);
        d->SetPlane(x, y);
        const Pt3D pts[2] = {tip, location};
        d->AssignPts(pts, 2);
        d->Header.subtype = kDimBalloonFirst;
        d->SetSize(DimDefaultsValues().balloonSize);
        if (e && e->GetCategory() == ENT_CATEGORY_CURVE)
            LinkMgr::AddLink(e, d, kLinkDimension, 0, 1);
        d->SetTextPart(kDimPartMain, text ? text : "");
        d->Changed();
        AssignDimensionLayer(d);
        return d;
    }
};

}  // namespace

BomModel& Dimensions_BomServices() {
    static BomServices services;
    return services;
}
