// Cut and Silhouette Curve: the picks, the sections under their hidden nodes, the plane layers
// of the layer mode and the Control hook that switches it.
#include "surfcmds/surf_cmd_cut.h"

#include <new>

#include "base/document_units.h"
#include "base/qen_list.h"
#include "base/text_utils.h"
#include "curves/curve_utils.h"
#include "curves/point_class.h"
#include "curves/gei_slices.h"
#include "document/doc_change.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "entities/surf_class.h"
#include "input/input_event.h"
#include "input/message_line.h"
#include "shell/app_context.h"
#include "shell/program_flags.h"
#include "surfaces/asurf_class.h"
#include "surfaces/gei_silhouette.h"
#include "surfaces/surf_from_faces.h"
#include "surfaces/surf_regen.h"
#include "surfcmds/surf_palette.h"
#include "surfcmds/surf_quiet_kernel.h"

namespace {

// Cut picks planes and then entities, and tells the two apart by highlight value, 1 and 2, when it
// walks the document. Crossings become points or curves under a consumed node that is linked to
// both the plane and the entity. While the picks run, a Control hook sets gLayerMode, which is
// read after the second pick and decides whether planes get layers of their own. Silhouette Curve
// shares the kernel guard and the undo pattern, but adds its curves without a node or links.
constexpr uint32_t kUndoCut = 1452;
constexpr uint32_t kUndoSilhouette = 4807;
constexpr uint32_t kPromptPlanes = 1491;
constexpr uint32_t kPromptCutEntities = 1492;
constexpr uint32_t kPromptSilhouette = 4805;
constexpr uint32_t kPromptSilhouettePoints = 4806;
constexpr uint32_t kLayerModeText = 1530;
constexpr uint32_t kLayerModeSecondText = 1531;
constexpr uint32_t kGroupLayerText = 4804;
constexpr uint8_t kLinkPlaneCurve = 24;  // a curve's crossings with a plane
constexpr int16_t kCategoryMesh = 3;
// Flag action 11 records an entity's layer.
constexpr int32_t kRecordLayer = 11;
// Passed to GEI_PlanarSliceToCurves for solids and surfaces; the curve and mesh cuts are not given
// it.
constexpr double kSliceTolerance = 1e-4;

// Set and cleared by the hook; the command clears it on entry and exit, but not between turns.
int16_t gLayerMode = 0;
// 1 during the plane pick, 2 during the entity pick, 0 otherwise. It only chooses the text the
// hook shows.
int16_t gPick = 0;
int32_t gLastCtrl = -1;  // the Control state the hook saw last, for the whole run

// Both type and subtype must match; SurfCmd_CutPicked relies on this test before it casts an
// entity to SurfClass.
bool IsPlane(EntData* e) {
    return e != nullptr && e->IsType(0) == QEN_SURFACE && e->IsSubType(255) == kSurfPlaneSubtype;
}

// Called after each piece is added to a layer name, so the limit holds at every step. It cuts by
// bytes, from the end.
void Bound(std::string* s) {
    if (s->size() > kCutLayerNameMost)
        s->resize(kCutLayerNameMost);
}

// The result enters the document before it is linked under the node and recorded as created. The
// node must already have been added by the caller.
void EnterResult(EntData* node, EntData* result, uint8_t link, bool draw) {
    DocEntities()->Add(result);
    LinkMgr::AddLink(node, result, link, 0, 1);
    SurfCmd_RecordCreated(result);
    if (draw)
        result->Draw(1);
}

int32_t CutCurve(EntData* curve, EntData* plane, const Pt3D& origin, const Pt3D& normal) {
    Pt3D points[kCutMostCrossings];
    // The count goes in as minus the array size and is read afterwards as the number of crossings;
    // zero or less means there is nothing to make.
    int16_t count = -kCutMostCrossings;
    if (!SliceCurveWithPlane(curve, origin, normal, points, &count) || count <= 0)
        return 0;
    // One node, placed at the plane's origin, holds all crossings of this curve. It is made only
    // after a crossing is known, so a miss leaves nothing in the document.
    PointClass* node = PointClass::PointClassAt(&origin);
    if (node == nullptr)
        return 0;
    node->SetSubType(kCutPointNodeSubtype);
    node->Header.consumed = 1;
    DocEntities()->Add(node);
    SurfCmd_RecordCreated(node);
    LinkMgr::AddLink(curve, node, kLinkPlaneCurve, 0, 1);
    LinkMgr::AddLink(plane, node, kLinkPlaneCurve, 0, 1);
    int32_t made = 0;
    // Bounded by the array as well as by the count. A curve crossed three times gives one node and
    // three points, and 3 is returned, because the node is not counted.
    for (int16_t i = 0; i < count && i < kCutMostCrossings; ++i)
        if (PointClass* p = PointClass::PointClassAt(&points[i])) {
            EnterResult(node, p, kLinkPlaneCurve, true);
            ++made;
        }
    return made;
}

// A hidden kind-52 node over the results, tied to the plane and the entity.
int32_t SectionNode(EntData* plane, EntData* entity, qenList* results, bool draw) {
    // Takes over the entities in results and leaves the list empty on both paths: they are deleted
    // when no node can be made, otherwise they go to the document.
    ASurfClass* node = SurfCmd_NewSurface(kSurfKindPlaneSection);
    if (node == nullptr) {
        for (int32_t i = 0; i < results->GetCount(); ++i)
            delete static_cast<EntData*>(results->GetItem(i));
        results->RemoveAll(0, 0);
        return 0;
    }
    node->Header.consumed = 1;
    node->OptionValue[0] = 2;
    DocEntities()->Add(node);
    SurfCmd_RecordCreated(node);
    LinkMgr::AddLink(plane, node, LINK_ISECT_PLNSURF, 0, 1);
    LinkMgr::AddLink(entity, node, LINK_ISECT_PLNSURF, 0, 1);
    int32_t made = 0;
    for (int32_t i = 0; i < results->GetCount(); ++i)
        if (auto* r = static_cast<EntData*>(results->GetItem(i))) {
            EnterResult(node, r, LINK_ISECT_PLNSURF, draw);
            ++made;
        }
    // Empties the list only after the document has taken the entities, so the caller has nothing
    // left to free.
    results->RemoveAll(0, 0);
    return made;
}

void RemoveHook() {
    // Clears the callback only if it is still this command's hook, so one set by other code stays.
    if (gAppContext && gAppContext->GetCallback2() == CutCmd_CtrlHook)
        gAppContext->SetCallback2(nullptr);
}

}  // namespace

