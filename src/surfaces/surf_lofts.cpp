// Lofts and nets through edges on kernel-surface entities: picking section edges, the settings
// read from the surface's fields and the storing of the sheet.
#include "surfaces/surf_lofts.h"

#include <cmath>

#include "base/qen_list.h"
#include "curves/curve_kernel.h"
#include "document/ent_data.h"
#include "kernel/ops/body_loft_edges.h"
#include "kernel/ops/body_net.h"
#include "kernel/ops/body_skin.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_ids.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"
#include "surfaces/asurf_class.h"

namespace {

// A field value truncated toward zero (0 for values that are not finite or out of range).
int32_t Truncated(double value) {
    if (!std::isfinite(value) || std::fabs(value) > 2.0e9)
        return 0;
    return static_cast<int32_t>(std::trunc(value));
}

// Kernel error reports off while inputs are copied and converted: an input that cannot be
// used ends or is skipped without a message.
struct QuietReports {
    int16_t saved = GEI_GetErrorReporting();
    QuietReports() { GEI_SetErrorReporting(0); }
    ~QuietReports() { GEI_SetErrorReporting(saved); }
    QuietReports(const QuietReports&) = delete;
    QuietReports& operator=(const QuietReports&) = delete;
};

KernelResult ErrorOne(const char* detail) {
    return KernelResult::Failure(KERR_BAD_ARGUMENT, detail);
}

// The sheet made two-dimensional and stored, or the failure reported when asked.
int16_t Finish(const KernelResult& r, BodyData* body, ASurfClass* surface, bool report) {
    if (!r.ok() || body == nullptr) {
        GEI_DeleteAcisEntity(body);
        if (report)
            GEI_ReportError(r.ok() ? KernelResult::Failure(KERR_NOT_DONE) : r, nullptr, nullptr);
        return 0;
    }
    KernelSkinTo2d(body);
    GEI_SetEntity(surface, body, 0);
    return 1;
}

EntData* Item(qenList* list, int32_t index) {
    if (list == nullptr || index < 0 || index >= list->GetCount())
        return nullptr;
    return static_cast<EntData*>(list->GetItem(index));
}

// A copy of the entity's body, kept for the call; null (silently) when it cannot be copied.
BodyData* QuietCopy(EntData* entity, LoftTemporaries* made) {
    QuietReports quiet;
    BodyData* copy = nullptr;
    if (!GEI_CopyBody(entity, &copy) || copy == nullptr)
        return nullptr;
    return made->Keep(copy);
}

// The first edge of the entity's wire; null when it makes none.
KernelRef WireEdge(EntData* entity, LoftTemporaries* made) {
    QuietReports quiet;
    BodyData* wire = nullptr;
    if (!GEI_EntityToWire(entity, &wire) || wire == nullptr) {
        GEI_DeleteAcisEntity(wire);
        return KernelRef{};
    }
    made->Keep(wire);
    if (KernelCount(wire, KernelKind::Edge) < 1)
        return KernelRef{};
    return KernelRef{wire, KernelKind::Edge, 1};
}

// The edge of a solid's own body taken on a sheet of the face (null without that face).
KernelRef EdgeOnFaceSheet(BodyData* body, const KernelRef& edge, int32_t faceId,
                          LoftTemporaries* made) {
    const KernelRef face = GEI_FindFace(body, faceId, 0);
    if (face.IsNull())
        return KernelRef{};
    BodyData* sheet = nullptr;
    if (!KernelSheetFromFace(body, face.index, &sheet).ok() || sheet == nullptr)
        return KernelRef{};
    made->Keep(sheet);
    return GEI_MatchEdgeOnSheet(edge, sheet);
}

LoftSection SectionOf(const KernelRef& edge, int16_t crossTangent, double coefficient) {
    LoftSection s;
    s.coedges.push_back(KernelFirstCoedge(edge));
    s.crossTangent = crossTangent;
    s.coefficient = coefficient;
    return s;
}

}  // namespace

LoftTemporaries::~LoftTemporaries() {
    for (BodyData* b : bodies_)
        GEI_DeleteAcisEntity(b);
}

BodyData* LoftTemporaries::Keep(BodyData* body) {
    if (body != nullptr)
        bodies_.push_back(body);
    return body;
}

