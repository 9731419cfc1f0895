// The system dialogs behind one interface: message box, open and save file, folder browse,
// colour chooser and print set-up. Live they are Qt's dialogs; headless they are answered
// from a script that records every question.
#pragma once

#include "platform/w32/types.h"

#include <array>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace plat {

// Message box types (the button set is the low four bits, as the program passes them) and
// the answers, with the values the program compares against.
constexpr unsigned kMbOk = 0x0;
constexpr unsigned kMbOkCancel = 0x1;
constexpr unsigned kMbAbortRetryIgnore = 0x2;
constexpr unsigned kMbYesNoCancel = 0x3;
constexpr unsigned kMbYesNo = 0x4;
constexpr unsigned kMbRetryCancel = 0x5;
constexpr unsigned kMbTypeMask = 0xF;
enum DialogId : int { kIdOk = 1, kIdCancel = 2, kIdAbort = 3, kIdRetry = 4, kIdIgnore = 5,
                      kIdYes = 6, kIdNo = 7 };
// The answer a closed message box gives for its button set (Cancel where there is one).
int MessageBoxCancelAnswer(unsigned type);

// One "title|pattern|" pair of a filter text; a pattern may hold several globs split by ';'.
struct FileFilter {
    std::string title;
    std::string pattern;
};
// Splits "Drawings (*.zd)|*.zd|All files|*.*|" into pairs. A trailing title without a
// pattern is dropped; empty text gives no pairs.
std::vector<FileFilter> ParseFileFilters(const std::string& pairs);
// The filter as Qt writes it: "Drawings (*.zd)" when the title holds no pattern yet, globs
// split by blanks.
std::string QtFilterText(const FileFilter& filter);

struct FileDialogRequest {
    bool save = false;
    std::string title;
    std::string filters;        // "title|pattern|" pairs
    int filterIndex = 0;        // 0-based pair shown first
    std::string folder;         // initial folder (empty: the current one)
    std::string fileName;       // initial name
    std::string defaultExtension;  // without the dot, added to a typed name without one
    bool confirmOverwrite = true;  // save: ask before replacing an existing file
    // The native id of a window of another process that the dialog stays above (0: none);
    // used where the dialog has no owner window of its own.
    unsigned long long nativeOwner = 0;
    // The screen rectangle of the program's main window, on which the dialog opens centred
    // (empty: where the system puts it).
    w32::RECT centreOn{0, 0, 0, 0};
};
struct FileDialogResult {
    bool ok = false;
    std::string path;  // absolute
    int filterIndex = 0;
};

using CustomColors = std::array<w32::COLORREF, 16>;

struct PrintSettings {
    std::string printerName;  // empty: the default printer
    bool landscape = false;
    int copies = 1;
    std::string outputFile;  // non-empty: print to this PDF file
    int fromPage = 0;        // a page range chosen in the print dialog; 0 and 0: all pages
    int toPage = 0;
    int maxPage = 0;         // the last page the dialog offers (0: no limit)
};

enum class DialogKind { MessageBox, OpenFile, SaveFile, BrowseFolder, ChooseColor, PrintSetup };
const char* DialogKindName(DialogKind kind);

// What the program asked, as recorded by the scripted dialogs.
struct DialogQuestion {
    DialogKind kind = DialogKind::MessageBox;
    std::string title;
    std::string text;       // message box text; file dialogs: the filter text
    unsigned type = 0;      // message box type
    std::string folder;     // file and folder dialogs: initial folder
    std::string fileName;   // file dialogs: initial name
    w32::RECT centreOn{0, 0, 0, 0};  // file dialogs: the window they open centred on
    w32::COLORREF color = 0;  // colour chooser: the initial colour
    CustomColors custom{};    // colour chooser: the custom colours shown
};

class SystemDialogs {
public:
    virtual ~SystemDialogs() = default;
    // Answers kIdOk, kIdCancel, kIdYes ... as the buttons of `type` allow.
    virtual int MessageBox(w32::HWND owner, const std::string& text, const std::string& caption,
                           unsigned type) = 0;
    // Open or save (request.save). A save onto an existing file is confirmed with a message
    // box when request.confirmOverwrite is set; "No" gives a cancelled result.
    virtual FileDialogResult FileDialog(w32::HWND owner, const FileDialogRequest& request) = 0;
    // An existing folder, or false.
    virtual bool BrowseFolder(w32::HWND owner, const std::string& title,
                              const std::string& initial, std::string& folder) = 0;
    // `color` in and out; the 16 custom colours in and out.
    virtual bool ChooseColor(w32::HWND owner, w32::COLORREF& color, CustomColors& custom) = 0;
    // `settings` in and out.
    virtual bool PrintSetup(w32::HWND owner, PrintSettings& settings) = 0;
};

// The native id (the X11 window id) of the top-level window of `window` on the Qt host; 0
// headless or for no window.
unsigned long long NativeWindowId(w32::HWND window);

