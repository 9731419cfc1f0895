// Which texts of a window's controls do not fit them: the labels, check boxes, radio buttons,
// buttons, group titles and list rows a user would see cut off.
#pragma once

#include <string>
#include <vector>

#include "platform/w32/types.h"

namespace zdtest::ui {

// One line per text that the control it stands in cuts off ("kind \"text\" needs W x H, has
// w x h") and per two controls lying over one another. Only shown controls count.
std::vector<std::string> CutOffTexts(w32::HWND window);

}  // namespace zdtest::ui
