// The Ordinates tool: its two kinds on the message line, the point input that makes the base
// ordinate and the linked ordinates, and the text field.
#include "dimcmds/dim_tools_ordinate.h"

#include <cstring>
#include <string>

#include "curves/tool_opts.h"
#include "dimcmds/dim_text_drag.h"
#include "dimensions/dim_defaults.h"
#include "dimensions/dim_layer.h"
#include "dimensions/dimen_class.h"
#include "display/views/view_draw_marks.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "input/draft_asst.h"
#include "input/input_event.h"
#include "input/message_line.h"
#include "input/tool_events.h"
#include "shell/app_context.h"
#include "shell/program_flags.h"
#include "shell/ui_text.h"
#include "workplane/cp_class.h"

namespace {

// Makes ordinates from inside the point-input hook: the surrounding loop just restarts the same
// two-point record until the break flag rises. The first click of a run creates the base ordinate,
// and later clicks create ordinates linked to it. gBase carries the base between clicks and is
// cleared at both ends of a run. The text field's handler stores the default text and, on Enter,
// also changes the ordinate the entry bar holds.
constexpr int16_t kDefaultCursor = 38;
constexpr int16_t kModeX = 77;
constexpr int16_t kModeY = 78;
constexpr uint8_t kLinkOrdinateBase = 46;
constexpr int16_t kFlagBase = 0x10;
constexpr uint32_t kLabelText = 439;
constexpr uint32_t kUndoRetext = 3261;

// Cursors, prompts and undo text by kind (96, 97).
struct Row {
    int16_t firstCursor, nextCursor;
    uint32_t firstPrompt, basePrompt, nextPrompt;
    uint32_t undo;
};
// Row 0 serves kind 96 and row 1 kind 97. RowOf maps any other kind to row 0, so the reference it
// returns is valid.
constexpr Row kRows[2] = {
    {39, 40, 444, 442, 443, 3259},
    {41, 42, 447, 445, 446, 3260},
};
const Row& RowOf(uint8_t kind) { return kRows[kind == kDimOrdinateY ? 1 : 0]; }

// Refers to an entity held by the document and does not own it. Read it through LiveBase, which
// drops it once it is deleted.
DimenClass* gBase = nullptr;

void Prompt(uint32_t text) { MsgLine_Show(1, 0, Menu_Text(text).c_str()); }

void ClearSecondHook() {
    if (gAppContext)
        gAppContext->SetCallback2(nullptr);
}

// Everything but 1 becomes 0, so a field number or stored option out of range selects the X kind.
int16_t ValidKind(int32_t k) { return k == 1 ? 1 : 0; }

void ShowTextField() {
    // Label and text are held in named strings because the array passes bare pointers into them.
    const std::string label = Menu_Text(kLabelText);
    const std::string text = DimDefaultsValues().ordinateText;
    const char* texts[2] = {label.c_str(), text.c_str()};
    const double values[1] = {0.0};
    const uint8_t kinds[1] = {kEntryText};
    EntryBar_SetFields(1, texts, values, kinds);
}

// The base ordinate stays the base only while it lives in the document.
DimenClass* LiveBase() {
    if (gBase && gBase->IsDeleted(255) != 0)
        gBase = nullptr;
    return gBase;
}

// The point-input hook; the record's user value is the kind. Each finished click makes one
// ordinate; the cursor's moves drag the text of the selected dimension.
void InputHook(InputEvent* input, Pt3D* point, int16_t phase) {
    if (!input || !point || phase == 20 || phase == 2)
        return;
    const auto kind = static_cast<uint8_t>(input->userValue);
    const Row& row = RowOf(kind);
    // A phase 3 or 4 call with a point in the record creates an ordinate at once, without waiting
    // for the record to fill.
    if (phase == 3 || phase == 4) {
        if (input->count <= 0)
            return;
        DimenClass* base = LiveBase();
        // With no live base, the first click is marked with a square and the prompt changes to the
        // base one. Other clicks get the next-ordinate prompt.
        if (!base && input->count == 1) {
            Pt3D p = *point;
            input->GetPts(&p, 0);
            ViewDrawPointSquare(&p, 2);
            EVT_SetToolCursor(row.nextCursor);
            Prompt(row.basePrompt);
        } else {
            Prompt(row.nextPrompt);
        }
        Pt3D p1;
        input->GetPts(&p1, input->count - 1);
        // The datum is the live base's first point, or else the first point of this input. A first
        // click at (2,1) therefore has datum and measured point both at (2,1); a later click at
        // (7,4) has datum (2,1) and measured point (7,4).
        Pt3D p0 = p1;
        if (base && base->HasPts())
            base->GetPts(&p0, 0);
        else
            input->GetPts(&p0, 0);
        DimenClass* made = OrdinateTool_Create(kind, p0, p1, base);
        // If the base was deleted during the run, the ordinate just made takes its place and later
        // clicks measure from it.
        if (!base)
            gBase = made;
        return;
    }
    if (phase != 0 || !gSelect || gSelect->GetCount() < 1)
        return;
    // The trail is filled from the base's second point just when it is empty, so an existing trail
    // is kept.
    if (DimenClass* b = LiveBase(); b && DraftAsst::TrailCount() == 0 && b->GetNumPts() > 1) {
        Pt3D trail;
        b->GetPts(&trail, 1);
        DraftAsst::SetTrail(&trail, 1);
    }
    if (auto* d = dynamic_cast<DimenClass*>(gSelect->ItemEntity(0)))
        DimTool_HoverText(d, *point, false);
}

}  // namespace

