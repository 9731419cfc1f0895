// The View menu (132) and its two saved-view submenus, go to (140) and delete (148), which are
// built empty and filled by the views code.
#pragma once

class qenMenu;

qenMenu* Menu_Build132();
qenMenu* Menu_Build140();
qenMenu* Menu_Build148();
