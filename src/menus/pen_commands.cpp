// The line style, line weight and line pattern commands of the pen menu and the marks of the
// pen and fill menus.
#include "menus/pen_commands.h"
#include "shell/ui_text.h"

#include <algorithm>
#include <vector>

#include "base/document_units.h"
#include "base/ini_file.h"
#include "base/named_color_table.h"
#include "base/numeric_helpers.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/entity_defaults.h"
#include "document/undo/undo_list.h"
#include "drafting/line_pattern_table.h"
#include "drafting/pen_style_table.h"
#include "entities/group_class.h"
#include "menus/menu_bar.h"
#include "menus/menu_items.h"
#include "menus/pen_defaults.h"
#include "menus/pen_menu_commands.h"
#include "menus/pen_value_dlgs.h"
#include "menus/pen_weights.h"
#include "shell/win_layer.h"

namespace {

constexpr const char* kPenSection = "DefaultPen";
constexpr int16_t kPenMenu = 134, kFillPatternMenu = 147, kStyleMenu = 187, kColorMenu = 188,
                  kWeightMenu = 189, kPatternMenu = 190, kArrowMenu = 191, kFillColorMenu = 192,
                  kDeleteStyleMenu = 207, kEditStyleMenu = 208;
constexpr uint32_t kStyleUndo = 5168, kWeightUndo = 938, kPatternUndo = 939;
constexpr uint32_t kWeightTitleSelection = 3537, kWeightTitleDefault = 3538;
constexpr int16_t kFirstUserStyleItem = 15;

// The colour menus' item of named colours 0 .. 8 (10: any other colour).
const int16_t kColourItemOfIndex[9] = {1, 2, 3, 7, 5, 6, 10, 8, 4};

int32_t gBeeps = 0;

bool AnyEntity(EntData*) { return true; }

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

// ---- the selection ----

bool PEN_IsSelected(EntData* e) {
    return e && !e->IsDeleted(255) && e->IsDisplayable() && e->IsHighlighted(255);
}

bool PEN_IsCurve(EntData* e) { return e && e->GetCategory() == ENT_CATEGORY_CURVE; }

bool PEN_TakesWeight(EntData* e) {
    return e && (e->GetCategory() == ENT_CATEGORY_CURVE || e->IsType(QEN_GROUP) ||
                 e->IsType(QEN_POLYGON) || e->IsType(QEN_ASURFACE) || e->IsType(QEN_HATCH) ||
                 e->IsType(QEN_SOLID));
}

namespace {
EntData* FirstSelectedPassing(const std::function<bool(EntData*)>& test) {
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
        if (PEN_IsSelected(n->GetEnt()) && test(n->GetEnt()))
            return n->GetEnt();
    return nullptr;
}
}  // namespace

EntData* PEN_FirstSelected(int16_t curvesOnly) {
    return FirstSelectedPassing(curvesOnly ? PEN_IsCurve : AnyEntity);
}

EntData* PEN_FirstWeightTarget() { return FirstSelectedPassing(PEN_TakesWeight); }

bool PEN_ApplyToSelection(uint32_t undoText, const std::function<bool(EntData*)>& test,
                          const std::function<void(EntData*)>& change, bool withMembers) {
    if (!DocEntities() || !FirstSelectedPassing(test))
        return false;
    UndoList* undo = DocUndo();
    const bool opened = undo && undo->InitList(Menu_Text(undoText).c_str(), 1);
    std::vector<EntData*> targets, recorded;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
        if (PEN_IsSelected(n->GetEnt()) && test(n->GetEnt()))
            targets.push_back(n->GetEnt());
    // Everything is recorded before anything changes, each entity once (a member may be
    // selected on its own as well), so that one undo gives every pen back.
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

void PEN_Beep4() {
    for (int i = 0; i < 4; ++i) {
        Win_Beep();
        ++gBeeps;
    }
}

int32_t PEN_BeepCount() { return gBeeps; }

void PEN_WritePrefs(const std::function<void(IniFile&)>& write) {
    IniFile ini(PEN_PrefsPath());
    write(ini);
}

// ---- line styles ----

void PEN_ApplyStyle(int16_t n) {
    const int32_t number = n + 1;
    if (number < 1 || number > PenStyleTable::GetCount())
        return;  // a style the table does not hold changes nothing
    const uint8_t style = static_cast<uint8_t>(number);
    if (PEN_ApplyToSelection(kStyleUndo, AnyEntity, [style](EntData* e) {
            PenStyleTable::SetStyle(e->Header.lineStyle, style);
        }, true))
        return;
    dsLineFont& pen = gEntityDefaults.pen;
    PenStyleTable::SetStyle(pen, style);
    PEN_UpdateMenuMarks(nullptr, nullptr, nullptr, 0x7fffffff, 0);
    const RGB8 c = pen.GetColor();
    PEN_WritePrefs([&](IniFile& ini) {
        ini.SetRGB(kPenSection, "PenColor", c.red, c.green, c.blue);
        ini.SetFLOAT(kPenSection, "PenWeight", pen.GetWeight());
        ini.SetUINT16(kPenSection, "PenPattern", pen.GetPattern());
        ini.SetFLOAT(kPenSection, "PenPatScale", pen.GetScale());
    });
}

void PEN_DoStyleMenu(int16_t item) {
    if (item == 1) {
        PenStylesDlg_Run(0);
        PEN_UpdateMenuMarks(nullptr, nullptr, nullptr, 0x7fffffff, 0);
    } else if (item >= 5 && item <= 13) {
        if (item - 4 <= PenStyleTable::CountBuiltIn())  // a built-in style the table holds
            PEN_ApplyStyle(static_cast<int16_t>(item - 5));
    } else if (item >= kFirstUserStyleItem) {
        PEN_ApplyStyle(static_cast<int16_t>(item - kFirstUserStyleItem));
    }
}

// ---- line weights ----

void PEN_DoWeightMenu(int16_t item) {
    float weight = 0.0f;
    if (item >= 1 && item <= 8) {
        weight = -PEN_GetWeightValue(item);
    } else if (item >= 10 && item <= 13) {
        weight = static_cast<float>(item - 9);
    } else if (item == 15) {
        // Other sizes: typed, starting from the first weight target's weight (else the
        // default pen's); a cancel or a value that is not a number changes nothing.
        EntData* target = PEN_FirstWeightTarget();
        weight = target ? target->Header.lineStyle.GetWeight() : gEntityDefaults.pen.GetWeight();
        char unit[64] = {};
        GetUnitName(GetCurrentUnit(), 2, unit, sizeof unit, 1);
        const uint32_t title = target ? kWeightTitleSelection : kWeightTitleDefault;
        if (!FontSizeDlg_RunFloat(&weight, unit, Menu_Text(title).c_str()))
            return;
    } else {
        PEN_Beep4();
        return;
    }
    if (PEN_ApplyToSelection(kWeightUndo, PEN_TakesWeight, [weight](EntData* e) {
            // A group's weight is its members' weight, member groups included.
            e->Header.lineStyle.SetWeight(weight);
            if (auto* group = dynamic_cast<GroupClass*>(e))
                for (EntData* member : group->AllLiveMembers())
                    member->Header.lineStyle.SetWeight(weight);
        }, true))
        return;
    gEntityDefaults.pen.SetWeight(weight);
    PEN_UpdateMenuMarks(nullptr, nullptr, nullptr, 4, 0);
    PEN_WritePrefs([&](IniFile& ini) { ini.SetFLOAT(kPenSection, "PenWeight", weight); });
}

// ---- line patterns ----

void PEN_DoPatternMenu(int16_t item) {
    if (item == 13) {
        // The dialog applies what it chose itself, to the selection or the default pen.
        int16_t defaultChanged = 0;
        if (!LinePattern_ChooseDialog(&defaultChanged))
            return;
        PEN_RefreshMenus(1);
        if (defaultChanged) {
            const dsLineFont& pen = gEntityDefaults.pen;
            PEN_WritePrefs([&](IniFile& ini) {
                ini.SetUINT16(kPenSection, "PenPattern", pen.GetPattern());
                ini.SetFLOAT(kPenSection, "PenPatScale", pen.GetScale());
            });
        }
        return;
    }
    if (item < 1 || item > 11 || item - 1 >= LinePattern_GetCount()) {
        PEN_Beep4();  // no pattern stands for this item
        return;
    }
    const uint8_t pattern = static_cast<uint8_t>(item - 1);
    if (PEN_ApplyToSelection(kPatternUndo, AnyEntity, [pattern](EntData* e) {
            e->Header.lineStyle.SetPattern(pattern);
            if (e->IsType(QEN_SOLID) || e->IsType(QEN_ASURFACE))
                e->Tessellate(1, 0, 0);
        }))
        return;
    gEntityDefaults.pen.SetPattern(pattern);
    PEN_UpdateMenuMarks(nullptr, nullptr, nullptr, 0x10, 0);
    PEN_WritePrefs([&](IniFile& ini) { ini.SetUINT16(kPenSection, "PenPattern", pattern); });
}

// ---- marks ----

void PEN_UpdateMenuMarks(const dsLineFont* given, const RGB8* fillColour, const uint8_t* fillPattern,
                         uint32_t menus, uint32_t differs) {
    const dsLineFont& pen = given ? *given : gEntityDefaults.pen;
    const RGB8 fill = fillColour ? *fillColour : gEntityDefaults.fillColor;
    const uint8_t pattern = fillPattern ? *fillPattern : gEntityDefaults.fillPattern;
    if (gNamedColorTable) {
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
            qenMenuBar::CheckItem(kPatternMenu, 13,
                                  !(differs & 0x10) && pen.GetPattern() >= 11 ? 1 : 0);
        }
        if (menus & 0x20)
            MarkColourMenu(kFillColorMenu, fill, (differs & 0x20) != 0);
    }
    if (menus & 0x40) {
        int16_t item = 11;
        for (int16_t i = 1; i <= 9; ++i)
            if (PEN_FillPatternOfItem(i) == pattern)
                item = i;
        for (int16_t i : {1, 2, 3, 4, 5, 6, 7, 8, 9, 11})
            qenMenuBar::CheckItem(kFillPatternMenu, i, !(differs & 0x40) && i == item ? 1 : 0);
    }
    PEN_RebuildStyleMenus();
    const int32_t style = (differs & 1) ? 0 : pen.GetStyleIndex();
    const int32_t builtIns = PenStyleTable::CountBuiltIn();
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
        bar->TruncateBarMenu(kStyleMenu, kFirstUserStyleItem);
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
        if (!lists[0] || !lists[1] || PenStyleTable::CountUser() <= 0)
            continue;
        const int32_t builtIns = PenStyleTable::CountBuiltIn();
        for (int32_t k = builtIns + 1; k <= count; ++k) {
            const char* name = PenStyleTable::GetStyle(k)->name.c_str();
            lists[0]->AppendItem(Menu_NewItem(kDeleteStyleMenu, k - builtIns, name));
            lists[1]->AppendItem(Menu_NewItem(kEditStyleMenu, k - builtIns, name));
        }
        menu->EnableNativeItem(2, 1);
        menu->EnableNativeItem(3, 1);
    }
}
