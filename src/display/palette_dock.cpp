// Placement, collapse and docking of the floating windows.
#include "display/palette_dock.h"

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "display/frame_window.h"
#include "display/repaint.h"
#include "display/views/trackball.h"
#include "menus/pen_color_popups.h"
#include "menus/pen_defaults.h"
#include "menus/popup_class.h"
#include "menus/popup_table.h"
#include "platform/w32/user.h"
#include "shell/app_context.h"
#include "shell/ui_text.h"
#include "shell/window_table.h"
#include "toolkit/qen_dialog.h"
#include "views/view_class.h"

namespace {

// Reads where the floating palettes, the rotation panel, the model window and the main frame
// stand, fits places to the screen, applies them, and stores them in an ini section for the next
// start. The window table gWindows is shared by it all: windows are addressed by table position,
// and a position is looked up again by window id after a step that may re-create the window. A
// palette's corner is held both in its record and in its owner's keptLeft and keptTop. The save
// reads the owner's copy, so a move has to update both.
constexpr uint32_t kTextPanelTitle = 607;
// Serves as the panel's own key and as the stem of its second one, so its shown state is stored
// under "TrackBall:Displayed".
constexpr const char* kPanelKey = "TrackBall:";
constexpr const char* kSection = "PalletPositions";
constexpr int16_t kSettingsFolder = 2;
constexpr int16_t kPrefsIni = 0;
// Palettes whose style never switches (the pen, fill and line-style pop-ups).
constexpr int16_t kFixedStyleMenus[3] = {114, 250, 251};

// Kind 4 counts as floating together with the palette kinds. The kind says nothing about an owner,
// so callers test the owner as well.
bool Floating(int16_t kind) { return kind == 2 || kind == 3 || kind == 4 || kind == 6; }

// The cast is unchecked: a record that reaches this must have either no owner or one that is a
// PopUpClass.
PopUpClass* OwnerPalette(const DrawWindow* record) {
    return record && record->owner ? static_cast<PopUpClass*>(record->owner) : nullptr;
}

// A given path wins; an empty one selects the user's preferences file. The result can still be
// tested for empty, and the callers do so before they open it.
std::string SettingsPath(const std::string& path) {
    if (!path.empty())
        return path;
    std::string p;
    FILE_GetIniFilePath(p, kSettingsFolder, kPrefsIni);
    return p;
}

}  // namespace

// ---- collapse and expand ------------------------------------------------------------------------

void DrawWindow::SetRect(int16_t l, int16_t t, int16_t width, int16_t height) {
    // Moves and sizes the native window first, then writes the same rectangle into the record, so
    // that the view is refitted to fields that already agree with the window.
    Win_MoveAppWindow(id, l, t, 0);
    Win_SizeAppWindow(id, width, height);
    SetRectFields(l, t, static_cast<int16_t>(l + width), static_cast<int16_t>(t + height));
    SelectDrawWindow(id, 0);
    if (curView) {
        curView->RefitToWindow();
        const int16_t previous = gAppContext ? gAppContext->activeWindow : -1;
        // View_RefitSavedViews takes no window, so this one is made the active window for the
        // length of the call and the previous one is put back afterwards. Leaving it switched
        // would redirect later work to this window.
        if (gAppContext)
            gAppContext->activeWindow = id;
        View_RefitSavedViews();
        if (gAppContext)
            gAppContext->activeWindow = previous;
    }
    DrawWindow_Repaint(this);
}

// ---- placement ----------------------------------------------------------------------------------

