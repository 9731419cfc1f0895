// The default pen and fill, the queries of the pen and fill in effect, and the Patterns pop-up.
#include "menus/pen_defaults.h"

#include <cmath>
#include <string>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "base/istring.h"
#include "document/apply_pen.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/entity_defaults.h"
#include "document/layer_class.h"
#include "drafting/line_pattern_table.h"
#include "drafting/pen_style_table.h"
#include "drafting/poly_class.h"
#include "menus/pen_color_popups.h"
#include "menus/pen_commands.h"
#include "menus/pen_menu_commands.h"
#include "menus/pen_weights.h"
#include "menus/popup_class.h"
#include "menus/popup_table.h"
#include "prefs/color_prefs_group.h"
#include "prefs/prefs_store.h"
#include "shell/app_context.h"
#include "shell/win2d.h"
#include "shell/window_table.h"

namespace {

// Keeps the default pen and fill in gEntityDefaults and answers which values are in effect: those
// of the first selected entity or polygon, or else the defaults. Start-up reads and checks the
// stored values, creates the pop-ups, marks the menus and ends by copying the pen to the current
// layer. A choice in the Patterns pop-up goes through PEN_ApplyOrKeepDefault, which gives it to
// the selection or leaves it in the defaults; just the second outcome is written to the file. The
// writers take their values from gEntityDefaults, so a default has to be set before its writer is
// called.
constexpr const char* kPenSection = "DefaultPen";
constexpr const char* kFillSection = "DefaultFill";
constexpr uint32_t kTitleDefaultPattern = 3981;
constexpr uint32_t kTitleSelectedPattern = 3982;
constexpr int16_t kPatternColumns = 5, kPatternRows = 8, kPatternCellW = 20, kPatternCellH = 17;
constexpr int16_t kFirstArrowStyle = 1, kLastArrowStyle = 11;
constexpr float kArrowMinimum = 1e-6f;

// Fill modes of W2D_FillRect.
constexpr int16_t kFillSolid = 2;
constexpr int16_t kFillPatternMode = 4;

// Holds the text behind the pointer PEN_PrefsPath returns. The next call fills it again, so use
// the pointer at once and do not keep it.
std::string gPrefsPath;

std::string Text(uint32_t id) {
    if (!gIString)
        return std::string();
    // The text is copied before ReleaseString, so the result does not depend on how long gIString
    // keeps its own; a null text gives an empty string.
    const char* text = gIString->GetString(id);
    std::string copy = text ? text : "";
    gIString->ReleaseString(id);
    return copy;
}

bool Selected(EntData* e) {
    return e && !e->IsDeleted(255) && e->IsDisplayable() && e->IsHighlighted(255);
}

// Checks both the type code and the C++ class; if either does not fit, the answer is null and
// callers treat the entity as no polygon.
PolyClass* AsPolygon(EntData* e) {
    return e && e->IsType(QEN_POLYGON) ? dynamic_cast<PolyClass*>(e) : nullptr;
}

// Pen values read from the file, each checked; a refused one keeps the pen's current value.
void ReadPenValues(const IniFile& ini, dsLineFont& pen, uint8_t* pattern, float* scale,
                   float* weight) {
    // The results go to the caller and not into the pen, because PEN_LoadDefaults must first see
    // whether they match a pen style together with the colour.
    bool parsed = true;
    const uint16_t p = ini.GetUINT16(kPenSection, "PenPattern", pen.GetPattern(), &parsed);
    // Just the low byte counts: a stored 261 (0x105) becomes pattern 5, which is then accepted if
    // the table holds more than five patterns.
    const uint8_t low = static_cast<uint8_t>(p & 0xFF);
    *pattern = parsed && low < LinePattern_GetCount() ? low : pen.GetPattern();
    const float s = ini.GetFLOAT(kPenSection, "PenPatScale", pen.GetScale());
    *scale = std::isfinite(s) && s > 0.0f ? s : pen.GetScale();
    // Unlike the scale, a weight may be zero or negative, since the weight menu stores its pen
    // weights as negated widths.
    const float w = ini.GetFLOAT(kPenSection, "PenWeight", pen.GetWeight());
    *weight = std::isfinite(w) ? w : pen.GetWeight();
}

void ReadArrows(const IniFile& ini, dsLineFont& pen) {
    const uint16_t start = ini.GetUINT16(kPenSection, "PenArrowStartStyle", pen.GetArrowStart());
    // The range is tested before the cast to eight bits; cast first, a stored 257 would turn into
    // 1 and pass.
    if (start >= kFirstArrowStyle && start <= kLastArrowStyle)
        pen.SetArrowStart(static_cast<uint8_t>(start));
    pen.SetArrowStartFlag(ini.GetBOOL(kPenSection, "PenArrowStartShow", pen.GetArrowStartFlag() != 0));
    const uint16_t end = ini.GetUINT16(kPenSection, "PenArrowEndStyle", pen.GetArrowEnd());
    if (end >= kFirstArrowStyle && end <= kLastArrowStyle)
        pen.SetArrowEnd(static_cast<uint8_t>(end));
    pen.SetArrowEndFlag(ini.GetBOOL(kPenSection, "PenArrowEndShow", pen.GetArrowEndFlag() != 0));
    const float length = ini.GetFLOAT(kPenSection, "PenArrowLength", pen.GetArrowLength());
    // NaN would fail the comparison by itself, but infinity would pass it, hence the isfinite
    // test.
    if (std::isfinite(length) && length > kArrowMinimum)
        pen.SetArrowLength(length);
    const float width = ini.GetFLOAT(kPenSection, "PenArrowWidth", pen.GetArrowWidth());
    if (std::isfinite(width) && width > kArrowMinimum)
        pen.SetArrowWidth(width);
}

void SetDefaultPenColor(const RGB8& colour) {
    if (gAppContext)
        gAppContext->SetPenColor(colour);
    else
        gEntityDefaults.pen.SetColor(colour);
}

void SetDefaultFillColor(const RGB8& colour) {
    if (gAppContext)
        gAppContext->SetFillColor(colour);
    else
        gEntityDefaults.fillColor = colour;
}

int16_t ActiveWindow() { return gAppContext ? gAppContext->activeWindow : -1; }

void FrameCell(PopUpClass* p, int16_t item, int16_t namedColour) {
    if (item < 0 || item >= p->GetNumItems())
        return;
    int16_t x = 0, y = 0;
    p->GetItemPos(item, &x, &y);
    W2D_SetPen(1, 1, 1);
    W2D_SetStdColor(namedColour);
    // The far corner lies one short of the cell size: a cell at x = 40 with bw 20 is framed from
    // 40 to 59.
    W2D_FrameRect(x, y, static_cast<int16_t>(x + p->bw - 1), static_cast<int16_t>(y + p->bh - 1));
}

}  // namespace

