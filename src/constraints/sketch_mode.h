// Sketch mode as the rest of the program asks for it, and the hooks other commands call at
// fixed points of their work. Nothing in this program enters sketch mode: the state is cleared
// at start-up and stays cleared, so every query answers off or none and every hook does nothing.
#pragma once

#include <cstdint>

class EntData;
struct Pt3D;

// The corner badge of the symbol mode, which the window layer draws and tests; the program
// installs it at start-up, until then there is none.
class CornerBadge {
public:
    virtual ~CornerBadge() = default;
    // With draw non-zero draws the badge while its mode is on; with draw 0 tests the window
    // point against it. 0 while the mode is off.
    virtual int16_t SymbolModeBadge(int16_t /*x*/, int16_t /*y*/, int16_t /*draw*/) const { return 0; }
    // Ends the mode the badge stands for (before a document goes); 1 when done.
    virtual int16_t EndSymbolMode() const { return 1; }
};
// Installs the badge (null restores none); answers the one installed before.
const CornerBadge* Sketch_InstallCornerBadge(const CornerBadge* badge);

// The sketch-mode flag: 0 for the whole run.
int16_t IsSketchMode();
// The sketch being edited: none.
EntData* Sketch_GetActiveSketch();
// The view drawing and the view tools: the symbol mode's corner badge (sketch mode has none of
// its own).
void Sketch_DrawModeBadge();
// A mouse press tested against the installed badge: 1 when the badge took it, else 0 and the
// event goes on.
int16_t Sketch_BadgeClickTest(int16_t x, int16_t y);
// Before New and Open, at quit and when a model window closes: ends the badge's mode (symbol
// editing); 1.
int16_t Sketch_EndMode();
// out = point + vector, component by component; answers out.
Pt3D& Pt3D_AddTo(Pt3D& out, const Pt3D& point, const Pt3D& vector);

// Hooks; each reads none of its arguments and changes nothing.
void Sketch_Begin(EntData* entity);                              // constraint animation dialog
void Sketch_NoOp(void* value, int16_t flag);                     // a dimension tool, the context menu
void Sketch_NoOp2(EntData* entity);                              // B-spline tool, undo history
void Sketch_NoOp3(void* a, void* b, void* c, void* d, void* e);  // offset and parallel-line tools
void Sketch_NoOp4(void* value, int16_t flag);                    // the equations dialog
void Sketch_NoOp5(void* a, void* b, void* c, void* d);           // two corner tools
void Sketch_NoOp7(void* value);                                  // the equations dialog
void Sketch_NoOp9(void* value);                                  // the entity list's link search
void Sketch_NoOp10(EntData* record);                             // the entity list, per constraint record
void Sketch_NoOp11();                                            // exploding a curve in sketch mode
void Sketch_NoOp12(void* a, void* b);                            // a trim tool
void Sketch_NoOp13(EntData* entity);                             // the entity context menu
void Sketch_NoOp14(void* a, void* b, void* c, void* d);          // mirror, after its undo group
void Sketch_NoOp15(int16_t x, int16_t y);                        // mouse input, after the position
void Sketch_NoOp16();                                            // the pop-up palettes' set-up
void Sketch_NoOp17(void* value, int16_t flag);                   // two trim tools
// The equations dialog, the context menu, the undo history and the link update: true.
uint8_t Sketch_ReturnTrue(int16_t flag);