namespace {

// Shared body of the two public forms; key selects the owner's Name instead of its Title as the
// text. Each output pointer may be null. With all set to 0 a closed window answers 0, with any
// other value it is reported too.
int16_t GetPlacement(int16_t position, int16_t* left, int16_t* top, std::string* name,
                     int16_t all, int16_t* shown, bool key) {
    if (position < 0 || position >= DRAW_WINDOW_MAX || !gWindows[position])
        return 0;
    const DrawWindow* w = gWindows[position];
    if (Floating(w->kind) && w->owner) {
        const PopUpClass* owner = OwnerPalette(w);
        const bool open = owner->IsShown();
        // Written before the tests that can still answer 0, so a caller may find shown filled in
        // although no placement was returned.
        if (shown)
            *shown = open ? 1 : 0;
        const std::string& text = key ? owner->Name : owner->Title;
        // The title decides even in the key form: a palette with an empty title has no placement,
        // whatever its Name holds.
        if ((!open && !all) || owner->Title.empty())
            return 0;
        if (name)
            *name = text;
        // The corner comes from the owner, not from the record, so a closed palette still reports
        // the place it will reopen at.
        if (left)
            *left = owner->keptLeft;
        if (top)
            *top = owner->keptTop;
        return 1;
    }
    if (w->kind == WINDOW_KIND_ROTATION_PANEL) {
        // The panel has no owner to ask; whether it is open is read from its checked window slot,
        // and without an application context it counts as closed.
        const bool open = gAppContext && gAppContext->IsWindowSlotChecked(kTrackballSlot);
        if (shown)
            *shown = open ? 1 : 0;
        if (!open && !all)
            return 0;
        if (left)
            *left = w->left;
        if (top)
            *top = w->top;
        if (name)
            *name = key ? std::string(kPanelKey) : Menu_Text(kTextPanelTitle);
        return 1;
    }
    return 0;
}

}  // namespace

int16_t DrawWindow_GetPlacement(int16_t position, int16_t* left, int16_t* top, std::string* name,
                                int16_t all, int16_t* shown) {
    return GetPlacement(position, left, top, name, all, shown, false);
}

int16_t DrawWindow_GetPlacementKey(int16_t position, int16_t* left, int16_t* top,
                                   std::string* name, int16_t all, int16_t* shown) {
    return GetPlacement(position, left, top, name, all, shown, true);
}

void DrawWindow_FitInto(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t* x, int16_t* y,
                        int16_t* w, int16_t* h) {
    // Handles one axis, with lo and hi both inclusive. For 0 to 1279, a size of 200 at 1200 would
    // end at 1399, so it moves to 1079; at -20 it moves to 1. A size of 1500 is cut to 1280. The
    // far edge is tested before the near one, and a span that already fits is left untouched.
    auto fit = [](int16_t lo, int16_t hi, int16_t* pos, int16_t* size) {
        if (hi - lo + 1 < *size) {
            *pos = 0;
            *size = static_cast<int16_t>(hi - lo + 1);
        } else if (*pos + *size - 1 > hi) {
            *pos = static_cast<int16_t>(hi - *size);
        } else if (*pos < lo) {
            *pos = static_cast<int16_t>(lo + 1);
        }
    };
    fit(x1, x2, x, w);
    fit(y1, y2, y, h);
}

void DrawWindow_FitIntoWorkArea(int16_t* x, int16_t* y, int16_t* w, int16_t* h) {
    // These bounds stand in if the system call fails and leaves the rectangle as it was.
    w32::RECT area{0, 0, 1280, 1024};
    w32::SystemParametersInfoA(w32::SPI_GETWORKAREA, 0, &area, 0);
    // A RECT's right and bottom lie one past the last pixel, while DrawWindow_FitInto expects
    // inclusive bounds, hence the two subtractions.
    DrawWindow_FitInto(static_cast<int16_t>(area.left), static_cast<int16_t>(area.top),
                       static_cast<int16_t>(area.right - 1), static_cast<int16_t>(area.bottom - 1),
                       x, y, w, h);
}

