// The thin extrusion (picked curves, or the plane of their sketch, pushed along a vector into a
// thin-walled solid) and the Loft between a face of one solid and a face of another, with
// their value-entry bar callbacks.
#include "solidcmds/solid_crv.h"

#include <string>

#include "base/document_units.h"
#include "base/qen_list.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/selection/sel_hit.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "input/input_event.h"
#include "input/message_line.h"
#include "input/tool_events.h"
#include "shell/app_context.h"
#include "shell/program_flags.h"
#include "shell/win_layer.h"
#include "solids/features/local_op_regen.h"
#include "solids/features/other_regen.h"
#include "solids/solid_class.h"
#include "solids/features/solid_stitch_loft.h"

namespace {

// Builds thin-walled solids and face-to-face lofts from picks and lets the entry bar edit them.
// Both builds fill the solid's dimensions, link its inputs, add it to the document and regenerate
// it; the undo group opens only on success, while a failure unlinks the solid and marks it
// deleted. A thin solid can come from two picked points in the command loop or from typed values
// through the bar callback, which tells the loop so by setting gBreakFlag to
// kBreakSolidFromValues. SolidCrv_Values carries the vector, the numbers and the last ids between
// commands, callbacks and builds.
constexpr uint32_t kUndoThin = 1060;
constexpr uint32_t kUndoThinEdit = 1057;
constexpr uint32_t kUndoLoft = 2062;
constexpr uint32_t kUndoLoftEdit = 1430;
constexpr uint32_t kPromptThin = 1058;
constexpr uint32_t kPromptThinPoints = 1059;
constexpr uint32_t kPromptLoft = 2061;
constexpr uint32_t kLabelLoft = 1503;
constexpr int16_t kCursorTwoPoints = 87;
constexpr int16_t kCursorDefault = 38;

// Both callers have already added the solid to the document, so it is marked deleted and not
// destroyed. The solid must not be null.
void FreeSolid(SolidClass* solid) {
    LinkMgr::UnlinkEntity(solid, 0, 0);
    solid->SetDeleted(1);
}

// The entry bar's current solid when it is of the kind; null otherwise.
SolidClass* BarSolidOfKind(uint8_t kind) {
    EntData* e = EntryBar_GetEntity(1);
    // The kind has to match because the same Dim slot means different things: Dim[1] is the
    // thickness of a thin solid but a copy of the loft value in a loft.
    if (e == nullptr || !e->IsType(QEN_SOLID) || static_cast<SolidClass*>(e)->GetKind() != kind)
        return nullptr;
    return static_cast<SolidClass*>(e);
}

// The selected entities in selection order, without the solid.
void SelectedExcept(const EntData* except, qenList* out) {
    qenList selected;
    Select_CollectSelected(1, &selected);
    for (int32_t i = 0; i < selected.GetCount(); ++i) {
        auto* e = static_cast<EntData*>(selected.GetItem(i));
        // `except` may be null, and then nothing live is left out.
        if (e != nullptr && e != except && !e->IsDeleted(255))
            out->Append(e);
    }
}

}  // namespace

// Links either the sketch or the curves, never both. An empty list adds no link at all.
void SolidCrv_LinkThinInputs(qenList* inputs, SolidClass* solid) {
    if (inputs->GetCount() == 0)
        return;
    auto* first = static_cast<EntData*>(inputs->GetItem(0));
    EntData* sketch = nullptr;
    // Only the first input is asked for its sketch. If that is a live kernel surface, it alone is
    // linked and stands for the whole list; otherwise each input gets its own link.
    if (LinkMgr::GetChild(first->Links, LINK_SKETCH, 1, &sketch) && sketch != nullptr &&
        !sketch->IsDeleted(255) && sketch->IsType(0) == QEN_ASURFACE) {
        LinkMgr::AddLink(sketch, solid, LINK_SOLID_THIN, 0, 1);
        return;
    }
    for (int32_t i = 0; i < inputs->GetCount(); ++i)
        LinkMgr::AddLink(static_cast<EntData*>(inputs->GetItem(i)), solid, LINK_SOLID_THIN, 0, 1);
}

