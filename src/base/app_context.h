// The global run-time context of the program: one instance, created at start-up, reached
// through gAppContext.
#pragma once

#include <cstdint>

#include "document/ds_line_font.h"

class EntData;
struct Pt3D;

// The fields so far are those the foundation and the entity model read; the others come with
// the rest of the context.
class AppContext {
public:
    // Every field as below; the scratch point buffer is allocated (null when that fails).
    AppContext();
    ~AppContext();
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    int16_t glDrawing = 0;         // 1 while a view is drawn through OpenGL
    int16_t glAvailable = 0;       // OpenGL set up
    uint8_t penMode = 1;           // drawing mode last selected by W2D_SetPen
    int16_t activeWindow = -1;     // window-table id of the active document window, -1 none
    uint8_t curveDisplayFlag = 0;  // display flags byte of new entity headers
    int16_t scratchCapacity = 4000;    // capacity of the scratch buffer in points
    Pt3D* scratchPoints = nullptr;     // scratch points for tessellation and drawing
    uint8_t printing = 0;          // printing: line widths and colours for paper
    dsLineFont currentPen;         // the pen of new entities
    uint8_t symbolEditing = 0;     // set while a symbol definition is edited
    uint8_t extentsDirty = 0;      // set when an entity's extents changed
    uint8_t linkPropagation = 1;   // changes propagate over links only while set
    int16_t errorCode = 0;         // last error code; -100 after a failed allocation
    EntData* activeDrawingView = nullptr;  // the drawing view being edited, null for the model
};

// The context while it exists; null before it is created and after it is destroyed.
extern AppContext* gAppContext;
