// The Dimension menu's menus and the items of its standards submenu: the numbers its commands
// dispatch on and its check marks are set by.
#pragma once

#include <cstdint>

// The menus of the Dimension menu.
constexpr int16_t kDimMenu = 136;
constexpr int16_t kDimArrowMenu = 163;
constexpr int16_t kDimPlacementMenu = 174;
constexpr int16_t kDimColourMenu = 175;
constexpr int16_t kDimLinearMenu = 176;
constexpr int16_t kDimLinearTolMenu = 177;
constexpr int16_t kDimFontMenu = 178;
constexpr int16_t kDimSizeMenu = 179;
constexpr int16_t kDimStyleMenu = 180;
constexpr int16_t kDimWitnessMenu = 181;
constexpr int16_t kDimStandardsMenu = 184;
constexpr int16_t kDimWeightMenu = 185;
constexpr int16_t kDimLayerMenu = 186;
constexpr int16_t kDimAngularMenu = 195;
constexpr int16_t kDimAngularTolMenu = 196;
// The standards submenu's item that stands for settings matching no standard.
constexpr int16_t kDimOtherStandardItem = 9999;
// The standards submenu lists at most this many: the command ids of its items (184 x 256 +
// position) stay below those of menu 185.
constexpr int32_t kDimStandardsMenuLimit = 255;
