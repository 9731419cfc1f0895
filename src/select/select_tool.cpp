// The Select tool and its pop-up.
#include "select/select_tool.h"
#include "select/selection_commands_ui.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>
#include <string>

#include "base/istring.h"
#include "display/drawing_view_route.h"
#include "display/page_origin_drag.h"
#include "dialogs/edit_object/ent_edit_dlg.h"
#include "display/views/view_palette.h"
#include "document/doc_extents.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/selection/select_set.h"
#include "document/selection/sel_hit.h"
#include "drafting/pict_class.h"
#include "entities/sound_class.h"
#include "entities/surf_class.h"
#include "entities/text_class.h"
#include "input/draft_asst.h"
#include "input/message_line.h"
#include "input/point_input.h"
#include "input/tool_events.h"
#include "menus/menu_states.h"
#include "menus/popup_class.h"
#include "menus/popup_table.h"
#include "platform/w32/user.h"
#include "select/palette_tools.h"
#include "select/select_drag.h"
#include "select/select_pick.h"
#include "shell/app_context.h"
#include "shell/event_pump.h"
#include "shell/program_flags.h"
#include "shell/win_cursors.h"
#include "shell/win2d.h"
#include "shell/window_table.h"
#include "views/view_class.h"

namespace {

constexpr uint8_t kBreakSelectAll = 101;
constexpr uint32_t kPromptSelect = 892;
constexpr uint32_t kSelectTitle = 913;
constexpr int16_t kDeepSelectIcon = 130;
constexpr uint32_t kDeepSelectName = 5738, kDeepSelectTip = 5748;
constexpr uint8_t kPictureBitmap = 2;  // a picture of the bitmap kind
// The deep selection's pick: faces and edges (16), which the solids' and surfaces' picks take
// through their face and edge bits.
constexpr uint32_t kDeepPickFlags = 16 | 4 | 2;
constexpr const char* kDeepPrompt = "DEEP SELECT";

PopUpClass* gSelectPopUp = nullptr;

std::string Text(uint32_t id) {
    if (!gIString)
        return std::string();
    const char* t = gIString->GetString(id);
    std::string s = t ? t : "";
    gIString->ReleaseString(id);
    return s;
}

void ShowPrompt(uint32_t id) { MsgLine_Show(1, 0, Text(id).c_str()); }

} // namespace

void SelectMenu_Build() {
    if (gSelectPopUp)
        return;
    auto* popup = new PopUpClass(2, 6, 2, 1, 100, 100);
    popup->SetCellSize(1, 30, 24);
    popup->AttachToParent(100, 0, 0);
    if (popup->Title.empty())
        popup->SetTitle(Text(kSelectTitle));
    popup->SetName("Select:");
    popup->AddItem({129, Text(1586), Text(1587), "Select"});
    popup->AddItem({11023, Text(2674), Text(2675), "EyeDrop"});
    popup->AddItem({kDeepSelectIcon, Text(kDeepSelectName), Text(kDeepSelectTip), "DeepSelect"});
    popup->Create(0);
    gSelectPopUp = popup;
}

PopUpClass* SelectMenu_PopUp() { return gSelectPopUp; }

void SelectMenu_Destroy() {
    if (!gSelectPopUp)
        return;
    gSelectPopUp->DestroyWindow();
    delete gSelectPopUp;
    gSelectPopUp = nullptr;
}

void SelectMenu_Forget() {
    bool registered = false;
    for (int i = 0; i < kPopUpTableSlots; ++i)
        registered = registered || (gSelectPopUp && PopUpTable_At(i) == gSelectPopUp);
    if (!registered)
        delete gSelectPopUp;
    gSelectPopUp = nullptr;
}

// The first selected entity under the pixel (the pick square around it), null when none.
EntData* SelectTool_HitSelected(int16_t x, int16_t y) {
    if (!gSelect || !gCurrentView)
        return nullptr;
    const int16_t size = Select_PickBoxSize();
    const int16_t half = static_cast<int16_t>(size / 2);
    const int16_t rect[4] = {static_cast<int16_t>(x - half), static_cast<int16_t>(y - half),
                             static_cast<int16_t>(x - half + size),
                             static_cast<int16_t>(y - half + size)};
    double box[4];
    Select_MakePickBox(rect, box);
    SelFilter filter = gSelect->filter;
    filter.selectMode = 4;  // a probe: nothing is selected by it
    UpdateAllExtents(0);
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!e || e->Header.deleted != 0 || e->Header.highlight == 0 || !e->IsDisplayable() ||
            !e->Extents)
            continue;
        if (!e->InScreenBox(x, y, size))
            continue;
        SelHit hit;
        hit.pointPick = 1;
        if (e->HitTest(&filter, box, &hit) != 0)
            return e;
    }
    return nullptr;
}