namespace {

// Adds and regenerates a linked thin solid; one undo step on success, nothing left on failure.
bool FinishThin(SolidClass* solid, const Pt3D& vector) {
    DocEntities()->Add(solid);
    // A rebuild that reports success but leaves no body is treated as a failure too.
    if (!solid->Regenerate() || solid->Body == nullptr) {
        FreeSolid(solid);
        return false;
    }
    if (UndoList* undo = DocUndo())
        undo->InitList(SolidCrv_Text(kUndoThin), 1);
    SolidCrv_RecordCreated(solid);
    solid->Draw(1);
    if (UndoList* undo = DocUndo())
        undo->CloseList();
    SolidCrvValues& v = SolidCrv_Values();
    v.lastThinId = solid->GetId();
    // This call also stores the vector, length and thickness in SolidCrv_Values, so the next thin
    // solid starts from the values of this one.
    SolidCrv_ShowThinFields(vector, vector.Length(), v.thinThickness);
    return true;
}

// Fits the shared field code to the bar's callback signature. The false means that the values are
// to be applied, not just parsed.
void ThinCallback(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t*,
                  int16_t edited, int16_t) {
    SolidCrv_ThinFieldsChanged(texts, edited, false);
}

void LoftCallback(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t*,
                  int16_t edited, int16_t) {
    SolidCrv_LoftFieldsChanged(texts, edited, false);
}

}  // namespace

// ---- Thin extrusion -------------------------------------------------------------------------

SolidClass* SolidCrv_NewThinSolid(const Pt3D& vector, double thickness, int16_t side) {
    // The solid comes back without links and outside the document: the caller links the inputs and
    // then calls FinishThin. Registration is done here so that it precedes the first Regenerate.
    LocalOpRegen_EnsureRegistered();
    auto* solid = new SolidClass();
    solid->SetKind(SOLID_KIND_THIN);
    // The length is stored beside the vector it belongs to, so the two must change together. A
    // vector of (3, 0, 4) gives Dim[0] = 5 and Dim[4] to Dim[6] = 3, 0, 4.
    solid->Dim[0] = vector.Length();
    solid->Dim[1] = thickness;
    solid->Dim[4] = vector.x;
    solid->Dim[5] = vector.y;
    solid->Dim[6] = vector.z;
    solid->S1 = side;
    return solid;
}

// More than a display: it overwrites the remembered vector, length and thickness. The vector is
// not scaled to the length here, so callers must pass a pair that agrees.
void SolidCrv_ShowThinFields(const Pt3D& vector, double length, double thickness) {
    SolidCrvValues& v = SolidCrv_Values();
    v.vector = vector;
    v.length = length;
    v.thinThickness = thickness;
    std::string texts[5] = {SolidCrv_Text(150), SolidCrv_Text(151), SolidCrv_Text(152),
                            SolidCrv_Text(236), SolidCrv_Text(222)};
    const char* labels[5];
    for (int i = 0; i < 5; ++i)
        labels[i] = texts[i].c_str();
    const double values[5] = {vector.x, vector.y, vector.z, length, thickness};
    const uint8_t kinds[5] = {8, 9, 10, 11, 11};
    EntryBar_SetFields(5, labels, values, kinds);
}

