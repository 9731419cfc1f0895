// The File menu's commands and the two print commands.
#include "app/file_menu.h"
#include "app/menu_dispatch.h"
#include "shell/ui_text.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "app/alerts.h"
#include "app/other_menus.h"
#include "app/run_application.h"
#include "base/file_spec.h"
#include "dialogs/sheets/draw_size_dlg.h"
#include "dialogs/exchange/convert_files_dlg.h"
#include "dialogs/exchange/import_export_dlg.h"
#include "dialogs/prefs/prefs_dlg.h"
#include "dialogs/general/shortcut_mgr_dlg.h"
#include "display/draw_window_ops.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/links/history_flatten.h"
#include "drafting/page_setup_record.h"
#include "files/doc_save.h"
#include "files/drm/drm_file.h"
#include "files/open_dispatcher.h"
#include "drafting/pict_images.h"
#include "links/c3d_part_file.h"
#include "links/catalog_library.h"
#include "links/iges_batch.h"
#include "menus/main_tool_palette.h"
#include "menus/menu_bar.h"
#include "menus/popup_class.h"
#include "menus/popup_table.h"
#include "menus/shortcut_manager.h"
#include "prefs/color_prefs_group.h"
#include "prefs/file_prefs_group.h"
#include "prefs/prefs_store.h"
#include "shell/app_context.h"
#include "shell/event_pump.h"
#include "shell/file_dialogs.h"
#include "shell/message_box.h"
#include "shell/printing.h"
#include "shell/program_flags.h"
#include "shell/win2d.h"
#include "shell/window_table.h"
#include "views/view_class.h"

namespace {

constexpr int16_t kFileMenu = 129;
constexpr int16_t kSaveItem = 5;
// Menu items from here on stand for the recent files, counted from 0: item 24 is entry 0 and item
// 26 is entry 2.
constexpr int16_t kFirstRecentItem = 24;
constexpr int16_t kConvertItem = 101;
constexpr int32_t kNativeDocument = 1;
constexpr int16_t kOpenFromRecent = 103;
constexpr double kEdgeTolerance = 0.0001;
constexpr int64_t kBandLimit = 16777216;

// Borrowed, not owned: a target set here must outlive the prints that use it, or be replaced by
// null first.
PrintViewTarget* gPrintTarget = nullptr;

// The view of the active window, kept and put back around a print.
class WindowViewTarget : public PrintViewTarget {
public:
    // Without a main view nothing is kept and saved_ stays false, which makes the later Restore do
    // nothing instead of writing empty matrices into a view that has appeared since.
    void Save() override {
        if (!gMainView)
            return;
        saved_ = true;
        matrix_ = gMainView->viewMatrix;
        inverse_ = gMainView->viewInverse;
        eye_ = gMainView->eyePt;
        ref_ = gMainView->refPt;
        up_ = gMainView->upPt;
        min_ = gMainView->viewMin;
        max_ = gMainView->viewMax;
        sx0_ = gMainView->sMinX;
        sx1_ = gMainView->sMaxX;
        sy0_ = gMainView->sMinY;
        sy1_ = gMainView->sMaxY;
    }
    void Restore() override {
        if (!saved_ || !gMainView)
            return;
        gMainView->viewMatrix = matrix_;
        gMainView->viewInverse = inverse_;
        gMainView->eyePt = eye_;
        gMainView->refPt = ref_;
        gMainView->upPt = up_;
        // The viewport goes back before the view window, the same order in which DrawPage sets
        // them for a page. SetViewportRect takes both x values first, then both y values.
        ViewClass::SetViewportRect(sx0_, sx1_, sy0_, sy1_);
        gMainView->SetViewWindow(min_.x, min_.y, min_.z, max_.x, max_.y, max_.z);
    }
    void DrawPage(double x0, double y0, double x1, double y1, int32_t left, int32_t top,
                  int32_t right, int32_t bottom) override {
        if (!gMainView)
            return;
        // The device range arrives in 32 bits but the viewport holds 16, so the values are clamped
        // to 0..32767 before the cast; a bare cast of 40000 would turn negative.
        ViewClass::SetViewportRect(static_cast<int16_t>(std::clamp(left, 0, 32767)),
                                   static_cast<int16_t>(std::clamp(right, 0, 32767)),
                                   static_cast<int16_t>(std::clamp(top, 0, 32767)),
                                   static_cast<int16_t>(std::clamp(bottom, 0, 32767)));
        // Just x and y change from page to page; the depth range stays that of the view on the
        // screen.
        gMainView->SetViewWindow(x0, y0, gMainView->viewMin.z, x1, y1, gMainView->viewMax.z);
        // The flag is up for this one draw. It has to come down before the method returns, or
        // later screen drawing would still count as printing.
        if (gAppContext)
            gAppContext->printing = 1;
        ViewClass::DrawView(gMainView);
        if (gAppContext)
            gAppContext->printing = 0;
    }

private:
    bool saved_ = false;
    Matrix3D matrix_, inverse_;
    Pt3D eye_, ref_, up_, min_, max_;
    int16_t sx0_ = 0, sx1_ = 0, sy0_ = 0, sy1_ = 0;
};

// Answers an empty string when the path cannot be built, which SameFile takes as matching nothing.
std::string FullPath(const FileSpec& spec) {
    char path[kFileSpecTextSize * 2];
    return spec.GetFullPath(path, sizeof path) ? std::string(path) : std::string();
}

// Whether two paths name one file (links and differing spellings included).
bool SameFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty())
        return false;
    // The error_code form does not throw: a path that cannot be looked up counts as a different
    // file.
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec) && !ec;
}

