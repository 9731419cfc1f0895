// What the regeneration of a drawing view needs of the model above it: the hidden lines of its
// model sources through its own view, projections and simplifications of curves, and the
// replacement of its generated members. The solids install the implementation; without one a
// drawing view computes nothing and keeps the members it has.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "math/pt3d.h"

class EntData;
class qenList;

// A drawing view whose hidden lines a regeneration of several views may compute ahead: its own
// view, whether it is in perspective and its model sources, in the order its regeneration
// hands them over.
struct DrawingViewHiddenLinesAhead {
    EntData* view = nullptr;
    int16_t perspective = 0;
    std::vector<EntData*> sources;
};

class DrawingViewContent {
public:
    virtual ~DrawingViewContent() = default;

    // False for the default, which computes nothing.
    virtual bool Available() const { return false; }
    // Whether the view is a perspective view.
    virtual int16_t Perspective(const EntData* /*view*/) const { return 0; }
    // The hidden lines of the model sources through the view appended to results as new curves
    // (not in the document): display modes 7, 10 and 11 through the exact hidden-line driver,
    // 20 through the interactive computation on facets. 1 computed, 0 failed or nothing
    // computed, -1 no body among the sources.
    virtual int16_t HiddenLines(EntData* /*view*/, int16_t /*mode*/, double /*patternScale*/,
                                int16_t /*perspective*/, qenList* /*sources*/,
                                qenList* /*results*/, const uint8_t* /*edgePens*/) const {
        return 0;
    }
    // Whether the computation just made was interrupted (Escape): the view then keeps the
    // members it has.
    virtual bool Interrupted() const { return false; }
    // Starts computing the hidden lines of the views (exact line modes only) for a loop that
    // regenerates them one after another: while the handle lives, each view's HiddenLines takes
    // the lines computed ahead for it. Letting the handle go drops what was not taken. Null
    // when nothing was started.
    virtual std::shared_ptr<void> HiddenLinesAhead(
        const std::vector<DrawingViewHiddenLinesAhead>& /*views*/) const {
        return nullptr;
    }
    // Appends a copy of each curve projected onto the plane (attributes kept); non-zero on
    // success.
    virtual int16_t ProjectToPlane(qenList* /*curves*/, qenList* /*out*/, const Pt3D& /*point*/,
                                   const Pt3D& /*normal*/) const {
        return 0;
    }
    // A line or circle within the tolerance standing for the curve (a new entity), else null.
    virtual EntData* Simplify(EntData* /*curve*/, double /*tolerance*/) const { return nullptr; }
    // Replaces an owner's old result entities by the new ones (matched curves hand over their
    // links, mode 2 also their layer; the rest are linked to the owner with the kind and added
    // to the document).
    virtual void ReplaceResults(qenList* /*oldList*/, qenList* /*newList*/, EntData* /*owner*/,
                                int16_t /*mode*/, uint8_t /*kind*/) const {}
    // The shaded copy a rebuild makes of a model source wears a copy of the source's render
    // material (the one its history's result solid wears when it has none of its own), held
    // through the copy and no member of the view itself.
    virtual void CopyRenderMaterial(EntData* /*source*/, EntData* /*copy*/) const {}
    // A member about to be replaced lets its own render material go with it.
    virtual void DropRenderMaterial(EntData* /*member*/) const {}
    // The shaded copy wears copies of the decals on the source (or on its history's result
    // solid when it carries none), held through the copy and drawn in the view alone.
    virtual void CopyRenderDecals(EntData* /*source*/, EntData* /*copy*/) const {}
    // A member about to be replaced lets its own decals go with it.
    virtual void DropRenderDecals(EntData* /*member*/) const {}
    // The persistent id of the model edge a generated curve shows; 0 for none.
    virtual int32_t SourceEdgeId(EntData* /*curve*/) const { return 0; }
    // The solid of a solid's feature chain (from its first) whose body holds the edge id, else
    // the solid itself when its own body does; null when neither does.
    virtual EntData* SolidWithEdge(EntData* /*solid*/, int32_t /*edgeId*/) const {
        return nullptr;
    }
    // The circle or ellipse of the solid's edge with the id: centre, (major) radius, sweep in
    // degrees (360 when closed) and normal; false when the edge is missing or not elliptical.
    virtual bool EdgeEllipse(EntData* /*solid*/, int32_t /*edgeId*/, Pt3D* /*centre*/,
                             double* /*radius*/, double* /*sweep*/, Pt3D* /*normal*/) const {
        return false;
    }
};

// The installed content (the default while none is).
const DrawingViewContent& DrawingView_Content();
// Installs it (null restores the default); answers the one installed before. The caller keeps
// it alive while installed.
const DrawingViewContent* DrawingView_InstallContent(const DrawingViewContent* content);
