// The system dialogs: filter parsing, the choice of dialogs for the host, and the scripted
// dialogs of the headless host.
#include "platform/plat/system_dialogs.h"

#include <mutex>

#include "platform/plat/diag.h"
#include "platform/plat/host.h"
#include "platform/w32/user.h"

#include <filesystem>
#include <system_error>

namespace plat {

// Plays a program's dialogs from a queue of prepared answers, so that code which asks the user
// something can run without a screen. Callers get the dialog set from Dialogs(); each scripted
// dialog describes itself as a DialogQuestion and passes it to Take, which records it, gives the
// keyboard back and hands over the front answer if its kind fits. When Take fails, the dialog
// behaves as cancelled; a message box then uses the button chosen here, which is No for kMbYesNo
// because that set has no Cancel. Answers must be queued in the order the dialogs appear,
// including the follow-up boxes a file dialog raises.
int MessageBoxCancelAnswer(unsigned type) {
    switch (type & kMbTypeMask) {
    case kMbOk: return kIdOk;
    case kMbYesNo: return kIdNo;
    case kMbAbortRetryIgnore: return kIdAbort;
    default: return kIdCancel;
    }
}

// Cuts at the bars first and pairs the pieces afterwards: "A|*.a|B|*.b|" gives four pieces and two
// filters. The closing bar adds no empty piece, because start then equals the size and the loop
// ends.
std::vector<FileFilter> ParseFileFilters(const std::string& pairs) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start < pairs.size()) {
        size_t bar = pairs.find('|', start);
        if (bar == std::string::npos)
            bar = pairs.size();
        parts.push_back(pairs.substr(start, bar - start));
        start = bar + 1;
    }
    std::vector<FileFilter> filters;
    // Testing i + 1 drops a last title that has no partner. A pair with an empty pattern is left
    // out too, so the filters after it move up one place.
    for (size_t i = 0; i + 1 < parts.size(); i += 2)
        if (!parts[i + 1].empty())
            filters.push_back(FileFilter{parts[i], parts[i + 1]});
    return filters;
}

std::string QtFilterText(const FileFilter& filter) {
    std::string globs;
    for (char c : filter.pattern)
        globs += (c == ';') ? ' ' : c;
    // The title's own bracket is replaced, not kept beside the new one: "Drawings (*.zd)" with
    // pattern "*.zd;*.zz" becomes "Drawings (*.zd *.zz)". The cut is at the first bracket and
    // keeps the blank before it.
    if (filter.title.find('(') != std::string::npos)
        return filter.title.substr(0, filter.title.find('(')) + "(" + globs + ")";
    return filter.title + " (" + globs + ")";
}

const char* DialogKindName(DialogKind kind) {
    switch (kind) {
    case DialogKind::MessageBox: return "message box";
    case DialogKind::OpenFile: return "open-file dialog";
    case DialogKind::SaveFile: return "save-file dialog";
    case DialogKind::BrowseFolder: return "folder dialog";
    case DialogKind::ChooseColor: return "colour dialog";
    case DialogKind::PrintSetup: return "print set-up dialog";
    }
    return "dialog";
}

SystemDialogs& Dialogs() {
    if (CurrentHost().IsHeadless())
        return ScriptedDialogs::Instance();
    return QtDialogs::Instance();
}

// The message filters take paint and timer messages only, so input stays queued until the dialog
// has closed. One call dispatches at most 64 paints and then 16 timers; the rest waits for the
// next call.
void PumpPaintAndTimers() {
    w32::MSG m;
    // Bounded, so a timer that re-arms itself at once cannot hold the dialog.
    for (int i = 0; i < 64 && w32::PeekMessageA(&m, nullptr, w32::WM_PAINT, w32::WM_PAINT,
                                                 w32::PM_REMOVE); ++i)
        w32::DispatchMessageA(&m);
    for (int i = 0; i < 16 && w32::PeekMessageA(&m, nullptr, w32::WM_TIMER, w32::WM_TIMER,
                                                 w32::PM_REMOVE); ++i)
        w32::DispatchMessageA(&m);
}

