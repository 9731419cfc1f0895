// Regeneration of a drawing view from its sources: the dispatch by kind, the standard view's
// shaded copies, flat copies of its curve sources and hidden lines of its model sources, and
// the replacement of its generated members that keeps what the user attached to them.
#include <vector>

#include "base/istring.h"
#include "base/qen_list.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "drafting/aux_view_class.h"
#include "drafting/aux_view_content.h"
#include "drafting/aux_view_views.h"
#include "drafting/pen_style_table.h"

namespace {

// Rebuilds a drawing view's generated members from its linked sources. RegenerateByKind leads
// standard views to RegenerateStandard, which clones the models for shaded modes or else builds
// curve copies and hidden lines, and has the result take the place of the old members. The
// modelling work goes through the installed content, gContent, which is shared by all views; this
// default stands in while it is null. New entities belong to the running method until
// ReplaceResults gets them, so giving up before that means deleting them.
const DrawingViewContent kNoContent;
const DrawingViewContent* gContent = nullptr;

constexpr uint32_t kHeavyPenText = 4782;
constexpr int16_t kHiddenLineModes[] = {7, 10, 11};
constexpr int16_t kKernelHiddenLineMode = 20;
constexpr double kSimplifyTolerance = 0.0001;

// Has to agree with DrawingView_IsRenderMode, which lists the same ranges.
bool IsShadedMode(int16_t mode) { return (mode >= 2 && mode <= 6) || (mode >= 17 && mode <= 19); }

bool IsHiddenLineMode(int16_t mode) {
    for (int16_t m : kHiddenLineModes)
        if (m == mode)
            return true;
    return false;
}

// A copy of the list without its nulls, so that the list can be changed or its items deleted
// during a walk.
std::vector<EntData*> Items(const qenList& list) {
    std::vector<EntData*> v;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        if (auto* e = static_cast<EntData*>(list.GetItem(i)))
            v.push_back(e);
    return v;
}

// The old members a replacement deletes (every one but the curves, which may be matched, unless
// the render pass keeps them) take their own materials and decals with them: left behind, they
// would stay in the document with no owner.
void DropOldMaterials(const DrawingViewContent& content, const AuxViewClass& view,
                      const std::vector<EntData*>& old) {
    if (view.settings.passIndex == 1)
        return;
    for (EntData* e : old)
        if (e->GetCategory() != ENT_CATEGORY_CURVE) {
            content.DropRenderMaterial(e);
            content.DropRenderDecals(e);
        }
}

// Frees the entities and then empties the list, so that no freed pointer remains in it.
void DeleteAll(qenList* list) {
    for (EntData* e : Items(*list))
        delete e;
    list->RemoveAll(0, 0);
}

} // namespace

const DrawingViewContent& DrawingView_Content() { return gContent ? *gContent : kNoContent; }

// Keeps only the address, so the content must live as long as it is installed. Null brings back
// the default, and the answer is null if that was in use.
const DrawingViewContent* DrawingView_InstallContent(const DrawingViewContent* content) {
    const DrawingViewContent* previous = gContent;
    gContent = content;
    return previous;
}

// Makes one request for each view whose line pass will compute hidden lines, so that they can be
// computed together. Three views of which one has a shaded line mode make two requests; fewer than
// two give null, and each rebuild then computes its own.
std::shared_ptr<void> DrawingViews_ComputeAhead(const std::vector<AuxViewClass*>& views) {
    const DrawingViewContent& content = DrawingView_Content();
    if (!content.Available() || views.size() < 2)
        return nullptr;
    std::vector<DrawingViewHiddenLinesAhead> ahead;
    for (AuxViewClass* v : views) {
        EntData* own = v ? v->OwnedView() : nullptr;
        // lineMode is tested rather than displayMode, because RebuildPasses copies it into
        // displayMode only when the line pass starts. Frozen views are left out, since their
        // rebuild returns before regenerating.
        if (!own || v->IsDeleted(255) || !v->IsSubType(AUXVIEW_DRAWING) ||
            v->settings.frozen > 0 || !IsHiddenLineMode(v->settings.lineMode))
            continue;
        EntData* parent = nullptr;
        // One parent still waiting for regeneration calls off the whole batch: it may change
        // before the view is rebuilt, and lines computed now would be out of date.
        for (int32_t n = 1; LINK_GetPLink(v->Links, LINK_ALL, n, &parent); ++n)
            if (parent && !parent->IsDeleted(255) && LinkMgr::NeedsRegeneration(parent, v))
                return nullptr;
        std::vector<EntData*> sources;
        v->ForEachSource(LINK_AUXVIEW_PARENT, &sources);
        DrawingViewHiddenLinesAhead request;
        for (EntData* s : sources)
            if (s->GetCategory() != ENT_CATEGORY_CURVE)
                request.sources.push_back(s);
        if (request.sources.empty())
            continue;
        request.view = own;
        request.perspective = content.Perspective(own);
        ahead.push_back(std::move(request));
    }
    if (ahead.size() < 2)
        return nullptr;  // a view alone is computed as it always is
    return content.HiddenLinesAhead(ahead);
}