// The dialogs of the host in use: the scripted ones on the headless host, Qt's on QtHost.
SystemDialogs& Dialogs();

// One scripted answer. `ok` false is the user's cancel.
struct DialogAnswer {
    DialogKind kind = DialogKind::MessageBox;
    bool ok = true;
    int button = kIdOk;          // message box
    std::string path;            // file dialogs and folder browse
    int filterIndex = 0;         // file dialogs
    w32::COLORREF color = 0;     // colour chooser
    bool setCustom = false;      // colour chooser: the user also left these custom colours
    CustomColors custom{};
    PrintSettings print;         // print set-up
    // The modifier keys (kModShift ...) the user still holds as the dialog closes; keys let
    // go in the dialog never reach the program's windows, as with the real dialogs.
    unsigned heldModifiers = 0;
    // Run while the message box it answers stands open (what the program does meanwhile).
    std::function<void()> whileOpen;
};

// The headless dialogs: answers come from a queue in order; every question is recorded. A
// question with no answer queued, or whose next answer is for another kind of dialog, is
// reported to the failure handler (tests fail naming the dialog) and answered with cancel.
// Each answered dialog gives the keyboard back to the window system as a real one does
// (HostEvent::KeyboardBack with the answer's held modifiers; none for an unscripted one).
class ScriptedDialogs : public SystemDialogs {
public:
    static ScriptedDialogs& Instance();
    // Forgets answers, questions and the failure handler.
    void Reset();

    void Script(DialogAnswer answer) { answers_.push_back(std::move(answer)); }
    void ScriptMessageBox(int button) {
        DialogAnswer a;
        a.button = button;
        Script(a);
    }
    void ScriptSave(const std::string& path, int filterIndex = 0) {
        Script(FileAnswer(DialogKind::SaveFile, path, filterIndex));
    }
    void ScriptOpen(const std::string& path, int filterIndex = 0) {
        Script(FileAnswer(DialogKind::OpenFile, path, filterIndex));
    }
    void ScriptCancel(DialogKind kind) {
        DialogAnswer a;
        a.kind = kind;
        a.ok = false;
        a.button = kIdCancel;
        Script(a);
    }
    size_t PendingAnswers() const { return answers_.size(); }
    // The kind of the next answer (MessageBox when none is left).
    DialogKind NextAnswerKind() const {
        return answers_.empty() ? DialogKind::MessageBox : answers_.front().kind;
    }
    const std::vector<DialogQuestion>& Questions() const { return questions_; }
    // While held (dialogs answered on another thread, as the test companion of the path
    // request does), the keyboard that an answered dialog gives back is kept, and given back
    // when the hold ends, on the thread that ends it.
    void HoldKeyboardBack(bool hold);
    // Called with a readable text for every unscripted or mismatched dialog.
    void SetFailureHandler(std::function<void(const std::string&)> handler) {
        failure_ = std::move(handler);
    }

    int MessageBox(w32::HWND owner, const std::string& text, const std::string& caption,
                   unsigned type) override;
    FileDialogResult FileDialog(w32::HWND owner, const FileDialogRequest& request) override;
    bool BrowseFolder(w32::HWND owner, const std::string& title, const std::string& initial,
                      std::string& folder) override;
    bool ChooseColor(w32::HWND owner, w32::COLORREF& color, CustomColors& custom) override;
    bool PrintSetup(w32::HWND owner, PrintSettings& settings) override;

private:
    static DialogAnswer FileAnswer(DialogKind kind, const std::string& path, int filterIndex) {
        DialogAnswer a;
        a.kind = kind;
        a.path = path;
        a.filterIndex = filterIndex;
        return a;
    }
    // The next answer for the question, or null (reported) when none fits.
    bool Take(const DialogQuestion& question, DialogAnswer& answer);

    std::deque<DialogAnswer> answers_;
    std::vector<DialogQuestion> questions_;
    std::function<void(const std::string&)> failure_;
    std::mutex heldMutex_;
    std::atomic<bool> holding_{false};
    std::vector<unsigned> heldBacks_;
};

// Qt's dialogs, modal, while a 16 ms timer keeps the window system's paint and timer
// messages flowing.
class QtDialogs : public SystemDialogs {
public:
    static QtDialogs& Instance();
    int MessageBox(w32::HWND owner, const std::string& text, const std::string& caption,
                   unsigned type) override;
    FileDialogResult FileDialog(w32::HWND owner, const FileDialogRequest& request) override;
    bool BrowseFolder(w32::HWND owner, const std::string& title, const std::string& initial,
                      std::string& folder) override;
    bool ChooseColor(w32::HWND owner, w32::COLORREF& color, CustomColors& custom) override;
    bool PrintSetup(w32::HWND owner, PrintSettings& settings) override;
};

// Dispatches the queued WM_PAINT and WM_TIMER messages (what runs while a Qt dialog is up).
void PumpPaintAndTimers();

}  // namespace plat
