// The commands of the pen menu and its submenus, and the marks of those menus.
#include "menus/pen_menu_commands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/app_context.h"
#include "app/win_layer.h"
#include "base/document_units.h"
#include "base/ini_file.h"
#include "base/istring.h"
#include "base/log.h"
#include "base/named_color_table.h"
#include "dialogs/message_box.h"
#include "dialogs/pen_value_dlgs.h"
#include "display/window_table.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/entity_defaults.h"
#include "document/layer_class.h"
#include "document/select_set.h"
#include "document/undo_list.h"
#include "drafting/drawing_views.h"
#include "drafting/line_pattern_table.h"
#include "drafting/pen_style_table.h"
#include "drafting/poly_class.h"
#include "entities/group_class.h"
#include "math/numeric_helpers.h"
#include "input/message_line.h"
#include "menus/menu_bar.h"
#include "menus/menu_bars.h"
#include "menus/pen_defaults.h"
#include "menus/pen_weights.h"
#include "menus/popup_table.h"

namespace {

constexpr const char* kPenSection = "DefaultPen";
constexpr const char* kFillSection = "DefaultFill";
constexpr int16_t kPenMenu = 134, kFillPatternMenu = 147, kStyleMenu = 187, kColorMenu = 188,
                  kWeightMenu = 189, kPatternMenu = 190, kArrowMenu = 191, kFillColorMenu = 192,
                  kDeleteStyleMenu = 207, kEditStyleMenu = 208;

const RGB8 kItemColours[8] = {RGB8(0, 0, 0),   RGB8(255, 255, 255), RGB8(255, 0, 0),
                              RGB8(255, 255, 0), RGB8(0, 255, 0),   RGB8(0, 255, 255),
                              RGB8(0, 0, 255), RGB8(255, 0, 255)};
const int16_t kFillPatterns[9] = {0, 1, 4, 8, 27, 28, 26, 11, 14};
// The colour menus' item of named colours 0 .. 8 (10: any other colour).
const int16_t kColourItemOfIndex[9] = {1, 2, 3, 7, 5, 6, 10, 8, 4};

int32_t gBeeps = 0;

void Beep4() {
    for (int i = 0; i < 4; ++i) {
        Win_Beep();
        ++gBeeps;
    }
}

void NotAvailable(int16_t menu, int16_t item) {
    char text[96];
    std::snprintf(text, sizeof text, "Menu command (%d, %d) is not available yet.", menu, item);
    LOGGER_Message(text, nullptr, -1);
    MsgLine_Show(2, 0, text);  // the user sees it on the message line
}

std::string Text(uint32_t id) {
    if (!gIString)
        return std::string();
    const char* text = gIString->GetString(id);
    std::string copy = text ? text : "";
    gIString->ReleaseString(id);
    return copy;
}

bool Selected(EntData* e) {
    return e && !e->IsDeleted(255) && e->IsDisplayable() && e->IsHighlighted(255);
}
bool IsCurve(EntData* e) { return e->GetCategory() == ENT_CATEGORY_CURVE; }
bool AnyEntity(EntData*) { return true; }

EntData* FirstSelected(const std::function<bool(EntData*)>& test) {
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
        if (Selected(n->GetEnt()) && test(n->GetEnt()))
            return n->GetEnt();
    return nullptr;
}

// The apply pattern: one undo command over every selected entity passing the test (with
// members, a group's members are recorded with it). Each entity is recorded once, before any
// change, so that one undo gives every pen back. False (and nothing done) when no such entity
// is selected.
bool ApplyToSelection(uint32_t undoText, const std::function<bool(EntData*)>& test,
                      const std::function<void(EntData*)>& change, bool withMembers = false) {
    if (!DocEntities() || !FirstSelected(test))
        return false;
    UndoList* undo = DocUndo();
    const bool opened = undo && undo->InitList(Text(undoText).c_str(), 1);
    std::vector<EntData*> targets, recorded;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
        if (Selected(n->GetEnt()) && test(n->GetEnt()))
            targets.push_back(n->GetEnt());
    for (EntData* e : targets) {
        if (std::find(recorded.begin(), recorded.end(), e) == recorded.end()) {
            recorded.push_back(e);
            e->UndoAction(UNDO_FLAGS, 0);
        }
        if (withMembers && e->IsType(QEN_GROUP))
            static_cast<GroupClass*>(e)->SaveMembersUndo(&recorded);
    }
    for (EntData* e : targets) {
        e->Draw(0);
        change(e);
        e->Draw(1);
    }
    if (opened)
        undo->CloseList();
    PEN_RefreshMenus(1);
    return true;
}

template <typename F>
void WritePrefs(F&& write) {
    IniFile ini(PEN_PrefsPath());
    write(ini);
}

void WritePenColour() {
    PEN_WritePenColor();
}

int16_t ColourItem(const RGB8& colour) {
    const int32_t index = gNamedColorTable ? gNamedColorTable->FindByColor(colour, -1, 0) : -1;
    return index >= 0 && index < 9 ? kColourItemOfIndex[index] : int16_t(10);
}

void MarkColourMenu(int16_t menu, const RGB8& colour, bool differs) {
    const int16_t item = ColourItem(colour);
    for (int16_t i : {1, 2, 3, 4, 5, 6, 7, 8, 10})
        qenMenuBar::CheckItem(menu, i, !differs && i == item ? 1 : 0);
}

}  // namespace

