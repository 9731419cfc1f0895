// Commands that change every selected entity in one undo step.
#include "document/selection/selection_commands.h"

#include <string>

#include "base/istring.h"
#include "base/qen_list.h"
#include "document/doc_change.h"
#include "document/doc_extents.h"
#include "document/document.h"
#include "document/document_events.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/entity_defaults.h"
#include "document/layer_class.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"

namespace {

// The attribute kind is added to this base, so kinds 0 to 4 use texts 893 to 897. Renumbering the
// kinds would also change which undo name appears.
constexpr uint32_t kPenUndoBase = 893;
constexpr uint32_t kChangeLayerUndo = 2121;
constexpr uint32_t kShowPointsUndo = 3237;
constexpr int32_t kFlagSetPoints = 7;
constexpr int32_t kFlagClearPoints = 8;
constexpr int32_t kFlagReverse = 9;
constexpr uint8_t kLinkLightTarget = 127;
constexpr uint8_t kLinkRenderDecal = 99;
constexpr uint8_t kSpotLightSubtype = 6;
constexpr int16_t kCategoryPlaneSurface = 2;
constexpr int16_t kCategoryMesh = 3;
constexpr int16_t kCategoryPolygon = 7;
constexpr int16_t kCategoryKernelSurface = 15;
constexpr int16_t kCategoryLight = 25;

// One value for the whole program, not one per document. ShowPoints_Default hands out a reference,
// so callers can write it as well as ShowPoints_Apply.
uint8_t gShowPointsDefault = 0;
EyedropperFilter gEyedropperFilter;

// The string is copied before it is released, so the result stays valid whatever happens to the
// table's buffer. A missing table or a null text gives an empty string.
std::string Text(uint32_t id) {
    if (!gIString)
        return std::string();
    const char* text = gIString->GetString(id);
    std::string copy = text ? text : "";
    gIString->ReleaseString(id);
    return copy;
}

bool Live(EntData* e) { return e && !e->IsDeleted(255); }
// Reads the highlight byte alone: an entity that Select_IsSelected counts only for its references
// is not selected here, while a highlighted entity that is not displayable is.
bool SelectedAny(EntData* e) { return Live(e) && e->Header.highlight != 0; }
bool SelectedShown(EntData* e) { return SelectedAny(e) && e->IsDisplayable(); }

bool AnySelected() {
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
        if (SelectedAny(n->GetEnt()))
            return true;
    return false;
}

EntData* FirstSelectedShown() {
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
        if (SelectedShown(n->GetEnt()))
            return n->GetEnt();
    return nullptr;
}

// The answer must reach CloseCommand, which closes the undo list only when this call opened it.
// Without an undo list the commands still run, unrecorded.
bool OpenCommand(uint32_t textId) {
    UndoList* undo = DocUndo();
    return undo && undo->InitList(Text(textId).c_str(), 1);
}

void CloseCommand(bool opened) {
    if (opened && DocUndo())
        DocUndo()->CloseList();
}

// Call this before the entity is reversed, so that the attributes recorded are those from before
// the change.
void RecordReverse(EntData* e) {
    e->UndoAction(UNDO_FLAGS, 0);
    e->UndoAction(UNDO_FLAG, kFlagReverse);
}

// A kernel surface reversed, and the decals on it rebuilt.
void ReverseKernelSurface(EntData* surface) {
    surface->Reverse();
    EntData* decal = nullptr;
    // Links are numbered from 1 and the loop ends when GetChild answers false. A link that yields
    // a null decal is passed over and does not end the walk.
    for (int32_t n = 1; LinkMgr::GetChild(surface->Links, kLinkRenderDecal, n, &decal); ++n) {
        if (!decal)
            continue;
        // The erase comes before Changed so that it still works on the decal's old shape.
        decal->Draw(0);
        decal->Changed();
        decal->Draw(1);
    }
}

// A parent of a light that the user chose to reverse with it.
void ReverseLinked(EntData* e) {
    // Every parent is recorded, but only meshes and kernel surfaces are turned; a parent of
    // another category keeps its direction.
    RecordReverse(e);
    if (e->GetCategory() == kCategoryMesh)
        e->Reverse();
    else if (e->GetCategory() == kCategoryKernelSurface)
        ReverseKernelSurface(e);
}

void ApplyPenKind(EntData* e, int16_t kind, const PenAttributeSelector* selector,
                  int32_t* changed) {
    const EntityDefaults& d = gEntityDefaults;
    const dsLineFont& pen = d.pen;
    switch (kind) {
    case kApplyPenColor: {
        const RGB8 colour = pen.GetColor();
        e->SetPenRecord(&colour);
        ++*changed;
        break;
    }
    case kApplyFillPattern:
    case kApplyFillColor:
        // Both fill kinds pass the colour and the pattern; the kind tells SetFillAttribute which
        // one is meant. A polygon that refuses the attribute is not counted.
        if (e->IsType(QEN_POLYGON) && e->SetFillAttribute(kind, d.fillColor, d.fillPattern))
            ++*changed;
        break;
    case kApplyPenAttributes:
        if (selector) {
            // A reference into the header, so the setters below edit the entity's own line style
            // in place and attributes the selector leaves at 0 keep their values.
            dsLineFont& own = e->Header.lineStyle;
            if (selector->weight)
                own.SetWeight(pen.GetWeight());
            if (selector->pattern)
                own.SetPattern(pen.GetPattern());
            if (selector->scale)
                own.SetScale(pen.GetScale());
        }
        ++*changed;
        break;
    case kApplyArrows:
        if (!e->IsType(QEN_POLYGON)) {
            dsLineFont& own = e->Header.lineStyle;
            own.SetArrowStart(pen.GetArrowStart());
            own.SetArrowEnd(pen.GetArrowEnd());
            own.SetArrowLength(pen.GetArrowLength());
            own.SetArrowWidth(pen.GetArrowWidth());
            ++*changed;
        }
        break;
    default: break;
    }
}

}  // namespace

