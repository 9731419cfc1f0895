// The Layer Manager rows' commands and menus. State changes record no undo step (moving the
// selection onto a layer is one); each ends by telling the program what changed, and only then,
// since the rows may have been rebuilt by that, touches nothing of the row any more.
#include "dialogs/explorer/layer_row_commands.h"

#include <algorithm>
#include <string>

#include "base/istring.h"
#include "base/named_color_table.h"
#include "dialogs/explorer/layer_manager_page.h"
#include "dialogs/explorer/layer_rows.h"
#include "display/views/saved_views.h"
#include "document/doc_change.h"
#include "document/document.h"
#include "document/entity_defaults.h"
#include "document/layer_class.h"
#include "document/selection/select_set.h"
#include "document/selection/selection_commands.h"
#include "drafting/pen_style_table.h"
#include "platform/w32/user.h"
#include "shell/app_context.h"
#include "shell/win2d.h"
#include "shell/win_layer.h"
#include "shell/window_table.h"
#include "toolkit/popup_menu.h"
#include "toolkit/qen_dialog.h"
#include "toolkit/tree_control.h"
#include "views/view_class.h"

namespace {

std::string Text(uint32_t id) {
    if (!gIString)
        return std::string();
    const char* s = gIString->GetString(id);
    std::string out = s ? s : "";
    gIString->ReleaseString(id);
    return out;
}

// The row's layer tree when the row's layer still exists in the active document.
LayerClass* LayersOf(const qenDELayerTreeItem* row) {
    LayerClass* layers = DocLayers();
    return row && layers && layers->FindItem(row->Layer()) ? layers : nullptr;
}

// Shows the menu at a point of the tree's client area; the chosen position or 0.
int16_t Track(PopupMenu& menu, qenTreeControl* tree, int32_t x, int32_t y) {
    w32::POINT p{x, y};
    if (tree && tree->GetSysObj())
        w32::ClientToScreen(tree->GetSysObj(), &p);
    int16_t menuId = 0;
    const int16_t chosen = menu.TrackAtControl(tree, static_cast<int16_t>(std::clamp<int32_t>(p.x, -32768, 32767)),
                                               static_cast<int16_t>(std::clamp<int32_t>(p.y, -32768, 32767)), 0,
                                               &menuId);
    return chosen > 0 ? chosen : 0;
}

void Add(PopupMenu& menu, int16_t* position, uint32_t text) { menu.AddItem(++*position, Text(text).c_str()); }
void Separator(PopupMenu& menu, int16_t* position) {
    menu.AppendSeparator();
    ++*position;
}

constexpr uint32_t kAllKinds = 0xFF;

bool HasSubItems(uint16_t layer) {
    LayerClass* layers = DocLayers();
    return layers && layers->CountLayers(kAllKinds, 1, layer) != 0;
}

// Gives the rows of the layer and of the previous current layer their styles again.
void Restyle(qenTreeControl* tree, uint16_t layer) {
    if (!tree)
        return;
    if (qenTreeItem* row = tree->FindByData(layer))
        DELayerMgr_SetRowStyles(row, layer);
}

}  // namespace

void DELayerRow_RedrawActiveView() {
    if (!gAppContext || gAppContext->activeWindow < 0)
        return;
    SelectDrawWindow(gAppContext->activeWindow, 0);
    if (gCurrentView)
        ViewClass::DrawView(gCurrentView);
}

uint8_t DELayerRow_ColourIndex(uint16_t layer) {
    LayerClass* layers = DocLayers();
    RGB8 effective, own;
    if (!layers || !gNamedColorTable || !layers->GetLayerRGB(layer, &effective, &own))
        return 255;
    for (int32_t k = 0; k < 10; ++k) {
        const RGB8 c = gNamedColorTable->GetColor(k);
        if (c.red == own.red && c.green == own.green && c.blue == own.blue)
            return static_cast<uint8_t>(k);
    }
    return 255;
}

bool DELayerRow_HasOwnPen(uint16_t layer) {
    LayerClass* layers = DocLayers();
    const LayerItem* item = layers ? layers->GetLayerItem(layer) : nullptr;
    return item && item->penFollowsLayer;
}

void DELayerRow_RepaintByExtent(uint16_t layer, uint32_t* state) {
    if (state)
        *state |= HasSubItems(layer) ? kTreeActRepaintAll : kTreeActRepaintRow;
}