// Reads all five fields, then either edits the thin solid in the bar or, when there is none and
// the command is running, builds a new one from the selection. With parseOnly it stops after
// storing and checking the numbers.
void SolidCrv_ThinFieldsChanged(const char* texts, int16_t changed, bool parseOnly) {
    SolidCrvValues& v = SolidCrv_Values();
    double x = v.vector.x, y = v.vector.y, z = v.vector.z;
    SolidCrv_FieldNumber(texts, 0, &x);
    SolidCrv_FieldNumber(texts, 1, &y);
    SolidCrv_FieldNumber(texts, 2, &z);
    double typedLength = v.length;
    SolidCrv_FieldNumber(texts, 3, &typedLength);
    SolidCrv_FieldNumber(texts, 4, &v.thinThickness);
    v.vector = Pt3D(x, y, z);
    v.length = typedLength;
    // A zero vector has no direction that could be scaled to a length, so it ends here with a
    // beep.
    if (x == 0.0 && y == 0.0 && z == 0.0) {
        Win_Beep();
        return;
    }
    // A zero length is refused here only when the length is the field being edited, because only
    // then is the vector scaled to it.
    if (changed == 3 && typedLength == 0.0) {
        Win_Beep();
        return;
    }
    if (parseOnly)
        return;
    Pt3D vector(x, y, z);
    double length = vector.Length();
    // An edited length keeps the direction: (3, 0, 4) with 10 typed becomes (6, 0, 8). When
    // another field was edited the length follows the vector, so (0, 0, 7) gives 7 whatever the
    // length field showed.
    if (changed == 3) {
        vector = Pt3DScaleToLength(vector, typedLength);
        length = typedLength;
    }
    if (SolidClass* solid = BarSolidOfKind(SOLID_KIND_THIN)) {
        v.length = length;
        solid->Draw(4);
        if (UndoList* undo = DocUndo()) {
            // The old dimensions are recorded before any of them changes, since Undo_DoUndo below
            // relies on this step when the rebuild fails.
            undo->InitList(SolidCrv_Text(kUndoThinEdit), 1);
            solid->UndoAction(UNDO_MISC_DATA, 0);
            undo->CloseList();
        }
        solid->Dim[0] = length;
        solid->Dim[1] = v.thinThickness;
        solid->Dim[4] = vector.x;
        solid->Dim[5] = vector.y;
        solid->Dim[6] = vector.z;
        if (solid->Regenerate()) {
            solid->Draw(1);
            SolidCrv_ShowThinFields(vector, length, v.thinThickness);
        } else {
            Undo_DoUndo(0);
        }
        return;
    }
    // Without this test, typing in the bar outside the command would turn the current selection
    // into a solid.
    if (!SolidCrv_CommandActive())
        return;
    // SolidCrv_ThinFromSelection scales the vector to this length. After an edit of x, y or z the
    // old length would cancel the change, so the vector's own length is taken; after an edit of
    // length or thickness the length field stands.
    v.length = (changed == 3 || changed == 4) ? typedLength : length;
    SolidCrv_ThinFromSelection();
}

void SolidCrv_ThinFromSelection() {
    if (Select_Count(1) == 0 || DocEntities() == nullptr)
        return;
    SolidCrvValues& v = SolidCrv_Values();
    const Pt3D vector = Pt3DScaleToLength(v.vector, v.length);
    if (vector.Length() <= 0.0)
        return;
    qenList inputs;
    SelectedExcept(nullptr, &inputs);
    if (inputs.GetCount() == 0)
        return;
    SolidClass* solid = SolidCrv_NewThinSolid(vector, v.thinThickness, 2);
    for (int32_t i = 0; i < inputs.GetCount(); ++i)
        LinkMgr::AddLink(static_cast<EntData*>(inputs.GetItem(i)), solid, LINK_SOLID_THIN, 0, 1);
    if (!FinishThin(solid, vector))
        return;
    SolidCrv_SetBarSolid(solid);
    // Makes the pick or point input of SolidCrv_ThinExtrude count as broken off, so the same turn
    // does not build a second solid. The loop then clears this value and goes on.
    gBreakFlag = kBreakSolidFromValues;
}