// ---- dispatch ----

void PEN_DoMenuCommand(int16_t menu, int16_t item) {
    SelectDrawWindow(gAppContext ? gAppContext->activeWindow : -1, 0);
    Select_RedrawBracket(1);
    switch (menu) {
    case kPenMenu:
        if (item == 6)
            PEN_ToggleArrowStart();
        else if (item == 7)
            PEN_ToggleArrowEnd();
        else if (item == 8)
            PEN_RunArrowSizeDialog();
        else if (item == 13)
            NotAvailable(menu, item);
        break;
    case kFillPatternMenu: PEN_SetFillPatternByItem(item); break;
    case kStyleMenu: PEN_DoStyleMenu(item); break;
    case kColorMenu: PEN_SetColorByItem(item); break;
    case kWeightMenu: PEN_DoWeightMenu(item); break;
    case kPatternMenu: PEN_DoPatternMenu(item); break;
    case kArrowMenu: PEN_SetArrowStyleByItem(item); break;
    case kFillColorMenu: PEN_SetFillColorByItem(item); break;
    case kDeleteStyleMenu: PEN_DeleteUserStyle(item); break;
    case kEditStyleMenu: PEN_EditUserStyle(item); break;
    default: Beep4(); break;
    }
    if (LayerClass* layers = DocLayers())
        layers->SetCurrentPen(*PEN_GetCurrentPen());
    Select_RedrawBracket(2);
}

// ---- arrows ----

int16_t PEN_ArrowToggleValue(int16_t start) {
    EntData* first = FirstSelected(IsCurve);
    if (!first)
        return 1;
    auto flag = [start](EntData* e) {
        return start ? e->Header.lineStyle.GetArrowStartFlag() : e->Header.lineStyle.GetArrowEndFlag();
    };
    const int16_t firstFlag = flag(first);
    bool same = true;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
        if (Selected(n->GetEnt()) && IsCurve(n->GetEnt()) && flag(n->GetEnt()) != firstFlag)
            same = false;
    return same && firstFlag ? 0 : 1;
}