bool DELayerRow_MakeCurrent(qenDELayerTreeItem* row, uint32_t* state) {
    LayerClass* layers = LayersOf(row);
    if (!layers)
        return false;
    const uint16_t layer = row->Layer();
    qenTreeControl* tree = row->GetTreeControl();
    const LayerItem* item = layers->GetLayerItem(layer);
    const bool sheet = item && item->attributeByte == 1;
    bool changed = false;
    if (layers->GetCurrentLayer() != layer && layers->GetItemKind(layer) == LAYER_KIND_DRAWING) {
        // Making a layer current also shows it.
        const uint16_t previous = layers->SetCurrentLayer(layer);
        Restyle(tree, layer);
        Restyle(tree, previous);
        if (state)
            *state |= kTreeActRepaintAll;
        changed = true;
        // The row may be rebuilt from here on.
        DELayerRow_RedrawActiveView();
        NotifyDocumentChange(kDocChangeLayerVisibility, 0);
    }
    if (sheet) {
        ActivateSavedView(1, 3, "NULL");
        ViewClass::HandleViewCommand(gCurrentView, 25);
    }
    return changed;
}

void DELayerRow_StepColour(uint16_t layer, uint32_t* state) {
    LayerClass* layers = DocLayers();
    if (!layers || !layers->FindItem(layer) || !gNamedColorTable)
        return;
    bool own = false, above = false;
    const bool coloured = layers->UsesLayerPen(layer, &own, &above);
    int16_t kind = 0;
    if (above)
        return;  // a parent's colour rules
    if (!coloured) {
        layers->SetItemColor(layer, gNamedColorTable->GetColor(1));
        kind = kDocChangeLayerColour;
    } else {
        const uint8_t index = DELayerRow_ColourIndex(layer);
        if (index < 9) {
            layers->SetItemColor(layer, gNamedColorTable->GetColor(index + 1));
            kind = kDocChangeLayerColour;
        } else {
            layers->SetUsesLayerPen(layer, false);
            kind = kLayerColourRemoved;
        }
    }
    DELayerRow_RepaintByExtent(layer, state);
    DELayerRow_RedrawActiveView();
    NotifyDocumentChange(kind, 0);
}

void DELayerRow_LockAll(bool lock, uint32_t* state) {
    LayerClass* layers = DocLayers();
    if (!layers)
        return;
    // The layer tree's walk tells the change once.
    if (state && layers->CountLayers(LAYER_KIND_DRAWING, 1, 0) > 0)
        *state |= kTreeActRepaintAll;
    layers->SetAllLocked(lock, LAYER_KIND_DRAWING, 1, 0);
}

void DELayerRow_VisibilityMenu(qenDELayerTreeItem* row, uint32_t* state, int32_t x, int32_t y) {
    LayerClass* layers = LayersOf(row);
    if (!layers)
        return;
    const uint16_t layer = row->Layer();
    const bool holds = layers->HoldsCurrentLayer(layer);
    const bool visible = layers->IsVisible(layer);
    const bool children = row->CountChildren() > 0;
    PopupMenu menu(kLayerRowMenuId);
    int16_t n = 0;
    Add(menu, &n, 523);
    Add(menu, &n, 522);
    Add(menu, &n, 3465);
    Separator(menu, &n);
    Add(menu, &n, 4967);
    Add(menu, &n, 4968);
    Add(menu, &n, 4969);
    Separator(menu, &n);
    Add(menu, &n, 4721);
    Add(menu, &n, 4722);
    menu.CheckItem(1, visible || holds ? 1 : 0);
    menu.CheckItem(2, !visible && !holds ? 1 : 0);
    menu.EnableItem(1, holds ? 0 : 1);
    menu.EnableItem(2, holds ? 0 : 1);
    for (int16_t i : {5, 6, 7})
        menu.EnableItem(i, children ? 1 : 0);
    const int16_t chosen = Track(menu, row->GetTreeControl(), x, y);
    // The menu's own loop may have closed the document.
    layers = DocLayers();
    if (!chosen || !layers || !layers->FindItem(layer))
        return;
    switch (chosen) {
    case 1:
    case 2:
        if ((chosen == 1) == visible)
            return;
        DELayerRow_RepaintByExtent(layer, state);
        DELayerRow_RedrawActiveView();
        layers->SetVisible(layer, chosen == 1);  // tells the change itself
        return;
    case 3:
    case 7:
        layers->SelectCurrentLayer(layer, 20);
        if (chosen == 7) {
            layers->SetAllVisible(true, kAllKinds, 1, layer);
            layers->SetVisible(layer, true);
        }
        break;
    case 5:
        layers->SetAllVisible(true, kAllKinds, 1, layer);
        layers->SetVisible(layer, true);
        break;
    case 6:
        layers->SetAllVisible(false, kAllKinds, 1, layer);
        layers->SetVisible(layer, holds);
        break;
    case 9: layers->SetAllVisible(true, kAllKinds, 1, 0); break;
    case 10: layers->SetAllVisible(false, kAllKinds, 1, 0); break;
    default: return;
    }
    // Each of these told the visibility change through the layer tree's own walk.
    if (state)
        *state |= kTreeActRepaintAll;
    DELayerRow_RedrawActiveView();
}

