// The interface's side of the document events.
#include "app/ui_document_events.h"
#include "app/crash_recovery.h"

#include <string>

#include "textcmds/font_commands.h"
#include "dimcmds/dim_menu_update.h"
#include "shell/app_context.h"
#include "shell/window_table.h"

#include "base/istring.h"
#include "dialogs/palettes/cross_hatch_dlg.h"
#include "dialogs/palettes/bom_palette.h"
#include "dialogs/edit_object/ent_edit_dlg.h"
#include "dialogs/explorer/explorer_refresh.h"
#include "dialogs/explorer/feature_tree_build.h"
#include "dialogs/palettes/select_mask_dlg.h"
#include "document/doc_change.h"
#include "document/document.h"
#include "document/entity_defaults.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "input/draft_asst.h"
#include "input/message_line.h"
#include "menus/menu_bar.h"
#include "menus/menu_states.h"
#include "menus/pen_defaults.h"
#include "menus/pen_menu_commands.h"

namespace {

constexpr int16_t kFileMenu = 129;
constexpr int16_t kFileItemOfferedWhenModified = 7;
constexpr int16_t kFileSaveItem = 5;
constexpr int16_t kEditMenu = 130;
constexpr int16_t kEditUndoItem = 1;
constexpr int16_t kEditRedoItem = 2;
constexpr int16_t kEditResolveLinksItem = 21;

// Arguments of EntEditDlg_Update.
constexpr int16_t kEditObjectReload = 0;
constexpr int16_t kEditObjectRefresh = 1;

}  // namespace

// The snap points of a changed entity are made again when a tracking step first asks for them.
void UiDocumentEvents::EntityRebuilt(EntData* entity) { DraftAsst::DropSnapPoints(entity); }

void UiDocumentEvents::ModifiedChanged() {
    // A saved document's snapshot goes; a changed one's is written.
    CrashRecovery_DocumentChanged();
    if (IsDocumentModified())
        qenMenuBar::EnableItem(kFileMenu, kFileItemOfferedWhenModified, 1);
    // Save follows the modified flag.
    qenMenuBar::EnableItem(kFileMenu, kFileSaveItem, IsDocumentModified() ? 1 : 0);
    // The title shows the modified mark.
    if (gAppContext)
        UpdateWindowTitle(gAppContext->activeWindow);
}

void UiDocumentEvents::UndoHistoryChanged() {
    if (!DocUndo())
        return;
    CrashRecovery_DocumentChanged();
    qenMenuBar::SetItemText(kEditMenu, kEditUndoItem, DocUndo()->UndoMenuText().c_str());
    qenMenuBar::SetItemText(kEditMenu, kEditRedoItem, DocUndo()->RedoMenuText().c_str());
    // An undo or redo may bring back or take away layers and the objects the rows count.
    DELayerMgr_Refresh(0);
}

void UiDocumentEvents::ResolvePendingChanged() {
    qenMenuBar::EnableItem(kEditMenu, kEditResolveLinksItem, LinkMgr::ResolvePending() ? 1 : 0);
}

void UiDocumentEvents::LayersChanged(int16_t kind) {
    switch (kind) {
    case kDocChangeLayerCreated:
    case kDocChangeLayerRenamed:
        EntEditDlg_Update(kEditObjectRefresh);
        break;
    case kDocChangeLayerRemoved:
    case kDocChangeLayerVisibility:
        EntEditDlg_Update(kEditObjectReload);
        break;
    default:
        break;
    }
    DELayerMgr_Refresh(0);
    SelectMaskDlgNotify(kSelectMaskTypes | kSelectMaskLayers | kSelectMaskColours);
}

void UiDocumentEvents::SelectionChanged() {
    if (gAppContext && gAppContext->activeWindow >= 0) {
        UpdateEditMenus(1);
        PEN_RefreshMenus(1);
        // The Cross Hatch palette shows the selected hatches' pattern and its mode.
        CrossHatchDlg_RefreshFromSelection(gSelect);
    }
    DEFeatTree_Update(0);
    // The Edit Object palette follows the selection while it is open.
    EntEditDlg_Update(kEditObjectReload);
    // So does the BOM palette.
    AttBomDlg_Refresh();
}

void UiDocumentEvents::SelectionMessage(uint32_t id, int16_t kind) {
    if (kind == 5) {
        MsgLine_Show(5, 0, nullptr);
        return;
    }
    if (!gIString)
        return;
    const char* text = gIString->GetString(id);
    const std::string shown = text ? text : "";
    gIString->ReleaseString(id);
    MsgLine_Show(kind, 0, shown.c_str());
}

void UiDocumentEvents::SelectionDropsInferences() { DraftAsst::Reset(1); }

void UiDocumentEvents::DefaultFillPatternChanged() { PEN_ShowDefaultFillPattern(); }

void UiDocumentEvents::DefaultPenChanged() { PEN_ShowPenInMenus(gEntityDefaults.pen); }

void UiDocumentEvents::UndoGroupClosed() {
    FontMenus_Rebuild();
    // The rebuilt dimension font list gets its check mark back.
    DIM_UpdateDimensionMenu();
    // What the command made or removed shows in the selection mask's lists.
    SelectMaskDlgNotify(kSelectMaskTypes | kSelectMaskLayers | kSelectMaskColours);
}

void UiDocumentEvents::EntitiesClosing() {
    // Closed with its changes unsaved or not, the document leaves nothing to recover.
    CrashRecovery_DocumentClosing();
    DEFeatTree_Rebuild(2);
}

void UiDocumentEvents::EntitiesRegenerated() { DEFeatTree_Rebuild(1); }

UiDocumentEvents& UiDocEvents() {
    static UiDocumentEvents events;
    return events;
}
