// The commands of the pen menu and its submenus, the pen in effect and the refresh of the pen
// and fill menus and pop-ups.
#include "menus/pen_menu_commands.h"
#include "shell/ui_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "base/ini_file.h"
#include "base/named_color_table.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/entity_defaults.h"
#include "document/layer_class.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "drafting/drawing_views.h"
#include "drafting/hatch_commands.h"
#include "drafting/line_pattern_table.h"
#include "drafting/pen_style_table.h"
#include "drafting/poly_class.h"
#include "menus/menu_bar.h"
#include "menus/pen_color_popups.h"
#include "menus/pen_commands.h"
#include "menus/pen_defaults.h"
#include "menus/pen_value_dlgs.h"
#include "menus/popup_class.h"
#include "menus/popup_table.h"
#include "shell/app_context.h"
#include "shell/message_box.h"
#include "shell/window_table.h"

namespace {

// Carries out the commands of the pen menu and its submenus, and keeps the menu marks and pop-ups
// in step with the pen and fill in effect. PEN_DoMenuCommand sends an item to its handler and then
// copies the pen in effect to the current layer. Most handlers first offer the change to
// PEN_ApplyToSelection and return if it took effect; otherwise they set the value in
// gEntityDefaults, mark the menu concerned and write the value to the prefs file, in that order,
// because marks and writers read the defaults. PEN_RefreshMenus works the other way, from the
// selection back to the marks.
constexpr const char* kPenSection = "DefaultPen";
constexpr int16_t kPenMenu = 134, kFillPatternMenu = 147, kStyleMenu = 187, kColorMenu = 188,
                  kWeightMenu = 189, kPatternMenu = 190, kArrowMenu = 191, kFillColorMenu = 192,
                  kDeleteStyleMenu = 207, kEditStyleMenu = 208;

// Indexed by menu item minus one, for both the pen colour and the fill colour menu: item 3 gives
// entry 2, red.
const RGB8 kItemColours[8] = {RGB8(0, 0, 0),   RGB8(255, 255, 255), RGB8(255, 0, 0),
                              RGB8(255, 255, 0), RGB8(0, 255, 0),   RGB8(0, 255, 255),
                              RGB8(0, 0, 255), RGB8(255, 0, 255)};
const int16_t kFillPatterns[9] = {0, 1, 4, 8, 27, 28, 26, 11, 14};

// A test that leaves the selection as the sole condition. It is a plain function because Differs
// takes a function pointer.
bool AnyEntity(EntData*) { return true; }

}  // namespace

// ---- dispatch ----

void PEN_DoMenuCommand(int16_t menu, int16_t item) {
    SelectDrawWindow(gAppContext ? gAppContext->activeWindow : -1, 0);
    // Paired with the call with 2 at the end. Both must run for each command, so no case of the
    // switch may return from here.
    Select_RedrawBracket(1);
    switch (menu) {
    case kPenMenu: PEN_DoPenMenuItem(item); break;
    case kFillPatternMenu: PEN_SetFillPatternByItem(item); break;
    case kStyleMenu: PEN_DoStyleMenu(item); break;
    case kColorMenu: PEN_SetColorByItem(item); break;
    case kWeightMenu: PEN_DoWeightMenu(item); break;
    case kPatternMenu: PEN_DoPatternMenu(item); break;
    case kArrowMenu: PEN_SetArrowStyleByItem(item); break;
    case kFillColorMenu: PEN_SetFillColorByItem(item); break;
    case kDeleteStyleMenu: PEN_DeleteUserStyle(item); break;
    case kEditStyleMenu: PEN_EditUserStyle(item); break;
    default: PEN_Beep4(); break;
    }
    // Whatever the command did, the current layer's pen is the pen in effect.
    if (LayerClass* layers = DocLayers())
        layers->SetCurrentPen(*PEN_GetCurrentPen());
    Select_RedrawBracket(2);
}