const char* PEN_PrefsPath() {
    FILE_GetIniFilePath(gPrefsPath, 2, 0);
    return gPrefsPath.c_str();
}

// ---- start-up ----

void PEN_LoadDefaults() {
    dsLineFont& pen = gEntityDefaults.pen;
    IniFile ini(PEN_PrefsPath());
    uint8_t pattern = 0;
    float scale = 1.0f, weight = 1.0f;
    ReadPenValues(ini, pen, &pattern, &scale, &weight);

    RGB8 colour = pen.GetColor();
    if (!ini.GetRGB8(kPenSection, "PenColor", &colour.red, &colour.green, &colour.blue)) {
        // Starts again from the pen's colour, so nothing a failed read may have left in the
        // variable is used; the preferred foreground colour replaces it when the preferences are
        // there.
        colour = pen.GetColor();
        if (gPrefsStore && gPrefsStore->ColorGroup())
            colour = *gPrefsStore->ColorGroup()->GetForeground();
    }
    // When colour, weight, pattern and scale together match a table entry, the pen is set to
    // follow that style; otherwise the four values are set one by one and no style is assigned.
    const int32_t style = PenStyleTable::Find(colour, weight, pattern, scale);
    if (style > 0) {
        PenStyleTable::SetStyle(pen, static_cast<uint8_t>(style));
    } else {
        pen.SetPattern(pattern);
        pen.SetScale(scale);
        pen.SetWeight(weight);
        SetDefaultPenColor(colour);
    }
    PEN_LoadWeights(ini);
    ReadArrows(ini, pen);

    PEN_CreatePatternsPopup();
    PEN_CreateColorPopups();

    ini.GetRGB8(kFillSection, "FillColor", &colour.red, &colour.green, &colour.blue);
    SetDefaultFillColor(colour);
    bool parsed = true;
    const uint16_t fill = ini.GetUINT16(kFillSection, "FillPattern", 0, &parsed);
    if (parsed && fill < kFillPatternCount)
        Poly_SetDefaultFillPattern(static_cast<int16_t>(fill));

    PEN_UpdateMenuMarks(nullptr, nullptr, nullptr, 0x7fffffff, 0);
    PEN_ReloadWeights();
    PEN_FillPatternMenu();
    // Comes last because the layer must get the pen with its arrows and style already set.
    if (LayerClass* layers = DocLayers())
        layers->SetCurrentPen(pen);
}

