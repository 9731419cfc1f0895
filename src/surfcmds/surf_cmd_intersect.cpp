// Project, Surf/Surf Intersect and Curve/Surf Intersect: their picks, the hidden nodes that tie
// each result to its inputs, the projected and imprinted curves, the section curves and the
// crossing points, and the Control hook that turns a projection into an imprint.
#include "surfcmds/surf_cmd_intersect.h"

#include <cmath>
#include <string>
#include <vector>

#include "base/qen_list.h"
#include "curves/curve_utils.h"
#include "curves/point_class.h"
#include "curves/tool_opts.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/selection/sel_hit.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "input/input_event.h"
#include "input/message_line.h"
#include "shell/app_context.h"
#include "shell/program_flags.h"
#include "solids/solid_class.h"
#include "solids/solid_utils.h"
#include "surfaces/asurf_class.h"
#include "surfaces/gei_extract.h"
#include "surfaces/gei_projection.h"
#include "model/gei_face_queries.h"
#include "solids/features/imprint_regen.h"
#include "surfaces/surf_regen.h"
#include "surfcmds/surf_palette.h"
#include "surfcmds/surf_quiet_kernel.h"

namespace {

// Computes curves and points where picked entities meet and ties them to their inputs. Inputs are
// linked to a hidden node and the node to each result, so the node carries the definition; an
// imprint has no node and is itself linked to its target and curves. The command loops gather
// picks and hand them to the functions that build. Projection, imprint and curve crossings record
// into an undo step that the caller must have opened, whereas a surface pair opens its own once it
// has curves. Whether a turn projects or imprints is shared state, set by the Control hook during
// the curve pick.
constexpr uint32_t kUndoProject = 1449;
constexpr uint32_t kUndoSurfSurf = 1450;
constexpr uint32_t kUndoCurveSurf = 1453;
constexpr uint32_t kLabelMethod = 1044;
constexpr uint32_t kImprintMessage = 2105;
constexpr uint8_t kMethodList = 64;
// The method that works on one picked face; it changes how the target is picked and how the hit's
// index is read.
constexpr int16_t kMethodByFace = 3;
constexpr int16_t kFacetHit = 6;
constexpr int16_t kFaceOrEdgeHit = 5;
// The link of the target to an imprinted solid: the solid stands for it.
constexpr int16_t kLinkFeature = 4;
// Hides an entity and records it (the target of an imprint).
constexpr int32_t kFlagConsumed = 2;

int16_t gImprint = 0;
// The last Control press acted on. It starts at -1, a value the hook never accepts as a press.
int32_t gImprintStamp = -1;


// A hidden surface node of the kind, in the document and recorded as new; null when none can
// be made.
ASurfClass* NewNode(uint8_t kind) {
    // Uses DocEntities() without a test, so callers must have checked that there is a document.
    ASurfClass* node = SurfCmd_NewSurface(kind);
    if (node == nullptr)
        return nullptr;
    node->Header.consumed = 1;  // the hidden byte: never drawn, picked or counted
    DocEntities()->Add(node);
    SurfCmd_RecordCreated(node);
    return node;
}

// A result below its node: linked, in the document, recorded as new and drawn.
void EnterResult(ASurfClass* node, EntData* result, uint8_t link) {
    // Linked before it is added, recorded and drawn, so the result is already tied to its node
    // when the document gets it. From here on the document holds the entity, and the caller must
    // not delete it.
    LinkMgr::AddLink(node, result, link, 0, 1);
    DocEntities()->Add(result);
    SurfCmd_RecordCreated(result);
    result->Draw(1);
}

void DeleteAll(qenList* entities) {
    // For results that never reached the document. The list is emptied afterwards so that no
    // pointer to a freed entity stays in it.
    for (int32_t i = 0; i < entities->GetCount(); ++i)
        delete static_cast<EntData*>(entities->GetItem(i));
    entities->RemoveAll(0, 0);
}

bool IsBody(EntData* e) {
    // Called with 0, IsType is used for the type number itself, which is compared here.
    return e != nullptr && (e->IsType(0) == QEN_SOLID || e->IsType(0) == QEN_ASURFACE);
}

// The filter of a pick of solids and surfaces.
SelFilter BodyFilter() {
    // A copy, so the narrowing below does not touch the selection's own filter.
    SelFilter filter = gSelect ? gSelect->filter : SelFilter();
    SelFilter_Set(&filter, QEN_SOLID, SELF_ONLY);
    SelFilter_Set(&filter, QEN_ASURFACE, SELF_SET);
    return filter;
}

void RemoveHook() {
    // Leaves the callback alone when another hook has taken its place.
    if (gAppContext && gAppContext->GetCallback2() == ProjectCmd_CtrlHook)
        gAppContext->SetCallback2(nullptr);
}

// One turn of Project with the method; the curves picked, the target, the two points.
void ProjectTurn(int16_t method) {
    SelFilter curves = gSelect ? gSelect->filter : SelFilter();
    curves.requiredCount = 1;
    SelFilter_Set(&curves, 1, SELF_ONLY);
    SelFilter_Set(&curves, QEN_GROUP, SELF_SET);
    // The hook runs for the curve pick only. When that pick fails the function returns with the
    // hook still set; the next turn sets it again, and SurfCmd_Project removes it at the end.
    if (gAppContext)
        gAppContext->SetCallback2(ProjectCmd_CtrlHook);
    const bool picked = SurfCmd_Pick(curves, 1481);
    if (!picked)
        return;
    // Removed before the target pick, so the mode is settled by now: letting go of Control while
    // picking the target or the points no longer changes this turn.
    RemoveHook();
    gSelect->ReplaceByEdgeCurves(QEN_GROUP);
    qenList list;
    // The curves are copied out of the selection because the target pick follows, and its hit is
    // read from item 0.
    Select_CollectSelected(1, &list);
    // Runs from the end because RemoveAt moves later items down. Removing item 2 of 5 shifts only
    // items 3 and 4, which have been checked already; a forward loop would skip one.
    for (int32_t i = list.GetCount() - 1; i >= 0; --i)
        if (static_cast<EntData*>(list.GetItem(i))->IsDeleted(255))
            list.RemoveAt(i);
    SelFilter targets = BodyFilter();
    if (method == kMethodByFace) {
        // A face belongs to one body, so this method takes exactly one target.
        targets.pickFlags = 4;
        targets.requiredCount = 1;
        targets.maxCount = 1;
    }
    if (!gBreakFlag && SurfCmd_Pick(targets, 1482)) {
        SelHit* hit = gSelect->Item(0);
        EntData* target = hit ? hit->entity : nullptr;
        // A face found through the facets, or by the face pick of the face method.
        const bool facePick = hit && (hit->kind == kFacetHit ||
                                      (method == kMethodByFace && hit->kind == kFaceOrEdgeHit));
        // 0 stands for no particular face, when the body as a whole was picked.
        const int32_t faceId = facePick ? hit->Index(0) : 0;
        MsgLine_Show(1, 0, SurfCmd_Text(1483).c_str());
        // Collects the two points that give the direction. Fewer than two, or a raised break flag,
        // and the turn ends without opening an undo step.
        InputEvent input(2, 2);
        input.Collect(1);
        MsgLine_Show(1, 0, "");
        if (!gBreakFlag && target != nullptr && input.count >= 2) {
            UndoList* undo = DocUndo();
            if (undo)
                undo->InitList(SurfCmd_Text(kUndoProject).c_str(), 1);
            // Both calls record into the step opened above, so one undo takes back the results of
            // all the picked curves.
            if (gImprint)
                SurfCmd_ImprintCurves(target, method, &list, faceId, input.RefPts(0),
                                      input.RefPts(1));
            else
                SurfCmd_ProjectCurves(target, method, &list, faceId, input.RefPts(0),
                                      input.RefPts(1));
            if (undo)
                undo->CloseList();
        }
    }
    SurfCmd_Deselect();
}

}  // namespace

