// Make Symbol: the selection copied and pasted onto the symbol construction layer, the copies
// linked to a new definition and put to rest with it, the user's clipboard, selection and layers
// as they were, then the Symbol Manager.
#include "select/menus/entity_menu_symbol.h"

#include <cstdio>
#include <vector>

#include "display/gl/sys_gl.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/symbol_layers.h"
#include "document/undo/undo_list.h"
#include "drafting/symbol_class.h"
#include "menus/menu_bar.h"
#include "select/clipboard_commands.h"
#include "select/symbol_tools.h"
#include "shell/app_context.h"
#include "shell/ui_text.h"

namespace {

constexpr uint32_t kTextMakeSymbol = 5770;
constexpr int16_t kEditMenu = 130;
constexpr int16_t kPasteItem = 7;
constexpr uint32_t kAllLayerKinds = LAYER_KIND_SYSTEM | LAYER_KIND_DRAWING | LAYER_KIND_GROUP;

// The one state of a run: the definition being built and the layer state put aside. Cleared at
// the start of each run and on every way out.
struct MakeState {
    SymbolClass* definition = nullptr;
    uint16_t savedLayer = LAYER_NONE;
    std::vector<uint16_t> shownLayers;
};
MakeState gMake;

class RunScope {
public:
    RunScope() { gMake = MakeState{}; }
    ~RunScope() { gMake = MakeState{}; }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;
};

SymbolDefinitionMaker gOwnMaker;
SymbolDefinitionMaker* gMaker = nullptr;

// The user's clipboard (its list and paste position) put aside for the run: the command copies
// and pastes through a list of its own, which goes when the user's comes back.
class ClipboardAside {
public:
    ClipboardAside() {
        if (!gAppContext)
            return;
        user_ = gAppContext->clipboard;
        pending_ = gAppContext->pastePending;
        x_ = gAppContext->pasteX;
        y_ = gAppContext->pasteY;
        own_.isClipboard = true;
        gAppContext->clipboard = &own_;
        pasteEnabled_ = qenMenuBar::IsItemEnabled(kEditMenu, kPasteItem);
    }
    ~ClipboardAside() {
        own_.Clear(true);
        if (!gAppContext)
            return;
        gAppContext->clipboard = user_;
        gAppContext->pastePending = pending_;
        gAppContext->pasteX = x_;
        gAppContext->pasteY = y_;
        // The command's copy enabled Edit > Paste; it is as the user's clipboard had it.
        qenMenuBar::EnableItem(kEditMenu, kPasteItem, pasteEnabled_ ? 1 : 0);
    }
    ClipboardAside(const ClipboardAside&) = delete;
    ClipboardAside& operator=(const ClipboardAside&) = delete;
    EntListClass& List() { return own_; }

private:
    EntListClass own_;
    EntListClass* user_ = nullptr;
    uint8_t pending_ = 0;
    int16_t x_ = -1, y_ = -1;
    bool pasteEnabled_ = false;
};

std::vector<EntData*> SelectedEntities() {
    std::vector<EntData*> out;
    for (int32_t i = 0; gSelect && i < gSelect->GetCount(); ++i)
        if (EntData* e = gSelect->ItemEntity(i))
            out.push_back(e);
    return out;
}

void SaveVisibleLayers(LayerClass* layers) {
    gMake.savedLayer = layers->GetCurrentLayer();
    for (uint16_t n = layers->GetFirstLayer(LAYER_KIND_DRAWING, 1, -1); n != LAYER_NONE;
         n = layers->GetNextLayer(n, LAYER_KIND_DRAWING, 1, -1))
        if (layers->IsVisible(n))
            gMake.shownLayers.push_back(n);
}

void RestoreLayers(LayerClass* layers) {
    if (layers->FindItem(gMake.savedLayer))
        layers->SetCurrentLayer(gMake.savedLayer);
    layers->SetAllVisible(false, kAllLayerKinds, 1, -1);
    for (uint16_t n : gMake.shownLayers)
        layers->SetVisible(n, true);
}

}  // namespace

SymbolClass* SymbolDefinitionMaker::Make() {
    SymbolClass* definition = nullptr;
    return SymbolClass_CreateDefinition(&definition, Pt3D(0, 0, 0), nullptr) ? definition : nullptr;
}

SymbolDefinitionMaker* EntityMenu_InstallSymbolMaker(SymbolDefinitionMaker* maker) {
    SymbolDefinitionMaker* before = gMaker;
    gMaker = maker;
    return before;
}

SymbolClass* EntityMenu_SymbolBeingBuilt() { return gMake.definition; }

void EntityMenu_MoveSymbolAside(int16_t flag) {
    SymbolTool_ShowDefinition(gMake.definition, flag != 0);
}

bool EntityMenu_MakeSymbol() {
    RunScope scope;
    LayerClass* layers = DocLayers();
    if (!gDocument || !layers || !DocEntities() || gDocument->symbolEditing)
        return false;
    SymbolClass* definition = (gMaker ? *gMaker : gOwnMaker).Make();
    if (!definition)
        return false;
    gMake.definition = definition;
    const uint16_t con = CreateSymbolConLayer();
    const int32_t dis = GetSymbolDisLayer();
    definition->Header.layer = static_cast<int16_t>(con);
    SaveVisibleLayers(layers);
    SYS_PushMatrix();
    const std::vector<EntData*> selected = SelectedEntities();
    UndoList* undo = DocUndo();
    UndoCommand* before = undo ? undo->TopUndoCmd() : nullptr;
    {
        ClipboardAside clipboard;
        Edit_Copy(0);
        layers->SetCurrentLayer(con);
        layers->SetAllVisible(false, kAllLayerKinds, 1, -1);
        if (dis >= 0)
            layers->SetVisible(static_cast<uint16_t>(dis), true);
        layers->SetVisible(con, true);
        // Nothing copied (nothing that can be copied was selected): no paste, which would take
        // a picture from the system clipboard instead.
        if (clipboard.List().Count() > 0)
            Edit_Paste(1);
    }
    // Whatever lies on the construction layer becomes a member, what stood there before too.
    for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (e && e != definition && e->IsDeleted(255) == 0 &&
            static_cast<uint16_t>(e->Header.layer) == con)
            LinkMgr::AddLink(e, definition, LINK_SYMBOL, 0, 3);
    }
    definition->UpdateExtents(17);
    // One undo step: the paste's, which removes the copies, removes the definition too.
    if (undo) {
        const bool pasted = undo->TopUndoCmd() && undo->TopUndoCmd() != before;
        if (!pasted)
            undo->InitList(Menu_Text(kTextMakeSymbol).c_str(), 1);
        definition->UndoAction(UNDO_REMOVE, 0);
        if (pasted)
            std::snprintf(undo->TopUndoCmd()->name, sizeof undo->TopUndoCmd()->name, "%s",
                          Menu_Text(kTextMakeSymbol).c_str());
        else
            undo->CloseList();
    }
    EntityMenu_MoveSymbolAside(0);
    RestoreLayers(layers);
    SYS_PopMatrix();
    if (gSelect) {
        gSelect->DeselectAll(1);
        for (EntData* e : selected)
            gSelect->SelectEntity(e, 0, 1, 0);
    }
    SetCurrentSymbolIndex(static_cast<int16_t>(CountSymbolDefinitions() - 1));
    SymbolTool_OpenManager();
    return true;
}
