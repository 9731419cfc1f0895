// Interactive hidden lines: entity selection, colouring of bodies and edges, faceting
// refinement, and the drawing (through the draw target) or collecting of segments with their
// pens and edge ids. The hidden-line computation itself is the kernel's (kernel/queries/kernel_hlr.h).
#include "solids/hidden_lines/hidden_lines.h"

#include <algorithm>
#include <new>

#include "base/qen_list.h"
#include "curves/curve_class.h"
#include "curves/line_class.h"
#include "document/document.h"
#include "document/draw_target.h"
#include "document/ent_data_draw.h"
#include "document/ent_list.h"
#include "kernel/queries/body_queries.h"
#include "kernel/kernel_body.h"
#include "kernel/curves/kernel_edges.h"
#include "kernel/kernel_errors.h"
#include "kernel/mesh/kernel_facets.h"
#include "kernel/kernel_ids.h"
#include "model/entity_facets.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"
#include "prefs/color_prefs_group.h"
#include "prefs/prefs_store.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"
#include "views/view_camera.h"
#include "views/view_class.h"

namespace {

// Set by GEI_InitHiddenLine and not cleared again, so it tells whether a computation was ever
// begun, not whether one is running.
int16_t gHiddenLineStarted = 0;
// The ids of highlighted edges, each in its own heap cell (a pointer list).
qenList gHighlightedEdgeIds;

// The owner of the previous segment's body, for the pen lookup of one output pass.
struct PenCache {
    // The key of the cache. Null means empty, and GEI_SegmentPen does not match a null owner
    // against it.
    BodyData* body = nullptr;
    EntData* entity = nullptr;
};
// Emptied before and after each output pass, so its bare pointers are not used once the bodies or
// entities may have changed.
PenCache gPenCache;

// Maps bytes 0 to 255 onto 0.0 to 1.0; a byte of 51 becomes 0.2.
KernelRgb ToKernel(const RGB8& c) {
    return KernelRgb{c.red / 255.0, c.green / 255.0, c.blue / 255.0};
}

// Clamping comes first because converting a double outside the byte's range is undefined. The
// fraction is cut off, not rounded: 0.5 gives 127.5 and so 127.
uint8_t ToByte(double channel) {
    return static_cast<uint8_t>(std::clamp(channel, 0.0, 1.0) * 255.0);
}

// Colours the body as well as its edges, because an outline segment has no edge and takes its
// colour from the body. Kernel edge indices run from 1 to the count inclusive. With noteIds the
// edges are also recorded for the pen lookup of the output pass.
void ColourAllEdges(BodyData* body, const KernelRgb& colour, bool noteIds) {
    KernelSetColor(KernelRef::Of(body), colour);
    for (int32_t i = 1; i <= KernelCount(body, KernelKind::Edge); ++i) {
        const KernelRef edge{body, KernelKind::Edge, i};
        KernelSetColor(edge, colour);
        if (noteIds)
            GEI_AddHighlightedEdgeId(GEI_GetEntityId(edge));
    }
}

// Highlighted as a whole: with references present, the highlight belongs to the edges or faces
// they name.
bool IsHighlightedWithoutRefs(EntData* e) {
    return e->Header.highlight != 0 && e->NumRefs == 0;
}

bool EdgeIdHighlighted(int32_t id) {
    for (int32_t i = gHighlightedEdgeIds.GetCount() - 1; i >= 0; --i) {
        const auto* cell = static_cast<const int32_t*>(gHighlightedEdgeIds.GetItem(i));
        if (cell && *cell == id)
            return true;
    }
    return false;
}

// Null for an entity that is neither a solid nor a surface; GEI_ColorBodyEdges accepts that and
// then finds no edges by face.
qenList* EdgeRecordsOf(EntData* entity) {
    if (auto* solid = dynamic_cast<SolidClass*>(entity))
        return &solid->EdgeRecords;
    if (auto* surface = dynamic_cast<ASurfClass*>(entity))
        return &surface->EdgeRecords;
    return nullptr;
}

// Joins the segment to a line of the pass or makes a new line; false when a line cannot be
// made (the pass ends).
bool CollectSegment(const KernelHlrSegment& s, int32_t id, LineClass*& previous, qenList* lines) {
    LineClass* target = nullptr;
    // Segments with id -1 are not joined to anything, so each becomes a line of its own. The line
    // used last is tried first because neighbouring segments often share an edge; otherwise the
    // list is searched. The first segment of a pass has no previous line and starts a new one.
    if (previous && id != -1) {
        if (previous->GetEdgeId() == id) {
            target = previous;
        } else {
            for (int32_t i = 0; i < lines->GetCount() && !target; ++i) {
                auto* line = dynamic_cast<LineClass*>(static_cast<EntData*>(lines->GetItem(i)));
                if (line && line->GetEdgeId() == id)
                    target = line;
            }
        }
    }
    constexpr int32_t capacity = 4000;
    // A line grows by whole segments up to 4000 points: one of 3998 still takes two more, one of
    // 4000 does not, and the segment then starts a new line with the same edge id.
    if (target && target->GetNumPts() + 2 <= capacity) {
        const int32_t n = target->GetNumPts();
        // The old points are copied out first, so AssignPts does not read from the storage it is
        // replacing. A line of 2 points becomes one of 4, with the new segment at indices 2 and 3;
        // both ends are stored even where the start repeats the last point.
        std::vector<Pt3D> local(static_cast<size_t>(n) + 2);
        Pt3D* buffer = local.data();
        for (int32_t i = 0; i < n; ++i)
            buffer[i] = target->Pts[i];
        buffer[n] = s.start;
        buffer[n + 1] = s.end;
        target->AssignPts(buffer, n + 2);
        target->SetSubType(2);
        // The edge cannot be null here, because a target is found only for a segment with an id.
        // The mark is set when a segment joins, so an ellipse edge with a single segment keeps the
        // 0 given to new lines.
        if (KernelCurveType(s.edge) == KCURVE_ELLIPSE)
            target->Header.linkCount = 1;
        previous = target;
        return true;
    }
    auto* line = new (std::nothrow) LineClass(s.start, s.end);
    if (line == nullptr)
        return false;
    line->Header.linkCount = 0;
    if (!s.edge.IsNull() && id != -1)
        line->SetEdgeId(id);
    // The line belongs to the list only once Append succeeds; until then it must be deleted here.
    if (!lines->Append(line)) {
        delete line;
        return false;
    }
    previous = line;
    return true;
}

} // namespace