void SolidCrv_ThinExtrude() {
    SolidCrvValues& v = SolidCrv_Values();
    // Applies to the first run only. Both cases give the same wall, 10 mm or 1 cm, converted
    // because the thickness is remembered in inches.
    if (v.thinFirstRun) {
        v.thinFirstRun = false;
        const int16_t unit = GetCurrentUnit();
        if (unit == kUnitMillimeters || unit == kUnitCentimeters)
            v.thinThickness = UnitsToInches(unit == kUnitMillimeters ? 10.0 : 1.0, unit);
    }
    EntryBar_SetActive(0);
    SolidCrv_SetKeyHook(SolidCrv_CycleSideOption);
    SolidCrv_ShowThinFields(Pt3DScaleToLength(v.vector, v.length), v.length, v.thinThickness);
    EntryBar_SetHandler(ThinCallback, 1);
    // From here until the matching false below, typed values may build a solid from the selection.
    SolidCrv_SetCommandActive(true);
    while (!gBreakFlag) {
        SolidCrv_Prompt(kPromptThin);
        SolidClass* last = SolidCrv_FindSolid(v.lastThinId);
        SolidCrv_SetBarSolid(last);
        SelFilter filter = gSelect != nullptr ? gSelect->filter : SelFilter();
        SelFilter_Set(&filter, 1, SELF_SET);
        // Curves selected before the command are taken without a click; the last thin solid,
        // selected as the bar's entity, is not a profile.
        filter.useHighlighted = SolidCrv_HasProfilePreselection() ? 1 : 0;
        qenList inputs;
        if (gSelect != nullptr && gSelect->Pick(&filter, 0, 0) && !gBreakFlag)
            SelectedExcept(last, &inputs);
        if (inputs.GetCount() > 0) {
            EVT_SetToolCursor(kCursorTwoPoints);
            SolidCrv_Prompt(kPromptThinPoints);
            InputEvent input(2, 2);
            input.Collect(0);
            EVT_SetToolCursor(kCursorDefault);
            Pt3D a, b;
            const bool taken = !gBreakFlag && input.count >= 2;
            if (taken) {
                input.GetPts(&a, 0);
                input.GetPts(&b, 1);
            }
            // Means something only when `taken` is true; it is not used otherwise.
            const Pt3D vector = b - a;
            // The inputs are looked up again: the point input ran the event loop.
            qenList live;
            for (int32_t i = 0; i < inputs.GetCount(); ++i)
                if (auto* e = static_cast<EntData*>(inputs.GetItem(i)); !e->IsDeleted(255))
                    live.Append(e);
            // Two equal points give a zero vector, and inputs deleted in the meantime may leave
            // nothing to link. In both cases the turn ends without a solid and the selection is
            // emptied.
            if (taken && vector.Length() > 0.0 && live.GetCount() > 0) {
                SolidClass* solid = SolidCrv_NewThinSolid(vector, v.thinThickness, 2);
                SolidCrv_LinkThinInputs(&live, solid);
                // Emptied before FinishThin, so that the picked curves are gone from the selection
                // by the time the new solid becomes the bar's entity.
                SolidCrv_EmptySelection();
                if (FinishThin(solid, vector))
                    SolidCrv_SetBarSolid(solid);
            } else {
                SolidCrv_EmptySelection();
            }
        }
        // Only this value is cleared. Any other break stays set and ends the loop.
        if (gBreakFlag == kBreakSolidFromValues)
            gBreakFlag = 0;  // the callback's solid is the last thin solid already
    }
    SolidCrv_SetCommandActive(false);
    EntryBar_SetHandler(nullptr, 0);
    EntryBar_SetActive(1);
    SolidCrv_SetKeyHook(nullptr);
}

// ---- Loft -----------------------------------------------------------------------------------

void SolidCrv_ShowLoftField() {
    const std::string label = SolidCrv_Text(kLabelLoft);
    const char* labels[1] = {label.c_str()};
    const double values[1] = {SolidCrv_Values().loftValue};
    const uint8_t kinds[1] = {kEntryNumber};
    EntryBar_SetFields(1, labels, values, kinds);
}

// The value is remembered even when there is no loft to edit, and the next SolidCrv_NewLoft then
// starts from it.
void SolidCrv_LoftFieldsChanged(const char* texts, int16_t, bool parseOnly) {
    SolidCrvValues& v = SolidCrv_Values();
    double value = v.loftValue;
    SolidCrv_FieldNumber(texts, 0, &value);
    v.loftValue = value;
    SolidClass* loft = BarSolidOfKind(SOLID_KIND_FACE_LOFT);
    if (parseOnly || loft == nullptr)
        return;
    loft->Draw(4);
    if (UndoList* undo = DocUndo()) {
        undo->InitList(SolidCrv_Text(kUndoLoftEdit), 1);
        loft->UndoAction(UNDO_MISC_DATA, 0);
        undo->CloseList();
    }
    // One field drives both dimensions, so they stay equal here just as in SolidCrv_NewLoft.
    loft->Dim[0] = value;
    loft->Dim[1] = value;
    if (loft->Regenerate())
        loft->Draw(1);
    else
        Undo_DoUndo(0);
    // Runs after either outcome. When a rebuild fails and is undone, the bar goes back to the
    // value the loft really has.
    v.loftValue = loft->Dim[0];
    SolidCrv_ShowLoftField();
}