// ---- queries ----

EntData* PEN_FirstSelectedEntity() {
    // List order decides which entity speaks for the whole selection when several are selected.
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
        if (Selected(n->GetEnt()))
            return n->GetEnt();
    return nullptr;
}

bool PEN_IsPolygon(EntData* entity) { return entity && entity->IsType(QEN_POLYGON); }

EntData* PEN_FirstSelectedPolygon() {
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
        if (Selected(n->GetEnt()) && PEN_IsPolygon(n->GetEnt()))
            return n->GetEnt();
    return nullptr;
}

const dsLineFont* PEN_GetCurrentPen(int16_t* isDefault) {
    if (EntData* e = PEN_FirstSelectedEntity()) {
        if (isDefault)
            *isDefault = 0;
        // Points into the entity itself, so the pointer is good only while that entity exists, and
        // it shows later changes to its pen.
        return &e->Header.lineStyle;
    }
    if (isDefault)
        *isDefault = 1;
    return &gEntityDefaults.pen;
}

void PEN_GetFillAttributes(RGB8* colour, uint8_t* pattern, int16_t* isDefault, uint32_t* differs) {
    RGB8 c = gEntityDefaults.fillColor;
    uint8_t p = gEntityDefaults.fillPattern;
    int16_t flag = 1;
    if (PolyClass* first = AsPolygon(PEN_FirstSelectedPolygon())) {
        c = first->FillColor;
        p = first->FillPattern;
        flag = 0;
        // Bits are only added to the mask, so the caller has to clear it first. With selected
        // polygons of patterns 4, 4 and 8 the pattern bit is set, while 4 is still the pattern
        // answered.
        if (differs) {
            for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
                PolyClass* other = Selected(n->GetEnt()) ? AsPolygon(n->GetEnt()) : nullptr;
                if (!other)
                    continue;
                if (other->FillColor.Differs(c))
                    *differs |= kDiffersFillColor;
                if (other->FillPattern != p)
                    *differs |= kDiffersFillPattern;
            }
        }
    }
    if (colour)
        *colour = c;
    if (pattern)
        *pattern = p;
    if (isDefault)
        *isDefault = flag;
}

// ---- the selection-or-default rule ----

bool PEN_ApplyOrKeepDefault(int16_t kind, const RGB8* colour, int16_t pattern) {
    EntityDefaults& d = gEntityDefaults;
    // ApplyPenToSelection receives just the kind, so the new value travels to it through the
    // defaults, and the old ones are kept here to be put back. With default pattern 3 and choice
    // 7, a changed selection leaves the default at 3; otherwise it stays 7.
    const dsLineFont penBefore = d.pen;
    const RGB8 fillBefore = d.fillColor;
    const uint8_t patternBefore = d.fillPattern;
    if (kind == kApplyPenColor && colour)
        d.pen.SetColor(*colour);
    else if (kind == kApplyFillColor && colour)
        d.fillColor = *colour;
    else if (kind == kApplyFillPattern)
        d.fillPattern = static_cast<uint8_t>(pattern);
    if (ApplyPenToSelection(kind) > 0) {
        d.pen = penBefore;
        d.fillColor = fillBefore;
        d.fillPattern = patternBefore;
        return false;
    }
    return true;
}

void PEN_WritePenColor() {
    const RGB8 c = gEntityDefaults.pen.GetColor();
    IniFile ini(PEN_PrefsPath());
    ini.SetRGB(kPenSection, "PenColor", c.red, c.green, c.blue);
}

void PEN_WriteFillColor() {
    const RGB8 c = gEntityDefaults.fillColor;
    IniFile ini(PEN_PrefsPath());
    ini.SetRGB(kFillSection, "FillColor", c.red, c.green, c.blue);
}

void PEN_WriteFillPattern() {
    IniFile ini(PEN_PrefsPath());
    ini.SetUINT16(kFillSection, "FillPattern", gEntityDefaults.fillPattern);
}

