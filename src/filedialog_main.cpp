// The file-dialog companion of Zandor: started by the program for one path request, it reads
// the request over the socket named on its command line, shows the open or save dialog and
// sends the chosen path back ("" for none).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/plat/event_log.h"
#include "platform/plat/path_request.h"
#include "platform/plat/host.h"
#include "platform/plat/qt_support.h"
#include "platform/plat/system_dialogs.h"

namespace {

// Without a display no dialog can be shown: every question is answered with nothing chosen.
class NoDisplayDialogs : public plat::SystemDialogs {
public:
    int MessageBox(w32::HWND, const std::string&, const std::string&, unsigned type) override {
        return plat::MessageBoxCancelAnswer(type);
    }
    plat::FileDialogResult FileDialog(w32::HWND, const plat::FileDialogRequest&) override {
        return plat::FileDialogResult{};
    }
    bool BrowseFolder(w32::HWND, const std::string&, const std::string&, std::string&) override {
        return false;
    }
    bool ChooseColor(w32::HWND, w32::COLORREF&, plat::CustomColors&) override { return false; }
    bool PrintSetup(w32::HWND, plat::PrintSettings&) override { return false; }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || std::strcmp(argv[1], "_spawnl") != 0 || std::strcmp(argv[2], "two") != 0) {
        std::fprintf(stderr, "zandor-filedialog: started by Zandor for its file dialogs; "
                             "usage: zandor-filedialog _spawnl two <socket>\n");
        return 2;
    }
    if (!plat::DisplayAvailable()) {
        std::fprintf(stderr, "zandor-filedialog: no display; nothing is chosen.\n");
        NoDisplayDialogs none;
        return plat::PathRequest_RunClient(argv[3], none);
    }
    // ZD_FILEDIALOG_LOG names a file for a trace of the keys, focus changes and the reply; the
    // application is made before the request is read only then (otherwise the dialog makes it).
    if (const char* trace = std::getenv("ZD_FILEDIALOG_LOG"); trace && *trace) {
        plat::EnsureGuiApplication(false);
        plat::EventLog_Install("ZD_FILEDIALOG_LOG");
    }
    return plat::PathRequest_RunClient(argv[3], plat::QtDialogs::Instance());
}
