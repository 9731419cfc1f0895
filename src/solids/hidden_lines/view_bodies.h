// The kernel bodies a drawing view's hidden lines are computed from: copies of the bodies of its
// solids and kernel surfaces (groups opened), one body of planar facets for each mesh, and the
// program entity each body came from.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/kernel_types.h"

class EntData;
class qenList;
class ViewClass;

// Bodies made for one computation, each with one owner slot: the source entity of a copied
// body, null for a mesh's facet body. The bodies belong to the list and go with it.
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
    // Takes the body over with its owner (null for a facet body).
    void Add(BodyData* body, EntData* owner, bool facetBody);
    void Clear();

private:
    std::vector<BodyData*> bodies_;
    std::vector<EntData*> owners_;
    std::vector<bool> facet_;
};

// Fills out (emptied first) with the bodies of the sources in list order: a source met again is
// skipped; a solid or kernel surface gives a copy of its body (a solid's body made first when
// missing) coloured with the entity's pen; a mesh gives one body of its facet triangles (quads
// split in two, degenerate triangles left out), each turned to face the view and made double
// sided; the solids and kernel surfaces among the members of groups follow. Without sources the
// drawn, shown solids and kernel surfaces of the document are taken. Answers 1.
int16_t GEI_CollectViewBodies(const ViewClass* view, qenList* sources, ViewBodyList* out);
