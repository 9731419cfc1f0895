// Collecting the bodies of a drawing view's sources: the bodies of solids and surfaces, one
// facet body per mesh, and the groups' solid and surface members after the sources themselves.
#include "solids/hidden_lines/view_bodies.h"

#include <algorithm>
#include <cmath>

#include "base/qen_list.h"
#include "document/ent_data.h"
#include "entities/group_class.h"
#include "facets/facet_cache.h"
#include "kernel/mesh/facet_bodies.h"
#include "kernel/kernel_body.h"
#include "math/dpt3d.h"
#include "model/gei_entity.h"
#include "model/gei_queries.h"
#include "model/mesh_arrays.h"
#include "solids/hidden_lines/hidden_lines.h"
#include "solids/solid_class.h"
#include "views/view_class.h"

namespace {

// An absolute length in model units, used for corner spacing as well as for a corner's distance
// from the opposite line, so it does not grow with the size of the mesh.
constexpr double kDegenerateTol = 1e-6;

// Copies the list into a vector and drops null items, so the loops below need no null checks. A
// null list gives an empty vector.
std::vector<EntData*> Entities(qenList* list) {
    std::vector<EntData*> v;
    for (int32_t i = 0; list && i < list->GetCount(); ++i)
        if (auto* e = static_cast<EntData*>(list->GetItem(i)))
            v.push_back(e);
    return v;
}

// Two corners coincide or the third lies on the line of the others, within the tolerance.
bool Degenerate(const DPt3D& a, const DPt3D& b, const DPt3D& c) {
    const Pt3D pa(a.x, a.y, a.z), pb(b.x, b.y, b.z), pc(c.x, c.y, c.z);
    const Pt3D ab = Pt3DSubtract(pb, pa), ac = Pt3DSubtract(pc, pa);
    const double lab = ab.Length(), lac = ac.Length();
    if (lab <= kDegenerateTol || lac <= kDegenerateTol || Pt3DSubtract(pc, pb).Length() <= kDegenerateTol)
        return true;
    // The distance of c from the line a-b.
    return ab.Cross(ac).Length() / lab <= kDegenerateTol;
}

// Adds the triangle, turned against the view direction, to the mesh's one body.
void AddFacetTriangle(const Pt3D& towardViewer, DPt3D p0, const DPt3D& p1, DPt3D p2,
                      BodyData** accumulated) {
    const Pt3D a(p0.x, p0.y, p0.z), b(p1.x, p1.y, p1.z), c(p2.x, p2.y, p2.z);
    const Pt3D n = Pt3DSubtract(b, a).Cross(Pt3DSubtract(c, a));
    // The view direction points from the model into the screen: away from the viewer.
    if (n.Dot(Pt3D(-towardViewer.x, -towardViewer.y, -towardViewer.z)) > 0.0)
        std::swap(p0, p2);
    GEI_MeshToBody(accumulated, p0, p1, p2);
}

void AddMeshBody(const ViewClass* view, EntData* mesh, ViewBodyList* out) {
    MeshFace* facets = nullptr;
    DPt3D* vertices = nullptr;
    int32_t vertexCount = 0, facetCount = 0;
    GetMeshArrays(mesh, &facets, &vertexCount, &facetCount, nullptr, &vertices, nullptr, 0);
    if (!facets || !vertices)
        return;
    // Without a view the facets are turned towards +z.
    const Pt3D towardViewer = view ? view->ViewDirection() : Pt3D(0, 0, 1);
    auto inRange = [&](int32_t i) { return i >= 0 && i < vertexCount; };
    BodyData* body = nullptr;
    for (int32_t f = 0; f < facetCount; ++f) {
        const MeshFace& r = facets[f];
        const int32_t a = r.vertex[0], b = r.vertex[1], c = r.vertex[2], d = r.vertex[3];
        // The first three indices must lie in 0 to vertexCount - 1, or the whole facet is skipped.
        // A bad fourth index costs just the second triangle.
        if (!inRange(a) || !inRange(b) || !inRange(c))
            continue;
        if (!Degenerate(vertices[a], vertices[b], vertices[c]))
            AddFacetTriangle(towardViewer, vertices[a], vertices[b], vertices[c], &body);
        // A quad is split along the diagonal from a to c, and c, d, a keeps the winding of a, b,
        // c. A fourth index of -1 marks a triangle.
        if (d != -1 && inRange(d) && !Degenerate(vertices[c], vertices[d], vertices[a]))
            AddFacetTriangle(towardViewer, vertices[c], vertices[d], vertices[a], &body);
    }
    // Still null when no facet gave a usable triangle; the mesh then takes no slot in the list.
    if (!body)
        return;
    KernelSetDoubleSided(body, true);
    GEI_SetEntityColor(mesh, body);
    // The list takes the body over here. The null owner means that curves of this body cannot be
    // traced back to the mesh through the list.
    out->Add(body, nullptr, true);
}

// Walks the sources in order and compares pointers to skip repeats, so one entity listed twice
// gives one slot. Types other than mesh, solid and kernel surface are passed over, groups among
// them: CollectGroupBodies handles those.
void CollectEntityBodies(const ViewClass* view, const std::vector<EntData*>& sources,
                         ViewBodyList* out) {
    std::vector<EntData*> seen;
    for (EntData* e : sources) {
        if (std::find(seen.begin(), seen.end(), e) != seen.end())
            continue;
        seen.push_back(e);
        if (e->IsType(QEN_MESH)) {
            AddMeshBody(view, e, out);
            continue;
        }
        if (!e->IsType(QEN_SOLID) && !e->IsType(QEN_ASURFACE))
            continue;
        // The body has to be made before GEI_GetEntity asks for it below. An entity that still has
        // none is left out.
        if (auto* solid = dynamic_cast<SolidClass*>(e))
            solid->EnsureBody();
        // The entity's own body: the computation only reads it, and the curves take their
        // pen from the entity.
        if (BodyData* body = GEI_GetEntity(e))
            out->Add(body, e, false);
    }
}

// Gathers the members of all groups first and hands them over in one call, so a solid shared by
// two groups is added once. Deleted members and meshes inside groups are not taken.
void CollectGroupBodies(const ViewClass* view, const std::vector<EntData*>& sources,
                        ViewBodyList* out) {
    std::vector<EntData*> members;
    for (EntData* e : sources) {
        if (!e->IsType(QEN_GROUP))
            continue;
        qenList list;
        GroupClass::CollectMembers(e, &list, 1, nullptr);
        for (EntData* m : Entities(&list))
            if (m->IsDeleted(255) == 0 && (m->IsType(QEN_SOLID) || m->IsType(QEN_ASURFACE)))
                members.push_back(m);
    }
    if (!members.empty())
        CollectEntityBodies(view, members, out);
}

} // namespace

