// The four text tools, the text pop-up, the At Angle field and the in-place box editing.
#include "textcmds/text_tools.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "document/document.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "drafting/drawing_views.h"
#include "entities/app_fonts.h"
#include "entities/font_table.h"
#include "entities/stroke_font.h"
#include "entities/text_class.h"
#include "entities/text_draw.h"
#include "input/message_line.h"
#include "input/point_input.h"
#include "input/tool_events.h"
#include "menus/main_tool_palette.h"
#include "menus/popup_class.h"
#include "menus/popup_click.h"
#include "curves/curve_class.h"
#include "prefs/color_prefs_group.h"
#include "prefs/prefs_store.h"
#include "select/palette_tools.h"
#include "select/text_entry.h"
#include "shell/app_context.h"
#include "shell/event_pump.h"
#include "shell/program_flags.h"
#include "shell/ui_text.h"
#include "shell/win2d.h"
#include "shell/win_fonts.h"
#include "shell/window_table.h"
#include "textcmds/font_commands.h"
#include "views/view_class.h"
#include "views/view_mapping.h"
#include "workplane/cp_class.h"

namespace {

// Turns points picked in the drawing and typed characters into text entities. TextTool_Run asks
// the pop-up which tool is current and runs it; the tool then loops, reading points, running the
// typing field or box editor, building a TextClass and passing it to AddNewText, until gBreakFlag
// is raised. The break flag is tested after each wait for input, so an abandoned step leaves no
// half-made entity. The tools share the default text style in gAppContext, while gAngle is shared
// by At Angle and its entry bar handler. TextModeMenu_Build has to run first, because without a
// pop-up TextTool_Run returns after one idle wait.
constexpr int16_t kTextCell = 7;
constexpr uint32_t kPopupTitle = 715;
constexpr uint32_t kPromptHorizontal = 705;
constexpr uint32_t kPromptType = 706;
constexpr uint32_t kUndoNewText = 707;
constexpr uint32_t kPromptPickCurve = 708;
constexpr uint32_t kUndoAngle = 709;
constexpr uint32_t kPromptAngleAt = 3113;
constexpr uint32_t kPromptAngleType = 3114;
constexpr uint32_t kPromptCurveType = 3115;
constexpr uint32_t kPromptCurveUp = 4454;
constexpr uint32_t kAngleLabel = 623;
constexpr const char* kPromptBox = "Text Box: Press and drag opposite corners of text bounding box";
constexpr int16_t kTypingCursor = 10;
constexpr int32_t kBoxChars = 2047;
constexpr uint8_t kKeyEnter = 13;
constexpr uint8_t kKeyEnterPad = 7;

// One row of the pop-up. The name and tip are text numbers that Menu_Text resolves when the pop-up
// is built, while the key is passed on as it stands.
struct PopupItem {
    int16_t icon;
    uint32_t name;
    uint32_t tip;
    const char* key;
};
// The position in this table is the tool number TextTool_Run switches on: 0 Horizontal, 1 Along
// Curve, 2 At Angle, 3 Box. A row inserted in the middle needs the same shift in that switch.
constexpr PopupItem kItems[] = {
    {300, 716, 717, "Horizontal"},
    {301, 718, 719, "Along Curve"},
    {302, 720, 721, "At Angle"},
    {323, 5213, 5214, "Box"},
};

// Set only once the window behind the pop-up has been created, so a non-null pointer means a
// usable pop-up.
PopUpClass* gPopup = nullptr;
// Degrees, kept from one run of At Angle to the next. TextTool_SetAngle stores its number as
// given; the value is normalised when it is read back from a text or a TextStyle.
double gAngle = 0.0;

void Prompt(uint32_t text) { MsgLine_Show(1, 0, Menu_Text(text).c_str()); }

RGB8 Background() {
    // White stands in while no colour preferences exist, so erasing an outline still has a paper
    // colour.
    if (gPrefsStore && gPrefsStore->ColorGroup())
        return *gPrefsStore->ColorGroup()->GetBackground();
    return RGB8(255, 255, 255);
}

// The typing cursor while it lives; the tool cursor again afterwards.
class TypingCursor {
public:
    // The tool cursor is read in the initialiser, before the typing cursor replaces it; the other
    // way round the destructor would put back the typing cursor.
    TypingCursor() : tool_(EVT_ToolCursor()) { EVT_Cursor(1, kTypingCursor, 0); }
    ~TypingCursor() { EVT_Cursor(1, tool_, 0); }
    TypingCursor(const TypingCursor&) = delete;
    TypingCursor& operator=(const TypingCursor&) = delete;

private:
    int16_t tool_;
};

// The default height divided by the scale of the drawing view being edited while it lives, so
// that typing shows the text at the size it takes on the sheet.
class SheetHeight {
public:
    // With a default height of 3 and a view scale of 0.5 the height in use is 3 / 0.5 = 6. The
    // default reads 6 while this object lives and 3 again afterwards.
    SheetHeight() {
        if (!gAppContext)
            return;
        kept_ = gAppContext->defaultTextStyle.height;
        double scale = GetDrawingViewScale(nullptr);
        // The negated test also catches NaN, which fails every comparison. Zero, negative and
        // infinite scales fall back to 1 as well, so the division below has a positive finite
        // divisor.
        if (!(scale > 0.0) || !std::isfinite(scale))
            scale = 1.0;
        inUse_ = static_cast<float>(kept_ / scale);
        gAppContext->defaultTextStyle.height = inUse_;
    }
    ~SheetHeight() {
        if (gAppContext)
            gAppContext->defaultTextStyle.height = kept_;
    }
    SheetHeight(const SheetHeight&) = delete;
    SheetHeight& operator=(const SheetHeight&) = delete;
    // Callers copy this value out before the object goes, since the new text needs the divided
    // height after the default has been restored.
    float InUse() const { return inUse_; }

private:
    float kept_ = 0.0f;
    float inUse_ = 0.0f;
};

int16_t DefaultFont() { return gAppContext ? gAppContext->GetTextFontId() : 0; }

// A pixel of the current view as a point of the work plane.
Pt3D PixelOnPlane(int16_t x, int16_t y) {
    Pt3D p;
    if (gCurrentView)
        gCurrentView->PixelToModel(x, y, &p.x, &p.y, &p.z);
    // Starts as the unprojected point, which is therefore the answer when there is no work plane.
    Pt3D on = p;
    if (gWorkPlane)
        gWorkPlane->ProjectToPlane(&p, &on);
    return on;
}

// One snapped point; false when none was read.
bool ReadPoint(Pt3D* out) {
    // The count goes in as the number of points wanted and comes back as the number read. A raised
    // break flag fails the read even if a point arrived, and the caller's point is then left as it
    // was.
    int32_t count = 1;
    Pt3D pts[2];
    int16_t button = 0;
    EVT_GetPoints(&count, pts, 1, &button, 0, nullptr);
    if (count != 1 || gBreakFlag)
        return false;
    *out = pts[0];
    return true;
}

// A new text added to the document, regenerated, drawn, recorded as one undo step and handed to
// the entry bar.
void AddNewText(TextClass* text) {
    // The text belongs to this function from here on: it goes into the entity list, or is deleted
    // when there is none.
    if (!DocEntities()) {
        delete text;
        return;
    }
    DocEntities()->Add(text);
    text->Changed();
    text->Draw(1);
    if (UndoList* u = DocUndo()) {
        // InitList tells whether this call opened the list. Only then is it closed below, so a
        // step already open around this one stays open for its owner.
        const bool open = u->InitList(Menu_Text(kUndoNewText).c_str(), 1);
        text->UndoAction(3, 0);
        if (open)
            u->CloseList();
    }
    EntryBar_SetEntity(text);
}

// The pixel rectangle outlined one pixel outside in a colour.
void OutlineBox(const w32::RECT& r, bool erase) {
    if (erase) {
        // Erasing draws the same frame again in the paper colour, so both calls must get the same
        // rectangle.
        const RGB8 paper = Background();
        W2D_SetColor(&paper);
    } else {
        W2D_SetStdColor(0);
    }
    // A box from (10, 20) to (110, 60) gets its frame from (9, 19) to (111, 61), which keeps the
    // line out of the area handed to the editor.
    W2D_FrameRect(static_cast<int16_t>(r.left - 1), static_cast<int16_t>(r.top - 1),
                  static_cast<int16_t>(r.right + 1), static_cast<int16_t>(r.bottom + 1));
}

int16_t ActiveWindow() { return gAppContext ? gAppContext->activeWindow : -1; }

void ShowAngle() {
    // Held in a named string because the array below keeps only a pointer to its characters, which
    // must last until the call is done.
    const std::string label = Menu_Text(kAngleLabel);
    const char* labels[1] = {label.c_str()};
    const double values[1] = {gAngle};
    const uint8_t kinds[1] = {kEntryAngle};
    EntryBar_SetFields(1, labels, values, kinds);
}

}  // namespace

