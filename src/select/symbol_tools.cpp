// The symbol tools: placement from the Symbols palette, the Symbol Manager's commands and the
// symbol editing mode (its own undo history, its layers and the finish-editing corner).
#include "select/symbol_tools.h"

#include <string>
#include <vector>

#include "constraints/sketch_mode.h"
#include "display/symbol_badge.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/symbol_layers.h"
#include "document/undo/undo_list.h"
#include "drafting/symbol_class.h"
#include "input/message_line.h"
#include "input/point_input.h"
#include "input/tool_events.h"
#include "math/point_geometry.h"
#include "menus/menu_bar.h"
#include "menus/popup_class.h"
#include "menus/popup_click.h"
#include "menus/popup_table.h"
#include "prefs/color_prefs_group.h"
#include "prefs/prefs_store.h"
#include "platform/w32/types.h"
#include "platform/w32/user.h"
#include "shell/app_context.h"
#include "shell/message_box.h"
#include "shell/program_flags.h"
#include "shell/ui_text.h"
#include "shell/win2d.h"
#include "shell/win_fonts.h"
#include "shell/window_table.h"
#include "views/view_class.h"
#include "workplane/cp_class.h"

namespace {

constexpr int16_t kPaletteId = 140;
constexpr int16_t kLayerMenu = 131;
constexpr uint32_t kPromptEditing = 600, kPromptManager = 688, kPromptOnePoint = 689,
                   kPromptTwoPoints = 690, kPromptTail = 691, kIntoItself = 692, kTitle = 693,
                   kUndoPlace = 694, kNoSymbol = 695, kDeleteQuestion = 698, kDeleteTitle = 699;
constexpr int16_t kRedrawCommand = 1;
constexpr int16_t kCornerSize = 89;
constexpr uint32_t kAllLayerKinds = LAYER_KIND_SYSTEM | LAYER_KIND_DRAWING | LAYER_KIND_GROUP;

// The one state of symbol editing: what is edited, in which document, and what it put aside.
struct EditState {
    SymbolClass* definition = nullptr;
    Document* document = nullptr;
    UndoList* savedUndo = nullptr;
    uint16_t savedLayer = 0;
    std::vector<uint16_t> shownLayers;
};
EditState gEdit;

SymbolManager gNoManager;
SymbolManager* gManager = nullptr;

SymbolManager& Manager() { return gManager ? *gManager : gNoManager; }

bool Editing() { return gEdit.definition != nullptr && gEdit.document != nullptr; }

void RedrawView() {
    if (gMainView)
        ViewClass::HandleViewCommand(nullptr, kRedrawCommand);
}

void EnableLayerMenus(int16_t on) {
    for (int16_t item = 1; item <= 4; ++item)
        qenMenuBar::EnableItem(kLayerMenu, item, on);
}

uint16_t SymbolDisLayer() {
    const int32_t n = GetSymbolDisLayer();
    return n < 0 ? LAYER_NONE : static_cast<uint16_t>(n);
}

void SaveVisibleLayers() {
    LayerClass* layers = DocLayers();
    gEdit.shownLayers.clear();
    if (!layers)
        return;
    gEdit.savedLayer = layers->GetCurrentLayer();
    for (uint16_t n = layers->GetFirstLayer(kAllLayerKinds, 1, -1); n != LAYER_NONE;
         n = layers->GetNextLayer(n, kAllLayerKinds, 1, -1))
        if (layers->IsVisible(n))
            gEdit.shownLayers.push_back(n);
}

// The layers of editing: the construction layer current, only it and the display layer shown.
void EnterEditingLayers() {
    LayerClass* layers = DocLayers();
    if (!layers)
        return;
    const uint16_t con = CreateSymbolConLayer();
    const uint16_t dis = SymbolDisLayer();
    layers->SetCurrentLayer(con);
    layers->SetAllVisible(false, kAllLayerKinds, 1, -1);
    layers->SetVisible(dis, true);
    layers->SetVisible(con, true);
}

// Steps 2 to 7 of starting to edit a definition.
void BeginEditing(SymbolClass* definition, bool show) {
    gEdit.document = gDocument;
    gEdit.savedUndo = gDocument->undo;
    gDocument->undo = new UndoList();
    gEdit.definition = definition;
    SaveVisibleLayers();
    // The flag first: the layer commands below are the editing's own, not the user's.
    EnterEditingLayers();
    gDocument->symbolEditing = 1;
    if (gSelect)
        gSelect->DeselectAll(1);
    EnableLayerMenus(0);
    if (show)
        SymbolTool_ShowDefinition(definition, true);
    RedrawView();
}

void PlaceSymbolDone(SymbolClass* instance) {
    if (!DocEntities() || !instance)
        return;
    DocEntities()->Add(instance);
    instance->Changed();
    instance->Draw(1);
    if (UndoList* undo = DocUndo()) {
        undo->InitList(Menu_Text(kUndoPlace).c_str(), 1);
        instance->UndoAction(UNDO_REMOVE, 0);
        undo->CloseList();
    }
    RedrawView();
}

}  // namespace