// ---- Project ------------------------------------------------------------------------------

int16_t SurfCmd_ProjectMethod(int32_t stored) {
    // Maps anything outside 1 to 3 to method 1: a stored 0 or 4 gives 1, and 3 stays 3.
    return stored >= 1 && stored <= 3 ? static_cast<int16_t>(stored) : 1;
}

int16_t SurfCmd_ProjectImprintFlag() { return gImprint; }

int16_t ProjectCmd_CtrlHook(int16_t code) {
    const int32_t stamp = gAppContext ? gAppContext->inputCells[kCellCtrl] : 0;
    // Clearing needs code 0 here, unlike the switches of Draft and Fillet, which a stamp of 0
    // clears with any code. Example: stamp 7 sets the mode, further calls with 7 do nothing, and
    // stamp 0 with code 0 clears it. The 7 stays remembered, so the same press cannot set the mode
    // again.
    if (code == 0 && (stamp == -1 || stamp == 0)) {
        gImprint = 0;
        MsgLine_Show(5, 0, "");
    } else if (stamp != gImprintStamp && stamp != 0 && stamp != -1) {
        gImprintStamp = stamp;
        gImprint = 1;
        MsgLine_Show(4, 0, SurfCmd_Text(kImprintMessage).c_str());
    }
    return 0;
}