static void ToggleArrow(int16_t start) {
    const int16_t v = PEN_ArrowToggleValue(start);
    const bool applied = ApplyToSelection(start ? 932 : 933, IsCurve, [start, v](EntData* e) {
        if (start)
            e->Header.lineStyle.SetArrowStartFlag(v);
        else
            e->Header.lineStyle.SetArrowEndFlag(v);
    });
    if (applied)
        return;
    dsLineFont& pen = gEntityDefaults.pen;
    const int16_t now = start ? pen.GetArrowStartFlag() : pen.GetArrowEndFlag();
    if (start)
        pen.SetArrowStartFlag(now ? 0 : 1);
    else
        pen.SetArrowEndFlag(now ? 0 : 1);
    PEN_UpdateMenuMarks(nullptr, nullptr, nullptr, 1, 0);
    WritePrefs([&](IniFile& ini) {
        ini.SetBOOL(kPenSection, start ? "PenArrowStartShow" : "PenArrowEndShow", now ? 0 : 1);
    });
}

void PEN_ToggleArrowStart() { ToggleArrow(1); }
void PEN_ToggleArrowEnd() { ToggleArrow(0); }

void PEN_SetArrowStyleByItem(int16_t item) {
    if (item < 1 || item > 11) {
        Beep4();
        return;
    }
    const uint8_t style = static_cast<uint8_t>(item);
    if (ApplyToSelection(940, IsCurve, [style](EntData* e) {
            e->Header.lineStyle.SetArrowStart(style);
            e->Header.lineStyle.SetArrowEnd(style);
        }))
        return;
    gEntityDefaults.pen.SetArrowStart(style);
    gEntityDefaults.pen.SetArrowEnd(style);
    PEN_UpdateMenuMarks(nullptr, nullptr, nullptr, 8, 0);
    WritePrefs([&](IniFile& ini) {
        ini.SetUINT16(kPenSection, "PenArrowStartStyle", style);
        ini.SetUINT16(kPenSection, "PenArrowEndStyle", style);
    });
}

namespace {
// The drawing scale of an entity; a scale that is zero or not a number counts as 1 (the sizes
// are divided by it).
double ArrowScale(EntData* e) {
    const double s = GetEntityDrawingScale(e, nullptr);
    return std::isfinite(s) && s != 0.0 ? s : 1.0;
}
}  // namespace

void PEN_RunArrowSizeDialog() {
    EntData* c = FirstSelected(IsCurve);
    dsLineFont record = gEntityDefaults.pen;
    uint8_t mixed = 0;
    if (c) {
        const double s = ArrowScale(c);
        record = c->Header.lineStyle;
        record.arrowLength = static_cast<float>(c->Header.lineStyle.GetArrowLength() * s);
        record.arrowWidth = static_cast<float>(c->Header.lineStyle.GetArrowWidth() * s);
        for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
            EntData* e = n->GetEnt();
            if (!Selected(e))
                continue;
            if (e->Header.lineStyle.GetArrowWidth() != c->Header.lineStyle.GetArrowWidth())
                mixed |= kArrowMixedWidth;
            if (e->Header.lineStyle.GetArrowLength() != c->Header.lineStyle.GetArrowLength())
                mixed |= kArrowMixedLength;
        }
    }
    if (!ArrowSizeDlg_Run(&record, mixed, Text(3543).c_str()))
        return;
    if (!c) {
        // Nothing selected: the default pen's sizes, kept in zdPrefs.ini.
        dsLineFont& pen = gEntityDefaults.pen;
        pen.SetArrowLength(record.arrowLength);
        pen.SetArrowWidth(record.arrowWidth);
        WritePrefs([&](IniFile& ini) {
            ini.SetFLOAT(kPenSection, "PenArrowLength", pen.GetArrowLength());
            ini.SetFLOAT(kPenSection, "PenArrowWidth", pen.GetArrowWidth());
        });
        return;
    }
    if (!DocEntities())
        return;
    UndoList* undo = DocUndo();
    const bool opened = undo && undo->InitList(Text(934).c_str(), 1);
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!Selected(e) || !IsCurve(e))
            continue;
        const double s = ArrowScale(e);
        e->UndoAction(UNDO_FLAGS, 0);
        e->Draw(0);
        e->Header.lineStyle.SetArrowLength(static_cast<float>(record.arrowLength / s));
        e->Header.lineStyle.SetArrowWidth(static_cast<float>(record.arrowWidth / s));
        e->Draw(1);
    }
    if (opened)
        undo->CloseList();
}

