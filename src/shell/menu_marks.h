// What the shell and the toolkit show on the menus and palettes above them: a menu item's check
// mark and enabled state, and the colour an open colour pop-up shows. The menus install their
// implementation at start-up; until then nothing is shown.
#pragma once

#include <cstdint>

struct RGB8;

class MenuMarks {
public:
    virtual ~MenuMarks() = default;
    // Checks or unchecks an item of a menu of the menu bars (menu id, 1-based item).
    virtual void CheckItem(int32_t /*menu*/, int32_t /*item*/, int16_t /*checked*/) {}
    // Enables or greys an item.
    virtual void EnableItem(int32_t /*menu*/, int32_t /*item*/, int16_t /*enabled*/) {}
    // The open colour pop-up of a menu id (251 pen, 250 fill) shows the named colour nearest
    // the colour.
    virtual void ShowColour(int16_t /*popUpMenuId*/, const RGB8& /*colour*/) {}
};

// The installed marks (the default while none are).
MenuMarks& Marks();
// Installs the marks (null restores the default); the caller keeps them alive while installed.
// Answers the ones installed before.
MenuMarks* Marks_Install(MenuMarks* marks);
