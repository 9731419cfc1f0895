// The members of a drawing view (by link and by owner id), the drawing view being edited, and
// its rebuild in a line pass and a render pass.
#include "drafting/aux_view_membership.h"

#include <unordered_set>


#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/snap_cache.h"
#include "drafting/aux_view_class.h"
#include "drafting/aux_view_views.h"

namespace {

// Keeps track of what belongs to a drawing view and rebuilds it. Membership is recorded twice, by
// links, which Collect reads, and by the owner id in the entity's header; the gathering methods
// differ in which of them they consult. The view being edited is a single pointer in gDocument,
// shared by the whole document. RegenerateDrawingViews runs RebuildPasses on the live views, and
// each pass refreshes the copies, regenerates the members and then settles extents, window and
// dependants.
void Collect(EntData* entity, uint8_t direction, uint8_t kind, std::vector<EntData*>* list) {
    if (!entity || !list)
        return;
    EntData* other = nullptr;
    // Matches are gathered before they are used, so a caller like RefreshCopies can relink and
    // delete members without disturbing this walk. The list is appended to, not cleared.
    for (LinkRecord* r = LinkMgr::FindNextMatching(entity, nullptr, direction, kind, &other); r;
         r = LinkMgr::FindNextMatching(entity, r, direction, kind, &other)) {
        if (other && other != entity && other->IsDeleted(255) == 0 &&
            !other->IsType(QEN_DRAWINGVIEW))
            list->push_back(other);
    }
}

}  // namespace

// ---- editing state --------------------------------------------------------------------------------

bool AuxViewClass::isCurrent() const { return gDocument && gDocument->activeDrawingView == this; }

// Clearing takes effect only for the view being edited; another view's editing is left alone.
void AuxViewClass::SetCurrent(int16_t flag) {
    if (!gDocument)
        return;
    if (flag)
        gDocument->activeDrawingView = this;
    else if (gDocument->activeDrawingView == this)
        gDocument->activeDrawingView = nullptr;
}

void LeaveDrawingViewEditing() {
    if (gDocument)
        gDocument->activeDrawingView = nullptr;
}

// ---- members ------------------------------------------------------------------------------------------

void AuxViewClass::ForEachViewEntity(uint8_t kind, std::vector<EntData*>* list) {
    Collect(this, LINK_DIR_TO_CHILD, kind, list);
}

void AuxViewClass::ForEachMember(std::vector<EntData*>* list) {
    if (!list)
        return;
    // Starting from what the list already holds keeps an entity from being added twice, even when
    // both a link and the owner id lead to it.
    std::unordered_set<EntData*> seen(list->begin(), list->end());
    for (uint8_t kind : {LINK_AUXVIEW_CHILD, LINK_AUXVIEW_VIEWDEPEND, LINK_AUXVIEW_COPY}) {
        std::vector<EntData*> members;
        ForEachViewEntity(kind, &members);
        for (EntData* m : members)
            if (seen.insert(m).second)
                list->push_back(m);
    }
    // Between commands the links are cut: the members are those that name it as their owner.
    const int32_t id = GetId();
    for (EntListElement* n = DocEntities() ? DocEntities()->GetFirst() : nullptr; n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (e && e != this && e->Header.drawingViewId == id && e->IsDeleted(255) == 0 &&
            !e->IsType(QEN_DRAWINGVIEW) && seen.insert(e).second)
            list->push_back(e);
    }
}

void AuxViewClass::ForEachSource(uint8_t kind, std::vector<EntData*>* list) {
    Collect(this, LINK_DIR_TO_PARENT, kind, list);
}

// Gathers what MemberExtents measures: linked members and the sources that are not solids, with no
// search by owner id. An entity linked in two ways comes twice, which does not change a bounding
// box.
void AuxViewClass::CollectMembers(std::vector<EntData*>* list) {
    ForEachViewEntity(LINK_AUXVIEW_CHILD, list);
    ForEachViewEntity(LINK_AUXVIEW_COPY, list);
    ForEachViewEntity(LINK_AUXVIEW_VIEWDEPEND, list);
    std::vector<EntData*> sources;
    ForEachSource(LINK_AUXVIEW_PARENT, &sources);
    for (EntData* s : sources)
        if (!s->IsType(QEN_SOLID))
            list->push_back(s);
}

bool IsInCurrentDrawingView(const EntData* entity) {
    if (!entity)
        return false;
    const EntData* edited = gDocument ? gDocument->activeDrawingView : nullptr;
    if (!edited)
        return entity->Header.drawingViewId == 0;
    if (edited->Header.deleted != 0)
        return false;
    return entity->Header.drawingViewId == edited->Header.id;
}

bool AddToCurrentDrawingView(EntData* entity) {
    EntData* edited = gDocument ? gDocument->activeDrawingView : nullptr;
    if (!entity || !edited || entity->GetCategory() == QEN_DRAWINGVIEW)
        return false;
    entity->Header.drawingViewId = edited->GetId();
    LinkMgr::AddLink(edited, entity, LINK_AUXVIEW_VIEWDEPEND, 0, 1);
    // A group's members are its parents by the group link.
    if (entity->IsType(QEN_GROUP)) {
        // The members get the owner id but no link from the view, so ForEachMember finds them
        // through its walk over the document.
        std::vector<EntData*> members;
        Collect(entity, LINK_DIR_TO_PARENT, LINK_GROUP, &members);
        for (EntData* member : members)
            member->Header.drawingViewId = edited->GetId();
    }
    return true;
}

