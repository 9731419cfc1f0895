// The Pen Color and Fill Color pop-ups.
#include "menus/pen_color_popups.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/istring.h"
#include "base/named_color_table.h"
#include "document/apply_pen.h"
#include "document/entity_defaults.h"
#include "menus/pen_defaults.h"
#include "menus/pen_menu_commands.h"
#include "menus/popup_class.h"
#include "shell/app_context.h"
#include "shell/event_pump.h"
#include "shell/message_box.h"
#include "shell/small_caption.h"
#include "shell/win2d.h"
#include "shell/win_fonts.h"
#include "shell/window_table.h"

namespace {

constexpr uint32_t kTextFixedNoEdit = 943;
constexpr uint32_t kTitleEdit = 944;
constexpr uint32_t kTextFixedNoRename = 945;
constexpr uint32_t kTitleRename = 946;
constexpr uint32_t kPromptRename = 947;
constexpr uint32_t kTitlePenDefault = 3539;
constexpr uint32_t kTitlePenSelected = 3540;
constexpr uint32_t kTitleFillDefault = 3541;
constexpr uint32_t kTitleFillSelected = 3542;
constexpr uint32_t kTextNameTaken = 4997;
constexpr uint32_t kTextColourTaken = 4998;
constexpr uint32_t kTextNoCellToRename = 5341;

constexpr int32_t kRenameBuffer = 255;
constexpr int kDispatchLimit = 64;

int16_t gBusy = 0;

std::string Text(uint32_t id) {
    if (!gIString)
        return std::string();
    const char* text = gIString->GetString(id);
    std::string copy = text ? text : "";
    gIString->ReleaseString(id);
    return copy;
}

bool IsPenPopUp(const PopUpClass* p) { return p->GetMenuId() == kPenColorPopUp; }

RGB8 Named(int32_t index) {
    return gNamedColorTable ? gNamedColorTable->GetColor(index) : RGB8();
}

int32_t FindExact(const RGB8& colour) {
    return gNamedColorTable ? gNamedColorTable->FindByColor(colour, -1, 0) : -1;
}

void Message(uint32_t text, uint32_t title) {
    ShowMessageBox(1, Text(text).c_str(), Text(title).c_str());
}

// "<text>: <name of j>(r,g,b)" for the entry j that already has a colour or a name.
void TakenMessage(uint32_t text, uint32_t title, int32_t j) {
    const NamedColorTable::Entry& e = gNamedColorTable->At(j);
    char line[300];
    std::snprintf(line, sizeof line, "%s: %s(%hd,%hd,%hd)", Text(text).c_str(), e.name,
                  static_cast<short>(e.colour.red), static_cast<short>(e.colour.green),
                  static_cast<short>(e.colour.blue));
    ShowMessageBox(1, line, Text(title).c_str());
}

void FrameCurrentCell(PopUpClass* p, int16_t namedColour, int16_t inset) {
    const int16_t k = p->GetCurrentItem();
    if (k < 0 || k >= p->GetNumItems())
        return;
    int16_t x = 0, y = 0;
    p->GetItemPos(k, &x, &y);
    W2D_SetPen(1, 1, 1);
    W2D_SetStdColor(namedColour);
    W2D_FrameRect(x, y, static_cast<int16_t>(x + p->bw - inset),
                  static_cast<int16_t>(y + p->bh - inset));
}

// Applies a colour by the selection-or-default rule and writes the default it kept.
void ApplyColour(PopUpClass* p, const RGB8& colour) {
    const bool pen = IsPenPopUp(p);
    if (PEN_ApplyOrKeepDefault(pen ? kApplyPenColor : kApplyFillColor, &colour, 0)) {
        if (pen)
            PEN_WritePenColor();
        else
            PEN_WriteFillColor();
    }
}

// Mouse messages that came while a dialog ran are handled before the press ends.
void DispatchPendingMouse() {
    for (int i = 0; i < kDispatchLimit; ++i)
        Win_PeekAndDispatch();
}

struct GridStep {
    int16_t cells, columns, size;
};
const GridStep kGridSteps[] = {{16, 8, 14}, {64, 12, 12}, {144, 16, 9}, {256, 4, 19}};

}  // namespace