void DrawWindow_ApplyPlacement(int16_t position, int16_t left, int16_t top, int16_t shown,
                               int16_t fit) {
    // A position of -1 from a failed lookup ends here, which lets callers pass the result of
    // PositionOfWindow on without testing it.
    if (position < 0 || position >= DRAW_WINDOW_MAX || !gWindows[position])
        return;
    DrawWindow* rec = gWindows[position];
    // The size is taken from the record, so anything that changes the window's size has to be done
    // before the placement for the fit to be right.
    int16_t w = static_cast<int16_t>(rec->right - rec->left);
    int16_t h = static_cast<int16_t>(rec->bottom - rec->top);
    if (Floating(rec->kind) && rec->owner) {
        PopUpClass* owner = OwnerPalette(rec);
        if (fit)
            DrawWindow_FitIntoWorkArea(&left, &top, &w, &h);
        rec->left = left;
        rec->top = top;
        rec->right = static_cast<int16_t>(left + w);
        rec->bottom = static_cast<int16_t>(top + h);
        // An open palette is only moved. A shown of 0 does not close it, and the window slot and
        // the pop-up command are left alone.
        if (owner->IsShown()) {
            Win_MoveAppWindow(rec->id, left, top, 0);
            owner->keptLeft = left;
            owner->keptTop = top;
            return;
        }
        if (shown && gAppContext) {
            // The slot is checked before the palette opens, so that the state other code reads
            // from it agrees with the window. Slots of 0 or below mean there is nothing to check.
            const int16_t slot = gAppContext->FindWindowSlot(rec->id);
            if (slot > 0)
                gAppContext->SetWindowSlotChecked(slot, 1);
        }
        Win_MoveAppWindow(rec->id, left, top, 0);
        // The kept corner has to be set before the command below, which is given -1, -1 and so
        // carries no place of its own.
        owner->keptLeft = left;
        owner->keptTop = top;
        if (shown)
            PopUp_Command(rec->id, -1, -1, 8);
        return;
    }
    if (rec->kind == WINDOW_KIND_ROTATION_PANEL) {
        if (fit)
            DrawWindow_FitIntoWorkArea(&left, &top, &w, &h);
        // As with an open palette, 0 does not hide the panel; it only leaves its slot and
        // selection as they are.
        if (shown && gAppContext)
            gAppContext->SetWindowSlotChecked(kTrackballSlot, 1);
        Win_MoveAppWindow(rec->id, left, top, 0);
        rec->left = left;
        rec->top = top;
        rec->right = static_cast<int16_t>(left + w);
        rec->bottom = static_cast<int16_t>(top + h);
        if (shown)
            SelectDrawWindow(rec->id, 2);
        DrawWindow_Repaint(rec);
    }
}

// Records of other kinds, and a null record, are left alone.
void DrawWindow_ZoomRequest(DrawWindow* record) {
    if (!record)
        return;
    if (record->kind == WINDOW_KIND_PALETTE_THIRD) {
        if (PopUpClass* owner = OwnerPalette(record))
            owner->NotifyResize();
        record->SyncFromNative();
    } else if (record->kind == WINDOW_KIND_ROTATION_PANEL) {
        if (gTrackball)
            gTrackball->ToggleState();
    }
}

// ---- the context menu ---------------------------------------------------------------------------

void Palette_ApplyMenuItem(DrawWindow* record, int16_t item) {
    // The dock flags work as toggles: choosing an edge that is set clears it. Opposite edges
    // exclude each other while neighbouring ones can combine. With top and right set, choosing
    // bottom clears top, sets bottom and keeps right.
    if (!record)
        return;
    PopUpClass* owner = OwnerPalette(record);
    // A new edge starts from the whole window: the next mouse move collapses it again.
    if (item >= kPaletteItemDockTop && item <= kPaletteItemDockLeft)
        record->Expand();
    // The range test above needs the four dock item numbers to be consecutive, with top first and
    // left last. The style cases end right after SetWindowKind and do not touch the record again,
    // because the switch re-creates the window.
    switch (item) {
    case kPaletteItemStyle2:
        if (owner)
            owner->SetWindowKind(2);
        break;
    case kPaletteItemStyle3:
        if (owner)
            owner->SetWindowKind(3);
        break;
    case kPaletteItemDockTop:
        record->dockTop = record->dockTop ? 0 : 1;
        if (record->dockTop)
            record->dockBottom = 0;
        break;
    case kPaletteItemDockRight:
        record->dockRight = record->dockRight ? 0 : 1;
        if (record->dockRight)
            record->dockLeft = 0;
        break;
    case kPaletteItemDockBottom:
        record->dockBottom = record->dockBottom ? 0 : 1;
        if (record->dockBottom)
            record->dockTop = 0;
        break;
    case kPaletteItemDockLeft:
        record->dockLeft = record->dockLeft ? 0 : 1;
        if (record->dockLeft)
            record->dockRight = 0;
        break;
    default: break;
    }
}

int16_t Palette_ContextMenu(int16_t id, int16_t x, int16_t y) {
    DrawWindow* record = nullptr;
    if (!FindWindowById(id, &record) || !record)
        return -1;
    PaletteMenuRequest request = PaletteMenuRequest_ForWindow(id);
    // Only a window with an owner gets its style items set here; for one without, the request
    // keeps what PaletteMenuRequest_ForWindow put there. The three fixed pop-ups are offered no
    // style switch.
    if (const PopUpClass* owner = OwnerPalette(record)) {
        const int16_t menu = owner->GetMenuId();
        request.styleSwitch =
            menu != kFixedStyleMenus[0] && menu != kFixedStyleMenus[1] && menu != kFixedStyleMenus[2];
        request.style2 = owner->WindowKind == 2;
        request.style3 = owner->WindowKind == 3;
    }
    // The current dock flags travel with the request so that the menu can reflect them; the choice
    // is then applied to the same record.
    request.dockTop = record->dockTop;
    request.dockRight = record->dockRight;
    request.dockBottom = record->dockBottom;
    request.dockLeft = record->dockLeft;
    const int16_t item = Palette_ShowContextMenu(&request, x, y);
    // The style switch re-creates the window; the record is found again by its id.
    Palette_ApplyMenuItem(record, item);
    return item;
}