// The definition and its undeleted members shown on the display layer (on) or put back on the
// resting layer, hidden and marked as the symbol's (off).
void SymbolTool_ShowDefinition(SymbolClass* definition, bool on) {
    if (definition && definition->IsInstance() && !SymbolClass::GetInstanceOf(definition, &definition))
        return;
    if (!definition)
        return;
    const int16_t layer = on ? static_cast<int16_t>(SymbolDisLayer()) : SYMBOL_HIDDEN_LAYER;
    std::vector<EntData*> all = definition->Members();
    all.push_back(definition);
    for (EntData* e : all) {
        if (!e || e->IsDeleted(255) != 0)
            continue;
        e->Header.layer = layer;
        e->Header.shown = on ? 1 : 0;
        // At rest they are marked as a symbol's own (the byte that also marks what a group or
        // a feature has taken), so that no command takes them for entities of their own.
        e->Header.consumed = on ? 0 : 1;
    }
}

SymbolManager* SymbolTool_InstallManager(SymbolManager* manager) {
    SymbolManager* before = gManager;
    gManager = manager;
    return before;
}

void SymbolTool_OpenManager() {
    const int16_t command = Manager().Run();
    if (command == 20 || command == 21 || command == 22)
        SymbolToolEvent(command);
}

// ---- the palette's commands -------------------------------------------------------------------

void SymbolToolEvent(int16_t code) {
    switch (code) {
    case 20:
        NewSymbol();
        gBreakFlag = 1;
        break;
    case 21:
        EditSymbol(nullptr);
        gBreakFlag = 1;
        break;
    case 22: DeleteSymbol(); break;
    default: SymbolToolLoop(); break;
    }
}

void SymbolToolLoop() {
    PopUpClass* palette = nullptr;
    PopUp_FindByMenuId(kPaletteId, &palette);
    while (!gBreakFlag) {
        const int16_t item = palette ? palette->GetCurrentItem() : 0;
        if (item == 0 || item == 1)
            PlaceSymbolInstance(static_cast<int16_t>(item + 1));
        else
            EVT_IdleUntilCommand();
        PopUp_ResolveCancel(palette);
    }
}

int16_t SymbolPlace_CtrlHook(int16_t code) {
    if (code != 0 || !gAppContext || gAppContext->inputCells[kCellCtrl] != -1)
        return 1;
    gAppContext->SetCallback2(nullptr);
    MsgLine_Show(4, 0, Menu_Text(kPromptManager).c_str());
    if (!Editing())
        SymbolTool_OpenManager();
    gAppContext->SetCallback2(SymbolPlace_CtrlHook);
    MsgLine_Show(5, 0, "");
    gBreakFlag = 1;
    return 0;
}

void PlaceSymbolInstance(int16_t numPoints) {
    const int16_t n = numPoints == 2 ? 2 : 1;
    std::string prompt = Menu_Text(n == 1 ? kPromptOnePoint : kPromptTwoPoints);
    if (Editing()) {
        prompt = Menu_Text(kPromptEditing);
        SetCurrentSymbolIndex(static_cast<int16_t>(CountSymbolDefinitions() - 1));
    }
    SymbolClass* current = nullptr;
    if (GetCurrentSymbolDefinition(&current)) {
        prompt += " ( ";
        prompt += current->SymbolName();
        prompt += " ) ";
    }
    prompt += Menu_Text(kPromptTail);
    MsgLine_Show(1, 0, prompt.c_str());

    if (gAppContext)
        gAppContext->SetCallback2(SymbolPlace_CtrlHook);
    Pt3D points[2];
    int32_t count = n;
    int16_t button = 0;
    EVT_GetPoints(&count, points, 1, &button, 0, nullptr);
    if (gAppContext)
        gAppContext->SetCallback2(nullptr);
    if (gBreakFlag || count < n)
        return;

    // The current symbol may have changed while the points were read (the manager).
    GetCurrentSymbolDefinition(&current);
    if (current && Editing() &&
        (current == gEdit.definition || Symbol_WouldNest(current, gEdit.definition))) {
        ShowMessageBox(1, Menu_Text(kIntoItself).c_str(), Menu_Text(kTitle).c_str());
        return;
    }
    if (!current) {
        ShowMessageBox(1, Menu_Text(kNoSymbol).c_str(), Menu_Text(kTitle).c_str());
        return;
    }
    const double scale[3] = {1, 1, 1};
    const double rotation[3] = {0, 0, 0};
    Pt3D xAxis(1, 0, 0), yAxis(0, 1, 0);
    if (gWorkPlane) {
        gWorkPlane->GetXAxis(&xAxis);
        gWorkPlane->GetYAxis(&yAxis);
    }
    SymbolClass* instance =
        SymbolClass_NewInstance(current, n, points, 0, scale, rotation, &xAxis, &yAxis);
    PlaceSymbolDone(instance);
}

