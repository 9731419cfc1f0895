// The thin caption of the palettes and bars (class "QEN-VORN Menu"): along the top or the left
// edge, with an optional close box at its start and a second button at its end, dragged with an
// outline that snaps to the other palettes. Also the text-entry dialog of the window layer.
#pragma once

#include <cstdint>

#include "platform/w32/types.h"

// Class style bits of the palettes' caption.
constexpr w32::DWORD kCaptionLeft = 0x8000;       // caption along the left edge
constexpr w32::DWORD kCaptionTop = 0x4000;        // along the top edge (without kCaptionLeft)
constexpr w32::DWORD kCaptionSecondButton = 0x10000;  // second button at the caption's far end
// The command the second caption button sends to its window.
constexpr w32::UINT kCmdCaptionSecondButton = 1025;
// The window property holding the caption thickness.
inline constexpr char kCaptionSizeProp[] = "ibSize";

// The caption thickness a palette gets: half the system caption height plus 1.
int Win_DefaultCaptionSize();
// The stored caption thickness of a window (0 without the property).
int Win_GetCaptionSize(w32::HWND hwnd);
// The thickness plus its one-pixel border, as used when a palette is moved by its client
// origin; 0 without the property.
int Win_GetCaptionSizeProp(w32::HWND hwnd);
// The frame width of a style: the system frame for WS_THICKFRAME, dialog frame plus border for
// the modal-dialog frame bit 0x80, the border for WS_BORDER, else 0.
int Win_CaptionFrameSize(w32::DWORD style);
// Grows a client rectangle to the window rectangle of a palette: the frame of its style and
// the caption at the left (0x8000) or top (0x4000) edge.
void Win_AdjustCaptionRect(w32::HWND hwnd, w32::RECT* rect);
// The same from a style and a caption thickness (before a window exists).
void Win_AdjustCaptionRectFor(w32::DWORD style, int captionSize, w32::RECT* rect);