RGB8 GEI_HiddenLineSelectColor() {
    // "SelectColor" of the selection preferences; those preferences do not exist yet, so the
    // default colour is used.
    return RGB8(255, 0, 0);
}

void GEI_InitHiddenLine() {
    gHiddenLineStarted = 1;
}

bool GEI_IsHiddenLineStarted() {
    return gHiddenLineStarted != 0;
}

// The list stores pointers, hence a heap cell for each id. Running out of memory loses that
// highlight without an error. Repeats are accepted, as when both faces of an edge are picked, and
// do not change the lookup.
void GEI_AddHighlightedEdgeId(int32_t id) {
    auto* cell = new (std::nothrow) int32_t(id);
    if (cell && !gHighlightedEdgeIds.Append(cell))
        delete cell;
}

// The cells are deleted before the list is emptied, since the list holds the only pointers to
// them.
void GEI_ClearHighlightedEdgeIds() {
    for (int32_t i = 0; i < gHighlightedEdgeIds.GetCount(); ++i)
        delete static_cast<int32_t*>(gHighlightedEdgeIds.GetItem(i));
    gHighlightedEdgeIds.RemoveAll(0, 0);
}

// A copy in the order of recording, repeats included. The output pass clears the ids at its end,
// so they must be read before that.
std::vector<int32_t> GEI_HighlightedEdgeIds() {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < gHighlightedEdgeIds.GetCount(); ++i)
        ids.push_back(*static_cast<int32_t*>(gHighlightedEdgeIds.GetItem(i)));
    return ids;
}

int16_t GEI_DeleteFacets(EntData* entity) {
    if (entity && (entity->IsType(QEN_SOLID) || entity->IsType(QEN_ASURFACE))) {
        BodyData* body = GEI_GetEntity(entity);
        if (KernelIsBody(body))
            KernelDeleteFacets(body);
    }
    return 0;
}

// Appends to whatever out already holds. The entities stay the document's; the list just points at
// them.
void GEI_CollectVisibleSolids(qenList* out) {
    if (out == nullptr)
        return;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (e == nullptr || !e->Header.drawn || !e->IsDisplayable())
            continue;
        // Groups contribute their solid and surface members once the group entity exists.
        if (e->IsType(QEN_SOLID) || e->IsType(QEN_ASURFACE))
            out->Append(e);
    }
}

// For a solid the parameters come from the entity that WalkFeatureChain answers, not from the
// solid asked about; other entities are asked directly.
void GEI_GetEntityFacetParams(EntData* entity, FacetParams* params, int16_t* flag) {
    EntData* last = entity;
    if (auto* solid = dynamic_cast<SolidClass*>(entity))
        last = WalkFeatureChain(solid, 0, 0, 0);
    GetFacetParams(last, params, flag);
}