// ---- the Patterns pop-up ----

PopUpClass* PEN_CreatePatternsPopup() {
    auto* p = new PopUpClass(3, POPUP_CUSTOM, 3, 0, 200, 200);
    p->SetGrid(kPatternColumns, kPatternRows, kPatternCellW, kPatternCellH);
    p->SetMenuId(kPatternsPopUp);
    p->OnPress = [](PopUpClass* q, int16_t pressed) { PEN_PatternsPress(q, pressed); };
    p->OnDraw = [](PopUpClass* q) { PEN_PatternsDraw(q); };
    p->OnClose = [](PopUpClass* q) { PEN_PatternsChoice(q); };
    // One item per cell, 5 x 8 = 40, so that an item's index is also its fill pattern number.
    for (int i = 0; i < kPatternColumns * kPatternRows; ++i)
        p->AddItem(PopUpItemDef{1, std::string(), std::string(), std::string()});
    if (!p->Create(0)) {
        // A pop-up that could not be created is freed here, and the caller gets null.
        delete p;
        return nullptr;
    }
    p->SetCurrentItem(0);
    p->SetTitle("Patterns");
    return p;
}

int16_t PEN_PatternsDraw(PopUpClass* p) {
    if (!p)
        return 0;
    W2D_SetPen(1, 1, 1);
    W2D_SetStdColor(1);
    W2D_FillRect(kFillSolid, 0, 0, p->GetWidth(), p->GetHeight(), 0);
    // The first and last cells get no pattern drawn: of 40 items, 1 to 38 are filled.
    for (int16_t i = 1; i < p->GetNumItems() - 1; ++i) {
        int16_t x = 0, y = 0;
        p->GetItemPos(i, &x, &y);
        W2D_SetStdColor(0);
        W2D_FillRect(kFillPatternMode, static_cast<int16_t>(x + 1), static_cast<int16_t>(y + 1),
                     static_cast<int16_t>(x + p->bw - 1), static_cast<int16_t>(y + p->bh - 1), i);
    }
    uint8_t pattern = 0;
    int16_t isDefault = 1;
    // The current cell follows the fill in effect on each draw, so a selected polygon's pattern
    // takes precedence over the default.
    PEN_GetFillAttributes(nullptr, &pattern, &isDefault, nullptr);
    if (pattern < p->GetNumItems())
        p->SetCurrentItem(pattern);
    SelectDrawWindow(p->WindowId, 0);
    Win_SetAppWindowTitle(p->WindowId,
                          Text(isDefault ? kTitleDefaultPattern : kTitleSelectedPattern).c_str());
    FrameCell(p, p->GetCurrentItem(), 2);
    return 1;
}

int16_t PEN_PatternsPress(PopUpClass* p, int16_t pressed) {
    if (!p)
        return 0;
    SelectDrawWindow(p->WindowId, 0);
    // Colour 1 is also the background colour of PEN_PatternsDraw, so a release paints the frame
    // out again.
    FrameCell(p, p->GetCurrentItem(), pressed ? 2 : 1);
    // While InPopOut is set the choice is left to the OnClose callback, which calls the same
    // function.
    if (pressed && !p->InPopOut)
        PEN_PatternsChoice(p);
    return 1;
}

int16_t PEN_PatternsChoice(PopUpClass* p) {
    if (!p)
        return 0;
    SelectDrawWindow(ActiveWindow(), 0);
    const int16_t pattern = p->GetCurrentItem();
    // The grid may have more cells than there are patterns; a cell without one changes nothing.
    if (pattern < 0 || pattern >= kFillPatternCount)
        return 1;
    // True means the value stayed as the default, and only then is it stored in the file.
    if (PEN_ApplyOrKeepDefault(kApplyFillPattern, nullptr, pattern)) {
        Poly_SetDefaultFillPattern(pattern);
        PEN_WriteFillPattern();
    }
    PEN_RefreshMenus(0);
    return 1;
}

void PEN_ShowDefaultFillPattern() {
    PopUpClass* p = nullptr;
    if (!PopUp_FindByMenuId(kPatternsPopUp, &p) || !p)
        return;
    const int16_t pattern = gEntityDefaults.fillPattern;
    if (pattern < p->GetNumItems())
        p->SetCurrentItem(pattern);
    if (p->IsShown())
        p->Draw(0, -1, -1);
}
