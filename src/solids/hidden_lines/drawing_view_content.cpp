// Drawing-view content over the solids: the exact hidden-line driver for the line modes, the
// interactive hidden lines for mode 20, and the curve services of the curve entities.
#include "solids/hidden_lines/drawing_view_content.h"

#include <vector>

#include "base/qen_list.h"
#include "curves/curve_class.h"
#include "curves/curve_convert.h"
#include "curves/curve_replace.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "drafting/aux_view_class.h"
#include "drafting/aux_view_content.h"
#include "document/entity_hooks.h"
#include "kernel/curves/kernel_edges.h"
#include "kernel/kernel_ids.h"
#include "model/gei_entity.h"
#include "model/history_result_solid.h"
#include "renderdata/render_decal.h"
#include "renderdata/render_props.h"
#include "renderdata/render_utils.h"
#include "solids/features/solid_chain.h"
#include "solids/solid_class.h"
#include "solids/hidden_lines/hidden_line_view.h"
#include "solids/hidden_lines/hidden_lines.h"
#include "views/view_class.h"

namespace {

// The decals an entity carries (its decal links' live children).
std::vector<qenRenderDecal*> DecalsOn(EntData* entity) {
    // Child numbers start at 1, and the loop ends at the first number GetChild has no answer for.
    // A child that is null, deleted or not a decal is skipped without ending the loop, so it does
    // not hide the decals after it.
    std::vector<qenRenderDecal*> decals;
    EntData* child = nullptr;
    for (int32_t n = 1; LinkMgr::GetChild(entity->Links, LINK_RENDER_DECAL, n, &child); ++n)
        if (auto* decal = child && child->IsType(QEN_DECAL) && child->IsDeleted(255) == 0
                              ? dynamic_cast<qenRenderDecal*>(child)
                              : nullptr)
            decals.push_back(decal);
    return decals;
}

// Adapts the drawing views' interface to the solids' functions. Views and curves arrive as plain
// EntData and are cast here; one of another class gives 0 or null instead of being used as
// something it is not. The class holds no data, so the one constant object below can serve every
// call.
class SolidsContent final : public DrawingViewContent {
public:
    bool Available() const override { return true; }
    int16_t Perspective(const EntData* view) const override {
        const auto* v = dynamic_cast<const ViewClass*>(view);
        return v ? v->IsPerspective() : 0;
    }
    // Two routes share this signature. HLR_MODE_DRAWING_VIEW runs the interactive computation,
    // which ignores patternScale and is not given edgePens; any other mode runs the driver that
    // classes each stretch by those bytes. They answer differently when the sources have no
    // bodies: 0 from the interactive route, -1 from the driver.
    int16_t HiddenLines(EntData* view, int16_t mode, double patternScale, int16_t perspective,
                        qenList* sources, qenList* results,
                        const uint8_t* edgePens) const override {
        auto* v = dynamic_cast<ViewClass*>(view);
        if (!v)
            return 0;
        if (mode == HLR_MODE_DRAWING_VIEW)
            return GEI_ComputeHiddenLines(v, mode, patternScale, perspective, sources, results,
                                          nullptr);
        return ComputeHiddenLineView(v, patternScale, perspective, sources, results, edgePens);
    }
    bool Interrupted() const override { return HiddenLine_AbortRequested(); }
    // The handle loses its type here but not its clean-up: a shared_ptr<void> keeps the deleter it
    // was made with, so letting the last copy go still destroys the HiddenLinesAhead.
    std::shared_ptr<void> HiddenLinesAhead(
        const std::vector<DrawingViewHiddenLinesAhead>& views) const override {
        return HiddenLines_ComputeAhead(views);
    }
    int16_t ProjectToPlane(qenList* curves, qenList* out, const Pt3D& point,
                           const Pt3D& normal) const override {
        return ProjectCurvesToPlane(curves, out, point, normal, 0);
    }
    // Null covers a source that is not a curve, a failed simplification and one that yields
    // nothing. The source curve itself is not deleted here.
    EntData* Simplify(EntData* curve, double tolerance) const override {
        auto* c = dynamic_cast<CurveClass*>(curve);
        EntData* out = nullptr;
        if (!c || !SimplifyCurve(c, &out, tolerance) || !out)
            return nullptr;
        // The simpler curve still shows the same model edge.
        if (auto* simpler = dynamic_cast<CurveClass*>(out))
            simpler->SetEdgeId(c->GetEdgeId());
        return out;
    }
    void ReplaceResults(qenList* oldList, qenList* newList, EntData* owner, int16_t mode,
                        uint8_t kind) const override {
        ReplaceResultCurves(oldList, newList, owner, mode, kind);
    }
    void CopyRenderMaterial(EntData* source, EntData* copy) const override {
        bool copied = RENU_CopyMaterialBetween(source, copy, 0) != 0;
        // When nothing was copied from the solid itself, the solid its history results in is
        // tried. The test against source avoids repeating the copy that has just failed.
        if (!copied && source && source->IsType(QEN_SOLID))
            if (EntData* result = GetHistoryResultSolid(source, 0); result && result != source)
                copied = RENU_CopyMaterialBetween(result, copy, 0) != 0;
        // The material is reached through its copy, not listed among a view's members by an id
        // of its own (a new entity takes that of whichever view is being edited).
        if (qenRenderProps* props = copied ? RENU_FindRenderProps(copy) : nullptr)
            props->Header.drawingViewId = 0;
    }
    void DropRenderMaterial(EntData* member) const override {
        if (RENU_CanHaveMaterial(member))
            RENU_SetEntityMaterial(member, nullptr);
    }
    void CopyRenderDecals(EntData* source, EntData* copy) const override {
        if (!source || !copy || !DocEntities())
            return;
        std::vector<qenRenderDecal*> decals = DecalsOn(source);
        // The same fallback as for materials: the history's result solid is asked when the solid
        // itself wears no decals.
        if (decals.empty() && source->IsType(QEN_SOLID))
            if (EntData* result = GetHistoryResultSolid(source, 0); result && result != source)
                decals = DecalsOn(result);
        if (decals.empty())
            return;
        for (qenRenderDecal* decal : decals) {
            // The duplicate starts with the source decal's header, so its layer and view id are
            // replaced before the document receives it.
            auto* worn = new qenRenderDecal(*decal);
            // Drawn with the copy in its view, never in the model.
            worn->Header.layer = copy->Header.layer;
            worn->Header.drawingViewId = copy->Header.drawingViewId;
            // This link is what DecalsOn follows, so DropRenderDecals can later find the decal
            // from the copy.
            LinkMgr::AddLink(copy, worn, LINK_RENDER_DECAL, 0, 1);
            DocEntities()->Add(worn);
        }
        // The decals stack on a material of the copy's own, as the render gives the source one;
        // given here, while the document's list is the whole document.
        qenRenderProps* props = nullptr;
        // A copy that already has render properties, for instance from CopyRenderMaterial, keeps
        // them untouched.
        if (!RENU_FindRenderProps(copy) && RENU_AssignDefaultMaterial(copy, &props) && props)
            props->Header.drawingViewId = 0;
    }
    void DropRenderDecals(EntData* member) const override {
        if (!member)
            return;
        // DecalsOn hands back a finished vector, so unlinking inside the loop cannot shift the
        // child numbers it reads by.
        for (qenRenderDecal* decal : DecalsOn(member)) {
            LinkMgr::UnlinkEntity(decal, 0, 0);
            decal->SetDeleted(2);
        }
    }
    // 0 stands both for an entity that is not a curve and for a curve without a model edge.
    int32_t SourceEdgeId(EntData* curve) const override {
        auto* c = dynamic_cast<CurveClass*>(curve);
        return c ? c->GetEdgeId() : 0;
    }
    // Looks for the edge through the solid's history first and may therefore answer a different
    // solid from the one passed in. Failing that, the solid's present body is searched, and the
    // solid itself is the answer when the edge is there. Ids of 0 or less name no edge and give
    // null at once.
    EntData* SolidWithEdge(EntData* solid, int32_t edgeId) const override {
        if (!solid || edgeId <= 0)
            return nullptr;
        SolidClass* found = nullptr;
        if (FindHistorySolid(solid, edgeId, &found, 2, 0) && found)
            return found;
        BodyData* body = GEI_GetEntity(solid);
        return body && !GEI_FindEdge(body, edgeId, 0).IsNull() ? solid : nullptr;
    }
    // Each output pointer may be null when its value is not wanted, and none is written when the
    // answer is false. The radius is the length of the major axis; the ratio is read but not
    // reported, so an ellipse that is not a circle gives its larger radius.
    bool EdgeEllipse(EntData* solid, int32_t edgeId, Pt3D* centre, double* radius, double* sweep,
                     Pt3D* normal) const override {
        BodyData* body = solid ? GEI_GetEntity(solid) : nullptr;
        const KernelRef edge = body ? GEI_FindEdge(body, edgeId, 0) : KernelRef{};
        if (edge.IsNull())
            return false;
        Pt3D c, major, n;
        double ratio = 1, start = 0, end = 0;
        if (GEI_GetEllipseParams(edge, nullptr, &c, &major, &n, &ratio, &start, &end) != 1)
            return false;
        // Slightly less than two pi, so a closed edge whose parameters fall short by rounding
        // still counts as a full turn.
        constexpr double kFullTurn = 6.28318;
        if (centre)
            *centre = c;
        if (radius)
            *radius = major.Length();
        // The sweep is in degrees. Parameters from 0 to 1.5708 give about 90, while a span above
        // kFullTurn gives exactly 360.
        if (sweep)
            *sweep = end - start > kFullTurn ? 360.0 : (end - start) * 180.0 / 3.14159265358979323846;
        if (normal)
            *normal = n;
        return true;
    }
};

const SolidsContent kContent;

// The changed drawing views of a regeneration pass compute their hidden lines at once.
std::shared_ptr<void> ChangedViewsAhead(const std::vector<EntData*>& changed) {
    // Entries of changed must not be null, since each is asked its type. Anything but a drawing
    // view is left out, and the handle returned must be held while the views regenerate for their
    // results to be taken.
    std::vector<AuxViewClass*> views;
    for (EntData* e : changed)
        if (e->IsType(QEN_DRAWINGVIEW))
            if (auto* v = dynamic_cast<AuxViewClass*>(e))
                views.push_back(v);
    return DrawingViews_ComputeAhead(views);
}

// Runs during static initialisation; the bool exists to trigger it. The installed hooks are read,
// one member is changed and the whole set is put back, so hooks set earlier by others survive.
const bool kViewsAheadInstalled = [] {
    EntityHooks hooks = Doc_EntityHooks();
    hooks.regenerateAhead = &ChangedViewsAhead;
    Doc_InstallEntityHooks(hooks);
    return true;
}();

} // namespace

const DrawingViewContent& Solids_DrawingViewContent() { return kContent; }
