// The work-plane menu (133) with its three named-plane submenus (12 make current, 13 edit,
// 14 delete), which the work-plane code fills.
#pragma once

class qenMenu;

qenMenu* Menu_Build133();
