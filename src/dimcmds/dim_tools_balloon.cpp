// The Balloon tool: the nine kinds on the message line, two points per balloon, and the text
// and size fields.
#include "dimcmds/dim_tools_balloon.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "curves/tool_opts.h"
#include "dimcmds/dim_tool_dispatch.h"
#include "dimensions/dim_defaults.h"
#include "dimensions/dim_layer.h"
#include "dimensions/dimen_class.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "entities/text_class.h"
#include "input/input_event.h"
#include "input/message_line.h"
#include "input/tool_events.h"
#include "shell/app_context.h"
#include "shell/program_flags.h"
#include "shell/ui_text.h"
#include "workplane/cp_class.h"

namespace {

// Places balloons from pairs of points, in the kind picked on the message line. BalloonTool is the
// outer loop: it takes the kind from the clicked field, stores it in gLastBalloonOption and starts
// BalloonTool_Input, which collects points and creates balloons until the break flag rises. The
// entry bar works beside this, with BalloonTool_OnFields writing typed texts and sizes into the
// shared defaults that the next balloon is made from. The field layout depends on the remembered
// kind, so that must be set before the fields are shown or read.
constexpr uint32_t kPrompt = 449;
constexpr uint32_t kUndoBalloon = 450;
constexpr uint32_t kUndoRetext = 3262;
constexpr uint32_t kLabelText = 439;
constexpr uint32_t kLabelFirst = 440;
constexpr uint32_t kLabelSecond = 441;
constexpr uint32_t kLabelSize = 2203;
// Both tables are indexed by the kind, so their order must match the numbering that
// BalloonTool_Subtype uses.
constexpr int16_t kIcons[9] = {550, 551, 552, 553, 554, 555, 556, 557, 220};
constexpr uint32_t kTips[9] = {3272, 3274, 3276, 3278, 3280, 3282, 3284, 3286, 3288};

// Anything outside 0 to 8 becomes kind 0, so a stored or clicked value of 9 or -1 still gives a
// usable kind.
int16_t ValidKind(int32_t k) { return k >= 0 && k <= 8 ? static_cast<int16_t>(k) : 0; }
int16_t Kind() { return ValidKind(gLastBalloonOption); }

void ClearSecondHook() {
    if (gAppContext)
        gAppContext->SetCallback2(nullptr);
}

// A field's text, bounded and terminated.
std::string FieldText(const char* texts, int field) {
    const char* t = texts + field * kEntryBarTextSize;
    return std::string(t, strnlen(t, kEntryBarTextSize - 1));
}

bool ReadSize(const char* texts, int field, double* size) {
    double v = 0.0;
    if (!DimTool_ReadNumber(texts + field * kEntryBarTextSize, &v))
        return false;
    // The sign is dropped, so "-3" gives 3, while "0" is refused. On failure the caller's size
    // keeps its value.
    v = std::fabs(v);
    if (v < 1e-6)
        return false;
    *size = v;
    return true;
}

}  // namespace

uint8_t BalloonTool_Subtype(int16_t kind) {
    // The first eight kinds map to consecutive subtypes, so kind 3 is the first subtype plus 3.
    // Kind 8 falls to the plain one together with any unknown value.
    return kind >= 0 && kind <= 7 ? static_cast<uint8_t>(kDimBalloonFirst + kind)
                                  : kDimBalloonPlain;
}

void BalloonTool_ShowFields() {
    if (gSelect)
        gSelect->DeselectAll(1);
    const DimDefaultValues& v = DimDefaultsValues();
    const int16_t kind = Kind();
    // Kinds 6 and 7 hold two texts, so their size sits in the third field. BalloonTool_OnFields
    // must read the fields in the same order as they are laid out here.
    if (kind == 6 || kind == 7) {
        const std::string l[3] = {Menu_Text(kLabelFirst), Menu_Text(kLabelSecond),
                                  Menu_Text(kLabelSize)};
        const char* texts[5] = {l[0].c_str(), l[1].c_str(), l[2].c_str(), v.balloonFirst,
                                v.balloonSecond};
        const double values[3] = {0.0, 0.0, v.balloonSize};
        const uint8_t kinds[3] = {kEntryText, kEntryText, kEntryLength};
        EntryBar_SetFields(3, texts, values, kinds);
    } else if (kind == 8) {
        // The plain kind offers no size field; on Enter its size comes from the width of its text.
        const std::string l = Menu_Text(kLabelText);
        const char* texts[2] = {l.c_str(), v.balloonFirst};
        const double values[1] = {0.0};
        const uint8_t kinds[1] = {kEntryText};
        EntryBar_SetFields(1, texts, values, kinds);
    } else {
        const std::string l[2] = {Menu_Text(kLabelText), Menu_Text(kLabelSize)};
        const char* texts[3] = {l[0].c_str(), l[1].c_str(), v.balloonFirst};
        const double values[2] = {0.0, v.balloonSize};
        const uint8_t kinds[2] = {kEntryText, kEntryLength};
        EntryBar_SetFields(2, texts, values, kinds);
    }
}