EntData* SelectTool_EntityAt(int16_t x, int16_t y) {
    if (!gSelect || !gCurrentView)
        return nullptr;
    const int16_t size = Select_PickBoxSize();
    const int16_t half = static_cast<int16_t>(size / 2);
    const int16_t rect[4] = {static_cast<int16_t>(x - half), static_cast<int16_t>(y - half),
                             static_cast<int16_t>(x - half + size),
                             static_cast<int16_t>(y - half + size)};
    double box[4];
    Select_MakePickBox(rect, box);
    SelFilter filter = gSelect->filter;
    filter.selectMode = 4;
    UpdateAllExtents(0);
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!e || e->Header.deleted != 0 || e->IsType(QEN_DRAWINGVIEW) || !e->IsDisplayable() ||
            !e->Extents || !e->InScreenBox(x, y, size))
            continue;
        SelHit hit;
        hit.pointPick = 1;
        if (e->HitTest(&filter, box, &hit) != 0)
            return e;
    }
    return nullptr;
}

SurfClass* SelectTool_TrackPlaneHandles(int16_t x, int16_t y) {
    bool changed = false;
    SurfClass* over = nullptr;
    const int16_t aperture = Select_PickBoxSize();
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        auto* plane = dynamic_cast<SurfClass*>(n->GetEnt());
        if (!plane || !plane->IsSubType(kSurfPlaneSubtype))
            continue;
        if (plane->Header.highlight == 0 || plane->Header.deleted != 0 || !plane->IsDisplayable()) {
            if (plane->activeHandle >= 0) {
                plane->activeHandle = -1;
                changed = true;
            }
            continue;
        }
        changed = plane->TrackHandle(x, y, aperture) || changed;
        if (!over && plane->activeHandle >= 0)
            over = plane;
    }
    if (changed && gAppContext && gAppContext->activeWindow >= 0)
        Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
    if (over)
        Win_SetCursor(over->GetHoverCursor());
    return over;
}

void SelectTool_BoxSelect(int16_t x, int16_t y, int16_t window, bool add) {
    if (Win_IsKeyDown(w32::VK_SPACE))
        return;
    Select_RedrawBracket(1);
    int16_t rect[4] = {0, 0, 0, 0};
    int16_t single = 0;
    Select_TrackPickRect(x, y, window, rect, &single);
    SelFilter filter = gSelect->filter;
    filter.selectMode = 1;
    if (!add)
        gSelect->DeselectAll(1);
    gSelect->PickAtPoint(&filter, rect, single, 1, 0, "");
    SelectTool_LoadEntryBar();
    UpdateEditMenus(1);
    Select_RedrawBracket(2);
}

void SelectTool_DeepBoxSelect(int16_t x, int16_t y, int16_t window, bool add) {
    if (Win_IsKeyDown(w32::VK_SPACE) || !gSelect)
        return;
    Select_RedrawBracket(1);
    int16_t rect[4] = {0, 0, 0, 0};
    int16_t single = 0;
    Select_TrackPickRect(x, y, window, rect, &single);
    SelFilter filter = gSelect->filter;
    filter.selectMode = 1;
    filter.pickFlags = kDeepPickFlags;
    if (!add)
        gSelect->DeselectAll(1);
    gSelect->PickAtPoint(&filter, rect, single, 1, 0, "");
    SelectTool_LoadEntryBar();
    UpdateEditMenus(1);
    Select_RedrawBracket(2);
}

void SelectTool_ToggleAt(int16_t x, int16_t y) {
    if (!gSelect)
        return;
    const int16_t size = Select_PickBoxSize();
    const int16_t half = static_cast<int16_t>(size / 2);
    const int16_t rect[4] = {static_cast<int16_t>(x - half), static_cast<int16_t>(y - half),
                             static_cast<int16_t>(x - half + size),
                             static_cast<int16_t>(y - half + size)};
    Select_RedrawBracket(1);
    SelFilter filter = gSelect->filter;
    filter.selectMode = 1;
    gSelect->PickAtPoint(&filter, rect, 1, 1, 0, "");
    SelectTool_LoadEntryBar();
    UpdateEditMenus(1);
    Select_RedrawBracket(2);
}

