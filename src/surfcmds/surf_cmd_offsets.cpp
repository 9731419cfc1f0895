// Offset and Blend: the face and edge picks, the offset surfaces and moved plane copies of one
// build, the blend between two edges, and the typed distance and value that rebuild them.
#include "surfcmds/surf_cmd_offsets.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/qen_list.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/selection/sel_hit.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "entities/surf_class.h"
#include "math/matrix3d.h"
#include "input/message_line.h"
#include "shell/program_flags.h"
#include "surfaces/asurf_class.h"
#include "surfaces/surf_regen.h"
#include "surfcmds/surf_palette.h"
#include "surfcmds/surf_quiet_kernel.h"

namespace {

// Turns picked faces, surfaces, planes and edge pairs into new geometry and changes it again when
// a number is typed into the entry bar. An Offset turn picks, builds and leaves the ids of its
// results in gOffsetResults; the typed handler resolves those ids, applies the distance and drops
// the list. A Blend turn picks edges and faces into a BlendInputs, builds from it and relies on
// the entry bar's entity to find the surface again. Both commands read their number from
// SurfCmd_Settings, install their handler before the pick loop and remove it afterwards.
constexpr uint32_t kUndoOffset = 1445;
constexpr uint32_t kUndoOffsetAgain = 1433;
constexpr uint32_t kUndoBlend = 1438;
constexpr uint32_t kUndoBlendValue = 1430;
constexpr uint32_t kLabelDistance = 222;
constexpr uint32_t kLabelBlend = 1503;
constexpr int16_t kMostOffsetPicks = 2000;

// The results of the last Offset build, held by id.
std::vector<int32_t> gOffsetResults;

// Walks the whole entity list for each id. Results are remembered by id because an entity can be
// deleted or undone between the build and the typed distance; such an id then finds nothing
// instead of leaving a stale pointer.
EntData* FindLive(int32_t id) {
    if (id <= 0)
        return nullptr;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (e && e->GetId() == id && !e->IsDeleted(255))
            return e;
    }
    return nullptr;
}

bool IsPlaneEntity(EntData* e) {
    return e != nullptr && e->IsType(0) == QEN_SURFACE && e->IsSubType(255) == kSurfPlaneSubtype;
}

void ShowDistance() {
    // The label text stays in a local string so that the pointer passed in labels is valid for the
    // whole SetFields call.
    const std::string label = SurfCmd_Text(kLabelDistance);
    const char* labels[1] = {label.c_str()};
    const double values[1] = {SurfCmd_Settings().offsetDistance};
    const uint8_t kinds[1] = {kEntryLength};
    EntryBar_SetFields(1, labels, values, kinds);
}

void ShowBlendValue() {
    const std::string label = SurfCmd_Text(kLabelBlend);
    const char* labels[1] = {label.c_str()};
    const double values[1] = {SurfCmd_Settings().blendValue};
    const uint8_t kinds[1] = {kEntryNumber};
    EntryBar_SetFields(1, labels, values, kinds);
}

// Every point of the plane moved along its normal by the distance.
void MovePlane(SurfClass* plane, double distance) {
    // The normal gives only the direction, the distance the length: normal (0, 0, 1) and distance
    // 2.5 move the point (1, 1, 0) to (1, 1, 2.5).
    const Pt3D step = Pt3DScaleToLength(plane->PlaneNormal, distance);
    const int32_t n = plane->GetNumPts();
    // A negative count is clamped to 0 before the cast, which would otherwise turn it into a huge
    // vector size.
    std::vector<Pt3D> points(static_cast<size_t>(std::max<int32_t>(n, 0)));
    for (int32_t i = 0; i < n; ++i) {
        plane->GetPts(&points[static_cast<size_t>(i)], i);
        points[static_cast<size_t>(i)] = points[static_cast<size_t>(i)] + step;
    }
    if (n > 0)
        plane->AssignPts(points.data(), n);
}

// A copy of the plane entity (its plane block, sizes, caps and points) moved by the distance
// along its normal; not in the document.
SurfClass* OffsetPlaneCopy(SurfClass* source, double distance) {
    // Works by cloning through a translation matrix, so the source keeps its points. The caller
    // owns the copy until it is added to the document.
    const Pt3D step = Pt3DScaleToLength(source->PlaneNormal, distance);
    Matrix3D move;
    move.Identity().Translate(step.x, step.y, step.z);
    EntData* copy = source->CloneTransformed(&move);
    if (copy == nullptr)
        return nullptr;
    EntData::CopyAttributes(source, copy);
    return static_cast<SurfClass*>(copy);
}