void PEN_DoPenMenuItem(int16_t item) {
    switch (item) {
    case 6: PEN_ToggleArrowStart(); break;
    case 7: PEN_ToggleArrowEnd(); break;
    case 8: PEN_RunArrowSizeDialog(); break;
    case 13: HATCH_HatchSelection(); break;
    // Unlike an unknown menu, an unknown item is passed over here without a beep.
    default: break;  // the menu's own hatch items run their own callbacks
    }
}

// ---- arrows ----

int16_t PEN_ArrowToggleValue(int16_t start) {
    // Switches an arrow off only if each selected curve shows it. Flags 1 and 1 give 0, while 1
    // and 0, or 0 and 0, give 1, so a mixed selection is first made uniform. Without a selected
    // curve the answer is 1, which ToggleArrow does not use for the default pen.
    EntData* first = PEN_FirstSelected(1);
    if (!first)
        return 1;
    auto flag = [start](EntData* e) {
        return start ? e->Header.lineStyle.GetArrowStartFlag() : e->Header.lineStyle.GetArrowEndFlag();
    };
    const int16_t firstFlag = flag(first);
    bool same = true;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
        if (PEN_IsSelected(n->GetEnt()) && PEN_IsCurve(n->GetEnt()) && flag(n->GetEnt()) != firstFlag)
            same = false;
    return same && firstFlag ? 0 : 1;
}

static void ToggleArrow(int16_t start) {
    // Worked out once, before any curve changes, because it reads the very flags the change
    // overwrites.
    const int16_t v = PEN_ArrowToggleValue(start);
    const bool applied = PEN_ApplyToSelection(start ? 932 : 933, PEN_IsCurve, [start, v](EntData* e) {
        if (start)
            e->Header.lineStyle.SetArrowStartFlag(v);
        else
            e->Header.lineStyle.SetArrowEndFlag(v);
    });
    if (applied)
        return;
    dsLineFont& pen = gEntityDefaults.pen;
    // The old flag is kept so that pen and file both receive its opposite; read again after the
    // change, it would write the wrong value.
    const int16_t now = start ? pen.GetArrowStartFlag() : pen.GetArrowEndFlag();
    if (start)
        pen.SetArrowStartFlag(now ? 0 : 1);
    else
        pen.SetArrowEndFlag(now ? 0 : 1);
    PEN_UpdateMenuMarks(nullptr, nullptr, nullptr, 1, 0);
    PEN_WritePrefs([&](IniFile& ini) {
        ini.SetBOOL(kPenSection, start ? "PenArrowStartShow" : "PenArrowEndShow", now ? 0 : 1);
    });
}

void PEN_ToggleArrowStart() { ToggleArrow(1); }
void PEN_ToggleArrowEnd() { ToggleArrow(0); }