// ---- editing ----------------------------------------------------------------------------------

void NewSymbol() {
    if (!gDocument || Editing())
        return;
    SymbolClass* definition = nullptr;
    if (!SymbolClass_CreateDefinition(&definition, Pt3D(0, 0, 0), nullptr) || !definition)
        return;
    definition->Header.layer = static_cast<int16_t>(CreateSymbolConLayer());
    // The new definition is the one the manager and the placement tools go on with.
    SetCurrentSymbolIndex(static_cast<int16_t>(CountSymbolDefinitions() - 1));
    BeginEditing(definition, false);
}

int16_t EditSymbol(SymbolClass* definition) {
    if (!gDocument || Editing())
        return 0;
    if (!definition && !GetCurrentSymbolDefinition(&definition))
        return 0;
    if (!definition)
        return 0;
    BeginEditing(definition, true);
    return 1;
}

void EndSymbolEdit() {
    if (!Editing())
        return;
    Document* previous = gDocument;
    Document* doc = gEdit.document;
    if (!Document_IsLive(doc)) {
        gEdit = EditState{};
        return;
    }
    gDocument = doc;
    SymbolClass* definition = gEdit.definition;
    // What lies on the construction layer becomes a member.
    const uint16_t con = CreateSymbolConLayer();
    for (EntListElement* n = EntListClass::GetFirst(doc->entities); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!e || e == definition || e->IsDeleted(255) != 0 ||
            static_cast<uint16_t>(e->Header.layer) != con)
            continue;
        if (!LinkMgr::FindLinkRecord(definition, e, LINK_SYMBOL))
            LinkMgr::AddLink(e, definition, LINK_SYMBOL, 0, 3);
        e->SetHighlighted(0);
    }
    if (gSelect)
        gSelect->DeselectAll(0);
    SymbolTool_ShowDefinition(definition, false);
    definition->UpdateExtents(17);
    // Every instance follows its definition's new members.
    for (EntData* instance : definition->Instances())
        if (instance && instance->IsDeleted(255) == 0)
            instance->Changed();
    gBreakFlag = 1;
    delete doc->undo;
    doc->undo = gEdit.savedUndo;
    doc->symbolEditing = 0;
    EnableLayerMenus(1);
    if (LayerClass* layers = doc->layers) {
        if (layers->FindItem(gEdit.savedLayer))
            layers->SetCurrentLayer(gEdit.savedLayer);
        layers->SetAllVisible(false, kAllLayerKinds, 1, -1);
        for (uint16_t shown : gEdit.shownLayers)
            layers->SetVisible(shown, true);
    }
    // The definition and its members are the document's own changes now (the editing history
    // that recorded them is gone).
    SetDocumentModified(true);
    gEdit = EditState{};
    gDocument = previous;
    RedrawView();
}

void DeleteSymbol() {
    SymbolClass* definition = nullptr;
    if (!GetCurrentSymbolDefinition(&definition) || !definition)
        return;
    if (CountSymbolInstances(definition) > 0 &&
        !ShowMessageBox(2, Menu_Text(kDeleteQuestion).c_str(), Menu_Text(kDeleteTitle).c_str()))
        return;
    UndoList* undo = DocUndo();
    if (undo)
        undo->InitList(Menu_Text(kDeleteTitle).c_str(), 1);
    for (EntData* member : definition->Members()) {
        if (!member || member->IsDeleted(255) != 0)
            continue;
        member->UndoAction(UNDO_FLAG, 1);
        member->SetDeleted(2);
    }
    for (EntData* instance : definition->Instances()) {
        if (!instance || instance->IsDeleted(255) != 0)
            continue;
        instance->UndoAction(UNDO_FLAG, 1);
        instance->Draw(0);
    }
    definition->UndoAction(UNDO_FLAG, 1);
    definition->SetDeleted(2);
    LinkMgr::InvalidateChildren(definition, 0, 1);
    if (undo)
        undo->CloseList();
    RedrawView();
}

