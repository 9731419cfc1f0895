// The plane entity's header: type 2, plane subtype; its filled square.
#include "entities/surf_class.h"

#include <cmath>

#include "document/document.h"
#include "document/draw_target.h"
#include "document/undo_list.h"
#include "math/frames.h"

SurfClass::SurfClass() {
    SetType(QEN_SURFACE);
    SetSubType(kSurfPlaneSubtype);
}

void SurfClass::DrawFilled(double d) {
    Pt3D normal = PlaneNormal;
    if (!(normal.Length() > 1e-14) || !std::isfinite(d))
        return;
    normal.Normalize();
    Pt3D x, y;
    MakeFrameFromNormal(normal, &x, &y);
    const Pt3D* first = AccessPts(0);
    const Pt3D centre = first ? *first : Pt3D(0, 0, 0);
    // The corners lie on the square's diagonals, d from the centre.
    const double k = d / std::sqrt(2.0);
    const Pt3D corners[4] = {centre + (x + y) * k, centre + (y - x) * k, centre - (x + y) * k,
                             centre + (x - y) * k};
    DrawOut().FilledQuad(corners, normal);
}

namespace {
constexpr int32_t kClippingFlag = 15;

// The clipping state an undo step gives back.
struct ClipState {
    uint8_t clipping;
    uint8_t clipMode;
    int16_t clipIndex;
    uint8_t displayFlags;
};

int16_t RestoreClipState(EntData* entity, void* data, int32_t size) {
    auto* plane = dynamic_cast<SurfClass*>(entity);
    if (!plane || !data || size != static_cast<int32_t>(sizeof(ClipState)))
        return 0;
    const auto* state = static_cast<const ClipState*>(data);
    plane->clipping = state->clipping;
    plane->clipMode = state->clipMode;
    plane->clipIndex = state->clipIndex;
    plane->Header.displayFlags = state->displayFlags;
    return 1;
}

bool SaveClipState(SurfClass* plane) {
    const ClipState state{plane->clipping, plane->clipMode, plane->clipIndex,
                          plane->Header.displayFlags};
    return DocUndo()->SaveMiscData(plane, &state, sizeof state, RestoreClipState, nullptr);
}
}  // namespace

int16_t SurfClass::UndoAction(int16_t kind, int32_t argument) {
    if (!DocUndo())
        return 0;
    switch (kind) {
    case UNDO_PTS: return DocUndo()->SavePts(this) ? 1 : 0;
    case UNDO_FLAGS: return DocUndo()->SaveFlags(this) ? 1 : 0;
    case UNDO_REMOVE: return DocUndo()->SaveRemove(this, argument) ? 1 : 0;
    case UNDO_FLAG:
        if (argument == kClippingFlag)
            return SaveClipState(this) ? 1 : 0;
        return DocUndo()->SaveFlag(this, argument) ? 1 : 0;
    case UNDO_MISC_DATA: return SaveClipState(this) ? 1 : 0;
    default: return 0;
    }
}