// The offset surface of one face of a solid (face id), or of a whole surface (face id 0);
// regenerated, not in the document. Null when it cannot be built.
ASurfClass* OffsetSurface(EntData* source, int32_t faceId, bool solid) {
    // The source is linked before Regenerate, so it is attached when the surface is computed. The
    // caller owns the returned surface until it enters the document.
    ASurfClass* s = SurfCmd_NewSurface(kSurfKindOffset);
    if (s == nullptr)
        return nullptr;
    s->Dimension[0] = SurfCmd_Settings().offsetDistance;
    // Only a solid needs to say which of its faces is meant; for a whole surface Dimension[1] is
    // left as SurfCmd_NewSurface made it.
    if (solid)
        s->Dimension[1] = faceId;
    LinkMgr::AddLink(source, s, LINK_SURFACE_OFFSET, 0, 1);
    if (s->Regenerate())
        return s;
    // The link is taken off before the delete, so the source is not left linked to a surface that
    // no longer exists.
    LinkMgr::UnlinkEntity(s, 0, 0);
    delete s;
    return nullptr;
}

}  // namespace

// ---- Offset -------------------------------------------------------------------------------

std::vector<EntData*> SurfCmd_OffsetResults() {
    // Keeps the build order and leaves out ids that no longer resolve, so the list can be shorter
    // than gOffsetResults.
    std::vector<EntData*> out;
    for (int32_t id : gOffsetResults)
        if (EntData* e = FindLive(id))
            out.push_back(e);
    return out;
}

int32_t SurfCmd_OffsetSelection() {
    if (gSelect == nullptr || DocEntities() == nullptr)
        return 0;
    // The picks and their face ids, before the selection goes.
    std::vector<std::pair<EntData*, std::vector<int32_t>>> picks;
    // Merges the hits into one entry per entity with its distinct face ids. Hits on solid A with
    // face 3, on A with faces 3 and 7, and on B without a face become A: {3, 7} and B: {}.
    for (int32_t i = 0; i < gSelect->GetCount(); ++i) {
        SelHit* hit = gSelect->Item(i);
        if (hit == nullptr || hit->entity == nullptr)
            continue;
        auto it = std::find_if(picks.begin(), picks.end(),
                               [&](const auto& p) { return p.first == hit->entity; });
        if (it == picks.end()) {
            picks.push_back({hit->entity, {}});
            // The iterator is taken anew because push_back may have moved the vector's storage.
            it = picks.end() - 1;
        }
        for (int32_t k = 0; k < hit->IndexCount(); ++k) {
            const int32_t face = hit->Index(k);
            if (face > 0 && std::find(it->second.begin(), it->second.end(), face) ==
                                it->second.end())
                it->second.push_back(face);
        }
    }
    SurfCmd_Deselect();
    gOffsetResults.clear();
    const SurfQuietKernel quiet;
    const double distance = SurfCmd_Settings().offsetDistance;
    std::vector<EntData*> made;
    UndoList* undo = DocUndo();
    bool open = false;
    // Takes one finished result into the document, the result list and the undo group. The group
    // is opened by the first result, so a selection that yields nothing leaves no empty undo step.
    auto enter = [&](EntData* result) {
        DocEntities()->Add(result);
        gOffsetResults.push_back(result->GetId());
        made.push_back(result);
        if (!open && undo) {
            undo->InitList(SurfCmd_Text(kUndoOffset).c_str(), 1);
            open = true;
        }
        SurfCmd_RecordCreated(result);
        result->Draw(1);
    };
    // Each entity takes one of three routes by its type, and other types are passed over. A solid
    // picked without a positive face id has an empty face list and gives nothing.
    for (auto& [entity, faces] : picks) {
        if (IsPlaneEntity(entity)) {
            if (SurfClass* copy = OffsetPlaneCopy(static_cast<SurfClass*>(entity), distance)) {
                copy->Changed();
                enter(copy);
            }
        } else if (entity->IsType(0) == QEN_ASURFACE) {
            // A surface is offset whole: one result however many of its faces were picked.
            if (ASurfClass* s = OffsetSurface(entity, 0, false))
                enter(s);
        } else if (entity->IsType(0) == QEN_SOLID) {
            for (int32_t face : faces)
                if (ASurfClass* s = OffsetSurface(entity, face, true))
                    enter(s);
        }
    }
    if (open)
        undo->CloseList();
    if (!made.empty()) {
        // The typed handler does nothing while the bar has no entity, so this is what lets a typed
        // distance reach the new results.
        EntryBar_SetEntity(made.front());
        if (gSelect)
            for (EntData* e : made)
                gSelect->SelectEntity(e, 0, 1, 0);
    }
    return static_cast<int32_t>(made.size());
}