void DELayerRow_LockMenu(qenDELayerTreeItem* row, uint32_t* state, int32_t x, int32_t y) {
    LayerClass* layers = LayersOf(row);
    if (!layers)
        return;
    const uint16_t layer = row->Layer();
    const bool locked = layers->IsLocked(layer);
    PopupMenu menu(kLayerRowMenuId);
    int16_t n = 0;
    Add(menu, &n, 4219);
    Add(menu, &n, 4220);
    Separator(menu, &n);
    Add(menu, &n, 4719);
    Add(menu, &n, 4720);
    menu.CheckItem(1, locked ? 1 : 0);
    menu.CheckItem(2, locked ? 0 : 1);
    const int16_t chosen = Track(menu, row->GetTreeControl(), x, y);
    layers = DocLayers();
    if (!chosen || !layers || !layers->FindItem(layer))
        return;
    if (chosen == 1 || chosen == 2) {
        const bool lock = chosen == 1;
        const bool was = layers->SetLocked(layer, lock);
        if (was == lock)
            return;
        DELayerRow_RepaintByExtent(layer, state);
        NotifyDocumentChange(lock ? kDocChangeLayerLocked : kDocChangeLayerUnlocked, 0);
    } else if (chosen == 4 || chosen == 5) {
        DELayerRow_LockAll(chosen == 4, state);
    }
}

void DELayerRow_ColorMenu(qenDELayerTreeItem* row, uint32_t* state, int32_t x, int32_t y) {
    LayerClass* layers = LayersOf(row);
    if (!layers || !gNamedColorTable)
        return;
    const uint16_t layer = row->Layer();
    qenTreeControl* tree = row->GetTreeControl();
    PopupMenu menu(kLayerRowMenuId);
    int16_t n = 0;
    for (int32_t k = 0; k < 10; ++k)
        menu.AddItem(++n, gNamedColorTable->At(k).name);
    Separator(menu, &n);
    Add(menu, &n, 4723);
    Separator(menu, &n);
    Add(menu, &n, 2329);
    Add(menu, &n, 4724);
    const int16_t chosen = Track(menu, tree, x, y);
    layers = DocLayers();
    if (!chosen || !layers || !layers->FindItem(layer))
        return;
    int16_t kind = 0;
    if (chosen >= 1 && chosen <= 10) {
        layers->SetItemColor(layer, gNamedColorTable->GetColor(chosen - 1));
        kind = kDocChangeLayerColour;
    } else if (chosen == 12) {
        RGB8 effective, colour;
        layers->GetLayerRGB(layer, &effective, &colour);
        qenDialog* owner = tree ? tree->GetDialog() : nullptr;
        const intptr_t handle = owner && owner->GetSysObj() ? reinterpret_cast<intptr_t>(owner->GetSysObj()) : 0;
        if (W2D_ChooseColor(-1, &colour, handle) != 1 || !DocLayers() || !DocLayers()->FindItem(layer))
            return;
        DocLayers()->SetItemColor(layer, colour);
        kind = kDocChangeLayerColour;
    } else if (chosen == 14) {
        if (!layers->TestItemFlag(layer, LAYER_COLOR))
            return;
        layers->SetUsesLayerPen(layer, false);
        kind = kLayerColourRemoved;
    } else if (chosen == 15) {
        const bool any = layers->CountLayers(kAllKinds, 1, 0) > 0;
        layers->SetAllUsesLayerPen(false, kAllKinds, 1, 0);
        if (!any)
            return;
        kind = kLayerColourRemoved;
    } else {
        return;
    }
    if (chosen == 15 && state)
        *state |= kTreeActRepaintAll;
    else
        DELayerRow_RepaintByExtent(layer, state);
    DELayerRow_RedrawActiveView();
    NotifyDocumentChange(kind, 0);
}

