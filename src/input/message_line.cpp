// The message line: prompt and message texts, and the cursor coordinates.
#include "input/message_line.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/document_units.h"
#include "base/istring.h"
#include "base/progress_sink.h"
#include "shell/app_context.h"
#include "shell/command_line.h"
#include "shell/event_pump.h"
#include "shell/frame_layout.h"
#include "shell/program_flags.h"
#include "shell/win2d.h"
#include "shell/win_cursors.h"
#include "shell/win_fonts.h"
#include "toolkit/progress_dlg.h"

#include "base/run_state.h"
#include "input/draft_asst.h"
#include "input/popbox_lists.h"
#include "platform/plat/clock.h"
#include "platform/w32/user.h"
#include "prefs/prefs_store.h"
#include "prefs/skin_prefs_group.h"
#include "shell/window_table.h"
#include "toolkit/cell_look.h"
#include "toolkit/context_menus.h"
#include "toolkit/skin_pict.h"
#include "views/view_class.h"
#include "workplane/cp_class.h"

namespace {
std::string gPrompt;
std::string gShown;
// The progress reports: switched on at start; the dialog lives from its first use until the
// message line is deleted.
int16_t gProgressEnabled = 1;
qenProgressDlgC* gProgressDialog = nullptr;

// The busy spinner's frames, and the ticks that must pass before it moves again.
constexpr int16_t kSpinnerFirstFrame = 15;
constexpr int16_t kSpinnerLastFrame = 18;
constexpr uint32_t kSpinnerTicks = 3;
int16_t gSpinnerFrame = kSpinnerFirstFrame;
uint32_t gSpinnerTick = 0;

class MessageLineProgress : public ProgressSink {
public:
    void Advance(int16_t kind) override { MsgLine_Progress(kind, nullptr, 0, 0, 0); }
    void Show(int16_t kind, const char* text, int32_t total, int32_t step,
              int32_t current) override {
        MsgLine_Progress(kind, text, total, step, current);
    }
    void End(int16_t kind) override {
        if (kind == 1)
            MsgLine_EndProgress(1);
    }
    std::unique_ptr<ProgressWindow> OpenWindow(bool twoBars) override;
};

// The progress window of the lower layers: a progress dialog of its own, drawn and put on the
// screen at each change, since the work that feeds it keeps the program from reading its
// messages.
class DialogProgressWindow : public ProgressWindow {
public:
    explicit DialogProgressWindow(bool twoBars)
        : dialog_(std::make_unique<qenProgressDlgC>(twoBars ? qenProgressDlgC::kTwoBars : 0, 0, 0)) {}
    ~DialogProgressWindow() override {
        if (shown_)
            dialog_->Hide();
    }
    void Show() override {
        shown_ = true;
        dialog_->DoModal();
        Flush();
    }
    void Hide() override {
        if (shown_)
            dialog_->Hide();
        shown_ = false;
    }
    void SetText1(const char* text) override {
        dialog_->SetText1(text);
        Flush();
    }
    void SetText2(const char* text) override {
        dialog_->SetText2(text);
        Flush();
    }
    void SetProgress1(double fraction) override {
        dialog_->SetProgress1(fraction);
        Flush();
    }
    void SetProgress2(double fraction) override {
        dialog_->SetProgress2(fraction);
        Flush();
    }
    bool Shown() const override { return shown_; }
    std::string Text1() const override { return dialog_->Text1(); }
    std::string Text2() const override { return dialog_->Text2(); }
    double Progress1() const override { return dialog_->Progress1(); }
    double Progress2() const override { return dialog_->Progress2(); }

private:
    void Flush() {
        if (!shown_)
            return;
        if (w32::HWND window = dialog_->GetSysObj())
            w32::RedrawWindow(window, nullptr, nullptr, w32::RDW_UPDATENOW | w32::RDW_ALLCHILDREN);
        w32::GdiFlush();
    }
    std::unique_ptr<qenProgressDlgC> dialog_;
    // The dialog's own visibility (it has no accessor of it).
    bool shown_ = false;
};

std::unique_ptr<ProgressWindow> MessageLineProgress::OpenWindow(bool twoBars) {
    return std::make_unique<DialogProgressWindow>(twoBars);
}

// Colour roles of the line's drawing.
constexpr int16_t kRoleShadow = 0;
constexpr int16_t kRoleWindow = 1;
constexpr int16_t kRoleWindowText = 3;

bool ValidField(int index) { return index >= 0 && index < kMsgLineFieldCount; }

// The message-line window when it exists (it holds native slot 0, so its id may be 0); selects
// it with the interface font and a solid pen.
bool SelectLineWindow() {
    if (gMsgLineWindow < 0 || !Win_GetAppWindow(gMsgLineWindow))
        return false;
    W2D_SelectWindow(gMsgLineWindow);
    W2D_SelectAppFont();
    W2D_SetPen(1, 1, 1);
    return true;
}

void SetRoleColour(int16_t role) {
    RGB8 colour{};
    W2D_SetColor(W2D_GetSysColor(role, &colour));
}

// The line's background: the system menu colour.
void SetBackColour() { W2D_SetColorValue(w32::GetSysColor(w32::COLOR_MENU)); }

void SelectCurrentModelWindow() {
    DrawWindow* current = nullptr;
    if (GetCurrentWindow(&current) && current)
        SelectDrawWindow(current->id, 0);
}

void DrawSeparator(int16_t x, int16_t top, int16_t bottom) {
    SetRoleColour(kRoleShadow);
    W2D_LineTo(x, top, x, bottom);
    SetRoleColour(kRoleWindow);
    W2D_LineTo(static_cast<int16_t>(x + 1), top, static_cast<int16_t>(x + 1), bottom);
    W2D_SetStdColor(0);
}
} // namespace