void PEN_SetArrowStyleByItem(int16_t item) {
    // The same range of 1 to 11 that ReadArrows accepts at start-up, so a style chosen here can be
    // read back.
    if (item < 1 || item > 11) {
        PEN_Beep4();
        return;
    }
    const uint8_t style = static_cast<uint8_t>(item);
    // One choice sets both ends of the line; whether each arrow is shown remains with its own
    // flag.
    if (PEN_ApplyToSelection(940, PEN_IsCurve, [style](EntData* e) {
            e->Header.lineStyle.SetArrowStart(style);
            e->Header.lineStyle.SetArrowEnd(style);
        }))
        return;
    gEntityDefaults.pen.SetArrowStart(style);
    gEntityDefaults.pen.SetArrowEnd(style);
    PEN_UpdateMenuMarks(nullptr, nullptr, nullptr, 8, 0);
    PEN_WritePrefs([&](IniFile& ini) {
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
    EntData* c = PEN_FirstSelected(1);
    // The dialog works on a copy, so a cancelled dialog leaves both the default pen and the
    // selection as they were.
    dsLineFont record = gEntityDefaults.pen;
    uint8_t mixed = 0;
    if (c) {
        // Stored sizes are multiplied by the entity's drawing scale for the dialog and divided by
        // it on the way back. A stored length of 0.25 at scale 4 is shown as 1; accepted
        // unchanged, it gives a curve at scale 2 a length of 0.5.
        const double s = ArrowScale(c);
        record = c->Header.lineStyle;
        record.arrowLength = static_cast<float>(c->Header.lineStyle.GetArrowLength() * s);
        record.arrowWidth = static_cast<float>(c->Header.lineStyle.GetArrowWidth() * s);
        for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
            EntData* e = n->GetEnt();
            if (!PEN_IsSelected(e))
                continue;
            if (e->Header.lineStyle.GetArrowWidth() != c->Header.lineStyle.GetArrowWidth())
                mixed |= kArrowMixedWidth;
            if (e->Header.lineStyle.GetArrowLength() != c->Header.lineStyle.GetArrowLength())
                mixed |= kArrowMixedLength;
        }
    }
    if (!ArrowSizeDlg_Run(&record, mixed, Menu_Text(3543).c_str()))
        return;
    if (!c) {
        // Nothing selected: the default pen's sizes, kept in zdPrefs.ini.
        dsLineFont& pen = gEntityDefaults.pen;
        pen.SetArrowLength(record.arrowLength);
        pen.SetArrowWidth(record.arrowWidth);
        PEN_WritePrefs([&](IniFile& ini) {
            // Read back from the pen, so the file gets what the pen actually holds after its
            // setters.
            ini.SetFLOAT(kPenSection, "PenArrowLength", pen.GetArrowLength());
            ini.SetFLOAT(kPenSection, "PenArrowWidth", pen.GetArrowWidth());
        });
        return;
    }
    if (!DocEntities())
        return;
    UndoList* undo = DocUndo();
    // The undo list is closed below only if it was opened here.
    const bool opened = undo && undo->InitList(Menu_Text(934).c_str(), 1);
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!PEN_IsSelected(e) || !PEN_IsCurve(e))
            continue;
        // Each curve is divided by its own scale, not by that of the curve shown in the dialog, so
        // curves of different scales get the same size in the dialog's units.
        const double s = ArrowScale(e);
        // The order matters: the undo record must hold the old sizes, and the curve has to be
        // erased with them before they change, or parts of the old arrows could stay on screen.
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
    // Answers 1 only after the message was shown, which happens when the entity's layer imposes
    // its own pen. A missing entity, colour table or layer list gives 0 without a message.
    LayerClass* layers = DocLayers();
    if (!entity || !gNamedColorTable || !layers)
        return 0;
    if (!layers->UsesLayerPen(static_cast<uint16_t>(entity->GetLayer())))
        return 0;
    ShowMessageBox(1, Menu_Text(935).c_str(), Menu_Text(936).c_str());
    return 1;
}