// ---- the cut ------------------------------------------------------------------------------

int32_t SurfCmd_CutWithPlane(SurfClass* plane) {
    if (plane == nullptr || DocEntities() == nullptr)
        return 0;
    Pt3D origin;
    plane->GetPts(&origin, 0);
    // A copy is normalized, so the plane keeps its own vector. A normal without length gives no
    // cut.
    Pt3D normal = plane->PlaneNormal;
    if (!normal.Normalize())
        return 0;
    // Gathered before cutting, because the cuts add entities to the same document list. Deleted
    // entities are left out.
    std::vector<EntData*> picked;
    for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
        if (EntData* e = n->GetEnt(); e && !e->IsDeleted(255) && e->Header.highlight == 2)
            picked.push_back(e);
    // Lives until the function returns, so it spans all the slices below.
    const SurfQuietKernel quiet;
    int32_t made = 0;
    for (EntData* e : picked) {
        const int16_t category = e->GetCategory();
        if (category == ENT_CATEGORY_CURVE) {
            made += CutCurve(e, plane, origin, normal);
        } else if (category == kCategoryMesh) {
            qenList lines;
            // SectionNode takes over the lines only in this branch; otherwise they are still owned
            // here and the else branch deletes them. Mesh sections are entered without drawing,
            // unlike those of solids and surfaces.
            if (SurfMesh_EdgeLines(MeshSectionRequest{origin, normal, e, &lines}) > 0 &&
                lines.GetCount() > 0)
                made += SectionNode(plane, e, &lines, false);
            else
                for (int32_t i = 0; i < lines.GetCount(); ++i)
                    delete static_cast<EntData*>(lines.GetItem(i));
        } else if (category == QEN_SOLID || category == QEN_ASURFACE) {
            qenList curves;
            if (GEI_PlanarSliceToCurves(e, origin, normal, kSliceTolerance, &curves) &&
                curves.GetCount() > 0)
                made += SectionNode(plane, e, &curves, true);
            else
                for (int32_t i = 0; i < curves.GetCount(); ++i)
                    delete static_cast<EntData*>(curves.GetItem(i));
        }
    }
    return made;
}