MessageLine* gMsgLine = nullptr;
int16_t gMsgLineWindow = -1;
int16_t gMessageBarWindow = -1;

MessageLine::MessageLine() = default;

int16_t MessageLine::TextLeft() const {
    // The palettes that stand over the line's left end, one beside the next (the Tools and
    // Solids palettes open there, across the line's lower part): the text starts right of them.
    constexpr int kGap = 12;
    std::vector<w32::RECT> over = Win_PalettesOverClient(Win_GetAppWindow(gMsgLineWindow));
    std::sort(over.begin(), over.end(),
              [](const w32::RECT& a, const w32::RECT& b) { return a.left < b.left; });
    int x = left;
    for (const w32::RECT& r : over)
        if (r.left <= x + kGap)
            x = std::max<int>(x, r.right);
    return static_cast<int16_t>(x + 5);
}

void MessageLine::LayoutTo(int16_t width, int16_t height) {
    left = 0;
    right = width;
    top = 0;
    bottom = height;
    baseline = static_cast<int16_t>((bottom - top) / 2 + 2);
}

void MessageLine::UpdateLayout() {
    int16_t x = 0, y = 0, width = 0, height = 0;
    DrawWindow_GetRect(gMsgLineWindow, &x, &y, &width, &height);
    LayoutTo(width, height);
    if (!SelectLineWindow())
        return;
    W2D_SetStdColor(0);
    W2D_LineTo(0, bottom, right, bottom);
    MsgLine_LayoutCoordinateBoxes();
    SelectCurrentModelWindow();
}

void MessageLine::ResetFields() {
    for (int i = 0; i < kMsgLineFieldCount; ++i) {
        values[i] = 0;
        shown[i] = 0;
        groups[i] = 0;
    }
    fieldCount = 0;
    clickedField = 0;
    promptX = TextLeft();
    focusField = 255;
}