// ---- creation ----

PopUpClass* PEN_CreateColorPopup(int16_t menuId, const char* title) {
    auto* p = new PopUpClass(6, POPUP_CUSTOM, 3, 0, 200, 100);
    p->SetGrid(16, 16, 9, 9);
    p->SetRightMargin(kColorRightMargin);
    p->SetBottomMargin(kColorStripHeight);
    p->SetMenuId(menuId);
    p->OnPress = [](PopUpClass* q, int16_t pressed) { PEN_ColorPress(q, pressed); };
    p->OnDraw = [](PopUpClass* q) { PEN_ColorDraw(q); };
    p->OnClose = [](PopUpClass* q) { PEN_ColorChoice(q); };
    p->OnResize = [](PopUpClass* q) { PEN_ColorResize(q); };
    for (int i = 0; i < 16 * 16; ++i)
        p->AddCustomItem();
    p->SetTitle(title ? title : "");
    if (!p->Create(3)) {
        delete p;
        return nullptr;
    }
    Win_SetAppWindowTitle(p->WindowId, p->Title.c_str());
    return p;
}

void PEN_CreateColorPopups() {
    PEN_CreateColorPopup(kPenColorPopUp, "Pen Color");
    PEN_CreateColorPopup(kFillColorPopUp, "Fill Color");
}

// ---- drawing ----

RGB8 PEN_ColorInEffect(PopUpClass* p, int16_t* isDefault) {
    int16_t flag = 1;
    RGB8 colour;
    if (p && IsPenPopUp(p)) {
        colour = PEN_GetCurrentPen(&flag)->GetColor();
    } else {
        PEN_GetFillAttributes(&colour, nullptr, &flag, nullptr);
    }
    if (isDefault)
        *isDefault = flag;
    return colour;
}

void PEN_ColorSetCurrentCell(PopUpClass* p, const RGB8& colour) {
    if (!p)
        return;
    const int32_t index = FindExact(colour);
    if (index < 0)
        return;
    const int16_t cell = index < p->GetNumItems() ? static_cast<int16_t>(index) : int16_t(-1);
    if (cell != p->GetCurrentItem())
        p->SetCurrentItem(cell);
}

int16_t PEN_ColorDraw(PopUpClass* p) {
    if (!p)
        return 0;
    SelectDrawWindow(p->WindowId, 0);
    const int16_t width = p->GetWidth(), height = p->GetHeight();
    W2D_SetPen(1, 1, 1);
    W2D_SetStdColor(1);
    W2D_FillRect(2, 0, 0, width, height, 0);
    for (int16_t i = 0; i < p->GetNumItems(); ++i) {
        int16_t x = 0, y = 0;
        p->GetItemPos(i, &x, &y);
        const RGB8 c = Named(i);
        W2D_SetColor(&c);
        W2D_FillRect(2, static_cast<int16_t>(x + 1), static_cast<int16_t>(y + 1),
                     static_cast<int16_t>(x + p->bw), static_cast<int16_t>(y + p->bh), 0);
    }
    int16_t isDefault = 1;
    const RGB8 colour = PEN_ColorInEffect(p, &isDefault);
    std::string title = "??????";
    if (IsPenPopUp(p))
        title = Text(isDefault ? kTitlePenDefault : kTitlePenSelected);
    else
        title = Text(isDefault ? kTitleFillDefault : kTitleFillSelected);
    const int32_t index = FindExact(colour);
    if (index >= 0 && index < p->GetNumItems()) {
        if (index != p->GetCurrentItem())
            p->SetCurrentItem(static_cast<int16_t>(index));
    } else {
        p->SetCurrentItem(-1);
    }
    FrameCurrentCell(p, 0, 0);
    PEN_ColorDrawStrip(p, p->GetCurrentItem(), colour);
    Win_SetAppWindowTitle(p->WindowId, title.c_str());
    return 1;
}

