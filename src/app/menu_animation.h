// The animation menu (202): camera animations, VR movies and movies of the view; a single
// walk-through item while the program has no movie writer.
#pragma once

class qenMenu;

qenMenu* Menu_Build202();