void MessageLine::Clear() {
    if (SelectLineWindow()) {
        SetBackColour();
        W2D_FillRect(2, left, static_cast<int16_t>(top + 2), right,
                     static_cast<int16_t>(bottom - 2), 0);
        W2D_SetStdColor(0);
        SelectCurrentModelWindow();
    }
    std::fill(std::begin(shown), std::end(shown), uint8_t{0});
    fieldCount = 0;
    promptX = TextLeft();
}

void MessageLine::SetField(uint8_t type, int index, uint8_t breakFlag, double value,
                           uint8_t group, const char* label, const char* tip) {
    if (!ValidField(index))
        return;
    std::snprintf(tips[index], sizeof tips[index], "%s", tip ? tip : "");
    breakOnChange[index] = breakFlag;
    int16_t startX = fieldCount > 0 && ValidField(fieldCount - 1) ? fields[fieldCount - 1].right
                                                                   : TextLeft();
    const int16_t startY = static_cast<int16_t>(top + 2);
    shown[index] = 1;
    Rect16& r = fields[index];
    const size_t labelLength = label ? std::strlen(label) : 0;
    switch (type) {
    case kMsgFieldCheckBox:
        r = {startX, static_cast<int16_t>(startX + 7 * static_cast<int>(labelLength) + 17), startY,
             static_cast<int16_t>(bottom - 1)};
        break;
    case kMsgFieldChoiceList:
        r = {startX, static_cast<int16_t>(startX + 111), startY, static_cast<int16_t>(bottom - 1)};
        listIds[index] = group;
        break;
    case kMsgFieldPictureButton:
        // Adjacent buttons overlap their frames.
        if (index > 0 && types[index - 1] == kMsgFieldPictureButton)
            startX = static_cast<int16_t>(startX - 5);
        r = {startX, static_cast<int16_t>(startX + 35), startY,
             static_cast<int16_t>(startY + 39)};
        break;
    default:
        return;
    }
    std::snprintf(labels[index], sizeof labels[index], "%s", label ? label : "");
    values[index] = value;
    types[index] = type;
    groups[index] = group;
    ++fieldCount;
}

double MessageLine::GetField(int index) const { return ValidField(index) ? values[index] : 0.0; }

void MessageLine::SetFieldValue(int index, double value) {
    if (!ValidField(index))
        return;
    values[index] = value;
    MsgLine_Draw();
}

void MessageLine::EditField(int16_t x, int16_t y, int index) {
    if (!ValidField(index))
        return;
    switch (types[index]) {
    case kMsgFieldCheckBox:
        values[index] = values[index] == 0.0 ? 1.0 : 0.0;
        if (values[index] == 1.0) {
            // Radio behaviour within a group, hidden boxes included; group 0 is a group too.
            for (int i = 0; i < kMsgLineFieldCount; ++i)
                if (i != index && types[i] == kMsgFieldCheckBox && groups[i] == groups[index])
                    values[i] = 0.0;
        }
        break;
    case kMsgFieldChoiceList: {
        // The field's list pops up at the click; a choice replaces the value.
        int16_t sx = x, sy = y;
        Win_ClientToScreen16(gMsgLineWindow, &sx, &sy);
        double choice = values[index];
        char text[255];
        PopBox_FillList(listIds[index], sx, sy, &choice, text, sizeof text);
        if (choice > 0)
            values[index] = choice;
        break;
    }
    default:
        break;
    }
    if (breakOnChange[index])
        gBreakFlag = 2;
}

int16_t MessageLine::HandleClick(int16_t windowId, int16_t x, int16_t y) {
    if (windowId != gMsgLineWindow || y > bottom)
        return 0;
    for (int i = 0; i < kMsgLineFieldCount; ++i) {
        if (!shown[i] || !fields[i].ContainsInside(x, y))
            continue;
        clickedField = static_cast<uint8_t>(i);
        EditField(x, y, i);
        MsgLine_Draw();
        MsgLine_Show(5, 0, nullptr);
    }
    while (Win_PeekAndDispatch() != 0) {
    }
    SelectCurrentModelWindow();
    return 1;
}