namespace {

constexpr uint32_t kAddHint = 891;
constexpr uint32_t kCopyHint = 890;

void ShowHint(uint32_t id) { MsgLine_Show(4, 0, Text(id).c_str()); }

// Whether the cursor changed for what lies under it (set back to the tool's when it leaves).
bool gHoverCursor = false;
// The assistant's tracking while Shift holds it off (given back at the release).
bool gTrackingOff = false;
int16_t gTrackingBefore = 1;

void GiveTrackingBack() {
    if (gTrackingOff)
        DraftAsst::SetFlag(0, gTrackingBefore);
    gTrackingOff = false;
}

}  // namespace

int16_t SelectTool_ShiftHook(int16_t) {
    SelectToolState& state = SelectTool_State();
    const int32_t shift = gAppContext ? gAppContext->inputCells[kCellShift] : 0;
    if (shift <= 0) {
        GiveTrackingBack();
        if (state.addMode)
            MsgLine_Show(5, 0, "");
        state.addMode = 0;
        return 0;
    }
    if (state.addMode == 0) {
        if (!gTrackingOff) {
            gTrackingBefore = DraftAsst::GetFlag(0);
            gTrackingOff = true;
        }
        DraftAsst::SetFlag(0, 0);
        ShowHint(kAddHint);
        state.addMode = 1;
        return 2;
    }
    return 0;
}

int16_t SelectTool_CtrlHook(int16_t) {
    SelectToolState& state = SelectTool_State();
    const int32_t ctrl = gAppContext ? gAppContext->inputCells[kCellCtrl] : 0;
    if (ctrl == -1) {
        state.copyMode = 0;
        state.lastCtrl = -1;
        MsgLine_Show(5, 0, "");
        return 0;
    }
    if (ctrl > 0 && ctrl != state.lastCtrl) {
        state.lastCtrl = ctrl;
        state.copyMode = 1;
        ShowHint(kCopyHint);
        return 2;
    }
    return 0;
}

EntData* SelectTool_HoverTest(int16_t x, int16_t y) {
    EntData* under = SelectTool_TrackPlaneHandles(x, y);
    if (!under) {
        under = SelectTool_HitSelected(x, y);
        if (under) {
            Win_SetCursor(under->GetHoverCursor());
            gHoverCursor = true;
        } else if (gHoverCursor) {
            gHoverCursor = false;
            EVT_Cursor(2, 0, gAppContext ? gAppContext->activeWindow : -1);
        }
    }
    return under;
}

int16_t SelectTool_ReadAction(uint8_t* key, SelectToolInput* in) {
    *key = kKeyNone;
    *in = SelectToolInput{};
    if (gAppContext)
        gAppContext->SetCallback2(SelectTool_CtrlHook);
    EVT_ReadInput(&in->x, &in->y, key, &in->button, 0, &in->window);
    DraftAsst::GetCursorPoint(&in->point);
    if (gBreakFlag)
        return kSelectActionNone;
    // The arrow keys nudge wherever the keyboard is (the palettes pass them on).
    if (*key >= kKeyLeft && *key <= kKeyDown)
        return kSelectActionKey;
    const int16_t active = gAppContext ? gAppContext->activeWindow : -1;
    if (in->window == -1 || in->window != active)
        return kSelectActionNone;
    SelectToolState& state = SelectTool_State();
    const bool press = in->button == kButtonLeft && Win_LastMessageWasButtonDown();
    // The Shift key as it is at the press counts, also when its hook did not see it go down.
    if (press)
        state.addMode = (w32::GetKeyState(w32::VK_SHIFT) < 0 ||
                         (gAppContext && gAppContext->inputCells[kCellShift] > 0))
                            ? 1
                            : 0;
    EntData* under = nullptr;
    if (!state.addMode)
        under = SelectTool_HoverTest(in->x, in->y);
    if (gAppContext && gAppContext->inputCells[kCellCtrl] != 0)
        SelectTool_CtrlHook(0);
    if (*key != kKeyNone)
        return kSelectActionKey;
    if (!press)
        return kSelectActionEvent;
    in->under = under;
    in->deep = w32::GetKeyState(w32::VK_MENU) < 0;
    in->toggle = w32::GetKeyState(w32::VK_CONTROL) < 0;
    if (in->deep)
        return kSelectActionBox;
    // A press on the sheet's origin mark (pages shown) drags the sheet.
    if (!state.addMode && !in->toggle && PageSetup_DragOrigin(in->x, in->y))
        return kSelectActionPageHandle;
    if (!under || state.addMode)
        return kSelectActionBox;
    return kSelectActionDrag;
}