// The three vectors run in parallel, one index per body, so a null body must leave all of them
// untouched. Add a facet body just once, because Clear deletes per slot.
void ViewBodyList::Add(BodyData* body, EntData* owner, bool facetBody) {
    if (!body)
        return;
    bodies_.push_back(body);
    owners_.push_back(owner);
    facet_.push_back(facetBody);
}

void ViewBodyList::Clear() {
    // Facet bodies are deleted while the flags still tell them apart; the other bodies belong to
    // their entities and stay.
    for (size_t i = 0; i < bodies_.size(); ++i)
        if (facet_[i])
            GEI_DeleteAcisEntity(bodies_[i]);
    bodies_.clear();
    owners_.clear();
    facet_.clear();
}

int16_t GEI_CollectViewBodies(const ViewClass* view, qenList* sources, ViewBodyList* out) {
    if (!out)
        return 1;
    out->Clear();
    // A null list and an empty one differ: null takes what the document shows, empty leaves out
    // empty.
    if (!sources) {
        qenList shown;
        GEI_CollectVisibleSolids(&shown);
        CollectEntityBodies(view, Entities(&shown), out);
        return 1;
    }
    const std::vector<EntData*> list = Entities(sources);
    CollectEntityBodies(view, list, out);
    CollectGroupBodies(view, list, out);
    return 1;
}