void PEN_ColorDrawStrip(PopUpClass* p, int16_t cell, const RGB8& given) {
    if (!p)
        return;
    SelectDrawWindow(p->WindowId, 0);
    const int16_t w = p->GetWidth(), h = p->GetHeight();
    RGB8 colour = given;
    char label[NamedColorTable::kNameSize + 8] = {};
    if (cell < 0 || !gNamedColorTable) {
        std::snprintf(label, sizeof label, "#%2.2X%2.2X%2.2X", colour.red, colour.green,
                      colour.blue);
    } else {
        colour = Named(cell);
        std::snprintf(label, sizeof label, "%s", gNamedColorTable->At(cell).name);
    }
    W2D_SetPen(1, 1, 1);
    W2D_SetColor(&colour);
    W2D_FillRect(2, 2, static_cast<int16_t>(h - 22), 20, static_cast<int16_t>(h - 2), 0);
    W2D_SetStdColor(0);
    W2D_FillRect(5, 2, static_cast<int16_t>(h - 22), 20, static_cast<int16_t>(h - 2), 0);
    W2D_LineTo(0, static_cast<int16_t>(h - 24), w, static_cast<int16_t>(h - 24));
    W2D_SetStdColor(1);
    W2D_FillRect(2, 22, static_cast<int16_t>(h - 22), static_cast<int16_t>(w - 2),
                 static_cast<int16_t>(h - 2), 0);
    W2D_SetStdColor(0);
    W2D_FillRect(5, 22, static_cast<int16_t>(h - 22), static_cast<int16_t>(w - 2),
                 static_cast<int16_t>(h - 2), 0);
    W2D_SelectFont(0, 9, 0);
    W2D_TextOut(24, static_cast<int16_t>(h - 6), label);
    W2D_SelectFont(0, 10, 0);
}

// ---- presses ----

int16_t PEN_ColorPress(PopUpClass* p, int16_t pressed) {
    if (!p)
        return 0;
    if (gBusy)
        return 0;
    gBusy = 1;
    SelectDrawWindow(p->WindowId, 0);
    if (!pressed) {
        FrameCurrentCell(p, 1, 1);
    } else if (p->SelValue) {
        PEN_EditColor(p);
    } else if (PEN_ColorStripClick(p) != -1) {
        FrameCurrentCell(p, 0, 1);
        PEN_ColorDrawStrip(p, p->GetCurrentItem(), RGB8(0, 0, 0));
        if (!p->InPopOut)
            PEN_ColorChoice(p);
    }
    gBusy = 0;
    p->SelValue = 0;
    return 1;
}

int16_t PEN_ColorStripClick(PopUpClass* p) {
    if (!p || p->GetNumItems() <= 0)
        return 0;
    const int16_t cx = p->ClickX, cy = p->ClickY;
    int16_t lastX = 0, lastTop = 0;
    p->GetItemPos(static_cast<int16_t>(p->GetNumItems() - 1), &lastX, &lastTop);
    if (cy <= lastTop)
        return 0;
    const int16_t w = p->GetWidth(), h = p->GetHeight();
    const bool stripRow = h - 22 < cy && cy < h - 2;
    if (stripRow && 2 < cx && cx < 20) {
        PEN_EditColor(p);
    } else if (stripRow && 22 < cx && cx < w - 2) {
        if (PEN_RenameColor(p) == -1)
            return -1;
    }
    SelectDrawWindow(p->WindowId, 0);
    return 0;
}