KernelRef GEI_PickSectionEdge(qenList* parents, int32_t index, int32_t edgeId, int32_t faceId,
                              LoftTemporaries* made) {
    EntData* entity = Item(parents, index);
    if (entity == nullptr || made == nullptr)
        return KernelRef{};
    if (entity->IsType(QEN_ASURFACE)) {
        if (edgeId < 1)
            return KernelRef{};
        BodyData* copy = QuietCopy(entity, made);
        return copy ? GEI_FindEdge(copy, edgeId, 0) : KernelRef{};
    }
    if (entity->IsType(QEN_SOLID)) {
        if (edgeId < 1)
            return KernelRef{};
        BodyData* body = GEI_GetEntity(entity);
        const KernelRef edge = GEI_FindEdge(body, edgeId, 0);
        if (edge.IsNull())
            return KernelRef{};
        if (GEI_FindFace(body, faceId, 0).IsNull())
            return edge;
        return EdgeOnFaceSheet(body, edge, faceId, made);
    }
    return WireEdge(entity, made);
}

std::vector<LoftSection> LoftEdgesSections(qenList* parents, const ASurfClass* surface,
                                           LoftTemporaries* made) {
    std::vector<LoftSection> sections;
    const int32_t count = parents ? parents->GetCount() : 0;
    if (surface == nullptr || made == nullptr || count > kLoftMaxSections)
        return sections;
    for (int32_t j = 0; j < count; ++j) {
        const bool first = j == 0, last = j == count - 1;
        const int32_t edgeId = Truncated(surface->Dimension[first ? 2 : 3]);
        const int32_t faceId = Truncated(surface->Dimension[first ? 4 : 5]);
        const KernelRef edge = GEI_PickSectionEdge(parents, j, edgeId, faceId, made);
        if (edge.IsNull())
            continue;
        const bool tangent = (first && surface->OptionValue[0] == 0) ||
                             (last && surface->OptionValue[1] == 0);
        const double coefficient =
            first ? surface->Dimension[0] : (last ? surface->Dimension[1] : 1.0);
        sections.push_back(SectionOf(edge, tangent ? 1 : 0, coefficient));
    }
    return sections;
}

int16_t GEI_LoftEdges(qenList* parents, ASurfClass* surface) {
    if (surface == nullptr)
        return 0;
    if (parents && parents->GetCount() > kLoftMaxSections)
        return Finish(ErrorOne("a loft takes at most 100 sections"), nullptr, surface, true);
    LoftTemporaries made;
    const std::vector<LoftSection> sections = LoftEdgesSections(parents, surface, &made);
    if (sections.size() < 2)
        return Finish(ErrorOne("a loft needs at least two sections"), nullptr, surface, true);
    LoftOptions options;
    options.arcLength = static_cast<int16_t>(surface->FaceIndex);
    options.noTwist = 1;
    options.align = 1;
    options.simplify = static_cast<int16_t>(surface->FaceId);
    BodyData* body = nullptr;
    const KernelResult r = KernelLoftCoedges(sections, options, &body);
    return Finish(r, body, surface, true);
}

int16_t GEI_LoftTwoEdges(EntData* first, EntData* second, ASurfClass* surface) {
    if (surface == nullptr || first == nullptr || second == nullptr)
        return 0;
    LoftTemporaries made;
    KernelRef edges[2];
    EntData* parents[2] = {first, second};
    for (int i = 0; i < 2; ++i) {
        EntData* p = parents[i];
        const int32_t edgeId = Truncated(surface->Dimension[2 + i]);
        const int32_t faceId = Truncated(surface->Dimension[4 + i]);
        if (p->IsType(QEN_SOLID)) {
            if (edgeId < 1)
                return 0;
            BodyData* body = GEI_GetEntity(p);
            const KernelRef edge = GEI_FindEdge(body, edgeId, 0);
            if (edge.IsNull())
                return 0;
            edges[i] = EdgeOnFaceSheet(body, edge, faceId, &made);
        } else if (p->IsType(QEN_ASURFACE)) {
            if (edgeId < 1)
                return 0;
            BodyData* copy = QuietCopy(p, &made);
            if (copy == nullptr)
                return 0;
            edges[i] = GEI_FindEdge(copy, edgeId, 0);
        } else {
            edges[i] = WireEdge(p, &made);
        }
        if (edges[i].IsNull())
            return 0;
    }
    std::vector<LoftSection> sections;
    sections.push_back(SectionOf(edges[0], surface->OptionValue[0] == 0 ? 1 : 0,
                                 surface->Dimension[0]));
    sections.push_back(SectionOf(edges[1], surface->OptionValue[1] == 0 ? 1 : 0,
                                 surface->Dimension[1]));
    LoftOptions options;
    options.noTwist = 1;
    options.align = 1;
    options.simplify = 1;
    BodyData* body = nullptr;
    const KernelResult r = KernelLoftCoedges(sections, options, &body);
    return Finish(r, body, surface, true);
}

