// The show and hide tool.
#include "select/show_tool.h"

#include <string>
#include <vector>

#include "display/views/view_palette.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "drafting/drawing_views.h"
#include "input/message_line.h"
#include "input/tool_events.h"
#include "menus/main_tool_palette.h"
#include "menus/popup_class.h"
#include "prefs/color_prefs_group.h"
#include "prefs/prefs_store.h"
#include "shell/app_context.h"
#include "shell/message_box.h"
#include "shell/program_flags.h"
#include "shell/ui_text.h"
#include "shell/window_table.h"
#include "views/view_class.h"
#include "select/menu_undo_scope.h"

PopUpClass* gShowPalette = nullptr;

namespace {

constexpr int kCellShiftState = 3;
constexpr int16_t kFlagHide = 3, kFlagShow = 4;
constexpr int16_t kRefresh = 5;
constexpr int16_t kExtentsFlags = 28;

// The entities shown for picking, each with its own pen colour to give back.
struct TempShown {
    EntData* entity;
    RGB8 own;
};
std::vector<TempShown> gTempShown;
bool gTempOn = false;

bool ShiftHeld() { return gAppContext && gAppContext->inputCells[kCellShiftState] != 0; }

bool LayerShown(const EntData* e) {
    return !DocLayers() || DocLayers()->IsVisible(static_cast<uint16_t>(e->Header.layer));
}

// On a visible layer, not deleted and not excluded (entities that other entities use up are
// left alone by every item).
bool Considered(const EntData* e) {
    return e && e->Header.deleted == 0 && e->Header.consumed == 0 && LayerShown(e);
}

void Prompt(uint32_t text) { MsgLine_Show(1, 0, Menu_Text(text).c_str()); }

// Records the shown byte and sets it through the entity's undo handler (3 hide, 4 show).
void RecordAndSet(EntData* e, int16_t flag) { e->UndoAction(5, flag); }

void ShowAndMark(EntData* e) {
    RecordAndSet(e, kFlagShow);
    e->Draw(kRefresh);
    e->Header.drawn = 1;
    e->UpdateExtents(kExtentsFlags);
}

bool Pick() {
    if (!gSelect)
        return false;
    // Entities already selected are the pick; otherwise a click or a box picks.
    SelFilter filter = gDefaultFilter;
    filter.useHighlighted = 1;
    filter.requiredCount = 1;
    return gSelect->Pick(&filter, 0, 0);
}

void DeselectAll() {
    if (gSelect)
        gSelect->DeselectAll(1);
}

template <typename F>
void ForEachEntity(F f) {
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
        if (EntData* e = n->GetEnt())
            f(e);
}

RGB8 Faded(const RGB8& own) {
    RGB8 b(255, 255, 255);
    if (gPrefsStore && gPrefsStore->ColorGroup())
        b = *gPrefsStore->ColorGroup()->GetBackground();
    auto mix = [](uint8_t back, uint8_t c) {
        return static_cast<uint8_t>(back + 0.2 * (static_cast<int>(c) - back) + 0.5);
    };
    return RGB8(mix(b.red, own.red), mix(b.green, own.green), mix(b.blue, own.blue));
}

}  // namespace

// ---- the items ----------------------------------------------------------------------------------

void ShowTool_Hide() {
    do {
        Prompt(514);
        if (Pick()) {
            MenuUndoScope command(515);
            ForEachEntity([](EntData* e) {
                if (!e->IsDisplayable() || !e->Header.highlight)
                    return;
                e->Draw(kRefresh);
                if (gSelect)
                    gSelect->DeselectEntity(e, 1, 1, 1);
                e->SetHighlighted(0);
                RecordAndSet(e, kFlagHide);
            });
        }
    } while (ShiftHeld() && gBreakFlag == 0);
    DeselectAll();
}

int32_t ShowTool_CountHidden() {
    int32_t n = 0;
    ForEachEntity([&n](EntData* e) {
        if (Considered(e) && e->Header.shown == 0)
            ++n;
    });
    return n;
}

bool ShowTool_TempShown() { return gTempOn; }

bool ShowTool_TempShowHidden(bool on) {
    if (on) {
        if (gTempOn || ShowTool_CountHidden() == 0)
            return false;
        ForEachEntity([](EntData* e) { e->Header.loopMark = 0; });
        gTempShown.clear();
        ForEachEntity([](EntData* e) {
            if (!Considered(e) || e->Header.shown != 0)
                return;
            gTempShown.push_back({e, e->Header.lineStyle.GetColor()});
            e->Header.shown = 1;
            RGB8 effective;
            e->GetEffectivePen(&effective);
            const RGB8 faded = Faded(effective);
            e->SetPenRecord(&faded);
            e->UpdateExtents(kExtentsFlags);
            e->Draw(kRefresh);
            e->Header.drawn = 1;
        });
        gTempOn = true;
        return true;
    }
    for (const TempShown& t : gTempShown) {
        t.entity->SetPenRecord(&t.own);
        if (!t.entity->Header.highlight) {
            t.entity->Header.shown = 0;
            t.entity->Draw(kRefresh);
        }
    }
    gTempShown.clear();
    gTempShown.shrink_to_fit();
    gTempOn = false;
    return true;
}