void FileNew() {
    // Each document has its own window: a new window with a new empty document.
    if (OpenModelWindow(0) < 0)
        return;
    LoadStartupTemplate();
    // Cleared after the template is loaded, so that its contents do not count as unsaved changes
    // in the new document.
    SetDocumentModified(false);
    if (gAppContext)
        UpdateWindowTitle(gAppContext->activeWindow);
    qenMenuBar::EnableItem(kFileMenu, kSaveItem, 0);
    PopUp_PostCommand(100, 0);
}

// The kinds File > Open reads beside native documents: surface grids, plain text files,
// DXF and DWG drawings and pictures by their extension, older Dorrin 3D files by their header.
constexpr int32_t kSurfaceGridKind = 44;
constexpr int32_t kPlainTextKind = 43;
constexpr int32_t kDxfKind = 3;
constexpr int32_t kDwgKind = 18;
constexpr int32_t kOlder3DKind = 16;
constexpr int32_t kPictureKind = 8;  // the open dispatcher places a picture where clicked

int32_t KindOfChosenFile(const FileSpec& spec) {
    // The header is tested before the name, so an older 3D file is recognised whatever its
    // extension is.
    if (DrmFile_Check(spec, nullptr))
        return kOlder3DKind;
    const std::string name = spec.name;
    const size_t dot = name.rfind('.');
    // The text after the last dot decides: "plan.v2.dxf" is looked up as "dxf". A name without a
    // dot gets 0, which matches none of the kinds below.
    const int32_t kind =
        dot == std::string::npos ? 0 : FILE_GetKindByExtension(name.substr(dot + 1).c_str());
    // Just these four kinds are taken from the extension table. Another kind it may answer falls
    // through to the picture test and then to a native document.
    if (kind == kSurfaceGridKind || kind == kPlainTextKind || kind == kDxfKind || kind == kDwgKind)
        return kind;
    if (PICT_FormatFromExtension(spec.name) >= 0)
        return kPictureKind;
    return kNativeDocument;
}

void OpenSpec(FileSpec* spec, int16_t mode) {
    // The open asks about the document only when it replaces it. A picture goes into the open
    // document, where it is placed.
    const int32_t kind = KindOfChosenFile(*spec);
    // The caller's mode is overridden only when there is a document to place the picture in; with
    // none open the picture is opened in the mode given.
    if (kind == kPictureKind && DocEntities())
        mode = kOpenModeMerge;
    FILE_OpenOrImport(spec, kind, mode);
    if (gAppContext)
        UpdateWindowTitle(gAppContext->activeWindow);
}

void FileOpen() {
    FileSpec spec;
    if (!FDLG_GetOpenFileName(&spec, 1))
        return;
    OpenSpec(&spec, kOpenModeOpen);
}