PopUpClass* TextTool_Popup() { return gPopup; }

void TextModeMenu_Build() {
    // The stroke font's glyphs are read once, before the text tools can use them.
    PlotterFonts_Load();
    auto* popup = new PopUpClass(2, POPUP_SKINNED, 3, 1, 100, 100);
    popup->SetCellSize(1, 30, 24);
    for (const PopupItem& item : kItems)
        popup->AddItem({item.icon, Menu_Text(item.name), Menu_Text(item.tip), item.key});
    popup->AttachToParent(kToolsPaletteId, kTextCell, kTextCell);
    popup->SetTitle(Menu_Text(kPopupTitle));
    // The pop-up is published only after Create succeeds; a failed one is deleted and the pointer
    // stays null.
    if (popup->Create(0)) {
        gPopup = popup;
    } else {
        delete popup;
        gPopup = nullptr;
    }
    // The defaults are loaded before the font menus are set up, because those show the default
    // style.
    if (gAppContext)
        gAppContext->LoadTextDefaults();
    FontMenus_Init();
}

void TextTool_Run() {
    PaletteTools_Enter("TextTool_Run");
    if (gSelect)
        gSelect->DeselectAll(1);
    while (!gBreakFlag) {
        // Without a pop-up the value is -1, so the default branch idles once and the test after
        // the switch leaves the loop.
        switch (gPopup ? gPopup->GetCurrentItem() : -1) {
        case 0: TextCmd_Horizontal(); break;
        case 1: TextCmd_AlongCurve(); break;
        case 2: TextCmd_AtAngle(); break;
        case 3: TextCmd_TextBox(); break;
        default: EVT_IdleUntilCommand(); break;
        }
        if (!gPopup)
            break;
        // Runs after each tool and before the loop looks at the break flag again.
        PopUp_ResolveCancel(gPopup);
    }
    PaletteTools_Leave();
}

