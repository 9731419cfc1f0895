// The drawing-window table: one DrawWindow record for every window the program draws into
// itself (document windows, palettes, the palette tip, the view-rotation panel, the journal
// note, the message line and the message bar), kept in gWindows (at most 100, densely packed in
// creation order). A record's id is the slot of its native window in the application window
// table; routines address windows by id, never by their position in gWindows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "drafting/page_setup_record.h"
#include "views/saved_view_record.h"
#include "views/view_record.h"

class Document;
class CPClass;
class ViewClass;

// Window kinds.
constexpr int16_t WINDOW_KIND_MODEL = 1;
constexpr int16_t WINDOW_KIND_PALETTE_STRIP_HIGH = 2;  // collapses to a strip 12 pixels high
constexpr int16_t WINDOW_KIND_PALETTE_STRIP_WIDE = 3;  // collapses to a strip 12 pixels wide
constexpr int16_t WINDOW_KIND_TIP = 4;
constexpr int16_t WINDOW_KIND_PALETTE_THIRD = 6;
constexpr int16_t WINDOW_KIND_ROTATION_PANEL = 9;
constexpr int16_t WINDOW_KIND_JOURNAL_NOTE = 11;
constexpr int16_t WINDOW_KIND_MESSAGE_LINE = 12;
constexpr int16_t WINDOW_KIND_MESSAGE_BAR = 13;

// A docked window collapses to a strip this many pixels across along its dock edge; kinds
// that collapse along a side edge keep that strip only where StripWide says so (else they
// collapse to no width).
constexpr int16_t kDockStrip = 12;
inline bool DrawWindow_StripWide(int16_t kind) { return kind == 3 || kind == 6 || kind == 9; }

constexpr int16_t DRAW_WINDOW_MAGIC = 12345;
constexpr int16_t DRAW_WINDOW_MAX = 100;

// The object that owns a palette window: its kept position follows the record's rectangle.
struct DrawWindowOwner {
    int16_t keptLeft = 0, keptTop = 0;
};

class DrawWindow {
public:
    // Defaults; the page set-up's sheet starts as the default printer's printable area
    // (automatic sizes).
    DrawWindow();
    // A work plane of its own that is current goes out of the globals with it.
    ~DrawWindow();
    DrawWindow(const DrawWindow&) = delete;
    DrawWindow& operator=(const DrawWindow&) = delete;

    // Stores the rectangle (nothing while collapsed), updates the owner's kept position and
    // selects the window as the drawing target.
    void SetRectFields(int16_t left, int16_t top, int16_t right, int16_t bottom);
    // After the user moved or sized the window: reads the native rectangle (a model window's
    // view follows the new size in the window's own procedure).
    void SyncFromNative();
    // Docked windows: collapses to the 12-pixel strip along the dock edge (nothing when already
    // collapsed or not docked) and expands back to the kept rectangle (nothing unless collapsed).
    void Collapse();
    void Expand();
    // Moves and sizes the native window, stores the rectangle, refits a model window's views
    // and repaints.
    void SetRect(int16_t left, int16_t top, int16_t width, int16_t height);

    // The PDF export's per-window data.
    PdfOptions& GetPdfOptions() { return pdf; }
    void SetPdfMaps(const std::vector<std::vector<int16_t>>& maps);
    void SetPdfItems(const std::vector<PdfItem>& items);
    void ClearPdfMaps() { pdf.maps.clear(); }
    void ClearPdfItems() { pdf.items.clear(); }
    void ResetPdfOption() { pdf.option = -1; }

