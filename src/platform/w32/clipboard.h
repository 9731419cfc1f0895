// The clipboard: bitmaps (CF_BITMAP) through the clipboard calls, and the text of the edit
// controls; both are kept by the system's clipboard.
#pragma once

#include <cstdint>
#include <string>

#include "platform/plat/image.h"
#include "platform/w32/types.h"

namespace w32 {

constexpr UINT CF_BITMAP = 2;

// Opens the clipboard for this program (the window is remembered as the owner). FALSE when
// it is open already.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
// Empties the clipboard; only while open.
BOOL EmptyClipboard();
// Puts a copy of the bitmap on the clipboard and deletes the bitmap (the clipboard owns what
// it is given). Only CF_BITMAP and only while open; null on failure, else `bitmap` (no longer
// a valid handle). Bitmaps are the only data, so the handles are typed as bitmaps.
HBITMAP SetClipboardData(UINT format, HBITMAP bitmap);
// A bitmap holding the clipboard's picture, owned by the clipboard: valid until the
// clipboard is closed. Null when there is no picture or the clipboard is not open.
HBITMAP GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
// Closes the clipboard and empties it (tests).
void ResetClipboard();

}  // namespace w32

namespace plat {

// The picture on the system clipboard.
void SetClipboardImage(const Image& image);
// The text on the system clipboard (UTF-8); the edit controls cut, copy and paste through it.
void SetClipboardText(const std::string& text);
// False when the clipboard holds no text.
bool GetClipboardText(std::string& text);
// The largest clipboard picture taken (pixels per side and in all); larger ones read as none.
constexpr int kMaxClipboardSide = 16384;
constexpr int64_t kMaxClipboardPixels = int64_t(1) << 26;
// False when the clipboard holds no picture, or one larger than the limits.
bool GetClipboardImage(Image& image);

}  // namespace plat