int32_t SurfCmd_ProjectCurves(EntData* target, int16_t method, qenList* curves, int32_t faceId,
                              const Pt3D& p0, const Pt3D& p1) {
    if (target == nullptr || curves == nullptr || DocEntities() == nullptr)
        return 0;
    // Lives until the function returns, so it spans every projection in the loop.
    const SurfQuietKernel quiet;
    // Runs from the first point to the second and is not normalized here: (0,0,10) and (0,0,4)
    // give (0,0,-6).
    const Pt3D direction = Pt3DSubtract(p1, p0);
    const Pt3D points[2] = {p0, p1};
    int32_t made = 0;
    for (int32_t i = 0; i < curves->GetCount(); ++i) {
        auto* source = static_cast<EntData*>(curves->GetItem(i));
        if (source == nullptr)
            continue;
        // One node for each source, made before the projection because the projection takes it as
        // an argument. A source that yields no curves still keeps its node, so the returned count
        // is of curves, not of nodes.
        ASurfClass* node = NewNode(kSurfKindProjection);
        if (node == nullptr)
            break;
        node->AssignPts(points, 2);
        // Face and method are not arguments of the projection call below; the node is what carries
        // them, so they must be set first.
        node->FaceId = faceId;
        node->Dimension[0] = method;
        LinkMgr::AddLink(source, node, LINK_ISECT_CRVSURFPROJ, 0, 1);
        LinkMgr::AddLink(target, node, LINK_ISECT_CRVSURFPROJ, 0, 1);
        if (source->GetCategory() != ENT_CATEGORY_CURVE)
            continue;
        qenList projected;
        GEI_ProjectEdgesOnBody(node, source, target, direction, &projected);
        for (int32_t k = 0; k < projected.GetCount(); ++k) {
            auto* curve = static_cast<EntData*>(projected.GetItem(k));
            if (curve == nullptr)
                continue;
            // Each piece is turned by where it crosses the plane across its source's start.
            NearestPlaneCrossing(source, curve, 0);
            // Comes after the turning, so the curve is recorded and drawn with its final
            // direction.
            EnterResult(node, curve, LINK_ISECT_CRVSURFPROJ);
            ++made;
        }
    }
    return made;
}

