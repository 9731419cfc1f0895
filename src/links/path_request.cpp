// The path request: the socket and its worker, the companion's start, the UI thread's wait
// with its bounds, and the reply taken back; and the file dialogs' asker over it.
#include "links/path_request.h"

#include <chrono>
#include <cstring>
#include <sys/wait.h>
#include <thread>

#include "base/log.h"
#include "platform/plat/event_log.h"
#include "platform/plat/folders.h"
#include "platform/plat/host.h"
#include "platform/plat/path_pipe.h"
#include "platform/plat/path_request.h"
#include "platform/plat/services.h"
#include "platform/w32/user.h"
#include "shell/file_dialogs.h"
#include "shell/message_box.h"
#include "shell/window_table.h"

namespace {

// The companion program beside the program, started without waiting and reaped once it ends.
class ProgramCompanion : public PathRequestCompanion {
public:
    int Start(const std::vector<std::string>& argv) override {
        if (argv.empty())
            return -1;
        return plat::StartProcess(argv.front(), std::vector<std::string>(argv.begin() + 1, argv.end()));
    }
    bool Ended(int pid) override {
        if (pid <= 0)
            return true;
        int status = 0;
        const pid_t rc = waitpid(pid, &status, WNOHANG);
        if (rc == pid || (rc < 0 && errno == ECHILD)) {
            reaped_ = pid;
            return true;
        }
        return false;
    }
    void Done(int pid) override {
        if (pid <= 0 || pid == reaped_)
            return;
        // It is about to end (or was told nothing more): reap it when it does.
        std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    }

private:
    int reaped_ = 0;
};

ProgramCompanion gProgramCompanion;
PathRequestCompanion* gCompanion = nullptr;

void CopyText(char (&field)[1024], const std::string& text) {
    const size_t n = std::min(text.size(), sizeof field - 1);
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

// The path request as the file dialogs' asker: a reply is taken only as an absolute path.
class RequestAsker : public FilePathAsker {
public:
    plat::FileDialogResult AskPath(w32::HWND owner, const plat::FileDialogRequest& ask) override {
        XGetPath_Request request;
        request.mode = ask.save ? 'S' : 'O';
        CopyText(request.folder, ask.folder);
        CopyText(request.defaultName, ask.save ? ask.fileName : std::string());
        CopyText(request.filter, ask.filters);
        CopyText(request.companion, PathRequest_CompanionPath());
        w32::HWND window = owner;
        plat::FileDialogResult result;
        if (xGetPath(&request, &window) <= 1)
            return result;
        const std::string path = request.reply;
        if (path.front() != '/') {
            Log::Warning("The file-dialog companion answered a path that is not absolute: " + path);
            return result;
        }
        result.ok = true;
        result.path = path;
        return result;
    }
};

}  // namespace

PathRequestCompanion& PathRequest_Companion() { return gCompanion ? *gCompanion : gProgramCompanion; }

PathRequestCompanion* PathRequest_InstallCompanion(PathRequestCompanion* companion) {
    PathRequestCompanion* before = gCompanion;
    gCompanion = companion;
    return before;
}

std::string PathRequest_CompanionPath() {
    std::string folder = plat::ProgramFolder();
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder + "zandor-filedialog";
}

int32_t xGetPath(XGetPath_Request* request, w32::HWND* owner) {
    if (!request)
        return -1;
    plat::PathRequestFields fields;
    fields.mode = request->mode;
    fields.filter = std::string(request->filter, strnlen(request->filter, sizeof request->filter));
    fields.folder = std::string(request->folder, strnlen(request->folder, sizeof request->folder));
    fields.defaultName =
        std::string(request->defaultName, strnlen(request->defaultName, sizeof request->defaultName));
    const w32::HWND window = owner ? *owner : nullptr;
    fields.owner = static_cast<long long>(plat::NativeWindowId(window));
    // The dialog opens centred on the program's main window (the owner's top-level window).
    w32::HWND main = window ? w32::GetAncestor(window, 2 /* GA_ROOT */) : nullptr;
    if (!main)
        main = Win_FrameWindow();
    w32::RECT placed{0, 0, 0, 0};
    if (main && w32::GetWindowRect(main, &placed))
        fields.extra = plat::PathRequest_PlacementText(placed);
    plat::PathPipe::Message message{};
    if (!plat::PathRequest_Build(fields, &message)) {
        Log::Warning("The file dialog's request does not fit its message; nothing is asked.");
        return -1;
    }
    plat::PathPipe pipe;
    if (!pipe.Create())
        return -1;
    request->reply[0] = '\0';
    pipe.StartWorker(message, 2);
    const std::string program(request->companion, strnlen(request->companion, sizeof request->companion));
    PathRequestCompanion& companion = PathRequest_Companion();
    const int pid = companion.Start({program, "_spawnl", "two", pipe.Path()});
    pipe.SetPeer(pid > 0 ? pid : -1);
    plat::EventLog("companion started: " + std::to_string(pid));
    if (pid <= 0) {
        // Nothing would show: say so rather than look like a cancelled dialog.
        const std::string text = "The file dialog could not be shown: " + program +
                                 " could not be started.";
        Log::Warning(text);
        pipe.Cancel();
        pipe.Join();
        ShowMessageBox(1, text.c_str(), "Error");
    }
    // Paint only, every other message dropped, until the worker ends or a bound is reached.
    const auto start = std::chrono::steady_clock::now();
    while (!pipe.WorkerDone()) {
        dispatchPeekOpenDlg();
        if (window)
            w32::UpdateWindow(window);
        if (!pipe.ClientConnected()) {
            const bool never = !pipe.EverConnected() &&
                               std::chrono::steady_clock::now() - start >=
                                   std::chrono::milliseconds(kPathRequestConnectMs);
            if (never || companion.Ended(pid)) {
                plat::EventLog(never ? "the companion never connected" : "the companion ended");
                pipe.Cancel();
                break;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    pipe.Join();
    companion.Done(pid);
    // The companion's window had the keyboard: the owner takes it back (a window manager would
    // hand it back to the dialog's owner; without one nobody does).
    if (window)
        if (w32::HWND top = w32::GetAncestor(window, 2 /* GA_ROOT */))
            plat::CurrentHost().SurfaceActivated(top);
    const plat::PathPipe::Message& reply = pipe.ReplyMessage();
    const std::string path = plat::PathRequest_ReadReply(reply.data(), reply.size());
    pipe.Close();
    CopyText(request->reply, path);
    plat::EventLog("the path request ends with \"" + path + "\"");
    return static_cast<int32_t>(std::strlen(request->reply) + 1);
}

FilePathAsker& Links_PathRequestAsker() {
    static RequestAsker asker;
    return asker;
}