int16_t EVT_OpenSelection() {
    if (!gSelect || gSelect->GetCount() == 0)
        return 0;
    // A picture shown as the picture icon (display state 2) shows its image once: drawn in
    // state 1, then back to the icon at the next drawing. A sound plays (which does nothing
    // here). Only a selection without such a picture opens the Edit Object palette.
    bool opened = false;
    for (int32_t i = 0; i < gSelect->GetCount(); ++i) {
        EntData* e = gSelect->ItemEntity(i);
        if (auto* picture = dynamic_cast<PictClass*>(e);
            picture && picture->IsSubType(kPictureBitmap) && picture->GetDisplayMode() == 2) {
            picture->SetDisplayMode(1);
            picture->Draw(1);
            picture->SetDisplayMode(2);
            opened = true;
        } else if (auto* sound = dynamic_cast<SoundClass*>(e)) {
            sound->NoOp();
        }
    }
    if (opened)
        return 1;
    EntEditDlg_Command(1);
    EntEditDlg_Update(0);
    return 1;
}

namespace {

constexpr int16_t kTextBoxSubtype = 4;
TextBoxEditor gTextBoxEditor = nullptr;
// The text box a double click asked to edit: the editor runs from the tool loop, not inside
// the window's handling of the press.
EntData* gTextBoxToEdit = nullptr;

void EditPendingTextBox() {
    EntData* text = gTextBoxToEdit;
    gTextBoxToEdit = nullptr;
    if (!text || !gTextBoxEditor || text->Header.deleted != 0)
        return;
    gTextBoxEditor(static_cast<TextClass*>(text));
    SelectTool_LoadEntryBar();
    UpdateEditMenus(1);
}

}  // namespace

TextBoxEditor SelectTool_InstallTextBoxEditor(TextBoxEditor editor) {
    const TextBoxEditor before = gTextBoxEditor;
    gTextBoxEditor = editor;
    return before;
}

int16_t SelectTool_DoubleClickHook() {
    if (gSelect && gSelect->GetCount() == 1 && gTextBoxEditor) {
        EntData* only = gSelect->ItemEntity(0);
        if (only && only->IsType(QEN_TEXT) && only->IsSubType(255) == kTextBoxSubtype) {
            gSelect->DeselectAll(1);
            gTextBoxToEdit = only;
            // The loop may be waiting for the next event: it is woken to start the editing.
            Win_PostWakeUp();
            return 1;
        }
    }
    return EVT_OpenSelection();
}

namespace {

// The model window's double click while the Select tool runs (its first press picked).
int16_t DoubleClickInWindow(intptr_t) {
    SelectTool_DoubleClickHook();
    return 1;
}

}  // namespace

