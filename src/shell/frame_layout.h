// The four window classes of the interface by name, and the layout of the main frame: the
// message line across the top of its client area, the value-entry bar across its bottom and
// the MDI client between them, with the Window menu's commands of the frame.
#pragma once

#include "platform/w32/types.h"

inline constexpr char kFrameClass[] = "QEN-VORN Frame";
inline constexpr char kChildClass[] = "QEN-VORN Child";
inline constexpr char kPaletteClass[] = "QEN-VORN Menu";
inline constexpr char kToolTipClass[] = "QEN-VORN ToolTip";

// The frame layout: the message line across the top of the frame's client area, the
// value-entry bar across its bottom, the MDI client between them.
constexpr int kMessageLineHeight = 41;
constexpr int kEntryBarHeight = 42;
constexpr int kMdiClientTop = kMessageLineHeight;
constexpr int kMdiClientHeightLoss = kMessageLineHeight + kEntryBarHeight;
// The first id of the document windows in the Window menu (menu 138, item 30).
constexpr w32::UINT kFirstMdiChildId = 35358;
// Window menu commands of the frame (menu 138, items 25, 26 and 28).
constexpr w32::UINT kCmdTileVertical = 35353;
constexpr w32::UINT kCmdTileHorizontal = 35354;
constexpr w32::UINT kCmdArrangeIcons = 35356;

// The windows of the message line (across the top of the frame's client area) and of the
// value-entry bar (across its bottom); the frame keeps them in place after every resize.
void Win_SetFrameBars(w32::HWND messageLine, w32::HWND entryBar);
void Win_LayOutFrameBars(int width, int height);