void MessageLine::ClearPendingCancel() {
    if (gBreakFlag == 2)
        gBreakFlag = 0;
}

namespace {
// A picture button: the skinned face of the button's element (5 pressed, 2 up) when the skin
// has that element switched on, else the program bitmap stretched over the button.
void DrawPictureButton(const MessageLine& line, int i) {
    const MessageLine::Rect16& f = line.fields[i];
    const int16_t l = static_cast<int16_t>(f.left + 1);
    const int16_t r = static_cast<int16_t>(f.right - 3);
    const int16_t t = static_cast<int16_t>(f.top + 2);
    const int16_t b = static_cast<int16_t>(f.bottom - 2);
    const bool pressed = line.clickedField == i;
    const int16_t element = pressed ? 5 : 2;
    const int16_t margin = static_cast<int16_t>(std::max(0, ((b - t) - 24) / 2));
    const int16_t picture = static_cast<int16_t>(line.values[i]);
    const bool skinned = gPrefsStore && gPrefsStore->SkinGroup() &&
                         gPrefsStore->SkinGroup()->IsElementEnabled(element) != 0;
    if (skinned && !Skin_HasPict(picture, element)) {
        const int32_t frame = picture >= 5036 && picture <= 5040 ? 0 : picture == 306 ? 3 : 1;
        PopUp_DrawSkinButton(picture, element, element, pressed ? 2 : 1,
                             static_cast<int16_t>(r - l),
                             static_cast<int16_t>((b - t) - 2 * margin), frame);
    }
    if (skinned && Skin_HasPict(picture, element) &&
        Skin_DrawPict(l, static_cast<int16_t>(t + margin + 1), static_cast<int16_t>(r - 1),
                      static_cast<int16_t>(b - margin), picture, element, false))
        return;
    W2D_DrawBitmap(1, l, t, r, b, picture, 0);
}
}  // namespace

void MsgLine_Draw() {
    MessageLine* line = gMsgLine;
    if (!line)
        return;
    const bool draw = SelectLineWindow();
    if (draw) {
        SetBackColour();
        W2D_FillRect(2, line->left, static_cast<int16_t>(line->top + 2), line->right,
                     static_cast<int16_t>(line->bottom - 2), 0);
        SetRoleColour(kRoleShadow);
        W2D_LineTo(line->left, line->top, line->right, line->top);
        W2D_LineTo(line->left, static_cast<int16_t>(line->bottom - 1), line->right,
                   static_cast<int16_t>(line->bottom - 1));
        SetRoleColour(kRoleWindow);
        W2D_LineTo(line->left, static_cast<int16_t>(line->top + 1), line->right,
                   static_cast<int16_t>(line->top + 1));
        W2D_LineTo(line->left, static_cast<int16_t>(line->bottom - 2), line->right,
                   static_cast<int16_t>(line->bottom - 2));
    }
    bool any = false;
    for (int i = 0; i < kMsgLineFieldCount; ++i) {
        if (!line->shown[i])
            continue;
        const MessageLine::Rect16& f = line->fields[i];
        if (draw) {
            SetRoleColour(kRoleWindowText);
            const int16_t b = line->baseline;
            switch (line->types[i]) {
            case kMsgFieldCheckBox: {
                W2D_TextOut(static_cast<int16_t>(f.left + 25), static_cast<int16_t>(b + 2),
                            line->labels[i]);
                const int16_t l = static_cast<int16_t>(f.left + 10);
                const int16_t r = static_cast<int16_t>(f.left + 22);
                const int16_t t = static_cast<int16_t>(b - 10);
                const int16_t bt = static_cast<int16_t>(b + 4);
                W2D_LineTo(l, t, r, t);
                W2D_LineTo(r, t, r, bt);
                W2D_LineTo(r, bt, l, bt);
                W2D_LineTo(l, bt, l, t);
                if (line->values[i] == 1.0) {
                    W2D_LineTo(l, t, r, bt);
                    W2D_LineTo(l, bt, r, t);
                }
                break;
            }
            case kMsgFieldPictureButton: DrawPictureButton(*line, i); break;
            case kMsgFieldChoiceList: {
                double value = line->values[i];
                char text[60];
                PopBox_FillList(-static_cast<int32_t>(line->listIds[i]), 0, 0, &value, text,
                                sizeof text);
                W2D_TextOut(static_cast<int16_t>(f.left + 5), static_cast<int16_t>(b + 2), text);
                break;
            }
            default: break;
            }
        }
        line->promptX = static_cast<int16_t>(f.right + 7);
        if (draw && line->types[i] != kMsgFieldPictureButton && any)
            DrawSeparator(f.left, static_cast<int16_t>(f.top + 3),
                          static_cast<int16_t>(f.bottom - 5));
        any = true;
    }
    if (draw) {
        if (any)
            DrawSeparator(static_cast<int16_t>(line->promptX - 6),
                          static_cast<int16_t>(line->top + 5),
                          static_cast<int16_t>(line->bottom - 6));
        SelectCurrentModelWindow();
    }
}