// Both entities must be solids, though they may be the same one. The face ids are stored in the
// order of the links, RefId1 for the first solid and RefId2 for the second.
SolidClass* SolidCrv_NewLoft(EntData* first, int32_t firstFace, EntData* second,
                             int32_t secondFace) {
    if (first == nullptr || second == nullptr || !first->IsType(QEN_SOLID) ||
        !second->IsType(QEN_SOLID) || DocEntities() == nullptr)
        return nullptr;
    OtherRegen_Register();
    SolidCrvValues& v = SolidCrv_Values();
    auto* loft = new SolidClass();
    loft->SetKind(SOLID_KIND_FACE_LOFT);
    loft->Dim[0] = v.loftValue;
    loft->Dim[1] = v.loftValue;
    loft->RefId1 = firstFace;
    loft->RefId2 = secondFace;
    LinkMgr::AddLink(first, loft, LINK_SOLID_LOFT, 0, 4);
    LinkMgr::AddLink(second, loft, LINK_SOLID_LOFT, 0, 1);
    DocEntities()->Add(loft);
    if (!loft->Regenerate() || loft->Body == nullptr) {
        FreeSolid(loft);
        return nullptr;
    }
    if (UndoList* undo = DocUndo())
        undo->InitList(SolidCrv_Text(kUndoLoft), 1);
    SolidCrv_RecordCreated(loft);
    first->Draw(0);
    first->UndoAction(UNDO_FLAG, 2);
    // For two faces of one solid the flag change is recorded once and not twice.
    if (second != first) {
        second->Draw(0);
        second->UndoAction(UNDO_FLAG, 2);
    }
    if (UndoList* undo = DocUndo())
        undo->CloseList();
    loft->Draw(1);
    SolidCrv_SetBarSolid(loft);
    // Lets the next turn of SolidCrv_Loft find this loft, both to edit it through the bar and to
    // pass over it among the picks.
    v.lastLoftId = loft->GetId();
    return loft;
}

void SolidCrv_Loft() {
    SolidCrv_ShowLoftField();
    EntryBar_SetHandler(LoftCallback, 1);
    while (!gBreakFlag) {
        SolidClass* last = SolidCrv_FindSolid(SolidCrv_Values().lastLoftId);
        SolidCrv_SetBarSolid(last);
        SolidCrv_Prompt(kPromptLoft);
        if (gSelect == nullptr)
            break;
        SelFilter filter = gSelect->filter;
        SelFilter_Set(&filter, QEN_SOLID, SELF_ONLY);
        filter.pickFlags = SOLID_PICK_FACES;
        filter.requiredCount = 2;
        filter.multiPrompt = 0;
        // A failed pick goes back to the loop test, which asks again unless the command was broken
        // off.
        if (!gSelect->Pick(&filter, 0, 0) || gBreakFlag)
            continue;
        // The two picks in order; the last loft, selected as the bar's entity, is passed over.
        EntData* solids[2] = {nullptr, nullptr};
        int32_t faces[2] = {0, 0};
        int n = 0;
        SelHit* firstHit = nullptr;
        for (int32_t i = 0; i < gSelect->GetCount() && n < 2; ++i) {
            SelHit* hit = gSelect->Item(i);
            if (hit == nullptr || hit->entity == nullptr || hit->entity == last ||
                hit->entity->IsDeleted(255))
                continue;
            if (n == 0)
                firstHit = hit;
            solids[n] = hit->entity;
            // A hit that names no face gets id 0; it still counts as one of the two picks.
            faces[n] = (hit->kind == 5 || hit->kind == 6) && hit->IndexCount() > 0 ? hit->Index(0) : 0;
            ++n;
        }
        // Two faces of one solid are one item with two ids.
        if (n == 1 && firstHit->IndexCount() >= 2) {
            solids[1] = solids[0];
            faces[1] = firstHit->Index(1);
            n = 2;
        }
        // With fewer than two usable faces nothing is built and the loop asks again.
        if (n == 2)
            SolidCrv_NewLoft(solids[0], faces[0], solids[1], faces[1]);
    }
    SolidCrv_EmptySelection();
    EntryBar_SetHandler(nullptr, 0);
}