void TextCmd_Horizontal() {
    if (gAppContext)
        gAppContext->SetCallback1(nullptr);
    // How the previous line of typing ended. After either Enter key the next text is placed from
    // px and py, which still hold the last position.
    int16_t lastKey = 0;
    int16_t px = 0, py = 0;
    while (!gBreakFlag && gAppContext) {
        Prompt(kPromptHorizontal);
        Pt3D at;
        bool placed = false;
        if ((lastKey == kKeyEnter || lastKey == kKeyEnterPad) && gCurrentView) {
            // The next line: one default height lower, without a click.
            py = static_cast<int16_t>(py + LengthToPixels(gAppContext->defaultTextStyle.height));
            // The step down is made in pixels and then taken back to the work plane: with py at
            // 200 and a height of 14 pixels the next line starts at pixel 214. SheetHeight is gone
            // by now, so the undivided default height sets the spacing.
            at = PixelOnPlane(px, py);
            placed = true;
        } else if (ReadPoint(&at) && gCurrentView) {
            // The snapped point is projected back, so typing starts where the text will stand and
            // not where the pointer was.
            gCurrentView->ProjectToPixel16(at, &px, &py);
            placed = true;
        }
        // Cleared on every pass, so an Enter moves down one line only and an abandoned pass goes
        // back to asking for a click.
        lastKey = 0;
        if (gBreakFlag || !placed)
            continue;
        char typed[kTextEntryChars + 1] = {};
        float height = 0.0f;
        int16_t key = 0;
        {
            // Lives for the typing only: the default style has its own height again before the new
            // text is built, which is why the height is carried out in a local variable.
            SheetHeight sheet;
            height = sheet.InUse();
            Prompt(kPromptType);
            TypingCursor cursor;
            key = TextEntry_Run(px, py, 4, typed, 1);
        }
        // Stored before the checks below, so Enter on an empty line creates no text but still
        // moves the next one down, leaving a blank line.
        lastKey = key;
        // Key 1 keeps what was typed even when the break flag is up; the text is then added and
        // the loop ends. Any other key together with the flag drops it.
        if (key == 0 || typed[0] == '\0' || (key != 1 && gBreakFlag))
            continue;
        auto* text = new TextClass();
        if (TextFont_IsTrueType(text->GetFontId()))
            text->SetFlagBit29(0);
        text->SetHeightScaled(height, true);
        // The stroke font takes subtype 2 and other fonts subtype 1, chosen from the font the new
        // text has actually received.
        text->SetSubType(text->GetFontId() == kFontPlotterId ? 2 : 1);
        text->AssignPts(&at, 1);
        text->SetText(typed);
        AddNewText(text);
    }
}