int16_t GEI_LoftToApex(ASurfClass* surface, qenList* parents) {
    if (surface == nullptr)
        return 0;
    const int32_t count = parents ? parents->GetCount() : 0;
    if (count > kApexMaxParents)
        return Finish(ErrorOne("a loft to an apex takes at most 10 edges"), nullptr, surface, true);
    if (!surface->IsValidPtIndex(0))
        return Finish(ErrorOne("the loft has no apex point"), nullptr, surface, true);
    Pt3D apex;
    surface->GetPts(&apex, 0);
    LoftTemporaries made;
    LoftSection chain;
    chain.coefficient = surface->Dimension[0];
    for (int32_t r = 0; r < count; ++r) {
        int32_t edgeId = 0;
        if (r == 0)
            edgeId = surface->FaceIndex;
        else if (r == 1)
            edgeId = surface->FaceId;
        else if (r < 6)
            edgeId = Truncated(surface->Dimension[r]);
        else
            edgeId = surface->OptionValue[r - 6];
        BodyData* copy = QuietCopy(Item(parents, r), &made);
        if (copy == nullptr)
            return 0;
        const KernelRef edge = GEI_FindEdge(copy, edgeId, 0);
        if (!edge.IsNull())
            chain.coedges.push_back(KernelFirstCoedge(edge));
    }
    if (chain.coedges.empty())
        return Finish(ErrorOne("a loft needs at least two sections"), nullptr, surface, true);
    const KernelRef point = GEI_PointWireEdge(apex);
    if (point.IsNull())
        return Finish(KernelResult::Failure(KERR_MAKE_SHAPE, "the apex cannot be made"), nullptr,
                      surface, true);
    made.Keep(point.body);
    LoftSection tip;
    tip.coedges.push_back(LoftCoedge{point, KernelRef{}, false});
    tip.coefficient = surface->Dimension[1];
    LoftOptions options;
    options.arcLength = 1;
    options.noTwist = 1;
    options.align = 1;
    options.simplify = 1;
    BodyData* body = nullptr;
    const KernelResult r = KernelLoftCoedges({chain, tip}, options, &body);
    return Finish(r, body, surface, true);
}

int16_t GEI_NetSurfaceFromCurves(qenList* first, qenList* second, ASurfClass* surface,
                                 int16_t report) {
    if (surface == nullptr || first == nullptr || second == nullptr || first->GetCount() == 0 ||
        second->GetCount() == 0)
        return 0;
    bool sections = false;
    for (qenList* list : {first, second})
        for (int32_t i = 0; i < list->GetCount(); ++i) {
            EntData* e = Item(list, i);
            sections = sections || (e && (e->IsType(QEN_SOLID) || e->IsType(QEN_ASURFACE)));
        }
    BodyData* body = nullptr;
    const KernelResult r = sections ? GEI_NetSections(first, second, surface, &body)
                                    : GEI_NetWires(first, second, surface, &body);
    return Finish(r, body, surface, report != 0);
}

KernelResult GEI_NetWires(qenList* first, qenList* second, ASurfClass* /*surface*/,
                          BodyData** out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    LoftTemporaries made;
    std::vector<const BodyData*> families[2];
    qenList* lists[2] = {first, second};
    for (int f = 0; f < 2; ++f) {
        const int32_t count = lists[f] ? lists[f]->GetCount() : 0;
        if (count > kNetMaxCurves)
            return ErrorOne("a net takes at most 100 curves each way");
        QuietReports quiet;
        for (int32_t i = 0; i < count; ++i) {
            BodyData* wire = nullptr;
            if (!GEI_EntityToWire(Item(lists[f], i), &wire) || wire == nullptr) {
                GEI_DeleteAcisEntity(wire);
                continue;
            }
            families[f].push_back(made.Keep(wire));
        }
    }
    return KernelNetWires(families[0], families[1], out);
}

KernelResult GEI_NetSections(qenList* first, qenList* second, ASurfClass* surface,
                             BodyData** out) {
    if (out == nullptr || surface == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT);
    *out = nullptr;
    LoftTemporaries made;
    std::vector<LoftSection> families[2];
    qenList* lists[2] = {first, second};
    for (int f = 0; f < 2; ++f) {
        const int32_t count = lists[f] ? lists[f]->GetCount() : 0;
        if (count > kNetMaxSections)
            return ErrorOne("a net takes at most 50 sections each way");
        for (int32_t s = 0; s < count; ++s) {
            const int32_t edgeId = Truncated(surface->Dimension[2 * f + (s == 0 ? 0 : 1)]);
            const KernelRef edge = GEI_PickSectionEdge(lists[f], s, edgeId, 0, &made);
            if (edge.IsNull())
                continue;  // no edge to hold: the section is left out
            families[f].push_back(SectionOf(edge, 0, 1.0));
        }
        if (families[f].size() < 2)
            return ErrorOne("a net needs two sections each way");
    }
    return KernelNetSections(families[0], families[1], out);
}