std::string CutCmd_PlaneLayerName(SurfClass* plane) {
    if (plane == nullptr)
        return std::string();
    Pt3D origin;
    plane->GetPts(&origin, 0);
    const Pt3D& n = plane->PlaneNormal;
    uint32_t text = 1529;
    double coordinate = 0.0;
    // The comparison is exact and one-sided: a normal of -1, or one not of unit length, falls
    // through to text 1529 and the plane's own name. A normal of (0, 0, 1) takes text 1528 and the
    // z of the origin.
    if (n.x == 1.0) {
        text = 1526;
        coordinate = origin.x;
    } else if (n.y == 1.0) {
        text = 1527;
        coordinate = origin.y;
    } else if (n.z == 1.0) {
        text = 1528;
        coordinate = origin.z;
    }
    std::string name = SurfCmd_Text(text);
    Bound(&name);
    if (text == 1529) {
        char own[256] = {};
        const char* given = plane->GetName(own, sizeof own);
        name += given ? given : "";
        Bound(&name);
        return name;
    }
    const int16_t unit = GetCurrentUnit();
    char number[64] = {};
    // If the number cannot be formatted, the name goes on with the unit alone.
    if (FormatNumber(InchesToUnits(coordinate, unit), number, sizeof number, 1, 0)) {
        // At the default decimals, without the zeros that end them (25.40 is 25.4).
        std::string text = number;
        const size_t point = text.find_first_of(".,");
        if (point != std::string::npos) {
            // Zeros are removed only behind the decimal mark, then the mark itself if nothing
            // follows it: 3.00 becomes 3. and then 3, while 100 has no mark and stays whole.
            while (text.size() > point + 1 && text.back() == '0')
                text.pop_back();
            if (text.size() == point + 1)
                text.pop_back();
        }
        name += text;
    }
    Bound(&name);
    char unitName[64] = {};
    GetUnitName(unit, 2, unitName, sizeof unitName, 1);
    name += unitName;
    Bound(&name);
    return name;
}

std::string CutCmd_GroupLayerName(uint16_t parent) {
    const std::string base = SurfCmd_Text(kGroupLayerText);
    LayerClass* layers = DocLayers();
    if (layers == nullptr)
        return base;
    // A name counts as taken if a drawing layer or a group under the same parent has it.
    auto taken = [&](const std::string& name) {
        return layers->FindByName(name.c_str(), LAYER_KIND_DRAWING | LAYER_KIND_GROUP, 0,
                                  parent) >= 0;
    };
    if (!taken(base))
        return base;
    // Numbers start at 0, so with the base name and its 0 both taken the answer ends in 1. At
    // 65535 the name is returned even if taken, which ends the search.
    for (int32_t i = 0;; ++i) {
        std::string name = base + std::to_string(i);
        Bound(&name);
        if (!taken(name) || i >= 65535)
            return name;
    }
}

int32_t CutCmd_PlaneLayer(SurfClass* plane, int32_t parent, bool move) {
    LayerClass* layers = DocLayers();
    // The parent must be a real layer index that can be found; otherwise -1 is returned and
    // nothing is changed.
    if (plane == nullptr || layers == nullptr || parent < 0 || parent >= LAYER_NONE ||
        !layers->FindItem(static_cast<uint16_t>(parent)))
        return -1;
    // The lookup has to come before AddLayer, since afterwards the name would be found in either
    // case. The answer decides whether undo should remove the layer.
    const std::string name = CutCmd_PlaneLayerName(plane);
    const bool existed =
        layers->FindByName(name.c_str(), LAYER_KIND_DRAWING, 0, parent) >= 0;
    const int32_t layer = layers->AddLayer(name.c_str(), static_cast<uint16_t>(parent));
    if (layer < 0)
        return -1;
    if (move) {
        // The old layer is recorded before it is overwritten, so undo can put the plane back.
        plane->UndoAction(UNDO_FLAG, kRecordLayer);
        plane->Header.layer = static_cast<int16_t>(layer);
    }
    // Made current for the cut that follows; SurfCmd_CutPicked sets the earlier layer again after
    // the last plane.
    layers->SetCurrentLayer(static_cast<uint16_t>(layer));
    if (!existed && DocUndo())
        DocUndo()->SaveLayerRemove(static_cast<int16_t>(layer));
    return layer;
}

