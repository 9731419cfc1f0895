// The drawing-window table.
#include "shell/window_table.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "shell/app_context.h"
#include "shell/win_table.h"
#include "base/log.h"
#include "shell/message_box.h"
#include "document/document.h"
#include "drafting/printer_info.h"
#include "workplane/cp_class.h"
#include "shell/menu_marks.h"
#include "views/view_class.h"

DrawWindow* gWindows[DRAW_WINDOW_MAX] = {};
int16_t gWindowCount = 0;

namespace {

constexpr int16_t kFileMenu = 129;

void UpdateFileItems() {
    const int16_t enable = gWindowCount < DRAW_WINDOW_MAX ? 1 : 0;
    Marks().EnableItem(kFileMenu, 1, enable);
    Marks().EnableItem(kFileMenu, 2, enable);
}

int16_t CurrentWindowId() { return gAppContext ? gAppContext->activeWindow : -1; }

}  // namespace

DrawWindow::DrawWindow() {
    double w = 0, h = 0;
    if (PrintLayout_PrintableSize(&w, &h, 0, 0, 0, 1.0)) {
        pageSetup.sheetWidth = -w;
        pageSetup.sheetHeight = -h;
    }
}

DrawWindow::~DrawWindow() {
    if (ownPlane && gWorkPlane == ownPlane.get())
        gWorkPlane = nullptr;
}

void DrawWindow::SetRectFields(int16_t l, int16_t t, int16_t r, int16_t b) {
    if (collapsed)
        return;
    left = l;
    top = t;
    right = r;
    bottom = b;
    if (owner) {
        owner->keptLeft = l;
        owner->keptTop = t;
    }
    SelectDrawWindow(id, 0);
}

void DrawWindow::SyncFromNative() {
    int16_t l = 0, t = 0, r = 0, b = 0;
    if (!Win_GetWindowRect16(id, &l, &t, &r, &b))
        return;
    SetRectFields(l, t, r, b);
}

// ---- collapse and expand ------------------------------------------------------------------------

void DrawWindow::Collapse() {
    if (collapsed || !(dockLeft || dockRight || dockTop || dockBottom))
        return;
    int16_t l = left, r = right, t = top, b = bottom;
    collapsed = 1;
    if (dockLeft) {
        r = l;
        if (DrawWindow_StripWide(kind))
            r = static_cast<int16_t>(l + kDockStrip);
    } else if (dockRight) {
        l = r;
        if (DrawWindow_StripWide(kind))
            r = static_cast<int16_t>(l + kDockStrip);
    }
    if (dockTop) {
        b = t;
        if (kind == 2)
            b = static_cast<int16_t>(t + kDockStrip);
    } else if (dockBottom) {
        t = b;
        if (kind == 2)
            t = static_cast<int16_t>(b - kDockStrip);
    }
    if (id < 0)
        return;
    Win_SizeAppWindow(id, static_cast<int16_t>(r - l), static_cast<int16_t>(b - t));
    if (dockRight)
        Win_MoveAppWindow(id, static_cast<int16_t>(right - kDockStrip), t, 0);
    else if (dockBottom)
        Win_MoveAppWindow(id, l, static_cast<int16_t>(bottom - kDockStrip), 0);
}

void DrawWindow::Expand() {
    if (!collapsed)
        return;
    if (id >= 0) {
        if (dockRight || dockBottom)
            Win_MoveAppWindow(id, left, top, 0);
        Win_SizeAppWindow(id, static_cast<int16_t>(right - left),
                          static_cast<int16_t>(bottom - top));
    }
    collapsed = 0;
}

void DrawWindow::SetPdfMaps(const std::vector<std::vector<int16_t>>& maps) {
    if (&maps != &pdf.maps)
        pdf.maps = maps;
}

void DrawWindow::SetPdfItems(const std::vector<PdfItem>& items) {
    if (&items != &pdf.items)
        pdf.items = items;
}