// ---- pen and fill ------------------------------------------------------------------------

int32_t ApplyPenToSelection(int16_t kind, const PenAttributeSelector* selector) {
    // These tests come before the command is opened, so a bad kind or an empty selection leaves no
    // undo entry. AnySelected also counts entities that are not displayable, which the loop below
    // then skips.
    if (kind < kApplyPenColor || kind > kApplyArrows || !AnySelected())
        return 0;
    const bool opened = OpenCommand(kPenUndoBase + static_cast<uint32_t>(kind));
    int32_t changed = 0;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!SelectedShown(e))
            continue;
        // Both Draw calls run with the highlight at 0. It must be set again afterwards, because
        // the commands here find the selection through this byte.
        e->Header.highlight = 0;
        e->Draw(0);
        // Recorded before ApplyPenKind, so that Undo brings back the old pen or fill.
        e->UndoAction(UNDO_FLAGS, 0);
        ApplyPenKind(e, kind, selector, &changed);
        e->Draw(1);
        e->Header.highlight = 1;
    }
    CloseCommand(opened);
    return changed;
}

// ---- layers ------------------------------------------------------------------------------

int16_t ChangeLayer_ProposedLayer() {
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
        if (SelectedAny(n->GetEnt()))
            return n->GetEnt()->GetLayer();
    return DocLayers() ? static_cast<int16_t>(DocLayers()->GetCurrentLayer()) : 0;
}

int32_t ChangeLayerOfSelection(int16_t layer) {
    LayerClass* layers = DocLayers();
    // The negative test must precede the cast: as an unsigned 16-bit number, layer -1 would be
    // looked up as 65535.
    if (!gDocument || !layers || !DocEntities() || layer < 0 ||
        !layers->FindItem(static_cast<uint16_t>(layer)))
        return 0;
    const bool hidden = !layers->IsVisible(static_cast<uint16_t>(layer));
    // Opened only after the early return, so each opening is matched by the closing call at the
    // end.
    Select_RedrawBracket(1);
    bool opened = false;
    int32_t changed = 0;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!SelectedAny(e) || e->GetLayer() == layer)
            continue;
        // The command opens at the first entity that really moves. With three selected entities,
        // one of them already on the layer, a single command is opened and the answer is 2.
        if (changed++ == 0)
            opened = OpenCommand(kChangeLayerUndo);
        // The entity is deselected and erased while it still has its old layer. Deselecting does
        // not disturb the loop, which walks the document's entities and not the selection's items.
        if (hidden) {
            if (gSelect)
                gSelect->DeselectEntity(e, 1, 0, 1);
            e->Draw(0);
        }
        e->UndoAction(UNDO_FLAGS, 0);
        e->SetLayer(layer, nullptr);
    }
    if (changed) {
        CloseCommand(opened);
        NotifyDocumentChange(kDocChangeLayerVisibility, 0);
        UpdateAllExtents(1);
    }
    Select_RedrawBracket(2);
    return changed;
}