// ---- colours and fills ----

int16_t PEN_WarnLayerPen(EntData* entity) {
    LayerClass* layers = DocLayers();
    if (!entity || !gNamedColorTable || !layers)
        return 0;
    if (!layers->UsesLayerPen(static_cast<uint16_t>(entity->GetLayer())))
        return 0;
    ShowMessageBox(1, Text(935).c_str(), Text(936).c_str());
    return 1;
}

void PEN_SetColorByItem(int16_t item) {
    if (item == 10) {
        PopUp_Command(kPenColorPopUp, -1, -1, kPopUpOpen);
        return;
    }
    if (item < 1 || item > 8) {
        Beep4();  // no colour stands for this item
        return;
    }
    const RGB8 colour = kItemColours[item - 1];
    bool warned = false;
    if (ApplyToSelection(937, AnyEntity, [&](EntData* e) {
            if (!warned)
                warned = PEN_WarnLayerPen(e) != 0;
            e->SetPenRecord(&colour);
        }, true))
        return;
    if (gAppContext)
        gAppContext->SetPenColor(colour);
    else
        gEntityDefaults.pen.SetColor(colour);
    PEN_UpdateMenuMarks(nullptr, nullptr, nullptr, 2, 0);
    WritePenColour();
}

void PEN_SetFillColorByItem(int16_t item) {
    if (item == 10) {
        PopUp_Command(kFillColorPopUp, -1, -1, kPopUpOpen);
        return;
    }
    if (item < 1 || item > 8) {
        Beep4();
        return;
    }
    const RGB8 colour = kItemColours[item - 1];
    if (ApplyToSelection(941, PEN_IsPolygon, [&](EntData* e) {
            e->SetFillAttribute(EntData::kFillColor, colour, 0);
        }))
        return;
    if (gAppContext)
        gAppContext->SetFillColor(colour);
    else
        gEntityDefaults.fillColor = colour;
    PEN_UpdateMenuMarks(nullptr, &gEntityDefaults.fillColor, nullptr, 0x20, 0);
    PEN_WriteFillColor();
}

int16_t PEN_FillPatternOfItem(int16_t item) {
    return item >= 1 && item <= 9 ? kFillPatterns[item - 1] : int16_t(-1);
}

void PEN_SetFillPatternByItem(int16_t item) {
    if (item == 11) {
        PopUp_Command(kPatternsPopUp, -1, -1, kPopUpOpen);
        return;
    }
    const int16_t pattern = PEN_FillPatternOfItem(item);
    if (pattern < 0) {
        Beep4();
        return;
    }
    if (ApplyToSelection(942, PEN_IsPolygon, [&](EntData* e) {
            e->SetFillAttribute(EntData::kFillPattern, RGB8(), static_cast<uint8_t>(pattern));
        }))
        return;
    Poly_SetDefaultFillPattern(pattern);
    PEN_UpdateMenuMarks(nullptr, nullptr, &gEntityDefaults.fillPattern, 0x40, 0);
    PEN_WriteFillPattern();
}

// ---- styles, weights and patterns ----

void PEN_ApplyStyle(int16_t n) {
    const int32_t number = n + 1;
    if (number < 1 || number > PenStyleTable::GetCount())
        return;  // a style the table does not hold changes nothing
    const uint8_t style = static_cast<uint8_t>(number);
    if (ApplyToSelection(5168, AnyEntity, [style](EntData* e) {
            PenStyleTable::SetStyle(e->Header.lineStyle, style);
        }))
        return;
    dsLineFont& pen = gEntityDefaults.pen;
    PenStyleTable::SetStyle(pen, style);
    PEN_UpdateMenuMarks(nullptr, nullptr, nullptr, 0x7fffffff, 0);
    const RGB8 c = pen.GetColor();
    WritePrefs([&](IniFile& ini) {
        ini.SetRGB(kPenSection, "PenColor", c.red, c.green, c.blue);
        ini.SetFLOAT(kPenSection, "PenWeight", pen.GetWeight());
        ini.SetUINT16(kPenSection, "PenPattern", pen.GetPattern());
        ini.SetFLOAT(kPenSection, "PenPatScale", pen.GetScale());
    });
}