    int16_t magic = DRAW_WINDOW_MAGIC;
    int16_t left = 100, right = 300, top = 100, bottom = 300;
    int16_t id = -1;    // native slot, -1 until the native window exists
    int16_t kind = 0;
    int16_t closing = 0;
    // Model windows: the document shown (its entities, layers, undo history, file and modified
    // flag), its saved views while the window is not the active one (the active window's are
    // gSavedViews), the view shown and the work plane.
    Document* document = nullptr;
    SavedViewList views;
    ViewClass* curView = nullptr;
    CPClass* workPlane = nullptr;
    // The work plane a model window makes when it opens (the global plane), which workPlane
    // names until another plane is made current in the window.
    std::unique_ptr<CPClass> ownPlane;
    AnalysisDisplaySettings analysis;
    DrawWindowOwner* owner = nullptr;
    WindowPageSetup pageSetup;
    int16_t dockLeft = 0, dockRight = 0, dockTop = 0, dockBottom = 0;
    int16_t collapsed = 0;
    std::string pdfText;
    PdfOptions pdf;  // maps, items and option (-1)

    // The name the window shows while its document has no file ("Untitled 2").
    std::string defaultName;
    // The view remembered after an open, and the title updates applied (a diagnostic count).
    int16_t rememberedView = 0;
    int32_t titleUpdates = 0;
};
// The shell's older name of the record.
using WindowRecord = DrawWindow;

// The table: positions 0..count-1 live, the rest null.
extern DrawWindow* gWindows[DRAW_WINDOW_MAX];
extern int16_t gWindowCount;

// Creates a record of a kind with its native window; the id into *outId. 0 when the table is
// full (after the message "gWindows[] Array FULL!"), or no native window could be made.
int16_t CreateDrawWindow(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t kind,
                         DrawWindowOwner* owner, int16_t* outId);
// The record of an id (ids 0 and below are never found).
int16_t FindWindowById(int16_t id, DrawWindow** out);
// The current model window (the application context's current window id).
int16_t GetCurrentWindow(DrawWindow** out);
// Takes the record out of the table and destroys its native window; the caller deletes it.
void DrawWindow_Remove(int16_t id);
// Makes a window the drawing target: modes 2, 3 and 5 show it, 4 hides it, others only
// select. 0 for id -1; 1 otherwise (nothing happens while drawing off-screen).
int16_t SelectDrawWindow(int16_t id, int16_t mode);
void DrawWindow_ClearTable();
void DrawWindow_DeleteAll();
// The first model window: its native rectangle and position in gWindows.
int16_t DrawWindow_FindModelWindow(int16_t* left, int16_t* top, int16_t* right, int16_t* bottom,
                                   int16_t* position);
int16_t DrawWindow_CountModelWindows();
// Left and top 0, the record's width and height (400 x 400 for an unknown id).
void DrawWindow_GetRect(int16_t id, int16_t* left, int16_t* top, int16_t* width, int16_t* height);
// On a move message: a model window is activated, then the rectangle read from the window.
void DrawWindow_OnMove(DrawWindow* record);

// Makes a model window the current one: the application context's current window id, its page
// set-up, PDF options and analysis settings, its saved views, main and current view.
void DrawWindow_MakeCurrent(DrawWindow* record);
// A record being deleted stops being the holder of the saved views.
void DrawWindow_ForgetViewsOwner(const DrawWindow* record);

// Adds a record of a kind to the table without making its native window (its id stays -1 until
// Win_CreateAppWindow makes one); answers it, or null when the table is full.
DrawWindow* WindowTable_AddRecord(int16_t kind);
// True while the record is one of the table's (the record itself is not read).
bool WindowTable_Holds(const DrawWindow* record);

// Opens a model window and makes it current: on the active document while no window shows it,
// else on a new empty document; forced leaves the menu bars alone. Its id (-1 when none could be
// made).
int16_t OpenModelWindow(int16_t forced);
// Applies an operation to a window: 1 activate and show it, 2 store the current document's
// state into it; other operations and unknown ids do nothing (0).
int16_t WindowCommand(int16_t windowId, int16_t operation);
// Sets the window title from the document name and state.
void UpdateWindowTitle(int16_t windowId);
// Checks the View menu items of the current display mode.
void View_UpdateViewMenuMarks();
// Destroys the native windows and deletes every record (tests).
void WindowTable_Reset();
// Number of model windows.
int32_t WindowTable_Count();