int32_t SurfCmd_CutPicked(bool layerMode) {
    if (DocEntities() == nullptr)
        return 0;
    UndoList* undo = DocUndo();
    if (undo)
        undo->InitList(SurfCmd_Text(kUndoCut).c_str(), 1);
    LayerClass* layers = layerMode ? DocLayers() : nullptr;
    // Remembered because CutCmd_PlaneLayer changes the current layer for each plane; it is also
    // the parent of the group. The layer state is saved for undo before the first change.
    const uint16_t before = layers ? layers->GetCurrentLayer() : 0;
    if (layers && undo)
        undo->SaveLayerState();
    // Collected first, since cutting adds to the list being walked.
    std::vector<SurfClass*> planes;
    for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
        if (EntData* e = n->GetEnt(); IsPlane(e) && !e->IsDeleted(255) && e->Header.highlight == 1)
            planes.push_back(static_cast<SurfClass*>(e));
    int32_t group = -1;
    int32_t made = 0;
    for (SurfClass* plane : planes) {
        if (layers) {
            // The group is made with the first plane and shared by the rest, so a turn without
            // planes makes none. Two planes give one group with a layer for each, or one layer if
            // their names are equal. If making it fails, the next plane tries again.
            if (group < 0) {
                const std::string name = CutCmd_GroupLayerName(before);
                group = layers->AddItem(LAYER_KIND_GROUP, name.c_str(), before);
                if (group >= 0 && undo)
                    undo->SaveLayerRemove(static_cast<int16_t>(group));
            }
            // A layer that cannot be made leaves the cut on the current one.
            if (group >= 0)
                CutCmd_PlaneLayer(plane, group, true);
        }
        made += SurfCmd_CutWithPlane(plane);
    }
    if (layers) {
        // Restored before the change notice goes out; the notice is sent once for the whole turn.
        layers->SetCurrentLayer(before);
        NotifyDocumentChange(kDocChangeLayerCreated, 1);
    }
    if (undo)
        undo->CloseList();
    return made;
}

// ---- the hook and the command --------------------------------------------------------------

int16_t CutCmd_CtrlHook(int16_t code) {
    const int32_t ctrl = gAppContext ? gAppContext->inputCells[kCellCtrl] : 0;
    // A Control state of 0, or -1 together with code 0, ends the layer mode and clears its
    // message.
    if ((code == 0 && ctrl == -1) || ctrl == 0) {
        gLayerMode = 0;
        MsgLine_Show(5, 0, "");
    } else if (ctrl != gLastCtrl) {
        // Stored only when the mode is switched on, so a repeated call with the same state does
        // not write the message again. The value outlives a release: the same nonzero state seen
        // next does not switch the mode on, a different one does. Since it starts at -1, a first
        // state of -1 with another code changes nothing.
        gLastCtrl = ctrl;
        gLayerMode = 1;
        MsgLine_Show(4, 0,
                     SurfCmd_Text(gPick == 2 ? kLayerModeSecondText : kLayerModeText).c_str());
    }
    return 0;
}

int16_t SurfCmd_CutLayerMode() { return gLayerMode; }
void SurfCmd_CutSetPick(int16_t pick) { gPick = pick; }