// Closes nothing itself: it leaves a request in closeRequest and raises gBreakFlag, so the window
// is still there when the command returns. FileExit works the same way with a wider request.
void FileClose() {
    if (gAppContext)
        gAppContext->closeRequest = kCloseActiveWindow;
    gBreakFlag = 1;
}

void FileExit() {
    if (gAppContext)
        gAppContext->closeRequest = kCloseAllAndQuit;
    gBreakFlag = 1;
}

void FileRevert() {
    // An empty path means the document has no file to go back to, so the command does nothing.
    const std::string path = FILE_GetDocumentPath();
    if (path.empty())
        return;
    FILE_RevertDocument(path);
    if (gAppContext)
        UpdateWindowTitle(gAppContext->activeWindow);
}

// The active window's picture size as the print uses it.
bool ActiveWindowSize(int32_t* width, int32_t* height) {
    // A negative activeWindow means that no window is active. On false the two results are left as
    // they were, so callers must test the answer before using them.
    if (!gAppContext || gAppContext->activeWindow < 0)
        return false;
    int16_t w = 0, h = 0;
    if (!Win_GetWindowSize(gAppContext->activeWindow, &w, &h))
        return false;
    *width = w - 1;
    *height = h - 24;
    return true;
}

// Handles waiting events until queueIdle is set. The limit of 10000 rounds keeps a queue that
// never falls idle from holding the command for ever, and the flag is cleared on both sides so
// that no stale value ends this loop or is left behind.
void Pump() {
    if (!gAppContext)
        return;
    gAppContext->queueIdle = 0;
    for (int guard = 0; guard < 10000 && !gAppContext->queueIdle; ++guard)
        Win_GetNextEvent(nullptr, nullptr, nullptr, nullptr, nullptr, kEventPeek);
    gAppContext->queueIdle = 0;
}

void HideSlot(int16_t slot) {
    if (!gAppContext)
        return;
    const int16_t window = gAppContext->GetWindowInSlot(slot);
    if (window > 0)
        SelectDrawWindow(window, 4);
}

}  // namespace

// Asks nothing and answers true in every case, so both save commands go on. The flattening acts on
// the open document itself and comes before the save, which then writes the flattened state.
bool ConfirmOrFlattenHistory() {
    FlattenDocumentHistory();
    return true;
}

void File_OpenRecent(int32_t n) {
    FileSpec spec;
    if (!PREFS_GetFileGroup() || !PREFS_GetFileGroup()->SetRecentFile(n, &spec))
        return;
    const std::string path = FullPath(spec);
    if (spec.Exists()) {
        // A file that is already open is brought to the front instead of being opened a second
        // time, since two windows on one file could overwrite each other's changes. Only model
        // windows with a document are compared.
        for (int16_t i = 0; i < gWindowCount; ++i) {
            DrawWindow* w = gWindows[i];
            if (!w || w->kind != WINDOW_KIND_MODEL || !w->document)
                continue;
            if (SameFile(FullPath(w->document->file), path)) {
                SelectDrawWindow(w->id, 2);
                ActivateDrawWindow(w, 1);
                RedrawAllWindows(1);
                return;
            }
        }
        OpenSpec(&spec, kOpenFromRecent);
        return;
    }
    // The file is gone from its place: the entry is dropped from the list only if the user agrees,
    // and otherwise stays for a later try.
    const std::string text = Menu_Text(866) + "\n\n" + Menu_Text(867);
    if (ShowMessageBox(2, text.c_str(), Menu_Text(812).c_str()))
        PREFS_GetFileGroup()->RemoveRecentFile(n);
}

