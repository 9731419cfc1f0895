// The surface-analysis submenu (menu 204) of the Verify menu.
#pragma once

class qenMenu;

// Menu 204 titled by text 3150 with its entries in this order: items 8 (environment map),
// 6 (curvature plot), 7 (draft-angle plot), 5 (zebra stripes by normal) and 1 (zebra stripes).
qenMenu* Menu_Build204();