// ---- saved placements ---------------------------------------------------------------------------

namespace {

constexpr const char* kModelWindowKey = "DrawWin";
constexpr const char* kMaximized = "Maximized";
constexpr const char* kIconic = "Iconic";

// Takes the lowest table position that holds a model window, so with several open only that one is
// saved and restored. The position output may be null and stays unchanged when none is found.
DrawWindow* FirstModelWindow(int16_t* position) {
    for (int16_t i = 0; i < DRAW_WINDOW_MAX; ++i)
        if (gWindows[i] && gWindows[i]->kind == WINDOW_KIND_MODEL) {
            if (position)
                *position = i;
            return gWindows[i];
        }
    return nullptr;
}

// The model window as the user file keeps it: maximised, minimised, or its client area's
// corner in the frame's client area with its width and height.
void SaveModelPlacement(IniFile& ini) {
    const DrawWindow* w = FirstModelWindow(nullptr);
    if (!w)
        return;
    w32::HWND hwnd = Win_GetAppWindow(w->id);
    if (!hwnd)
        return;
    // Maximised and minimised windows are stored as a word, since their momentary rectangle is not
    // the one to come back to. The loader compares against the same constants.
    if (Win_IsAppWindowZoomed(w->id)) {
        ini.SetString(kSection, kModelWindowKey, kMaximized);
        return;
    }
    if (w32::IsIconic(hwnd)) {
        ini.SetString(kSection, kModelWindowKey, kIconic);
        return;
    }
    int16_t l = 0, t = 0, r = 0, b = 0;
    if (!Win_GetWindowRect16(w->id, &l, &t, &r, &b))
        return;
    // A child window of the frame is positioned relative to the MDI client area, so the screen
    // corner is converted. Without a client window the screen values are stored.
    w32::POINT corner{l, t};
    if (w32::HWND client = Win_MdiClient())
        w32::ScreenToClient(client, &corner);
    ini.SetRect(kSection, kModelWindowKey, static_cast<int16_t>(corner.x),
                static_cast<int16_t>(corner.y), static_cast<int16_t>(r - l),
                static_cast<int16_t>(b - t));
}

// The main frame: maximised, minimised, or its screen rectangle (left, top, width, height).
constexpr const char* kFrameKey = "FrameWin";

// Unlike the model window's corner, the frame's stays in screen coordinates, because it is a
// top-level window.
void SaveFramePlacement(IniFile& ini) {
    const w32::HWND frame = Win_FrameWindow();
    if (!frame)
        return;
    if (w32::IsZoomed(frame)) {
        ini.SetString(kSection, kFrameKey, kMaximized);
        return;
    }
    if (w32::IsIconic(frame)) {
        ini.SetString(kSection, kFrameKey, kIconic);
        return;
    }
    w32::RECT r{};
    if (!w32::GetWindowRect(frame, &r))
        return;
    ini.SetRect(kSection, kFrameKey, static_cast<int16_t>(r.left), static_cast<int16_t>(r.top),
                static_cast<int16_t>(r.right - r.left), static_cast<int16_t>(r.bottom - r.top));
}

// Without a stored placement (or with a damaged one) the frame is maximised; a rectangle is
// first kept on the screen.
void LoadFramePlacement(const IniFile& ini) {
    const w32::HWND frame = Win_FrameWindow();
    if (!frame)
        return;
    std::string value = ini.GetString(kSection, kFrameKey, std::string());
    int16_t l = 0, t = 0, w = 0, h = 0;
    if (value == kIconic) {
        w32::ShowWindow(frame, w32::SW_SHOWMINIMIZED);
        return;
    }
    // The order matters: GetRect runs only when the text is neither empty nor the maximised word,
    // and the size tests read what it has just filled in. A stored width of 0 therefore counts as
    // damaged.
    if (value.empty() || value == kMaximized || !ini.GetRect(kSection, kFrameKey, &l, &t, &w, &h) ||
        w <= 0 || h <= 0) {
        w32::ShowWindow(frame, w32::SW_SHOWMAXIMIZED);
        return;
    }
    DrawWindow_FitIntoWorkArea(&l, &t, &w, &h);
    // The window leaves the maximised or minimised state first, so that the rectangle is applied
    // to its normal state.
    if (w32::IsZoomed(frame) || w32::IsIconic(frame))
        w32::ShowWindow(frame, w32::SW_RESTORE);
    w32::SetWindowPos(frame, nullptr, l, t, w, h, w32::SWP_NOZORDER | w32::SWP_NOACTIVATE);
    w32::ShowWindow(frame, w32::SW_SHOW);
}

// Set by DrawWindow_RestoreModelPlacement and never cleared. WindowPlacements_Load reads it, so a
// model window that was already placed is not moved a second time.
bool gModelPlacementRestored = false;

// The pen and fill colour pop-ups keep their place under a key of their own and their grid and
// whether they are shown in a section of their own.
struct ColourPopUpKeys {
    int16_t menuId;
    const char* key;
};
constexpr ColourPopUpKeys kColourPopUps[] = {{kPenColorPopUp, "PenColor"},
                                             {kFillColorPopUp, "FillColor"}};

// The record must not be null. The general save and load loops use this to skip the two colour
// pop-ups, which have routines and sections of their own.
bool IsColourPopUp(const DrawWindow* w) {
    const PopUpClass* owner = Floating(w->kind) ? OwnerPalette(w) : nullptr;
    return owner && (owner->GetMenuId() == kPenColorPopUp || owner->GetMenuId() == kFillColorPopUp);
}

int16_t PositionOfWindow(int16_t id) {
    for (int16_t i = 0; i < DRAW_WINDOW_MAX; ++i)
        if (gWindows[i] && gWindows[i]->id == id)
            return i;
    return -1;
}

void SaveColourPopUp(IniFile& ini, const ColourPopUpKeys& k) {
    PopUpClass* p = nullptr;
    if (!PopUp_FindByMenuId(k.menuId, &p) || !p)
        return;
    // The pop-up's own section is emptied before it is written, so no old key survives. Its corner
    // goes into the common section instead, so this must run after WindowPlacements_Save has
    // cleared that one.
    ini.DeleteSection(k.key);
    ini.SetPoint(kSection, k.key, p->keptLeft, p->keptTop);
    ini.SetPoint(k.key, "BtnWdHt", p->bw, p->bh);
    ini.SetPoint(k.key, "BtnRowsCols", p->GetNumRows(), p->GetNumCols());
    ini.SetBOOL(k.key, "Displayed", p->IsShown() ? 1 : 0);
}

// Only a pop-up with its place, its cell size and its grid stored comes back; a grid the pop-up
// cannot take leaves it as it is, placed all the same.
void LoadColourPopUp(const IniFile& ini, const ColourPopUpKeys& k) {
    PopUpClass* p = nullptr;
    if (!PopUp_FindByMenuId(k.menuId, &p) || !p)
        return;
    int16_t x = 0, y = 0, bw = 0, bh = 0, rows = 0, columns = 0;
    if (!ini.GetPoint(kSection, k.key, &x, &y) || !ini.GetPoint(k.key, "BtnWdHt", &bw, &bh) ||
        !ini.GetPoint(k.key, "BtnRowsCols", &rows, &columns))
        return;
    // The grid comes before the placement because the fit uses the window's size. It is set only
    // when something differs, which spares an unchanged pop-up the rebuild.
    if (rows != p->GetNumRows() || columns != p->GetNumCols() || bw != p->bw || bh != p->bh)
        PEN_ColorSetGrid(p, rows, columns, bw, bh);
    // A missing entry counts as shown. The position is looked up only now, by the window id the
    // pop-up has after the grid change.
    const bool shown = ini.GetBOOL(k.key, "Displayed", true);
    DrawWindow_ApplyPlacement(PositionOfWindow(p->WindowId), x, y, shown ? 1 : 0, 1);
}

}  // namespace

