// The view-tools palette: its items, marks, callbacks and run function.
#include "display/views/view_palette.h"

#include <vector>

#include "display/gl/render_entity.h"
#include "display/render_options.h"
#include "display/views/view_commands.h"
#include "display/views/view_redraw.h"
#include "display/views/view_rotate_tool.h"
#include "document/doc_extents.h"
#include "input/entry_bar.h"
#include "input/point_input.h"
#include "input/tool_events.h"
#include "menus/main_tool_palette.h"
#include "menus/popup_class.h"
#include "shell/app_context.h"
#include "shell/event_pump.h"
#include "shell/program_flags.h"
#include "shell/ui_text.h"
#include "shell/window_table.h"
#include "views/view_class.h"

// Builds the view-tools palette and runs what is picked on it. Palette clicks and coded commands
// end in ViewToolPalette_Run, which turns a code into an item number, then runs a tool loop,
// changes a display setting or opens a dialog, and finally refreshes the marks. The marks are
// derived afresh from gRenderOptions and gCurrentView, so ViewPalette_SetMarks must run after
// either changes. gLastItem and gRunningItem carry state between runs: a double click acts on the
// item of the run before it, and a display item picked inside a running tool hands the highlight
// back to that tool.
PopUpClass* gViewPalette = nullptr;

namespace {
// Used while gDefaultTool is null; its Run does nothing, so callers can run the default tool
// without a null test.
ViewPaletteDefaultTool gNoDefaultTool;
ViewPaletteDefaultTool* gDefaultTool = nullptr;
} // namespace

ViewPaletteDefaultTool& ViewPalette_DefaultTool() {
    return gDefaultTool ? *gDefaultTool : gNoDefaultTool;
}

// The answer is null when no tool was installed, and passing it back later restores exactly that
// state.
ViewPaletteDefaultTool* ViewPalette_InstallDefaultTool(ViewPaletteDefaultTool* tool) {
    ViewPaletteDefaultTool* before = gDefaultTool;
    gDefaultTool = tool;
    return before;
}

namespace {

constexpr int kCellCtrlState = 2, kCellShiftState = 3;

struct ViewItem {
    const char* key;
    int16_t icon;
    uint32_t text, help;
};

// The row order must match ViewPaletteItem, because items are added in this order and later
// addressed by those numbers. Each row holds the item's name, its icon and the text numbers of its
// label and help.
const ViewItem kItems[kViewItemCount] = {
    {"Zoom Up", 192, 588, 589},           {"Dyn Pan", 190, 592, 593},
    {"Dyn Zoom", 191, 594, 595},          {"Dyn Rotate", 194, 596, 597},
    {"Wireframe", 278, 4464, 4469},       {"Hidden with Dimmed", 280, 4465, 4470},
    {"Hidden", 279, 4466, 4471},          {"Shaded", 281, 4467, 4472},
    {"Perspective", 282, 4468, 4473},
};

int16_t gLastItem = -1;
int16_t gRunningItem = -1;
// Indexed by item - kViewItemWireframe, so Shaded (7) uses entry 3 and Perspective (8) entry 4.
int16_t gGuards[5] = {0, 0, 0, 0, 0};  // items 4 to 8: a double-click dialog is open
std::vector<int16_t> gRunLog;

int32_t KeyState(int cell) { return gAppContext ? gAppContext->inputCells[cell] : 0; }

void Pump() { Win_PumpUntilIdle(); }

// gRunningItem differs from -1 only while a tool loop runs, so this acts only when a display item
// is picked from inside such a loop. The palette's selection then returns to the tool that is
// still active.
void HighlightRunningTool() {
    if (gRunningItem != -1 && gViewPalette)
        gViewPalette->SelectItem(gRunningItem, 0);
}

// Changes the setting only; ViewToolPalette_Run draws the view afterwards. Without render options
// nothing happens.
void SetStaticMode(int16_t item) {
    if (!gRenderOptions)
        return;
    switch (item) {
    case kViewItemWireframe: gRenderOptions->StaticMode = 1; break;
    case kViewItemHiddenDimmed: gRenderOptions->StaticMode = 8; break;
    case kViewItemHidden: gRenderOptions->StaticMode = 7; break;
    case kViewItemShaded:
        // Shaded restores the user's own shaded mode instead of a fixed number. The environment
        // map has to go off too, since ViewPalette_SetMarks marks Shaded only while it is 0.
        gRenderOptions->StaticMode = gRenderOptions->UserShadedStaticMode;
        gRenderOptions->UseEnvironmentMap = 0;
        break;
    default: break;
    }
}

// "loop": the body runs, then again while the break flag is clear and the tool repeats.
template <typename Body>
void Loop(bool repeat, Body body) {
    // The test comes after the body, so a tool runs at least once even with repeat false. Callers
    // clear gBreakFlag first, or a stop left from an earlier tool would end the repetition after
    // one pass.
    do {
        body();
    } while (!gBreakFlag && repeat);
}

void ShadeOptionsDialog() {
    Pump();
    RenderOptions_RunShadeOptions();
    Pump();
}

}  // namespace