void BalloonTool_OnFields(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t*,
                          int16_t, int16_t reason) {
    if (!texts)
        return;
    const int16_t kind = Kind();
    DimDefaultValues& v = DimDefaultsValues();
    double size = v.balloonSize;
    if (kind == 6 || kind == 7) {
        // The size is checked before anything is stored, so a bad size leaves the default texts as
        // they were and skips the redisplay at the end.
        if (!ReadSize(texts, 2, &size))
            return;
        v.balloonSize = size;
        DimDefaults_SetText(DimDefaultText::BalloonFirst, FieldText(texts, 0).c_str());
        DimDefaults_SetText(DimDefaultText::BalloonSecond, FieldText(texts, 1).c_str());
    } else if (kind == 8) {
        DimDefaults_SetText(DimDefaultText::BalloonFirst, FieldText(texts, 0).c_str());
    } else {
        if (!ReadSize(texts, 1, &size))
            return;
        v.balloonSize = size;
        DimDefaults_SetText(DimDefaultText::BalloonFirst, FieldText(texts, 0).c_str());
    }
    if (reason == 0) {
        if (auto* d = dynamic_cast<DimenClass*>(EntryBar_GetEntity(1)); d && IsBalloonKind(d->Kind())) {
            if (UndoList* u = DocUndo()) {
                // InitList tells whether it opened a list here. Only then is the list closed, so a
                // step already opened by someone else stays open.
                const bool open = u->InitList(Menu_Text(kUndoRetext).c_str(), 1);
                // Recorded before the texts and size below are changed.
                d->UndoAction(6, 0);
                if (open)
                    u->CloseList();
            }
            d->Draw(4);
            d->SetTextPart(kDimPartMain, v.balloonFirst);
            if (kind == 6 || kind == 7)
                d->SetTextPart(kDimPartUpper, v.balloonSecond);
            if (d->Kind() == kDimBalloonPlain) {
                // The new text must already be set, as its width is what becomes the size. If
                // there is no main text part, the size stays as it is.
                if (TextClass* t = d->GetPart(kDimPartMain))
                    BalloonDim::SetSize(*d, t->GetWidth());
            } else {
                BalloonDim::SetSize(*d, v.balloonSize);
            }
            d->Changed();
            d->Draw(1);
        }
    }
    // Shows the values as stored, so a typed "-3" comes back as 3.
    BalloonTool_ShowFields();
}

DimenClass* BalloonTool_Create(int16_t kind, const Pt3D& tip, const Pt3D& location) {
    auto* d = new BalloonDim(&DimDefaults());
    // World X and Y serve as the plane when there is no work plane.
    Pt3D x(1, 0, 0), y(0, 1, 0);
    if (gWorkPlane) {
        gWorkPlane->GetXAxis(&x);
        gWorkPlane->GetYAxis(&y);
    }
    d->SetPlane(x, y);
    AssignDimensionLayer(d);
    // The order matters: point 0 is the arrow tip and point 1 the location.
    const Pt3D pts[2] = {tip, location};
    d->AssignPts(pts, 2);
    // Set ahead of the Kind tests and of Changed, so that both deal with the chosen kind of
    // balloon.
    d->Header.subtype = BalloonTool_Subtype(kind);
    const DimDefaultValues& v = DimDefaultsValues();
    d->SetTextPart(kDimPartMain, v.balloonFirst);
    d->SetSize(v.balloonSize);
    if (d->Kind() == kDimBalloonSplitCircle || d->Kind() == kDimBalloonSplitSquare)
        d->SetTextPart(kDimPartUpper, v.balloonSecond);
    d->Changed();
    if (DocEntities())
        DocEntities()->Add(d);
    if (UndoList* u = DocUndo()) {
        const bool open = u->InitList(Menu_Text(kUndoBalloon).c_str(), 1);
        d->UndoAction(3, 0);
        if (open)
            u->CloseList();
    }
    // Makes this the balloon that a later Enter in the fields will edit.
    EntryBar_SetEntity(d);
    d->Draw(1);
    return d;
}

void BalloonTool_Input(int16_t kind) {
    if (gSelect)
        gSelect->DeselectAll(1);
    BalloonTool_ShowFields();
    EntryBar_SetHandler(BalloonTool_OnFields, 1);
    while (!gBreakFlag) {
        MsgLine_Show(1, 0, Menu_Text(kPrompt).c_str());
        InputEvent input(2, 2);
        input.CollectPlanePoints(1);
        // With fewer than two points nothing is created; the loop tests the break flag again and,
        // if it is still down, prompts anew.
        if (gBreakFlag || input.count < 2)
            continue;
        Pt3D a, b;
        input.GetPts(&a, 0);
        input.GetPts(&b, 1);
        BalloonTool_Create(kind, a, b);
    }
    // The handler is removed on the way out, so later typing in the bar no longer reaches the
    // balloon defaults.
    EntryBar_SetHandler(nullptr, 1);
}

void BalloonTool() {
    if (gMsgLine) {
        *gMsgLine = MessageLine();
        gMsgLine->UpdateLayout();
        for (int i = 0; i < 9; ++i)
            gMsgLine->SetField(kMsgFieldPictureButton, i, 1, kIcons[i], 0, "",
                               Menu_Text(kTips[i]).c_str());
        // Marks the remembered kind as the clicked field, which the loop below reads back on its
        // first pass.
        gMsgLine->clickedField = static_cast<uint8_t>(Kind());
        gMsgLine->ResetFocusField();
        MsgLine_Draw();
    }
    while (!gBreakFlag) {
        // Stored before the run starts, because the field layout and the handler go by the
        // remembered kind and not by the argument passed to BalloonTool_Input.
        gLastBalloonOption = gMsgLine ? ValidKind(gMsgLine->clickedField) : Kind();
        ClearSecondHook();
        BalloonTool_Input(Kind());
        // BalloonTool_Input returns only with the break flag up, so another pass happens only if
        // the flag is down again after this call.
        MessageLine::ClearPendingCancel();
    }
    if (gMsgLine)
        gMsgLine->Clear();
    ClearSecondHook();
}