// ---- scripted dialogs ---------------------------------------------------------------------

ScriptedDialogs& ScriptedDialogs::Instance() {
    // Allocated once and never deleted, so it can still be used while other static objects are
    // being destroyed at exit.
    static auto* dialogs = new ScriptedDialogs();
    return *dialogs;
}

void ScriptedDialogs::HoldKeyboardBack(bool hold) {
    std::vector<unsigned> backs;
    {
        // The list is swapped out under the lock and the events are injected after it is released,
        // so the window system never runs with heldMutex_ held. Starting a hold leaves the list as
        // it is.
        std::lock_guard<std::mutex> lock(heldMutex_);
        holding_ = hold;
        if (!hold)
            backs.swap(heldBacks_);
    }
    for (unsigned modifiers : backs) {
        HostEvent back;
        back.kind = HostEvent::KeyboardBack;
        back.modifiers = modifiers;
        w32::InjectHostEvent(back);
    }
}

void ScriptedDialogs::Reset() {
    answers_.clear();
    questions_.clear();
    failure_ = nullptr;
}

// Records the question before looking for an answer, so unanswered dialogs show up in Questions()
// too. On false, `answer` is untouched and the caller must act as if the user had cancelled.
bool ScriptedDialogs::Take(const DialogQuestion& question, DialogAnswer& answer) {
    questions_.push_back(question);
    std::string problem;
    // The dialog closes: the program's windows have the keyboard again.
    HostEvent back;
    back.kind = HostEvent::KeyboardBack;
    // Read before the answer is moved out of the queue below. With no fitting answer the modifiers
    // stay at their default.
    if (!answers_.empty() && answers_.front().kind == question.kind)
        back.modifiers = answers_.front().heldModifiers;
    {
        std::lock_guard<std::mutex> lock(heldMutex_);
        if (holding_)
            heldBacks_.push_back(back.modifiers);
    }
    if (!holding_)
        w32::InjectHostEvent(back);
    if (answers_.empty()) {
        problem = std::string("unscripted ") + DialogKindName(question.kind);
    } else if (answers_.front().kind != question.kind) {
        // A mismatched answer stays at the front of the queue, so a later question of its kind can
        // still take it, and questions of other kinds keep failing until then.
        problem = std::string("the script answers a ") + DialogKindName(answers_.front().kind) +
                  " but the program shows a " + DialogKindName(question.kind);
    } else {
        answer = std::move(answers_.front());
        answers_.pop_front();
        return true;
    }
    problem += " \"" + question.title + "\"";
    if (!question.text.empty())
        problem += ": " + question.text;
    Diag(DiagLevel::Warning, problem);
    if (failure_)
        failure_(problem);
    return false;
}

int ScriptedDialogs::MessageBox(w32::HWND, const std::string& text, const std::string& caption,
                                unsigned type) {
    DialogQuestion q;
    q.kind = DialogKind::MessageBox;
    q.title = caption;
    q.text = text;
    q.type = type;
    DialogAnswer a;
    if (!Take(q, a))
        return MessageBoxCancelAnswer(type);
    // The answer has already left the queue, so a dialog shown from whileOpen takes the one after
    // it.
    if (a.whileOpen)
        a.whileOpen();
    return a.ok ? a.button : MessageBoxCancelAnswer(type);
}

namespace {

// The chosen path made absolute, with the default extension added to a name without one.
std::string FinishPath(const FileDialogRequest& request, const std::string& chosen) {
    std::filesystem::path p(chosen);
    // With folder "/tmp/a" and extension "zd", a save to "b" becomes "/tmp/a/b.zd", while "b.txt"
    // keeps its own extension. The folder must be joined before absolute(), which would otherwise
    // resolve the name against the current directory.
    if (p.is_relative() && !request.folder.empty())
        p = std::filesystem::path(request.folder) / p;
    std::error_code ec;
    p = std::filesystem::absolute(p, ec);
    if (request.save && !request.defaultExtension.empty() && !p.has_extension())
        p += "." + request.defaultExtension;
    return p.lexically_normal().string();
}

}  // namespace