// ---- the finish-editing corner ---------------------------------------------------------------------

int16_t SymbolEdit_DoneCorner(int16_t x, int16_t y, int16_t mode) {
    // The corner belongs to the window of the document whose symbol is edited.
    if (!Editing() || !gAppContext || gDocument != gEdit.document)
        return 0;
    if (mode == 1)
        return SymbolTool_ModeBadge(0, 0, 1);
    w32::HWND window = Win_GetAppWindow(gAppContext->activeWindow);
    w32::RECT r{};
    if (!window || !w32::GetClientRect(window, &r))
        return 0;
    const int32_t w = r.right, h = r.bottom;
    if (x < w - kCornerSize || y < h - kCornerSize || x > w || y > h)
        return 0;
    // The corner's picture is an L along the window's right and bottom edges: the clear inside
    // of the square does not count.
    if ((x <= w - 53 && y <= h - 19) || (x <= w - 19 && y <= h - 53))
        return 0;
    // The running tool starts again (EndSymbolEdit raised the break flag); no command was put
    // aside when the editing began, so there is none to bring back.
    EndSymbolEdit();
    return 1;
}

// ---- the preview -------------------------------------------------------------------------------------

void DrawSymbolPreview(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t plain) {
    const RGB8 white(255, 255, 255), black(0, 0, 0), grey(128, 128, 128);
    const qenColorPrefsGroup* colours = gPrefsStore ? gPrefsStore->ColorGroup() : nullptr;
    const RGB8 background = colours && colours->GetBackground() ? *colours->GetBackground() : white;
    const RGB8 foreground = colours && colours->GetForeground() ? *colours->GetForeground() : black;
    W2D_SetColor(&background);
    W2D_FillRect(2, static_cast<int16_t>(left - 10), static_cast<int16_t>(top - 10),
                 static_cast<int16_t>(right + 10), static_cast<int16_t>(bottom + 10), 0);
    if (plain == 0) {
        W2D_FillRect(2, left, top, right, bottom, 0);
        W2D_SetColor(&foreground);
        W2D_FrameRect(static_cast<int16_t>(left - 10), static_cast<int16_t>(top - 10),
                      static_cast<int16_t>(right + 10), static_cast<int16_t>(bottom + 10));
    }
    W2D_SetColor(&grey);
    W2D_FrameRect(left, top, right, bottom);
    SymbolClass* definition = nullptr;
    if (GetCurrentSymbolDefinition(&definition) && definition && gCurrentView) {
        if (!definition->Extents)
            definition->UpdateExtents(17);
        if (definition->Extents && definition->Extents->modelMin.x <= definition->Extents->modelMax.x) {
            // A view of its own from the top, fitted to the rectangle: the window's view is not
            // touched.
            ViewClass preview;
            preview.CopyFields(*gCurrentView);
            preview.SetStandardOrientation(3, 0);
            preview.SetPixelRect(left, top, right, bottom);
            Pt3D corners[2] = {definition->Extents->modelMin, definition->Extents->modelMax};
            preview.ProjectPoints(2, corners, 0);
            Pt3D a, b;
            Pt3DLerp(1.2, &corners[1], &corners[0], &a);
            Pt3DLerp(1.2, &corners[0], &corners[1], &b);
            preview.SetViewWindow(a.x, a.y, a.z - 1, b.x, b.y, b.z + 1);
            ViewClass* before = gCurrentView;
            gCurrentView = &preview;
            Symbol_SetPreviewBox(a, b);
            Symbol_SetNormalDrawing(false);
            definition->DrawGeometry(1);
            Symbol_SetNormalDrawing(true);
            gCurrentView = before;
        }
    }
    W2D_SelectFont(0, 12, 0);
}

SymbolClass* SymbolTool_EditedDefinition() { return gEdit.definition; }

const CornerBadge& Select_SymbolCornerBadge() {
    struct Corner : CornerBadge {
        int16_t SymbolModeBadge(int16_t x, int16_t y, int16_t draw) const override {
            return SymbolEdit_DoneCorner(x, y, draw ? 1 : 0);
        }
        int16_t EndSymbolMode() const override {
            EndSymbolEdit();
            return 1;
        }
    };
    static const Corner corner;
    return corner;
}

void SymbolTool_Reset() {
    if (Editing() && Document_IsLive(gEdit.document)) {
        delete gEdit.document->undo;
        gEdit.document->undo = gEdit.savedUndo;
        gEdit.document->symbolEditing = 0;
    }
    gEdit = EditState{};
}