EntData* SurfCmd_ImprintCurves(EntData* target, int16_t method, qenList* curves, int32_t faceId,
                               const Pt3D& p0, const Pt3D& p1) {
    if (target == nullptr || curves == nullptr || DocEntities() == nullptr)
        return nullptr;
    const SurfQuietKernel quiet;
    const Pt3D points[2] = {p0, p1};
    EntData* result = nullptr;
    // The result has the same type as its target. A solid keeps face and method in RefId1 and
    // Dim[0], a surface in FaceId and Dimension[0]; what follows the branches treats both alike.
    if (target->IsType(0) == QEN_SOLID) {
        auto* solid = new (std::nothrow) SolidClass();
        if (solid == nullptr)
            return nullptr;
        solid->SetKind(SOLID_KIND_IMPRINT);
        solid->RefId1 = faceId;
        solid->Dim[0] = method;
        CopySolidData(target, solid);
        LinkMgr::AddLink(target, solid, LINK_BODY_IMPRINT, 0, kLinkFeature);
        result = solid;
    } else if (target->IsType(0) == QEN_ASURFACE) {
        ASurfClass* s = SurfCmd_NewSurface(kSurfKindImprint);
        if (s == nullptr)
            return nullptr;
        s->FaceId = faceId;
        s->Dimension[0] = method;
        EntData::CopyAttributes(target, s);
        LinkMgr::AddLink(target, s, LINK_BODY_IMPRINT, 0, 1);
        result = s;
    } else {
        return nullptr;
    }
    // The target has been linked already, so the curves follow it in the link order. All of them
    // go into one imprint, where a projection makes a node for each curve.
    for (int32_t i = 0; i < curves->GetCount(); ++i)
        if (auto* curve = static_cast<EntData*>(curves->GetItem(i)))
            LinkMgr::AddLink(curve, result, LINK_BODY_IMPRINT, 0, 1);
    result->AssignPts(points, 2);
    DocEntities()->Add(result);
    // Regenerate is called through the concrete class, so the type decides the cast; a value of 0
    // or less means that nothing was built.
    const int16_t built = result->IsType(0) == QEN_SOLID
                              ? static_cast<SolidClass*>(result)->Regenerate()
                              : static_cast<ASurfClass*>(result)->Regenerate();
    if (built <= 0) {
        // Nothing of a failed imprint stays behind.
        DocEntities()->RemoveEnt(result);
        // Taken out of the document and unlinked before it is freed, so that neither the list nor
        // the inputs still refer to it.
        LinkMgr::UnlinkEntity(result, 0, 0);
        delete result;
        return nullptr;
    }
    // The target is touched only now that the imprint exists, so a failed one leaves it as it was.
    target->Draw(5);
    target->UndoAction(UNDO_FLAG, kFlagConsumed);
    SurfCmd_RecordCreated(result);
    result->Draw(1);
    return result;
}

void SurfCmd_Project() {
    // Each command starts by projecting. The remembered press is not reset, so one that was seen
    // before does not switch to imprinting.
    gImprint = 0;
    if (gMsgLine) {
        gMsgLine->ResetFields();
        gMsgLine->SetField(kMsgFieldChoiceList, 0, 1,
                           SurfCmd_ProjectMethod(gLastProjectImprintSelect), kMethodList,
                           SurfCmd_Text(kLabelMethod).c_str(), "");
        gMsgLine->ResetFocusField();
        MsgLine_Draw();
    }
    while (!gBreakFlag) {
        int16_t method = SurfCmd_ProjectMethod(gLastProjectImprintSelect);
        // Read again in each turn, so a new choice in the list counts from the next turn on. The
        // field is a floating-point number, hence the truncation before the range check.
        if (gMsgLine)
            method = SurfCmd_ProjectMethod(static_cast<int32_t>(std::trunc(gMsgLine->GetField(0))));
        // Remembered so that the next Project command starts with the same method in its list.
        gLastProjectImprintSelect = static_cast<uint8_t>(method);
        ProjectTurn(method);
        MessageLine::ClearPendingCancel();
    }
    if (gMsgLine)
        gMsgLine->Clear();
    // Needed for the case where the last curve pick failed and left the hook in place.
    RemoveHook();
}

// ---- Surf/Surf Intersect ------------------------------------------------------------------

int32_t SurfCmd_IntersectPair(EntData* first, EntData* second) {
    if (first == nullptr || second == nullptr || DocEntities() == nullptr)
        return 0;
    const SurfQuietKernel quiet;
    qenList curves;
    // The curves are computed before the undo step and the node, so two bodies that do not meet
    // leave neither behind. A failed slice may have filled part of the list, which is freed too.
    if (!GEI_SliceBodies(first, second, &curves) || curves.GetCount() == 0) {
        DeleteAll(&curves);
        return 0;
    }
    UndoList* undo = DocUndo();
    if (undo)
        undo->InitList(SurfCmd_Text(kUndoSurfSurf).c_str(), 1);
    ASurfClass* node = NewNode(kSurfKindSurfSurf);
    int32_t made = 0;
    if (node != nullptr) {
        node->OptionValue[0] = 2;
        LinkMgr::AddLink(first, node, LINK_ISECT_SURFSURF, 0, 1);
        LinkMgr::AddLink(second, node, LINK_ISECT_SURFSURF, 0, 1);
        for (int32_t i = 0; i < curves.GetCount(); ++i) {
            EnterResult(node, static_cast<EntData*>(curves.GetItem(i)), LINK_ISECT_SURFSURF);
            ++made;
        }
        // The document holds the curves now, so the list only lets go of them; DeleteAll here
        // would free entities in use.
        curves.RemoveAll(0, 0);
    } else {
        // Without a node there is nothing to link the curves to, and since they are not in the
        // document they have to be freed here.
        DeleteAll(&curves);
    }
    if (undo)
        undo->CloseList();
    return made;
}