void TextCmd_TextBox() {
    if (gAppContext)
        gAppContext->SetCallback1(nullptr);
    while (!gBreakFlag && gAppContext) {
        MsgLine_Show(1, 0, kPromptBox);
        int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0, clicked = 0;
        const int16_t taken = EVT_DragRectangle(&x1, &y1, &x2, &y2, 1, &clicked);
        if (gBreakFlag || !taken || clicked || !gCurrentView)
            continue;
        const w32::RECT box{x1, y1, x2, y2};
        OutlineBox(box, false);
        // Room for 2047 characters and the closing zero; the editor is told the full size of 2048.
        std::vector<char> typed(kBoxChars + 1, '\0');
        int16_t ran = 0;
        float height = 0.0f;
        {
            SheetHeight sheet;
            height = sheet.InUse();
            Prompt(kPromptType);
            // The box editor cannot show the stroke font: the default becomes Arial and stays.
            if (DefaultFont() == kFontPlotterId)
                gAppContext->SetTextFont(FONT_GetIdAt(FONT_GetDefaultIndex()));
            ran = W2D_EditTextInPlace(ActiveWindow(), gAppContext->defaultTextStyle, 0, box,
                                      typed.data(), static_cast<int32_t>(typed.size()), false);
        }
        // The outline is removed before the result is judged, so a cancelled edit leaves no frame
        // behind.
        OutlineBox(box, true);
        if (ran != 1 || gBreakFlag)
            continue;
        // The corners come from the dragged pixels and are put on the work plane one by one,
        // without snapping.
        const Pt3D corners[2] = {PixelOnPlane(x1, y1), PixelOnPlane(x2, y2)};
        auto* text = new TextClass();
        if (TextFont_IsTrueType(text->GetFontId()))
            text->SetFlagBit29(0);
        text->SetHeight(height, true);
        text->SetSubType(4);
        text->AssignPts(corners, 2);
        text->SetString(typed.data());
        text->SetText(typed.data());
        AddNewText(text);
    }
}