DimenClass* OrdinateTool_Base() { return LiveBase(); }

void OrdinateTool() {
    if (gMsgLine) {
        *gMsgLine = MessageLine();
        gMsgLine->UpdateLayout();
        gMsgLine->SetField(kMsgFieldPictureButton, 0, 1, 1127, 0, "", Menu_Text(3296).c_str());
        gMsgLine->SetField(kMsgFieldPictureButton, 1, 1, 1132, 0, "", Menu_Text(3304).c_str());
        gMsgLine->clickedField = static_cast<uint8_t>(ValidKind(gLastOrdOption));
        gMsgLine->ResetFocusField();
        MsgLine_Draw();
    }
    while (!gBreakFlag) {
        // OrdinateTool_Input returns once the break flag is up, so a pass for another kind needs
        // the flag down again when the loop tests it, after ClearPendingCancel.
        const int16_t kind = gMsgLine ? ValidKind(gMsgLine->clickedField) : ValidKind(gLastOrdOption);
        gLastOrdOption = kind;
        ClearSecondHook();
        OrdinateTool_Input(kind == 0 ? kModeX : kModeY);
        MessageLine::ClearPendingCancel();
    }
    if (gMsgLine)
        gMsgLine->Clear();
    ClearSecondHook();
}

void OrdinateTool_Input(int16_t mode) {
    const uint8_t kind = mode == kModeY ? kDimOrdinateY : kDimOrdinateX;
    const Row& row = RowOf(kind);
    ShowTextField();
    EntryBar_SetHandler(OrdinateTool_OnTextField, 1);
    InputEvent input(2, 2);
    input.feedback = InputHook;
    input.userValue = kind;
    if (gSelect)
        gSelect->DeselectAll(1);
    // Must come before the first input, because the hook reads gBase during it and would link new
    // ordinates to the previous run's base.
    gBase = nullptr;
    EVT_SetToolCursor(row.firstCursor);
    Prompt(row.firstPrompt);
    input.CollectPlanePoints(1);
    while (!gBreakFlag) {
        // Hands the bar back to the base before each further input; OrdinateTool_Create then gives
        // it the newest ordinate.
        if (DimenClass* base = LiveBase())
            EntryBar_SetEntity(base);
        // The same record is used again, so its old points must not count towards the next input.
        input.count = 0;
        input.CollectPlanePoints(1);
    }
    gBase = nullptr;
    EVT_SetToolCursor(kDefaultCursor);
    EntryBar_SetHandler(nullptr, 1);
}

DimenClass* OrdinateTool_Create(uint8_t kind, const Pt3D& p0, const Pt3D& p1, DimenClass* base) {
    if (kind != kDimOrdinateX && kind != kDimOrdinateY)
        return nullptr;
    auto* d = new OrdinateDim(&DimDefaults());
    // These axes stand in when there is no work plane.
    Pt3D x(1, 0, 0), y(0, 1, 0);
    if (gWorkPlane) {
        gWorkPlane->GetXAxis(&x);
        gWorkPlane->GetYAxis(&y);
    }
    d->SetPlane(x, y);
    AssignDimensionLayer(d);
    d->Header.subtype = kind;
    // The leader runs across the measured direction. With these default axes, p1 (7,4) and an
    // offset of 5, kind 96 ends at (7,9) and kind 97 at (12,4).
    const Pt3D p2 = p1 + Pt3DScaleToLength(kind == kDimOrdinateX ? y : x, d->GetFirstOffset(true));
    const Pt3D pts[3] = {p0, p1, p2};
    d->AssignPts(pts, 3);
    d->SetTextString(DimDefaultsValues().ordinateText);
    // The link comes before the undo step records the new ordinate, so that a redo brings the
    // ordinate back measured from its base.
    if (base)
        LinkMgr::AddLink(base, d, kLinkOrdinateBase, 0, 1);
    else
        d->SetDimFlags(static_cast<int16_t>(d->GetDimFlags() | kFlagBase));
    d->Changed();
    if (DocEntities())
        DocEntities()->Add(d);
    if (UndoList* u = DocUndo()) {
        // The list is closed here just when InitList returned true, so a step that was already
        // open stays open for its owner.
        const bool open = u->InitList(Menu_Text(RowOf(kind).undo).c_str(), 1);
        d->UndoAction(3, 0);
        if (open)
            u->CloseList();
    }
    d->Draw(1);
    EntryBar_SetEntity(d);
    return d;
}

void OrdinateTool_OnTextField(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t*,
                              int16_t, int16_t reason) {
    if (!texts)
        return;
    char text[kEntryBarTextSize] = {};
    // At most one character less than the buffer is copied into zeroed memory, so the text stays
    // terminated even when the field is full.
    std::memcpy(text, texts, strnlen(texts, kEntryBarTextSize - 1));
    DimDefaults_SetText(DimDefaultText::Ordinate, text);
    // The default has already changed for any reason code; just reason 0 goes on to the ordinate
    // in the bar.
    if (reason != 0)
        return;
    auto* d = dynamic_cast<DimenClass*>(EntryBar_GetEntity(1));
    if (!d)
        return;
    if (UndoList* u = DocUndo()) {
        const bool open = u->InitList(Menu_Text(kUndoRetext).c_str(), 1);
        // Recorded before the text changes, so that undo has the old text to return to.
        d->UndoAction(6, 0);
        if (open)
            u->CloseList();
    }
    d->Draw(4);
    d->SetTextString(DimDefaultsValues().ordinateText);
    d->Changed();
    d->Draw(1);
}