void DoFileMenuCommand(int16_t item) {
    switch (item) {
    case 1: FileNew(); break;
    case 2: FileOpen(); break;
    case 4: FileClose(); break;
    case 5:
        if (ConfirmOrFlattenHistory())
            FILE_SaveDocument(FILE_TYPE_NATIVE, FILE_SAVE_PLAIN);
        break;
    case 6:
        if (ConfirmOrFlattenHistory())
            FILE_SaveDocument(FILE_TYPE_NATIVE, FILE_SAVE_AS);
        // Save As can give the document another name, so the title is refreshed here, which plain
        // Save does not do.
        if (gAppContext)
            UpdateWindowTitle(gAppContext->activeWindow);
        break;
    case 7: FileRevert(); break;
    case 9: FILE_RunImportExportDialog(1); break;
    case 10: FILE_RunImportExportDialog(0); break;
    case 11: IgesExport_HandOff(std::string(), std::string(), 1); break;
    case 12: FILE_InsertCatalogPart(); break;
    case kFilePartsCatalogItem: Catalog_ToggleFromMenu(); break;
    case 17: DrawSizeDlg_Run(); break;
    case kConvertItem: FILE_RunConvertFilesDialog(); break;
    case 14: qenPrefsDlgC_Run(); break;
    case 15: Shortcut_RunManager(); break;
    case 18: File_PrintSetup(); break;
    case 19: PrintView(); break;
    case 20: File_PrintWindowImage(); break;
    case 22: FileExit(); break;
    default:
        // Reached by items without a case of their own. kConvertItem (101) also lies above
        // kFirstRecentItem, so its case must stay, or it would be taken for recent entry 77. Lower
        // numbers without a case are ignored.
        if (item >= kFirstRecentItem)
            File_OpenRecent(item - kFirstRecentItem);
        break;
    }
}

void File_PrintSetup() { PRN_PrintSetupDialog(nullptr); }

void PrintView_SetTarget(PrintViewTarget* target) { gPrintTarget = target; }

// Cuts the sheet into a grid of printer pages and draws them row by row through the print target.
// Work is done in model units: paper inches divided by the scale. For example, 4800 dots at 600
// dpi are 8 inches, or 16 units at scale 0.5; an overlap of 0.5 inch is 1 unit, so each page
// advances 15 units and a sheet 40 units wide needs 3 pages across.
void PrintView() {
    if (!PRN_PrintDialog(nullptr))
        return;
    if (!gAppContext || !gCurrentPageSetup)
        return;
    SelectDrawWindow(gAppContext->activeWindow, 1);
    PrintJob* job = PRN_StartJob(nullptr);
    if (!job)
        return;
    if (!job->dc) {
        PRN_EndJob(&job, 0);
        RunMessageBox("No printer is installed. Choose a printer or print to a file.",
                      "Printing Error", 1);
        return;
    }
    int32_t top = 0, bottom = 0, left = 0, right = 0;
    PRN_GetPageRect(job, &top, &bottom, &left, &right);
    int16_t dpiX = 0, dpiY = 0;
    PRN_GetDpi(job, &dpiX, &dpiY);
    // The larger of the two resolutions is used for both directions, and at least 1, so that a
    // reported 0 cannot cause a division by zero.
    const double dpi = std::max<double>(std::max(dpiX, dpiY), 1.0);
    const WindowPageSetup& setup = *gCurrentPageSetup;
    const double scale = setup.GetScale() > 0 ? setup.GetScale() : 1.0;
    const double overlap = setup.overlap / scale;
    // One printer page in model units (it shows a page plus the overlap).
    const double pageW = std::max((right - left + 1) / dpi / scale - overlap, 1e-9);
    // The page rectangle includes its last row and column, hence the + 1. The lower bound keeps
    // the step positive when the overlap is as large as the page, as it is a divisor below.
    const double pageH = std::max((bottom - top + 1) / dpi / scale - overlap, 1e-9);
    double sheetW = 0, sheetH = 0;
    setup.GetPageSize(&sheetW, &sheetH, scale);
    // The small subtraction absorbs rounding: a quotient of 2.0000000001 gives 2 pages, not a
    // third that is empty. A sheet smaller than a page still gets one.
    const int across = std::max(1, static_cast<int>(std::ceil(sheetW / pageW - 1e-9)));
    const int down = std::max(1, static_cast<int>(std::ceil(sheetH / pageH - 1e-9)));
    const Pt3D origin = setup.origin;
    WindowViewTarget windowTarget;
    PrintViewTarget& target = gPrintTarget ? *gPrintTarget : windowTarget;
    target.Save();
    bool allStarted = true;
    int16_t page = 0;
    for (int row = 0; row < down && allStarted; ++row) {
        for (int col = 0; col < across; ++col) {
            // Counted before the range test, so a page keeps its number when others are skipped:
            // with 3 pages across, the second row starts at page 4 whatever range was chosen.
            ++page;
            if (!PRN_IsPageInRange(job, page))
                continue;
            double x0 = origin.x + col * pageW;
            double x1 = x0 + pageW + overlap;
            // d0 and d1 measure downwards from the top of the sheet and are turned into model y,
            // which grows upwards, just before drawing.
            double d0 = row * pageH;
            double d1 = d0 + pageH + overlap;
            int32_t devRight = right, devBottom = bottom;
            const double farX = origin.x + sheetW + overlap;
            // The last column may reach past the sheet. Model range and device range are cut by
            // the same fraction, which keeps the scale equal to that of full pages. With the
            // numbers above and origin 0, page 3 covers 30 to 46 but the sheet with overlap ends
            // at 41: f is 11/16, and a device range of 0 to 4799 ends at 3299.
            if (x1 - farX > kEdgeTolerance) {
                const double f = (farX - x0) / (x1 - x0);
                devRight = left + static_cast<int32_t>(std::lround((right - left) * f));
                x1 = farX;
            }
            const double farD = sheetH + overlap;
            if (d1 - farD > kEdgeTolerance) {
                const double f = (farD - d0) / (d1 - d0);
                devBottom = top + static_cast<int32_t>(std::lround((bottom - top) * f));
                d1 = farD;
            }
            if (!PRN_StartPage(job)) {
                // The break leaves just this row; the flag ends the outer loop and later makes the
                // job end with 0.
                allStarted = false;
                break;
            }
            // Rows run down the sheet: the first row shows its top.
            const double yTop = origin.y + sheetH - d0;
            const double yBottom = origin.y + sheetH - d1;
            target.DrawPage(x0, yBottom, x1, yTop, left, top, devRight, devBottom);
            PRN_EndPage(job);
        }
    }
    // Reached after a failed page too, so the view on the screen gets its transform and camera
    // back in both cases. A new early return inside the loops would skip this.
    target.Restore();
    PRN_EndJob(&job, allStarted ? 1 : 0);
    RedrawAllWindows(0);
}

