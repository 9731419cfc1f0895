// The Render menu (139): every item runs a callback of its own, never the menu command.
#pragma once

class qenMenu;

qenMenu* Menu_Build139();
