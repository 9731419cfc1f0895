// Sketch mode's queries and hooks: off, none and nothing for the whole run.
#include "constraints/sketch_mode.h"

#include "math/pt3d.h"

namespace {
// The sketch-mode state, cleared before the main window exists and never changed.
struct SketchState {
    int16_t mode = 0;
    EntData* activeSketch = nullptr;
};
// Const, so the two queries below can only answer 0 and null.
const SketchState gSketchState;
// Stands in while no badge is installed: its base-class answers are 0 for drawing and click tests
// and 1 for ending the mode.
const CornerBadge gNoBadge;
// Borrowed, not owned: the badge must stay alive until another one or null is installed.
const CornerBadge* gBadge = nullptr;
}  // namespace

// The returned pointer lets a caller put the earlier badge back.
const CornerBadge* Sketch_InstallCornerBadge(const CornerBadge* badge) {
    const CornerBadge* before = gBadge;
    gBadge = badge;
    return before;
}

int16_t IsSketchMode() { return gSketchState.mode; }
EntData* Sketch_GetActiveSketch() { return gSketchState.activeSketch; }
void Sketch_DrawModeBadge() { (gBadge ? *gBadge : gNoBadge).SymbolModeBadge(0, 0, 1); }
int16_t Sketch_BadgeClickTest(int16_t x, int16_t y) {
    return (gBadge ? *gBadge : gNoBadge).SymbolModeBadge(x, y, 0);
}
int16_t Sketch_EndMode() { return (gBadge ? *gBadge : gNoBadge).EndSymbolMode(); }

// Each component is read before it is written, so out may be the same object as point or vector.
Pt3D& Pt3D_AddTo(Pt3D& out, const Pt3D& point, const Pt3D& vector) {
    out.x = point.x + vector.x;
    out.y = point.y + vector.y;
    out.z = point.z + vector.z;
    return out;
}

void Sketch_Begin(EntData*) {}
void Sketch_NoOp(void*, int16_t) {}
void Sketch_NoOp2(EntData*) {}
void Sketch_NoOp3(void*, void*, void*, void*, void*) {}
void Sketch_NoOp4(void*, int16_t) {}
void Sketch_NoOp5(void*, void*, void*, void*) {}
void Sketch_NoOp7(void*) {}
void Sketch_NoOp9(void*) {}
void Sketch_NoOp10(EntData*) {}
void Sketch_NoOp11() {}
void Sketch_NoOp12(void*, void*) {}
void Sketch_NoOp13(EntData*) {}
void Sketch_NoOp14(void*, void*, void*, void*) {}
void Sketch_NoOp15(int16_t, int16_t) {}
void Sketch_NoOp16() {}
void Sketch_NoOp17(void*, int16_t) {}
// Answers 1 whatever the flag.
uint8_t Sketch_ReturnTrue(int16_t) { return 1; }