void SurfCmd_OffsetTyped(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t*,
                         int16_t, int16_t reason) {
    SurfCmdSettings& settings = SurfCmd_Settings();
    // A field that is not one finite number keeps the distance.
    if (!SurfCmd_FieldNumber(texts, 0, &settings.offsetDistance))
        return;
    // The new distance is already stored at this point. Returning here leaves the result list as
    // it is, so a later call with reason 0 can still apply it.
    if (reason != 0 || EntryBar_GetEntity() == nullptr)
        return;
    const std::vector<EntData*> results = SurfCmd_OffsetResults();
    // Emptied once the results are resolved, so they take a typed distance once. A surface is
    // rebuilt at the new distance from its source, but a plane copy moves on from where it is:
    // built at 2 and given 3, it ends 5 away.
    gOffsetResults.clear();
    if (results.empty())
        return;
    const double distance = settings.offsetDistance;
    const SurfQuietKernel quiet;
    UndoList* undo = DocUndo();
    if (undo)
        undo->InitList(SurfCmd_Text(kUndoOffsetAgain).c_str(), 1);
    for (EntData* e : results) {
        // Draw(4) has to run while the entity still has its old shape; Draw(1) follows after the
        // change.
        e->Draw(4);
        if (auto* s = dynamic_cast<ASurfClass*>(e)) {
            // The undo record is taken before Dimension[0] is written, so that it holds the former
            // distance.
            s->UndoAction(UNDO_MISC_DATA, 0);
            const double before = s->Dimension[0];
            s->Dimension[0] = distance;
            // A distance the face cannot be offset by leaves the surface as it was.
            if (!s->Regenerate()) {
                s->Dimension[0] = before;
                s->Regenerate();
            }
        } else if (auto* plane = dynamic_cast<SurfClass*>(e)) {
            plane->UndoAction(UNDO_PTS, 0);
            MovePlane(plane, distance);
            plane->Changed();
        }
        e->Draw(1);
    }
    if (undo)
        undo->CloseList();
    ShowDistance();
}

void SurfCmd_Offset() {
    ShowDistance();
    EntryBar_SetHandler(SurfCmd_OffsetTyped, 1);
    // A copy of the selection's filter is changed, so the filter stored in the selection stays as
    // it was. SELF_ONLY has to come first, as the SELF_SET calls then add further types to it.
    SelFilter filter = gSelect ? gSelect->filter : SelFilter();
    filter.requiredCount = 1;
    filter.maxCount = kMostOffsetPicks;
    SelFilter_Set(&filter, QEN_ASURFACE, SELF_ONLY);
    SelFilter_Set(&filter, QEN_SURFACE, SELF_SET);
    SelFilter_Set(&filter, QEN_SOLID, SELF_SET);
    filter.pickFlags = 4;
    gOffsetResults.clear();
    // A pick that fails without raising the break flag simply leads to the next prompt.
    while (!gBreakFlag) {
        if (SurfCmd_Pick(filter, 1473)) {
            ShowDistance();
            SurfCmd_OffsetSelection();
        }
    }
    SurfCmd_Deselect();
    gOffsetResults.clear();
    EntryBar_SetHandler(nullptr, 0);
}

// ---- Blend --------------------------------------------------------------------------------

bool SurfCmd_PickBlendInputs(BlendInputs* in) {
    // Picks in two rounds: first the edges on surfaces, solids or curves of type 1, then a face
    // for each end that lies on a solid.
    if (in == nullptr || gSelect == nullptr)
        return false;
    *in = BlendInputs();
    SelFilter filter = gSelect->filter;
    SelFilter_Set(&filter, QEN_ASURFACE, SELF_ONLY);
    SelFilter_Set(&filter, QEN_SOLID, SELF_SET);
    SelFilter_Set(&filter, 1, SELF_SET);
    filter.pickFlags = 2;
    filter.requiredCount = 2;
    if (!SurfCmd_Pick(filter, 1460))
        return false;
    qenList picked;
    Select_CollectSelected(1, &picked);
    if (picked.GetCount() < 2)
        return false;
    for (int32_t i = 0; i < picked.GetCount(); ++i)
        in->entities.push_back(static_cast<EntData*>(picked.GetItem(i)));
    // The edges come from the first and the last item. With three items these are items 0 and 2,
    // while all the picked entities still go into the inputs.
    const int32_t last = gSelect->GetCount() - 1;
    in->edges[0] = gSelect->Item(0)->Index(0);
    in->edges[1] = gSelect->Item(last)->Index(0);
    // Both end entities are noted now, because the face picks below reuse gSelect and its item 0
    // then is a face.
    EntData* ends[2] = {gSelect->ItemEntity(0), gSelect->ItemEntity(last)};
    SelFilter faces = gSelect->filter;
    SelFilter_Set(&faces, QEN_SOLID, SELF_ONLY);
    faces.pickFlags = 4;
    faces.requiredCount = 1;
    for (int i = 0; i < 2; ++i) {
        // An end that is not a solid is not asked for a face and keeps face id 0.
        if (ends[i] == nullptr || ends[i]->IsType(0) != QEN_SOLID)
            continue;
        const bool got = SurfCmd_Pick(faces, 2078) && !gBreakFlag;
        if (got)
            in->faces[i] = gSelect->Item(0)->Index(0);
        // Without a face on the second solid the edges still make a blend.
        else if (i == 0)
            return false;
    }
    // A break during the second face pick gets past the loop and is turned into a refusal here.
    return !gBreakFlag;
}

