// The raised and sunken look of palette cells, buttons, panels and the message line: a frame
// in one of a few numbered styles, a box put together from flag bits, skinned buttons and the
// marks of cells. All draw into the current drawing target.
#pragma once

#include <cstdint>

#include "base/ds_line_font.h"
#include "shell/window_table.h"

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

// ---- skinned buttons and cell marks ----
// Skin element types.
constexpr int16_t TLB_ITEM_HORZ = 0;
constexpr int16_t TLB_ITEM_VERT = 1;
constexpr int16_t TLB_ITEM_MSGLINE = 2;
constexpr int16_t TLB_ITEM_HORZ_HI = 3;
constexpr int16_t TLB_ITEM_VERT_HI = 4;
constexpr int16_t TLB_ITEM_MSGLINE_HI = 5;
constexpr int16_t TRACKBALL = 6;
constexpr int16_t SHOWHIDE = 7;
constexpr int16_t DE = 8;

// The picture of an icon's down face is the bitmap of the icon id plus this.
constexpr int16_t kPressedIconOffset = 12000;

// Builds the skinned button picture of (id, state) in the skin picture cache; true when the
// picture exists afterwards.
bool PopUp_DrawSkinButton(int16_t id, int16_t state, int16_t elementType, int16_t variant,
                          int16_t width, int16_t height, int32_t tintSet);
// The pop-up marker: a small right-pointing triangle at the lower right of a cell.
void PopUp_DrawChildMarker(int16_t left, int16_t right, int16_t bottom, const RGB8& colour);
// The one-pixel outline of a cell (inclusive corners).
void PopUp_FrameCell(int16_t left, int16_t top, int16_t right, int16_t bottom);
// The skin preferences' element n is skinned (0..8); n 9: a skin is in use.
bool PopUp_SkinOption(int n);
// The palettes' background while a skin is in use: the skin's border colour.
RGB8 PopUp_SkinColor();
// The picture spec of a skin element record for the palette variant (0 2D, 1 3D, 2 light,
// other plain); the caller sets the id, size key, folder and size.
struct SkinPictSpec;
struct SkinTypeRecord;
SkinPictSpec PopUp_SkinSpec(const SkinTypeRecord& record, int16_t elementType, int32_t variant);
// The display-class byte of the display settings (8 while there are none).
int PopUp_DisplayClass();

// The 3D frame of a style (PopUp_DrawFrame) drawn off screen (at most 150 x 150 pixels) and
// laid over the target with AND over (left, top)..(right, bottom): its dark edges darken the
// picture underneath, its white parts leave it as it was. Nothing without a target.
void W2D_OverlayFrame(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t style);