int16_t CreateDrawWindow(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t kind,
                         DrawWindowOwner* owner, int16_t* outId) {
    if (gWindowCount >= DRAW_WINDOW_MAX) {
        ShowMessageBox(1, "gWindows[] Array FULL!", "Internal Error");
        UpdateFileItems();
        return 0;
    }
    auto* record = new (std::nothrow) DrawWindow();
    if (!record) {
        UpdateFileItems();
        return 0;
    }
    const int16_t position = gWindowCount;
    gWindows[position] = record;
    record->kind = kind;
    record->left = left;
    record->right = right;
    record->top = top;
    record->bottom = bottom;
    record->owner = owner;
    int16_t ok = Win_CreateAppWindow(record);
    if (ok) {
        if (outId)
            *outId = record->id;
        ++gWindowCount;
    } else {
        DrawWindow_ForgetViewsOwner(record);
        delete record;
        gWindows[position] = nullptr;
    }
    UpdateFileItems();
    return ok;
}

int16_t FindWindowById(int16_t id, DrawWindow** out) {
    if (out)
        *out = nullptr;
    if (id <= 0)
        return 0;
    for (int16_t i = 0; i < gWindowCount; ++i) {
        if (gWindows[i] && gWindows[i]->id == id) {
            if (out)
                *out = gWindows[i];
            return 1;
        }
    }
    return 0;
}

int16_t GetCurrentWindow(DrawWindow** out) {
    if (out)
        *out = nullptr;
    if (!gAppContext)
        return 0;
    return FindWindowById(gAppContext->activeWindow, out);
}

void DrawWindow_Remove(int16_t id) {
    int16_t at = -1;
    for (int16_t i = 0; i < DRAW_WINDOW_MAX; ++i) {
        if (gWindows[i] && gWindows[i]->id == id) {
            at = i;
            break;
        }
    }
    if (at < 0)
        return;
    // The window goes while the table still holds its record, so that a document window is
    // recognised and closed through the MDI client.
    Win_DestroyAppWindow(id);
    // The current window's records go with it.
    DrawWindow* removed = gWindows[at];
    DrawWindow_ForgetViewsOwner(removed);
    if (gCurrentPageSetup == &removed->pageSetup)
        gCurrentPageSetup = nullptr;
    if (gCurrentPdfOptions == &removed->pdf)
        gCurrentPdfOptions = nullptr;
    if (gCurrentAnalysisSettings == &removed->analysis)
        gCurrentAnalysisSettings = nullptr;
    const int16_t last = std::max<int16_t>(gWindowCount, static_cast<int16_t>(at + 1)) - 1;
    for (int16_t i = at; i < last; ++i)
        gWindows[i] = gWindows[i + 1];
    gWindows[last] = nullptr;
    if (gWindowCount > 0)
        --gWindowCount;
    UpdateFileItems();
}

int16_t SelectDrawWindow(int16_t id, int16_t mode) {
    if (id == -1)
        return 0;
    if (gAppContext && gAppContext->printing)
        return 1;  // the printer page or bitmap stays the target
    Win_SelectAppWindow(id, mode);
    return 1;
}

void DrawWindow_ClearTable() {
    std::fill(std::begin(gWindows), std::end(gWindows), nullptr);
    gWindowCount = 0;
}

namespace {
// The documents of the windows that are not active go with their records; the active one stays
// the caller's (gDocument).
void DeleteInactiveDocuments() {
    for (DrawWindow* w : gWindows) {
        if (!w || !w->document || w->document == gDocument || !Document_IsLive(w->document))
            continue;
        Document* doc = w->document;
        for (DrawWindow* other : gWindows)
            if (other && other->document == doc)
                other->document = nullptr;
        delete doc;
    }
}
}  // namespace

void DrawWindow_DeleteAll() {
    DeleteInactiveDocuments();
    for (DrawWindow*& w : gWindows) {
        if (w) {
            if (w->id >= 0)
                Win_DestroyAppWindow(w->id);
            DrawWindow_ForgetViewsOwner(w);
            delete w;
        }
        w = nullptr;
    }
    gWindowCount = 0;
}

int16_t DrawWindow_FindModelWindow(int16_t* left, int16_t* top, int16_t* right, int16_t* bottom,
                                   int16_t* position) {
    for (int16_t i = 0; i < DRAW_WINDOW_MAX; ++i) {
        if (gWindows[i] && gWindows[i]->kind == WINDOW_KIND_MODEL) {
            Win_GetWindowRect16(gWindows[i]->id, left, top, right, bottom);
            if (position)
                *position = i;
            return 1;
        }
    }
    return 0;
}