void TextCmd_AlongCurve() {
    if (!gSelect)
        return;
    // A copy is narrowed to exactly one entity, so the selection's own filter settings stay as
    // they are for other commands.
    SelFilter filter = gSelect->filter;
    SelFilter_Set(&filter, 1, SELF_ONLY);
    filter.requiredCount = 1;
    filter.maxCount = 1;
    while (!gBreakFlag) {
        Prompt(kPromptPickCurve);
        gSelect->Pick(&filter, 0, 0);
        // Null both for an empty selection and for an entity that is not a curve; either way the
        // selection is emptied and the prompt shown again.
        auto* curve = gSelect->GetCount() > 0 ? dynamic_cast<CurveClass*>(gSelect->ItemEntity(0))
                                              : nullptr;
        if (gBreakFlag)
            break;
        if (!curve) {
            gSelect->DeselectAll(1);
            continue;
        }
        Prompt(kPromptCurveUp);
        int32_t count = 2;
        Pt3D pts[3];
        int16_t button = 0;
        EVT_GetPoints(&count, pts, 1, &button, 0, nullptr);
        if (!gBreakFlag && count == 2 && gCurrentView) {
            Prompt(kPromptCurveType);
            Pt3D start;
            // The typing field opens at the curve's start, parameter 0, and the same point becomes
            // the first definition point of the text.
            curve->Evaluate(0, 0.0, &start, nullptr);
            int16_t sx = 0, sy = 0;
            gCurrentView->ProjectToPixel16(start, &sx, &sy);
            char typed[kTextEntryChars + 1] = {};
            int16_t key = 0;
            {
                TypingCursor cursor;
                key = TextEntry_Run(sx, sy, 4, typed, 1);
            }
            // The entity list is checked before anything is built, so no link is made to a text
            // that AddNewText would delete.
            if (!gBreakFlag && key != 0 && DocEntities()) {
                auto* text = new TextClass();
                text->SetSubType(3);
                const Pt3D three[3] = {start, pts[0], pts[1]};
                text->AssignPts(three, 3);
                text->SetText(typed);
                // Linked before AddNewText calls Changed, so the curve is already attached when
                // the text is first regenerated.
                LinkMgr::AddLink(curve, text, LINK_TEXT_CURVE, 0, 0);
                AddNewText(text);
            }
        }
        gSelect->DeselectAll(1);
    }
    gSelect->DeselectAll(1);
}

void TextCmd_AtAngle() {
    ShowAngle();
    // From here an angle typed in the entry bar reaches gAngle while the loop waits for points.
    // The handler is taken off again when the loop ends.
    EntryBar_SetHandler(TextTool_AngleChanged, 1);
    while (!gBreakFlag && gAppContext) {
        Prompt(kPromptAngleAt);
        Pt3D at;
        if (!ReadPoint(&at) || gBreakFlag || !gCurrentView)
            continue;
        Prompt(kPromptAngleType);
        int16_t px = 0, py = 0;
        gCurrentView->ProjectToPixel16(at, &px, &py);
        char typed[kTextEntryChars + 1] = {};
        {
            TypingCursor cursor;
            TextEntry_Run(px, py, 4, typed, 1);
        }
        if (gBreakFlag || typed[0] == '\0')
            continue;
        auto* text = new TextClass();
        TextClass_FaceViewer(text);
        text->SetSubType(2);
        // Set directly in the style, as the text is not yet in the document and needs no undo or
        // redraw.
        text->style.SetAngle(gAngle);
        text->AssignPts(&at, 1);
        text->SetFlagBit29(0);
        text->SetText(typed);
        AddNewText(text);
        // Read back from the text so that the field shows the angle in the form the text holds.
        gAngle = text->GetAngle();
        ShowAngle();
        // Binds the text again after the field has been filled anew, so that the next typed angle
        // finds it and turns it.
        EntryBar_SetEntity(text);
    }
    EntryBar_SetHandler(nullptr, 1);
}

void TextTool_Reset() {
    // The pop-up is only forgotten here, not deleted.
    gAngle = 0.0;
    gPopup = nullptr;
}

double TextTool_Angle() { return gAngle; }
void TextTool_SetAngle(double degrees) { gAngle = degrees; }