void File_PrintWindowImage() { PrintWindowImage(-1); }

WindowPrintPlacement PrintWindow_Place(int32_t windowWidth, int32_t windowHeight,
                                       int32_t pageWidth, int32_t pageHeight) {
    WindowPrintPlacement p;
    if (windowWidth <= 0 || windowHeight <= 0 || pageWidth <= 0 || pageHeight <= 0)
        return p;
    // Integer division gives the largest whole enlargement that fits both ways. A 1000 x 700
    // window on a 4800 x 6000 page gives min(4, 8) = 4, so 4000 x 2800 at left 400, top 1600. A
    // result of 0 means the window exceeds the page in some direction.
    const int32_t whole = std::min(pageWidth / windowWidth, pageHeight / windowHeight);
    if (whole >= 1) {
        p.factor = whole;
        p.width = windowWidth * whole;
        p.height = windowHeight * whole;
    } else {
        // Larger than the page: scaled down to fit instead of printing nothing.
        p.factor = std::min(static_cast<double>(pageWidth) / windowWidth,
                            static_cast<double>(pageHeight) / windowHeight);
        // Rounded down to stay on the page, but at least 1, so a very thin window does not vanish.
        // A 2000 x 1000 window on a 1500 x 1200 page gets factor 0.75 and becomes 1500 x 750.
        p.width = std::max<int32_t>(1, static_cast<int32_t>(windowWidth * p.factor));
        p.height = std::max<int32_t>(1, static_cast<int32_t>(windowHeight * p.factor));
    }
    p.left = (pageWidth - p.width) / 2;
    p.top = (pageHeight - p.height) / 2;
    p.ok = true;
    return p;
}

int32_t PrintWindow_BandCount(int32_t pageWidth, int32_t pictureHeight) {
    int32_t bands = 30;
    // More bands make each one lower, until the product is within the limit or a band is a single
    // row. For width 4800 and height 6000, 30 bands of 200 rows give 30,720,000, too much; 55
    // bands of 109 rows give 16,742,400. The 64-bit cast keeps the product from overflowing.
    while (bands < pictureHeight &&
           static_cast<int64_t>(pageWidth) * (pictureHeight / bands) * 32 > kBandLimit)
        ++bands;
    return bands;
}