void PEN_DoStyleMenu(int16_t item) {
    if (item >= 5 && item <= 13) {
        if (item - 4 <= PenStyleTable::CountStyles())  // a built-in style the table holds
            PEN_ApplyStyle(static_cast<int16_t>(item - 5));
    }
    else if (item >= 15)
        PEN_ApplyStyle(static_cast<int16_t>(item - 15));  // user style item - 14
    else if (item == 1)
        NotAvailable(kStyleMenu, item);
}

bool PEN_TakesWeight(EntData* e) {
    return e && (e->GetCategory() == ENT_CATEGORY_CURVE || e->IsType(QEN_GROUP) ||
                 e->IsType(QEN_POLYGON) || e->IsType(QEN_ASURFACE) || e->IsType(QEN_HATCH) ||
                 e->IsType(QEN_SOLID));
}

void PEN_DoWeightMenu(int16_t item) {
    float weight = 0.0f;
    if (item >= 1 && item <= 8) {
        weight = -PEN_GetWeightValue(item);
    } else if (item >= 10 && item <= 13) {
        weight = static_cast<float>(item - 9);
    } else if (item == 15) {
        // Other sizes: typed, starting from the first weight target's weight (else the
        // default pen's); a cancel or a value that is not a number changes nothing.
        EntData* target = FirstSelected(PEN_TakesWeight);
        weight = target ? target->Header.lineStyle.GetWeight() : gEntityDefaults.pen.GetWeight();
        char unit[64] = {};
        GetUnitName(GetCurrentUnit(), 2, unit, sizeof unit, 1);
        if (!FontSizeDlg_RunFloat(&weight, unit, Text(target ? 3537 : 3538).c_str()))
            return;
    } else {
        Beep4();
        return;
    }
    if (ApplyToSelection(938, PEN_TakesWeight, [weight](EntData* e) {
            if (e->IsType(QEN_GROUP))
                static_cast<GroupClass*>(e)->SetLineScale(weight);
            else
                e->Header.lineStyle.SetWeight(weight);
        }, true))
        return;
    gEntityDefaults.pen.SetWeight(weight);
    PEN_UpdateMenuMarks(nullptr, nullptr, nullptr, 4, 0);
    WritePrefs([&](IniFile& ini) { ini.SetFLOAT(kPenSection, "PenWeight", weight); });
}

void PEN_DoPatternMenu(int16_t item) {
    if (item == 13) {
        NotAvailable(kPatternMenu, item);
        return;
    }
    if (item < 1 || item > 11 || item - 1 >= LinePattern_GetCount()) {
        Beep4();  // no pattern stands for this item
        return;
    }
    const uint8_t pattern = static_cast<uint8_t>(item - 1);
    if (ApplyToSelection(939, AnyEntity, [pattern](EntData* e) {
            e->Header.lineStyle.SetPattern(pattern);
            if (e->IsType(QEN_SOLID) || e->IsType(QEN_ASURFACE))
                e->Tessellate(1, 0, 0);
        }))
        return;
    gEntityDefaults.pen.SetPattern(pattern);
    PEN_UpdateMenuMarks(nullptr, nullptr, nullptr, 0x10, 0);
    WritePrefs([&](IniFile& ini) { ini.SetUINT16(kPenSection, "PenPattern", pattern); });
}

// ---- marks ----

