// The pen menu (134) and its submenus: line style (187, with the user-style lists 207 and
// 208), pen colour (188), line weight (189), line pattern (190), arrowheads (191), fill pattern
// (147) and fill colour (192). Built once at start-up; their items run DoMenuCommand, which
// hands them to PEN_DoMenuCommand, except the two hatch items, which run their own callback.
#pragma once

class qenMenu;

qenMenu* Menu_Build134();
qenMenu* Menu_Build187();
qenMenu* Menu_Build207();
qenMenu* Menu_Build208();
qenMenu* Menu_Build188();
qenMenu* Menu_Build189();
qenMenu* Menu_Build190();
qenMenu* Menu_Build191();
qenMenu* Menu_Build147();
qenMenu* Menu_Build192();