void GEI_ColorBodyEdges(EntData* entity, qenList* edgeRecords, BodyData* body) {
    if (entity == nullptr || body == nullptr)
        return;
    const KernelRgb select = ToKernel(GEI_HiddenLineSelectColor());
    if (IsHighlightedWithoutRefs(entity)) {
        ColourAllEdges(body, select, true);
        return;
    }
    // The plain colour goes on every edge first, and the picked edges are painted over it below.
    // The reverse order would wipe out the selection colour.
    ColourAllEdges(body, ToKernel(entity->Header.lineStyle.GetColor()), false);
    if (entity->NumRefs <= 0 || entity->Refs == nullptr)
        return;
    // The first reference decides whether references are looked at at all; after that each one is
    // handled by its own role, 5 for an edge and 6 for a face.
    const int16_t firstRole = entity->Refs[0].role;
    if (firstRole != 5 && firstRole != 6)
        return;
    for (int32_t r = 0; r < entity->NumRefs; ++r) {
        const PointRef& ref = entity->Refs[r];
        if (ref.role == 6) {
            // A face is highlighted through its edges. With index 12 picked, a record of faces 12
            // and 15 matches and its edge is coloured; one of faces 15 and 20 is passed over.
            for (int32_t i = 0; edgeRecords && i < edgeRecords->GetCount(); ++i) {
                const auto* rec = static_cast<const SolidEdgeRecord*>(edgeRecords->GetItem(i));
                if (rec == nullptr || (rec->face1 != ref.index && rec->face2 != ref.index))
                    continue;
                const KernelRef edge = GEI_FindEdge(body, rec->edgeId, 0);
                if (!edge.IsNull()) {
                    KernelSetColor(edge, select);
                    GEI_AddHighlightedEdgeId(rec->edgeId);
                }
            }
        } else if (ref.role == 5) {
            const KernelRef edge = GEI_FindEdge(body, ref.index, 0);
            if (!edge.IsNull())
                KernelSetColor(edge, select);
            GEI_AddHighlightedEdgeId(ref.index);
        }
    }
}

// Makes each entity's body ready for the kernel: built if needed, coloured, then given its facet
// refinement. All of it has to precede KernelHiddenLines, whose segments are later coloured from
// these edges. Entities without a valid body are skipped, so bodies can be shorter than the list.
void GEI_PrepareHiddenLineBodies(qenList* entities, std::vector<BodyData*>& bodies) {
    for (int32_t i = 0; entities && i < entities->GetCount(); ++i) {
        auto* e = static_cast<EntData*>(entities->GetItem(i));
        if (e == nullptr)
            continue;
        // A solid's body is ensured before it is fetched, otherwise a solid not yet built could be
        // skipped below.
        if (auto* solid = dynamic_cast<SolidClass*>(e))
            solid->EnsureBody();
        BodyData* body = GEI_GetEntity(e);
        if (!KernelIsBody(body))
            continue;
        bodies.push_back(body);
        GEI_ColorBodyEdges(e, EdgeRecordsOf(e), body);
        FacetParams params;
        int16_t flag = 0;
        GEI_GetEntityFacetParams(e, &params, &flag);
        GEI_SetRefinement(body, &params, flag);
    }
}

// Works out the segment's colour and also sets it on the draw target, so the call matters even
// when its answer is not used.
RGB8 GEI_SegmentColor(const KernelHlrSegment& segment, int16_t visible) {
    KernelRgb c;
    // An outline has no model edge; it takes the colour of the body it outlines.
    const KernelRef source = segment.edge.IsNull() ? KernelRef::Of(segment.body) : segment.edge;
    KernelGetColor(source, 1, &c);
    RGB8 colour(ToByte(c.r), ToByte(c.g), ToByte(c.b));
    if (!visible) {
        RGB8 background(255, 255, 255);
        if (gPrefsStore && gPrefsStore->ColorGroup())
            background = *gPrefsStore->ColorGroup()->GetBackground();
        auto dim = [](uint8_t col, uint8_t bg) {
            // A hidden segment keeps a fifth of its colour over the background. Pure red on white
            // becomes 255, 204, 204: green is 255 + 0.2 * (0 - 255) = 204. The difference may be
            // negative, so the blend works on dark and light backgrounds alike.
            return static_cast<uint8_t>(bg + 0.2 * (static_cast<int>(col) - static_cast<int>(bg)));
        };
        colour = RGB8(dim(colour.red, background.red), dim(colour.green, background.green),
                      dim(colour.blue, background.blue));
    }
    DrawOut().SetColor(colour);
    return colour;
}