void PEN_UpdateMenuMarks(const dsLineFont* given, const RGB8* fillColour, const uint8_t* fillPattern,
                         uint32_t menus, uint32_t differs) {
    const dsLineFont& pen = given ? *given : gEntityDefaults.pen;
    const RGB8 fill = fillColour ? *fillColour : gEntityDefaults.fillColor;
    const uint8_t pattern = fillPattern ? *fillPattern : gEntityDefaults.fillPattern;
    if (menus & 1) {
        qenMenuBar::CheckItem(kPenMenu, 6, pen.GetArrowStartFlag() && !(differs & 0x80) ? 1 : 0);
        qenMenuBar::CheckItem(kPenMenu, 7, pen.GetArrowEndFlag() && !(differs & 0x100) ? 1 : 0);
    }
    if (menus & 2)
        MarkColourMenu(kColorMenu, pen.GetColor(), (differs & 2) != 0);
    if (menus & 4) {
        int16_t marked = -1;
        if (!(differs & 4)) {
            const float w = pen.GetWeight();
            for (int16_t i = 1; i <= 8 && marked < 0; ++i)
                if (w <= 0.0f && PEN_WeightHasWidth(i, -w))
                    marked = i;
            for (int16_t k = 1; k <= 4 && marked < 0; ++k)
                if (!FltNotEqual(w, static_cast<float>(k)))
                    marked = static_cast<int16_t>(9 + k);
            if (marked < 0)
                marked = 15;
        }
        for (int16_t i : {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 15})
            qenMenuBar::CheckItem(kWeightMenu, i, i == marked ? 1 : 0);
    }
    if (menus & 8)
        for (int16_t i = 1; i <= 11; ++i)
            qenMenuBar::CheckItem(kArrowMenu, i,
                                  !(differs & 8) && pen.GetArrowStart() == i ? 1 : 0);
    if (menus & 0x10) {
        for (int16_t i = 1; i <= 11; ++i)
            qenMenuBar::CheckItem(kPatternMenu, i,
                                  !(differs & 0x10) && pen.GetPattern() == i - 1 ? 1 : 0);
        qenMenuBar::CheckItem(kPatternMenu, 13, !(differs & 0x10) && pen.GetPattern() >= 11 ? 1 : 0);
    }
    if (menus & 0x20)
        MarkColourMenu(kFillColorMenu, fill, (differs & 0x20) != 0);
    if (menus & 0x40) {
        int16_t item = 11;
        for (int16_t i = 0; i < 9; ++i)
            if (kFillPatterns[i] == pattern)
                item = static_cast<int16_t>(i + 1);
        for (int16_t i : {1, 2, 3, 4, 5, 6, 7, 8, 9, 11})
            qenMenuBar::CheckItem(kFillPatternMenu, i, !(differs & 0x40) && i == item ? 1 : 0);
    }
    PEN_RebuildStyleMenus();
    const int32_t style = (differs & 1) ? 0 : pen.GetStyleIndex();
    const int32_t builtIns = PenStyleTable::CountStyles();
    for (int32_t k = 1; k <= 9; ++k)
        qenMenuBar::CheckItem(kStyleMenu, k + 4, k <= builtIns && k == style ? 1 : 0);
    for (int32_t k = 1; k <= PenStyleTable::GetCount(); ++k)
        if (PenStyleTable::GetStyle(k)->builtIn == 0)
            qenMenuBar::CheckItem(kStyleMenu, k + 14, k == style ? 1 : 0);
}

void PEN_RebuildStyleMenus() {
    for (qenMenuBar* bar : {gMainMenuBar, gAltMenuBar}) {
        qenMenu* menu = bar ? bar->FindMenu(kStyleMenu) : nullptr;
        if (!menu)
            continue;
        // The user styles after the closing separator, as items 14 + their place in the table.
        bar->TruncateBarMenu(kStyleMenu, 15);
        const int32_t count = PenStyleTable::GetCount();
        for (int32_t k = 1; k <= count; ++k) {
            const PenStyle* style = PenStyleTable::GetStyle(k);
            if (style->builtIn == 0)
                menu->AppendItem(Menu_NewItem(kStyleMenu, k + 14, style->name.c_str()));
        }
        // The delete and edit lists: one item per user style after the built-in ones.
        qenMenu* lists[2] = {menu->GetSubMenuAt(2), menu->GetSubMenuAt(3)};
        for (qenMenu* list : lists)
            while (list && list->GetCount() > 0)
                list->RemoveAt(1);
        menu->EnableNativeItem(2, 0);
        menu->EnableNativeItem(3, 0);
        if (!lists[0] || !lists[1] || PenStyleTable::CountTrailingEmpty() <= 0)
            continue;
        const int32_t builtIns = PenStyleTable::CountStyles();
        for (int32_t k = builtIns + 1; k <= count; ++k) {
            const char* name = PenStyleTable::GetStyle(k)->name.c_str();
            lists[0]->AppendItem(Menu_NewItem(kDeleteStyleMenu, k - builtIns, name));
            lists[1]->AppendItem(Menu_NewItem(kEditStyleMenu, k - builtIns, name));
        }
        menu->EnableNativeItem(2, 1);
        menu->EnableNativeItem(3, 1);
    }
}