void MessageLine_CreateWindow() {
    // Across the top of the frame's client area, 41 pixels high.
    w32::RECT client{0, 0, 0, 0};
    if (w32::HWND frame = Win_GetAppWindow(APP_FRAME_SLOT))
        w32::GetClientRect(frame, &client);
    int16_t id = -1;
    CreateDrawWindow(0, 0, static_cast<int16_t>(client.right), kMessageLineHeight,
                     WINDOW_KIND_MESSAGE_LINE, nullptr, &id);
    gMsgLineWindow = id;
}
void MessageLine_Create() {
    if (gMsgLine)
        return;
    gMsgLine = new MessageLine();
    gMsgLine->UpdateLayout();
    MsgLine_Draw();
}
void MessageLine_Delete() {
    delete gProgressDialog;
    gProgressDialog = nullptr;
    delete gMsgLine;
    gMsgLine = nullptr;
}
bool MessageLine_Exists() { return gMsgLine != nullptr; }

namespace {
// The text shown after the fields; without fields it starts right of the palettes over the
// line as they stand now.
void DrawShownText(MessageLine* line) {
    if (!SelectLineWindow())
        return;
    const int16_t from = line->fieldCount == 0 ? line->left : line->promptX;
    if (line->fieldCount == 0)
        line->promptX = line->TextLeft();
    SetBackColour();
    W2D_FillRect(2, from, static_cast<int16_t>(line->top + 2),
                 static_cast<int16_t>(line->right - line->left),
                 static_cast<int16_t>(line->baseline + 4), 0);
    SetRoleColour(kRoleWindowText);
    W2D_TextOut(static_cast<int16_t>(line->promptX + 2), static_cast<int16_t>(line->baseline + 2),
                gShown.c_str());
    W2D_LineTo(0, line->bottom, line->right, line->bottom);
    SelectCurrentModelWindow();
}
}  // namespace

void MsgLine_Show(int16_t kind, int32_t /*unused*/, const char* text) {
    MessageLine* line = gMsgLine;
    // Nothing without the line, while drawing off-screen or while no document window is open
    // (a prompt given then is not remembered either).
    if (!line || !gAppContext || gAppContext->printing || gAppContext->activeWindow == -1)
        return;
    if (kind != 1 && kind != 2 && kind != 4 && kind != 5)
        return;
    std::string built = text ? text : "";
    if (text && gIString) {
        // Only the first occurrence of text 49 is replaced by text 50.
        const char* fromText = gIString->GetString(49);
        const std::string from = fromText ? fromText : "";
        gIString->ReleaseString(49);
        const char* toText = gIString->GetString(50);
        const std::string to = toText ? toText : "";
        gIString->ReleaseString(50);
        const size_t at = from.empty() ? std::string::npos : built.find(from);
        if (at != std::string::npos)
            built.replace(at, from.size(), to);
    }
    if (kind == 1)
        gPrompt = built;
    gShown = kind == 5 ? gPrompt : built;
    DrawShownText(line);
}