void PrintWindowImage(int16_t) {
    if (!gAppContext || gAppContext->activeWindow < 0)
        return;
    const int16_t window = gAppContext->activeWindow;
    qenColorPrefsGroup* colours = gPrefsStore ? gPrefsStore->ColorGroup() : nullptr;
    RGB8 oldBackground{255, 255, 255};
    RGB8 oldBackground2{255, 255, 255};
    bool changed = false;
    if (colours) {
        // Both colours are read before anything is changed, as they are needed to undo the switch
        // to white at the end.
        colours->GetGradientColors(&oldBackground, &oldBackground2);
        const bool white =
            oldBackground.red == 255 && oldBackground.green == 255 && oldBackground.blue == 255;
        if (!white) {
            const int16_t answer = ALERT_AskYesNoCancel(Menu_Text(861).c_str());
            // Cancel leaves before anything has been touched. Answer 1 prints on white; another
            // answer prints with the background as it is.
            if (answer == 4)
                return;
            if (answer == 1) {
                const RGB8 whiteColour{255, 255, 255};
                colours->SetBackground(whiteColour);
                W2D_SetWindowBackColor(window, &whiteColour);
                changed = true;
            }
        }
    }
    PopUp_Command(-1, -1, -1, 7);
    HideSlot(16);
    HideSlot(12);
    // The print copies what the window shows, so pending repaints are handled first; then the
    // whole window is invalidated and pumped again to have it complete, and in the new background,
    // before the copy.
    Pump();
    Win_InvalidateAppWindow(window, 0, 0, 4096, 4096);
    Pump();
    bool printed = false;
    PrintJob* job = PRN_StartJob(nullptr);
    // There is no return here, so that the clean-up below still runs. The next test of job relies
    // on PRN_EndJob clearing the pointer whose address it gets.
    if (job && !job->dc) {
        PRN_EndJob(&job, 0);
        RunMessageBox("No printer is installed. Choose a printer or print to a file.",
                      "Printing Error", 1);
    }
    if (job) {
        int32_t top = 0, bottom = 0, left = 0, right = 0;
        PRN_GetPageRect(job, &top, &bottom, &left, &right);
        int32_t w = 0, h = 0;
        // If the window's size cannot be read, the default placement has ok false: no page is
        // started and the job ends with 0.
        const WindowPrintPlacement place =
            ActiveWindowSize(&w, &h) ? PrintWindow_Place(w, h, right - left + 1, bottom - top + 1)
                                     : WindowPrintPlacement();
        if (place.ok && PRN_StartPage(job)) {
            if (PRN_CanStretchBlt(job)) {
                printed = PRN_PrintScreenArea(job, place.left, place.top, place.width,
                                              place.height, window, 0, 0, w, h) != 0;
            } else {
                // For a device that cannot stretch the picture in one go, matching strips are
                // copied from top to bottom. With 30 bands, a window 600 high and a picture 2400
                // high, band 2 takes window rows 40 to 59 and fills 160 to 239 below place.top.
                // The first strip that fails stops the loop and marks the job as not printed.
                const int32_t bands = PrintWindow_BandCount(right - left + 1, place.height);
                const int32_t bandHeight = place.height / bands;
                const int32_t rows = h / bands;
                printed = true;
                for (int32_t i = 0; i < bands && printed; ++i)
                    printed = PRN_StretchWindowBand(job, place.left, place.top + i * bandHeight,
                                                    place.width, bandHeight, window, 0, i * rows,
                                                    w, rows) != 0;
            }
            PRN_EndPage(job);
        }
        PRN_EndJob(&job, printed ? 1 : 0);
    }
    // Runs whether or not the print succeeded. Between the switch to white and this point there
    // must be no return, or the user's background would stay white.
    if (changed && colours) {
        // Both gradient colours come back (white had flattened the gradient).
        colours->SetGradientColors(oldBackground, oldBackground2);
        W2D_SetWindowBackColor(window, &oldBackground);
    }
    RedrawAllWindows(0);
    Win_InvalidateAppWindow(window, 0, 0, -1, -1);
}
