// The font pop-ups and the font and text-size menus.
#pragma once

// Rebuilds the font pop-ups and the font and text-size menus (text sizes show the current
// unit). No such menus exist yet, so there is nothing to rebuild.
void FontMenus_Init();