void SurfCmd_SurfSurfIntersect() {
    while (!gBreakFlag) {
        SelFilter filter = BodyFilter();
        // Adds a further surface type to the solids and surfaces that BodyFilter lets through.
        SelFilter_Set(&filter, QEN_SURFACE, SELF_SET);
        filter.requiredCount = 2;
        filter.multiPrompt = 0;
        // Only the first two items are used, in the order they were picked.
        if (SurfCmd_Pick(filter, 1484) && !gBreakFlag && gSelect->GetCount() >= 2)
            SurfCmd_IntersectPair(gSelect->ItemEntity(0), gSelect->ItemEntity(1));
        SurfCmd_Deselect();
    }
}

// ---- Curve/Surf Intersect -----------------------------------------------------------------

int32_t SurfCmd_CurveHits(EntData* curve) {
    if (curve == nullptr || DocEntities() == nullptr)
        return 0;
    std::vector<EntData*> bodies;
    // The bodies are collected before anything is made, because each crossing adds a node and
    // points to the list walked here. The value 2 is the mark that tells bodies from the curves,
    // which carry 1.
    for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
        if (EntData* e = n->GetEnt(); IsBody(e) && !e->IsDeleted(255) && e->Header.highlight == 2)
            bodies.push_back(e);
    const SurfQuietKernel quiet;
    int32_t made = 0;
    // One buffer for all bodies; after each call only the first count entries belong to the
    // current body.
    std::vector<Pt3D> points(kMostCrossings);
    for (EntData* body : bodies) {
        int32_t count = 0;
        // A body the curve misses gets no node. One curve through three bodies, one of them
        // missed, makes two nodes.
        if (!GEI_IntersectCurveWithFaces(body, curve, kMostCrossings, points.data(), &count) ||
            count <= 0)
            continue;
        ASurfClass* node = NewNode(kSurfKindCurveSurf);
        if (node == nullptr)
            break;
        LinkMgr::AddLink(curve, node, LINK_ISECT_CRVSURF, 0, 1);
        LinkMgr::AddLink(body, node, LINK_ISECT_CRVSURF, 0, 1);
        // The second bound keeps the reading inside the buffer even if the reported count is
        // larger. A point that cannot be made is skipped and not counted.
        for (int32_t i = 0; i < count && i < kMostCrossings; ++i)
            if (PointClass* p = PointClass::PointClassAt(&points[static_cast<size_t>(i)])) {
                EnterResult(node, p, LINK_ISECT_CRVSURF);
                ++made;
            }
    }
    return made;
}

void SurfCmd_CurveSurfIntersect() {
    while (!gBreakFlag) {
        SelFilter curves = gSelect ? gSelect->filter : SelFilter();
        // Mode 1 for curves and 2 for bodies match the highlight values searched for afterwards;
        // that is how the two picks are told apart in the document.
        curves.selectMode = 1;
        SelFilter_Set(&curves, 1, SELF_ONLY);
        SelFilter bodies = BodyFilter();
        bodies.selectMode = 2;
        if (SurfCmd_Pick(curves, 1493) && !gBreakFlag && SurfCmd_Pick(bodies, 1494) &&
            !gBreakFlag) {
            UndoList* undo = DocUndo();
            if (undo)
                undo->InitList(SurfCmd_Text(kUndoCurveSurf).c_str(), 1);
            // Gathered first for the same reason as the bodies: SurfCmd_CurveHits adds entities to
            // the list during its work.
            std::vector<EntData*> picked;
            for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
                if (EntData* e = n->GetEnt(); e && !e->IsDeleted(255) &&
                                              e->GetCategory() == ENT_CATEGORY_CURVE &&
                                              e->Header.highlight == 1)
                    picked.push_back(e);
            for (EntData* curve : picked)
                SurfCmd_CurveHits(curve);
            if (undo)
                undo->CloseList();
        }
        SurfCmd_Deselect();
    }
}

void SurfCmdIntersect_Reset() {
    // The stored projection method is kept; only the Control state goes back.
    gImprint = 0;
    gImprintStamp = -1;
}