void ShowTool_Show() {
    do {
        DeselectAll();
        if (!ShowTool_TempShowHidden(true)) {
            ShowMessageBox(1, Menu_Text(4551).c_str(), Menu_Text(4552).c_str());
            break;
        }
        Prompt(512);
        const bool picked = Pick();
        // The picked entities are shown through their undo records while their own colours
        // come back; whatever ended the pick, the temporary show is undone.
        for (const TempShown& t : gTempShown)
            t.entity->SetPenRecord(&t.own);
        if (picked) {
            MenuUndoScope command(513);
            for (const TempShown& t : gTempShown) {
                EntData* e = t.entity;
                if (!Considered(e) || !e->Header.highlight)
                    continue;
                e->Header.shown = 0;  // its state before the temporary show, for the record
                ShowAndMark(e);
            }
        }
        ShowTool_TempShowHidden(false);
    } while (ShiftHeld() && gBreakFlag == 0);
}

void ShowTool_ShowAll() {
    Prompt(518);
    MenuUndoScope command(519);
    ForEachEntity([](EntData* e) {
        if (Considered(e) && e->Header.shown == 0)
            ShowAndMark(e);
    });
}

void ShowTool_Invert() {
    Prompt(520);
    MenuUndoScope command(521);
    const bool editing = gDocument && gDocument->activeDrawingView;
    ForEachEntity([editing](EntData* e) {
        if (!Considered(e))
            return;
        if (editing && (e->IsType(QEN_DRAWINGVIEW) || !IsInCurrentDrawingView(e)))
            return;
        if (e->Header.shown == 0) {
            ShowAndMark(e);
        } else {
            e->Draw(kRefresh);
            RecordAndSet(e, kFlagHide);
        }
    });
}

void ShowTool_ShowOnly() {
    Prompt(516);
    if (!Pick())
        return;
    {
        MenuUndoScope command(517);
        ForEachEntity([](EntData* e) {
            if (e->IsDisplayable() && IsInCurrentDrawingView(e) && !e->Header.highlight)
                RecordAndSet(e, kFlagHide);
        });
    }
    ViewClass::HandleViewCommand(gMainView, 1);
}

// ---- the palette --------------------------------------------------------------------------------

void HideShowToolPopup() {
    if (gShowPalette)
        return;
    auto* palette = new PopUpClass(3, POPUP_STRS, 3, 1, 100, 100);
    palette->SetCellSize(0, 30, 24);
    palette->SetMenuId(kShowPaletteId);
    struct Item {
        const char* key;
        uint32_t label, display, tip;
    };
    static const Item kItems[] = {{"Hide", 522, 528, 529},     {"Show", 523, 530, 531},
                                  {"Show ALL", 524, 532, 533}, {"Invert", 525, 534, 535},
                                  {"Show Only", 526, 536, 537}};
    for (const Item& item : kItems)
        palette->AddStringItem({Menu_Text(item.label), 0.0, Menu_Text(item.display),
                                Menu_Text(item.tip), item.key});
    palette->SetTitle(Menu_Text(527));
    palette->SetName("Show:");
    if (!palette->Create(-1)) {
        delete palette;
        return;
    }
    Win_SetAppWindowTitle(palette->GetWindowId(), Menu_Text(538).c_str());
    gShowPalette = palette;
}

void ShowTool_ForgetPalette() { gShowPalette = nullptr; }

void ShowTool_RunItem(int16_t item) {
    switch (item) {
    case kShowItemHide: ShowTool_Hide(); break;
    case kShowItemShow: ShowTool_Show(); break;
    case kShowItemShowAll: ShowTool_ShowAll(); break;
    case kShowItemInvert: ShowTool_Invert(); break;
    case kShowItemShowOnly: ShowTool_ShowOnly(); break;
    default: EVT_IdleUntilCommand(); break;
    }
}

void ShowTool_RunPalette() {
    EVT_Cursor(1, gAppContext ? gAppContext->cursorId : 0, 0);
    int16_t item = gShowPalette ? gShowPalette->GetCurrentItem()
                                : (gAppContext ? gAppContext->pendingItem : -1);
    ShowTool_RunItem(item);
    TOOL_ActivateSelect();
}

void ShowTool_Reset() {
    gTempShown.clear();
    gTempOn = false;
    gShowPalette = nullptr;
}