int16_t DrawWindow_CountModelWindows() {
    int16_t n = 0;
    for (int16_t i = 0; i < gWindowCount; ++i)
        if (gWindows[i] && gWindows[i]->kind == WINDOW_KIND_MODEL)
            ++n;
    return n;
}

void DrawWindow_GetRect(int16_t id, int16_t* left, int16_t* top, int16_t* width, int16_t* height) {
    *left = 0;
    *top = 0;
    DrawWindow* w = nullptr;
    // Unlike FindWindowById, slot 0 counts here: the size of any live record.
    for (int16_t i = 0; i < gWindowCount && !w; ++i)
        if (gWindows[i] && gWindows[i]->id == id && id >= 0)
            w = gWindows[i];
    *width = w ? static_cast<int16_t>(w->right - w->left) : 400;
    *height = w ? static_cast<int16_t>(w->bottom - w->top) : 400;
}

void DrawWindow_OnMove(DrawWindow* record) {
    if (!record)
        return;
    if (record->kind == WINDOW_KIND_MODEL && record->id != CurrentWindowId())
        DrawWindow_MakeCurrent(record);
    if (record->kind == WINDOW_KIND_MODEL || !record->collapsed) {
        int16_t l = 0, t = 0, r = 0, b = 0;
        if (Win_GetWindowRect16(record->id, &l, &t, &r, &b))
            record->SetRectFields(l, t, r, b);
    }
}

namespace {
// The record whose saved views are the global list now. Kept apart from the active window's
// id, which the window system may move on while windows are being destroyed: a record that
// already holds the list must never be handed it again (that would free its own views).
DrawWindow* gViewsOwner = nullptr;
}  // namespace

void DrawWindow_ForgetViewsOwner(const DrawWindow* record) {
    if (record && record == gViewsOwner)
        gViewsOwner = nullptr;
}

void DrawWindow_MakeCurrent(DrawWindow* record) {
    DrawWindow* old = gViewsOwner && WindowTable_Holds(gViewsOwner) ? gViewsOwner : nullptr;
    if (old == record && record) {
        gCurrentPageSetup = &record->pageSetup;
        gCurrentPdfOptions = &record->pdf;
        gCurrentAnalysisSettings = &record->analysis;
        return;
    }
    if (old) {
        old->views.swap(gSavedViews);
        old->curView = gMainView;
        old->workPlane = gWorkPlane;
    }
    if (gAppContext)
        gAppContext->activeWindow = record ? record->id : -1;
    gCurrentPageSetup = record ? &record->pageSetup : nullptr;
    gCurrentPdfOptions = record ? &record->pdf : nullptr;
    gCurrentAnalysisSettings = record ? &record->analysis : nullptr;
    if (!record) {
        gViewsOwner = nullptr;
        View_SetMainView(nullptr);
        return;
    }
    // Views the list still holds belong to no window any more (their window went).
    gSavedViews.swap(record->views);
    record->views.clear();
    gViewsOwner = record;
    if (record->workPlane)
        gWorkPlane = record->workPlane;
    View_SetMainView(record->curView);
}

DrawWindow* WindowTable_AddRecord(int16_t kind) {
    if (gWindowCount >= DRAW_WINDOW_MAX)
        return nullptr;
    auto* record = new (std::nothrow) DrawWindow();
    if (!record)
        return nullptr;
    record->kind = kind;
    gWindows[gWindowCount++] = record;
    UpdateFileItems();
    return record;
}

bool WindowTable_Holds(const DrawWindow* record) {
    if (!record)
        return false;
    // Every slot: a record being created sits just past the live ones until its window exists.
    for (const DrawWindow* w : gWindows)
        if (w == record)
            return true;
    return false;
}

void WindowTable_Reset() {
    DeleteInactiveDocuments();
    for (DrawWindow* w : gWindows)
        if (w && w->id >= 0)
            Win_DestroyAppWindow(w->id);
    for (DrawWindow*& w : gWindows) {
        DrawWindow_ForgetViewsOwner(w);
        delete w;
        w = nullptr;
    }
    gWindowCount = 0;
    gCurrentPageSetup = nullptr;
    gCurrentPdfOptions = nullptr;
    gCurrentAnalysisSettings = nullptr;
}

int32_t WindowTable_Count() { return DrawWindow_CountModelWindows(); }