bool TextTool_ParseNumber(const char* field, double* value) {
    if (!field || !value)
        return false;
    const char* p = field;
    // Leading blanks and a plus sign are skipped by hand because from_chars accepts neither.
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p == '+')
        ++p;
    const char* end = p + std::strlen(p);
    double v = 0.0;
    // Reads the longest number at the front and ignores the rest: " +12.5 deg" gives 12.5, while
    // "12,5" gives 12. Words such as inf and nan parse too and are refused by the finite test.
    const auto [rest, error] = std::from_chars(p, end, v);
    if (error != std::errc() || rest == p || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

void TextTool_AngleChanged(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t*,
                           int16_t, int16_t reason) {
    double typed = 0.0;
    if (!texts || !TextTool_ParseNumber(texts, &typed)) {
        ShowAngle();
        return;
    }
    // Stored before the reason is looked at, so any valid number counts for the next text, while
    // only reason 0 goes on to the bound one.
    gAngle = typed;
    if (reason != 0)
        return;
    EntData* bound = EntryBar_GetEntity();
    auto* text = bound && bound->IsType(QEN_TEXT) && bound->IsDisplayable()
                     ? dynamic_cast<TextClass*>(bound)
                     : nullptr;
    if (!text) {
        // With no text to turn, a temporary style does the normalising, so the field shows the
        // same form as it would with one.
        TextStyle normalised;
        normalised.SetAngle(gAngle);
        gAngle = normalised.GetAngle();
        ShowAngle();
        return;
    }
    text->Draw(4);
    if (UndoList* u = DocUndo()) {
        const bool open = u->InitList(Menu_Text(kUndoAngle).c_str(), 1);
        // Both actions are recorded before SetAngle, while the text still has the state that undo
        // must bring back.
        text->UndoAction(6, 0);
        text->UndoAction(UNDO_FLAG, 10);  // the angle moves it between subtypes 1 and 2
        text->SetAngle(gAngle);
        if (open)
            u->CloseList();
    } else {
        text->SetAngle(gAngle);
    }
    text->Changed();
    text->Draw(1);
    gAngle = text->GetAngle();
    ShowAngle();
    EntryBar_SetEntity(text);
}

void TextClass_FaceViewer(TextClass* text) {
    if (!text || !gCurrentView)
        return;
    // ViewToWorld maps points, so a direction is the difference of two of them. If the origin maps
    // to (5, 5, 0) and the unit point to (7, 5, 0), the difference is (2, 0, 0) and normalising
    // gives (1, 0, 0), free of pan and zoom.
    auto axis = [](double x, double y, double z) {
        Pt3D o, a;
        gCurrentView->ViewToWorld(0, 0, 0, &o);
        gCurrentView->ViewToWorld(x, y, z, &a);
        Pt3D d = a - o;
        d.Normalize();
        return d;
    };
    text->xAxis = axis(1, 0, 0);
    text->yAxis = axis(0, 1, 0);
    text->normal = gCurrentView->ViewDirection();
}

int16_t Text_EditBoxInPlace(TextClass* text) {
    if (!text || !text->IsSubType(4) || !text->Pts || text->NumDefPts < 2 || !gCurrentView)
        return 0;
    std::vector<char> buffer(kBoxChars + 1, '\0');
    text->CopyBoxText(buffer.data(), static_cast<int32_t>(buffer.size()));
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    gCurrentView->ProjectToPixel16(text->Pts[0], &x1, &y1);
    gCurrentView->ProjectToPixel16(text->Pts[1], &x2, &y2);
    // The stored corners may lie in any order on screen: (300, 80) and (100, 200) become left 100,
    // top 80, right 300, bottom 200.
    const w32::RECT box{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    OutlineBox(box, false);
    // Copied before the editor writes into the same buffer; afterwards the old text could not be
    // compared.
    const std::string before(buffer.data());
    const int16_t ran = W2D_EditTextInPlace(ActiveWindow(), text->style, text->GetBoxAlign(), box,
                                            buffer.data(), static_cast<int32_t>(buffer.size()),
                                            false);
    if (ran == 1) {
        text->Draw(4);
        text->SetString(buffer.data());
        text->Changed();
        text->Draw(1);
        // No undo is recorded, but a changed text is a change of the document: Save takes it
        // and closing asks about it.
        if (before != buffer.data())
            SetDocumentModified(true);
    }
    OutlineBox(box, true);
    // Works off the waiting window messages before the caller gets its answer.
    while (Win_PeekAndDispatch() != 0) {
    }
    return ran == 1 ? 1 : 0;
}
