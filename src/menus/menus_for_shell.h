// The menus' side of what the shell asks of them: the marks of the menu bars' items and the
// colour pop-ups, and where a dragged palette window settles. Start-up installs both.
#pragma once

class MenuMarks;
class WindowSnap;

// Marks_Install.
MenuMarks& Menus_MenuMarks();
// Caption_InstallSnap.
WindowSnap& Menus_PaletteSnap();