void SurfCmd_Cut() {
    // Installed before the first pick, so Control is noticed during both picks; RemoveHook takes
    // it away at the end.
    if (gAppContext)
        gAppContext->SetCallback2(CutCmd_CtrlHook);
    gLayerMode = 0;
    while (!gBreakFlag) {
        gPick = 1;
        SelFilter planes = gSelect ? gSelect->filter : SelFilter();
        // Select modes 1 and 2 keep the two picks apart: SurfCmd_CutPicked looks for highlight 1
        // and SurfCmd_CutWithPlane for highlight 2.
        planes.selectMode = 1;
        SelFilter_Set(&planes, QEN_SURFACE, SELF_ONLY);
        planes.subtype = kSurfPlaneSubtype;
        if (SurfCmd_Pick(planes, kPromptPlanes) && !gBreakFlag) {
            SelFilter entities = planes;
            entities.selectMode = 2;
            // The copied filter still asks for planes, so the subtype is reset. SELF_ONLY then
            // starts the set of types over with solids, and the SELF_SET calls add to it; in
            // another order SELF_ONLY would drop the earlier types.
            entities.subtype = 0;
            SelFilter_Set(&entities, QEN_SOLID, SELF_ONLY);
            SelFilter_Set(&entities, 1, SELF_SET);
            SelFilter_Set(&entities, QEN_ASURFACE, SELF_SET);
            SelFilter_Set(&entities, QEN_MESH, SELF_SET);
            gPick = 2;
            // The layer mode is read only now, so a change during either pick counts.
            if (SurfCmd_Pick(entities, kPromptCutEntities) && !gBreakFlag)
                SurfCmd_CutPicked(gLayerMode != 0);
        }
        gPick = 0;
        SurfCmd_Deselect();
        MessageLine::ClearPendingCancel();
    }
    gPick = 0;
    gLayerMode = 0;
    RemoveHook();
}

// ---- Silhouette Curve -----------------------------------------------------------------------

int32_t SurfCmd_SilhouetteApply(const std::vector<EntData*>& entities, const Pt3D& eye,
                                const Pt3D& target) {
    if (DocEntities() == nullptr)
        return 0;
    UndoList* undo = DocUndo();
    if (undo)
        undo->InitList(SurfCmd_Text(kUndoSilhouette).c_str(), 1);
    // Read once and given to all curves, so the results of one turn share the layer that was
    // current at its start.
    const int16_t layer = DocLayers() ? static_cast<int16_t>(DocLayers()->GetCurrentLayer()) : 0;
    const SurfQuietKernel quiet;
    int32_t made = 0;
    for (EntData* e : entities) {
        qenList curves;
        // An entity that is null or gives no silhouette is skipped, and the others still go on.
        if (e == nullptr || !GEI_SilhouetteCurves(e, eye, target, &curves))
            continue;
        for (int32_t i = 0; i < curves.GetCount(); ++i) {
            auto* curve = static_cast<EntData*>(curves.GetItem(i));
            if (curve == nullptr)
                continue;
            // The layer is set before the curve is added and drawn. From Add onward the document
            // holds the curve.
            if (DocLayers())
                curve->Header.layer = layer;
            DocEntities()->Add(curve);
            curve->Draw(1);
            SurfCmd_RecordCreated(curve);
            ++made;
        }
    }
    if (undo)
        undo->CloseList();
    return made;
}

void SurfCmd_Silhouette() {
    while (!gBreakFlag) {
        SelFilter filter = gSelect ? gSelect->filter : SelFilter();
        SelFilter_Set(&filter, QEN_SURFACE, SELF_ONLY);
        SelFilter_Set(&filter, QEN_ASURFACE, SELF_SET);
        SelFilter_Set(&filter, QEN_SOLID, SELF_SET);
        if (SurfCmd_Pick(filter, kPromptSilhouette) && !gBreakFlag) {
            // Copied before the points are collected, so the apply step works from the entities as
            // they were picked.
            std::vector<EntData*> picked;
            for (int32_t i = 0; i < gSelect->GetCount(); ++i)
                if (EntData* e = gSelect->ItemEntity(i))
                    picked.push_back(e);
            MsgLine_Show(1, 0, SurfCmd_Text(kPromptSilhouettePoints).c_str());
            InputEvent input(2, 2);
            input.Collect(1);
            MsgLine_Show(1, 0, "");
            // The first point is the eye and the second the target; a break or a missing point
            // leaves the document unchanged.
            if (!gBreakFlag && input.count >= 2)
                SurfCmd_SilhouetteApply(picked, input.RefPts(0), input.RefPts(1));
        }
        SurfCmd_Deselect();
        MessageLine::ClearPendingCancel();
    }
}

// gLastCtrl is reset here alone, as SurfCmd_Cut carries it over from one run to the next. An
// installed hook is not removed.
void SurfCmdCut_Reset() {
    gLayerMode = 0;
    gPick = 0;
    gLastCtrl = -1;
}