void MsgLine_Refresh() {
    if (!gMsgLine)
        return;
    MsgLine_Draw();
    DrawShownText(gMsgLine);
}

namespace {
int16_t gLastTipX = -1;
}  // namespace

void MessageLine::TrackHover(int16_t screenX, int16_t screenY) {
    w32::HWND window = gMsgLineWindow >= 0 ? Win_GetAppWindow(gMsgLineWindow) : nullptr;
    if (!window)
        return;
    w32::POINT p{screenX, screenY};
    w32::ScreenToClient(window, &p);
    for (int i = 0; i < kMsgLineFieldCount; ++i) {
        if (!shown[i] || !fields[i].ContainsInside(static_cast<int16_t>(p.x),
                                                   static_cast<int16_t>(p.y)))
            continue;
        if (std::abs(screenX - gLastTipX) <= 2)
            return;
        gLastTipX = screenX;
        w32::ClientToScreen(window, &p);
        PopUp_TrackHoverTip(window, i, static_cast<int16_t>(p.x), static_cast<int16_t>(p.y),
                            tips[i]);
        return;
    }
}

int16_t MsgLine_PromptX() { return gMsgLine ? static_cast<int16_t>(gMsgLine->promptX + 2) : 0; }

const char* MsgLine_GetPrompt() { return gPrompt.c_str(); }
const char* MsgLine_GetShown() { return gShown.c_str(); }

void MsgLine_Reset() {
    gPrompt.clear();
    gShown.clear();
}

namespace {
int32_t gLastCoordX = -1, gLastCoordY = -1;
std::string gCoordinateTexts[3];

int16_t DecimalPlaces() {
    return gPrefsStore && gPrefsStore->UnitGroup()
               ? gPrefsStore->UnitGroup()->DisplayDecimals()
               : 4;
}
}  // namespace

void MsgLine_LayoutCoordinateBoxes() {
    MessageLine* line = gMsgLine;
    if (!line || gMessageBarWindow < 0 || !Win_GetAppWindow(gMessageBarWindow))
        return;
    W2D_SelectWindow(gMessageBarWindow);
    int16_t x0 = 0, y0 = 0, w = 0, h = 0;
    DrawWindow_GetRect(gMessageBarWindow, &x0, &y0, &w, &h);
    SetBackColour();
    W2D_FillRect(1, 300, 26, w, h, 0);
    const int16_t d = DecimalPlaces();
    SetRoleColour(kRoleWindowText);
    W2D_SelectAppFont();
    static const char* const kLabels[3] = {"X=", "Y=", "Z="};
    int16_t x = 305;
    for (int i = 0; i < 3; ++i) {
        MessageLine::Rect16& box = line->coordinateBoxes[i];
        box.left = static_cast<int16_t>(x + 20);
        box.right = static_cast<int16_t>(box.left + 10 * (d + 6));
        box.top = 27;
        box.bottom = 42;
        W2D_TextOut(x, 39, kLabels[i]);
        x = static_cast<int16_t>(box.right + 3);
    }
}