void DrawWindow_RestoreModelPlacement(int16_t position, const std::string& path) {
    if (position < 0 || position >= DRAW_WINDOW_MAX || !gWindows[position] ||
        gWindows[position]->kind != WINDOW_KIND_MODEL)
        return;
    DrawWindow* w = gWindows[position];
    // Set before the file is looked at, so a missing or damaged entry, which ends in a maximised
    // window, also counts as placed.
    gModelPlacementRestored = true;
    const std::string file = SettingsPath(path);
    std::string value;
    int16_t l = 0, t = 0, width = 0, height = 0;
    if (!file.empty()) {
        IniFile ini(file, false);
        value = ini.GetString(kSection, kModelWindowKey, std::string());
        // A text of 32 characters or more is taken as damaged. Clearing the value is how each kind
        // of damage is passed on: the empty text selects the maximised branch below.
        if (value.size() > 31)
            value.clear();
        if (value != kMaximized && value != kIconic &&
            (!ini.GetRect(kSection, kModelWindowKey, &l, &t, &width, &height) || width <= 0 ||
             height <= 0))
            value.clear();
    }
    // Win_SizeAppWindow takes the two states as special sizes: 0, 0 for maximised and -1, -1 for
    // minimised.
    if (value.empty() || value == kMaximized)
        Win_SizeAppWindow(w->id, 0, 0);
    else if (value == kIconic)
        Win_SizeAppWindow(w->id, -1, -1);
    else {
        // The window is brought back to its normal state before SetRect moves and sizes it.
        w32::HWND hwnd = Win_GetAppWindow(w->id);
        if (hwnd && (Win_IsAppWindowZoomed(w->id) || w32::IsIconic(hwnd)))
            w32::ShowWindow(hwnd, w32::SW_RESTORE);
        w->SetRect(l, t, width, height);
    }
}