void ViewPalette_Create() {
    if (gViewPalette)
        return;
    auto* palette = new PopUpClass(2, POPUP_SKINNED, 3, 1, 90,
                                   static_cast<int16_t>(ToolsPalette_Bottom() + 3));
    palette->SetCellSize(1, 30, 24);
    palette->SetMenuId(kViewPaletteId);
    for (const ViewItem& item : kItems)
        palette->AddItem({item.icon, Menu_Text(item.text), Menu_Text(item.help), item.key});
    palette->OnPress = [](PopUpClass* p, int16_t pressed) { ViewPalette_OnClick(p, pressed); };
    palette->OnDraw = [](PopUpClass* p) { ViewPalette_Draw(p); };
    // gViewPalette is set only after the window exists. A failed creation leaves it null, so a
    // later call can try again.
    if (!palette->Create(-1)) {
        delete palette;
        return;
    }
    palette->SetTitle(Menu_Text(4463));
    palette->SetName("ViewTools:");
    gViewPalette = palette;
    ViewPalette_SetMarks();
}

void ViewPalette_Forget() { gViewPalette = nullptr; }

// Only stores the values; painting is left to ViewPalette_Draw and ViewPalette_UpdateMarks. At
// most one of the four display modes is marked, and a mode outside these tests leaves them all
// clear.
int16_t ViewPalette_SetMarks() {
    if (!gViewPalette || !gRenderOptions || !gCurrentView)
        return 0;
    const int16_t mode = gRenderOptions->StaticMode;
    gViewPalette->SetItemValue(kViewItemWireframe, mode == 1 || mode == 12 ? 1.0 : 0.0);
    gViewPalette->SetItemValue(kViewItemHiddenDimmed, mode == 8 ? 1.0 : 0.0);
    gViewPalette->SetItemValue(kViewItemHidden, mode == 7 ? 1.0 : 0.0);
    gViewPalette->SetItemValue(kViewItemShaded,
                               IsShadedMode(mode) && gRenderOptions->UseEnvironmentMap == 0 ? 1.0
                                                                                            : 0.0);
    gViewPalette->SetItemValue(kViewItemPerspective, gCurrentView->IsPerspective() ? 1.0 : 0.0);
    return 1;
}

void ViewPalette_UpdateMarks() {
    ViewPalette_SetMarks();
    if (!gViewPalette || gViewPalette->GetWindowId() <= 0)
        return;
    for (int16_t i = kViewItemWireframe; i <= kViewItemPerspective; ++i)
        gViewPalette->MarkItem(3, 0, i);
    // Marking items may leave the palette as the drawing target, so the active drawing window is
    // selected again, or -1 without an application context.
    SelectDrawWindow(gAppContext ? gAppContext->activeWindow : -1, 0);
}

void ViewPalette_RefreshItems(int16_t) {
    if (gViewPalette)
        ViewPalette_Draw(gViewPalette);
}

int16_t ViewPalette_Draw(PopUpClass* palette) {
    if (!palette)
        return 1;
    // The marks are brought up to date even while the palette has no window, so they are right
    // when it is next drawn.
    ViewPalette_SetMarks();
    if (palette->GetWindowId() <= 0)
        return 1;
    for (int16_t i = kViewItemZoomWindow; i <= kViewItemDynRotate; ++i)
        palette->DrawItem(0, i);
    // Draws the pending item pressed. This must stay between the two loops: the first would
    // release a pressed tool item, and the second repaints items 4 to 8 so that a display item
    // shows its mark, not the press.
    const int16_t current = palette->GetCurrentItem();
    if (gAppContext && gAppContext->pendingPalette == kViewPaletteId && current >= 0 &&
        current < kViewItemCount)
        palette->DrawItem(1, current);
    for (int16_t i = kViewItemWireframe; i <= kViewItemPerspective; ++i)
        palette->DrawItem(palette->GetItemValue(i) != 0.0 ? 1 : 0, i);
    return 1;
}

int16_t ViewPalette_OnClick(PopUpClass* palette, int16_t event) {
    if (event == 0)
        return 1;
    ViewToolPalette_Run(0);
    ViewPalette_Draw(palette ? palette : gViewPalette);
    return 1;
}

void ViewPalette_Perspective(int16_t operation) {
    if (operation == 3 && gMainView)
        View_SwitchPerspective(gMainView->IsPerspective() ? 0 : 1);
}

