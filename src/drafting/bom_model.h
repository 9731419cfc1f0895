// What the bill of materials needs of the model above this folder: the measures of an entity,
// the lines, texts and balloons a table and its balloons are made of, and the work plane they
// lie in. The dimensions folder installs it (the program at start-up, the suites in their
// main); the default measures nothing and makes nothing.
#pragma once

#include <cstdint>
#include <string>

#include "math/pt3d.h"

class EntData;

class BomModel {
public:
    virtual ~BomModel() = default;
    // The measure of a numeric kind (perimeter, area, centre of gravity, volume, weight,
    // density) of the entity, in inch-based units; false leaves the field's number as it is.
    virtual bool MeasureNumber(EntData* /*entity*/, int16_t /*kind*/, double* /*value*/) {
        return false;
    }
    // The name of the entity's material; empty when it has none.
    virtual std::string MaterialName(EntData* /*entity*/) { return {}; }
    // A new line of the pen weight, not in the document; null when none can be made.
    virtual EntData* MakeLine(const Pt3D& /*a*/, const Pt3D& /*b*/, double /*weight*/) {
        return nullptr;
    }
    // A new text at the point along the axes (normal x × y) of the height, bold for a
    // heading; not in the document.
    virtual EntData* MakeText(const char* /*text*/, const Pt3D& /*at*/, const Pt3D& /*x*/,
                              const Pt3D& /*y*/, double /*height*/, bool /*heading*/) {
        return nullptr;
    }
    // The work plane's X and Y axes; (1,0,0) and (0,1,0) without one.
    virtual void WorkPlaneAxes(Pt3D* x, Pt3D* y) {
        *x = Pt3D(1, 0, 0);
        *y = Pt3D(0, 1, 0);
    }
    // The entity's point nearest to the upper corner of its extents; the origin when there is
    // none.
    virtual Pt3D BalloonAnchor(EntData* /*entity*/) { return Pt3D(0, 0, 0); }
    // A new balloon from the current balloon settings with its tip and location and the text,
    // on its layer, linked to the entity when that is a curve; not in the document.
    virtual EntData* MakeBalloon(EntData* /*entity*/, const Pt3D& /*tip*/,
                                 const Pt3D& /*location*/, const char* /*text*/) {
        return nullptr;
    }
};

// The installed services (the default while none are).
BomModel& BOM_Model();
// Installs them (null restores the default); the caller keeps them alive while installed.
// Answers the ones installed before.
BomModel* BOM_InstallModel(BomModel* model);
