// The Window menu (138): the palettes and panels shown or hidden, hiding everything at once
// and putting the palettes back in their places.
#pragma once

class qenMenu;

qenMenu* Menu_Build138();