// Finds the entity owning the segment's body, sets its drawing colour and answers its pen, which
// points into the entity and lasts no longer than it does. Null, for an outline, an empty list or
// an unknown owner, leaves the colour set by GEI_SegmentColor in force; that function must
// therefore run first.
const dsLineFont* GEI_SegmentPen(const KernelHlrSegment& segment, qenList* entities,
                                 int16_t visible, const RGB8& colour) {
    if (entities == nullptr || entities->GetCount() == 0 || segment.edge.IsNull())
        return nullptr;
    BodyData* owner = segment.body;
    EntData* entity = nullptr;
    // Runs of segments from one body skip the search through the entities. The highlight is still
    // tested for each segment, because it depends on the edge.
    if (owner && owner == gPenCache.body) {
        entity = gPenCache.entity;
    } else {
        for (int32_t i = 0; i < entities->GetCount() && !entity; ++i) {
            auto* e = static_cast<EntData*>(entities->GetItem(i));
            if (e && GEI_GetEntity(e) == owner)
                entity = e;
        }
        if (entity == nullptr)
            return nullptr;
        gPenCache.body = owner;
        gPenCache.entity = entity;
    }
    const int32_t id = GEI_GetEntityId(segment.edge);
    const bool highlighted = IsHighlightedWithoutRefs(entity) || EdgeIdHighlighted(id);
    // A hidden segment gets its dimmed colour even if its edge is highlighted.
    if (visible && highlighted)
        SetEntityColor(entity, DRAW_HIGHLIGHT, nullptr);
    else
        SetEntityColor(entity, DRAW_NORMAL, visible ? nullptr : &colour);
    return &entity->Header.lineStyle;
}

void GEI_OutputHiddenLineSegments(const std::vector<KernelHlrSegment>& segments, int16_t mode,
                                  qenList* lines, qenList* entities) {
    gPenCache = PenCache();
    LineClass* previous = nullptr;
    // Goes from the last segment to the first. Testing before decrementing keeps the unsigned
    // index from wrapping: three segments give 2, 1, 0, and an empty vector gives no step.
    for (size_t k = segments.size(); k-- > 0;) {
        const KernelHlrSegment& s = segments[k];
        // Visible segments are taken in the hidden and drawing-view modes, whereas the dimmed mode
        // takes hidden ones too. Any other mode outputs nothing.
        const bool take = (s.visible && (mode == HLR_MODE_HIDDEN || mode == HLR_MODE_DRAWING_VIEW)) ||
                          mode == HLR_MODE_HIDDEN_DIMMED;
        if (!take)
            continue;
        const int32_t id = s.edge.IsNull() ? -1 : GEI_GetEntityId(s.edge);
        const RGB8 colour = GEI_SegmentColor(s, s.visible);
        const dsLineFont* pen = GEI_SegmentPen(s, entities, s.visible, colour);
        // Without a list the segment is drawn at once; with one it is turned into a line for the
        // caller.
        if (lines == nullptr) {
            const Pt3D points[2] = {s.start, s.end};
            DrawOut().Polyline(2, points, pen, 2);
            continue;
        }
        // Leaves the loop instead of returning, so the clean-up below still runs. Lines already
        // collected stay in the list.
        if (!CollectSegment(s, id, previous, lines))
            break;
    }
    gPenCache = PenCache();
    GEI_ClearHighlightedEdgeIds();
}

// A null entities list means all visible solids and surfaces. The answer is 0 when no body is
// found or the kernel fails, the failure being reported; otherwise it is 1, even if no segment was
// output.
int16_t GEI_ComputeHiddenLinesForCamera(const Pt3D& eye, const Pt3D& target, int16_t perspective,
                                        int16_t mode, qenList* entities, qenList* lines) {
    GEI_InitHiddenLine();
    qenList collected;
    qenList none;
    qenList* chosen = entities;
    if (chosen == nullptr) {
        GEI_CollectVisibleSolids(&collected);
        chosen = &collected;
    }
    std::vector<BodyData*> bodies;
    GEI_PrepareHiddenLineBodies(chosen, bodies);
    if (bodies.empty())
        return 0;
    std::vector<KernelHlrSegment> segments;
    const KernelResult r = KernelHiddenLines(bodies, eye, target, perspective, segments);
    if (!r.ok()) {
        GEI_ReportError(r, nullptr, nullptr);
        return 0;
    }
    // Pens are looked up only among solids collected here. For a caller's own entities the empty
    // list makes GEI_SegmentPen answer null, so the colours set on the bodies and edges are used
    // alone.
    GEI_OutputHiddenLineSegments(segments, mode, lines, entities ? &none : &collected);
    return 1;
}

int16_t GEI_ComputeHiddenLines(ViewClass* view, int16_t mode, double reserved, int16_t perspective,
                               qenList* entities, qenList* lines, void* reservedPtr) {
    (void)reserved;
    (void)reservedPtr;
    // A null view falls back on the current one, and there may be none of that either.
    if (view == nullptr)
        view = gCurrentView;
    if (view == nullptr)
        return 0;
    Pt3D eye, target;
    view->GetPerspectiveParams(&eye, &target, nullptr, nullptr, perspective);
    if (perspective)
        View_PerspectiveCamera(*view, &eye, &target);  // the eye the window's frame is seen from
    return GEI_ComputeHiddenLinesForCamera(eye, target, perspective, mode, entities, lines);
}