// A code's sign is dropped: -5 and 5 both mean item 5, Hidden with Dimmed. Code 0 means the
// palette's current item, so Zoom Up, item 0, has no code of its own.
void ViewToolPalette_Run(int16_t code) {
    gRunLog.push_back(code);
    bool repeat = true, dbl = false;
    // Paired with the call with 4 near the end. The switch has no early return, so both calls are
    // made; a new case must keep it that way.
    View_SetDrawingViewEdit(3);
    if (KeyState(kCellShiftState) != 0 || EVT_GetStopRepeat() != 0)
        repeat = false;  // with Shift held the tool runs once
    int16_t item = -1;
    if (code != 0) {
        // A menu command or shortcut (negative) or the saved item the main loop restores.
        item = static_cast<int16_t>(code < 0 ? -code : code);
        if (item <= kViewItemDynRotate && gViewPalette)
            gViewPalette->MarkItem(3, 1, item);
    } else {
        item = gViewPalette ? gViewPalette->GetCurrentItem() : -1;
        dbl = gViewPalette && gViewPalette->DoubleClicked;
        if (dbl) {
            // The first click of the pair has already run and left its item in gLastItem. The flag
            // is cleared at once so that the next run does not count as a double click.
            item = gLastItem;
            gViewPalette->DoubleClicked = 0;
        }
    }
    gLastItem = item;

    switch (item) {
    case -1:
        if (dbl)
            ShadeOptionsDialog();
        else
            ViewPalette_DefaultTool().Run();
        break;
    case kViewItemZoomWindow:
        Pump();
        // The first click already started the tool, so the second click of a double click does not
        // start it again.
        if (!dbl) {
            gRunningItem = kViewItemZoomWindow;
            gBreakFlag = 0;
            // Shortcuts and the entry bar are off for the whole loop and come back on after it,
            // however the tool ends its last pass.
            if (gAppContext)
                gAppContext->shortcutsAllowed = 0;
            EntryBar_SetActive(0);
            // Ctrl is read again on each pass, so pressing or releasing it between two zooms
            // switches between commands 54 and 53.
            Loop(repeat, [] {
                ViewClass::HandleViewCommand(gMainView, KeyState(kCellCtrlState) != 0 ? 54 : 53);
            });
            EntryBar_SetActive(1);
            if (gAppContext)
                gAppContext->shortcutsAllowed = 1;
            gRunningItem = -1;
        }
        break;
    case kViewItemDynPan:
    case kViewItemDynZoom:
        if (!dbl) {
            gRunningItem = item;
            gBreakFlag = 0;
            const int16_t command = item == kViewItemDynPan ? 51 : 52;
            // The tool replaces its last moving picture with the still one.
            Loop(repeat, [command] { ViewClass::HandleViewCommand(gMainView, command); });
            gRunningItem = -1;
        }
        break;
    case kViewItemDynRotate:
        Pump();
        if (!dbl) {
            gRunningItem = kViewItemDynRotate;
            gBreakFlag = 0;
            EntryBar_SetActive(0);
            // The application's first callback is taken out while rotating and put back
            // afterwards; skipping the restore would leave it null for the rest of the session.
            AppHook16 hook1 = gAppContext ? gAppContext->GetCallback1() : nullptr;
            if (gAppContext)
                gAppContext->SetCallback1(nullptr);
            Loop(repeat, [] { ViewRotateTool(2); });
            if (gAppContext)
                gAppContext->SetCallback1(hook1);
            EntryBar_SetActive(1);
            gRunningItem = -1;
        }
        break;
    case kViewItemWireframe:
    case kViewItemHiddenDimmed:
    case kViewItemHidden:
    case kViewItemShaded: {
        // The dialog pumps events, so another double click can arrive here before it closes. The
        // guard ignores that one instead of opening a second dialog.
        int16_t& guard = gGuards[item - kViewItemWireframe];
        if (dbl) {
            if (!guard) {
                guard = 1;
                ShadeOptionsDialog();
                guard = 0;
            }
        } else {
            SetStaticMode(item);
        }
        HighlightRunningTool();
        break;
    }
    case kViewItemPerspective: {
        int16_t& guard = gGuards[4];
        if (dbl) {
            if (!guard) {
                guard = 1;
                Pump();
                View_EditProperties();
                Pump();
                // The first click of the double click switched it; this puts it back.
                ViewPalette_Perspective(3);
                guard = 0;
            }
        } else {
            ViewPalette_Perspective(3);
        }
        HighlightRunningTool();
        break;
    }
    default:
        EVT_IdleUntilCommand();
        HighlightRunningTool();
        break;
    }

    // Items 4 to 8 only change settings above, so the picture is drawn here, after a dialog as
    // well as after a plain click. The tool items draw for themselves and skip this.
    if (item >= kViewItemWireframe && item <= kViewItemPerspective && gCurrentView &&
        gRenderOptions) {
        SelectDrawWindow(gAppContext ? gAppContext->activeWindow : -1, 0);
        ViewClass::DrawView(gCurrentView, gRenderOptions->StaticMode, 1, 1, nullptr);
    }
    ViewPalette_SetMarks();
    View_SetDrawingViewEdit(4);
    SetExtentsStale(1);
}

int16_t ViewPalette_RunningItem() { return gRunningItem; }
int16_t ViewPalette_LastItem() { return gLastItem; }

// Drops the palette pointer without deleting the palette. An installed default tool stays
// installed.
void ViewPalette_Reset() {
    gLastItem = -1;
    gRunningItem = -1;
    for (int16_t& g : gGuards)
        g = 0;
    gViewPalette = nullptr;
    gRunLog.clear();
}

// The pointer refers to the log's own storage, so it holds only until the next run or reset.
const int16_t* ViewPalette_RunLog(int32_t* count) {
    if (count)
        *count = static_cast<int32_t>(gRunLog.size());
    return gRunLog.data();
}

void ViewPalette_ResetLog() { gRunLog.clear(); }
