// The path request: every open and save file dialog of the program gets its path from the
// file-dialog companion, a program of our own started for each request, over a socket made
// for that request. While it runs the program's windows are repainted and every other message
// is dropped, so no command can start.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/w32/types.h"

// The record the caller fills; each field a NUL-terminated text.
struct XGetPath_Request {
    char mode = 'O';                // 'O' open, 'S' save
    char folder[1024] = {};         // where the dialog opens
    char defaultName[1024] = {};    // the name a save proposes
    char extra[1024] = {};          // always empty
    char filter[1024] = {};         // "description|patterns|" pairs
    char reply[1024] = {};          // out: the chosen path, "" for none
    char companion[1024] = {};      // the companion program's full path
};

// How the companion is started and watched; the program's own starts the executable, the test
// suites run the same client loop on a thread.
class PathRequestCompanion {
public:
    virtual ~PathRequestCompanion() = default;
    // Starts the companion with its argument vector (argv[0] is its path); answers the id of
    // the process that will connect, or -1 when it could not be started.
    virtual int Start(const std::vector<std::string>& argv) = 0;
    // True once the companion has ended.
    virtual bool Ended(int pid) = 0;
    // The request is over; a companion still running is left to end by itself.
    virtual void Done(int pid) = 0;
};
// The installed companion (the program's own executable while none is).
PathRequestCompanion& PathRequest_Companion();
PathRequestCompanion* PathRequest_InstallCompanion(PathRequestCompanion* companion);

// The bounds of one request's wait (real time): with no client ever connected it ends after
// this long; it also ends when the companion has ended while no client is connected.
constexpr int kPathRequestConnectMs = 5000;

// Runs one request: -1 when the socket cannot be made or the request does not fit a message
// (nothing started, the reply field untouched); otherwise the reply's length with its NUL
// (1 for none). `owner` is the window that owns the dialog; it is repainted meanwhile.
int32_t xGetPath(XGetPath_Request* request, w32::HWND* owner);

// The companion's path: "zandor-filedialog" in the program's folder.
std::string PathRequest_CompanionPath();

// The file dialogs' answers through the path request, for the shell's runner.
class FilePathAsker;
FilePathAsker& Links_PathRequestAsker();