namespace {

// The deep selection's cycle: what lies under the point of the last Alt-click, front to back,
// and the one picked last.
struct DeepCycle {
    std::vector<EntData*> order;
    size_t picked = 0;
    int16_t x = 0, y = 0, window = -1;
};
DeepCycle gDeep;

// How near the viewer a model point lies (larger is nearer).
double Nearness(const Pt3D& p) {
    if (!gCurrentView)
        return 0.0;
    Pt3D toward(gCurrentView->eyePt.x - gCurrentView->refPt.x,
                gCurrentView->eyePt.y - gCurrentView->refPt.y,
                gCurrentView->eyePt.z - gCurrentView->refPt.z);
    if (std::fabs(toward.x) + std::fabs(toward.y) + std::fabs(toward.z) < 1e-12)
        toward = gCurrentView->viewNorm;
    return p.x * toward.x + p.y * toward.y + p.z * toward.z;
}

// The entities under the pick square around the pixel, nearest the viewer first: by the
// nearest point the hit test gave, else by the nearest corner of the entity's box.
std::vector<EntData*> EntitiesFrontToBack(int16_t x, int16_t y) {
    std::vector<std::pair<double, EntData*>> found;
    if (!gSelect || !gCurrentView)
        return {};
    const int16_t size = Select_PickBoxSize();
    const int16_t half = static_cast<int16_t>(size / 2);
    const int16_t rect[4] = {static_cast<int16_t>(x - half), static_cast<int16_t>(y - half),
                             static_cast<int16_t>(x - half + size),
                             static_cast<int16_t>(y - half + size)};
    double box[4];
    Select_MakePickBox(rect, box);
    SelFilter filter = gSelect->filter;
    filter.selectMode = 4;  // a probe: nothing is selected by it
    UpdateAllExtents(0);
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!e || e->Header.deleted != 0 || e->IsType(QEN_DRAWINGVIEW) || !e->IsDisplayable() ||
            !e->Extents || !e->InScreenBox(x, y, size))
            continue;
        SelHit hit;
        hit.pointPick = 1;
        if (e->HitTest(&filter, box, &hit) == 0)
            continue;
        double nearest = -1e300;
        const int32_t points = std::min(hit.IndexCount(), SelHit::kMaxPoints);
        for (int32_t i = 0; i < points; ++i)
            nearest = std::max(nearest, Nearness(hit.points[i]));
        if (points == 0) {
            const Pt3D& lo = e->Extents->modelMin;
            const Pt3D& hi = e->Extents->modelMax;
            for (int corner = 0; corner < 8; ++corner)
                nearest = std::max(nearest, Nearness(Pt3D(corner & 1 ? hi.x : lo.x,
                                                          corner & 2 ? hi.y : lo.y,
                                                          corner & 4 ? hi.z : lo.z)));
        }
        found.emplace_back(nearest, e);
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<EntData*> order;
    for (const auto& f : found)
        order.push_back(f.second);
    return order;
}

}  // namespace

void SelectTool_DeepPick(int16_t x, int16_t y, int16_t window) {
    if (!gSelect)
        return;
    std::vector<EntData*> order = EntitiesFrontToBack(x, y);
    const int16_t slop = std::max<int16_t>(2, static_cast<int16_t>(Select_PickBoxSize() / 2));
    const bool again = !gDeep.order.empty() && gDeep.window == window &&
                       std::abs(x - gDeep.x) <= slop && std::abs(y - gDeep.y) <= slop &&
                       order == gDeep.order;
    if (again) {
        gDeep.picked = (gDeep.picked + 1) % gDeep.order.size();
    } else {
        gDeep = DeepCycle{std::move(order), 0, x, y, window};
    }
    Select_RedrawBracket(1);
    gSelect->DeselectAll(1);
    if (!gDeep.order.empty())
        gSelect->SelectEntity(gDeep.order[gDeep.picked]);
    SelectTool_LoadEntryBar();
    UpdateEditMenus(1);
    Select_RedrawBracket(2);
    MsgLine_Show(1, 0, "DEEP SELECT");
}

void SelectTool_EndDeepPick() { gDeep = DeepCycle{}; }

bool SelectTool_StartDrag(int16_t x, int16_t y) {
    qenList list;
    return DragList_Build(&list) > 0 && DragSelection(&list, x, y);
}