// ---- user styles ----

void PEN_DeleteUserStyle(int16_t n) {
    const int32_t builtIns = PenStyleTable::CountStyles();
    const int32_t removed = builtIns + n;
    if (!PenStyleTable::RemoveStyle(n, 0))
        return;
    // Pens that followed the removed style follow none; pens that followed a later style keep
    // following it at its new number: in every open document, the layer pens and the default
    // pen. No undo step; a changed document is marked modified.
    const auto renumber = [removed](dsLineFont& pen) {
        const int32_t index = pen.GetStyleIndex();
        if (index < removed)
            return false;
        pen.styleIndex = static_cast<uint8_t>(index == removed ? 0 : index - 1);
        return true;
    };
    std::vector<Document*> documents;
    if (gDocument)
        documents.push_back(gDocument);
    for (int16_t i = 0; i < gWindowCount; ++i) {
        Document* d = gWindows[i] ? gWindows[i]->document : nullptr;
        if (d && std::find(documents.begin(), documents.end(), d) == documents.end())
            documents.push_back(d);
    }
    for (Document* d : documents) {
        bool changed = false;
        for (EntListElement* e = d->entities ? d->entities->GetFirst() : nullptr; e; e = e->GetNext())
            if (EntData* ent = e->GetEnt())
                changed = renumber(ent->Header.lineStyle) || changed;
        if (LayerClass* layers = d->layers) {
            for (uint16_t l = layers->GetFirstLayer(0xFFFFFFFFu, 1, -1); l != LAYER_NONE;
                 l = layers->GetNextLayer(l, 0xFFFFFFFFu, 1, -1))
                if (LayerItem* item = layers->GetLayerItem(l))
                    changed = renumber(item->pen) || changed;
        }
        if (changed) {
            if (d == gDocument)
                SetDocumentModified(true);
            else
                d->modified = 1;
        }
    }
    renumber(gEntityDefaults.pen);
    PEN_UpdateMenuMarks(nullptr, nullptr, nullptr, 0x7fffffff, 0);
}

void PEN_EditUserStyle(int16_t n) {
    if (n < 1 || n > PenStyleTable::CountTrailingEmpty()) {
        Beep4();
        return;
    }
    NotAvailable(kEditStyleMenu, n);  // the Pen Style dialog comes with its own work
    PEN_UpdateMenuMarks(nullptr, nullptr, nullptr, 0x7fffffff, 0);
}

void PEN_FillPatternMenu() {
    for (int16_t i = 0; i <= 10; ++i) {
        const int16_t item = static_cast<int16_t>(1 + i);
        const LinePatternEntry* entry = i < LinePattern_GetCount() ? LinePattern_GetEntry(i) : nullptr;
        if (entry) {
            char text[64];
            std::snprintf(text, sizeof text, "%s %s", entry->name, entry->sample);
            qenMenuBar::SetItemText(kPatternMenu, item, text);
        } else {
            qenMenuBar::SetItemText(kPatternMenu, item, "unused");
            qenMenuBar::EnableItem(kPatternMenu, item, 0);
        }
    }
}

int32_t PEN_BeepCount() { return gBeeps; }
