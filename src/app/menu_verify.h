// The Verify menu (137) and its surface-analysis submenu (204).
#pragma once

class qenMenu;

qenMenu* Menu_Build137();
qenMenu* Menu_Build204();