void WindowPlacements_Save(const std::string& path) {
    const std::string file = SettingsPath(path);
    if (file.empty())
        return;
    IniFile ini(file);
    // Everything the section holds is written again: keys of an older layout go.
    ini.DeleteSection(kSection);
    SaveFramePlacement(ini);
    SaveModelPlacement(ini);
    for (int16_t i = 0; i < DRAW_WINDOW_MAX; ++i) {
        int16_t left = 0, top = 0, shown = 0;
        std::string key;
        // Passing 1 for all includes closed palettes, so their place is kept too. The null test on
        // gWindows[i] is covered by the successful answer.
        if (!DrawWindow_GetPlacementKey(i, &left, &top, &key, 1, &shown) || key.empty() ||
            IsColourPopUp(gWindows[i]))
            continue;
        ini.SetPoint(kSection, key.c_str(), left, top);
        const int16_t kind = gWindows[i]->kind;
        // The strip kinds are stored as words whose first letter is what the load tests, so the
        // two words must keep different initials and the horizontal one its h.
        if (kind == WINDOW_KIND_PALETTE_STRIP_HIGH || kind == WINDOW_KIND_PALETTE_STRIP_WIDE)
            ini.SetString(kSection, (key + "Flip").c_str(),
                          kind == WINDOW_KIND_PALETTE_STRIP_HIGH ? "Horizontal" : "Vertical");
        // The third kind gets no Displayed entry, so the load falls back on its default for it,
        // which is shown.
        if (kind != WINDOW_KIND_PALETTE_THIRD)
            ini.SetBOOL(kSection, (key + "Displayed").c_str(), shown);
    }
    for (const ColourPopUpKeys& k : kColourPopUps)
        SaveColourPopUp(ini, k);
}