// Shared by both implementations: the overwrite question of a save dialog.
bool ConfirmOverwrite(SystemDialogs& dialogs, w32::HWND owner, const FileDialogRequest& request,
                      const std::string& path) {
    if (!request.save || !request.confirmOverwrite)
        return true;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return true;
    const std::string name = std::filesystem::path(path).filename().string();
    const std::string text = name + " already exists.\nDo you want to replace it?";
    // Asked through the same dialog set, so in a script this question uses up a further answer, of
    // kind MessageBox, after the save answer. Only Yes lets the save go on.
    return dialogs.MessageBox(owner, text, request.title.empty() ? "Save As" : request.title,
                              kMbYesNo) == kIdYes;
}

FileDialogResult ScriptedDialogs::FileDialog(w32::HWND owner, const FileDialogRequest& request) {
    DialogQuestion q;
    q.kind = request.save ? DialogKind::SaveFile : DialogKind::OpenFile;
    q.title = request.title;
    q.text = request.filters;
    q.folder = request.folder;
    q.fileName = request.fileName;
    q.centreOn = request.centreOn;
    DialogAnswer a;
    FileDialogResult result;
    // An accepted answer without a path counts as a cancel.
    if (!Take(q, a) || !a.ok || a.path.empty())
        return result;
    // Completed before the checks below, so they look at the name with its folder and extension,
    // the one the caller will receive.
    result.path = FinishPath(request, a.path);
    result.filterIndex = a.filterIndex;
    if (!request.save) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(result.path, ec)) {
            // An open dialog never hands out a missing file; the script named one.
            Take(DialogQuestion{DialogKind::MessageBox, request.title,
                                result.path + "\nFile not found.", kMbOk, {}, {}}, a);
            return FileDialogResult{};
        }
    }
    if (!ConfirmOverwrite(*this, owner, request, result.path))
        return FileDialogResult{};
    // Set last, so the earlier returns all give a result with ok false.
    result.ok = true;
    return result;
}

bool ScriptedDialogs::BrowseFolder(w32::HWND, const std::string& title,
                                   const std::string& initial, std::string& folder) {
    DialogQuestion q;
    q.kind = DialogKind::BrowseFolder;
    q.title = title;
    q.folder = initial;
    DialogAnswer a;
    if (!Take(q, a) || !a.ok)
        return false;
    std::error_code ec;
    // A scripted path that is no existing directory reads as a cancel, and `folder` keeps its
    // value.
    if (!std::filesystem::is_directory(a.path, ec))
        return false;
    folder = std::filesystem::absolute(a.path, ec).lexically_normal().string();
    return true;
}

bool ScriptedDialogs::ChooseColor(w32::HWND, w32::COLORREF& color, CustomColors& custom) {
    DialogQuestion q;
    q.kind = DialogKind::ChooseColor;
    q.title = "Color";
    q.color = color;
    q.custom = custom;
    DialogAnswer a;
    if (!Take(q, a) || !a.ok)
        return false;
    // Keeps the three colour bytes and clears the top one: 0xFF123456 becomes 0x00123456.
    color = a.color & 0x00FFFFFFu;
    if (a.setCustom)
        custom = a.custom;
    return true;
}

bool ScriptedDialogs::PrintSetup(w32::HWND, PrintSettings& settings) {
    DialogQuestion q;
    q.kind = DialogKind::PrintSetup;
    q.title = "Print Setup";
    DialogAnswer a;
    if (!Take(q, a) || !a.ok)
        return false;
    // Replaces the settings as a whole, so fields the script did not set return to their defaults
    // instead of keeping the caller's values.
    settings = a.print;
    if (settings.copies < 1)
        settings.copies = 1;
    return true;
}

}  // namespace plat