void MsgLine_ShowCoordinates(int16_t mode, int32_t x, int32_t y) {
    MessageLine* line = gMsgLine;
    if (!line) {
        SelectCurrentModelWindow();
        return;
    }
    if (mode != 2 && x == gLastCoordX && y == gLastCoordY)
        return;
    if (gMessageBarWindow < 0 || !Win_GetAppWindow(gMessageBarWindow) ||
        (gAppContext && gAppContext->printing))
        return;
    W2D_SelectWindow(gMessageBarWindow);
    SetBackColour();
    W2D_SelectAppFont();
    if (mode == 2)
        MsgLine_LayoutCoordinateBoxes();
    if (x == 0 && y == 0) {
        SelectCurrentModelWindow();
        return;
    }
    gLastCoordX = x;
    gLastCoordY = y;
    Pt3D point;
    if (mode == 10) {
        DraftAsst::GetCursorPoint(&point);
    } else if (gCurrentView) {
        Pt3D model;
        gCurrentView->PixelToModel(static_cast<int16_t>(x), static_cast<int16_t>(y), &model.x,
                                   &model.y, &model.z);
        point = model;
        if (gWorkPlane)
            gWorkPlane->ProjectToPlane(&model, &point);
    }
    double values[3] = {point.x, point.y, point.z};
    const int16_t d = DecimalPlaces();
    // What rounds to 0 in the decimals shown is 0.
    const double half = 0.5 * std::pow(10.0, -d);
    for (double& v : values)
        if (std::fabs(InchesToUnits(v, GetCurrentUnit())) < half)
            v = 0.0;
    for (int i = 0; i < 3; ++i) {
        const MessageLine::Rect16& box = line->coordinateBoxes[i];
        if (box.right <= box.left)
            continue;
        char text[64] = {};
        FormatLengthText(values[i], GetCurrentUnit(), 3, d, text, sizeof text);
        gCoordinateTexts[i] = text;
        SetBackColour();
        W2D_FillRect(1, static_cast<int16_t>(box.left + 1), static_cast<int16_t>(box.top + 1),
                     box.right, static_cast<int16_t>(box.bottom - 2), 0);
        SetRoleColour(kRoleWindowText);
        W2D_TextOut(static_cast<int16_t>(box.left + 1), static_cast<int16_t>(box.bottom - 3), text);
    }
    SelectCurrentModelWindow();
}

void MsgLine_ResetCoordinates() { gLastCoordX = gLastCoordY = -1; }

std::string MsgLine_ShownCoordinate(int axis) {
    return axis >= 0 && axis < 3 ? gCoordinateTexts[axis] : std::string();
}

void MsgLine_EnableProgress(int16_t on) { gProgressEnabled = on; }

void MsgLine_Progress(int16_t kind, const char* text, int32_t total, int32_t /*step*/,
                      int32_t current) {
    if (!gRunState.progressAllowed || !gProgressEnabled || IGESX_HasHideArg())
        return;
    if (kind == kProgressSpinner) {
        const uint32_t now = plat::Ticks();
        if (now - gSpinnerTick < kSpinnerTicks)
            return;
        gSpinnerFrame = gSpinnerFrame >= kSpinnerLastFrame
                            ? kSpinnerFirstFrame
                            : static_cast<int16_t>(gSpinnerFrame + 1);
        Win_SetCursor(gSpinnerFrame);
        gSpinnerTick = now;
        return;
    }
    if (kind != 1 || !gMsgLine || (gAppContext && gAppContext->printing) || total < 5)
        return;
    if (!gProgressDialog)
        gProgressDialog = new qenProgressDlgC(0, 0, 0);
    if (text)
        gProgressDialog->SetText1(text);
    gProgressDialog->SetProgress1(static_cast<double>(current) / static_cast<double>(total));
    gProgressDialog->DoModal();
    // The work that reports progress keeps the program from reading its messages: the dialog
    // is drawn and put on the screen here.
    if (w32::HWND window = gProgressDialog->GetSysObj())
        w32::RedrawWindow(window, nullptr, nullptr, w32::RDW_UPDATENOW | w32::RDW_ALLCHILDREN);
    w32::GdiFlush();
}

void MsgLine_EndProgress(int16_t /*mode*/) {
    if (gAppContext && gAppContext->printing)
        return;
    if (gProgressDialog)
        gProgressDialog->Hide();
}

qenProgressDlgC* MsgLine_ProgressDialog() { return gProgressDialog; }

int16_t MsgLine_SpinnerFrame() { return gSpinnerFrame; }

ProgressSink& MsgLine_ProgressSink() {
    static MessageLineProgress sink;
    return sink;
}