void WindowPlacements_Load(const std::string& path) {
    const std::string file = SettingsPath(path);
    if (file.empty())
        return;
    IniFile ini(file, false);
    // The frame goes first, because the model window's stored rectangle is relative to the frame's
    // client area.
    LoadFramePlacement(ini);
    int16_t model = -1;
    if (!gModelPlacementRestored && FirstModelWindow(&model))
        DrawWindow_RestoreModelPlacement(model, file);
    for (const ColourPopUpKeys& k : kColourPopUps)
        LoadColourPopUp(ini, k);
    for (int16_t i = 0; i < DRAW_WINDOW_MAX; ++i) {
        int16_t left = 0, top = 0, shown = 0;
        std::string key;
        if (!DrawWindow_GetPlacementKey(i, &left, &top, &key, 1, &shown) || key.empty() ||
            IsColourPopUp(gWindows[i]))
            continue;
        int16_t x = 0, y = 0;
        // A window without a stored corner is skipped altogether and keeps its present place,
        // visibility and orientation.
        if (!ini.GetPoint(kSection, key.c_str(), &x, &y))
            continue;
        const bool show = ini.GetBOOL(kSection, (key + "Displayed").c_str(), true);
        DrawWindow_ApplyPlacement(i, x, y, show ? 1 : 0, 1);
        // The orientation: a text beginning with 'h' (either case) is horizontal, any other
        // vertical. Each palette is turned once, even when the turn does not take.
        const std::string flip = ini.GetString(kSection, (key + "Flip").c_str(), std::string());
        // The table entry is read again instead of being kept from before the placement, which may
        // have run a pop-up command.
        PopUpClass* owner = gWindows[i] ? OwnerPalette(gWindows[i]) : nullptr;
        const int16_t kind = gWindows[i] ? gWindows[i]->kind : 0;
        if (!flip.empty() && owner &&
            (kind == WINDOW_KIND_PALETTE_STRIP_HIGH || kind == WINDOW_KIND_PALETTE_STRIP_WIDE)) {
            const int16_t want = (flip[0] == 'h' || flip[0] == 'H')
                                     ? WINDOW_KIND_PALETTE_STRIP_HIGH
                                     : WINDOW_KIND_PALETTE_STRIP_WIDE;
            if (want != kind) {
                owner->SetWindowKind(want);
                // The turn may have put the window at another table position, so it is found by
                // its owner's current id and placed again with the same corner. If it is not
                // found, the second placement is dropped.
                const int16_t now = PositionOfWindow(owner->WindowId);
                if (now >= 0)
                    DrawWindow_ApplyPlacement(now, x, y, show ? 1 : 0, 1);
            }
        }
    }
}

void DrawWindow_ResetLayout() {
    for (int16_t i = 0; i < DRAW_WINDOW_MAX; ++i) {
        DrawWindow* w = gWindows[i];
        if (!w || w->id < 0)
            continue;
        // Expanding comes before the size is read further down; otherwise a collapsed palette
        // would be recorded with the size of its strip.
        w->Expand();
        if (IsColourPopUp(w)) {
            // The owner needs no test here, since IsColourPopUp is true only for a window that has
            // one. Closing both pop-ups first makes the placement at the end start from a closed
            // state.
            PopUp_Command(OwnerPalette(w)->GetMenuId(), -1, -1, kPopUpClose);
            continue;
        }
        switch (w->kind) {
        case WINDOW_KIND_MODEL:
        case 5:
        case 10:
        case WINDOW_KIND_MESSAGE_LINE:
        case WINDOW_KIND_MESSAGE_BAR:
            continue;  // fixed windows stay where they are
        default:
            break;
        }
        const int16_t x = w->kind == WINDOW_KIND_ROTATION_PANEL ? 200 : 100;
        const int16_t y = 100;
        const int16_t width = static_cast<int16_t>(w->right - w->left);
        const int16_t height = static_cast<int16_t>(w->bottom - w->top);
        Win_MoveAppWindow(w->id, x, y, 0);
        w->left = x;
        w->top = y;
        w->right = static_cast<int16_t>(x + width);
        w->bottom = static_cast<int16_t>(y + height);
        // Without this the next save would write the old corner, as it reads the owner's copy.
        if (Floating(w->kind) && w->owner) {
            w->owner->keptLeft = x;
            w->owner->keptTop = y;
        }
        DrawWindow_Repaint(w);
    }
    PopUpClass* pen = nullptr;
    if (!PopUp_FindByMenuId(kPenColorPopUp, &pen) || !pen)
        return;
    const int16_t penPosition = PositionOfWindow(pen->WindowId);
    // Fit is 0, so the corner is used exactly as given.
    DrawWindow_ApplyPlacement(penPosition, 5, 14, 1, 0);
    PopUpClass* fill = nullptr;
    if (penPosition >= 0 && PopUp_FindByMenuId(kFillColorPopUp, &fill) && fill) {
        const DrawWindow* penWindow = gWindows[penPosition];
        // The fill pop-up starts below the pen's actual height: for a pen window 120 pixels high,
        // 14 + 120 + 15 gives 149. It is placed with shown 0 and so stays closed.
        const int16_t below = static_cast<int16_t>(14 + (penWindow->bottom - penWindow->top) + 15);
        DrawWindow_ApplyPlacement(PositionOfWindow(fill->WindowId), 5, below, 0, 0);
    }
}
