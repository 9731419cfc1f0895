// The menu bars behind the model layers' menu interface (document/menu_host.h).
#pragma once

// Installs the bars as the model layers' menus (once); the uninstall restores the default.
void MenuHostBar_Install();
void MenuHostBar_Uninstall();
