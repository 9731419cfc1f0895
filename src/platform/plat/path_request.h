// The messages of the path request, shared by the program and its file-dialog companion: the
// 2000-byte request (mode letter, filter, extra text, folder, owner window id, and the default
// name of a save) and the reply (the chosen path, empty for none), with the companion's
// client loop.
#pragma once

#include <cstddef>
#include <string>

#include "platform/plat/path_pipe.h"
#include "platform/w32/types.h"

namespace plat {

class SystemDialogs;

// The longest reply text: the reply field holds 1024 characters with its NUL.
constexpr size_t kPathReplyField = 1024;

struct PathRequestFields {
    char mode = 'O';            // 'O' open, 'S' save
    std::string filter;         // "description|patterns|" pairs
    std::string extra;          // the main window's place (PathRequest_PlacementText) or empty
    std::string folder;         // where the dialog opens
    long long owner = 0;        // the owner window's native id, 0 for none
    std::string defaultName;    // save only
};

// Builds the request; false when the texts do not fit the 2000 bytes (or the mode is not
// 'O' or 'S', or a text holds a NUL). The bytes after the texts are zeros.
bool PathRequest_Build(const PathRequestFields& fields, PathPipe::Message* out);
// Reads a received request of `size` bytes. False, with the reason in *why, for anything that
// is not a whole request: another size, another mode letter, a text without its NUL, an
// owner id that is not a decimal number.
bool PathRequest_Parse(const char* data, size_t size, PathRequestFields* out, std::string* why);
// The screen rectangle the dialog opens centred on as the request's extra text carries it:
// "left top right bottom" in decimal; empty for an empty rectangle.
std::string PathRequest_PlacementText(const w32::RECT& rect);
// The rectangle of such a text; false (and an empty rectangle) for an empty text or one that
// is not four numbers with right > left and bottom > top.
bool PathRequest_ParsePlacement(const std::string& text, w32::RECT* rect);
// The reply as a path: the text before the first NUL when that NUL lies within the first
// 1024 bytes of the message; otherwise "" (nothing chosen).
std::string PathRequest_ReadReply(const char* data, size_t size);

// The companion's side of one request over the socket at `socketPath`: connects, sends a
// one-byte message, reads the request, asks `dialogs` for the open or save file (filters from
// the request, an overwrite confirmed), connects again and sends the path ("" for none) with
// its NUL. 0 when the request was answered, 1 when it could not be read or sent.
int PathRequest_RunClient(const std::string& socketPath, SystemDialogs& dialogs);

}  // namespace plat
