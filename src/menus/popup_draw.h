// The raised and sunken look of palette cells, buttons, panels and the message line: a frame
// in one of a few numbered styles, and a box put together from flag bits. Both draw into the
// current drawing target.
#pragma once

#include <cstdint>

#include "app/win_table.h"

// Sunken frame styles.
inline constexpr int16_t kFrameSunken = 10;
inline constexpr int16_t kFrameSunkenMarked = 11;
inline constexpr int16_t kFrameGrey = 15;

// Cell flags.
inline constexpr uint32_t kCellFlat = 0x1;
inline constexpr uint32_t kCellSingleBevel = 0x2;
inline constexpr uint32_t kCellPressed = 0x8;
inline constexpr uint32_t kCellMenuFace = 0x20;
inline constexpr uint32_t kCellGreyFace = 0x40;
inline constexpr uint32_t kCellOuterFrame = 0x100;
inline constexpr uint32_t kCellMarker = 0x200;
inline constexpr uint32_t kCellLeftArrow = 0x400;
inline constexpr uint32_t kCellDownMarker = 0x800;
inline constexpr uint32_t kCellSmallGlyph = 0x2000;
inline constexpr uint32_t kCellNoLines = 0x4000;

// A frame of the style; corners may come in either order.
void PopUp_DrawFrame(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t style);
// A box by flags; nothing for an empty rectangle.
void PopUp_DrawCell(const Rect16& rect, uint32_t flags);