int16_t AuxViewClass::RegenerateByKind() {
    if (IsSubType(3) || IsSubType(5))
        return 1;
    if (IsSubType(AUXVIEW_DRAWING))
        return RegenerateStandard();
    // Detail, section and auxiliary views are dissolved when a document is read; one that is
    // still whole keeps its members while it has no source and cannot be rebuilt from one.
    std::vector<EntData*> sources;
    ForEachSource(LINK_AUXVIEW_PARENT, &sources);
    return sources.empty() ? 1 : 0;
}

void AuxViewClass::GetEdgePens(uint8_t out[5]) const {
    for (int i = 0; i < 5; ++i)
        out[i] = settings.edgePens[i];
}

// A pen of 255 applies no style: only the weight of the named one is taken over, and the rest of
// the member's line style stays. If the name or its style is not found, nothing changes.
void AuxViewClass::SetMemberPen(EntData* member, uint8_t penByte) {
    if (!member)
        return;
    if (penByte != 255) {
        PenStyleTable::SetStyle(member->Header.lineStyle, penByte);
        return;
    }
    const char* name = gIString ? gIString->GetString(kHeavyPenText) : nullptr;
    const int32_t n = name ? PenStyleTable::FindByName(name) : 0;
    if (const PenStyle* style = n > 0 ? PenStyleTable::GetStyle(n) : nullptr)
        member->Header.lineStyle.SetWeight(style->weight);
}

// Picks up dimensions that carry this view's owner id but have no link to it, links them again and
// turns them red. It runs after the members are replaced, so that links lost in the replacement
// are noticed.
void AuxViewClass::ReattachDimensions() {
    if (!DocEntities())
        return;
    const RGB8 red(255, 0, 0);
    for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!e || !e->IsType(QEN_DIMENSION) || e->IsDeleted(255) != 0 ||
            e->Header.drawingViewId != GetId() || LinkMgr::FindRecordFor(e, this))
            continue;
        LinkMgr::AddLink(this, e, LINK_AUXVIEW_VIEWDEPEND, 0, 1);
        e->SetPenRecord(&red);
    }
}

void AuxViewClass::InstallResults(qenList* results) {
    std::vector<EntData*> old;
    ForEachViewEntity(LINK_AUXVIEW_CHILD, &old);
    qenList oldList;
    for (EntData* e : old)
        oldList.Append(e);
    // Materials are reached through the old members, so they are dropped before the replacement.
    // oldList holds generated members only; copies and what the user added stay.
    DropOldMaterials(DrawingView_Content(), *this, old);
    DrawingView_Content().ReplaceResults(&oldList, results, this, 2, LINK_AUXVIEW_CHILD);
    ReattachDimensions();
}