void DELayerRow_ContextMenu(qenDELayerTreeItem* row, uint32_t* state, int32_t x, int32_t y) {
    LayerClass* layers = LayersOf(row);
    if (!layers)
        return;
    const uint16_t layer = row->Layer();
    qenTreeControl* tree = row->GetTreeControl();
    const bool first = !row->GetPrevSibling(), last = !row->GetNextSibling();

    PopupMenu menu(kLayerRowMenuId);
    int16_t n = 0;
    Add(menu, &n, 4669);
    Add(menu, &n, 4670);
    Separator(menu, &n);
    Add(menu, &n, 4674);
    Add(menu, &n, 4739);
    Add(menu, &n, 4673);
    Separator(menu, &n);
    Add(menu, &n, 4675);
    Separator(menu, &n);
    Add(menu, &n, 4721);
    Add(menu, &n, 4722);
    Separator(menu, &n);
    Add(menu, &n, 4719);
    Add(menu, &n, 4720);
    menu.EnableItem(1, first ? 0 : 1);
    menu.EnableItem(2, last ? 0 : 1);
    menu.EnableItem(6, layers->HoldsCurrentLayer(layer) || layers->IsLocked(layer) ? 0 : 1);
    int16_t moveItem = 0, penItem = 0;
    if (gSelect && Select_Count(0) > 0) {
        Separator(menu, &n);
        std::string text = Text(4771);
        text += " '" + layers->DisplayName(layer) + "'";
        menu.AddItem(moveItem = ++n, text.c_str());
    }
    if (layer > 2) {
        Separator(menu, &n);
        Add(menu, &n, 5603);
        penItem = n;
        if (DELayerRow_HasOwnPen(layer)) {
            menu.CheckItem(penItem, 1);
            const PenStyle* style = PenStyleTable::GetStyle(layers->GetItemPen(layer).GetStyleIndex());
            const std::string text = "(" + (style ? style->name : Text(5614)) + ")";
            menu.AddItem(++n, text.c_str());
            menu.EnableItem(n, 0);
        }
    }
    const int16_t chosen = Track(menu, tree, x, y);
    layers = DocLayers();
    if (!chosen || !layers || !layers->FindItem(layer))
        return;
    // The row is looked up again: the menu's loop may have rebuilt the rows.
    qenTreeItem* current = tree ? tree->FindByData(layer) : nullptr;
    switch (chosen) {
    case 1:
    case 2:
        if (!current || !current->GetParentTree() || !(chosen == 1 ? layers->MoveUp(layer) : layers->MoveDown(layer)))
            return;
        if (chosen == 1)
            current->GetParentTree()->MoveItemUp(current);
        else
            current->GetParentTree()->MoveItemDown(current);
        if (state)
            *state |= kTreeActRepaintAll;
        return;
    case 4:
    case 5: {
        auto* parent = chosen == 5 ? dynamic_cast<qenDELayerTreeItem*>(current) : nullptr;
        if (chosen == 5 && !parent)
            return;
        if (DELayerMgr_NewLayer(tree, 0, parent, 1, nullptr)) {
            if (state)
                *state |= kTreeActRepaintAll;
            tree->UpdateScrollBars(true);
        }
        return;
    }
    case 6: {
        if (layers->GetCurrentLayer() == layer || !current || current != row)
            return;
        const int32_t after = DELayerMgr_RowAfterDelete(current);
        qenDialog* dialog = tree ? tree->GetDialog() : nullptr;
        if (dialog)
            dialog->Disable();
        bool removed = false;
        {
            // The row goes through the tree control's delete action once its handler returns,
            // so the layer change must not rebuild the rows meanwhile.
            DELayerMgr_RebuildHold hold;
            removed = layers->RemoveLayer(layer, 1, 1);
        }
        if (removed) {
            if (after > 0 && after != LAYER_NONE && tree)
                tree->SelectByData(after);
            if (state)
                *state |= kTreeActDeleteItem;
            DELayerRow_RedrawActiveView();
        }
        if (dialog)
            dialog->Enable(1);
        return;
    }
    case 8:
        if (tree)
            tree->BeginInPlaceEdit(false);
        return;
    case 10:
    case 11:
        layers->SetAllVisible(chosen == 10, LAYER_KIND_DRAWING, 1, 0);
        if (state)
            *state |= kTreeActRepaintAll;
        DELayerRow_RedrawActiveView();
        return;
    case 13:
    case 14: DELayerRow_LockAll(chosen == 13, state); return;
    default: break;
    }
    if (chosen == moveItem && moveItem) {
        ChangeLayerOfSelection(static_cast<int16_t>(layer));
        DELayerRow_RedrawActiveView();
    } else if (chosen == penItem && penItem) {
        LayerItem* item = layers->GetLayerItem(layer);
        item->penFollowsLayer = !item->penFollowsLayer;
        layers->SetItemPen(layer, gEntityDefaults.pen);
        layers->SetCurrentPen(gEntityDefaults.pen);
        if (current)
            DELayerMgr_SetRowStyles(current, layer);
        if (state)
            *state |= kTreeActRepaintRow;
    }
}