void PEN_SetColorByItem(int16_t item) {
    // Item 10 opens the full colour pop-up; the colour is then chosen there and nothing changes
    // here.
    if (item == 10) {
        PopUp_Command(kPenColorPopUp, -1, -1, kPopUpOpen);
        return;
    }
    if (item < 1 || item > 8) {
        PEN_Beep4();  // no colour stands for this item
        return;
    }
    const RGB8 colour = kItemColours[item - 1];
    // Shared by the calls for all entities: the layer check goes on until the first warning and is
    // then skipped, so one command shows at most one message.
    bool warned = false;
    if (PEN_ApplyToSelection(937, AnyEntity, [&](EntData* e) {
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
    PEN_WritePenColor();
}

void PEN_SetFillColorByItem(int16_t item) {
    if (item == 10) {
        PopUp_Command(kFillColorPopUp, -1, -1, kPopUpOpen);
        return;
    }
    if (item < 1 || item > 8) {
        PEN_Beep4();
        return;
    }
    const RGB8 colour = kItemColours[item - 1];
    // Only polygons take a fill, so a selection of nothing but curves changes the default fill
    // colour instead.
    if (PEN_ApplyToSelection(941, PEN_IsPolygon, [&](EntData* e) {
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

// The answer -1 cannot be mistaken for a pattern, as the table holds no negative number: item 4
// gives pattern 8, item 10 gives -1.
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
        PEN_Beep4();
        return;
    }
    if (PEN_ApplyToSelection(942, PEN_IsPolygon, [&](EntData* e) {
            e->SetFillAttribute(EntData::kFillPattern, RGB8(), static_cast<uint8_t>(pattern));
        }))
        return;
    // Set before the marks and the file, which both take the pattern from gEntityDefaults.
    Poly_SetDefaultFillPattern(pattern);
    PEN_UpdateMenuMarks(nullptr, nullptr, &gEntityDefaults.fillPattern, 0x40, 0);
    PEN_WriteFillPattern();
}

// ---- user styles ----

void PEN_DeleteUserStyle(int16_t n) {
    if (PenStyleTable::GetCount() == 0)
        return;
    const int32_t builtIns = PenStyleTable::CountBuiltIn();
    // Pens number the styles with the built-in ones first. With 9 built-in styles, user style 2 is
    // number 11: after its removal pens with 11 go to 0, pens with 12 to 11, and pens with 10 keep
    // theirs.
    const int32_t removed = builtIns + n;
    if (!PenStyleTable::RemoveStyle(n))
        return;
    // Pens that followed the removed style follow none; pens that followed a later style keep
    // following it at its new number: in every open document, the layer pens and the default
    // pen. No undo step; a changed document is marked modified.
    const auto renumber = [removed](dsLineFont& pen) {
        const int32_t index = pen.GetStyleIndex();
        // Index 0, a pen without a style, also ends here, since the removed number lies above the
        // built-in styles.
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
        // Each document is listed once even if several windows show it. A second pass would lower
        // the numbers again: with style 11 removed, a pen at 13 would end at 11 instead of 12.
        if (d && std::find(documents.begin(), documents.end(), d) == documents.end())
            documents.push_back(d);
    }
    for (Document* d : documents) {
        bool changed = false;
        // The call stands to the left of the || on purpose; on the right it would be skipped once
        // changed is true, and the remaining pens would keep their old numbers.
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
    // The default pen belongs to no document, so the result is not needed and nothing is marked
    // modified.
    renumber(gEntityDefaults.pen);
    PEN_UpdateMenuMarks(nullptr, nullptr, nullptr, 0x7fffffff, 0);
}

void PEN_EditUserStyle(int16_t n) {
    if (PenStyleTable::GetCount() == 0)
        return;
    // The item is a place among the user styles, counted from 1, not the number a pen stores.
    if (n < 1 || n > PenStyleTable::CountUser()) {
        PEN_Beep4();
        return;
    }
    PenStylesDlg_Run(n);
    PEN_UpdateMenuMarks(nullptr, nullptr, nullptr, 0x7fffffff, 0);
}

// ---- the pen in effect ----

namespace {

// The pen fields in which the selected entities passing the test differ from the pen (bits 1
// style, 2 colour, 4 weight, 8 arrow style, 0x10 pattern, 0x80 and 0x100 the arrow flags).
uint32_t Differs(const dsLineFont& first, bool (*test)(EntData*)) {
    uint32_t differs = 0;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!PEN_IsSelected(e) || !test(e))
            continue;
        // The bits add up over the whole selection. If one entity differs from the first in weight
        // and another in pattern, the result is 4 + 0x10 = 0x14. Weights are compared exactly,
        // without a tolerance.
        const dsLineFont& p = e->Header.lineStyle;
        if (p.GetStyleIndex() != first.GetStyleIndex())
            differs |= 1;
        if (p.GetColor().Differs(first.GetColor()))
            differs |= 2;
        if (p.GetWeight() != first.GetWeight())
            differs |= 4;
        if (p.GetArrowStart() != first.GetArrowStart())
            differs |= 8;
        if (p.GetPattern() != first.GetPattern())
            differs |= 0x10;
        if (p.GetArrowStartFlag() != first.GetArrowStartFlag())
            differs |= 0x80;
        if (p.GetArrowEndFlag() != first.GetArrowEndFlag())
            differs |= 0x100;
    }
    return differs;
}

}  // namespace

const dsLineFont* PEN_GetCurvePenInEffect(int16_t* isDefault, uint32_t* mask) {
    EntData* curve = PEN_FirstSelected(1);
    if (isDefault)
        *isDefault = curve ? 0 : 1;
    if (!curve)
        return &gEntityDefaults.pen;
    // Bits are added to what the mask already holds, so the caller must start it at 0.
    if (mask && gDocument)
        *mask |= Differs(curve->Header.lineStyle, PEN_IsCurve);
    return &curve->Header.lineStyle;
}

const dsLineFont* PEN_GetWeightTargetPen(int16_t* isDefault) {
    EntData* target = PEN_FirstWeightTarget();
    if (isDefault)
        *isDefault = target ? 0 : 1;
    return target ? &target->Header.lineStyle : &gEntityDefaults.pen;
}

void PEN_ShowPenInMenus(dsLineFont pen) {
    // The pen comes from the caller, while the null fill arguments make the fill menus show the
    // defaults.
    PEN_UpdateMenuMarks(&pen, nullptr, nullptr, 0xffffffffu, 0);
}

void PEN_RefreshMenus(int16_t move) {
    int16_t isDefault = 1;
    uint32_t differs = 0;
    // The three queries go from the narrowest kind to the widest, and the first that finds a
    // selected entity sets isDefault to 0 and so stops the rest. A selected curve therefore wins
    // over a polygon that comes earlier in the list. If none finds one, pen is the default pen, so
    // it is not null below.
    const dsLineFont* pen = PEN_GetCurvePenInEffect(&isDefault, &differs);
    // Without a selected curve: the first weight target's pen, else the first selected
    // entity's; the marks leave out what the entities of that kind disagree on.
    if (isDefault) {
        pen = PEN_GetWeightTargetPen(&isDefault);
        if (!isDefault)
            differs |= Differs(*pen, PEN_TakesWeight);
    }
    if (isDefault) {
        pen = PEN_GetCurrentPen(&isDefault);
        if (!isDefault)
            differs |= Differs(*pen, AnyEntity);
    }
    RGB8 fill;
    uint8_t fillPattern = 0;
    // The fill bits 0x20 and 0x40 join the same mask; they do not overlap the bits that Differs
    // sets.
    PEN_GetFillAttributes(&fill, &fillPattern, nullptr, &differs);
    PEN_UpdateMenuMarks(pen, &fill, &fillPattern, isDefault ? 0xffffffffu : 0x7fffffffu, differs);
    PopUpClass* p = nullptr;
    if (PopUp_FindByMenuId(kPenColorPopUp, &p) && p && p->IsShown()) {
        // Without move the colour pop-ups are redrawn but keep their current cell;
        // PEN_PatternsChoice refreshes this way.
        if (move)
            PEN_ColorSetCurrentCell(p, pen->GetColor());
        p->Draw(0, -1, -1);
    }
    if (PopUp_FindByMenuId(kFillColorPopUp, &p) && p && p->IsShown()) {
        if (move)
            PEN_ColorSetCurrentCell(p, fill);
        p->Draw(0, -1, -1);
    }
    if (PopUp_FindByMenuId(kPatternsPopUp, &p) && p && p->IsShown())
        p->Draw(0, -1, -1);
}

// ---- the line pattern menu's names ----

void PEN_FillPatternMenuItems(int16_t menu, int16_t first) {
    bool past = false;
    for (int16_t i = 0; i <= 10; ++i) {
        const int16_t item = static_cast<int16_t>(first + i);
        char name[32] = {}, sample[20] = {};
        // Once a name is missing, past stays true and the table is not asked again. If the first
        // failure is at i = 8 and first is 1, items 9 to 11 read "unused" and are greyed.
        past = past || !LinePattern_GetName(i, name, sample);
        if (!past) {
            const std::string text = std::string(name) + " " + sample;
            qenMenuBar::SetItemText(menu, item, text.c_str());
        } else {
            qenMenuBar::SetItemText(menu, item, "unused");
            qenMenuBar::EnableItem(menu, item, 0);
        }
    }
}

void PEN_FillPatternMenu() { PEN_FillPatternMenuItems(kPatternMenu, 1); }
