// The kernel bodies a drawing view's hidden lines are computed from: the bodies of its solids
// and kernel surfaces (groups opened), one body of planar facets for each mesh, and the
// program entity each body came from.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/kernel_types.h"

class EntData;
class qenList;
class ViewClass;

// Bodies of one computation, each with one owner slot: the source entity whose own body it is
// (the body stays the entity's, to be read only), null for a mesh's facet body (made for the
// computation: it belongs to the list and goes with it).
class ViewBodyList {
public:
    ViewBodyList() = default;
    ~ViewBodyList() { Clear(); }
    ViewBodyList(const ViewBodyList&) = delete;
    ViewBodyList& operator=(const ViewBodyList&) = delete;

    int32_t Count() const { return static_cast<int32_t>(bodies_.size()); }
    BodyData* Body(int32_t i) const { return bodies_[i]; }
    EntData* Owner(int32_t i) const { return owners_[i]; }
    bool IsFacetBody(int32_t i) const { return facet_[i]; }
    const std::vector<BodyData*>& Bodies() const { return bodies_; }
    // Adds an entity's body with the entity, or takes a facet body over (owner null).
    void Add(BodyData* body, EntData* owner, bool facetBody);
    void Clear();

private:
    std::vector<BodyData*> bodies_;
    std::vector<EntData*> owners_;
    std::vector<bool> facet_;
};

// Fills out (emptied first) with the bodies of the sources in list order: a source met again is
// skipped; a solid or kernel surface gives its own body (a solid's body made first when
// missing); a mesh gives one body of its facet triangles (quads
// split in two, degenerate triangles left out), each turned to face the view and made double
// sided; the solids and kernel surfaces among the members of groups follow. Without sources the
// drawn, shown solids and kernel surfaces of the document are taken. Answers 1.
int16_t GEI_CollectViewBodies(const ViewClass* view, qenList* sources, ViewBodyList* out);