// Answers 1 also where there is nothing to compute and the members stay. After a 0 RebuildPass
// neither centres the window nor tells the dependants.
int16_t AuxViewClass::RegenerateStandard() {
    const DrawingViewContent& content = DrawingView_Content();
    uint8_t pens[5];
    GetEdgePens(pens);
    std::vector<EntData*> sources;
    ForEachSource(LINK_AUXVIEW_PARENT, &sources);
    if (sources.empty())
        return 1;  // nothing to compute: the members stay
    if (!content.Available())
        return 0;  // no model to compute from: the members stay
    std::vector<EntData*> curveSources, modelSources;
    for (EntData* s : sources)
        (s->GetCategory() == ENT_CATEGORY_CURVE ? curveSources : modelSources).push_back(s);

    const int16_t mode = settings.displayMode;
    if (IsShadedMode(mode)) {
        if (modelSources.empty())
            return 1;
        Matrix3D identity;
        qenList copies;
        for (EntData* s : modelSources) {
            EntData* copy = s->CloneTransformed(&identity);
            if (!copy)
                continue;
            CopyAttributes(s, copy);
            // The view's layer and owner id are set after the source's attributes are copied, so
            // that they hold whatever was copied.
            copy->Header.layer = Header.layer;
            copy->SetDirty(0);
            copy->Header.drawingViewId = GetId();
            content.CopyRenderMaterial(s, copy);
            content.CopyRenderDecals(s, copy);
            copies.Append(copy);
        }
        std::vector<EntData*> old;
        ForEachViewEntity(LINK_AUXVIEW_CHILD, &old);
        qenList oldList;
        for (EntData* e : old)
            oldList.Append(e);
        DropOldMaterials(content, *this, old);
        content.ReplaceResults(&oldList, &copies, this, 2, LINK_AUXVIEW_CHILD);
        return 1;
    }

    const int16_t perspective = view ? content.Perspective(view.get()) : 0;
    const Pt3D normal = DrawingView_Views().Direction(view.get());
    qenList curveResults;
    if (!curveSources.empty()) {
        // Without the flag, or in perspective, the curves are cloned where they lie; otherwise
        // they are projected onto the plane through the origin that is square to the view
        // direction.
        if (!settings.hiddenLineFlag || perspective) {
            Matrix3D identity;
            for (EntData* s : curveSources)
                if (EntData* copy = s->CloneTransformed(&identity))
                    curveResults.Append(copy);
        } else {
            qenList in;
            for (EntData* s : curveSources)
                in.Append(s);
            if (!content.ProjectToPlane(&in, &curveResults, Pt3D(0, 0, 0), normal))
                DeleteAll(&curveResults);  // a failed projection adds nothing
        }
        for (EntData* c : Items(curveResults)) {
            c->SetFlags(ENT_FLAG_DRAWING_VIEW);
            c->Header.layer = Header.layer;
            SetMemberPen(c, pens[0]);
        }
    }

    int16_t result = 1;
    qenList lineResults;
    if (mode != 0 && !modelSources.empty()) {
        qenList modelList;
        for (EntData* s : modelSources)
            modelList.Append(s);
        {
            DrawingViewCurrentScope current(view.get());
            // A mode outside 7, 10, 11 and 20, such as 1, computes nothing yet keeps result 1, so
            // the old members are later replaced by the curves alone.
            if (IsHiddenLineMode(mode) || mode == kKernelHiddenLineMode)
                result = content.HiddenLines(view.get(), mode, settings.patternScale, perspective,
                                             &modelList, &lineResults, pens);
        }
        // Has to come before the ordinary failure below, which goes on to replace the members with
        // the curves alone.
        if (result == 0 && content.Interrupted()) {
            // Interrupted: nothing is replaced, the view keeps what it showed.
            DeleteAll(&lineResults);
            DeleteAll(&curveResults);
            return 0;
        }
        if (result == 0)
            DeleteAll(&lineResults);  // no solid content after a failure
        // A result of -1 counts as success but keeps the lines as delivered, neither projected nor
        // simplified.
        if (result != 0 && result != -1 && settings.hiddenLineFlag && !perspective) {
            qenList projected;
            // If the projection fails, the unprojected lines stay in use. If it succeeds,
            // lineResults takes over the new entities, so the local list must not delete them.
            if (content.ProjectToPlane(&lineResults, &projected, Pt3D(0, 0, 0), normal)) {
                DeleteAll(&lineResults);
                for (EntData* p : Items(projected))
                    lineResults.Append(p);
            } else {
                DeleteAll(&projected);
            }
            if (settings.detailLevel != 0) {
                for (int32_t i = 0; i < lineResults.GetCount(); ++i) {
                    auto* curve = static_cast<EntData*>(lineResults.GetItem(i));
                    if (EntData* simpler = content.Simplify(curve, kSimplifyTolerance)) {
                        // The list gets the new curve before the old one is freed; a null from
                        // Simplify keeps the old one.
                        lineResults.SetAt(i, simpler);
                        delete curve;
                    }
                }
            }
        }
        if (result == -1)
            result = 1;
    }

    // With curve sources only and no result from them, nothing is replaced. With model sources the
    // replacement runs even with an empty list, so outdated lines do not stay.
    if (curveResults.GetCount() > 0 || !modelSources.empty()) {
        qenList all;
        for (EntData* c : Items(curveResults))
            all.Append(c);
        for (EntData* c : Items(lineResults)) {
            c->SetFlags(ENT_FLAG_DRAWING_VIEW);
            all.Append(c);
        }
        InstallResults(&all);
        // The list is read again after the replacement, so the owner id goes to whatever
        // ReplaceResults left in it.
        for (EntData* m : Items(all)) {
            m->Header.drawingViewId = GetId();
            if (mode == kKernelHiddenLineMode && m->IsType(QEN_LINE) && m->IsSubType(2))
                m->Changed();
        }
    }
    return result;
}