int32_t ChangeLayerOfEntities(const std::vector<EntData*>& entities, int16_t layer) {
    LayerClass* layers = DocLayers();
    if (!gDocument || !layers || entities.empty() || layer < 0 ||
        !layers->FindItem(static_cast<uint16_t>(layer)))
        return 0;
    const bool opened = OpenCommand(kChangeLayerUndo);
    int32_t changed = 0;
    for (EntData* e : entities) {
        // An entity listed twice counts once, because its layer already matches the second time:
        // A, A, B moved to layer 5 from elsewhere answers 2.
        if (!Live(e) || e->Header.layer == layer)
            continue;
        // Recorded so that Undo puts the entity back on its layer.
        e->UndoAction(UNDO_FLAGS, 0);
        e->Header.layer = layer;
        ++changed;
    }
    CloseCommand(opened);
    if (changed) {
        NotifyDocumentChange(kDocChangeLayerVisibility, 0);
        UpdateAllExtents(1);
    }
    return changed;
}

// ---- direction ---------------------------------------------------------------------------

int32_t ChangeDirection_Pass(bool (*askLinked)()) {
    // Unlike the other commands here, this pass neither opens nor closes an undo command; the
    // caller has to do both around it.
    int32_t recorded = 0;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!SelectedShown(e))
            continue;
        const int16_t category = e->GetCategory();
        const bool spotLight = category == kCategoryLight && e->IsSubType(kSpotLightSubtype);
        // A spot light waits, because its parents may be reversed in its place. It is recorded in
        // the light case below, once it is known to have none.
        if (!spotLight) {
            RecordReverse(e);
            ++recorded;
        }
        e->Draw(0);
        switch (category) {
        case ENT_CATEGORY_CURVE:
            e->Reverse();
            break;
        case kCategoryPlaneSurface:
            e->Draw(0);
            e->Reverse();
            LinkMgr::PropagateChange(0, e);
            e->Draw(1);
            e->Draw(3);
            break;
        case kCategoryMesh:
            e->Reverse();
            break;
        case kCategoryPolygon:
            // The points are recorded before Reverse changes them, and linked entities are told
            // only afterwards, so that they follow the new direction.
            e->UndoAction(UNDO_PTS, 0);
            e->Reverse();
            LinkMgr::PropagateChange(0, e);
            break;
        case kCategoryKernelSurface:
            ReverseKernelSurface(e);
            break;
        case kCategoryLight: {
            qenList parents;
            // Only spot lights look for parents; for any other light the count is 0 and it goes on
            // to reverse itself.
            const int32_t count =
                spotLight ? LinkMgr::CollectLinked(&parents, e, 2, kLinkLightTarget) : 0;
            // With parents present the light itself stays as it is, whatever the answer; a null
            // askLinked counts as no. Reversed parents are recorded but not added to the result:
            // one spot light with two parents adds 0. The break leaves the switch, so the light is
            // still redrawn.
            if (count > 0) {
                if (askLinked && askLinked())
                    for (int32_t i = 0; i < parents.GetCount(); ++i)
                        if (auto* parent = static_cast<EntData*>(parents.GetItem(i)))
                            ReverseLinked(parent);
                break;
            }
            RecordReverse(e);
            // Other lights were counted before the switch.
            if (spotLight)
                ++recorded;
            e->UndoAction(UNDO_PTS, 0);
            e->Reverse();
            LinkMgr::PropagateChange(0, e);
            break;
        }
        default: break;
        }
        e->Draw(1);
    }
    return recorded;
}

// ---- defining points ---------------------------------------------------------------------

uint8_t& ShowPoints_Default() { return gShowPointsDefault; }

uint8_t ShowPoints_State(int16_t fromSelection) {
    if (fromSelection == 1)
        if (EntData* e = FirstSelectedShown())
            return (e->Header.displayFlags & 0x01) ? 1 : 0;
    return gShowPointsDefault;
}

int32_t ShowPoints_Apply() {
    // Read once before the loop, so that all entities get the same action even when their states
    // differ: if the first shows its points and the second does not, the state is 1 and both are
    // given code 8.
    const uint8_t state = ShowPoints_State(1);
    bool opened = false;
    int32_t changed = 0;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!SelectedShown(e))
            continue;
        if (changed++ == 0)
            opened = OpenCommand(kShowPointsUndo);
        e->UndoAction(UNDO_FLAG, state ? kFlagClearPoints : kFlagSetPoints);
        e->UpdateExtents(17);
        DocEvents().EntityRebuilt(e);  // its snap points follow
    }
    // The default flips when no displayable entity is selected, which includes a selection made up
    // only of hidden ones.
    if (changed)
        CloseCommand(opened);
    else
        gShowPointsDefault = gShowPointsDefault ? 0 : 1;
    return changed;
}

// ---- eyedropper filter -------------------------------------------------------------------

EyedropperFilter& Eyedropper_Filter() { return gEyedropperFilter; }
// Overwrites the one instance with a fresh filter, so all four switches return to 1 and references
// obtained from Eyedropper_Filter stay valid.
void Eyedropper_ResetFilter() { gEyedropperFilter = EyedropperFilter(); }