int16_t PEN_EditColor(PopUpClass* p) {
    if (!p || !gNamedColorTable)
        return 0;
    const int16_t k = p->GetCurrentItem();
    RGB8 colour;
    if (k < 0) {
        colour = PEN_ColorInEffect(p);
    } else if (k < kFixedColorCells) {
        Message(kTextFixedNoEdit, kTitleEdit);
        SelectDrawWindow(p->WindowId, 0);
        return 1;
    } else {
        colour = Named(k);
    }
    if (W2D_ChooseColor(k < 0 ? int16_t(-1) : k, &colour, p->WindowId)) {
        if (k < 0) {
            // No cell to store it in: the colour is applied as a plain choice.
            if (!p->InPopOut) {
                SelectDrawWindow(gAppContext ? gAppContext->activeWindow : -1, 0);
                ApplyColour(p, colour);
                PEN_RefreshMenus(0);
            }
        } else {
            const int32_t j = FindExact(colour);
            if (j < 0) {
                std::string name = gNamedColorTable->At(k).name;
                gNamedColorTable->SetEntry(k, colour.red, colour.green, colour.blue, name.c_str());
                gNamedColorTable->WritePaletteFile();
                if (!p->InPopOut)
                    PEN_ColorChoice(p);
            } else if (j != k) {
                TakenMessage(kTextColourTaken, kTitleEdit, j);
            }
        }
    }
    DispatchPendingMouse();
    return 1;
}

int16_t PEN_RenameColor(PopUpClass* p) {
    if (!p || !gNamedColorTable)
        return 0;
    const int16_t k = p->GetCurrentItem();
    if (k < 0) {
        Message(kTextNoCellToRename, kTitleRename);
        SelectDrawWindow(p->WindowId, 0);
        return -1;
    }
    if (k < kFixedColorCells) {
        Message(kTextFixedNoRename, kTitleRename);
        SelectDrawWindow(p->WindowId, 0);
        return 0;
    }
    char buffer[kRenameBuffer] = {};
    std::snprintf(buffer, sizeof buffer, "%s", gNamedColorTable->At(k).name);
    if (!DLG_EnterText(Text(kPromptRename).c_str(), buffer, kRenameBuffer))
        return 0;
    // The table keeps names of 79 characters: the cut name is the one compared and stored.
    buffer[NamedColorTable::kNameSize - 1] = 0;
    const int32_t j = gNamedColorTable->FindByName(buffer, -1);
    if (j < 0) {
        const RGB8 c = Named(k);
        gNamedColorTable->SetEntry(k, c.red, c.green, c.blue, buffer);
        gNamedColorTable->WritePaletteFile();
    } else if (j != k) {
        TakenMessage(kTextNameTaken, kTitleRename, j);
    }
    return 0;
}

int16_t PEN_ColorChoice(PopUpClass* p) {
    if (!p)
        return 0;
    SelectDrawWindow(gAppContext ? gAppContext->activeWindow : -1, 0);
    const int16_t k = p->GetCurrentItem();
    // Without a current cell there is no named colour to apply.
    if (k < 0 || k >= NamedColorTable::kSlots || !gNamedColorTable)
        return 0;
    ApplyColour(p, Named(k));
    PEN_RefreshMenus(0);
    return 1;
}

int16_t PEN_ColorResize(PopUpClass* p) {
    if (!p)
        return 0;
    GridStep next{0, 16, 9};
    for (const GridStep& s : kGridSteps)
        if (s.cells == p->GetNumItems())
            next = s;
    PEN_ColorSetGrid(p, next.columns, next.columns, next.size, next.size);
    p->Draw(2, -1, -1);
    return 1;
}

bool PEN_ColorSetGrid(PopUpClass* p, int16_t rows, int16_t columns, int16_t cellWidth,
                      int16_t cellHeight) {
    constexpr int kMostCells = 256, kSmallestCell = 4, kLargestCell = 64;
    if (!p || rows < 1 || columns < 1 || rows * columns > kMostCells || cellWidth < kSmallestCell ||
        cellWidth > kLargestCell || cellHeight < kSmallestCell || cellHeight > kLargestCell)
        return false;
    p->SetGrid(columns, rows, cellWidth, cellHeight);
    for (int i = 0; i < rows * columns; ++i)
        p->AddCustomItem();
    Win_SizeAppWindow(p->WindowId, p->GetWidth(), p->GetHeight());
    DrawWindow* record = nullptr;
    if (FindWindowById(p->WindowId, &record) && record)
        record->SyncFromNative();
    return true;
}

int16_t PEN_ColorBusy() { return gBusy; }
void PEN_SetColorBusy(int16_t busy) { gBusy = busy; }