ASurfClass* SurfCmd_MakeBlend(const BlendInputs& in) {
    const double value = SurfCmd_Settings().blendValue;
    if (value == 0.0 || in.entities.size() < 2)
        return nullptr;
    const SurfQuietKernel quiet;
    ASurfClass* s = SurfCmd_NewSurface(kSurfKindBlend);
    if (s == nullptr)
        return nullptr;
    // One blend value serves both Dimension slots; slots 2 and 3 take the edge ids, 4 and 5 the
    // face ids, with 0 for an end without a face.
    s->Dimension[0] = s->Dimension[1] = value;
    s->OptionValue[0] = 1;
    s->OptionValue[1] = 0;
    s->Dimension[2] = in.edges[0];
    s->Dimension[3] = in.edges[1];
    s->Dimension[4] = in.faces[0];
    s->Dimension[5] = in.faces[1];
    s->FaceId = 1;
    s->KindValue2 = 0;
    SurfInputs inputs;
    for (EntData* e : in.entities)
        inputs.push_back({e, false});
    SurfCmd_LinkInputs(s, inputs, LINK_BLEND_SURF);
    // From here on only the returned pointer is used, since null means that no blend came out of
    // s.
    ASurfClass* done = SurfCmd_Commit(s, inputs, kUndoBlend);
    if (done != nullptr) {
        // The setting is read back from the finished surface, so the bar shows the value the blend
        // really holds.
        SurfCmd_Settings().blendValue = done->Dimension[0];
        ShowBlendValue();
    }
    return done;
}

void SurfCmd_BlendTyped(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t*,
                        int16_t, int16_t reason) {
    SurfCmdSettings& settings = SurfCmd_Settings();
    // A field that is not one finite number keeps the value.
    if (!SurfCmd_FieldNumber(texts, 0, &settings.blendValue))
        return;
    // The blend to change is whatever the bar holds. An empty bar, another class or another
    // surface kind leaves just the stored value changed.
    auto* s = dynamic_cast<ASurfClass*>(EntryBar_GetEntity());
    if (reason != 0 || s == nullptr || s->IsSubType(255) != kSurfKindBlend)
        return;
    const SurfQuietKernel quiet;
    s->Draw(4);
    if (UndoList* undo = DocUndo()) {
        // The group is closed before the rebuild, so that on failure Undo_DoUndo has a complete
        // newest step to take back.
        undo->InitList(SurfCmd_Text(kUndoBlendValue).c_str(), 1);
        s->UndoAction(UNDO_MISC_DATA, 0);
        undo->CloseList();
    }
    s->Dimension[0] = s->Dimension[1] = settings.blendValue;
    s->OptionValue[0] = 1;
    s->OptionValue[1] = 0;
    if (s->Regenerate())
        s->Draw(1);
    else
        Undo_DoUndo(0);
    // Reached after success and after failure alike: the setting follows the surface, so a refused
    // value does not stay behind in the bar.
    settings.blendValue = s->Dimension[0];
    ShowBlendValue();
}

void SurfCmd_Blend() {
    ShowBlendValue();
    EntryBar_SetHandler(SurfCmd_BlendTyped, 1);
    int32_t lastId = 0;
    while (!gBreakFlag) {
        // The last blend is looked up by id in each turn, since an undo may have removed it since
        // the turn before.
        if (ASurfClass* last = SurfCmd_FindSurface(lastId))
            EntryBar_SetEntity(last);
        BlendInputs in;
        if (SurfCmd_PickBlendInputs(&in))
            if (ASurfClass* made = SurfCmd_MakeBlend(in))
                lastId = made->GetId();
        SurfCmd_Deselect();
    }
    EntryBar_SetHandler(nullptr, 0);
}

void SurfCmdOffsets_Reset() { gOffsetResults.clear(); }