namespace {

void ShowLoopPrompt(bool deep) {
    if (deep)
        MsgLine_Show(1, 0, kDeepPrompt);
    else
        ShowPrompt(kPromptSelect);
}

// The loop of the Select tool in its two forms: the deep one picks faces and edges, and a drag
// on a solid's picked faces moves them.
void RunSelectLoop(bool deep) {
    if (!gSelect)
        return;
    SelectTool_ResetState();
    gSelect->selectionActive = 1;
    UpdateEditMenus(1);
    ShowLoopPrompt(deep);
    AppDocumentHook savedDoubleClick = nullptr;
    AppHook16 savedShift = nullptr, savedCtrl = nullptr;
    if (gAppContext) {
        savedDoubleClick = gAppContext->GetCallback6();
        savedShift = gAppContext->GetCallback1();
        savedCtrl = gAppContext->GetCallback2();
        gAppContext->SetCallback6(DoubleClickInWindow);
        gAppContext->SetCallback1(SelectTool_ShiftHook);
    }
    while (!gBreakFlag) {
        uint8_t key = kKeyNone;
        SelectToolInput in;
        // A double click asked for a text box's editing (while this loop read its input, or
        // while a drag from the click's first press read it).
        if (gTextBoxToEdit) {
            EditPendingTextBox();
            continue;
        }
        const int16_t action = SelectTool_ReadAction(&key, &in);
        if (gTextBoxToEdit)
            continue;
        if (action == kSelectActionKey) {
            if (key >= kKeyLeft && key <= kKeyDown)
                NudgeSelection(key);
            continue;
        }
        if (action != kSelectActionBox && action != kSelectActionDrag)
            continue;
        // Alt-click: the pick cycles through what lies under the point front to back.
        if (in.deep) {
            SelectTool_DeepPick(in.x, in.y, in.window);
            continue;
        }
        if (!gDeep.order.empty()) {
            SelectTool_EndDeepPick();
            ShowLoopPrompt(deep);
        }
        const bool add = SelectTool_State().addMode != 0 || in.toggle;
        if (deep && action == kSelectActionDrag && !in.toggle && MoveFace_HasPickedFaces()) {
            // A press on a solid whose faces are picked drags those faces.
            MoveFaceInteractive(in.x, in.y);
            ShowLoopPrompt(deep);
        } else if (deep && action == kSelectActionBox) {
            SelectTool_DeepBoxSelect(in.x, in.y, in.window, add);
        } else if (action == kSelectActionDrag) {
            // A Control-press on a selected entity: a drag moves a copy, a click without a
            // drag takes the entity out of the selection.
            if (!SelectTool_StartDrag(in.x, in.y) && in.toggle && !gBreakFlag)
                SelectTool_ToggleAt(in.x, in.y);
        } else if (SelectTool_EntityAt(in.x, in.y) ||
                   !DrawingView_HandleClick(in.x, in.y, in.window, in.button)) {
            // A press on no entity may take a drawing view's frame (with Control a copy
            // of the view); anywhere else it picks or draws the box.
            SelectTool_BoxSelect(in.x, in.y, in.window, add);
        }
    }
    // Escape empties the selection. The Tools palette's cancel check keeps the Select tool
    // running (its command is still the pending one), so the main loop never sees this key:
    // the tool uses it up, also with nothing selected, so that no later break of the tool (a
    // paste, a menu command) takes it for a new Escape and empties the selection then.
    if (gBreakFlag && gAppContext && gAppContext->inputCells[kCellEscape] != 0) {
        gAppContext->inputCells[kCellEscape] = 0;
        SelectTool_EndDeepPick();
        if (gSelect->GetCount() > 0) {
            gSelect->DeselectAll(1);
            UpdateEditMenus(1);
        }
    }
    if (gAppContext) {
        if (gAppContext->GetCallback6() == DoubleClickInWindow)
            gAppContext->SetCallback6(savedDoubleClick);
        if (gAppContext->GetCallback1() == SelectTool_ShiftHook)
            gAppContext->SetCallback1(savedShift);
        if (gAppContext->GetCallback2() == SelectTool_CtrlHook)
            gAppContext->SetCallback2(savedCtrl);
    }
    if (gHoverCursor) {
        gHoverCursor = false;
        EVT_Cursor(2, 0, gAppContext ? gAppContext->activeWindow : -1);
    }
    GiveTrackingBack();
    gTextBoxToEdit = nullptr;
    MsgLine_Show(5, 0, "");
    SelectTool_ResetState();
}

}  // namespace

void SelectTool_Loop() { RunSelectLoop(false); }

void SelectTool_DeepLoop() { RunSelectLoop(true); }

void SelectTool_Run() {
    PaletteTools_Enter("SelectTool_Run");
    while (gBreakFlag == 0) {
        int16_t item = 0, chosen = 0;
        if (gSelectPopUp)
            gSelectPopUp->GetCurrentItem(&item, &chosen);
        if (item == 0 && chosen) {
            if (gSelect)
                gSelect->SelectAllMatching(1, 0);
            // Select-all ends a running pick; here the tool goes on with the Select sub-tool.
            if (gBreakFlag == kBreakSelectAll)
                gBreakFlag = 0;
        } else if (item == 0) {
            SelectTool_Loop();
        } else if (item == 1) {
            Eyedropper_Tool();
        } else if (item == 2) {
            SelectTool_DeepLoop();
        } else {
            EVT_IdleUntilCommand();
        }
        if (chosen && gSelectPopUp)
            gSelectPopUp->SelectItem(item, 0);
    }
    PaletteTools_Leave();
}

namespace {

class SelectAsDefaultTool : public ViewPaletteDefaultTool {
public:
    void Run() override { SelectTool_Run(); }
};

} // namespace

ViewPaletteDefaultTool& SelectTool_AsDefaultTool() {
    static SelectAsDefaultTool tool;
    return tool;
}
