// What the tool input asks of the display above it: a mark at a picked point, the main view
// drawn again (after the work plane changed), and the clicks that belong to the status area of
// the message bar and to the view-rotation panel. The display installs it at start-up; until
// then nothing is drawn and no click is taken.
#pragma once

#include <cstdint>

struct Pt3D;

class InputDisplay {
public:
    virtual ~InputDisplay() = default;
    // A small square at a model point (mode as ViewDrawPointSquare's).
    virtual void MarkPoint(const Pt3D* /*point*/, int16_t /*mode*/) {}
    virtual void RedrawMainView() {}
    // A press in a window: 1 when the status area or the panel took it.
    virtual int16_t StatusAreaClick(int16_t /*windowId*/, int16_t /*x*/, int16_t /*y*/) { return 0; }
    virtual int16_t PanelClick(int16_t /*windowId*/, int16_t /*x*/, int16_t /*y*/) { return 0; }
};

// The installed display (the default while none is).
InputDisplay& Input_Display();
// Installs the display (null restores the default); the caller keeps it alive while installed.
// Answers the one installed before.
InputDisplay* Input_InstallDisplay(InputDisplay* display);