// The owner id alone is not enough: an entity given by AddToCurrentDrawingView carries it too, but
// is linked under another kind.
bool IsDrawingViewChild(EntData* entity) {
    if (!entity || entity->Header.drawingViewId == 0)
        return false;
    EntData* parent = nullptr;
    return LINK_GetPLink(entity->Links, LINK_AUXVIEW_CHILD, 1, &parent) && parent;
}

// ---- rebuild ------------------------------------------------------------------------------------------

int16_t AuxViewClass::RefreshExtentsAndSnaps(EntData* entity) {
    if (!entity)
        return 1;
    entity->UpdateExtents(17);
    // Freed and cleared together, since a pointer left behind would dangle.
    DraftAsst_FreeSnapCache(entity->SnapCache);
    entity->SnapCache = nullptr;
    return 1;
}

// displayMode and passIndex are working values that the steps of a pass read, so both are set
// before it. The render pass runs even if the line pass failed, and the view is left with
// renderMode and pass 1.
int16_t AuxViewClass::RebuildPasses() {
    settings.displayMode = settings.lineMode;
    settings.passIndex = 0;
    const int16_t line = RebuildPass(0);
    settings.displayMode = settings.renderMode;
    settings.passIndex = 1;
    const int16_t render = RebuildPass(1);
    return line && render ? 1 : 0;
}

int16_t AuxViewClass::RebuildPass(int16_t /*pass*/) {
    if (!LinkMgr::UpdateDependents(this))
        return 0;
    if (view)
        DrawingView_Views().SetPreciseHiddenLine(view.get(), true);
    // A frozen view keeps its members and counts as rebuilt. Returning here also leaves imageValid
    // alone, so its print image is not given up.
    if (settings.frozen > 0) {
        settings.frozen = 2.0;
        SetDirty(0);
        return 1;
    }
    RefreshCopies();
    SetDirty(0);
    const int16_t result = RegenerateByKind();
    if (result) {
        UpdateExtents(17);
        // Needs the members just regenerated; after a failure the window stays where it was.
        CenterWindowOnMembers(0);
        RefreshExtentsAndSnaps(this);
        PropagateToDependants();
        SetDirty(0);
        if (settings.fitFrameToContents) {
            CenterWindowOnMembers(0);
            FitFrameToMembers();
        }
    }
    // The print image is out of date after a rebuild; the rendered modes render the screen
    // picture again.
    settings.imageValid = 0;
    if (settings.passIndex == 1 && settings.displayMode >= 17 && settings.displayMode <= 19)
        RenderMembers(false);
    return result;
}

void AuxViewClass::RefreshCopies() {
    std::vector<EntData*> copies;
    ForEachViewEntity(LINK_AUXVIEW_COPY, &copies);
    for (EntData* copy : copies) {
        EntData* source = nullptr;
        // The view is itself a parent by this kind, so the source is looked up as the second one.
        // A copy without a source, or of another type than its source, stays as it is.
        if (!LINK_GetPLink(copy->Links, LINK_AUXVIEW_COPY, 2, &source) || !source ||
            source->IsType(0) != copy->IsType(0))
            continue;
        // A line is updated in place and stays the same entity; other types are replaced by a
        // fresh clone.
        if (copy->IsType(QEN_LINE)) {
            copy->AssignPts(source->Pts, source->NumDefPts);
            copy->Changed();
            continue;
        }
        Matrix3D identity;
        EntData* fresh = source->CloneTransformed(&identity);
        if (!fresh)
            continue;
        fresh->Header.layer = copy->Header.layer;
        LinkMgr::ReplaceLinkedEntity(copy, fresh);
        copy->SetDeleted(1);
        fresh->Header.drawingViewId = GetId();
        if (DocEntities())
            DocEntities()->Add(fresh);
        else
            delete fresh;
    }
}

void AuxViewClass::PropagateToDependants() {
    for (LinkRecord* r = Links; r; r = r->next) {
        if (r->direction != LINK_DIR_TO_CHILD || !r->other)
            continue;
        // Generated members have just been built, so their dirty mark is cleared before the change
        // is passed on from them.
        if (r->kind == LINK_AUXVIEW_CHILD) {
            r->other->SetDirty(0);
            LinkMgr::PropagateChange(0, r->other);
        } else {
            LinkMgr::PropagateChange(1, r->other);
        }
    }
}

int16_t RegenerateDrawingViews() {
    if (!DocEntities())
        return 0;
    // Collected first, because the rebuilds add entities to the list walked here.
    std::vector<AuxViewClass*> views;
    for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (e && e->IsType(QEN_DRAWINGVIEW) && e->IsDeleted(255) == 0)
            if (auto* v = dynamic_cast<AuxViewClass*>(e))
                views.push_back(v);
    }
    // Their hidden lines are computed all at once; each rebuild takes its own.
    const std::shared_ptr<void> ahead = DrawingViews_ComputeAhead(views);
    int16_t rebuilt = 0;
    // ahead must outlive this loop, as it keeps the precomputed results alive. Null is ordinary
    // and means that each view computes its own.
    for (AuxViewClass* v : views)
        if (v->RebuildPasses())
            ++rebuilt;
    return rebuilt;
}
